// Families: members chosen by tag, unknown tags and undeclared keys kept and written back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/constant_function.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/dimensional_function_thermal_conductivity.h"
#include "quorvane_sdk/models/expression_function.h"
#include "quorvane_sdk/models/one_of_dimensional_function_pressure_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_thermal_conductivity_value.h"
#include "quorvane_sdk/models/polynomial_function.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/table_defined_function.h"
#include "records/record_test_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::decode;

TEST(FamilyTest, MemberWrittenWithItsOwnTag) {
  const DimensionalFunctionPressure p({.value = ConstantFunction({.value = 0}), .unit = "Pa"});
  EXPECT_EQ(to_json_text(p), R"({"value": {"type": "CONSTANT", "value": 0}, "unit": "Pa"})");
  EXPECT_EQ(p.to_dict()["value"].dump(), R"({"type":"CONSTANT","value":0})");
}

TEST(FamilyTest, DecodesTheMemberThatTheTagSelects) {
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

TEST(FamilyTest, UndeclaredKeysAreWrittenBackAfterTheFields) {
  const auto p = decode<DimensionalFunctionPressure>(
      R"({"extra": {"a": [1, 2.5, null]}, "value": {"label": "x", "type": "CONSTANT", "value": 5}, "unit": "Pa"})");
  const auto* c = p.value()->get_if<ConstantFunction>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->value()->value(), 5.0);
  EXPECT_EQ(to_json_text(p),
            R"({"value": {"type": "CONSTANT", "value": 5.0, "label": "x"}, "unit": "Pa", )"
            R"("extra": {"a": [1, 2.5, null]}})");
  // Undeclared keys take no part in equality.
  EXPECT_EQ(p, decode<DimensionalFunctionPressure>(
                   R"({"value": {"type": "CONSTANT", "value": 5}, "unit": "Pa"})"));
}

TEST(FamilyTest, UnknownTagIsKeptAndWrittenBackUnchanged) {
  const auto p = decode<DimensionalFunctionPressure>(
      R"({"value": {"knots": [1, 2], "type": "SPLINE", "nested": {"x": "\u00e9"}}, "unit": "Pa"})");
  ASSERT_TRUE(p.value()->is_unknown());
  EXPECT_EQ(p.value()->tag(), "SPLINE");
  EXPECT_EQ(p.value()->get_if<TableDefinedFunction>(), nullptr);
  EXPECT_EQ(
      to_json_text(p),
      R"({"value": {"knots": [1, 2], "type": "SPLINE", "nested": {"x": "\u00e9"}}, "unit": "Pa"})");
}

TEST(FamilyTest, MissingTagFailsNamingTheTagKey) {
  try {
    deserialize<DimensionalFunctionPressure>(std::string_view(R"({"value": {"value": 1}})"));
    FAIL() << "no failure";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "type");
  }
  EXPECT_THROW(OneOfDimensionalFunctionPressureValue::get_real_child_model(Json::object()),
               std::out_of_range);
  EXPECT_EQ(OneOfDimensionalFunctionPressureValue::get_real_child_model({{"type", "EXPRESSION"}}),
            "ExpressionFunction");
}

TEST(FamilyTest, BuiltUnderTheUnionsName) {
  // Without a tag: the last member of the tag map.
  const OneOfDimensionalFunctionPressureValue none;
  EXPECT_TRUE(none.holds<TableDefinedFunction>());
  EXPECT_EQ(to_json_text(none), R"({"type": "TABLE_DEFINED"})");

  const OneOfDimensionalFunctionPressureValue poly({.type = "POLYNOMIAL",
                                                    .coefficients = std::vector<Number>{1, 2.5},
                                                    .parameter_base_unit = "K"});
  EXPECT_EQ(to_json_text(poly),
            R"({"type": "POLYNOMIAL", "coefficients": [1, 2.5], "parameterBaseUnit": "K"})");

  // A member's own checks only: parameter_base_unit is required in the polynomial alone.
  auto cfg = std::make_shared<Configuration>();
  cfg->client_side_validation = true;
  EXPECT_THROW(OneOfDimensionalFunctionPressureValue({.type = "POLYNOMIAL"}, cfg),
               std::invalid_argument);
  EXPECT_NO_THROW(OneOfDimensionalFunctionPressureValue({.type = "CONSTANT"}, cfg));
  // Fields of another member are refused, not dropped.
  EXPECT_THROW(OneOfDimensionalFunctionPressureValue({.type = "CONSTANT", .label = "x"}),
               std::invalid_argument);
  EXPECT_THROW(OneOfDimensionalFunctionPressureValue({.type = "NOPE"}), std::invalid_argument);
}

TEST(FamilyTest, SpecReadBackKeepsUnknownKeysAndTags) {
  const std::string text =
      R"({"name": "S", "version": "20.0", "geometryId": "g", "model": {"type": "FUTURE_ANALYSIS", "x": 1}, "futureKey": [true]})";
  const auto spec = decode<SimulationSpec>(text);
  ASSERT_TRUE(spec.model());
  EXPECT_TRUE(spec.model()->is_unknown());
  EXPECT_EQ(to_json_text(spec), text);
}

}  // namespace
}  // namespace quorvane_sdk::models
