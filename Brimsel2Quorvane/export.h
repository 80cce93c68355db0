// The design-point export reader and the project information it fills.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_EXPORT_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_EXPORT_H_

#include <cstdint>
#include <filesystem>
#include <string>

#include "Brimsel2Quorvane/export_files.h"

namespace brimsel2quorvane {

/// Three components x, y, z.
struct Vector3 {
  double x = 0;
  double y = 0;
  double z = 0;
  friend bool operator==(const Vector3&, const Vector3&) = default;
};

/// What the export says about one design point, in the units that the set-up sends.
struct ProjectInfo {
  std::string project_name{};             // the project name option
  std::filesystem::path geometry_file{};  // the working directory joined with "<name>.step"
  std::string ns_flow_domain{};           // names of the geometry's selections, as exported
  std::string ns_rotating_region{};
  std::string ns_inflow{};
  std::string ns_outflow{};
  std::string ns_rotating{};
  std::string ns_static{};
  bool is_compressible = false;
  double rho = 0;            // kg/m³
  double dyn_viscosity = 0;  // Pa·s
  double kin_viscosity = 0;  // m²/s, dyn_viscosity / rho
  double flow_rate = 0;      // m³/s
  double abs_pressure_s = 0;
  double abs_pressure_t = 0;
  double rot_speed = 0;  // rad/s, never negative: a negative speed reverses the axis instead
  Vector3 origin{};      // m
  Vector3 axis{};
  std::int64_t mesh_fineness = 0;
  std::int64_t iteration_count = 0;
  std::int64_t write_control = 0;
  double conv_criteria = 0;
};

/// Reads "<project_name>.qvx" in working_dir, after checking that it and "<project_name>.step"
/// exist (find_export_files; the name is UTF-8). Throws FileNotFoundError "Missing
/// configuration file" or "Missing geometry file"; std::runtime_error for a file that cannot be
/// read or is too large (read_configuration_bytes), for XML that is not well-formed (with the
/// parser's message) and for a value whose element is missing; std::invalid_argument for a
/// text that is not the number or boolean asked for; std::domain_error for a density of 0.
ProjectInfo parse_configuration_file(const std::filesystem::path& working_dir,
                                     const std::string& project_name);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_EXPORT_H_
