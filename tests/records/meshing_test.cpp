// Meshing records: the processor counts' integer list, bounds and exclusive bounds, tags that
// the sizing and refinement unions give to different records, slots typed by one record, and
// keys written exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/absolute_to_all_cad_surfaces_settings.h"
#include "quorvane_sdk/models/additional_directional_cells.h"
#include "quorvane_sdk/models/advanced_simmetrix_fluid_settings.h"
#include "quorvane_sdk/models/advanced_simmetrix_solid_settings.h"
#include "quorvane_sdk/models/algorithm.h"
#include "quorvane_sdk/models/automatic_embedded_boundary_mesh_sizing.h"
#include "quorvane_sdk/models/automatic_layer_on.h"
#include "quorvane_sdk/models/automatic_mesh_grading.h"
#include "quorvane_sdk/models/automatic_mesh_sizing.h"
#include "quorvane_sdk/models/automatic_mesh_sizing_hex_dominant_snappy.h"
#include "quorvane_sdk/models/automatic_mesh_sizing_simmetrix.h"
#include "quorvane_sdk/models/automatic_simerics_mesh_settings.h"
#include "quorvane_sdk/models/automatic_sweep_on.h"
#include "quorvane_sdk/models/buildings_of_interest.h"
#include "quorvane_sdk/models/castellated_mesh_controls.h"
#include "quorvane_sdk/models/custom_embedded_boundary_mesh_sizing.h"
#include "quorvane_sdk/models/custom_mesh_sizing_simmetrix.h"
#include "quorvane_sdk/models/debug_mesh_sizing_simmetrix.h"
#include "quorvane_sdk/models/distance_region_refinement_with_length.h"
#include "quorvane_sdk/models/distance_region_refinement_with_levels.h"
#include "quorvane_sdk/models/fractional_height2.h"
#include "quorvane_sdk/models/hex_dominant_snappy.h"
#include "quorvane_sdk/models/inside_region_refinement_with_length.h"
#include "quorvane_sdk/models/inside_region_refinement_with_levels.h"
#include "quorvane_sdk/models/layer_addition.h"
#include "quorvane_sdk/models/layer_addition_hex_dominant_snappy.h"
#include "quorvane_sdk/models/manual_embedded_boundary_mesh_sizing.h"
#include "quorvane_sdk/models/manual_mesh_grading.h"
#include "quorvane_sdk/models/manual_mesh_sizing_hex_dominant_snappy.h"
#include "quorvane_sdk/models/manual_mesh_sizing_simmetrix.h"
#include "quorvane_sdk/models/manual_reynolds_scaling.h"
#include "quorvane_sdk/models/mesh_operation.h"
#include "quorvane_sdk/models/mesh_operations.h"
#include "quorvane_sdk/models/mesh_quality_controls.h"
#include "quorvane_sdk/models/number_of_cells_per_direction.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_meshing_sizing.h"
#include "quorvane_sdk/models/one_of_hex_dominant_snappy_refinements.h"
#include "quorvane_sdk/models/one_of_hex_dominant_snappy_sizing.h"
#include "quorvane_sdk/models/one_of_incompressible_vellicor_mesh_settings_new.h"
#include "quorvane_sdk/models/one_of_manual_mesh_sizing_grading.h"
#include "quorvane_sdk/models/one_of_manual_simerics_mesh_settings_cell_size_specification.h"
#include "quorvane_sdk/models/one_of_region_refinement_with_length_refinement.h"
#include "quorvane_sdk/models/one_of_region_refinement_with_levels_refinement.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_mesh_settings.h"
#include "quorvane_sdk/models/one_of_simmetrix_meshing_electromagnetics_refinements.h"
#include "quorvane_sdk/models/one_of_simmetrix_meshing_fluid_automatic_layer_settings.h"
#include "quorvane_sdk/models/one_of_simmetrix_meshing_fluid_refinements.h"
#include "quorvane_sdk/models/one_of_simmetrix_meshing_fluid_sizing.h"
#include "quorvane_sdk/models/one_of_simmetrix_meshing_solid_automatic_sweep_parameters.h"
#include "quorvane_sdk/models/one_of_simmetrix_meshing_solid_sizing.h"
#include "quorvane_sdk/models/one_of_simmetrix_thin_section_mesh_refinement_distance_type.h"
#include "quorvane_sdk/models/one_of_submesh_refinement_sizing.h"
#include "quorvane_sdk/models/one_of_surface_custom_sizing_sizing.h"
#include "quorvane_sdk/models/one_of_surface_refinement_hex_dominant_snappy_cell_zone.h"
#include "quorvane_sdk/models/one_of_vellicor_automesh_new_fineness.h"
#include "quorvane_sdk/models/one_of_vellicor_automesh_primary_topology.h"
#include "quorvane_sdk/models/one_of_vellicor_mesh_v38_primary_topology.h"
#include "quorvane_sdk/models/one_of_wind_comfort_mesh_refinements.h"
#include "quorvane_sdk/models/one_of_wind_comfort_mesh_wind_comfort_fineness.h"
#include "quorvane_sdk/models/outside_region_refinement_with_levels.h"
#include "quorvane_sdk/models/refinement_level.h"
#include "quorvane_sdk/models/relative_distance.h"
#include "quorvane_sdk/models/relative_to_all_cad_surfaces_settings.h"
#include "quorvane_sdk/models/resolution.h"
#include "quorvane_sdk/models/simmetrix_boundary_layer_refinement.h"
#include "quorvane_sdk/models/simmetrix_meshing_electromagnetics.h"
#include "quorvane_sdk/models/simmetrix_meshing_fluid.h"
#include "quorvane_sdk/models/simmetrix_meshing_solid.h"
#include "quorvane_sdk/models/surface_refinement_vellicor.h"
#include "quorvane_sdk/models/sweep_meshing_number_of_elements.h"
#include "quorvane_sdk/models/vellicor_fineness_moderate.h"
#include "quorvane_sdk/models/vellicor_fineness_very_fine.h"
#include "quorvane_sdk/models/vellicor_mesh_legacy.h"
#include "quorvane_sdk/models/vellicor_mesh_v38.h"
#include "records/area_rules_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::above;
using quorvane_sdk::testing::at_least;
using quorvane_sdk::testing::at_most;
using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_held;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::expect_texts;
using quorvane_sdk::testing::failure;
using quorvane_sdk::testing::held_by;
using quorvane_sdk::testing::held_by_tag;
using quorvane_sdk::testing::HeldCase;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::not_none;
using quorvane_sdk::testing::one_of;
using quorvane_sdk::testing::rewritten;
using quorvane_sdk::testing::TextCase;
using quorvane_sdk::testing::validating;

// The count is checked by membership and not by a range, and the four meshers must agree on the
// list. Each is driven through the same three groups of input: the listed counts, counts outside
// the list, and null.
TEST(MeshingTest, ProcessorCountsComeFromAnIntegerList) {
  const auto cfg = validating();
  using Setter = std::function<void(std::optional<std::int64_t>)>;
  // The parameter is an optional so that one function type can pass both a count and null. A new
  // record is built at each call, so a count accepted earlier cannot affect a later refusal.
  const std::pair<const char*, Setter> meshers[] = {
      {"hex-dominant", [&](auto n) { HexDominantSnappy({}, cfg).set_num_of_processors(n); }},
      {"Simmetrix fluid", [&](auto n) { SimmetrixMeshingFluid({}, cfg).set_num_of_processors(n); }},
      {"Simmetrix solid", [&](auto n) { SimmetrixMeshingSolid({}, cfg).set_num_of_processors(n); }},
      {"Simmetrix electromagnetics",
       [&](auto n) { SimmetrixMeshingElectromagnetics({}, cfg).set_num_of_processors(n); }},
  };
  // The message repeats the list in this order and spelling. A count added to the records has to
  // be added here and in the loop of accepted counts, or the refusals below stop matching.
  const std::string list = "[-1, 4, 8, 16, 32, 64, 96]";
  for (const auto& [name, set] : meshers) {
    SCOPED_TRACE(name);
    // The count is streamed into the failure because the wanted text, "no failure", does not say
    // which one was being tried.
    for (const std::int64_t n : {-1, 4, 8, 16, 32, 64, 96}) {
      EXPECT_EQ(failure([&] { set(n); }), "no failure") << n;
    }
    // The refused counts sit around and between the listed ones. 128 and -2 lie outside the span
    // from -1 to 96, but 0, 1, 2, 3 and 12 lie within it, so a check on the two ends alone would
    // let those five through.
    for (const std::int64_t n : {1, 2, 0, 3, 12, 128, -2}) {
      EXPECT_EQ(failure([&] { set(n); }), one_of("num_of_processors", std::to_string(n), list));
    }
    // Null is in no list.
    EXPECT_EQ(failure([&] { set(std::nullopt); }), one_of("num_of_processors", "None", list));
  }
  // Leaving the count out is accepted, although the loop has just shown that setting it to null is
  // not. The check therefore has to know whether the field was given, not merely whether it holds
  // a value.
  EXPECT_EQ(failure([&] { HexDominantSnappy({}, cfg); }), "no failure");
  // The loop went through the setters, so this line adds the constructor route, which has to
  // refuse with the same text.
  EXPECT_EQ(failure([&] { SimmetrixMeshingSolid({.num_of_processors = 128}, cfg); }),
            one_of("num_of_processors", "128", list));
  // No configuration is passed here, and the count 3, refused above, is held and written as it is.
  // The list is thus a rule of the validating configuration and not of the record's storage or of
  // its JSON.
  EXPECT_EQ(to_json_text(HexDominantSnappy({.num_of_processors = 3})),
            R"({"type": "HEX_DOMINANT_SNAPPY_V5", "numOfProcessors": 3})");
}

// As with the materials, a row with a text must be refused with exactly that text and a row
// without one must pass. The bounds differ in kind: inclusive ones report through at_least and
// at_most, exclusive ones through above. Several fields are limited on one side only, such as the
// swept layers, which need at least 1 but take 1000000.
TEST(MeshingTest, ChecksWithTheirMessages) {
  const auto cfg = validating();
  // The hex-dominant fineness and the V38 fineness share this list. The comparison is exact as to
  // case, so very_fine is refused although VERY_FINE is listed, and null is refused as None.
  const std::string levels = "['VERY_COARSE', 'COARSE', 'MODERATE', 'FINE', 'VERY_FINE']";
  // The first row leaves out both the name and the geometry of the job, yet its message speaks of
  // the name. The required fields are checked in order and the first one missing is reported, so
  // changing that order would change this text.
  const MessageCase cases[] = {
      // The job.
      {"job with only a model", [&] { MeshOperation({.model = Algorithm()}, cfg); },
       not_none("name")},
      {"job with its required fields",
       [&] { MeshOperation({.name = "m", .geometry_id = "g", .model = Algorithm()}, cfg); }},
      {"job with version null",
       [&] {
         // The required fields are filled in so that construction passes and the failure can come
         // from the setter alone. The version itself need not be given, since a job built without
         // arguments already writes 2.0, but replacing that default with null is refused.
         MeshOperation({.name = "m", .geometry_id = "g", .model = Algorithm()}, cfg)
             .set_version(std::nullopt);
       },
       not_none("version")},
      {"progress 0 and 1",
       [&] {
         // Both ends of the range are accepted, 0 by the constructor and 1 by the setter, so the
         // bounds are inclusive. The next two rows step 0.001 past each end.
         MeshOperation({.name = "m", .geometry_id = "g", .model = Algorithm(), .progress = 0}, cfg)
             .set_progress(1);
       }},
      {"progress below 0",
       [&] {
         // A valid job has to be built first. Without its name or geometry, the constructor would
         // fail with a message about the missing field before the progress was ever set.
         MeshOperation({.name = "m", .geometry_id = "g", .model = Algorithm()}, cfg)
             .set_progress(-0.001);
       },
       at_least("progress", "0")},
      {"progress above 1",
       [&] {
         // The bound is printed as 1 although the progress is fractional. Messages show whole
         // bounds without a decimal point, while others keep their fraction, such as 0.001 for the
         // Reynolds scaling.
         MeshOperation({.name = "m", .geometry_id = "g", .model = Algorithm()}, cfg)
             .set_progress(1.001);
       },
       at_most("progress", "1")},
      // Hex-dominant.
      {"meshing mode", [&] { HexDominantSnappy({.meshing_mode = "EXTERNAL"}, cfg); },
       one_of("meshing_mode", "EXTERNAL", "['INTERNAL']")},
      {"fineness in lower case",
       [&] { AutomaticMeshSizingHexDominantSnappy({}, cfg).set_fineness("very_fine"); },
       one_of("fineness", "very_fine", levels)},
      {"layer thickness 0 and 2",
       [&] { LayerAdditionHexDominantSnappy({.min_thickness = 0}, cfg).set_min_thickness(2); }},
      {"layer thickness above 2",
       [&] { LayerAdditionHexDominantSnappy({}, cfg).set_min_thickness(2.01); },
       at_most("min_thickness", "2")},
      {"layers below 0", [&] { LayerAdditionHexDominantSnappy({.layers = -1}, cfg); },
       at_least("layers", "0")},
      {"first layer below 0",
       [&] { LayerAdditionHexDominantSnappy({}, cfg).set_first_layer_thickness(-0.1); },
       at_least("first_layer_thickness", "0")},
      // Simmetrix.
      {"gap elements above 4", [&] { AdvancedSimmetrixFluidSettings({.gap_elements = 4.01}, cfg); },
       at_most("gap_elements", "4")},
      {"gradation rate below 1",
       [&] { AdvancedSimmetrixSolidSettings({}, cfg).set_global_gradation_rate(0.99); },
       at_least("global_gradation_rate", "1")},
      {"layers 21", [&] { AutomaticLayerOn({.number_of_layers = 21}, cfg); },
       at_most("number_of_layers", "20")},
      {"sweep layers 0", [&] { AutomaticSweepOn({}, cfg).set_maximum_number_of_layers(0); },
       at_least("maximum_number_of_layers", "1")},
      {"sweep layers without upper bound",
       [&] { AutomaticSweepOn({.maximum_number_of_layers = 1000000}, cfg); }},
      {"surface elements", [&] { AutomaticSweepOn({.surface_element_type = "triangular"}, cfg); },
       one_of("surface_element_type", "triangular", "['TRIANGULAR', 'QUADDOMINANT']")},
      {"swept elements 100001",
       [&] { SweepMeshingNumberOfElements({}, cfg).set_number_of_elements(100001); },
       at_most("number_of_elements", "100000")},
      {"relative distance above 100", [&] { RelativeDistance({.relative_distance = 100.5}, cfg); },
       at_most("relative_distance", "100")},
      {"layer growth below 1", [&] { FractionalHeight2({}, cfg).set_growth_rate(0.99); },
       at_least("growth_rate", "1")},
      {"Simmetrix sizing fineness above 10",
       [&] { AutomaticMeshSizingSimmetrix({.fineness = 10.1}, cfg); }, at_most("fineness", "10")},
      // Simerics: fineness from 1, relative sizes with an exclusive 0.
      {"Simerics fineness 0.99", [&] { AutomaticSimericsMeshSettings({}, cfg).set_fineness(0.99); },
       at_least("fineness", "1")},
      {"relative size 0", [&] { RelativeToAllCadSurfacesSettings({.minimum_cell_size = 0}, cfg); },
       above("minimum_cell_size", "0")},
      {"relative size above 1",
       [&] { RelativeToAllCadSurfacesSettings({}, cfg).set_cell_size_on_surfaces(1.0001); },
       at_most("cell_size_on_surfaces", "1")},
      {"relative size 1 and just above 0",
       [&] {
         // The lower bound excludes 0 but sets no smallest size, so even 1e-300, which a double
         // still holds as a positive number, has to pass. The setter then takes 1, the inclusive
         // upper bound. Replacing the exclusive test with a small tolerance would break this row.
         RelativeToAllCadSurfacesSettings({.maximum_cell_size = 1e-300}, cfg)
             .set_maximum_cell_size(1);
       }},
      {"absolute growth rate 9", [&] { AbsoluteToAllCadSurfacesSettings({.growth_rate = 9}, cfg); },
       at_most("growth_rate", "8")},
      // Vellicor and the embedded-boundary mesher.
      {"Reynolds scaling 0.0009",
       [&] { ManualReynoldsScaling({}, cfg).set_reynolds_scaling_factor(0.0009); },
       at_least("reynolds_scaling_factor", "0.001")},
      {"buffer cells 2", [&] { SurfaceRefinementVellicor({.buffer_cells_no_extrude = 2}, cfg); },
       at_least("buffer_cells_no_extrude", "3")},
      {"directional cells without z", [&] { AdditionalDirectionalCells({.x = 0, .y = -1}, cfg); },
       not_none("z")},
      {"V38 fineness null", [&] { VellicorMeshV38({}, cfg).set_fineness(std::nullopt); },
       one_of("fineness", "None", levels)},
      {"embedded fineness 0 and 10",
       [&] { AutomaticEmbeddedBoundaryMeshSizing({.fineness = 0}, cfg).set_fineness(10); }},
      {"embedded fineness below 0",
       [&] { AutomaticEmbeddedBoundaryMeshSizing({}, cfg).set_fineness(-1e-9); },
       at_least("fineness", "0")},
      {"refinement levels 8",
       [&] { CustomEmbeddedBoundaryMeshSizing({}, cfg).set_num_refinement_levels(8); },
       at_most("num_refinement_levels", "7")},
      {"cells per direction 9", [&] { NumberOfCellsPerDirection({.x = 9}, cfg); },
       at_least("x", "10")},
      {"cells per direction 601", [&] { NumberOfCellsPerDirection({}, cfg).set_z(601); },
       at_most("z", "600")},
      // Stand-alone mesher controls.
      {"local cells 2000000000",
       [&] { CastellatedMeshControls({.max_local_cells = 2000000000}, cfg); }},
      {"local cells 2000000001",
       [&] { CastellatedMeshControls({}, cfg).set_max_local_cells(2000000001); },
       at_most("max_local_cells", "2000000000")},
      {"global cells -1", [&] { CastellatedMeshControls({.max_global_cells = -1}, cfg); },
       at_least("max_global_cells", "0")},
      {"refinement cells 0", [&] { CastellatedMeshControls({}, cfg).set_min_refinement_cells(0); },
       at_least("min_refinement_cells", "1")},
      {"feature angle 180.5",
       [&] {
         // The record starts exactly on the bound, and the setter then goes half a unit beyond it.
         // The angle is thus compared as a fraction; if it were cut to a whole number first, 180.5
         // would become 180 and pass.
         CastellatedMeshControls({.resolve_feature_angle = 180}, cfg)
             .set_resolve_feature_angle(180.5);
       },
       at_most("resolve_feature_angle", "180")},
      {"segments per edge 0.19",
       [&] { ManualMeshGrading({}, cfg).set_number_of_segments_per_edge(0.19); },
       at_least("number_of_segments_per_edge", "0.2")},
      {"chordal error 0.51", [&] { DebugMeshSizingSimmetrix({.chordal_error = 0.51}, cfg); },
       at_most("chordal_error", "0.5")},
      {"face weight 0.6", [&] { MeshQualityControls({}, cfg).set_min_face_weight(0.6); },
       at_most("min_face_weight", "0.5")},
      {"triangle twist without lower bound",
       [&] { MeshQualityControls({.min_triangle_twist = -5}, cfg); }},
      {"triangle twist 1.01", [&] { MeshQualityControls({}, cfg).set_min_triangle_twist(1.01); },
       at_most("min_triangle_twist", "1")},
      {"layer thickness 2.5", [&] { LayerAddition({.min_thickness = 2.5}, cfg); },
       at_most("min_thickness", "2")},
      {"inside and outside levels without bound",
       [&] {
         // Two records share the row, one through its constructor and the other through its
         // setter, and both have to take -1. The level of a RefinementLevel, in the next row,
         // refuses the same value because it must be at least 0. The fields have the same name but
         // not the same rule.
         InsideRegionRefinementWithLevels({.level = -1}, cfg);
         OutsideRegionRefinementWithLevels({}, cfg).set_level(-1);
       }},
      {"a distance level -1", [&] { RefinementLevel({}, cfg).set_level(-1); },
       at_least("level", "0")},
      {"resolution without counts", [&] { Resolution({}, cfg); }, not_none("x")},
  };
  // The rows do not depend on their order, since each lambda builds its own records and the
  // configuration they share is constant.
  expect_messages(cases);
}

// The same tag is read by several unions and the result is compared. MANUAL gives the hex-dominant
// sizing in one slot, the Simmetrix sizing in two others and nothing in the surface sizing, which
// knows CUSTOM. INSIDE and DISTANCE lead to records by length or by levels, depending on the
// refinement list they appear in.
TEST(MeshingTest, EachSlotReadsATagByItsOwnUnion) {
  // A tag has to match in full, version included: HEX_DOMINANT_SNAPPY is unknown to the mesher
  // union, whose own default tag ends in _V5. The other unknown rows take tags from neighbouring
  // slots, such as a boundary layer that the fluid mesher accepts and the electromagnetic one does
  // not, so widening a union by mistake would show up here.
  const HeldCase cases[] = {
      {"fluid mesher", held_by_tag<Algorithm>("SIMMETRIX_MESHING_FLUID_V16"),
       "SimmetrixMeshingFluid"},
      {"a sizing tag as mesher", held_by_tag<Algorithm>("AUTOMATIC"), "unknown"},
      {"hex-dominant without its version", held_by_tag<Algorithm>("HEX_DOMINANT_SNAPPY"),
       "unknown"},
      {"manual hex-dominant sizing", held_by_tag<OneOfHexDominantSnappySizing>("MANUAL"),
       "ManualMeshSizingHexDominantSnappy"},
      {"manual Simmetrix fluid sizing", held_by_tag<OneOfSimmetrixMeshingFluidSizing>("MANUAL"),
       "ManualMeshSizingSimmetrix"},
      {"manual Simmetrix solid sizing", held_by_tag<OneOfSimmetrixMeshingSolidSizing>("MANUAL"),
       "ManualMeshSizingSimmetrix"},
      {"manual surface sizing", held_by_tag<OneOfSurfaceCustomSizingSizing>("MANUAL"), "unknown"},
      {"custom surface sizing", held_by_tag<OneOfSurfaceCustomSizingSizing>("CUSTOM"),
       "CustomMeshSizingSimmetrix"},
      {"a Simmetrix refinement in the hex-dominant list",
       held_by_tag<OneOfHexDominantSnappyRefinements>("SIMMETRIX_LOCAL_SIZING_V10"), "unknown"},
      {"boundary layer, fluid",
       held_by_tag<OneOfSimmetrixMeshingFluidRefinements>("SIMMETRIX_BOUNDARY_LAYER_V13"),
       "SimmetrixBoundaryLayerRefinement"},
      {"boundary layer, electromagnetics",
       held_by_tag<OneOfSimmetrixMeshingElectromagneticsRefinements>(
           "SIMMETRIX_BOUNDARY_LAYER_V13"),
       "unknown"},
      {"inside by length", held_by_tag<OneOfRegionRefinementWithLengthRefinement>("INSIDE"),
       "InsideRegionRefinementWithLength"},
      {"inside by levels", held_by_tag<OneOfRegionRefinementWithLevelsRefinement>("INSIDE"),
       "InsideRegionRefinementWithLevels"},
      {"distance by length", held_by_tag<OneOfRegionRefinementWithLengthRefinement>("DISTANCE"),
       "DistanceRegionRefinementWithLength"},
      {"distance by levels", held_by_tag<OneOfRegionRefinementWithLevelsRefinement>("DISTANCE"),
       "DistanceRegionRefinementWithLevels"},
      {"outside by levels", held_by_tag<OneOfRegionRefinementWithLevelsRefinement>("OUTSIDE"),
       "OutsideRegionRefinementWithLevels"},
      {"a surface refinement as region refinement",
       held_by_tag<OneOfRegionRefinementWithLevelsRefinement>("SURFACE_V3"), "unknown"},
      {"automatic grading", held_by_tag<OneOfManualMeshSizingGrading>("AUTOMATIC"),
       "AutomaticMeshGrading"},
      {"automatic sizing", held_by_tag<OneOfSubmeshRefinementSizing>("AUTOMATIC"),
       "AutomaticMeshSizing"},
      {"a cell-size tag as Simerics settings",
       held_by_tag<OneOfSimericsAnalysisMeshSettings>("ABSOLUTE_TO_ALL_CAD_SURFACES"), "unknown"},
      {"buildings in V38 settings",
       held_by_tag<OneOfVellicorMeshV38PrimaryTopology>("BUILDINGS_OF_INTEREST"),
       "BuildingsOfInterest"},
      {"buildings in the automatic mesher",
       held_by_tag<OneOfVellicorAutomeshPrimaryTopology>("BUILDINGS_OF_INTEREST"),
       "BuildingsOfInterest"},
      {"region in V38 settings", held_by_tag<OneOfVellicorMeshV38PrimaryTopology>("REGION"),
       "unknown"},
      {"wind comfort fineness", held_by_tag<OneOfWindComfortMeshWindComfortFineness>("VERY_FINE"),
       "VellicorFinenessVeryFine"},
      {"a layer type as automatic layers",
       held_by_tag<OneOfSimmetrixMeshingFluidAutomaticLayerSettings>("FRACTIONAL_HEIGHT_1"),
       "unknown"},
  };
  // An unlisted tag is a result to compare and not an error, which is why those rows can stand in
  // the same table as the ones that find a record.
  expect_held(cases);

  // A union built without arguments already holds a record, and these rows fix which one through
  // its tag. Each tag is copied into a string before the temporary union is destroyed. The two
  // region refinement unions both start as OUTSIDE, although they hold different records for the
  // tags they share above.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(Algorithm().tag()), "HEX_DOMINANT_SNAPPY_V5"},
      {std::string(OneOfHexDominantSnappySizing().tag()), "MANUAL"},
      {std::string(OneOfHexDominantSnappyRefinements().tag()),
       "LAYER_ADDITION_HEX_DOMINANT_SNAPPY"},
      {std::string(OneOfRegionRefinementWithLengthRefinement().tag()), "OUTSIDE"},
      {std::string(OneOfSurfaceRefinementHexDominantSnappyCellZone().tag()), "WITH_CELL_ZONE_V11"},
      {std::string(OneOfSimmetrixMeshingFluidAutomaticLayerSettings().tag()),
       "AUTOMATIC_LAYER_OFF"},
      {std::string(OneOfSimmetrixMeshingSolidAutomaticSweepParameters().tag()),
       "AUTOMATIC_SWEEP_MESHING_OFF"},
      {std::string(OneOfSimmetrixMeshingElectromagneticsRefinements().tag()),
       "SIMMETRIX_LOCAL_SIZING_V10"},
      {std::string(OneOfSimmetrixThinSectionMeshRefinementDistanceType().tag()), "RELATIVE"},
      {std::string(OneOfSimericsAnalysisMeshSettings().tag()), "MANUAL_SETTINGS"},
      {std::string(OneOfManualSimericsMeshSettingsCellSizeSpecification().tag()),
       "ABSOLUTE_TO_ALL_CAD_SURFACES"},
      {std::string(OneOfVellicorAutomeshNewFineness().tag()), "TARGET_SIZE"},
      {std::string(OneOfIncompressibleVellicorMeshSettingsNew().tag()), "VELLICOR_AUTOMESH"},
      {std::string(OneOfWindComfortMeshRefinements().tag()), "REGION_REFINEMENT_WIND_COMFORT"},
      {std::string(OneOfEmbeddedBoundaryMeshingSizing().tag()), "CUSTOM_EBM_MESH_SIZING"},
      {std::string(OneOfRegionRefinementWithLevelsRefinement().tag()), "OUTSIDE"},
  };
  // A mismatch does not end the loop, so a change that moves several defaults is reported in a
  // single run.
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// Three rules are tested together: a slot with one record type keeps a foreign tag, a JSON key is
// recognised only in its exact spelling, and what is not recognised is still written back. The
// records decoded first are used again in the table of texts.
TEST(MeshingTest, FixedRecordSlotsAndExactKeys) {
  // The electromagnetic mesher's sizing is always the automatic record.
  const auto em = decode<SimmetrixMeshingElectromagnetics>(
      R"({"type": "SIMMETRIX_MESHING_ELECTROMAGNETICS", "sizing": {"type": "MANUAL", )"
      R"("fineness": 4.5}})");
  // The sizing is an optional and the following lines look inside it, so the test stops here if it
  // was not read.
  ASSERT_TRUE(em.sizing());
  // In the fluid mesher's sizing union this tag selects the manual sizing. Here no union is
  // involved and it is stored as received, so code that reads the type cannot infer the record
  // from it.
  EXPECT_EQ(em.sizing()->type(), "MANUAL");
  // The fineness from the input has landed in a field of the slot's record, so the unexpected tag
  // did not keep the rest of the object from being read. The value 4.5 is exact in binary, which
  // makes the equality check dependable.
  EXPECT_EQ(em.sizing()->fineness(), Number(4.5));
  // The legacy mesher's Reynolds scaling is always the manual record.
  const auto legacy = decode<VellicorMeshLegacy>(
      R"({"reynoldsScalingType": {"type": "AUTOMATIC_REYNOLDS_SCALING"}})");
  // The input has no tag for the mesher itself, only for the scaling inside it. The write-back row
  // below expects the mesher's own tag to be supplied and the scaling's to be left alone.
  ASSERT_TRUE(legacy.reynolds_scaling_type());
  EXPECT_EQ(legacy.reynolds_scaling_type()->type(), "AUTOMATIC_REYNOLDS_SCALING");

  // Numbers remember how they arrived. A fineness given in code as the integer 5 is written as 5,
  // while one decoded from JSON is held as a floating-point number and written as 5.0, even though
  // the input said 5. Text that passes through a record can therefore change in form while keeping
  // its value.
  const TextCase cases[] = {
      {"a job without arguments", to_json_text(MeshOperation()), R"({"version": "2.0"})"},
      {"electromagnetic sizing written back", to_json_text(em),
       R"({"type": "SIMMETRIX_MESHING_ELECTROMAGNETICS", "sizing": {"type": "MANUAL", )"
       R"("fineness": 4.5}})"},
      {"legacy scaling written back", to_json_text(legacy),
       R"({"type": "VELLICOR_MESH_LEGACY", "reynoldsScalingType": )"
       R"({"type": "AUTOMATIC_REYNOLDS_SCALING"}})"},
      {"the surface-merging key in its casing",
       to_json_text(AutomaticSimericsMeshSettings({.enable_cad_surface_merging = false})),
       R"({"type": "AUTOMATIC_SETTINGS", "enableCADSurfaceMerging": false})"},
      {"the surface-merging key in another casing is not read",
       rewritten<AutomaticSimericsMeshSettings>(R"({"enableCadSurfaceMerging": true})"),
       R"({"type": "AUTOMATIC_SETTINGS", "enableCadSurfaceMerging": true})"},
      {"a whole fineness is written whole",
       to_json_text(AutomaticSimericsMeshSettings({.fineness = 5})),
       R"({"type": "AUTOMATIC_SETTINGS", "fineness": 5})"},
      {"a decoded whole fineness is written as a number",
       rewritten<AutomaticSimericsMeshSettings>(R"({"type": "AUTOMATIC_SETTINGS", "fineness": 5})"),
       R"({"type": "AUTOMATIC_SETTINGS", "fineness": 5.0})"},
      {"page keys with their underscores",
       rewritten<MeshOperations>(R"({"_links": {}, "_meta": {"total": 0}, "_embedded": []})"),
       R"({"_links": {}, "_meta": {"total": 0}, "_embedded": []})"},
      {"a tag-only fineness", to_json_text(VellicorFinenessModerate()), R"({"type": "MODERATE"})"},
      {"a resolution without counts", to_json_text(Resolution()), "{}"},
  };
  // The row with the misspelt merging key shows only that the key comes back out. It does not tell
  // whether the field was filled, so that is asked separately below.
  expect_texts(cases);
  // Both keys lack their leading underscore, so neither is taken for the field of that name. The
  // accessors report the fields as absent, and decoding does not fail over the unknown keys.
  const auto page = decode<MeshOperations>(R"({"links": {}, "embedded": []})");
  EXPECT_FALSE(page.links());
  EXPECT_FALSE(page.embedded());
  // An empty object still counts as present. Presence depends on the key having been received and
  // not on there being anything inside it.
  EXPECT_TRUE(decode<MeshOperations>(R"({"_links": {}})").links());
  // The field stays unset because its key has CAD in capitals. Together with the write-back row
  // above, this shows that the other spelling is carried along as an unknown key and has no effect
  // on the setting.
  EXPECT_FALSE(decode<AutomaticSimericsMeshSettings>(R"({"enableCadSurfaceMerging": true})")
                   .enable_cad_surface_merging());
  // A received status outside its enumeration is held as text.
  EXPECT_EQ(decode<MeshOperation>(R"({"status": "PAUSED"})").status(), "PAUSED");
  // Edge lengths: the maximum is written before the minimum.
  const auto keys = ManualEmbeddedBoundaryMeshSizing::attribute_map();
  // The views point at key text that lives elsewhere, so the map is kept in a local variable that
  // lasts to the end of the test.
  std::vector<std::string_view> order;
  // The loop keeps the keys in the order in which the map yields them, and that order is the thing
  // under test. The field name has to be bound as well but plays no part.
  for (const auto& [field, key] : keys) order.push_back(key);
  const auto max = std::find(order.begin(), order.end(), "maximumEdgeLength");
  const auto min = std::find(order.begin(), order.end(), "minimumEdgeLength");
  // Both keys must be found before their positions are compared. A missing minimum would leave its
  // iterator at the end, where the maximum would count as being before it and the last check would
  // pass for the wrong reason.
  ASSERT_NE(max, order.end());
  ASSERT_NE(min, order.end());
  // Iterators into one vector compare by position, so less-than here means earlier in the list.
  EXPECT_LT(max, min);
}

}  // namespace
}  // namespace quorvane_sdk::models
