// fuzz_decode: arbitrary bytes into the decoder for a few record and family types; whatever
// decodes must encode, and decode again to an equal value.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/project.h"
#include "quorvane_sdk/models/simulation_spec.h"

namespace {

template <class T>
void round_trip(std::string_view text) {
  std::optional<T> first;
  try {
    first = quorvane_sdk::deserialize<T>(text);
  } catch (const std::exception&) {
    return;  // refusing malformed input is the expected outcome
  }
  if (!first) return;
  const std::string encoded = quorvane_sdk::to_json_text(*first);
  const auto second = quorvane_sdk::deserialize<T>(encoded);
  if (!second || !(*second == *first)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  round_trip<quorvane_sdk::models::SimulationSpec>(text);
  round_trip<quorvane_sdk::models::DimensionalFunctionPressure>(text);
  round_trip<quorvane_sdk::models::OneOfSimericsAnalysisBoundaryConditions>(text);
  round_trip<quorvane_sdk::models::Analysis>(text);
  round_trip<std::vector<quorvane_sdk::models::Project>>(text);
  return 0;
}
