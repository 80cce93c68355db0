// Complete simulation specs, one for each member of Analysis, built field by field as a user
// would: what the analysis needs set by hand, everything else left at its defaults.
#ifndef QUORVANE_SDK_TESTS_SUPPORT_ANALYSIS_SPECS_H_
#define QUORVANE_SDK_TESTS_SUPPORT_ANALYSIS_SPECS_H_

#include <span>
#include <string_view>

#include "quorvane_sdk/models/simulation_spec.h"

namespace quorvane_sdk::testing {

/// The tag of one analysis and the builder of a spec that holds it.
struct AnalysisSpec {
  std::string_view tag;
  models::SimulationSpec (*build)();
};

/// One builder for each of the 17 analysis tags, in the tag order of Analysis.
std::span<const AnalysisSpec> analysis_specs();

}  // namespace quorvane_sdk::testing

#endif  // QUORVANE_SDK_TESTS_SUPPORT_ANALYSIS_SPECS_H_
