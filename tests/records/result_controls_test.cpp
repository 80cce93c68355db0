// Result controls: the control-name and out-of-bounds-name patterns, the write controls each
// control admits, the allowed lists that differ between look-alike records, tags that the solid
// unions give to different records, and the slots typed by one record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/absolute_harmonic_acceleration_type.h"
#include "quorvane_sdk/models/advanced_comfort_criterion_settings.h"
#include "quorvane_sdk/models/area_average_result_control.h"
#include "quorvane_sdk/models/cauchy_stress_type.h"
#include "quorvane_sdk/models/coarse_resolution.h"
#include "quorvane_sdk/models/contact_result_control_item.h"
#include "quorvane_sdk/models/custom_comfort_criterion_result_control.h"
#include "quorvane_sdk/models/custom_resolution.h"
#include "quorvane_sdk/models/displacement_result_control_item.h"
#include "quorvane_sdk/models/field_calculations_adjoint_sensitivities_result_control.h"
#include "quorvane_sdk/models/field_calculations_mean_age_of_fluid_result_control.h"
#include "quorvane_sdk/models/field_calculations_thermal_comfort_result_control.h"
#include "quorvane_sdk/models/field_calculations_velocity_result_control.h"
#include "quorvane_sdk/models/field_calculations_wall_heat_flux_result_control.h"
#include "quorvane_sdk/models/fixed_temperature_heat_transfer_coefficient_result_type.h"
#include "quorvane_sdk/models/fluid_result_controls.h"
#include "quorvane_sdk/models/force_moment_coefficients_result_control.h"
#include "quorvane_sdk/models/forces_moments_result_control.h"
#include "quorvane_sdk/models/global_acceleration_type.h"
#include "quorvane_sdk/models/global_cauchy_stress_type.h"
#include "quorvane_sdk/models/global_displacement_type.h"
#include "quorvane_sdk/models/global_nodal_force_type.h"
#include "quorvane_sdk/models/global_principal_strain_type.h"
#include "quorvane_sdk/models/global_principal_stress_type.h"
#include "quorvane_sdk/models/global_reaction_force_type.h"
#include "quorvane_sdk/models/global_total_strain_type.h"
#include "quorvane_sdk/models/global_velocity_type.h"
#include "quorvane_sdk/models/global_von_mises_stress_type.h"
#include "quorvane_sdk/models/harmonic_response_result_control_item.h"
#include "quorvane_sdk/models/heat_flow_calculation_result_control_item.h"
#include "quorvane_sdk/models/heat_flux_field_selection.h"
#include "quorvane_sdk/models/heat_flux_result_control_item.h"
#include "quorvane_sdk/models/high_resolution.h"
#include "quorvane_sdk/models/moderate_resolution.h"
#include "quorvane_sdk/models/moment_field_selection.h"
#include "quorvane_sdk/models/nodal_moment_type.h"
#include "quorvane_sdk/models/number_iterations_write_control.h"
#include "quorvane_sdk/models/one_of_area_average_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_area_integral_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_average_fields_calculation_result_control_item_field_selection.h"
#include "quorvane_sdk/models/one_of_displacement_field_selection_displacement_type.h"
#include "quorvane_sdk/models/one_of_field_calculations_wall_heat_flux_result_control_reference_temperature_result_type.h"
#include "quorvane_sdk/models/one_of_fluid_result_controls_field_calculations.h"
#include "quorvane_sdk/models/one_of_fluid_result_controls_surface_data.h"
#include "quorvane_sdk/models/one_of_force_moment_coefficients_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_forces_moments_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_harmonic_response_result_control_item_field_selection.h"
#include "quorvane_sdk/models/one_of_harmonic_velocity_result_control_item_harmonic_velocity_type.h"
#include "quorvane_sdk/models/one_of_min_max_fields_calculation_result_control_item_field_selection.h"
#include "quorvane_sdk/models/one_of_probe_points_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_scalar_transport_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_solid_result_control_area_calculation.h"
#include "quorvane_sdk/models/one_of_solid_result_control_edge_calculation.h"
#include "quorvane_sdk/models/one_of_solid_result_control_solution_fields.h"
#include "quorvane_sdk/models/one_of_solid_result_control_volume_calculation.h"
#include "quorvane_sdk/models/one_of_strain_field_selection_strain_type.h"
#include "quorvane_sdk/models/one_of_strain_result_control_item_strain_type.h"
#include "quorvane_sdk/models/one_of_stress_field_selection_stress_type.h"
#include "quorvane_sdk/models/one_of_stress_result_control_item_stress_type.h"
#include "quorvane_sdk/models/one_of_sum_fields_calculation_result_control_item_field_selection.h"
#include "quorvane_sdk/models/one_of_temporal_response_result_control_item_field_selection.h"
#include "quorvane_sdk/models/one_of_transient_result_control_write_control.h"
#include "quorvane_sdk/models/pressure_difference_result_control.h"
#include "quorvane_sdk/models/principal_strain_type.h"
#include "quorvane_sdk/models/principal_stress_type.h"
#include "quorvane_sdk/models/probe_points_result_control.h"
#include "quorvane_sdk/models/relative_harmonic_displacement_field_type.h"
#include "quorvane_sdk/models/relative_harmonic_displacement_type.h"
#include "quorvane_sdk/models/relative_harmonic_velocity_type.h"
#include "quorvane_sdk/models/scalar_transport_result_control.h"
#include "quorvane_sdk/models/statistical_averaging_result_control_v2.h"
#include "quorvane_sdk/models/synchronize_with_field_output_write_control.h"
#include "quorvane_sdk/models/temperature_field_selection.h"
#include "quorvane_sdk/models/temperature_result_control_item.h"
#include "quorvane_sdk/models/temporal_response_result_control_item.h"
#include "quorvane_sdk/models/time_step_write_control.h"
#include "quorvane_sdk/models/total_linear_strain_type.h"
#include "quorvane_sdk/models/transient_result_control.h"
#include "quorvane_sdk/models/vorticity_result_type.h"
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
using quorvane_sdk::testing::held;
using quorvane_sdk::testing::held_by_tag;
using quorvane_sdk::testing::HeldCase;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::one_of;
using quorvane_sdk::testing::TextCase;
using quorvane_sdk::testing::validating;

using Setter = std::function<void(const std::string&)>;

// Pairs one candidate value with the verdict expected of it. The label is used for the failure
// trace, and the value is an owned std::string because several candidates are built by
// concatenation to hit an exact length.
struct PatternCase {
  const char* name;
  std::string value;
  bool accepted;
};

// Feeds every candidate through one setter. The pair's first member labels the field in the trace
// and its second makes the call. The message has to be the complete expected text, since it is
// compared for equality and not searched for. Because the check is an EXPECT, one wrong verdict
// does not hide the candidates after it.
void expect_pattern(const std::pair<const char*, Setter>& field, const std::string& message,
                    const std::vector<PatternCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(field.first) + ": " + c.name);
    // The literal "no failure" is what the helper reports when the call raises nothing, so one
    // comparison covers both verdicts: an accepted value must give that literal and a refused
    // value must give the exact message.
    EXPECT_EQ(failure([&] { field.second(c.value); }), c.accepted ? "no failure" : message);
  }
}

// Two patterns are covered, one for control names and a narrower one for the out-of-bounds name,
// and then the cases to which no pattern applies.
TEST(ResultControlsTest, NamesFollowTheirPatterns) {
  const auto cfg = validating();
  // The lengths sit on both sides of the limit. The pattern takes one first character and up to
  // 199 more, so "P" plus 199 is the longest name accepted and "P" plus 200 is one too many.
  // Either parenthesis may come first, but a digit or a blank may not, though both are allowed
  // later in the name. The non-ASCII letter is two UTF-8 bytes, and neither is in the character
  // class.
  const std::vector<PatternCase> control_names = {
      {"one word", "Rotor", true},
      {"blanks inside", "Static Pressure difference", true},
      {"opening parenthesis first", "(inlet)", true},
      {"closing parenthesis first", ")x", true},
      {"a tab inside", "p\tdrop", true},
      {"signs and underscores", "a-b+c_d", true},
      {"200 characters", "P" + std::string(199, 'x'), true},
      {"201 characters", "P" + std::string(200, 'x'), false},
      {"empty", "", false},
      {"begins with a digit", "2nd", false},
      {"begins with a blank", " Rotor", false},
      {"holds a full stop", "Rotor.1", false},
      {"holds a slash", "in/out", false},
      {"holds a non-ASCII letter", "R\xC3\xB6tor", false},
  };
  // The doubled backslash is C++ escaping, so the message itself shows a single backslash before
  // the h. The first class has no repeat count, which is why an empty name fails, while {0,199}
  // lets a single character stand alone.
  const std::string control_message = follow("name", "^[A-Za-z()][-+0-9a-zA-Z_()\\h]{0,199}$");
  // Each lambda builds a fresh record, so no state carries over from one candidate to the next.
  // Most go through set_name, while the area average passes the name at construction, so both ways
  // of giving a name are held to the same pattern. The lambdas capture cfg by reference and must
  // not outlive this test body.
  const std::pair<const char*, Setter> controls[] = {
      {"forces and moments", [&](auto n) { ForcesMomentsResultControl({}, cfg).set_name(n); }},
      {"coefficients", [&](auto n) { ForceMomentCoefficientsResultControl({}, cfg).set_name(n); }},
      {"area average", [&](auto n) { AreaAverageResultControl({.name = n}, cfg); }},
      {"pressure difference",
       [&](auto n) { PressureDifferenceResultControl({}, cfg).set_name(n); }},
      {"probe points", [&](auto n) { ProbePointsResultControl({}, cfg).set_name(n); }},
      {"scalar transport", [&](auto n) { ScalarTransportResultControl({}, cfg).set_name(n); }},
      {"comfort criterion",
       [&](auto n) { CustomComfortCriterionResultControl({}, cfg).set_name(n); }},
      {"velocity calculation",
       [&](auto n) { FieldCalculationsVelocityResultControl({}, cfg).set_name(n); }},
  };
  // Runs the full product of 8 controls and 14 candidates, 112 checks in all, against one shared
  // message. A control whose pattern text differed by a single character would fail on each
  // refused candidate.
  for (const auto& control : controls) expect_pattern(control, control_message, control_names);

  // This pattern allows one letter and up to 31 more characters, so 32 pass and 33 fail. The
  // hyphen, tab and space remain allowed, but parentheses and the plus sign are not. "(windy)"
  // would therefore pass as a control name and is refused here.
  const std::vector<PatternCase> category_names = {
      {"32 characters", "C" + std::string(31, 'x'), true},
      {"33 characters", "C" + std::string(32, 'x'), false},
      {"two words", "too windy", true},
      {"a tab and a hyphen", "too\twindy-1", true},
      {"begins with a parenthesis", "(windy)", false},
      {"holds a plus", "windy+", false},
      {"begins with a digit", "1windy", false},
      {"empty", "", false},
  };
  // The record used here also appears among the controls above, where its name follows the wider
  // pattern. One record thus carries two patterns, and the field name at the start of the expected
  // message tells them apart.
  expect_pattern(
      {"out-of-bounds name",
       [&](auto n) { CustomComfortCriterionResultControl({}, cfg).set_out_of_bounds_name(n); }},
      follow("out_of_bounds_name", "^[A-Za-z][-0-9a-zA-Z_\\h]{0,31}$"), category_names);

  // The solid result controls take any name.
  const MessageCase solid[] = {
      {"a solid item named freely",
       [&] { ContactResultControlItem({.name = "1. contact " + std::string(250, 'x')}, cfg); }},
      {"a temporal response named freely",
       [&] { TemporalResponseResultControlItem({}, cfg).set_name("2.point"); }},
      {"a null control name", [&] { ForcesMomentsResultControl({}, cfg).set_name(std::nullopt); }},
  };
  // Entries with no third member expect the call to succeed. The contact name would break the
  // control pattern in three ways: it starts with a digit, holds a full stop and runs to 11 + 250
  // = 261 characters. The last entry shows that setting a null name on a patterned control skips
  // the pattern check.
  expect_messages(solid);
}

// In some regex engines, such as PCRE and Java, \h also matches Unicode blanks. This test holds
// the records to a narrower meaning, so replacing the matching code with such an engine could
// change which names are accepted.
TEST(ResultControlsTest, NameBlanksAreSpaceAndTabOnly) {
  const auto cfg = validating();
  // These are the UTF-8 bytes of the no-break space (U+00A0), the em space (U+2003) and the
  // ideographic space (U+3000).
  for (const char* blank : {"\xC2\xA0", "\xE2\x80\x83", "\xE3\x80\x80"}) {
    SCOPED_TRACE(blank);
    // The blank goes after a valid first letter, so a refusal can come only from the blank and not
    // from the rule on the first character. The explicit std::string is needed because two char
    // pointers cannot be added.
    const std::string name = std::string("p") + blank + "drop";
    // The name is given at construction here, whereas the pattern test gives it to this same
    // record through its setter. The two together require the same message on both paths.
    EXPECT_EQ(failure([&] { ForcesMomentsResultControl({.name = name}, cfg); }),
              follow("name", "^[A-Za-z()][-+0-9a-zA-Z_()\\h]{0,199}$"));
    // The shorter pattern uses the same \h, so it needs its own check. "p", the blank and "drop"
    // stay far below 32 characters, which rules out the length as the cause.
    EXPECT_EQ(
        failure([&] { CustomComfortCriterionResultControl({.out_of_bounds_name = name}, cfg); }),
        follow("out_of_bounds_name", "^[A-Za-z][-0-9a-zA-Z_\\h]{0,31}$"));
  }
}

// Covers numeric bounds, allowed lists and the difference between a field left out and one set to
// null. The message helper chosen for each case states the kind of bound: at_least and at_most
// include the limit, while above excludes it.
TEST(ResultControlsTest, ChecksWithTheirMessages) {
  const auto cfg = validating();
  // This is the allowed list as the message prints it, so the quotes, the spacing and the order of
  // the values are part of what is checked.
  const std::string pressures = "['STATIC_PRESSURE', 'TOTAL_PRESSURE']";
  // A third member is the expected message, and an entry without one must raise nothing. The
  // fraction from the end is a closed range: 0 and 1 both pass, while 1.0001 and -0.0001 fail. The
  // gust factor is open at 0, so 0 itself is refused and 0.0001 passes.
  const MessageCase cases[] = {
      {"fraction from end 0 and 1",
       [&] { TransientResultControl({.fraction_from_end = 0}, cfg).set_fraction_from_end(1); }},
      {"fraction from end above 1",
       [&] { ForcesMomentsResultControl({}, cfg).set_fraction_from_end(1.0001); },
       at_most("fraction_from_end", "1")},
      {"fraction from end below 0",
       [&] { StatisticalAveragingResultControlV2({.fraction_from_end = -0.0001}, cfg); },
       at_least("fraction_from_end", "0")},
      {"gust factor 0", [&] { AdvancedComfortCriterionSettings({.gust_factor = 0}, cfg); },
       above("gust_factor", "0")},
      {"gust factor 0.0001",
       [&] { AdvancedComfortCriterionSettings({}, cfg).set_gust_factor(0.0001); }},
      {"correction -1", [&] { AdvancedComfortCriterionSettings({}, cfg).set_gem_correction(-1); },
       above("gem_correction", "0")},
      {"volume mode left out", [&] { ScalarTransportResultControl({}, cfg); }},
      {"volume mode null",
       [&] {
         // Leaving the field out is accepted by the case before this one, but setting it to null
         // is refused and the message prints the value as None. Starting from the valid "SPECIFIC"
         // shows that the refusal comes from the setter call and not from construction.
         ScalarTransportResultControl({.volume_mode = "SPECIFIC"}, cfg)
             .set_volume_mode(std::nullopt);
       },
       one_of("volume_mode", "None", "['SPECIFIC', 'ABSOLUTE']")},
      {"pressure types",
       [&] {
         PressureDifferenceResultControl({.inlet_face_pressure_difference_type = "TOTAL_PRESSURE",
                                          .outlet_face_pressure_difference_type = "TOTAL_PRESSURE"},
                                         cfg);
       }},
      {"pressure type in lower case",
       [&] {
         // The comparison with the allowed list is case-sensitive. The message repeats the value
         // exactly as given, in lower case.
         PressureDifferenceResultControl({}, cfg).set_outlet_face_pressure_difference_type(
             "static_pressure");
       },
       one_of("outlet_face_pressure_difference_type", "static_pressure", pressures)},
      {"field-output interval 1 and 2.5",
       [&] {
         // The value 1 is the lowest accepted, and 2.5 shows that the interval need not be a whole
         // number.
         SynchronizeWithFieldOutputWriteControl({.write_interval = 1}, cfg).set_write_interval(2.5);
       }},
      {"field-output interval 0.5",
       [&] { SynchronizeWithFieldOutputWriteControl({}, cfg).set_write_interval(0.5); },
       at_least("write_interval", "1")},
      // The Schmidt number's bound is exclusive and quoted as the schema writes it.
      {"Schmidt number 1.0E-12",
       [&] {
         FieldCalculationsMeanAgeOfFluidResultControl({.turbulent_schmidt_number = 1.0E-12}, cfg);
       },
       above("turbulent_schmidt_number", "1.0E-12")},
      {"Schmidt number 0.7",
       [&] {
         FieldCalculationsMeanAgeOfFluidResultControl({}, cfg).set_turbulent_schmidt_number(0.7);
       }},
      {"comfort factors at their ends",
       [&] {
         // Checks six range ends in one chain: clothing 0 to 2, metabolic rate 0.8 to 4 and
         // humidity 0 to 100. Construction takes one end of each range and the setters take the
         // other, so an exclusive bound on either path would fail the case.
         FieldCalculationsThermalComfortResultControl({.clothing_coefficient_factor = 2,
                                                       .metabolic_rate_factor = 0.8,
                                                       .relative_humidity_factor = 100},
                                                      cfg)
             .set_clothing_coefficient_factor(0)
             .set_metabolic_rate_factor(4)
             .set_relative_humidity_factor(0);
       }},
      {"clothing 2.01",
       [&] {
         FieldCalculationsThermalComfortResultControl({}, cfg).set_clothing_coefficient_factor(
             2.01);
       },
       at_most("clothing_coefficient_factor", "2")},
      {"metabolic rate 0.79",
       [&] { FieldCalculationsThermalComfortResultControl({.metabolic_rate_factor = 0.79}, cfg); },
       at_least("metabolic_rate_factor", "0.8")},
      {"humidity 100.5",
       [&] {
         FieldCalculationsThermalComfortResultControl({}, cfg).set_relative_humidity_factor(100.5);
       },
       at_most("relative_humidity_factor", "100")},
      {"sensitivities null",
       [&] {
         // As with the volume mode, an explicit null counts as a value outside the list and is
         // reported as None.
         FieldCalculationsAdjointSensitivitiesResultControl({}, cfg).set_compute_sensitivities_to(
             std::nullopt);
       },
       one_of("compute_sensitivities_to", "None", "['MAXIMIZE_FORCE', 'MINIMIZE_FORCE']")},
      {"contact type left out", [&] { ContactResultControlItem({}, cfg); }},
      {"contact type in lower case",
       [&] { ContactResultControlItem({}, cfg).set_contact_type("pressure"); },
       one_of("contact_type", "pressure", "['PRESSURE', 'STATE']")},
      {"temperature type",
       [&] { TemperatureResultControlItem({.temperature_type = "NODAL"}, cfg); },
       one_of("temperature_type", "NODAL", "['FIELD']")},
      {"heat flux type", [&] { HeatFluxResultControlItem({}, cfg).set_heat_flux_type("FIELD"); }},
      {"response form",
       [&] { HarmonicResponseResultControlItem({.complex_number = "MAGNITUDE"}, cfg); },
       one_of("complex_number", "MAGNITUDE", "['REAL_AND_IMAGINARY', 'MAGNITUDE_AND_PHASE']")},
  };
  expect_messages(cases);

  // Some variants allow the magnitude and phase, others the real and imaginary parts only.
  const std::string both = "['REAL_AND_IMAGINARY', 'MAGNITUDE_AND_PHASE']";
  // This string appears in the expected message, whereas the longer list serves just to mark which
  // variants accept both forms.
  const std::string real = "['REAL_AND_IMAGINARY']";
  // Ties a setter to the list its record should allow.
  struct Variant {
    const char* name;
    Setter set;
    // This must stay a reference. The loop below tells the two lists apart by address, and a
    // copied string would have an address of its own, so every variant would then be treated as
    // refusing the second form.
    const std::string& list;
  };
  // Seven variants take both forms. Reaction force, nodal force and von Mises stress take just the
  // real and imaginary parts, although their setters look the same as the others.
  const Variant variants[] = {
      {"displacement", [&](auto v) { GlobalDisplacementType({}, cfg).set_complex_number(v); },
       both},
      {"velocity", [&](auto v) { GlobalVelocityType({}, cfg).set_complex_number(v); }, both},
      {"acceleration", [&](auto v) { GlobalAccelerationType({}, cfg).set_complex_number(v); },
       both},
      {"total strain", [&](auto v) { GlobalTotalStrainType({}, cfg).set_complex_number(v); }, both},
      {"Cauchy stress", [&](auto v) { GlobalCauchyStressType({}, cfg).set_complex_number(v); },
       both},
      {"harmonic displacement",
       [&](auto v) { RelativeHarmonicDisplacementType({}, cfg).set_complex_number(v); }, both},
      {"harmonic acceleration",
       [&](auto v) { AbsoluteHarmonicAccelerationType({}, cfg).set_complex_number(v); }, both},
      {"reaction force", [&](auto v) { GlobalReactionForceType({}, cfg).set_complex_number(v); },
       real},
      {"nodal force", [&](auto v) { GlobalNodalForceType({}, cfg).set_complex_number(v); }, real},
      {"von Mises stress", [&](auto v) { GlobalVonMisesStressType({}, cfg).set_complex_number(v); },
       real},
  };
  for (const auto& v : variants) {
    SCOPED_TRACE(v.name);
    EXPECT_EQ(failure([&] { v.set("REAL_AND_IMAGINARY"); }), "no failure");
    // The address comparison asks whether this variant was bound to the longer list. For the
    // displacement it was, so "MAGNITUDE_AND_PHASE" must pass; for the nodal force it was not, so
    // the message must quote the one-element list.
    EXPECT_EQ(
        failure([&] { v.set("MAGNITUDE_AND_PHASE"); }),
        &v.list == &both ? "no failure" : one_of("complex_number", "MAGNITUDE_AND_PHASE", real));
  }

  // Component lists: vector, tensor and principal.
  const std::string vector = "['X', 'Y', 'Z', 'ALL']";
  // The tensor list uses doubled axis names and the vector list single ones, so "X" is wrong for a
  // strain tensor and "XX" is wrong for a moment. "ALL" belongs to all three lists.
  const std::string tensor = "['XX', 'YY', 'ZZ', 'XY', 'XZ', 'YZ', 'ALL']";
  const std::string principal = "['FIRST_COMPONENT', 'SECOND_COMPONENT', 'THIRD_COMPONENT', 'ALL']";
  // Refused values are mostly borrowed from a neighbouring list, which would expose two records
  // whose lists had been swapped. "XY" passes for the Cauchy stress and fails for the principal
  // stress, and "FIRST_COMPONENT" does the reverse. The two single-quantity selections differ as
  // well: heat flux accepts "ALL" and temperature does not.
  const MessageCase components[] = {
      {"Cauchy XY", [&] { CauchyStressType({.component_selection = "XY"}, cfg); }},
      {"Cauchy first component",
       [&] { CauchyStressType({}, cfg).set_component_selection("FIRST_COMPONENT"); },
       one_of("component_selection", "FIRST_COMPONENT", tensor)},
      {"principal stress first component",
       [&] { PrincipalStressType({.component_selection = "FIRST_COMPONENT"}, cfg); }},
      {"principal stress XY", [&] { PrincipalStressType({}, cfg).set_component_selection("XY"); },
       one_of("component_selection", "XY", principal)},
      {"linear strain X", [&] { TotalLinearStrainType({.component_selection = "X"}, cfg); },
       one_of("component_selection", "X", tensor)},
      {"nodal moment XX", [&] { NodalMomentType({}, cfg).set_component_selection("XX"); },
       one_of("component_selection", "XX", vector)},
      {"temperature selection ALL",
       [&] { TemperatureFieldSelection({.component_selection = "ALL"}, cfg); },
       one_of("component_selection", "ALL", "['TEMPERATURE']")},
      {"heat flux selection ALL",
       [&] { HeatFluxFieldSelection({.component_selection = "ALL"}, cfg); }},
  };
  expect_messages(components);
}

// What a union decodes an object holding only a tag to.
using Decoder = std::string (*)(std::string_view);

// Compares a table of tags against seven unions, then checks which tag each union carries when
// default-constructed.
TEST(ResultControlsTest, EachControlAdmitsItsOwnWriteControls) {
  // Every instantiation of the helper has the same signature, so plain function pointers can share
  // one array. The order here fixes the meaning of the columns in the rows below; moving an entry
  // means moving the same character in every row.
  const std::pair<const char*, Decoder> unions[] = {
      {"forces and moments", &held_by_tag<OneOfForcesMomentsResultControlWriteControl>},
      {"coefficients", &held_by_tag<OneOfForceMomentCoefficientsResultControlWriteControl>},
      {"area average", &held_by_tag<OneOfAreaAverageResultControlWriteControl>},
      {"area integral", &held_by_tag<OneOfAreaIntegralResultControlWriteControl>},
      {"probe points", &held_by_tag<OneOfProbePointsResultControlWriteControl>},
      {"scalar transport", &held_by_tag<OneOfScalarTransportResultControlWriteControl>},
      {"transient", &held_by_tag<OneOfTransientResultControlWriteControl>},
  };
  // One tag, the record it should decode to where it is listed, and its membership across the
  // unions.
  struct Row {
    const char* tag;
    const char* record;
    const char* members;  // one column per union above: Y where the union lists the tag
  };
  // In "Y...Y.Y" the marks fall at positions 0, 4 and 6: forces and moments, probe points and
  // transient. The iteration count is listed by the area average alone. The last row is a tag that
  // none of the unions lists, so its empty record name is not used.
  const Row rows[] = {
      {"TIME_STEP", "TimeStepWriteControl", "YYYYYY."},
      {"OUTPUT_TIME", "SynchronizeWithFieldOutputWriteControl", "YYYYYY."},
      {"NUMBER_OF_ITERATIONS_STEADY_STATE", "NumberIterationsWriteControl", "..Y...."},
      {"HIGH_RESOLUTION", "HighResolution", "Y...Y.Y"},
      {"MODERATE_RESOLUTION", "ModerateResolution", "Y...Y.Y"},
      {"COARSE_RESOLUTION", "CoarseResolution", "Y...Y.Y"},
      {"CUSTOM_RESOLUTION", "CustomResolution", "Y...Y.Y"},
      {"CLOCK_TIME", "", "......."},
  };
  for (const auto& row : rows) {
    for (std::size_t u = 0; u < std::size(unions); ++u) {
      SCOPED_TRACE(std::string(row.tag) + " in the " + unions[u].first + " control");
      // A tag outside the union must decode to "unknown" and not to some other record. Each
      // members string needs one character per union, because u indexes it directly.
      EXPECT_EQ(unions[u].second(row.tag), row.members[u] == 'Y' ? row.record : "unknown");
    }
  }
  // Each tag is copied into a std::string while its temporary union still exists, so the pairs do
  // not depend on those temporaries. The defaults are not uniform even among write controls, so
  // code that relies on one must look at the particular union. For the seven write-control unions,
  // each default is also a tag marked Y in the table above.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(OneOfForcesMomentsResultControlWriteControl().tag()), "CUSTOM_RESOLUTION"},
      {std::string(OneOfForceMomentCoefficientsResultControlWriteControl().tag()), "OUTPUT_TIME"},
      {std::string(OneOfAreaAverageResultControlWriteControl().tag()),
       "NUMBER_OF_ITERATIONS_STEADY_STATE"},
      {std::string(OneOfAreaIntegralResultControlWriteControl().tag()), "OUTPUT_TIME"},
      {std::string(OneOfProbePointsResultControlWriteControl().tag()), "CUSTOM_RESOLUTION"},
      {std::string(OneOfScalarTransportResultControlWriteControl().tag()), "OUTPUT_TIME"},
      {std::string(OneOfTransientResultControlWriteControl().tag()), "CUSTOM_RESOLUTION"},
      {std::string(OneOfFluidResultControlsSurfaceData().tag()), "PRESSURE_DIFFERENCE"},
      {std::string(OneOfFluidResultControlsFieldCalculations().tag()), "OPERATIVE_TEMPERATURE"},
      {std::string(OneOfSolidResultControlSolutionFields().tag()), "HEAT_FLUX"},
      {std::string(OneOfStressFieldSelectionStressType().tag()), "SIGNED_VON_MISES"},
  };
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// The same tag can name different records, or none, depending on the slot that reads it.
// "PRINCIPAL" gives a Global record in the stress and strain result items but the plain one in the
// field selections.
TEST(ResultControlsTest, EachSlotReadsATagByItsOwnUnion) {
  // The decoding runs while this array is being built, since the second member is a result and not
  // a callable. Pairs of rows show the contrasts: "TOTAL" is known to the strain item and unknown
  // to the strain selection, and "MOMENT" is known to the sum and the temporal response but not to
  // the minimum and maximum or the average.
  const HeldCase cases[] = {
      {"principal stress item", held_by_tag<OneOfStressResultControlItemStressType>("PRINCIPAL"),
       "GlobalPrincipalStressType"},
      {"principal strain item", held_by_tag<OneOfStrainResultControlItemStrainType>("PRINCIPAL"),
       "GlobalPrincipalStrainType"},
      {"total strain item", held_by_tag<OneOfStrainResultControlItemStrainType>("TOTAL"),
       "GlobalTotalStrainType"},
      {"total linear strain item",
       held_by_tag<OneOfStrainResultControlItemStrainType>("TOTAL_LINEAR"), "unknown"},
      {"principal strain selection", held_by_tag<OneOfStrainFieldSelectionStrainType>("PRINCIPAL"),
       "PrincipalStrainType"},
      {"principal stress selection", held_by_tag<OneOfStressFieldSelectionStressType>("PRINCIPAL"),
       "PrincipalStressType"},
      {"total strain selection", held_by_tag<OneOfStrainFieldSelectionStrainType>("TOTAL"),
       "unknown"},
      {"relative harmonic velocity",
       held_by_tag<OneOfHarmonicVelocityResultControlItemHarmonicVelocityType>("RELATIVE"),
       "RelativeHarmonicVelocityType"},
      {"relative displacement selection",
       held_by_tag<OneOfDisplacementFieldSelectionDisplacementType>("RELATIVE"),
       "RelativeHarmonicDisplacementFieldType"},
      {"heat flow over areas",
       held_by_tag<OneOfSolidResultControlAreaCalculation>("HEAT_FLOW_CALCULATION"),
       "HeatFlowCalculationResultControlItem"},
      {"heat flow over edges",
       held_by_tag<OneOfSolidResultControlEdgeCalculation>("HEAT_FLOW_CALCULATION"), "unknown"},
      {"heat flow over volumes",
       held_by_tag<OneOfSolidResultControlVolumeCalculation>("HEAT_FLOW_CALCULATION"), "unknown"},
      {"moment of a sum",
       held_by_tag<OneOfSumFieldsCalculationResultControlItemFieldSelection>("MOMENT"),
       "MomentFieldSelection"},
      {"moment of a temporal response",
       held_by_tag<OneOfTemporalResponseResultControlItemFieldSelection>("MOMENT"),
       "MomentFieldSelection"},
      {"moment of a minimum and maximum",
       held_by_tag<OneOfMinMaxFieldsCalculationResultControlItemFieldSelection>("MOMENT"),
       "unknown"},
      {"moment of an average",
       held_by_tag<OneOfAverageFieldsCalculationResultControlItemFieldSelection>("MOMENT"),
       "unknown"},
      {"force of a harmonic response",
       held_by_tag<OneOfHarmonicResponseResultControlItemFieldSelection>("FORCE"), "unknown"},
      {"wall heat flux calculation",
       held_by_tag<OneOfFluidResultControlsFieldCalculations>("WALL_HEAT_FLUX"),
       "FieldCalculationsWallHeatFluxResultControl"},
      {"a result type as calculation",
       held_by_tag<OneOfFluidResultControlsFieldCalculations>("VORTICITY"), "unknown"},
      {"a forces tag as surface data",
       held_by_tag<OneOfFluidResultControlsSurfaceData>("FORCES_AND_MOMENTS"), "unknown"},
      {"a fixed-temperature reference",
       held_by_tag<OneOfFieldCalculationsWallHeatFluxResultControlReferenceTemperatureResultType>(
           "REFERENCE_TEMPERATURE_HEAT_TRANSFER_COEFFICIENT"),
       "FixedTemperatureHeatTransferCoefficientResultType"},
  };
  expect_held(cases);
}

// Where a slot has a single record type there is no union to consult, so the tag does not select
// anything. It is kept as ordinary data, even when it names something else, and must come out
// again on writing.
TEST(ResultControlsTest, FixedRecordSlotsKeepTheTagTheyReceive) {
  // Probe points are always the probe-point control.
  const std::string controls_text =
      R"({"probePoints": [{"type": "AREA_AVERAGE", "name": "p1", "writeControl": )"
      R"({"type": "TIME_STEP", "writeInterval": 5}}]})";
  // The entry is tagged "AREA_AVERAGE" on purpose: decoding must still succeed and yield the
  // probe-point record.
  const auto controls = decode<FluidResultControls>(controls_text);
  // ASSERT is needed here, not EXPECT, because the following lines dereference the optional. The
  // size check likewise has to stop the test before front() is called on an empty list.
  ASSERT_TRUE(controls.probe_points());
  ASSERT_EQ(controls.probe_points()->size(), 1u);
  const ProbePointsResultControl& probe = controls.probe_points()->front();
  EXPECT_EQ(probe.type(), "AREA_AVERAGE");
  // The nested write control is still a union, so there the tag does decide: "TIME_STEP" selects
  // the time-step record even though the outer tag was ignored.
  EXPECT_EQ(held(probe.write_control()), "TimeStepWriteControl");
  // A velocity calculation's result is always the vorticity.
  const std::string velocity_text =
      R"({"type": "VELOCITY", "name": "w", "resultType": {"type": "WALL_SHEAR_STRESS"}})";
  const auto velocity = decode<FieldCalculationsVelocityResultControl>(velocity_text);
  ASSERT_TRUE(velocity.result_type());
  // Binding to this exact type makes the compiler check the slot as well; turning the field into a
  // union would stop the test from building.
  const VorticityResultType& vorticity = *velocity.result_type();
  EXPECT_EQ(vorticity.type(), "WALL_SHEAR_STRESS");
  // A displacement item's type is always the global one.
  const std::string displacement_text =
      R"({"type": "DISPLACEMENT", "displacementType": {"type": "RELATIVE", )"
      R"("complexNumber": "REAL_AND_IMAGINARY"}})";
  const auto displacement = decode<DisplacementResultControlItem>(displacement_text);
  ASSERT_TRUE(displacement.displacement_type());
  const GlobalDisplacementType& global = *displacement.displacement_type();
  // "RELATIVE" selects a different record in the displacement selection union tested above, but
  // here it is just the stored text. The complex-number field beside it must also survive, so the
  // rest of the object is read despite the foreign tag.
  EXPECT_EQ(global.type(), "RELATIVE");
  EXPECT_EQ(global.complex_number(), "REAL_AND_IMAGINARY");

  // The first three cases close the round trip by comparing the written objects with the texts
  // they were read from, foreign tags included. An empty container writes no keys at all, so
  // absent fields are omitted and not written as null. A default union writes its tag alone, the
  // same "HEAT_FLUX" that the defaults check expects.
  const TextCase cases[] = {
      {"probe points written back", to_json_text(controls), controls_text},
      {"velocity calculation written back", to_json_text(velocity), velocity_text},
      {"displacement item written back", to_json_text(displacement), displacement_text},
      {"an empty container", to_json_text(FluidResultControls()), "{}"},
      {"a solution-field union by itself", to_json_text(OneOfSolidResultControlSolutionFields()),
       R"({"type": "HEAT_FLUX"})"},
  };
  expect_texts(cases);
}

}  // namespace
}  // namespace quorvane_sdk::models
