// Connection reuse: many small GETs over HTTPS to the local test service through one client,
// against the same calls each on a new connection.
#include <benchmark/benchmark.h>

#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/rest.h"
#include "support/test_service.h"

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

}  // namespace

BENCHMARK(BM_PooledGet)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
BENCHMARK(BM_NewConnectionGet)->Unit(benchmark::kMicrosecond)->MinTime(1.0)->UseRealTime();
