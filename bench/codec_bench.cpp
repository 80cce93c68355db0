// quorvane_bench: typed decoding and encoding of two large documents (rotating zones, simulation
// specs of every analysis type), against simdjson and nlohmann::ordered_json on the same text;
// the peak memory of decoding and the stack that recursion over decoded values takes.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/models/constant_function.h"
#include "quorvane_sdk/models/decimal_vector.h"
#include "quorvane_sdk/models/dimensional_function_rotation_speed.h"
#include "quorvane_sdk/models/dimensional_vector_length.h"
#include "quorvane_sdk/models/expression_function.h"
#include "quorvane_sdk/models/log_entry.h"
#include "quorvane_sdk/models/mrf_rotating_zone.h"
#include "quorvane_sdk/models/one_of_dimensional_function_rotation_speed_value.h"
#include "quorvane_sdk/models/topological_reference.h"
#include "support/analysis_specs.h"

namespace {

using namespace quorvane_sdk;
using namespace quorvane_sdk::models;

// A document of many records as a response body carries it, and the records it decodes to.
template <class Doc>
struct Corpus {
  Doc records;
  // With spare capacity at its end, as the transport leaves a body, so that the parser reads it
  // in place.
  std::string text;

  explicit Corpus(Doc d) : records(std::move(d)), text(to_json_text(records)) {
    text.reserve(text.size() + 64);
  }
};

using Zones = std::vector<MRFRotatingZone>;
using Specs = std::vector<SimulationSpec>;

// About 6 MB: rotating zones with vectors, functions of both kinds and entity lists.
const Corpus<Zones>& zones() {
  static const Corpus<Zones> corpus([] {
    Zones d;
    for (int i = 0; d.size() < 22000; ++i) {
      const double x = i * 0.001;
      OneOfDimensionalFunctionRotationSpeedValue speed =
          i % 3 == 0 ? OneOfDimensionalFunctionRotationSpeedValue(
                           ExpressionFunction({.expression = "100*t + " + std::to_string(i)}))
                     : OneOfDimensionalFunctionRotationSpeedValue(
                           ConstantFunction({.value = 157.07963267948966 + x}));
      std::vector<std::string> entities;
      for (int e = 0; e < 4; ++e) entities.push_back("B1_TE" + std::to_string(i * 4 + e));
      d.push_back(MRFRotatingZone({
          .name = "Zone " + std::to_string(i),
          .origin = DimensionalVectorLength(
              {.value = DecimalVector({.x = x, .y = -x, .z = 0}), .unit = "m"}),
          .axis = DimensionalVectorLength(
              {.value = DecimalVector({.x = 0, .y = 0, .z = 1}), .unit = "m"}),
          .angular_velocity = DimensionalFunctionRotationSpeed({.value = speed, .unit = "rad/s"}),
          .topological_reference =
              TopologicalReference({.entities = entities, .sets = std::vector<std::string>{}}),
      }));
    }
    return d;
  }());
  return corpus;
}

// At least 5 MB: simulation specs of every analysis type in turn, as the service returns them.
const Corpus<Specs>& specs() {
  static const Corpus<Specs> corpus([] {
    Specs d;
    std::size_t bytes = 0;
    for (int i = 0; bytes < (5u << 20) + (1u << 19); ++i) {
      const auto& builders = testing::analysis_specs();
      SimulationSpec spec = builders[static_cast<std::size_t>(i) % builders.size()].build();
      spec.set_simulation_id("sim-" + std::to_string(100000 + i));
      spec.set_name("Design point " + std::to_string(i));
      bytes += to_json_text(spec).size() + 2;
      d.push_back(std::move(spec));
    }
    return d;
  }());
  return corpus;
}

// Decoding alone: the records of each round are freed outside the timed part, as the
// reference tree of BM_NlohmannParse is.
template <class Doc>
void decode_only(benchmark::State& state, const Corpus<Doc>& (*corpus)()) {
  const std::string& t = corpus().text;
  for (auto _ : state) {
    auto d = deserialize<Doc>(t);
    benchmark::DoNotOptimize(d);
    state.PauseTiming();
    d = Doc();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

// Decoding and freeing the records again: what a program that reads one large reply after
// another pays, the general allocator's work on the freed blocks included.
template <class Doc>
void decode_and_free(benchmark::State& state, const Corpus<Doc>& (*corpus)()) {
  const std::string& t = corpus().text;
  for (auto _ : state) {
    auto d = deserialize<Doc>(t);
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

template <class Doc>
void encode(benchmark::State& state, const Corpus<Doc>& (*corpus)()) {
  const Doc& d = corpus().records;
  std::size_t size = 0;
  for (auto _ : state) {
    std::string out = to_json_text(d);
    size = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// One parse of the text by simdjson's DOM parser, reusing its buffers.
void parse_once(benchmark::State& state, simdjson::dom::parser& parser,
                const simdjson::padded_string& padded) {
  simdjson::dom::element root;
  if (parser.parse(padded).get(root)) state.SkipWithError("simdjson refused the text");
  benchmark::DoNotOptimize(root);
}

template <class Doc>
void simdjson_parse(benchmark::State& state, const Corpus<Doc>& (*corpus)()) {
  const simdjson::padded_string padded(corpus().text);
  simdjson::dom::parser parser;
  for (auto _ : state) parse_once(state, parser, padded);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * corpus().text.size()));
}

// Decoding the specs, freeing them, then simdjson's parse of the same text, in turn within each
// iteration, so that the drifting speed of a shared machine weighs on all three alike. The
// counters are the ratios that the goals name: decoding's speed, and decoding and freeing's, to
// the parse's.
void specs_against_simdjson(benchmark::State& state) {
  const std::string& t = specs().text;
  const simdjson::padded_string padded(t);
  simdjson::dom::parser parser;
  using Clock = std::chrono::steady_clock;
  Clock::duration decode{};
  Clock::duration decode_and_free{};
  Clock::duration parse{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    Clock::time_point decoded;
    {
      auto d = deserialize<Specs>(t);
      benchmark::DoNotOptimize(d);
      decoded = Clock::now();
    }
    const Clock::time_point freed = Clock::now();
    parse_once(state, parser, padded);
    parse += Clock::now() - freed;
    decode += decoded - start;
    decode_and_free += freed - start;
  }
  const auto ratio = [&](Clock::duration ours) {
    return std::chrono::duration<double>(parse).count() /
           std::chrono::duration<double>(ours).count();
  };
  state.counters["decode_vs_parse"] = ratio(decode);
  state.counters["decode_and_free_vs_parse"] = ratio(decode_and_free);
}

template <class Doc>
void nlohmann_parse(benchmark::State& state, const Corpus<Doc>& (*corpus)()) {
  const std::string& t = corpus().text;
  for (auto _ : state) {
    auto j = nlohmann::ordered_json::parse(t);
    benchmark::DoNotOptimize(j);
    state.PauseTiming();
    j = nullptr;
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * t.size()));
}

template <class Doc>
void nlohmann_dump(benchmark::State& state, const Corpus<Doc>& (*corpus)()) {
  const auto j = nlohmann::ordered_json::parse(corpus().text);
  std::size_t size = 0;
  for (auto _ : state) {
    std::string out = j.dump();
    size = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

// Resident-set figures of this process, in bytes.
long status_bytes(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field))) * 1024;
  }
  return -1;
}

// Peak memory that decoding a document adds, over the text itself.
template <class Doc>
void report_decode_peak(const char* name, const Corpus<Doc>& corpus) {
  const std::string& t = corpus.text;
  std::ofstream("/proc/self/clear_refs") << "5";  // resets the peak to the current size
  const long before = status_bytes("VmRSS:");
  {
    auto d = deserialize<Doc>(t);
    benchmark::DoNotOptimize(d);
    const long peak = status_bytes("VmHWM:");
    const double ratio = static_cast<double>(peak - before) / static_cast<double>(t.size());
    char line[160];
    std::snprintf(line, sizeof line,
                  "%zu bytes of text; decoding peaks at %.2f times that (goal: under 4)", t.size(),
                  ratio);
    benchmark::AddCustomContext(name, line);
  }
}

// Stack bytes that `f` touches, measured on a stack of its own filled with a pattern.
std::size_t stack_used(const std::function<void()>& f) {
  constexpr std::size_t kBytes = 32 << 20;
  constexpr unsigned char kMark = 0xA5;
  std::vector<unsigned char> stack(kBytes, kMark);
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstack(&attr, stack.data(), stack.size());
  pthread_t thread;
  auto call = [](void* p) -> void* {
    (*static_cast<const std::function<void()>*>(p))();
    return nullptr;
  };
  pthread_create(&thread, &attr, call, const_cast<std::function<void()>*>(&f));
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  std::size_t untouched = 0;  // the stack grows down from the end
  while (untouched < stack.size() && stack[untouched] == kMark) ++untouched;
  return stack.size() - untouched;
}

// The stack that each recursion over a decoded value takes per level of nesting, from a free
// value (the deepest input that the decoder accepts is 1024 levels) in an object field.
void report_stack_per_level() {
  const auto text = [](int levels) {
    return R"({"details": {"d": )" + std::string(static_cast<std::size_t>(levels), '[') +
           std::string(static_cast<std::size_t>(levels), ']') + "}}";
  };
  const int low = 200;
  const int high = 1022;
  const auto entry_low = *deserialize<LogEntry>(text(low));
  const auto entry_high = *deserialize<LogEntry>(text(high));
  struct Operation {
    const char* name;
    std::function<void(const std::string&, const LogEntry&)> run;
  };
  const Operation operations[] = {
      {"decode", [](const std::string& t, const LogEntry&) { deserialize<LogEntry>(t); }},
      {"copy and free", [](const std::string&, const LogEntry& e) { LogEntry copy = e; }},
      {"to_dict", [](const std::string&, const LogEntry& e) { e.to_dict(); }},
      {"to_str", [](const std::string&, const LogEntry& e) { e.to_str(); }},
      {"equality", [](const std::string&, const LogEntry& e) { (void)(e == e); }},
      {"encode", [](const std::string&, const LogEntry& e) { to_json_text(e); }},
      {"sanitize", [](const std::string&, const LogEntry& e) { sanitize_for_serialization(e); }},
  };
  std::string line;
  std::size_t deepest = 0;
  for (const Operation& op : operations) {
    const std::string t_low = text(low);
    const std::string t_high = text(high);
    const std::size_t a = stack_used([&] { op.run(t_low, entry_low); });
    const std::size_t b = stack_used([&] { op.run(t_high, entry_high); });
    deepest = std::max(deepest, b);
    char part[96];
    std::snprintf(part, sizeof part, "%s%s %zu", line.empty() ? "" : ", ", op.name,
                  (b - a) / static_cast<std::size_t>(high - low));
    line += part;
  }
  char tail[96];
  std::snprintf(tail, sizeof tail, " bytes per level; at 1024 levels at most %zu KB",
                deepest >> 10);
  benchmark::AddCustomContext("stack_per_nesting_level", line + tail);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  struct Named {
    const char* suffix;
    void (*zone_run)(benchmark::State&, const Corpus<Zones>& (*)());
    void (*spec_run)(benchmark::State&, const Corpus<Specs>& (*)());
  };
  const Named runs[] = {
      {"Decode", &decode_only<Zones>, &decode_only<Specs>},
      {"DecodeAndFree", &decode_and_free<Zones>, &decode_and_free<Specs>},
      {"Encode", &encode<Zones>, &encode<Specs>},
      {"SimdjsonParse", &simdjson_parse<Zones>, &simdjson_parse<Specs>},
      {"NlohmannParse", &nlohmann_parse<Zones>, &nlohmann_parse<Specs>},
      {"NlohmannDump", &nlohmann_dump<Zones>, &nlohmann_dump<Specs>},
  };
  // BM_<run> on the rotating zones, BM_<run>Specs on the specs ("DecodeSpecsAndFree").
  for (const Named& r : runs) {
    std::string spec_name = std::string("BM_") + r.suffix;
    const std::size_t free_at = spec_name.find("AndFree");
    spec_name.insert(free_at == std::string::npos ? spec_name.size() : free_at, "Specs");
    benchmark::RegisterBenchmark((std::string("BM_") + r.suffix).c_str(), r.zone_run, &zones)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(spec_name.c_str(), r.spec_run, &specs)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("BM_SpecsAgainstSimdjson", &specs_against_simdjson)
      ->Unit(benchmark::kMillisecond);
  report_decode_peak("decode_peak_memory", zones());
  report_decode_peak("decode_peak_memory_specs", specs());
  report_stack_per_level();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
