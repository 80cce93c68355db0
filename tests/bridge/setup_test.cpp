// The simulation set-up: the exact body that the bridge sends, and its round trip.
#include "Brimsel2Quorvane/setup.h"

#include <gtest/gtest.h>

#include <string>

#include "Brimsel2Quorvane/export.h"
#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/models/simulation_spec.h"

namespace brimsel2quorvane {
namespace {

// The sample export's values.
ProjectInfo sample_info() {
  // kSampleSpec holds these values as text, so a change here needs the same change there.
  ProjectInfo info;
  info.project_name = "pump";
  info.is_compressible = false;
  info.rho = 997.1;
  info.dyn_viscosity = 0.00089;
  // The division gives 8.925885066693411e-07, the kinematicViscosity in kSampleSpec; the dynamic
  // viscosity itself is not sent.
  info.kin_viscosity = 0.00089 / 997.1;
  info.flow_rate = 0.025;
  // Neither absolute pressure shows up in the body, where the inlet has a gauge pressure of 0.
  info.abs_pressure_s = 101325;
  info.abs_pressure_t = 101825.5;
  // Sent as it is, in rad/s and with all its digits.
  info.rot_speed = 153.93804002589985;
  // Used twice in the body: as the origin of the rotating zone and as the centre of rotation for
  // the forces.
  info.origin = {0, 0, 0.05};
  info.axis = {0, 0, 1};
  info.mesh_fineness = 5;
  info.iteration_count = 500;
  info.write_control = 100;
  info.conv_criteria = 0.001;
  return info;
}

EntityNames sample_names() {
  // Each place has a name of its own, so two swapped names would show in the body. The inlet and
  // outlet faces each appear twice, in a boundary condition and in the pressure difference.
  return {.flow_domain = "region_domain",
          .rotating_region = "region_rotor",
          .inlet = "face_inlet",
          .outlet = "face_outlet",
          .rotating_walls = {"face_blade_1", "face_blade_2", "face_hub"}};
}

// The caller passes names already quoted and separated by commas. An empty list still gives both
// keys: {"entities": [], "sets": []}.
std::string entities(const std::string& list) {
  return "{\"entities\": [" + list + "], \"sets\": []}";
}

const std::string kSampleSpec =
    "{\"name\": \"Subsonic via Brimsel API\", \"version\": \"20.0\", \"geometryId\": \"geo-1\", "
    "\"model\": {\"type\": \"SIMERICS_ANALYSIS\", \"model\": {}, "
    "\"materials\": {\"fluids\": [{\"type\": \"INCOMPRESSIBLE\", \"name\": \"Fluid\", "
    "\"viscosityModel\": {\"type\": \"NEWTONIAN\", \"kinematicViscosity\": "
    "{\"value\": 8.925885066693411e-07, \"unit\": \"m\\u00b2/s\"}}, "
    "\"density\": {\"value\": 997.1, \"unit\": \"kg/m\\u00b3\"}, "
    "\"topologicalReference\": " +
    entities("\"region_domain\"") +
    "}]}, "
    "\"isCompressible\": false, \"cavitationModel\": \"NONE\", \"turbulenceModel\": \"KEPSILON\", "
    "\"timeDependency\": {\"type\": \"STATIONARY\"}, "
    "\"boundaryConditions\": ["
    "{\"type\": \"PRESSURE_INLET_V31\", \"name\": \"Pressure Inlet\", "
    "\"gaugePressure\": {\"type\": \"FIXED_VALUE\", \"value\": "
    "{\"value\": {\"type\": \"CONSTANT\", \"value\": 0}, \"unit\": \"Pa\"}}, "
    "\"topologicalReference\": " +
    entities("\"face_inlet\"") +
    "}, "
    "{\"type\": \"VELOCITY_OUTLET_V7\", \"name\": \"Velocity Outlet\", "
    "\"velocity\": {\"type\": \"FLOW_RATE_STABLE_OUTLET_VELOCITY\", \"flowRate\": "
    "{\"type\": \"VOLUMETRIC\", \"value\": {\"value\": {\"type\": \"CONSTANT\", \"value\": 0.025}, "
    "\"unit\": \"m\\u00b3/s\"}}}, "
    "\"topologicalReference\": " +
    entities("\"face_outlet\"") +
    "}], "
    "\"advancedConcepts\": {\"rotatingZones\": [{\"type\": \"MULTI_REFERENCE_FRAME\", "
    "\"name\": \"MRF Rotating Zone\", "
    "\"origin\": {\"value\": {\"x\": 0.0, \"y\": 0.0, \"z\": 0.05}, \"unit\": \"m\"}, "
    "\"axis\": {\"value\": {\"x\": 0.0, \"y\": 0.0, \"z\": 1.0}, \"unit\": \"m\"}, "
    "\"angularVelocity\": {\"value\": {\"type\": \"CONSTANT\", \"value\": 153.93804002589985}, "
    "\"unit\": \"rad/s\"}, "
    "\"topologicalReference\": " +
    entities("\"region_rotor\"") +
    "}]}, "
    "\"simulationControl\": {\"numberOfIterations\": 500, \"writeControl\": "
    "{\"type\": \"NUMBER_OF_ITERATIONS_STEADY_STATE\", \"writeInterval\": 100}, "
    "\"relativeConvergenceCriteria\": 0.001, \"maxRunTime\": {\"value\": 3600, \"unit\": \"s\"}}, "
    "\"resultControl\": {\"forcesMoments\": [{\"type\": \"FORCES_AND_MOMENTS\", \"name\": "
    "\"Rotor\", "
    "\"centerOfRotation\": {\"value\": {\"x\": 0.0, \"y\": 0.0, \"z\": 0.05}, \"unit\": \"m\"}, "
    "\"topologicalReference\": " +
    entities("\"face_blade_1\", \"face_blade_2\", \"face_hub\"") +
    "}], "
    "\"surfaceData\": [{\"type\": \"PRESSURE_DIFFERENCE\", \"name\": \"Static Pressure "
    "difference\", "
    "\"inletFacePressureDifferenceType\": \"STATIC_PRESSURE\", "
    "\"inletFaceTopologicalReference\": " +
    entities("\"face_inlet\"") +
    ", "
    "\"outletFacePressureDifferenceType\": \"STATIC_PRESSURE\", "
    "\"outletFaceTopologicalReference\": " +
    entities("\"face_outlet\"") +
    "}]}, "
    "\"meshSettings\": {\"type\": \"AUTOMATIC_SETTINGS\", \"refinements\": [], \"fineness\": 5, "
    "\"enableCADSurfaceMerging\": false}}}";

TEST(SetupTest, SampleDesignPointGivesTheExactBody) {
  const auto spec = build_simulation_spec(sample_info(), "geo-1", sample_names());
  // Comparing text is stricter than comparing records: 3600 and 3600.0 are equal as field values
  // but differ here.
  EXPECT_EQ(quorvane_sdk::to_json_text(spec), kSampleSpec);
}

// Swaps the one occurrence of a piece of text and reports a failure if it is missing or occurs
// twice. The checks are EXPECT because gtest's ASSERT macros cannot be used in a function that
// returns a value.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // If nothing was found, at + 1 wraps around to 0 and the search again finds nothing, so a
  // missing text is reported only once.
  EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "ambiguous place: " << from;
  // Without this test, replace() would throw std::out_of_range for a text that was not found.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The spec that the service sends back decodes through every family to the same records;
// written back, the whole numbers of float fields are floats, as decoded numbers are.
TEST(SetupTest, ReadBackSpecDecodesToTheSameSpec) {
  const auto spec = build_simulation_spec(sample_info(), "geo-1", sample_names());
  const auto back = quorvane_sdk::deserialize<quorvane_sdk::models::SimulationSpec>(kSampleSpec);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, spec);
  std::string written = kSampleSpec;
  // The closing brace keeps the pattern to one place, since "value": 0.025} does not match it.
  // Iteration count and write interval need no such change: they come back as 500 and 100.
  written = replaced(written, "\"value\": 0}", "\"value\": 0.0}");
  written = replaced(written, "\"value\": 3600,", "\"value\": 3600.0,");
  written = replaced(written, "\"fineness\": 5,", "\"fineness\": 5.0,");
  EXPECT_EQ(quorvane_sdk::to_json_text(*back), written);
}

// Each variant changes the sample body in one place only.
TEST(SetupTest, ValuesAndNamesChangeOnlyTheirPlaces) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*change)(ProjectInfo&, EntityNames&);
    std::string from;
    std::string to;
  };
  const Case cases[] = {
      {"no rotating walls found: the key stays with an empty list",
       [](ProjectInfo&, EntityNames& n) { n.rotating_walls.clear(); },
       entities("\"face_blade_1\", \"face_blade_2\", \"face_hub\""), entities("")},
      {"compressible export, still one incompressible fluid",
       [](ProjectInfo& i, EntityNames&) { i.is_compressible = true; }, "\"isCompressible\": false",
       "\"isCompressible\": true"},
      {"reversed axis travels as given",
       [](ProjectInfo& i, EntityNames&) {
         // The zeros must be written as -0.0: an integer -0 is plain 0 and would lose the sign
         // that the body is expected to show.
         i.axis = {-0.0, -0.0, -1};
       },
       "\"axis\": {\"value\": {\"x\": 0.0, \"y\": 0.0, \"z\": 1.0}",
       "\"axis\": {\"value\": {\"x\": -0.0, \"y\": -0.0, \"z\": -1.0}"},
      {"a whole flow rate stays a float", [](ProjectInfo& i, EntityNames&) { i.flow_rate = 2; },
       "\"value\": 0.025}", "\"value\": 2.0}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh values for each case, so that one change does not carry over into the next.
    ProjectInfo info = sample_info();
    EntityNames names = sample_names();
    c.change(info, names);
    // Comparing with the whole sample body also shows that nothing outside the replaced place has
    // changed.
    EXPECT_EQ(quorvane_sdk::to_json_text(build_simulation_spec(info, "geo-1", names)),
              replaced(kSampleSpec, c.from, c.to));
  }
}

}  // namespace
}  // namespace brimsel2quorvane
