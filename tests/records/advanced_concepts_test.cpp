// Advanced concepts, wind comfort and electromagnetics: exact bounds, the subset check of the
// exposure categories, the tree-name pattern, the `from` key, tags that several unions give to
// different records, and slots typed by one record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/absolute_passive_scalar_source.h"
#include "quorvane_sdk/models/absolute_power_source.h"
#include "quorvane_sdk/models/ami_rotating_zone.h"
#include "quorvane_sdk/models/chestnut.h"
#include "quorvane_sdk/models/conductivity_thickness_pair.h"
#include "quorvane_sdk/models/contact_interface_material_interface_thermal.h"
#include "quorvane_sdk/models/custom_contact_stiffness.h"
#include "quorvane_sdk/models/custom_tree.h"
#include "quorvane_sdk/models/electromagnetic_numerics.h"
#include "quorvane_sdk/models/fair_weather_conditions.h"
#include "quorvane_sdk/models/general_darcy_forchheimer_vellicor.h"
#include "quorvane_sdk/models/general_hole_shape.h"
#include "quorvane_sdk/models/ground_absolute.h"
#include "quorvane_sdk/models/isotropic_darcy_forchheimer.h"
#include "quorvane_sdk/models/layer_wall_thermal.h"
#include "quorvane_sdk/models/linear_isotropic_permeabiltiy.h"
#include "quorvane_sdk/models/mrf_rotating_zone.h"
#include "quorvane_sdk/models/oak.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_passive_scalar_sources.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_porous_mediums.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_power_sources.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_rotating_zones.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_solid_body_motions.h"
#include "quorvane_sdk/models/one_of_advanced_modelling_porous_objects.h"
#include "quorvane_sdk/models/one_of_ami_rotating_zone_motion_type.h"
#include "quorvane_sdk/models/one_of_coil_coil_type.h"
#include "quorvane_sdk/models/one_of_coil_excitation.h"
#include "quorvane_sdk/models/one_of_coil_topology.h"
#include "quorvane_sdk/models/one_of_contact_resistance_layer_interface_thermal.h"
#include "quorvane_sdk/models/one_of_derived_heat_flux_wall_thermal.h"
#include "quorvane_sdk/models/one_of_directional_dependency_darcy_forchheimer_type.h"
#include "quorvane_sdk/models/one_of_electromagnetic_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_electromagnetic_material_magnetic_permeability_type.h"
#include "quorvane_sdk/models/one_of_electromagnetic_material_material_behavior.h"
#include "quorvane_sdk/models/one_of_general_darcy_forchheimer_vellicor_darcy_forchheimer_type.h"
#include "quorvane_sdk/models/one_of_pedestrian_comfort_surface_ground.h"
#include "quorvane_sdk/models/one_of_plate_data_hole_shape.h"
#include "quorvane_sdk/models/one_of_porous_tree_tree_type.h"
#include "quorvane_sdk/models/one_of_region_interface_interface_thermal.h"
#include "quorvane_sdk/models/one_of_solar_calculator_solar_load.h"
#include "quorvane_sdk/models/one_of_solar_calculator_sun_direction.h"
#include "quorvane_sdk/models/oscillating_rotating_motion_type.h"
#include "quorvane_sdk/models/oscillating_rotating_sbm.h"
#include "quorvane_sdk/models/perforated_plate.h"
#include "quorvane_sdk/models/plate_data.h"
#include "quorvane_sdk/models/porous_tree.h"
#include "quorvane_sdk/models/power_law_medium.h"
#include "quorvane_sdk/models/rectifying_darcy_forchheimer.h"
#include "quorvane_sdk/models/rotating_motion_type.h"
#include "quorvane_sdk/models/rotating_sbm.h"
#include "quorvane_sdk/models/rotating_wall.h"
#include "quorvane_sdk/models/ship_design_analysis_sbm.h"
#include "quorvane_sdk/models/specific_conductance_wall_thermal.h"
#include "quorvane_sdk/models/star_thermal_resistance_network.h"
#include "quorvane_sdk/models/stranded_coil.h"
#include "quorvane_sdk/models/surface_roughness_model.h"
#include "quorvane_sdk/models/thin_resistance_layer.h"
#include "quorvane_sdk/models/total_resistance_interface_thermal.h"
#include "quorvane_sdk/models/total_resistance_wall_thermal.h"
#include "quorvane_sdk/models/two_resistor_network.h"
#include "quorvane_sdk/models/wind_rose.h"
#include "quorvane_sdk/models/wind_rose_response.h"
#include "quorvane_sdk/models/wind_rose_velocity_bucket.h"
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
using quorvane_sdk::testing::follow;
using quorvane_sdk::testing::held_by;
using quorvane_sdk::testing::held_by_tag;
using quorvane_sdk::testing::HeldCase;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::not_none;
using quorvane_sdk::testing::one_of;
using quorvane_sdk::testing::rewritten;
using quorvane_sdk::testing::TextCase;
using quorvane_sdk::testing::validating;

// Exercises the generated records for rotating zones, porous media, wind comfort and
// electromagnetics, through their constructors, setters and JSON forms. With the configuration
// from validating(), a value outside its rule makes the constructor or setter fail with a fixed
// message; without it, the same value is kept and sent. Decoding does not validate either. The
// tests are mostly tables that shared helpers run: a labelled action with its expected message, a
// tag with the record a union should hold for it, or two JSON texts to compare.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Bounds are probed at the limit and as close beside it as a double allows, so that turning an
// inclusive bound into an exclusive one, or rounding it, shows up. A row with no third value
// expects the action to succeed.
TEST(AdvancedConceptsTest, BoundsAreComparedWithTheValueTheSchemaWrites) {
  const auto cfg = validating();
  // The message prints the bound in full, as a 1 followed by 200 zeros, and not as 1e+200, so the
  // expected text is built the same way.
  const std::string ten_to_200 = "1" + std::string(200, '0');
  // The smallest positive double. Its negative is the closest value below 0, and it is itself the
  // closest value above an exclusive lower bound of 0, so no tolerance can hide in the comparison.
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Many rows give one value to the constructor and another to the setter, because both have to
  // apply the rule. In a row that must succeed, such as exponent 0 and then 50, both ends of the
  // range are tested in one action, and either call failing fails the row.
  const MessageCase cases[] = {
      // 10^200 lies just above the double nearest to it.
      {"linear coefficient, the double nearest 10^200",
       [&] { PowerLawMedium({}, cfg).set_linear_coefficient(1e200); }},
      {"linear coefficient, the next double",
       [&] { PowerLawMedium({}, cfg).set_linear_coefficient(std::nextafter(1e200, kInf)); },
       at_most("linear_coefficient", ten_to_200)},
      {"linear coefficient 0", [&] { PowerLawMedium({.linear_coefficient = 0}, cfg); }},
      {"linear coefficient just below 0",
       [&] { PowerLawMedium({.linear_coefficient = -tiny}, cfg); },
       at_least("linear_coefficient", "0")},
      {"exponent 0 and 50",
       [&] { PowerLawMedium({.exponent_coefficient = 0}, cfg).set_exponent_coefficient(50); }},
      {"exponent just above 50",
       [&] { PowerLawMedium({}, cfg).set_exponent_coefficient(std::nextafter(50.0, kInf)); },
       at_most("exponent_coefficient", "50")},
      // The open-area ratio's lower bound is exclusive.
      {"free area ratio 1 and the smallest positive number",
       [&] { PlateData({.free_area_ratio = 1}, cfg).set_free_area_ratio(tiny); }},
      {"free area ratio 0", [&] { PlateData({}, cfg).set_free_area_ratio(0); },
       above("free_area_ratio", "0")},
      {"free area ratio -0.0", [&] { PlateData({.free_area_ratio = -0.0}, cfg); },
       above("free_area_ratio", "0")},
      {"free area ratio above 1", [&] { PlateData({}, cfg).set_free_area_ratio(1.0000001); },
       at_most("free_area_ratio", "1")},
      {"model scale ratio 1", [&] { ShipDesignAnalysisSBM({.model_scale_ratio = 1}, cfg); }},
      {"model scale ratio 0.999",
       [&] { ShipDesignAnalysisSBM({}, cfg).set_model_scale_ratio(0.999); },
       at_least("model_scale_ratio", "1")},
      {"damping coefficient negative",
       [&] { ShipDesignAnalysisSBM({.damping_coefficient = 0}, cfg).set_damping_coefficient(-1); },
       at_least("damping_coefficient", "0")},
      {"network emissivity above 1",
       [&] { StarThermalResistanceNetwork({}, cfg).set_emissivity(1.0000001); },
       at_most("emissivity", "1")},
      {"network emissivity below 0", [&] { TwoResistorNetwork({.emissivity = -0.1}, cfg); },
       at_least("emissivity", "0")},
      {"friction form coefficient negative",
       [&] { GeneralDarcyForchheimerVellicor({.friction_form_coefficient = -0.1}, cfg); },
       at_least("friction_form_coefficient", "0")},
      {"drag coefficient negative",
       [&] { CustomTree({.drag_coefficient = 0}, cfg).set_drag_coefficient(-1e-9); },
       at_least("drag_coefficient", "0")},
      {"cloud cover above 1",
       [&] { FairWeatherConditions({}, cfg).set_sky_cloud_cover_fraction(1.0001); },
       at_most("sky_cloud_cover_fraction", "1")},
      {"ground reflectivity below 0",
       [&] { FairWeatherConditions({.ground_reflectivity = -0.0001}, cfg); },
       at_least("ground_reflectivity", "0")},
      {"extinction without upper bound, diffuse factor 0 and 1",
       [&] {
         // Three facts in one action: 1e300 is accepted because the extinction coefficient has
         // only a lower limit, and the diffuse factor is accepted at 0 by the constructor and at 1
         // by the setter, so both of its ends are inclusive.
         FairWeatherConditions(
             {.atmospheric_extinction_coefficient = 1e300, .diffuse_radiation_factor = 0}, cfg)
             .set_diffuse_radiation_factor(1);
       }},
      // The permeability's bound is 0.999, not 1.
      {"permeability 0.999 and 1",
       [&] {
         // The bound is inclusive: the constructor takes exactly 0.999. The next row tries 0.9989,
         // which would still pass if the limit were rounded to two or three decimals, so the
         // message has to name 0.999 itself.
         LinearIsotropicPermeabiltiy({.relative_magnetic_permeability = 0.999}, cfg)
             .set_relative_magnetic_permeability(1);
       }},
      {"permeability 0.9989",
       [&] { LinearIsotropicPermeabiltiy({}, cfg).set_relative_magnetic_permeability(0.9989); },
       at_least("relative_magnetic_permeability", "0.999")},
      {"turns 0", [&] { StrandedCoil({.number_of_turns = 1}, cfg).set_number_of_turns(0); },
       at_least("number_of_turns", "1")},
      {"non-linear residual below 0",
       [&] {
         // The constructor takes the limit 0 itself, so the failure expected here comes from the
         // setter and its value just below 0.
         ElectromagneticNumerics({.nonlinear_residual = 0}, cfg).set_nonlinear_residual(-1e-9);
       },
       at_least("nonlinear_residual", "0")},
      {"element accuracy in lower case",
       [&] { ElectromagneticNumerics({.element_accuracy = "second_order"}, cfg); },
       one_of("element_accuracy", "second_order", "['FIRST_ORDER', 'SECOND_ORDER']")},
      {"element accuracy left out", [&] { ElectromagneticNumerics({}, cfg); }},
      {"element accuracy set to null",
       [&] {
         // Leaving the field out and setting it to null are different things. The row above builds
         // a record without an accuracy and succeeds, while an explicit null is checked against
         // the list like any other value and is shown as None in the message.
         ElectromagneticNumerics({.element_accuracy = "SECOND_ORDER"}, cfg)
             .set_element_accuracy(std::nullopt);
       },
       one_of("element_accuracy", "None", "['FIRST_ORDER', 'SECOND_ORDER']")},
  };
  expect_messages(cases);

  // Without validation the values are kept and sent.
  EXPECT_EQ(to_json_text(PlateData({.free_area_ratio = 0})), R"({"freeAreaRatio": 0})");
  // The same -1 is refused once validation is on. The type tag is written although the caller
  // never set it, because the record fills in its own; PlateData above has no tag to write.
  EXPECT_EQ(to_json_text(PowerLawMedium({.linear_coefficient = -1})),
            R"({"type": "POWER_LAW", "linearCoefficient": -1})");
}

// Every ordered comparison with NaN is false. A check that fails when the value is below or above
// its limit therefore lets NaN through, whereas one that fails unless the value is within the
// limits would reject it. These rows hold the first behaviour in place for upper, lower, inclusive
// and exclusive bounds.
TEST(AdvancedConceptsTest, NotANumberPassesEveryBound) {
  const auto cfg = validating();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const MessageCase cases[] = {
      {"linear coefficient", [&] { PowerLawMedium({.linear_coefficient = nan}, cfg); }},
      {"exponent", [&] { PowerLawMedium({}, cfg).set_exponent_coefficient(nan); }},
      {"free area ratio", [&] { PlateData({.free_area_ratio = nan}, cfg); }},
      {"permeability",
       [&] { LinearIsotropicPermeabiltiy({.relative_magnetic_permeability = nan}, cfg); }},
      {"penalty coefficient", [&] { CustomContactStiffness({.penalty_coefficient = nan}, cfg); }},
  };
  expect_messages(cases);
}

// Covers the wind rose from validation to JSON: required, defaulted and listed fields, the set of
// exposure categories, and the one key whose C++ field has another name.
TEST(AdvancedConceptsTest, WindRoseChecksAndTheBandKeyFrom) {
  const auto cfg = validating();
  // Text of the allowed list as the one-of messages print it, with quotes and in this order. The
  // subset message further down prints its lists without quotes, so the two forms cannot share a
  // string.
  const std::string standards = "['EU', 'AS_NZS', 'NEN8100', 'LONDON']";
  using Texts = std::vector<std::string>;
  // The ends of a band are checked one at a time and never against each other, so from 5 with to 2
  // is accepted. The unit shows three cases: left out it takes its default, set to null it is
  // refused, and any text passes because it has no list. The response's rose has no default, so
  // leaving it out fails in the constructor.
  const MessageCase cases[] = {
      {"one direction", [&] { WindRose({.num_directions = 1}, cfg); }},
      {"no direction", [&] { WindRose({}, cfg).set_num_directions(0); },
       at_least("num_directions", "1")},
      {"band from 0, and from above to",
       [&] { WindRoseVelocityBucket({._from = 0}, cfg).set_from(5).set_to(2); }},
      {"band from negative", [&] { WindRoseVelocityBucket({}, cfg).set_from(-0.5); },
       at_least("_from", "0")},
      {"band to negative", [&] { WindRoseVelocityBucket({.to = -1}, cfg); }, at_least("to", "0")},
      {"velocity unit left out takes its default", [&] { WindRose({}, cfg); }},
      {"velocity unit null", [&] { WindRose({}, cfg).set_velocity_unit(std::nullopt); },
       not_none("velocity_unit")},
      {"velocity unit outside any list",
       [&] { WindRose({.velocity_unit = "furlong/fortnight"}, cfg); }},
      {"response without rose", [&] { WindRoseResponse({}, cfg); }, not_none("wind_rose")},
      {"standard in lower case", [&] { WindRose({.wind_engineering_standard = "eu"}, cfg); },
       one_of("wind_engineering_standard", "eu", standards)},
      {"standard null", [&] { WindRose({}, cfg).set_wind_engineering_standard(std::nullopt); },
       one_of("wind_engineering_standard", "None", standards)},
      {"data source", [&] { WindRose({}, cfg).set_wind_data_source("USER_UPLOAD"); }},
      {"data source unknown", [&] { WindRose({}, cfg).set_wind_data_source("UPLOAD"); },
       one_of("wind_data_source", "UPLOAD", "['METEOBLUE', 'USER_UPLOAD']")},
      // The categories are compared as a set: repeats and the empty list pass.
      {"categories repeated",
       [&] {
         WindRose({.exposure_categories = Texts{"EC1", "EC1", "EC6"}}, cfg);
       }},
      {"categories empty", [&] { WindRose({}, cfg).set_exposure_categories(Texts{}); }},
      {"one category in lower case",
       [&] {
         // Matching is case-sensitive, and only the value that fails is named: EC2 is allowed and
         // does not appear in the message.
         WindRose({}, cfg).set_exposure_categories(Texts{"EC2", "ec3"});
       },
       "Invalid values for `exposure_categories` [ec3], must be a subset of [EC1, EC2, EC3, EC4, "
       "EC5, EC6]"},
  };
  expect_messages(cases);

  // Two values outside the list are both named, each once, in either order.
  const std::string two = failure([&] {
    // Taking the allowed values away from {EC7, EC2, EC0, EC7} leaves {EC7, EC0}: EC2 drops out,
    // and the second EC7 merges with the first.
    WindRose({.exposure_categories = Texts{"EC7", "EC2", "EC0", "EC7"}}, cfg);
  });
  const std::string tail = "], must be a subset of [EC1, EC2, EC3, EC4, EC5, EC6]";
  EXPECT_TRUE(two == "Invalid values for `exposure_categories` [EC7, EC0" + tail ||
              two == "Invalid values for `exposure_categories` [EC0, EC7" + tail)
      << two;
  // A rejected list leaves the old one in place.
  WindRose rose({.exposure_categories = Texts{"EC1"}}, cfg);
  // failure() returns the text "no failure" when the action does not throw, so a different text
  // means that the setter refused the list.
  EXPECT_NE(failure([&] { rose.set_exposure_categories(Texts{"EC9"}); }), "no failure");
  // The setter checks first and assigns afterwards. Assigning first would leave EC9 in the record
  // after the failure.
  EXPECT_EQ(*rose.exposure_categories(), Texts{"EC1"});
  // Built without a validating configuration, so the lower-case category is sent as it is. The
  // unit appears in the text although only the categories were given, because the default is
  // stored in the record and written like a set value.
  EXPECT_EQ(to_json_text(WindRose({.exposure_categories = Texts{"ec1"}})),
            R"({"velocityUnit": "m/s", "exposureCategories": ["ec1"]})");

  // The key "from" is held under the field `_from`.
  const WindRoseVelocityBucket band({._from = 2, .to = 4});
  EXPECT_EQ(to_json_text(band), R"({"from": 2, "to": 4})");
  // to_dict uses the field names and the JSON text uses the service's keys, so the same value
  // appears as `_from` here and as "from" there. Code that sends a to_dict result as the request
  // body would use the wrong key.
  EXPECT_TRUE(band.to_dict().contains("_from"));
  EXPECT_FALSE(band.to_dict().contains("from"));
  const auto keys = WindRoseVelocityBucket::attribute_map();
  // Stops the test when the map is empty, since keys[0] would then be undefined behaviour.
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys[0].first, "_from");
  EXPECT_EQ(keys[0].second, "from");
  EXPECT_EQ(decode<WindRoseVelocityBucket>(R"({"from": 2.5})")._from(), Number(2.5));
  // Only the service's key is read. "_from" in the input counts as an unknown key: it raises no
  // error and leaves the field unset.
  EXPECT_FALSE(decode<WindRoseVelocityBucket>(R"({"_from": 2.5})")._from());

  // Decoding does not validate: a missing unit takes the default, a null one stays null.
  EXPECT_EQ(decode<WindRose>("{}").velocity_unit(), "m/s");
  // A default fills in only for a missing key. An explicit null has to survive decoding, or a
  // caller could not tell the two apart.
  EXPECT_FALSE(decode<WindRose>(R"({"velocityUnit": null})").velocity_unit());
  // The same missing rose that the validating constructor refuses is accepted here, so code that
  // reads a decoded response has to test for it.
  EXPECT_FALSE(decode<WindRoseResponse>("{}").wind_rose());
}

// A name starts with an ASCII letter and has at most eleven more characters from a small set,
// twelve in all: "Oak-row+1_ab" just fits, and one more letter is refused. Names on the other
// records in this area follow no such pattern, which the second table confirms.
TEST(AdvancedConceptsTest, TreeNamesFollowTheirPattern) {
  const auto cfg = validating();
  // Used only to build the expected message; the check itself is inside the record. The doubled
  // backslash puts a single one into the text, so the message shows \h as the schema writes it.
  const char* const pattern = "^[A-Za-z][-+0-9a-zA-Z_\\h]{0,11}$";
  struct Case {
    const char* name;
    const char* value;
    bool accepted;
  };
  // Blanks are allowed anywhere but in first place, even at the end. The empty name fails because
  // the first letter is not optional, and the non-ASCII letters are tried both first and last
  // because the two places have different character sets.
  const Case cases[] = {
      {"twelve characters", "Oak-row+1_ab", true},
      {"thirteen characters", "Oak-row+1_abc", false},
      {"one letter", "A", true},
      {"space inside", "Old oak", true},
      {"tab inside", "Old\toak", true},
      {"trailing blanks", "Oak \t", true},
      {"begins with a digit", "1oak", false},
      {"begins with a space", " oak", false},
      {"begins with an underscore", "_oak", false},
      {"begins with a hyphen", "-oak", false},
      {"holds a dot", "Oak.1", false},
      {"holds a parenthesis", "Oak(1)", false},
      {"non-ASCII letter", "Eich\xC3\xA9", false},
      {"begins with a non-ASCII letter", "\xC3\x89rable", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each name goes through the setter here and through the constructor below, with the same
    // outcome expected, because both paths have to apply the pattern.
    EXPECT_EQ(failure([&] { PorousTree({}, cfg).set_name(std::string(c.value)); }),
              c.accepted ? "no failure" : follow("name", pattern));
    EXPECT_EQ(failure([&] { PorousTree({.name = std::string(c.value)}, cfg); }),
              c.accepted ? "no failure" : follow("name", pattern));
  }
  // The pattern applies only when a name is present, so null passes. The other names break the
  // pattern in several ways, by a leading digit, underscore or space, by dots or by length, and
  // would fail if the rule were ever shared between records.
  const MessageCase others[] = {
      {"a null tree name", [&] { PorousTree({}, cfg).set_name(std::nullopt); }},
      {"general porosity takes any name",
       [&] { GeneralDarcyForchheimerVellicor({.name = "1. porous zone of the hall"}, cfg); }},
      {"a roughness model takes any name",
       [&] { SurfaceRoughnessModel({}, cfg).set_name("_rough.surface"); }},
      {"a rotating wall takes any name", [&] { RotatingWall({.name = " 2.wall"}, cfg); }},
      {"without validation", [&] { PorousTree({.name = "1.tree"}); }},
  };
  expect_messages(others);
}

TEST(AdvancedConceptsTest, TreeNameBlanksAreSpaceAndTabOnly) {
  const auto cfg = validating();
  // No-break space, em space and ideographic space in UTF-8. PCRE's \h can match all of these in
  // Unicode mode, but here each must be refused. The names come to 8 or 9 bytes, below the limit
  // of 12, so their length cannot be what fails them.
  for (const char* blank : {"\xC2\xA0", "\xE2\x80\x83", "\xE3\x80\x80"}) {
    SCOPED_TRACE(blank);
    EXPECT_EQ(failure([&] { PorousTree({.name = std::string("Old") + blank + "oak"}, cfg); }),
              follow("name", "^[A-Za-z][-+0-9a-zA-Z_\\h]{0,11}$"));
  }
}

// The same tag can name different records in different unions: ROTATING_MOTION is
// RotatingMotionType for a zone and RotatingSBM for a body. Each union therefore needs its own
// table from tag to record, and a single table for all of them would return the wrong type for one
// of the slots.
TEST(AdvancedConceptsTest, EachSlotReadsATagByItsOwnUnion) {
  // Each row gives a label, the record a union holds after reading a tag, and the record expected.
  // "unknown" is expected where the union does not list the tag, even if a neighbouring union
  // does: ISOTROPIC is known as a loss curve's direction but not as a porous object. The match is
  // on the whole tag, so ABSOLUTE does not find the power source listed as ABSOLUTE_V23.
  const HeldCase cases[] = {
      {"rotation as zone motion", held_by_tag<OneOfAMIRotatingZoneMotionType>("ROTATING_MOTION"),
       "RotatingMotionType"},
      {"rotation as body motion",
       held_by_tag<OneOfAdvancedConceptsSolidBodyMotions>("ROTATING_MOTION"), "RotatingSBM"},
      {"oscillating rotation as zone motion",
       held_by_tag<OneOfAMIRotatingZoneMotionType>("OSCILLATING_ROTATING_MOTION"),
       "OscillatingRotatingMotionType"},
      {"oscillating rotation as body motion",
       held_by_tag<OneOfAdvancedConceptsSolidBodyMotions>("OSCILLATING_ROTATING_MOTION"),
       "OscillatingRotatingSBM"},
      {"linear motion as rotating zone",
       held_by_tag<OneOfAdvancedConceptsRotatingZones>("LINEAR_MOTION"), "unknown"},
      {"power law as porous medium", held_by_tag<OneOfAdvancedConceptsPorousMediums>("POWER_LAW"),
       "PowerLawMedium"},
      {"isotropic in a loss curve's direction",
       held_by_tag<OneOfDirectionalDependencyDarcyForchheimerType>("ISOTROPIC"),
       "IsotropicDarcyForchheimer"},
      {"rectifying in general porosity",
       held_by_tag<OneOfGeneralDarcyForchheimerVellicorDarcyForchheimerType>("RECTIFYING"),
       "RectifyingDarcyForchheimer"},
      {"isotropic as porous object", held_by_tag<OneOfAdvancedModellingPorousObjects>("ISOTROPIC"),
       "unknown"},
      {"porous tree", held_by_tag<OneOfAdvancedModellingPorousObjects>("POROUS_TREE"),
       "PorousTree"},
      {"general porosity", held_by_tag<OneOfAdvancedModellingPorousObjects>("GENERAL_POROSITY"),
       "GeneralDarcyForchheimerVellicor"},
      {"absolute passive scalar source",
       held_by_tag<OneOfAdvancedConceptsPassiveScalarSources>("ABSOLUTE"),
       "AbsolutePassiveScalarSource"},
      {"absolute power source without its version",
       held_by_tag<OneOfAdvancedConceptsPowerSources>("ABSOLUTE"), "unknown"},
      {"absolute power source", held_by_tag<OneOfAdvancedConceptsPowerSources>("ABSOLUTE_V23"),
       "AbsolutePowerSource"},
      {"total resistance of a region interface",
       held_by_tag<OneOfRegionInterfaceInterfaceThermal>("TOTAL_RESISTANCE"),
       "TotalResistanceInterfaceThermal"},
      {"total resistance of a contact layer",
       held_by_tag<OneOfContactResistanceLayerInterfaceThermal>("TOTAL_RESISTANCE"),
       "TotalResistanceInterfaceThermal"},
      {"total resistance of a wall",
       held_by_tag<OneOfDerivedHeatFluxWallThermal>("TOTAL_RESISTANCE"),
       "TotalResistanceWallThermal"},
      {"specific conductance of a wall",
       held_by_tag<OneOfDerivedHeatFluxWallThermal>("SPECIFIC_CONDUCTANCE"),
       "SpecificConductanceWallThermal"},
      {"material layers of a wall",
       held_by_tag<OneOfDerivedHeatFluxWallThermal>("CONTACT_INTERFACE_MATERIAL"),
       "LayerWallThermal"},
      {"material layers of a region interface",
       held_by_tag<OneOfRegionInterfaceInterfaceThermal>("CONTACT_INTERFACE_MATERIAL"),
       "ContactInterfaceMaterialInterfaceThermal"},
      {"specific resistance of a region interface",
       held_by_tag<OneOfRegionInterfaceInterfaceThermal>("SPECIFIC_RESISTANCE"), "unknown"},
      {"total conductance of a region interface",
       held_by_tag<OneOfRegionInterfaceInterfaceThermal>("TOTAL_CONDUCTANCE"), "unknown"},
      {"coupled contact layer", held_by_tag<OneOfContactResistanceLayerInterfaceThermal>("COUPLED"),
       "unknown"},
      {"absolute ground", held_by_tag<OneOfPedestrianComfortSurfaceGround>("GROUND_ABSOLUTE"),
       "GroundAbsolute"},
      {"sun in place of solar",
       held_by_tag<OneOfSolarCalculatorSunDirection>("CUSTOM_SUN_DIRECTION"), "unknown"},
      {"sun direction as solar load", held_by_tag<OneOfSolarCalculatorSolarLoad>("TIME_AND_PLACE"),
       "unknown"},
      {"linear permeability, the record's name as spelt",
       held_by_tag<OneOfElectromagneticMaterialMagneticPermeabilityType>("LINEAR_ISOTROPIC"),
       "LinearIsotropicPermeabiltiy"},
      {"oak", held_by_tag<OneOfPorousTreeTreeType>("OAK"), "Oak"},
  };
  expect_held(cases);

  // A union built without arguments already carries a tag, and these are the expected starting
  // ones. The tag is copied into a std::string because the union it comes from is a temporary that
  // ends with its own initialiser.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(OneOfAdvancedConceptsRotatingZones().tag()), "MULTI_REFERENCE_FRAME"},
      {std::string(OneOfAMIRotatingZoneMotionType().tag()), "ROTATING_MOTION"},
      {std::string(OneOfAdvancedConceptsSolidBodyMotions().tag()), "SHIP_DESIGN_ANALYSIS"},
      {std::string(OneOfAdvancedConceptsPorousMediums().tag()), "PERFORATED_PLATE"},
      {std::string(OneOfDirectionalDependencyDarcyForchheimerType().tag()), "RECTIFYING"},
      {std::string(OneOfPlateDataHoleShape().tag()), "CIRCULAR"},
      {std::string(OneOfAdvancedModellingPorousObjects().tag()), "POROUS_TREE"},
      {std::string(OneOfPedestrianComfortSurfaceGround().tag()), "GROUND_RELATIVE"},
      {std::string(OneOfSolarCalculatorSunDirection().tag()), "CUSTOM_SOLAR_DIRECTION"},
      {std::string(OneOfSolarCalculatorSolarLoad().tag()), "FAIR_WEATHER_CONDITIONS"},
      {std::string(OneOfElectromagneticMaterialMaterialBehavior().tag()), "PERMANENT_MAGNET"},
      {std::string(OneOfElectromagneticMaterialMagneticPermeabilityType().tag()),
       "NONLINEAR_ISOTROPIC"},
      {std::string(OneOfCoilTopology().tag()), "CLOSED_COIL"},
      {std::string(OneOfCoilCoilType().tag()), "SOLID_COIL"},
      {std::string(OneOfCoilExcitation().tag()), "VOLTAGE_EXCITATION"},
      {std::string(OneOfElectromagneticAnalysisBoundaryConditions().tag()),
       "MAGNETIC_FLUX_TANGENTIAL"},
  };
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// These slots have one record type and no union, so the tag does not choose what is decoded. It is
// ordinary data that must come back out unchanged, even when it names another kind.
TEST(AdvancedConceptsTest, FixedRecordSlotsKeepTheTagTheyReceive) {
  // The plate's direction is always the rectifying kind, whatever its tag says.
  const std::string plate_text =
      R"({"type": "PERFORATED_PLATE", "darcyForchheimerType": {"type": "ISOTROPIC", )"
      R"("direction": {"value": {"x": 1.5, "y": 0.5, "z": 0.25}, "unit": "m"}}})";
  const auto plate = decode<PerforatedPlate>(plate_text);
  ASSERT_TRUE(plate.darcy_forchheimer_type());
  EXPECT_EQ(plate.darcy_forchheimer_type()->type(), "ISOTROPIC");
  // The direction is filled in although the tag reads ISOTROPIC, so the fields were read by the
  // slot's own record and not by the one the tag names.
  EXPECT_TRUE(plate.darcy_forchheimer_type()->direction());
  // A thin layer's interface is always material layers.
  const std::string layer_text =
      R"({"type": "THIN_RESISTANCE_LAYER", "interfaceThermal": {"type": "COUPLED", )"
      R"("conductivityThicknessPairs": [{"layerThickness": {"value": 0.5, "unit": "m"}}]}})";
  const auto layer = decode<ThinResistanceLayer>(layer_text);
  ASSERT_TRUE(layer.interface_thermal());
  EXPECT_EQ(layer.interface_thermal()->type(), "COUPLED");
  ASSERT_TRUE(layer.interface_thermal()->conductivity_thickness_pairs());
  // Ends the test unless there is exactly one pair, because the next statement takes element 0
  // without a check of its own.
  ASSERT_EQ(layer.interface_thermal()->conductivity_thickness_pairs()->size(), 1u);
  const ConductivityThicknessPair& pair =
      (*layer.interface_thermal()->conductivity_thickness_pairs())[0];
  // The thickness sits three levels below the layer, so finding it shows that the foreign tag did
  // not cut decoding short.
  EXPECT_TRUE(pair.layer_thickness());

  // The first two rows need the text to come back character for character, foreign tag, key order
  // and spacing included. In the third, both tags are missing from the input: the slot's record
  // fills in its own, and so does the layer around it. A received tag is kept and an absent one is
  // supplied.
  const TextCase cases[] = {
      {"plate written back", to_json_text(plate), plate_text},
      {"layer written back", to_json_text(layer), layer_text},
      {"untagged layer interface takes its record's tag",
       rewritten<ThinResistanceLayer>(R"({"interfaceThermal": {}})"),
       R"({"type": "THIN_RESISTANCE_LAYER", "interfaceThermal": {"type": "CONTACT_INTERFACE_MATERIAL"}})"},
      {"tag-only records",
       to_json_text(GeneralHoleShape()) + to_json_text(IsotropicDarcyForchheimer()),
       R"({"type": "GENERAL"}{"type": "ISOTROPIC"})"},
      {"a species preset", to_json_text(Chestnut()), R"({"type": "CHESTNUT"})"},
  };
  expect_texts(cases);

  // A tag setter tests only for null: a zone sent with another zone's tag is read as that one.
  const auto cfg = validating();
  // Built with validation on, so the foreign tag accepted below is not the effect of checks being
  // off. A test against the record's own tag would have to fail on the next line.
  MRFRotatingZone zone({.name = "rotor"}, cfg);
  EXPECT_EQ(failure([&] { zone.set_type("ARBITRARY_MESH_INTERFACE"); }), "no failure");
  EXPECT_EQ(failure([&] { zone.set_type(std::nullopt); }), not_none("type"));
  // The zone goes through its JSON text, where the tag alone decides the record. An object that is
  // an MRFRotatingZone in memory comes back as an AMIRotatingZone, so a caller who changes the tag
  // changes what the reader of the text will see.
  EXPECT_EQ(held_by<OneOfAdvancedConceptsRotatingZones>(to_json_text(zone)), "AMIRotatingZone");
}

}  // namespace
}  // namespace quorvane_sdk::models
