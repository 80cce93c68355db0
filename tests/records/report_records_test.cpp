// Report records and material names: checks with their messages, defaults, composed records'
// field order, the report unions, and the material-name pattern.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/animation_output_settings.h"
#include "quorvane_sdk/models/animation_report_properties.h"
#include "quorvane_sdk/models/color.h"
#include "quorvane_sdk/models/comets_visualization_style.h"
#include "quorvane_sdk/models/create_material_group_request.h"
#include "quorvane_sdk/models/create_material_request.h"
#include "quorvane_sdk/models/create_nested_material_group_request.h"
#include "quorvane_sdk/models/cutting_plane.h"
#include "quorvane_sdk/models/cylinders_visualization_style.h"
#include "quorvane_sdk/models/displacement.h"
#include "quorvane_sdk/models/download_info.h"
#include "quorvane_sdk/models/filters.h"
#include "quorvane_sdk/models/forty_five_view_predefined_camera_settings.h"
#include "quorvane_sdk/models/iso_surface.h"
#include "quorvane_sdk/models/iso_volume.h"
#include "quorvane_sdk/models/model_settings.h"
#include "quorvane_sdk/models/one_of_animation_output_settings.h"
#include "quorvane_sdk/models/one_of_camera_settings.h"
#include "quorvane_sdk/models/one_of_material_property.h"
#include "quorvane_sdk/models/one_of_report_properties.h"
#include "quorvane_sdk/models/one_of_visualization_style.h"
#include "quorvane_sdk/models/part.h"
#include "quorvane_sdk/models/particle_trace.h"
#include "quorvane_sdk/models/particle_trace_animation_output_settings.h"
#include "quorvane_sdk/models/particle_trace_animation_output_settings_all_of.h"
#include "quorvane_sdk/models/report_request.h"
#include "quorvane_sdk/models/report_response.h"
#include "quorvane_sdk/models/report_response_failure_reason.h"
#include "quorvane_sdk/models/resolution_info.h"
#include "quorvane_sdk/models/scalar_field.h"
#include "quorvane_sdk/models/scalar_settings.h"
#include "quorvane_sdk/models/screenshot_output_settings.h"
#include "quorvane_sdk/models/screenshot_report_properties.h"
#include "quorvane_sdk/models/seed_settings.h"
#include "quorvane_sdk/models/shape_animation_output_settings.h"
#include "quorvane_sdk/models/shape_animation_output_settings_all_of.h"
#include "quorvane_sdk/models/spheres_visualization_style.h"
#include "quorvane_sdk/models/time_step_animation_output_settings.h"
#include "quorvane_sdk/models/time_step_animation_output_settings_all_of.h"
#include "quorvane_sdk/models/top_view_predefined_camera_settings.h"
#include "quorvane_sdk/models/update_material_group_request.h"
#include "quorvane_sdk/models/user_input_camera_settings.h"
#include "quorvane_sdk/models/vector3_d.h"
#include "quorvane_sdk/models/vector_field.h"
#include "quorvane_sdk/models/vector_settings.h"
#include "records/record_test_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::failure;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::validating;

// Counts units, not bytes: `repeat("é", 200)` is 200 characters but 400 bytes in UTF-8, which is
// what tells a length check by characters from one by bytes. With `n` at 0 the result is empty.
std::string repeat(std::string_view unit, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += unit;
  return out;
}

// The bound is passed as text because the messages quote it in one exact spelling: `1.0` for an
// opacity, `75` for a count. Formatting a number here could change that spelling.
std::string less_or_equal(const char* field, const char* bound) {
  return std::string("Invalid value for `") + field + "`, must be a value less than or equal to `" +
         bound + "`";
}
// For inclusive minima. The grid spacing has an exclusive minimum, so its case spells out `greater
// than` instead of using this helper. The comet length needs `0.00001` as written, not `1e-05`.
std::string greater_or_equal(const char* field, const char* bound) {
  return std::string("Invalid value for `") + field +
         "`, must be a value greater than or equal to `" + bound + "`";
}
// One wording serves two situations: a required field missing at construction, and a setter given
// null.
std::string required(const char* field) {
  return std::string("Invalid value for `") + field + "`, must not be `None`";
}

// A report request that passes every check, to change one field of.
ReportRequest request(const ConfigurationPtr& cfg) {
  // An empty result list and a default union are enough, because the required checks ask for
  // presence, not content. The default union holds a screenshot record without its model settings,
  // and being built without `cfg` it does not complain. Every call gives a new request, so cases
  // cannot affect one another.
  return ReportRequest({.name = "r",
                        .result_ids = std::vector<std::string>{},
                        .report_properties = OneOfReportProperties()},
                       cfg);
}

// Each case leaves one fault to be found, and the required checks report the first missing field
// in field order: an empty `ReportRequest` names `name`, one with a name names `result_ids`, and
// one with both names `report_properties`. That is why later cases fill in more fields.
TEST(ReportRecordsTest, ChecksWithTheirMessages) {
  const auto cfg = validating();
  // Built without `cfg`, like the other nested values below, so a failure comes from the outer
  // record under test. The lambdas capture it by reference.
  const ResolutionInfo hd({.x = 1920, .y = 1080});
  // The order of the items is part of the expected message, so reordering the allowed values
  // breaks these cases even if the set stays the same.
  const std::string statuses = "['READY', 'QUEUED', 'RUNNING', 'FINISHED', 'CANCELED', 'FAILED']";
  const std::string schemes =
      "['NORMAL', 'NORMAL_INVERTED', 'BLACK_TO_WHITE', 'WHITE_TO_BLACK', 'GREEN_TO_BROWN', "
      "'WHITE_TO_BROWN', 'METAL_CASTING', 'BLUE_TO_WHITE_TO_RED', 'THERMAL_1', 'THERMAL_2', "
      "'THERMAL_3']";
  // The six axis directions belong to the top view and the eight corner directions below to the
  // forty-five-degree view. Neither list contains an item of the other, and two cases use this by
  // giving each record a direction of the other kind.
  const std::string axes =
      "['X_NEGATIVE', 'X_POSITIVE', 'Y_NEGATIVE', 'Y_POSITIVE', 'Z_NEGATIVE', 'Z_POSITIVE']";
  const std::string octants =
      "['X_NEGATIVE_Y_NEGATIVE_Z_NEGATIVE', 'X_NEGATIVE_Y_NEGATIVE_Z_POSITIVE', "
      "'X_NEGATIVE_Y_POSITIVE_Z_NEGATIVE', 'X_NEGATIVE_Y_POSITIVE_Z_POSITIVE', "
      "'X_POSITIVE_Y_NEGATIVE_Z_NEGATIVE', 'X_POSITIVE_Y_NEGATIVE_Z_POSITIVE', "
      "'X_POSITIVE_Y_POSITIVE_Z_NEGATIVE', 'X_POSITIVE_Y_POSITIVE_Z_POSITIVE']";
  // The checks are reached in two ways, through the constructor's field set and through a setter,
  // and both must give the same text. For example, 4 sphere pulses fail at construction, while 201
  // comet pulses fail in the setter after a valid construction.
  const MessageCase cases[] = {
      // Report jobs.
      {"request without name", [&] { ReportRequest({}, cfg); }, required("name")},
      {"request without results", [&] { ReportRequest({.name = "r"}, cfg); },
       required("result_ids")},
      {"request without properties",
       [&] { ReportRequest({.name = "r", .result_ids = std::vector<std::string>{"a"}}, cfg); },
       required("report_properties")},
      {"name of 201 characters", [&] { request(cfg).set_name(repeat("x", 201)); },
       "Invalid value for `name`, length must be less than or equal to `200`"},
      {"empty name", [&] { request(cfg).set_name(""); },
       "Invalid value for `name`, length must be greater than or equal to `1`"},
      {"description of 1001 characters", [&] { request(cfg).set_description(repeat("d", 1001)); },
       "Invalid value for `description`, length must be less than or equal to `1000`"},
      {"empty description", [&] { request(cfg).set_description(""); },
       "Invalid value for `description`, length must be greater than or equal to `1`"},
      {"response status",
       [&] {
         // Construction gets all it needs, including the valid status READY, so the error can only
         // come from `DONE` in the setter.
         ReportResponse(
             {.report_id = "1", .name = "r", .created_at = DateTime{}, .status = "READY"}, cfg)
             .set_status("DONE");
       },
       "Invalid value for `status` (DONE), must be one of " + statuses},
      {"response without report id", [&] { ReportResponse({}, cfg); }, required("report_id")},
      {"compression", [&] { DownloadInfo({.compression = "ZIP"}, cfg); },
       "Invalid value for `compression` (ZIP), must be one of ['NONE', 'ZIP64']"},
      {"compression null", [&] { DownloadInfo({}, cfg).set_compression(std::nullopt); },
       "Invalid value for `compression` (None), must be one of ['NONE', 'ZIP64']"},
      {"severity", [&] { ReportResponseFailureReason({.severity = "FATAL"}, cfg); },
       "Invalid value for `severity` (FATAL), must be one of ['INFO', 'SUCCESS', 'WARNING', "
       "'ERROR']"},
      {"screenshot properties without model", [&] { ScreenshotReportProperties({}, cfg); },
       required("model_settings")},
      {"animation properties without camera",
       [&] { AnimationReportProperties({.model_settings = ModelSettings()}, cfg); },
       required("camera_settings")},
      {"animation properties without output",
       [&] {
         // The model and camera are given as bare defaults. They count as present, so the check
         // moves on to the third required field, `output_settings`.
         AnimationReportProperties(
             {.model_settings = ModelSettings(), .camera_settings = OneOfCameraSettings()}, cfg);
       },
       required("output_settings")},
      // Scene settings.
      {"colour above 1", [&] { Color({.r = 1.01, .g = 0, .b = 0}, cfg); },
       less_or_equal("r", "1.0")},
      {"colour below 0", [&] { Color({.r = 0, .g = 0, .b = 1}, cfg).set_g(-0.01); },
       greater_or_equal("g", "0.0")},
      {"colour without blue", [&] { Color({.r = 0, .g = 0}, cfg); }, required("b")},
      {"model opacity", [&] { ModelSettings({.opacity = 1.01}, cfg); },
       less_or_equal("opacity", "1.0")},
      {"part opacity", [&] { Part({.part_identifier = "p", .opacity = -0.01}, cfg); },
       greater_or_equal("opacity", "0.0")},
      {"part without identifier", [&] { Part({}, cfg); }, required("part_identifier")},
      {"divisions 76",
       [&] {
         // 76 is the first whole number beyond the inclusive maximum of 75; the test of limits
         // further down accepts 75.
         ScalarSettings({.scalar_field = ScalarField({.field_name = "p", .data_type = "CELL"}),
                         .number_of_divisions = 76},
                        cfg);
       },
       less_or_equal("number_of_divisions", "75")},
      {"divisions -1",
       [&] {
         // Leaving the divisions out passes at construction, so the setter is what refuses -1, the
         // first whole number below the inclusive minimum of 0.
         ScalarSettings({.scalar_field = ScalarField({.field_name = "p", .data_type = "CELL"})},
                        cfg)
             .set_number_of_divisions(-1);
       },
       greater_or_equal("number_of_divisions", "0")},
      {"colour scheme in lower case",
       [&] {
         // Allowed texts are compared with case: `normal` does not stand for `NORMAL`, and the
         // message repeats the caller's own spelling.
         ScalarSettings({.scalar_field = ScalarField({.field_name = "p", .data_type = "CELL"}),
                         .color_scheme = "normal"},
                        cfg);
       },
       "Invalid value for `color_scheme` (normal), must be one of " + schemes},
      {"colour scheme null",
       [&] {
         // Leaving the scheme out at construction is accepted, but setting it to null is not,
         // because null is not in the list. Absent and explicitly null are thus different for such
         // a field.
         ScalarSettings({.scalar_field = ScalarField({.field_name = "p", .data_type = "CELL"})},
                        cfg)
             .set_color_scheme(std::nullopt);
       },
       "Invalid value for `color_scheme` (None), must be one of " + schemes},
      {"vector scale above 1",
       [&] {
         // This field's range is 0 to 1 inclusive. The displacement record also has a
         // `scale_factor`, but with the range 0.01 to 100, so the limits cannot be shared by name.
         VectorSettings({.vector_field = VectorField({.field_name = "U", .data_type = "POINT"}),
                         .scale_factor = 1.5},
                        cfg);
       },
       less_or_equal("scale_factor", "1.0")},
      {"vector colouring",
       [&] {
         // The whole text has to match: `SOLID` is refused although it is the beginning of
         // `SOLID_COLOR`.
         VectorSettings({.vector_field = VectorField({.field_name = "U", .data_type = "POINT"}),
                         .coloring = "SOLID"},
                        cfg);
       },
       "Invalid value for `coloring` (SOLID), must be one of ['BY_VECTOR_FIELD', 'SOLID_COLOR']"},
      {"vector settings without field", [&] { VectorSettings({}, cfg); }, required("vector_field")},
      {"cutting plane without centre", [&] { CuttingPlane({.name = "c"}, cfg); },
       required("center")},
      {"grid spacing 0",
       [&] {
         // Zero lies on the exclusive minimum and is refused, unlike the zeros accepted for
         // opacities and frame indexes. Name, centre and normal are filled in so that no
         // missing-field message comes first.
         CuttingPlane({.name = "c",
                       .center = Vector3D({.x = 0, .y = 0, .z = 0}),
                       .normal = Vector3D({.x = 0, .y = 0, .z = 1}),
                       .vector_grid_spacing = 0.0},
                      cfg);
       },
       "Invalid value for `vector_grid_spacing`, must be a value greater than `0.0`"},
      {"grid spacing 0.041",
       [&] {
         // Just beyond the inclusive maximum of 0.04. The value 0.04 itself has a test of its own
         // below, since it has no exact binary form.
         CuttingPlane({.name = "c",
                       .center = Vector3D({.x = 0, .y = 0, .z = 0}),
                       .normal = Vector3D({.x = 0, .y = 0, .z = 1}),
                       .vector_grid_spacing = 0.041},
                      cfg);
       },
       less_or_equal("vector_grid_spacing", "0.04")},
      {"iso-surface opacity", [&] { IsoSurface({.opacity = 2}, cfg); },
       less_or_equal("opacity", "1.0")},
      {"iso-volume opacity", [&] { IsoVolume({}, cfg).set_opacity(-1); },
       greater_or_equal("opacity", "0.0")},
      {"displacement scale 0.009",
       [&] {
         // Just under the inclusive minimum of 0.01. The vector field is required, so it is given
         // to leave the scale as the one fault.
         Displacement({.field = VectorField({.field_name = "d", .data_type = "POINT"}),
                       .scale_factor = 0.009},
                      cfg);
       },
       greater_or_equal("scale_factor", "0.01")},
      {"displacement without field", [&] { Displacement({}, cfg); }, required("field")},
      {"seed grid 0 wide",
       [&] {
         // The vertical size is left out and takes its default of 10, so the zero width is the one
         // value out of range.
         SeedSettings({.center = Vector3D({.x = 0, .y = 0, .z = 0}),
                       .normal = Vector3D({.x = 1, .y = 0, .z = 0}),
                       .horizontal_dimension = 0},
                      cfg);
       },
       greater_or_equal("horizontal_dimension", "1")},
      {"seed grid 501 high",
       [&] {
         // The mirror case: 501 is one past the maximum of 500, and the horizontal size keeps its
         // default of 10.
         SeedSettings({.center = Vector3D({.x = 0, .y = 0, .z = 0}),
                       .normal = Vector3D({.x = 1, .y = 0, .z = 0}),
                       .vertical_dimension = 501},
                      cfg);
       },
       less_or_equal("vertical_dimension", "500")},
      {"particle trace without style",
       [&] {
         // The seed settings are complete, so the check gets past them and reports the missing
         // style.
         ParticleTrace(
             {.seed_settings = SeedSettings({.center = Vector3D({.x = 0, .y = 0, .z = 0}),
                                             .normal = Vector3D({.x = 1, .y = 0, .z = 0})})},
             cfg);
       },
       required("visualization_style")},
      {"sphere pulses 4", [&] { SpheresVisualizationStyle({.num_pulses = 4}, cfg); },
       greater_or_equal("num_pulses", "5")},
      {"comet pulses 201", [&] { CometsVisualizationStyle({}, cfg).set_num_pulses(201); },
       less_or_equal("num_pulses", "200")},
      {"comet pulses null", [&] { CometsVisualizationStyle({}, cfg).set_num_pulses(std::nullopt); },
       required("num_pulses")},
      {"comet length 0.000009",
       [&] { CometsVisualizationStyle({}, cfg).set_relative_comet_length(0.000009); },
       greater_or_equal("relative_comet_length", "0.00001")},
      {"comet length 0.11", [&] { CometsVisualizationStyle({.relative_comet_length = 0.11}, cfg); },
       less_or_equal("relative_comet_length", "0.1")},
      {"style tag", [&] { CylindersVisualizationStyle({}, cfg).set_representation(std::nullopt); },
       required("representation")},
      // Camera and output settings.
      {"resolution 0 wide", [&] { ResolutionInfo({.x = 0, .y = 1}, cfg); },
       greater_or_equal("x", "1")},
      {"resolution 8001 high", [&] { ResolutionInfo({.x = 1, .y = 8001}, cfg); },
       less_or_equal("y", "8000")},
      {"camera without projection", [&] { UserInputCameraSettings({}, cfg); },
       required("projection_type")},
      {"camera without up",
       [&] { UserInputCameraSettings({.projection_type = "ORTHOGONAL"}, cfg); }, required("up")},
      {"negative frustum height",
       [&] {
         // One vector serves as up, eye and centre. These checks look at each field alone, so a
         // camera whose eye and centre coincide still gets as far as the frustum height.
         const Vector3D v({.x = 0, .y = 0, .z = 1});
         UserInputCameraSettings({.projection_type = "ORTHOGONAL",
                                  .up = v,
                                  .eye = v,
                                  .center = v,
                                  .front_plane_frustum_height = -1.0},
                                 cfg);
       },
       greater_or_equal("front_plane_frustum_height", "0.0")},
      {"negative field of view",
       [&] {
         // Here construction is valid and the setter fails, whereas the frustum case above fails
         // during construction.
         const Vector3D v({.x = 0, .y = 0, .z = 1});
         UserInputCameraSettings({.projection_type = "PERSPECTIVE", .up = v, .eye = v, .center = v},
                                 cfg)
             .set_field_of_view_y_degrees(-1.0);
       },
       greater_or_equal("field_of_view_y_degrees", "0.0")},
      {"top view of an octant",
       [&] {
         TopViewPredefinedCameraSettings(
             {.projection_type = "ORTHOGONAL",
              .direction_specifier = "X_POSITIVE_Y_POSITIVE_Z_POSITIVE"},
             cfg);
       },
       "Invalid value for `direction_specifier` (X_POSITIVE_Y_POSITIVE_Z_POSITIVE), must be one "
       "of " +
           axes},
      {"octant view along an axis",
       [&] {
         FortyFiveViewPredefinedCameraSettings(
             {.projection_type = "ORTHOGONAL", .direction_specifier = "Z_POSITIVE"}, cfg);
       },
       "Invalid value for `direction_specifier` (Z_POSITIVE), must be one of " + octants},
      {"octant view without direction",
       [&] { FortyFiveViewPredefinedCameraSettings({.projection_type = "ORTHOGONAL"}, cfg); },
       required("direction_specifier")},
      {"screenshot as GIF",
       [&] { ScreenshotOutputSettings({.name = "s", .format = "GIF", .resolution = hd}, cfg); },
       "Invalid value for `format` (GIF), must be one of ['PNG']"},
      {"screenshot without resolution", [&] { ScreenshotOutputSettings({.name = "s"}, cfg); },
       required("resolution")},
      {"screenshot frame -1",
       [&] { ScreenshotOutputSettings({.name = "s", .resolution = hd}, cfg).set_frame_index(-1); },
       greater_or_equal("frame_index", "0")},
      {"animation as PNG",
       [&] { AnimationOutputSettings({.name = "a", .format = "PNG", .resolution = hd}, cfg); },
       "Invalid value for `format` (PNG), must be one of ['GIF', 'MP4']"},
      {"animation without name", [&] { AnimationOutputSettings({}, cfg); }, required("name")},
      {"frame rate 61, common part",
       [&] { AnimationOutputSettings({.name = "a", .resolution = hd, .frame_rate = 61}, cfg); },
       less_or_equal("frame_rate", "60")},
      {"frame rate 0, time steps",
       [&] {
         // `to_frame_index` is required in this record, so it is given and the zero rate stays the
         // one fault. The frame rate comes from the common part, and its limits of 1 and 60 have
         // to hold in each record composed from it.
         TimeStepAnimationOutputSettings(
             {.name = "a", .resolution = hd, .frame_rate = 0, .to_frame_index = 9}, cfg);
       },
       greater_or_equal("frame_rate", "1")},
      {"frame rate 61, particle trace",
       [&] {
         // A particle trace needs only a name and a resolution, so this construction passes and
         // the setter is what refuses 61.
         ParticleTraceAnimationOutputSettings({.name = "a", .resolution = hd}, cfg)
             .set_frame_rate(61);
       },
       less_or_equal("frame_rate", "60")},
      {"frame rate 61, shape",
       [&] {
         ShapeAnimationOutputSettings({.name = "a", .resolution = hd}, cfg).set_frame_rate(61);
       },
       less_or_equal("frame_rate", "60")},
      {"time steps without last frame",
       [&] { TimeStepAnimationOutputSettings({.name = "a", .resolution = hd}, cfg); },
       required("to_frame_index")},
      {"added part without last frame", [&] { TimeStepAnimationOutputSettingsAllOf({}, cfg); },
       required("to_frame_index")},
      {"first frame -1",
       [&] {
         // The last frame of 9 is valid, which leaves the negative first frame to be reported.
         TimeStepAnimationOutputSettings(
             {.name = "a", .resolution = hd, .from_frame_index = -1, .to_frame_index = 9}, cfg);
       },
       greater_or_equal("from_frame_index", "0")},
      {"last frame -1", [&] { TimeStepAnimationOutputSettingsAllOf({.to_frame_index = -1}, cfg); },
       greater_or_equal("to_frame_index", "0")},
      {"skipped frames -1",
       [&] {
         // The last frame is the one required field of the added part; with it set, the setter's
         // -1 is what fails.
         TimeStepAnimationOutputSettingsAllOf({.to_frame_index = 1}, cfg).set_skip_frames(-1);
       },
       greater_or_equal("skip_frames", "0")},
      {"particle-trace steps 1001",
       [&] {
         // The limit on steps depends on the record: 1000 for a particle trace, but 100 for a
         // shape animation, where the cases below already refuse 101.
         ParticleTraceAnimationOutputSettings({.name = "a", .resolution = hd, .steps = 1001}, cfg);
       },
       less_or_equal("steps", "1000")},
      {"particle-trace steps 0, added part",
       [&] { ParticleTraceAnimationOutputSettingsAllOf({}, cfg).set_steps(0); },
       greater_or_equal("steps", "1")},
      {"particle-trace frame -1",
       [&] { ParticleTraceAnimationOutputSettingsAllOf({.frame_index = -1}, cfg); },
       greater_or_equal("frame_index", "0")},
      {"shape steps 101",
       [&] { ShapeAnimationOutputSettings({.name = "a", .resolution = hd, .steps = 101}, cfg); },
       less_or_equal("steps", "100")},
      {"shape steps 101, added part",
       [&] { ShapeAnimationOutputSettingsAllOf({.steps = 101}, cfg); },
       less_or_equal("steps", "100")},
      {"shape range",
       [&] { ShapeAnimationOutputSettings({.name = "a", .resolution = hd, .range = "full"}, cfg); },
       "Invalid value for `range` (full), must be one of ['FULL', 'HALF', 'QUARTER']"},
      {"shape range null",
       [&] { ShapeAnimationOutputSettingsAllOf({}, cfg).set_range(std::nullopt); },
       required("range")},
  };
  // The lambdas hold `cfg` and `hd` by reference, so they have to run while this function's locals
  // are alive. The array's length is deduced from the argument, so a new entry needs no count
  // changed.
  expect_messages(cases);
}

// The passing side of the checks above. No case gives a message, so each expects the default `no
// failure`. A case with several steps stops at the first value error, and its text then appears in
// the mismatch.
TEST(ReportRecordsTest, LimitsAndAbsentOptionalFieldsPass) {
  const auto cfg = validating();
  const ResolutionInfo hd({.x = 1920, .y = 1080});
  const Vector3D v({.x = 0, .y = 0, .z = 1});
  const ScalarField p({.field_name = "p", .data_type = "CELL"});
  const VectorField u({.field_name = "U", .data_type = "POINT"});
  const MessageCase cases[] = {
      {"names of 1 and 200 characters, descriptions of 1 and 1000",
       [&] {
         // The setters return the same request, so four values go through one record in turn. 200
         // times `é` is 400 bytes and 1000 times `ü` is 2000 bytes, so a limit counted in bytes
         // would refuse both.
         request(cfg)
             .set_name(repeat("x", 200))
             .set_name(repeat("é", 200))  // counted in characters
             .set_description("d")
             .set_description(repeat("ü", 1000));
       }},
      {"response statuses",
       [&] {
         // The name has 300 characters on purpose: the limit of 200 belongs to the request, and a
         // response with a longer name is accepted.
         ReportResponse r({.report_id = "1",
                           .name = repeat("x", 300),
                           .created_at = DateTime{},
                           .status = "READY"},
                          cfg);
         // READY was accepted at construction, so these five complete the six statuses of the
         // list.
         for (const char* s : {"QUEUED", "RUNNING", "FINISHED", "CANCELED", "FAILED"})
           r.set_status(s);
       }},
      {"compressions and severities",
       [&] {
         DownloadInfo({.compression = "NONE"}, cfg).set_compression("ZIP64");
         ReportResponseFailureReason({.severity = "SUCCESS"}, cfg);
         // Leaving the compression out is accepted, although setting it to null is refused in the
         // test above.
         DownloadInfo({}, cfg);
       }},
      {"colour corners",
       [&] {
         // Whole numbers and decimals are mixed on purpose: 0 and 0.0, like 1 and 1.0, have to
         // fall on the same inclusive limits.
         Color({.r = 0, .g = 0.0, .b = 1}, cfg);
         Color({.r = 1.0, .g = 0.5, .b = 0}, cfg);
       }},
      {"opacities 0 and 1",
       [&] {
         ModelSettings({.opacity = 0.0}, cfg).set_opacity(1.0);
         IsoSurface({.opacity = 1}, cfg);
         IsoVolume({.opacity = 0}, cfg);
       }},
      {"divisions 0 and 75",
       [&] {
         // Tries both ends of the range on one record, 0 at construction and 75 through the
         // setter.
         ScalarSettings({.scalar_field = p, .number_of_divisions = 0}, cfg)
             .set_number_of_divisions(75);
       }},
      {"colour schemes and colouring",
       [&] {
         ScalarSettings({.scalar_field = p, .color_scheme = "THERMAL_3"}, cfg);
         // Starts on the lower limit of the scale and moves to the upper one. 1.0 passes here
         // while 1.5 is refused above.
         VectorSettings({.vector_field = u, .scale_factor = 0.0, .coloring = "SOLID_COLOR"}, cfg)
             .set_scale_factor(1.0);
       }},
      {"grid spacing with a field",
       [&] {
         // A spacing inside the range, above 0 and at most 0.04, together with the vector field.
         CuttingPlane({.name = "c",
                       .center = v,
                       .normal = v,
                       .vector_grid_spacing = 0.03,
                       .vector_field = u},
                      cfg);
       }},
      {"displacement scales 0.01 and 100.0",
       [&] { Displacement({.field = u, .scale_factor = 0.01}, cfg).set_scale_factor(100.0); }},
      {"seed grids 1 and 500",
       [&] {
         // Puts one dimension on its lower limit and the other on its upper limit in a single
         // construction.
         SeedSettings(
             {.center = v, .normal = v, .horizontal_dimension = 1, .vertical_dimension = 500}, cfg);
       }},
      {"pulses 5 and 200",
       [&] {
         // The two ends are tried on different records, 5 on spheres and 200 on comets; the
         // refusals above are split in the same way, with 4 and 201.
         SpheresVisualizationStyle({.num_pulses = 5}, cfg);
         CometsVisualizationStyle({.num_pulses = 200}, cfg);
       }},
      {"comet length 0.00001",
       [&] { CometsVisualizationStyle({.relative_comet_length = 0.00001}, cfg); }},
      {"resolutions 1 and 8000", [&] { ResolutionInfo({.x = 1, .y = 8000}, cfg).set_x(8000); }},
      {"field of view 0 and 360, any projection text",
       [&] {
         // The projection type is required but its text is not held against a list, so `FISHEYE`
         // passes. The angle is tried at its minimum of 0 and at 360, and the frustum height
         // accepts a whole 0 for its minimum of `0.0`.
         UserInputCameraSettings({.projection_type = "FISHEYE",
                                  .up = v,
                                  .eye = v,
                                  .center = v,
                                  .field_of_view_y_degrees = 0.0},
                                 cfg)
             .set_field_of_view_y_degrees(360.0)
             .set_front_plane_frustum_height(0);
       }},
      {"directions",
       [&] {
         TopViewPredefinedCameraSettings(
             {.projection_type = "ORTHOGONAL", .direction_specifier = "Z_POSITIVE"}, cfg);
         FortyFiveViewPredefinedCameraSettings(
             {.projection_type = "PERSPECTIVE",
              .direction_specifier = "X_POSITIVE_Y_POSITIVE_Z_POSITIVE"},
             cfg);
       }},
      {"formats and frame rates",
       [&] {
         ScreenshotOutputSettings(
             {.name = "s", .format = "PNG", .resolution = hd, .frame_index = 0}, cfg);
         // Both ends of the frame rate, 1 at construction and 60 in the setter, with MP4, the
         // allowed format that is not the default.
         AnimationOutputSettings({.name = "a", .format = "MP4", .resolution = hd, .frame_rate = 1},
                                 cfg)
             .set_frame_rate(60);
       }},
      {"frame ranges and steps",
       [&] {
         // The last frame may be 0, which equals the default first frame.
         TimeStepAnimationOutputSettings({.name = "a", .resolution = hd, .to_frame_index = 0}, cfg);
         ParticleTraceAnimationOutputSettings(
             {.name = "a", .resolution = hd, .frame_index = 0, .steps = 1000}, cfg);
         // 100 steps is the most a shape allows, a tenth of the 1000 that the particle trace just
         // above accepts.
         ShapeAnimationOutputSettings(
             {.name = "a", .resolution = hd, .steps = 100, .range = "QUARTER"}, cfg);
         ShapeAnimationOutputSettingsAllOf({.steps = 1, .range = "HALF"}, cfg);
       }},
      {"shape tag may stay unset",
       [&] {
         // The tag of this record may be null, unlike `range` in the shape's added part or
         // `representation` of a visualization style, whose setters refuse null.
         ShapeAnimationOutputSettings({.name = "a", .resolution = hd}, cfg).set_type(std::nullopt);
       }},
      {"render mode and data type texts are not enforced",
       [&] {
         ModelSettings({.render_mode = "POINTS"}, cfg);
         ScalarField({.field_name = "p", .data_type = "NODE"}, cfg);
       }},
  };
  expect_messages(cases);
}

TEST(ReportRecordsTest, BoundWrittenAsADecimalAcceptsItsOwnValue) {
  // 0.04 and 0.1 are the schema's own maxima; the double nearest to each is the caller's value.
  const auto cfg = validating();
  const Vector3D v({.x = 0, .y = 0, .z = 1});
  // An inclusive maximum has to be held as the same double that the caller's literal gives. Stored
  // as a float, 0.04 would become about 0.0399999991, and the caller's 0.04 would then count as
  // too large.
  EXPECT_EQ(failure([&] {
              CuttingPlane({.name = "c", .center = v, .normal = v, .vector_grid_spacing = 0.04},
                           cfg);
            }),
            "no failure");
  EXPECT_EQ(failure([&] { CometsVisualizationStyle({.relative_comet_length = 0.1}, cfg); }),
            "no failure");
}

// The records are built without a validating configuration, so they can be encoded although
// required fields such as the cutting plane's name are missing. What appears in the text is
// therefore exactly the fields that have defaults.
TEST(ReportRecordsTest, NewRecordsCarryAndSendTheirDefaults) {
  struct Case {
    const char* name;
    // Filled while the table is being built. An exception from encoding would therefore end the
    // test before the loop starts, with no case name in the output.
    std::string text;
    const char* expected;
  };
  // The unions show which member they start with: comets for the style, the forty-five-degree view
  // for the camera, the screenshot for the report. The comet length also pins number formatting,
  // as the default 0.00001 travels as `1e-05`.
  const Case cases[] = {
      {"cutting plane", to_json_text(CuttingPlane()),
       R"({"clipping": true, "projectVectorsOntoPlane": false})"},
      {"seed grid", to_json_text(SeedSettings()),
       R"({"horizontalDimension": 10, "verticalDimension": 10})"},
      {"particle trace", to_json_text(ParticleTrace()), R"({"traceBothDirections": true})"},
      {"vector settings", to_json_text(VectorSettings()),
       R"({"scaleFactor": 0.2, "coloring": "BY_VECTOR_FIELD"})"},
      {"displacement", to_json_text(Displacement()), R"({"scaleFactor": 1.0})"},
      {"model", to_json_text(ModelSettings()), R"({"hideSelectedParts": false})"},
      {"filters", to_json_text(Filters()), "{}"},
      {"visualization style", to_json_text(OneOfVisualizationStyle()),
       R"({"representation": "COMETS", "numPulses": 15, "relativeCometLength": 1e-05})"},
      {"spheres", to_json_text(SpheresVisualizationStyle()),
       R"({"representation": "SPHERES", "numPulses": 15})"},
      {"cylinders", to_json_text(CylindersVisualizationStyle()),
       R"({"representation": "CYLINDERS"})"},
      {"screenshot output", to_json_text(ScreenshotOutputSettings()),
       R"({"format": "PNG", "showLegend": true, "showCube": true})"},
      {"common animation part", to_json_text(AnimationOutputSettings()),
       R"({"format": "GIF", "frameRate": 20, "showLegend": true, "showCube": true})"},
      {"time-step animation", to_json_text(TimeStepAnimationOutputSettings()),
       R"({"format": "GIF", "frameRate": 20, "showLegend": true, "showCube": true, "type": "TIME_STEP", )"
       R"("fromFrameIndex": 0, "skipFrames": 0})"},
      {"particle-trace animation", to_json_text(ParticleTraceAnimationOutputSettings()),
       R"({"format": "GIF", "frameRate": 20, "showLegend": true, "showCube": true, "type": "PARTICLE_TRACE", )"
       R"("steps": 300})"},
      {"shape animation carries its own tag", to_json_text(ShapeAnimationOutputSettings()),
       R"({"format": "GIF", "frameRate": 20, "showLegend": true, "showCube": true, "type": "SHAPE", )"
       R"("steps": 30, "range": "FULL"})"},
      {"shape part, no tag", to_json_text(ShapeAnimationOutputSettingsAllOf()),
       R"({"steps": 30, "range": "FULL"})"},
      {"camera union", to_json_text(OneOfCameraSettings()),
       R"({"settingType": "FORTY_FIVE_FORTY_FIVE_VIEW"})"},
      {"top view", to_json_text(TopViewPredefinedCameraSettings()),
       R"({"settingType": "TOP_VIEW"})"},
      {"user camera", to_json_text(UserInputCameraSettings()), R"({"settingType": "USER_INPUT"})"},
      {"report properties union", to_json_text(OneOfReportProperties()),
       R"({"reportType": "SCREENSHOT"})"},
      {"animation report", to_json_text(AnimationReportProperties()),
       R"({"reportType": "ANIMATION"})"},
      {"request without description or identifier",
       to_json_text(ReportRequest({.name = "r", .result_ids = std::vector<std::string>{"res"}})),
       R"({"name": "r", "resultIds": ["res"]})"},
  };
  // Compares whole texts, so a default that is missing, extra, changed or in a different place all
  // show up as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.text, c.expected);
  }
  // The getter agrees with the encoded text: the tag is a stored default of the record, not
  // something added during encoding.
  EXPECT_EQ(ShapeAnimationOutputSettings().type(), "SHAPE");
}

TEST(ReportRecordsTest, AnimationUnionBuiltWithoutATagCarriesTheShapeTag) {
  // The union's default member is the shape record, which carries its own tag.
  const std::string shape =
      R"({"format": "GIF", "frameRate": 20, "showLegend": true, "showCube": true, "type": "SHAPE", )"
      R"("steps": 30, "range": "FULL"})";
  // A default union, an empty field set and an explicit SHAPE tag are three ways to build it, and
  // all three must end in the same record with the same text.
  const OneOfAnimationOutputSettings bare;
  EXPECT_EQ(bare.tag(), "SHAPE");
  EXPECT_EQ(to_json_text(bare), shape);
  EXPECT_EQ(to_json_text(OneOfAnimationOutputSettings(OneOfAnimationOutputSettings::Fields{})),
            shape);
  EXPECT_EQ(to_json_text(OneOfAnimationOutputSettings({.type = "SHAPE"})), shape);
}

TEST(ReportRecordsTest, ReceivedRecordsTakeTheDefaultsOfAbsentKeys) {
  // Only the tag is sent, so the two values checked below can come from nowhere but the defaults.
  const auto style = decode<OneOfVisualizationStyle>(R"({"representation": "COMETS"})");
  const auto* comets = style.get_if<CometsVisualizationStyle>();
  // `get_if` gives null when the union holds another member. The assertion ends the test here,
  // before the pointer is used.
  ASSERT_NE(comets, nullptr);
  EXPECT_EQ(comets->num_pulses(), 15);
  EXPECT_EQ(comets->relative_comet_length(), Number(0.00001));
  const auto output =
      decode<OneOfAnimationOutputSettings>(R"({"type": "PARTICLE_TRACE", "name": "a"})");
  const auto* trace = output.get_if<ParticleTraceAnimationOutputSettings>();
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(trace->steps(), 300);
  EXPECT_EQ(trace->frame_rate(), 20);
  // `frame_index` has no default, so an absent key leaves it unset, unlike `steps` and
  // `frame_rate` just above.
  EXPECT_FALSE(trace->frame_index());
  // A key present with null stays null.
  const auto plane = decode<CuttingPlane>(R"({"name": "c", "clipping": null})");
  // The getter gives an optional, and this asks that it is empty. Filling in the default `true`,
  // or turning null into `false`, would both fail, since either one is a value.
  EXPECT_FALSE(plane.clipping());
  // This key is absent rather than null, so the default applies: the optional has to hold a value,
  // and that value is false.
  EXPECT_EQ(plane.project_vectors_onto_plane(), false);
  // A received shape output keeps the tag text it came with.
  const auto shape = decode<OneOfAnimationOutputSettings>(R"({"type": "SHAPE", "steps": 7})");
  ASSERT_TRUE(shape.holds<ShapeAnimationOutputSettings>());
  EXPECT_EQ(shape.get_if<ShapeAnimationOutputSettings>()->type(), "SHAPE");
  // The received 7 replaces the default of 30, so defaults fill gaps without overwriting what was
  // sent.
  EXPECT_EQ(shape.get_if<ShapeAnimationOutputSettings>()->steps(), 7);
}

TEST(ReportRecordsTest, ReportUnionsDecodeTheirMembers) {
  // One text goes through three nested unions, each choosing its member by a key of its own:
  // `reportType`, then `settingType` for the camera and `type` for the output.
  const auto animation = decode<ReportRequest>(
      R"({"name": "r", "resultIds": ["a"], "reportProperties": {"reportType": "ANIMATION", )"
      R"("modelSettings": {"hideSelectedParts": true, "parts": []}, )"
      R"("cameraSettings": {"settingType": "TOP_VIEW", "projectionType": "ORTHOGONAL", "directionSpecifier": "Z_NEGATIVE"}, )"
      R"("outputSettings": {"type": "TIME_STEP", "name": "o", "toFrameIndex": 4}}})");
  // The arrow relies on `reportProperties` being present in the text above; the field is optional
  // and is not tested first.
  const auto* props = animation.report_properties()->get_if<AnimationReportProperties>();
  ASSERT_NE(props, nullptr);
  EXPECT_TRUE(props->camera_settings()->holds<TopViewPredefinedCameraSettings>());
  const auto* steps = props->output_settings()->get_if<TimeStepAnimationOutputSettings>();
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->to_frame_index(), 4);
  // `fromFrameIndex` is not in the text, so defaults also reach a record nested two unions deep.
  EXPECT_EQ(steps->from_frame_index(), 0);
  // An empty array arrives as an empty list, not as an unset field; `parts()` has to hold a value
  // for the arrow to be valid.
  EXPECT_TRUE(props->model_settings()->parts()->empty());

  // `modelSettings` is missing although the record requires it under validation. Decoding without
  // a validating configuration lets that through.
  const auto screenshot = decode<OneOfReportProperties>(
      R"({"reportType": "SCREENSHOT", "cameraSettings": {"settingType": "USER_INPUT"}, )"
      R"("outputSettings": {"type": "TIME_STEP", "name": "o"}})");
  const auto* shot = screenshot.get_if<ScreenshotReportProperties>();
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->camera_settings()->holds<UserInputCameraSettings>());
  // The screenshot's output is one record: no tag is read, the "type" key is kept aside.
  EXPECT_EQ(shot->output_settings()->name(), "o");
  // The text has no format. PNG is the screenshot's default, whereas the animation records default
  // to GIF, so this also confirms which record was chosen.
  EXPECT_EQ(shot->output_settings()->format(), "PNG");

  EXPECT_TRUE(decode<OneOfCameraSettings>(R"({"settingType": "FORTY_FIVE_FORTY_FIVE_VIEW"})")
                  .holds<FortyFiveViewPredefinedCameraSettings>());
  EXPECT_TRUE(decode<OneOfVisualizationStyle>(R"({"representation": "CYLINDERS"})")
                  .holds<CylindersVisualizationStyle>());
  EXPECT_TRUE(decode<OneOfVisualizationStyle>(R"({"representation": "SPHERES"})")
                  .holds<SpheresVisualizationStyle>());
  // The tag key of each union is its own: "type" means nothing to the camera union.
  EXPECT_THROW(deserialize<OneOfCameraSettings>(std::string_view(R"({"type": "TOP_VIEW"})")),
               std::out_of_range);
  // A tag that is present but not listed is no error: the value decodes and reports itself as
  // unknown. Compare the missing tag key just above, which throws.
  EXPECT_TRUE(decode<OneOfReportProperties>(R"({"reportType": "VIDEO"})").is_unknown());
}

// "name=key" pairs in field order.
template <class T>
std::string field_order() {
  // Empty only before the first pair, and the loop uses that to leave out the separator there. Two
  // fields give `name=name format=format`, without a blank at either end.
  std::string out;
  for (const auto& [field, key] : T::attribute_map()) {
    out += (out.empty() ? "" : " ") + std::string(field) + "=" + std::string(key);
  }
  return out;
}

TEST(ReportRecordsTest, ComposedRecordsKeepTheCommonPartFirst) {
  // These seven pairs are expected at the front of each composed animation record; the tag and the
  // fields of the added part follow them.
  const std::string common =
      "name=name format=format resolution=resolution frame_rate=frameRate show_legend=showLegend "
      "show_cube=showCube background_color=backgroundColor";
  EXPECT_EQ(field_order<AnimationOutputSettings>(), common);
  EXPECT_EQ(field_order<TimeStepAnimationOutputSettings>(),
            common +
                " type=type from_frame_index=fromFrameIndex to_frame_index=toFrameIndex "
                "skip_frames=skipFrames");
  EXPECT_EQ(field_order<ParticleTraceAnimationOutputSettings>(),
            common + " type=type frame_index=frameIndex steps=steps");
  // `background_color` appears once, at its place in the common part, although the shape's added
  // part lists it as well.
  EXPECT_EQ(field_order<ShapeAnimationOutputSettings>(),
            common + " type=type frame_index=frameIndex steps=steps range=range");
  EXPECT_EQ(field_order<TimeStepAnimationOutputSettingsAllOf>(),
            "type=type from_frame_index=fromFrameIndex to_frame_index=toFrameIndex "
            "skip_frames=skipFrames");
  EXPECT_EQ(field_order<ParticleTraceAnimationOutputSettingsAllOf>(),
            "type=type frame_index=frameIndex steps=steps");
  // The only one of the three added parts with a `background_color`, and it comes last here. In
  // the composed record the same field moves forward into the common part.
  EXPECT_EQ(
      field_order<ShapeAnimationOutputSettingsAllOf>(),
      "type=type frame_index=frameIndex steps=steps range=range background_color=backgroundColor");
  // The screenshot output is not made from the common animation part: it has no frame rate, and
  // its `frame_index` sits between the resolution and the legend switch.
  EXPECT_EQ(field_order<ScreenshotOutputSettings>(),
            "name=name format=format resolution=resolution frame_index=frameIndex "
            "show_legend=showLegend show_cube=showCube background_color=backgroundColor");
  // Both report records have the same five fields in the same order; what differs is the type
  // behind `output_settings`, a union for the animation and a single record for the screenshot.
  const std::string properties =
      "report_type=reportType model_settings=modelSettings filters=filters "
      "camera_settings=cameraSettings output_settings=outputSettings";
  EXPECT_EQ(field_order<AnimationReportProperties>(), properties);
  EXPECT_EQ(field_order<ScreenshotReportProperties>(), properties);
  EXPECT_EQ(field_order<IsoSurface>(),
            "iso_scalar=isoScalar iso_value=isoValue scalar_field=scalarField "
            "solid_color=solidColor vector_field=vectorField opacity=opacity");
  EXPECT_EQ(field_order<IsoVolume>(),
            "iso_scalar=isoScalar minimum_iso_value=minimumIsoValue "
            "maximum_iso_value=maximumIsoValue scalar_field=scalarField solid_color=solidColor "
            "vector_field=vectorField opacity=opacity");

  // A composed record with every field set travels in that order.
  const TimeStepAnimationOutputSettings full({.name = "a",
                                              .format = "MP4",
                                              .resolution = ResolutionInfo({.x = 640, .y = 480}),
                                              .frame_rate = 30,
                                              .show_legend = false,
                                              .show_cube = false,
                                              .background_color = Color({.r = 1, .g = 0.5, .b = 0}),
                                              .from_frame_index = 2,
                                              .to_frame_index = 8,
                                              .skip_frames = 1});
  // The field set above leaves out `type`, so TIME_STEP in this text is the record's default. The
  // values that were set differ from the defaults, for instance 30 frames instead of 20, so a
  // field that was dropped or reset would be noticed.
  const std::string text =
      R"({"name": "a", "format": "MP4", "resolution": {"x": 640, "y": 480}, "frameRate": 30, )"
      R"("showLegend": false, "showCube": false, "backgroundColor": {"r": 1, "g": 0.5, "b": 0}, )"
      R"("type": "TIME_STEP", "fromFrameIndex": 2, "toFrameIndex": 8, "skipFrames": 1})";
  EXPECT_EQ(to_json_text(full), text);
  // The way back: the union picks the record by its tag, and the result has to equal a union made
  // from the original.
  EXPECT_EQ(decode<OneOfAnimationOutputSettings>(text), OneOfAnimationOutputSettings(full));
}

// Built with validation on; properties are required and given empty.
CreateMaterialRequest make_material(const std::string& name) {
  // The name is checked during construction, so callers wrap this call itself in `failure`.
  // Leaving out `properties` would make construction fail even for a good name.
  return CreateMaterialRequest({.name = name, .properties = OrderedMap<OneOfMaterialProperty>{}},
                               validating());
}

TEST(MaterialNamesTest, PatternRefusesOnlyBlankNamesAndALeadingLineBreak) {
  // The pattern has two parts. The lookahead refuses a name that is white space to its end, and
  // `.+` needs a first character that is not a line break. There is no end anchor, so later lines
  // are not examined.
  const std::string pattern =
      "Invalid value for `name`, must be a follow pattern or equal to `/^(?!\\s*$).+/`";
  struct Case {
    const char* name;
    std::string text;
    bool accepted;
  };
  // `\nSteel` is not blank but fails because `.` cannot match its first character, while
  // `Steel\nS235` passes on its first line alone. White space includes the Unicode kinds, so a
  // name of only U+3000 is refused. For 100,000 blanks the outcome hangs on the very end: refused
  // as they stand, accepted with one `x` after them.
  const Case cases[] = {
      {"line break only", "\n", false},
      {"leading line break", "\nSteel", false},
      {"blanks then a final line break", "  \n", false},
      {"carriage return and form feed", "\r\f\v", false},
      {"no-break space", "\u00a0", false},
      {"ideographic space", "\u3000\u3000", false},
      {"long white space", std::string(100000, ' '), false},
      {"long white space then a letter", std::string(100000, ' ') + "x", true},
      {"leading blank", " Steel", true},
      {"two lines", "Steel\nS235", true},
      {"word then white space", "Steel \t", true},
      {"letters beyond ASCII", "Stahl \u00e9", true},
      {"long name with white space", repeat("Steel ", 20000), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(failure([&] { make_material(c.text); }), c.accepted ? "no failure" : pattern);
  }
  // Construction with `Steel` passes, and null then gets the required message: a missing name is
  // reported before the pattern is considered.
  EXPECT_EQ(failure([] { make_material("Steel").set_name(std::nullopt); }), required("name"));
  // Without validation any name is sent.
  EXPECT_EQ(to_json_text(CreateMaterialRequest({.name = "\n"})), R"({"name": "\n"})");
}

TEST(MaterialNamesTest, GroupNamesCountCharacters) {
  const auto cfg = validating();
  const std::string too_long =
      "Invalid value for `name`, length must be less than or equal to `40`";
  const std::string empty = "Invalid value for `name`, length must be greater than or equal to `1`";
  // 40 times `é` is 80 bytes and still passes, so the limit of 40 counts characters. 41 of them
  // fail further down.
  EXPECT_EQ(failure([&] { CreateMaterialGroupRequest({.name = repeat("é", 40)}, cfg); }),
            "no failure");
  EXPECT_EQ(failure([&] { CreateMaterialGroupRequest({.name = "g"}, cfg); }), "no failure");
  EXPECT_EQ(failure([&] { CreateMaterialGroupRequest({.name = repeat("é", 41)}, cfg); }), too_long);
  // An empty name is present but too short, so it gets the length message; the next line leaves
  // the name out and gets the required one.
  EXPECT_EQ(failure([&] { CreateNestedMaterialGroupRequest({.name = ""}, cfg); }), empty);
  EXPECT_EQ(failure([&] { CreateNestedMaterialGroupRequest({}, cfg); }), required("name"));
  // The update request does not require a name, so an empty one passes, but a name that is given
  // has to meet the same limit of 40.
  EXPECT_EQ(failure([&] { UpdateMaterialGroupRequest({}, cfg); }), "no failure");
  EXPECT_EQ(failure([&] { UpdateMaterialGroupRequest({.name = repeat("x", 41)}, cfg); }), too_long);
}

}  // namespace
}  // namespace quorvane_sdk::models
