// A complete spec of each analysis type, written as its fixture and read back unchanged; and what
// a fresh analysis record and the records it holds hold before anything is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/models/advanced_concepts.h"
#include "quorvane_sdk/models/advanced_modelling.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/compressible.h"
#include "quorvane_sdk/models/conjugate_heat_transfer.h"
#include "quorvane_sdk/models/convective_heat_transfer.h"
#include "quorvane_sdk/models/coupled_conjugate_heat_transfer.h"
#include "quorvane_sdk/models/coupled_conjugate_heat_transfer_materials.h"
#include "quorvane_sdk/models/dynamic_analysis.h"
#include "quorvane_sdk/models/electromagnetic_analysis.h"
#include "quorvane_sdk/models/electromagnetic_numerics.h"
#include "quorvane_sdk/models/electromagnetic_result_control.h"
#include "quorvane_sdk/models/electromagnetic_simulation_control.h"
#include "quorvane_sdk/models/embedded_boundary.h"
#include "quorvane_sdk/models/embedded_boundary_meshing.h"
#include "quorvane_sdk/models/flow_domain_boundaries.h"
#include "quorvane_sdk/models/fluid_initial_conditions.h"
#include "quorvane_sdk/models/fluid_model.h"
#include "quorvane_sdk/models/fluid_numerics.h"
#include "quorvane_sdk/models/fluid_result_controls.h"
#include "quorvane_sdk/models/fluid_simulation_control.h"
#include "quorvane_sdk/models/frequency_analysis.h"
#include "quorvane_sdk/models/harmonic_analysis.h"
#include "quorvane_sdk/models/heat_transfer.h"
#include "quorvane_sdk/models/incompressible.h"
#include "quorvane_sdk/models/incompressible_fluid_materials.h"
#include "quorvane_sdk/models/incompressible_material.h"
#include "quorvane_sdk/models/incompressible_vellicor.h"
#include "quorvane_sdk/models/multiphase.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_time_dependency.h"
#include "quorvane_sdk/models/region_of_interest.h"
#include "quorvane_sdk/models/simerics_analysis.h"
#include "quorvane_sdk/models/simerics_fluid_materials.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/solid_element_technology.h"
#include "quorvane_sdk/models/solid_initial_conditions.h"
#include "quorvane_sdk/models/solid_model.h"
#include "quorvane_sdk/models/solid_numerics.h"
#include "quorvane_sdk/models/solid_result_control.h"
#include "quorvane_sdk/models/solid_simulation_control.h"
#include "quorvane_sdk/models/static_analysis.h"
#include "quorvane_sdk/models/stationary_time_dependency.h"
#include "quorvane_sdk/models/thermal_mechanical.h"
#include "quorvane_sdk/models/wind_comfort.h"
#include "quorvane_sdk/models/wind_comfort_mesh.h"
#include "quorvane_sdk/models/wind_comfort_simulation_control.h"
#include "quorvane_sdk/models/wind_conditions.h"
#include "quorvane_sdk/models/wind_rose.h"
#include "records/record_test_support.h"
#include "support/analysis_specs.h"

namespace quorvane_sdk::testing {
namespace {

using namespace models;

// The fixture of `tag`, as the request text it stands for. The files are indented for reading.
std::string fixture_text(std::string_view tag) {
  // The tag arrives as a read-only view, so it is copied into a string that the next step can
  // lowercase in place.
  std::string name(tag);
  // Fixture files carry the tag in lower case, so STATIC_ANALYSIS is looked up as
  // static_analysis.json. The parameter is an unsigned char because std::tolower is undefined for
  // a negative char, and the cast brings its int result back to a char.
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::string path = std::string(QUORVANE_FIXTURES_DIR) + "/analysis_specs/" + name + ".json";
  std::ifstream in(path);
  // A missing fixture is reported with its path and the test goes on with an empty text.
  // ADD_FAILURE is used because the fatal assertions of gtest return without a value, which a
  // function returning a string cannot do.
  if (!in) {
    ADD_FAILURE() << "no fixture " << path;
    return "";
  }
  std::stringstream text;
  text << in.rdbuf();
  // The file is parsed and rendered again, so its indentation plays no part in the comparison with
  // the encoder's text. Malformed JSON in a fixture throws here.
  return request_text(Json::parse(text.str()));
}

// Ties the table of specs to the family's own descriptor, position by position. An analysis added
// to the family therefore needs a spec at the same index, or this test fails before the round trip
// below can silently leave it out.
TEST(AnalysisSpecTest, OneSpecForEachAnalysisInTagOrder) {
  const detail::FamilyDesc& analysis = Analysis::descriptor();
  // Fatal on purpose: the loop runs to the family's member count and indexes the table with it, so
  // a table with fewer rows would be read past its end.
  ASSERT_EQ(analysis_specs().size(), analysis.member_count);
  for (std::size_t i = 0; i < analysis.member_count; ++i) {
    const std::string_view tag = analysis.members[i].tag;
    SCOPED_TRACE(tag);
    // The row's label and the tag of the model it really builds are checked apart. A row labelled
    // correctly whose builder makes a different analysis passes the first check and fails the
    // second.
    EXPECT_EQ(analysis_specs()[i].tag, tag);
    EXPECT_EQ(analysis_specs()[i].build().model()->tag(), tag);
  }
}

// Checks both directions for each row: the built spec must encode to the fixture's text, and the
// fixture's text must decode to an equal spec that encodes to the same text again. The comparison
// is on text, so the order of keys and the written form of numbers count too.
TEST(AnalysisSpecTest, EachSpecIsWrittenAsItsFixtureAndReadBackUnchanged) {
  for (const AnalysisSpec& spec : analysis_specs()) {
    SCOPED_TRACE(spec.tag);
    const SimulationSpec built = spec.build();
    const std::string text = fixture_text(spec.tag);
    EXPECT_EQ(to_json_text(built), text);

    // Decoding starts from the fixture and not from what the built spec wrote, so an encoder and a
    // decoder that share the same mistake cannot agree with each other unnoticed.
    const SimulationSpec decoded = decode<SimulationSpec>(text);
    EXPECT_EQ(decoded.model()->tag(), spec.tag);
    // An unlisted tag is kept as an unknown value that still reports its tag and writes its object
    // back unchanged. The tag check above would pass for such a value, so this line is what shows
    // that a real member was decoded.
    EXPECT_FALSE(decoded.model()->is_unknown());
    EXPECT_EQ(decoded, built);
    // Equality ignores keys that a record does not declare, so the dictionary and the text are
    // compared as well. A misspelt key in a fixture could otherwise be carried along without
    // making the specs unequal.
    EXPECT_EQ(decoded.to_dict(), built.to_dict());
    EXPECT_EQ(to_json_text(decoded), text);
  }
}

// The text of a record from its default constructor, one of the two ways to make a record with
// nothing set.
template <class T>
std::string fresh() {
  return to_json_text(T());
}

// The text of a record built from an empty Fields, the route that designated initialisers take. It
// is kept apart from the default constructor because defaults could be applied on one route and
// forgotten on the other.
template <class T>
std::string built_without_fields() {
  return to_json_text(T(typename T::Fields{}));
}

// One row of the table below. The two encoded texts are owned strings because they are computed
// when the row is made; the name and the expected text are string literals, so plain pointers to
// them stay valid.
struct FreshCase {
  const char* record;
  std::string fresh;
  std::string built_without_fields;
  const char* written;
};

// Names the type once as a template argument, so both encodings in a row come from the same
// record. Both are computed here, while the table is being filled; an exception from a constructor
// or the encoder therefore ends the test before the loop names any record.
template <class T>
FreshCase fresh_case(const char* record, const char* written) {
  return {record, fresh<T>(), built_without_fields<T>(), written};
}

// Every field of an analysis record but its tag is optional and without a default, so nothing
// nested is present until it is set; the records an analysis holds start as empty objects, or
// with their tag alone.
TEST(AnalysisSpecTest, FreshRecordsHoldOnlyTheirTagsAndDefaults) {
  // Records that print more than an empty object or their tag show a default: WindRose starts with
  // its velocity unit "m/s" and SimulationSpec with version "20.0". A new default on a record
  // listed here has to be added to its expected text.
  const FreshCase cases[] = {
      fresh_case<StaticAnalysis>("StaticAnalysis", R"({"type": "STATIC_ANALYSIS"})"),
      fresh_case<DynamicAnalysis>("DynamicAnalysis", R"({"type": "DYNAMIC_ANALYSIS"})"),
      fresh_case<HeatTransfer>("HeatTransfer", R"({"type": "HEAT_TRANSFER"})"),
      fresh_case<ThermalMechanical>("ThermalMechanical", R"({"type": "THERMAL_MECHANICAL"})"),
      fresh_case<Incompressible>("Incompressible", R"({"type": "INCOMPRESSIBLE"})"),
      fresh_case<IncompressibleVellicor>("IncompressibleVellicor",
                                         R"({"type": "INCOMPRESSIBLE_VELLICOR"})"),
      fresh_case<SimericsAnalysis>("SimericsAnalysis", R"({"type": "SIMERICS_ANALYSIS"})"),
      fresh_case<WindComfort>("WindComfort", R"({"type": "WIND_COMFORT"})"),
      fresh_case<Compressible>("Compressible", R"({"type": "COMPRESSIBLE"})"),
      fresh_case<ConvectiveHeatTransfer>("ConvectiveHeatTransfer",
                                         R"({"type": "CONVECTIVE_HEAT_TRANSFER"})"),
      fresh_case<CoupledConjugateHeatTransfer>("CoupledConjugateHeatTransfer",
                                               R"({"type": "COUPLED_CONJUGATE_HEAT_TRANSFER"})"),
      fresh_case<EmbeddedBoundary>("EmbeddedBoundary", R"({"type": "EMBEDDED_BOUNDARY"})"),
      fresh_case<Multiphase>("Multiphase", R"({"type": "MULTIPHASE"})"),
      fresh_case<ConjugateHeatTransfer>("ConjugateHeatTransfer",
                                        R"({"type": "CONJUGATE_HEAT_TRANSFER"})"),
      fresh_case<HarmonicAnalysis>("HarmonicAnalysis", R"({"type": "HARMONIC_ANALYSIS"})"),
      fresh_case<FrequencyAnalysis>("FrequencyAnalysis", R"({"type": "FREQUENCY_ANALYSIS"})"),
      fresh_case<ElectromagneticAnalysis>("ElectromagneticAnalysis",
                                          R"({"type": "ELECTROMAGNETIC_ANALYSIS"})"),
      // The family without a member holds the last of its tag map; the spec only its version.
      fresh_case<Analysis>("Analysis", R"({"type": "ELECTROMAGNETIC_ANALYSIS"})"),
      fresh_case<SimulationSpec>("SimulationSpec", R"({"version": "20.0"})"),
      // Records that the analyses hold.
      fresh_case<FluidModel>("FluidModel", "{}"),
      fresh_case<FluidInitialConditions>("FluidInitialConditions", "{}"),
      fresh_case<FluidNumerics>("FluidNumerics", "{}"),
      fresh_case<FluidSimulationControl>("FluidSimulationControl", "{}"),
      fresh_case<FluidResultControls>("FluidResultControls", "{}"),
      fresh_case<AdvancedConcepts>("AdvancedConcepts", "{}"),
      fresh_case<IncompressibleFluidMaterials>("IncompressibleFluidMaterials", "{}"),
      fresh_case<SimericsFluidMaterials>("SimericsFluidMaterials", "{}"),
      fresh_case<CoupledConjugateHeatTransferMaterials>("CoupledConjugateHeatTransferMaterials",
                                                        "{}"),
      fresh_case<IncompressibleMaterial>("IncompressibleMaterial", R"({"type": "INCOMPRESSIBLE"})"),
      fresh_case<FlowDomainBoundaries>("FlowDomainBoundaries", "{}"),
      fresh_case<AdvancedModelling>("AdvancedModelling", "{}"),
      fresh_case<RegionOfInterest>("RegionOfInterest", "{}"),
      fresh_case<WindConditions>("WindConditions", "{}"),
      fresh_case<WindRose>("WindRose", R"({"velocityUnit": "m/s"})"),
      fresh_case<WindComfortSimulationControl>("WindComfortSimulationControl", "{}"),
      fresh_case<WindComfortMesh>("WindComfortMesh", "{}"),
      fresh_case<EmbeddedBoundaryMeshing>("EmbeddedBoundaryMeshing", "{}"),
      fresh_case<StationaryTimeDependency>("StationaryTimeDependency", R"({"type": "STATIONARY"})"),
      fresh_case<OneOfSimericsAnalysisTimeDependency>("OneOfSimericsAnalysisTimeDependency",
                                                      R"({"type": "STATIONARY"})"),
      fresh_case<SolidElementTechnology>("SolidElementTechnology", "{}"),
      fresh_case<SolidModel>("SolidModel", "{}"),
      fresh_case<SolidInitialConditions>("SolidInitialConditions", "{}"),
      fresh_case<SolidNumerics>("SolidNumerics", "{}"),
      fresh_case<SolidSimulationControl>("SolidSimulationControl", "{}"),
      fresh_case<SolidResultControl>("SolidResultControl", "{}"),
      fresh_case<ElectromagneticNumerics>("ElectromagneticNumerics", "{}"),
      fresh_case<ElectromagneticSimulationControl>("ElectromagneticSimulationControl", "{}"),
      fresh_case<ElectromagneticResultControl>("ElectromagneticResultControl", "{}"),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // Both routes are held to the same expected text, so a row also proves that they agree with
    // each other. These are non-fatal checks, so one wrong record does not hide the rows after it.
    EXPECT_EQ(c.fresh, c.written);
    EXPECT_EQ(c.built_without_fields, c.written);
  }
}

// The default version must appear whether a spec is built in code or decoded from text that leaves
// it out.
TEST(AnalysisSpecTest, SpecOfNameGeometryAndModelWritesTheDefaultVersion) {
  // No version is given here, yet the expected text has "20.0" between the name and the geometry
  // id: the encoder follows the record's field order, and a default is written like a value that
  // was set.
  const SimulationSpec spec({.name = "S", .geometry_id = "g", .model = WindComfort()});
  EXPECT_EQ(
      to_json_text(spec),
      R"({"name": "S", "version": "20.0", "geometryId": "g", "model": {"type": "WIND_COMFORT"}})");
  // The input leaves out the version too. The decoded spec equals the built one only if decoding
  // fills in the same default, since version is a declared field and takes part in equality.
  EXPECT_EQ(decode<SimulationSpec>(
                R"({"name": "S", "geometryId": "g", "model": {"type": "WIND_COMFORT"}})"),
            spec);
}

}  // namespace
}  // namespace quorvane_sdk::testing
