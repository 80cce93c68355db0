// The simulation set-up that the bridge sends for every design point.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_SETUP_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_SETUP_H_

#include <string>
#include <vector>

#include "Brimsel2Quorvane/export.h"
#include "quorvane_sdk/models/simulation_spec.h"

namespace brimsel2quorvane {

/// The geometry's entity names that the export's selections resolve to.
struct EntityNames {
  std::string flow_domain{};
  std::string rotating_region{};
  std::string inlet{};
  std::string outlet{};
  std::vector<std::string> rotating_walls{};  // in lookup order, possibly empty
};

/// The steady, incompressible rotating-machinery simulation of one design point: the
/// SimericsAnalysis with a pressure inlet, a flow-rate outlet, one MRF zone, k-epsilon,
/// automatic meshing and the rotor-force and pressure-difference outputs, every number taken
/// from `info` unchanged. Builds records without a configuration, so nothing is checked.
quorvane_sdk::models::SimulationSpec build_simulation_spec(const ProjectInfo& info,
                                                           const std::string& geometry_id,
                                                           const EntityNames& names);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_SETUP_H_
