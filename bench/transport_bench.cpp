// Connection reuse: many small GETs over HTTPS to the local test service through one client,
// against the same calls each on a new connection; the redaction of a logged reply by its size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/rest.h"
#include "support/test_service.h"
#include "transport/response_road.h"

namespace {

using quorvane_sdk::Configuration;
using quorvane_sdk::rest::RESTClientObject;
using quorvane_sdk::testing::Reply;
using quorvane_sdk::testing::TestService;

TestService& service() {
  static TestService s;
  static const bool scripted = [] {
    s.script("GET", "/ping", {Reply{200, R"({"ok": true})"}});
    return true;
  }();
  static_cast<void>(scripted);
  return s;
}

Configuration& configuration() {
  static Configuration c = [] {
    Configuration cfg;
    cfg.ssl_ca_cert = service().ca_file();
    return cfg;
  }();
  return c;
}

void BM_PooledGet(benchmark::State& state) {
  RESTClientObject client(configuration());
  const std::string url = service().base_url() + "/ping";
  for (auto _ : state) benchmark::DoNotOptimize(client.get(url));
  service().take_requests();
  state.SetItemsProcessed(state.iterations());
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_NewConnectionGet(benchmark::State& state) {
  const std::string url = service().base_url() + "/ping";
  for (auto _ : state) {
    RESTClientObject client(configuration());
    benchmark::DoNotOptimize(client.get(url));
  }
  service().take_requests();
  state.SetItemsProcessed(state.iterations());
  state.counters["calls_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// A reply of many addresses without a query before one signed address: the time per byte stays
// flat as the reply grows.
void BM_RedactLoggedReply(benchmark::State& state) {
  std::string reply;
  for (std::int64_t i = 0; i < state.range(0); ++i) reply += "\"ftp://x\", ";
  reply += "\"https://s/u?sig=1\"";
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvane_sdk::rest::detail::redact_url_queries(reply));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(reply.size()));
  state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_RedactLoggedReply)->RangeMultiplier(8)->Range(1 << 10, 1 << 19)->Complexity();
BENCHMARK(BM_PooledGet)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_NewConnectionGet)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
