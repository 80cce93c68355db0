// Families: members chosen by tag, unknown tags and undeclared keys kept and written back.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/exceptions.h"
#include "quorvane_sdk/logging.h"
#include "quorvane_sdk/models/algorithm.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/constant_function.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/dimensional_function_thermal_conductivity.h"
#include "quorvane_sdk/models/dimensional_vector_length.h"
#include "quorvane_sdk/models/expression_function.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_solid_body_motions.h"
#include "quorvane_sdk/models/one_of_dimensional_function_pressure_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_thermal_conductivity_value.h"
#include "quorvane_sdk/models/one_of_field_change_retiming_event_field_selection.h"
#include "quorvane_sdk/models/one_of_fluid_solvers_pressure_solver.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_write_control_definition.h"
#include "quorvane_sdk/models/polynomial_function.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/table_defined_function.h"
#include "records/record_test_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::held;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::validating;

// The member supplies its own tag, so the caller never writes one. The integer 0 stays 0 in the
// text, unlike a decoded number, which becomes a double and is written as 0.0.
TEST(FamilyTest, MemberWrittenWithItsOwnTag) {
  const DimensionalFunctionPressure p({.value = ConstantFunction({.value = 0}), .unit = "Pa"});
  EXPECT_EQ(to_json_text(p), R"({"value": {"type": "CONSTANT", "value": 0}, "unit": "Pa"})");
  EXPECT_EQ(p.to_dict()["value"].dump(), R"({"type":"CONSTANT","value":0})");
}

TEST(FamilyTest, DecodesTheMemberThatTheTagSelects) {
  // The raw strings use the delimiter j because the unit "W/(m·K)" ends in a parenthesis followed
  // by a quote, which would close a plain raw string too early.
  const auto c = decode<DimensionalFunctionThermalConductivity>(
      R"j({"value": {"type": "POLYNOMIAL", "coefficients": [1, 2], "parameterBaseUnit": "K"}, )j"
      R"j("unit": "W/(m·K)"})j");
  const auto* poly = c.value()->get_if<PolynomialFunction>();
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(poly->parameter_base_unit(), "K");
  ASSERT_EQ(poly->coefficients()->size(), 2u);
  EXPECT_FALSE((*poly->coefficients())[0].is_whole());  // a decoded 1 is 1.0
  EXPECT_EQ(c.value()->tag(), "POLYNOMIAL");
  EXPECT_EQ(to_json_text(c),
            "{\"value\": {\"type\": \"POLYNOMIAL\", \"coefficients\": [1.0, 2.0], "
            "\"parameterBaseUnit\": \"K\"}, \"unit\": \"W/(m\\u00b7K)\"}");
}

// Shows how the order changes on rewriting: "extra" comes first in the input and last in the
// output, and "label" moves behind the member's type and value.
TEST(FamilyTest, UndeclaredKeysAreWrittenBackAfterTheFields) {
  const auto p = decode<DimensionalFunctionPressure>(
      R"({"extra": {"a": [1, 2.5, null]}, "value": {"label": "x", "type": "CONSTANT", "value": 5}, "unit": "Pa"})");
  const auto* c = p.value()->get_if<ConstantFunction>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value()->value(), 5.0);
  // Only declared numbers are converted: the value 5 becomes 5.0, while the 1 inside "extra" keeps
  // its integer form.
  EXPECT_EQ(to_json_text(p),
            R"({"value": {"type": "CONSTANT", "value": 5.0, "label": "x"}, "unit": "Pa", )"
            R"("extra": {"a": [1, 2.5, null]}})");
  // Undeclared keys take no part in equality.
  EXPECT_EQ(p, decode<DimensionalFunctionPressure>(
                   R"({"value": {"type": "CONSTANT", "value": 5}, "unit": "Pa"})"));
}

// An unlisted tag keeps the whole object as received. "knots" stays ahead of "type" and its
// numbers stay 1 and 2, where a known member would put its tag first and write 1.0 and 2.0.
TEST(FamilyTest, UnknownTagIsKeptAndWrittenBackUnchanged) {
  const auto p = decode<DimensionalFunctionPressure>(
      R"({"value": {"knots": [1, 2], "type": "SPLINE", "nested": {"x": "\u00e9"}}, "unit": "Pa"})");
  ASSERT_TRUE(p.value()->is_unknown());
  EXPECT_EQ(p.value()->tag(), "SPLINE");
  // TableDefinedFunction is what this union holds when built without a tag, so the null result
  // also shows that an unlisted tag does not fall back to that default.
  EXPECT_EQ(p.value()->get_if<TableDefinedFunction>(), nullptr);
  EXPECT_EQ(
      to_json_text(p),
      R"({"value": {"knots": [1, 2], "type": "SPLINE", "nested": {"x": "\u00e9"}}, "unit": "Pa"})");
}

// A missing tag is an error, unlike an unlisted one, because without it there is nothing to select
// a member by or to report as the tag.
TEST(FamilyTest, MissingTagFailsNamingTheTagKey) {
  try {
    deserialize<DimensionalFunctionPressure>(std::string_view(R"({"value": {"value": 1}})"));
    FAIL() << "no failure";
  } catch (const std::out_of_range& e) {
    // The message is the bare key and nothing else, hence the exact comparison.
    EXPECT_STREQ(e.what(), "type");
  }
  // The lookup by itself fails in the same way as the full decode, and for a listed tag it returns
  // the record's name, not the tag.
  EXPECT_THROW(OneOfDimensionalFunctionPressureValue::get_real_child_model(Json::object()),
               std::out_of_range);
  EXPECT_EQ(OneOfDimensionalFunctionPressureValue::get_real_child_model({{"type", "EXPRESSION"}}),
            "ExpressionFunction");
}

// The union can be built under its own name from one flat set of fields, with the tag deciding
// which member it then holds.
TEST(FamilyTest, BuiltUnderTheUnionsName) {
  // Without a tag: the last member of the tag map.
  const OneOfDimensionalFunctionPressureValue none;
  EXPECT_TRUE(none.holds<TableDefinedFunction>());
  EXPECT_EQ(to_json_text(none), R"({"type": "TABLE_DEFINED"})");

  // Every field given belongs to the polynomial member, so the result is written just as that
  // member would be. The coefficient 1 stays whole because it was built here and not decoded.
  const OneOfDimensionalFunctionPressureValue poly({.type = "POLYNOMIAL",
                                                    .coefficients = std::vector<Number>{1, 2.5},
                                                    .parameter_base_unit = "K"});
  EXPECT_EQ(to_json_text(poly),
            R"({"type": "POLYNOMIAL", "coefficients": [1, 2.5], "parameterBaseUnit": "K"})");
}

// What a union record built by itself holds: the member that its tag names when every field
// given belongs to that member, else an object in the union record's field order.
TEST(FamilyTest, UnionRecordHoldsTheNamedMemberOrAnObjectAsGiven) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto cfg = validating();
  // The build step is a function so that each value is made inside the loop, under its own trace,
  // and not while the table is being filled.
  struct Case {
    const char* name;
    std::function<std::string()> build;  // the value's JSON text
    std::string json;
    std::string held;
  };
  using Pressure = OneOfDimensionalFunctionPressureValue;
  using WriteControl = OneOfSolidSimulationControlWriteControlDefinition;
  // The held value's name and text; the text, decoded as any received object, is written back
  // unchanged.
  const auto built = [](auto value) {
    using U = decltype(value);
    // Generic over the union type, so one helper serves every case. It returns the held name and
    // the text in one string, for example "unknown {"type": "CUSTOM_MESHER"}", and the loop
    // compares that with the two expected parts joined in the same way.
    const std::string text = to_json_text(value);
    EXPECT_EQ(to_json_text(decode<U>(text)), text);
    return held(value) + " " + text;
  };
  const Case cases[] = {
      {"member built from the union's checked values, not checked again",
       [&] {
         // The validating configuration is passed only in this case, so the union's checks run on
         // the values before the member is made from them.
         return built(
             OneOfFluidSolversPressureSolver({.type = "GAMG", .smoother = "SYMGAUSSSEIDEL"}, cfg));
       },
       R"({"type": "GAMG", "smoother": "SYMGAUSSSEIDEL"})", "GAMGSolver"},
      {"tag the family does not list",
       [&] { return built(Algorithm(Algorithm::Fields{.type = "CUSTOM_MESHER"})); },
       R"({"type": "CUSTOM_MESHER"})", "unknown"},
      {"default tag without the given field",
       [&] { return built(WriteControl({.write_interval = 5})); },
       R"({"type": "USER_DEFINED_V21", "writeInterval": 5})", "unknown"},
      {"fields of two members in the union record's order",
       [&] {
         // "coefficients" does not belong to the constant member, so the tag alone is not enough
         // to choose it. The fields are kept as an object, in the union's order and not in one
         // member's.
         return built(Pressure({.type = "CONSTANT",
                                .value = 1.5,
                                .coefficients = std::vector<Number>{1},
                                .label = "x"}));
       },
       R"({"type": "CONSTANT", "value": 1.5, "coefficients": [1], "label": "x"})", "unknown"},
      {"field of another member",
       [&] {
         // The tag is listed and the smoother is a field of the union, but not of the member that
         // PCG names, so the value is held as an object.
         return built(OneOfFluidSolversPressureSolver({.type = "PCG", .smoother = "GAUSSSEIDEL"}));
       },
       R"({"type": "PCG", "smoother": "GAUSSSEIDEL"})", "unknown"},
      {"field of the member's name but of another type",
       [&] {
         // Here the name matches a field of the member but the type, a length vector, does not.
         // Matching by name alone would force a value into a field that cannot hold it.
         return built(OneOfAdvancedConceptsSolidBodyMotions(
             {.type = "OSCILLATING_ROTATING_MOTION",
              .amplitude = DimensionalVectorLength({.unit = "m"})}));
       },
       R"({"type": "OSCILLATING_ROTATING_MOTION", "amplitude": {"unit": "m"}})", "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.build(), c.held + " " + c.json);
  }
  // Built with NaN: held, and refused when it is sent.
  const Pressure odd({.type = "NOPE", .value = nan});
  // The tag NOPE is not listed, so the value is held as an object. Building it with NaN does not
  // throw; the failure comes on writing, as JSON has no form for NaN.
  EXPECT_TRUE(odd.is_unknown());
  EXPECT_THROW(to_json_text(odd), ApiValueError);
}

// Like every record built without a configuration, a union record constructs a default one,
// which turns the process-wide debug state off, whatever value it then holds.
TEST(FamilyTest, UnionRecordBuiltWithoutConfigurationTurnsDebugOff) {
  // One case ends as a real member and the other as an object, so both ways through the union's
  // constructor are covered.
  const struct {
    const char* name;
    std::function<bool()> build;  // whether the value is held as an object
  } cases[] = {
      {"the member its tag names",
       [] { return OneOfFluidSolversPressureSolver({.type = "GAMG"}).is_unknown(); }},
      {"an object as given",
       [] { return Algorithm(Algorithm::Fields{.type = "CUSTOM_MESHER"}).is_unknown(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Configuration configuration;
    // Debug is turned on again for each case, so finding it off afterwards can only be the effect
    // of the build in that same pass.
    configuration.set_debug(true);
    // The result is dropped on purpose; only the side effect of constructing the value matters
    // here.
    c.build();
    EXPECT_FALSE(logging::wire_trace());
    EXPECT_EQ(logging::get_logger(logging::kPackageLoggerName)->level(), logging::Level::kWarning);
    // The debug state is shared by the whole process. The checks above are non-fatal, so this line
    // is reached even when they fail, and later tests do not inherit the debug state.
    configuration.set_debug(false);
  }
}

// The checks of a union record built by itself: each field's from the last member that declares
// it, only with validation on; the tag is checked for absence only.
TEST(FamilyTest, UnionRecordChecksWithTheRulesOfTheLastMemberThatDeclaresAField) {
  const auto cfg = validating();
  // In each case but the last, the configuration with validation on is passed explicitly; the last
  // leaves it out.
  const MessageCase cases[] = {
      {"the member's own list is not the union's",
       [&] {
         // The tag names the displacement member, yet "X" is refused with the list V1 to V3: the
         // union has one rule for each field and does not look at the tag to choose it.
         OneOfFieldChangeRetimingEventFieldSelection(
             {.type = "DISPLACEMENT", .component_selection = "X"}, cfg);
       },
       "Invalid value for `component_selection` (X), must be one of ['V1', 'V2', 'V3']"},
      {"a bound of the union",
       [&] { OneOfSolidSimulationControlWriteControlDefinition({.write_interval = 0}, cfg); },
       "Invalid value for `write_interval`, must be a value greater than or equal to `1`"},
      {"required by one member, so by the union",
       [&] { OneOfDimensionalFunctionPressureValue({.type = "CONSTANT", .value = 1}, cfg); },
       "Invalid value for `parameter_base_unit`, must not be `None`"},
      {"any tag text", [&] { Algorithm(Algorithm::Fields{.type = "CUSTOM_MESHER"}, cfg); }},
      {"nothing with validation off",
       [] {
         // "W" is outside the list quoted in the first case, and the interval 0 below is under the
         // bound of 1. Both are accepted because no validating configuration is given.
         OneOfFieldChangeRetimingEventFieldSelection(
             {.type = "DISPLACEMENT", .component_selection = "W"});
         OneOfSolidSimulationControlWriteControlDefinition({.write_interval = 0});
       }},
  };
  expect_messages(cases);
}

// The input already has its declared fields in written order, the unknown key last and no declared
// number, so it must come back character for character. Inside the unknown model, "x" stays 1 and
// does not become 1.0.
TEST(FamilyTest, SpecReadBackKeepsUnknownKeysAndTags) {
  const std::string text =
      R"({"name": "S", "version": "20.0", "geometryId": "g", "model": {"type": "FUTURE_ANALYSIS", "x": 1}, "futureKey": [true]})";
  const auto spec = decode<SimulationSpec>(text);
  // Fatal, because the next line dereferences the model.
  ASSERT_TRUE(spec.model());
  EXPECT_TRUE(spec.model()->is_unknown());
  EXPECT_EQ(to_json_text(spec), text);
}

}  // namespace
}  // namespace quorvane_sdk::models
