// Shared quantities: tags read by the declaring union, unknown tags kept, absent and free
// components, per-member checks of the function unions and the stress tensor's units.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/component_vector_function.h"
#include "quorvane_sdk/models/constant_function.h"
#include "quorvane_sdk/models/dimensional_function_speed.h"
#include "quorvane_sdk/models/dimensional_partial_vector_function_length.h"
#include "quorvane_sdk/models/dimensional_vector_function_speed.h"
#include "quorvane_sdk/models/expression_function.h"
#include "quorvane_sdk/models/one_of_component_vector_function_x.h"
#include "quorvane_sdk/models/one_of_component_vector_function_y.h"
#include "quorvane_sdk/models/one_of_component_vector_function_z.h"
#include "quorvane_sdk/models/one_of_dimensional_function_density_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_speed_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_temperature_value.h"
#include "quorvane_sdk/models/one_of_dimensional_vector_function_force_value.h"
#include "quorvane_sdk/models/one_of_dimensional_vector_function_speed_value.h"
#include "quorvane_sdk/models/one_of_isotropic_plastic_hardening_poissons_ratio.h"
#include "quorvane_sdk/models/one_of_partial_vector_function_x.h"
#include "quorvane_sdk/models/one_of_partial_vector_function_y.h"
#include "quorvane_sdk/models/one_of_partial_vector_function_z.h"
#include "quorvane_sdk/models/one_of_prescribed_optional_function_value.h"
#include "quorvane_sdk/models/one_of_restricted_dimensional_function_frequency_value.h"
#include "quorvane_sdk/models/one_of_restricted_dimensional_function_time_value.h"
#include "quorvane_sdk/models/one_of_stress_tensor_pressure_sigma_xx.h"
#include "quorvane_sdk/models/one_of_stress_tensor_pressure_sigma_xz.h"
#include "quorvane_sdk/models/one_of_stress_tensor_pressure_sigma_yy.h"
#include "quorvane_sdk/models/one_of_stress_tensor_pressure_sigma_zz.h"
#include "quorvane_sdk/models/partial_vector_function.h"
#include "quorvane_sdk/models/polynomial_function.h"
#include "quorvane_sdk/models/prescribed_optional_function.h"
#include "quorvane_sdk/models/restricted_dimensional_function_time.h"
#include "quorvane_sdk/models/restricted_table_defined_function.h"
#include "quorvane_sdk/models/stress_tensor_pressure.h"
#include "quorvane_sdk/models/table_defined_function.h"
#include "quorvane_sdk/models/table_defined_vector_function.h"
#include "quorvane_sdk/models/unconstrained_optional_function.h"
#include "records/record_test_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::failure;
using quorvane_sdk::testing::held;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::validating;

// The same tag, "TABLE_DEFINED", gives a different result by slot: TableDefinedVectorFunction in
// the vector holder, TableDefinedFunction in the scalar holder and in a component, and an unknown
// value in the restricted time union. A tag therefore has a meaning only together with the field
// that declares its union.
TEST(SharedQuantitiesTest, TagIsReadAgainstTheUnionThatTheFieldDeclares) {
  const auto vector = decode<DimensionalVectorFunctionSpeed>(
      R"({"value": {"type": "COMPONENT", "x": {"type": "CONSTANT", "value": 1.5}, )"
      R"("z": {"type": "TABLE_DEFINED", "tableId": "t1", "interpolation": "LINEAR", )"
      R"("leftExtrapolation": "CONSTANT"}}, "unit": "m/s"})");
  // The pointer is read further down, in the table and again after the loop, so the decoded record
  // has to stay a named object for the whole test.
  const auto* component = vector.value()->get_if<ComponentVectorFunction>();
  // A failed cast has to stop the test here, because building the table below dereferences
  // component.
  ASSERT_NE(component, nullptr);
  const auto table_vector = decode<DimensionalVectorFunctionSpeed>(
      R"({"value": {"type": "TABLE_DEFINED", "tableId": "t2"}, "unit": "m/s"})");
  const auto scalar =
      decode<DimensionalFunctionSpeed>(R"({"value": {"type": "TABLE_DEFINED"}, "unit": "m/s"})");
  // The text has no unit and still decodes, so the row built from it looks at the tag alone.
  const auto restricted =
      decode<RestrictedDimensionalFunctionTime>(R"({"value": {"type": "TABLE_DEFINED"}})");
  const auto restricted_table = decode<RestrictedDimensionalFunctionTime>(
      R"({"value": {"type": "RESTRICTED_TABLE_DEFINED"}})");
  const auto prescribed = decode<PrescribedOptionalFunction>(
      R"({"type": "PRESCRIBED", "value": {"type": "TABLE_DEFINED"}})");
  // sigmaZZ is left out on purpose: it provides the "absent" row of the tensor, next to one
  // constant and one table component.
  const auto tensor = decode<StressTensorPressure>(
      R"({"sigmaXX": {"type": "CONSTANT", "value": 2}, "sigmaYY": {"type": "TABLE_DEFINED"}, "unit": "Pa"})");

  // The middle text is computed by held() while the array is being filled, so every lookup has
  // already run when the loop starts. The loop merely compares the results and labels them.
  struct Case {
    const char* where;
    std::string held;
    const char* record;
  };
  // held() answers with the name of the record, with "absent" for an empty slot, or with "unknown"
  // for a tag that the union does not list. Component y was left out of the text and is absent,
  // whereas the restricted holder has an object whose tag has no record there.
  const Case cases[] = {
      {"vector holder", held(table_vector.value()), "TableDefinedVectorFunction"},
      {"component x", held(component->x()), "ConstantFunction"},
      {"component y", held(component->y()), "absent"},
      {"component z", held(component->z()), "TableDefinedFunction"},
      {"scalar holder", held(scalar.value()), "TableDefinedFunction"},
      {"restricted holder", held(restricted.value()), "unknown"},
      {"restricted table", held(restricted_table.value()), "RestrictedTableDefinedFunction"},
      {"prescribed component", held(prescribed.value()), "TableDefinedFunction"},
      {"stress sigmaXX", held(tensor.sigma_xx()), "ConstantFunction"},
      {"stress sigmaYY", held(tensor.sigma_yy()), "TableDefinedFunction"},
      {"stress sigmaZZ", held(tensor.sigma_zz()), "absent"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(c.held, c.record);
  }
  // "CONSTANT" as an extrapolation mode is text, not a tag.
  const auto* z = component->z()->get_if<TableDefinedFunction>();
  // An EXPECT would carry on after a null pointer and the next line would dereference it, so this
  // check is an ASSERT.
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->interpolation(), "LINEAR");
  EXPECT_EQ(z->left_extrapolation(), "CONSTANT");
}

// A known record keeps keys it does not declare apart from its fields. They show up in the written
// text, but neither in to_dict() nor in a comparison.
TEST(SharedQuantitiesTest, KeysOfAnotherTableKindAreNotFieldsButTravelBack) {
  // The vector table has no interpolation: the key is not read into a field, and it goes back
  // after the record's own fields.
  const auto v = decode<DimensionalVectorFunctionSpeed>(
      R"({"value": {"type": "TABLE_DEFINED", "interpolation": "LINEAR", "tableId": "t2"}, "unit": "m/s"})");
  const auto* table = v.value()->get_if<TableDefinedVectorFunction>();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->table_id(), "t2");
  // to_dict() covers the declared fields, which is why the extra key is missing here although
  // to_json_text() writes it just below.
  EXPECT_FALSE(table->to_dict().contains("interpolation"));
  EXPECT_EQ(
      to_json_text(v),
      R"({"value": {"type": "TABLE_DEFINED", "tableId": "t2", "interpolation": "LINEAR"}, "unit": "m/s"})");
  // Equality ignores the extra key: v carries "interpolation", the other record was decoded
  // without it, and the two still compare equal.
  EXPECT_EQ(v, decode<DimensionalVectorFunctionSpeed>(
                   R"({"value": {"type": "TABLE_DEFINED", "tableId": "t2"}, "unit": "m/s"})"));
}

// For a tag outside its list the union keeps the object as raw JSON, nested arrays included, so
// that a text from a wider union survives decoding and writing.
TEST(SharedQuantitiesTest, TagUnknownToARestrictedUnionIsKeptAndWrittenBackUnchanged) {
  // The key order matters in this text, because it is compared with the output character by
  // character. Unlike in a known record, no key is moved behind the others.
  const std::string text =
      R"({"value": {"type": "TABLE_DEFINED", "tableId": "t1", "resultIndex": [2], )"
      R"("interpolation": "LINEAR", "independentVariables": [{"reference": 1, "unit": "s"}]}, )"
      R"("unit": "s"})";
  const auto r = decode<RestrictedDimensionalFunctionTime>(text);
  // The lines below dereference the optional, so a missing value has to end the test here.
  ASSERT_TRUE(r.value());
  EXPECT_TRUE(r.value()->is_unknown());
  // The tag stays readable even though no record was chosen for it, so a caller can still tell
  // what arrived.
  EXPECT_EQ(r.value()->tag(), "TABLE_DEFINED");
  EXPECT_FALSE(r.value()->holds<RestrictedTableDefinedFunction>());
  EXPECT_EQ(to_json_text(r), text);
  // Two separate decodes of one text are equal, so unknown values are compared by content and not
  // by identity.
  EXPECT_EQ(r, decode<RestrictedDimensionalFunctionTime>(text));
  EXPECT_FALSE(r == decode<RestrictedDimensionalFunctionTime>(
                        R"({"value": {"type": "TABLE_DEFINED", "tableId": "t9"}, "unit": "s"})"));

  // The lookup goes from the tag in an object to a record name without building the record. For a
  // tag that is not listed it gives an empty result instead of throwing.
  EXPECT_FALSE(OneOfRestrictedDimensionalFunctionTimeValue::get_real_child_model(
      {{"type", "TABLE_DEFINED"}}));
  EXPECT_EQ(OneOfRestrictedDimensionalFunctionFrequencyValue::get_real_child_model(
                {{"type", "RESTRICTED_TABLE_DEFINED"}}),
            "RestrictedTableDefinedFunction");

  // A scalar table placed under the restricted union is sent as it is, tag included.
  const TableDefinedFunction scalar_table({.table_id = "t3", .interpolation = "LOGARITHMIC"});
  // from_unknown() is given plain JSON, so the scalar table is serialized first. This is the way
  // to send an object whose tag the restricted union has no member for.
  const RestrictedDimensionalFunctionTime placed(
      {.value = OneOfRestrictedDimensionalFunctionTimeValue::from_unknown(
           sanitize_for_serialization(scalar_table)),
       .unit = "s"});
  const std::string placed_text =
      R"({"value": {"type": "TABLE_DEFINED", "tableId": "t3", "interpolation": "LOGARITHMIC"}, "unit": "s"})";
  EXPECT_EQ(to_json_text(placed), placed_text);
  // Decoding the written text gives a value equal to the one built with from_unknown(), so both
  // routes end in the same unknown state.
  EXPECT_EQ(decode<RestrictedDimensionalFunctionTime>(placed_text), placed);
}

// A component can be missing, which writes no key, or free, which writes an object holding just
// its tag. The two must stay distinct through writing, decoding and comparison.
TEST(SharedQuantitiesTest, AbsentAndUnconstrainedComponentsDifferOnTheWire) {
  // The constant is 0 to show that a zero counts as set: the expected text contains "value": 0,
  // while the unset z component leaves no trace in it.
  const DimensionalPartialVectorFunctionLength held_in_x(
      {.value = PartialVectorFunction(
           {.x = PrescribedOptionalFunction({.value = ConstantFunction({.value = 0})}),
            .y = UnconstrainedOptionalFunction()}),
       .unit = "m"});
  const std::string text =
      R"({"value": {"x": {"type": "PRESCRIBED", "value": {"type": "CONSTANT", "value": 0}}, )"
      R"("y": {"type": "UNCONSTRAINED"}}, "unit": "m"})";
  EXPECT_EQ(to_json_text(held_in_x), text);

  const auto back = decode<DimensionalPartialVectorFunctionLength>(text);
  EXPECT_EQ(back, held_in_x);
  EXPECT_EQ(held(back.value()->x()), "PrescribedOptionalFunction");
  EXPECT_EQ(held(back.value()->y()), "UnconstrainedOptionalFunction");
  EXPECT_EQ(held(back.value()->z()), "absent");
  EXPECT_EQ(back.value()->to_dict()["z"], nullptr);
  // A free component consists of its tag and nothing else, also in the dictionary form.
  EXPECT_EQ(back.value()->to_dict()["y"], Json({{"type", "UNCONSTRAINED"}}));

  // Leaving y out is another vector than leaving y free.
  const PartialVectorFunction y_absent(
      {.x = PrescribedOptionalFunction({.value = ConstantFunction({.value = 0})})});
  // Both vectors prescribe x as the constant 0 and lack z, so the free y is the one difference
  // that makes them unequal.
  EXPECT_FALSE(y_absent == *back.value());
  EXPECT_EQ(to_json_text(y_absent),
            R"({"x": {"type": "PRESCRIBED", "value": {"type": "CONSTANT", "value": 0}}})");
  EXPECT_EQ(to_json_text(PartialVectorFunction()), "{}");
  // A union built with no arguments is not empty: it starts as its default member, here the free
  // component. An empty slot is expressed by leaving the field unset, as in the line above, which
  // writes "{}".
  EXPECT_EQ(to_json_text(OneOfPartialVectorFunctionZ()), R"({"type": "UNCONSTRAINED"})");

  // A free component carries no value, whatever the object holds.
  const auto free = decode<PartialVectorFunction>(
      R"({"z": {"type": "UNCONSTRAINED", "value": {"type": "CONSTANT", "value": 1}}})");
  ASSERT_TRUE(free.z()->holds<UnconstrainedOptionalFunction>());
  // The "value" given in the text is no field of the free record, so the dictionary shows the tag
  // alone.
  EXPECT_EQ(free.z()->to_dict(), Json({{"type", "UNCONSTRAINED"}}));
  // Two unions are read one inside the other: "PRESCRIBED" picks the record for x, and that
  // record's own value union then reads "EXPRESSION".
  const auto expression = decode<PartialVectorFunction>(
      R"({"x": {"type": "PRESCRIBED", "value": {"type": "EXPRESSION", "expression": "2*t"}}})");
  const auto* prescribed = expression.x()->get_if<PrescribedOptionalFunction>();
  ASSERT_NE(prescribed, nullptr);
  // The next line dereferences the result of get_if() directly, so the member has to be confirmed
  // with an ASSERT first.
  ASSERT_TRUE(prescribed->value()->holds<ExpressionFunction>());
  EXPECT_EQ(prescribed->value()->get_if<ExpressionFunction>()->expression(), "2*t");
}

// The text is compared in full. It names the field in snake case, not by its JSON key, and writes
// a missing value as `None`.
const char kBaseUnitRequired[] = "Invalid value for `parameter_base_unit`, must not be `None`";

// Built under the union's name with validation on, the union record's rules apply: it takes the
// base unit from the polynomial, so it requires one whatever the tag, and a base unit given with
// the tag of a member that has none makes it hold an object rather than that member.
template <class U>
void expect_base_unit_required_by_the_union(std::initializer_list<const char*> other_tags) {
  const auto cfg = validating();
  // Coefficients are present, so what is refused is the missing base unit and not an empty
  // polynomial.
  EXPECT_EQ(
      failure([&] { U({.type = "POLYNOMIAL", .coefficients = std::vector<Number>{1}}, cfg); }),
      kBaseUnitRequired);
  // An empty text counts as given. The rule rejects a missing base unit and does not look at the
  // content.
  EXPECT_EQ(held(U({.type = "POLYNOMIAL", .parameter_base_unit = ""}, cfg)), "PolynomialFunction");
  // Each tag is built three ways. With "CONSTANT", no base unit throws, the base unit "K" gives
  // "unknown", and the same tag without cfg gives a member. The last step proves that the union
  // lists the tag, so the "unknown" before it comes from the added base unit.
  for (const char* tag : other_tags) {
    SCOPED_TRACE(tag);
    EXPECT_EQ(failure([&] { U({.type = tag}, cfg); }), kBaseUnitRequired);
    EXPECT_EQ(held(U({.type = tag, .parameter_base_unit = "K"}, cfg)), "unknown");
    EXPECT_NE(held(U({.type = tag})), "unknown");
  }
  // Leaving out the tag as well does not lift the requirement.
  EXPECT_EQ(failure([&] { U({}, cfg); }), kBaseUnitRequired);
}

TEST(SharedQuantitiesTest, BaseUnitIsRequiredInThePolynomialMemberAndItsUnions) {
  {
    // The braces around each block end its trace, so a failure is reported under the one union
    // that was being checked.
    SCOPED_TRACE("restricted time");
    // The two restricted unions name their table "RESTRICTED_TABLE_DEFINED", the five below
    // "TABLE_DEFINED". Swapping them would break the helper's last check, which needs tags that
    // the union lists.
    expect_base_unit_required_by_the_union<OneOfRestrictedDimensionalFunctionTimeValue>(
        {"CONSTANT", "EXPRESSION", "RESTRICTED_TABLE_DEFINED"});
  }
  {
    SCOPED_TRACE("restricted frequency");
    expect_base_unit_required_by_the_union<OneOfRestrictedDimensionalFunctionFrequencyValue>(
        {"CONSTANT", "EXPRESSION", "RESTRICTED_TABLE_DEFINED"});
  }
  {
    SCOPED_TRACE("vector component");
    expect_base_unit_required_by_the_union<OneOfComponentVectorFunctionY>(
        {"CONSTANT", "EXPRESSION", "TABLE_DEFINED"});
  }
  {
    SCOPED_TRACE("prescribed component");
    expect_base_unit_required_by_the_union<OneOfPrescribedOptionalFunctionValue>(
        {"CONSTANT", "EXPRESSION", "TABLE_DEFINED"});
  }
  {
    SCOPED_TRACE("stress component");
    expect_base_unit_required_by_the_union<OneOfStressTensorPressureSigmaXZ>(
        {"CONSTANT", "EXPRESSION", "TABLE_DEFINED"});
  }
  {
    SCOPED_TRACE("Poisson's ratio");
    expect_base_unit_required_by_the_union<OneOfIsotropicPlasticHardeningPoissonsRatio>(
        {"CONSTANT", "EXPRESSION", "TABLE_DEFINED"});
  }
  {
    SCOPED_TRACE("temperature function");
    expect_base_unit_required_by_the_union<OneOfDimensionalFunctionTemperatureValue>(
        {"CONSTANT", "EXPRESSION", "TABLE_DEFINED"});
  }

  // The member record itself, and the value the failed setter leaves in place.
  const auto cfg = validating();
  EXPECT_EQ(failure([&] {
              PolynomialFunction({.coefficients = std::vector<Number>{1, 2}}, cfg);
            }),
            kBaseUnitRequired);
  // The record remembers the configuration it was built with: the setter below receives none and
  // still validates.
  PolynomialFunction p({.parameter_base_unit = "K"}, cfg);
  EXPECT_EQ(failure([&] { p.set_parameter_base_unit(std::nullopt); }), kBaseUnitRequired);
  // The setter throws before it stores anything, so the old "K" remains.
  EXPECT_EQ(p.parameter_base_unit(), "K");
  // The same fields that were refused above pass without a configuration, and the missing base
  // unit is simply left out of the text.
  const PolynomialFunction unchecked({.coefficients = std::vector<Number>{1, 2}});
  EXPECT_EQ(to_json_text(unchecked), R"({"type": "POLYNOMIAL", "coefficients": [1, 2]})");
  // The restricted union's default member is its own table kind.
  EXPECT_EQ(to_json_text(OneOfRestrictedDimensionalFunctionTimeValue(
                OneOfRestrictedDimensionalFunctionTimeValue::Fields{})),
            R"({"type": "RESTRICTED_TABLE_DEFINED"})");
}

// The table kinds share field names but not allowed texts: "LOGARITHMIC" suits the interpolation
// and not an extrapolation, and "NONE" suits an extrapolation and not the out-of-bounds mode.
TEST(SharedQuantitiesTest, TableKindsCheckTheirOwnAllowedTexts) {
  const auto cfg = validating();
  // The callables capture cfg by reference and run later, inside expect_messages(), so cfg has to
  // outlive the table.
  const MessageCase cases[] = {
      {"scalar table interpolation",
       [&] {
         // A base unit is supplied so that its absence cannot be the error reported; the
         // interpolation text is then the one thing wrong.
         OneOfDimensionalFunctionDensityValue(
             {.type = "TABLE_DEFINED", .parameter_base_unit = "K", .interpolation = "CUBIC"}, cfg);
       },
       "Invalid value for `interpolation` (CUBIC), must be one of ['LINEAR', 'LOGARITHMIC']"},
      {"scalar table out of bounds in lower case",
       [&] { TableDefinedFunction({.out_of_bounds = "clamp"}, cfg); },
       "Invalid value for `out_of_bounds` (clamp), must be one of ['CLAMP']"},
      {"scalar table extrapolation",
       [&] { TableDefinedFunction({}, cfg).set_right_extrapolation("LOGARITHMIC"); },
       "Invalid value for `right_extrapolation` (LOGARITHMIC), must be one of ['CONSTANT', "
       "'LINEAR', 'NONE']"},
      {"scalar table extrapolation null",
       [&] { TableDefinedFunction({}, cfg).set_left_extrapolation(std::nullopt); },
       "Invalid value for `left_extrapolation` (None), must be one of ['CONSTANT', 'LINEAR', "
       "'NONE']"},
      {"vector table out of bounds",
       [&] {
         // No base unit is given to this vector union, and the message is nevertheless about the
         // out-of-bounds text.
         OneOfDimensionalVectorFunctionForceValue(
             {.type = "TABLE_DEFINED", .out_of_bounds = "NONE"}, cfg);
       },
       "Invalid value for `out_of_bounds` (NONE), must be one of ['CLAMP']"},
      {"vector table record", [&] { TableDefinedVectorFunction({}, cfg).set_out_of_bounds(""); },
       "Invalid value for `out_of_bounds` (), must be one of ['CLAMP']"},
  };
  expect_messages(cases);
  // The counterpart to the refusals: one permitted text for each of the four fields has to pass
  // together.
  EXPECT_NO_THROW(OneOfDimensionalFunctionDensityValue({.type = "TABLE_DEFINED",
                                                        .parameter_base_unit = "K",
                                                        .out_of_bounds = "CLAMP",
                                                        .interpolation = "LOGARITHMIC",
                                                        .left_extrapolation = "NONE",
                                                        .right_extrapolation = "CONSTANT"},
                                                       cfg));
  // Without validation the texts are sent as given.
  EXPECT_EQ(to_json_text(TableDefinedFunction({.out_of_bounds = "clamp"})),
            R"({"type": "TABLE_DEFINED", "outOfBounds": "clamp"})");
}

// Units are compared as exact texts. Nothing is trimmed, folded to one case or converted.
TEST(SharedQuantitiesTest, StressTensorTakesThePressureUnitsOnly) {
  const auto cfg = validating();
  for (const char* unit : {"Pa", "lbf/in²", "kPa", "MPa", "bar", "mbar", "mH2O"}) {
    SCOPED_TRACE(unit);
    EXPECT_NO_THROW(StressTensorPressure({.unit = unit}, cfg));
  }
  // The message quotes the units in this fixed order, so reordering the allowed list would break
  // the comparison below.
  const std::string list = "['Pa', 'lbf/in²', 'kPa', 'MPa', 'bar', 'mbar', 'mH2O']";
  // Near misses are refused: a plain 2 instead of the superscript, lower case, a trailing blank.
  // The empty text is also treated as a wrong unit and appears as "()" in the message, not as a
  // missing one.
  for (const char* unit : {"lbf/in2", "pa", "Pa ", "psi", "N/m²", ""}) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(failure([&] { StressTensorPressure({.unit = unit}, cfg); }),
              "Invalid value for `unit` (" + std::string(unit) + "), must be one of " + list);
  }
  // A missing unit has its own message, without the list of allowed texts.
  EXPECT_EQ(failure([&] { StressTensorPressure({}, cfg); }),
            "Invalid value for `unit`, must not be `None`");
  StressTensorPressure tensor({.unit = "kPa"}, cfg);
  EXPECT_THROW(tensor.set_unit(std::nullopt), std::invalid_argument);
  // The failed setter has left the earlier unit in place.
  EXPECT_EQ(tensor.unit(), "kPa");

  // Without validation a tensor may lack its unit; unset components are left out.
  const StressTensorPressure partial({.sigma_xx = ConstantFunction({.value = 1.5})});
  EXPECT_EQ(to_json_text(partial), R"({"sigmaXX": {"type": "CONSTANT", "value": 1.5}})");
  // This spelling is refused above under validation, yet it is written as given when no
  // configuration is passed.
  EXPECT_EQ(to_json_text(StressTensorPressure({.unit = "lbf/in2"})), R"({"unit": "lbf/in2"})");

  // Components in the order xx, yy, zz, yz, xz, xy, then the one unit.
  const auto keys = StressTensorPressure::attribute_map();
  // The map is joined in iteration order, one "field=key " per entry, hence the blank at the end
  // of the expected text. A container sorted by name would put sigma_xy second and fail here.
  std::string order;
  for (const auto& [field, key] : keys) order += std::string(field) + "=" + std::string(key) + " ";
  EXPECT_EQ(order,
            "sigma_xx=sigmaXX sigma_yy=sigmaYY sigma_zz=sigmaZZ sigma_yz=sigmaYZ "
            "sigma_xz=sigmaXZ sigma_xy=sigmaXY unit=unit ");
  // A component union built with no arguments starts as a table, so it is not the same as an unset
  // component, which writes nothing.
  EXPECT_EQ(to_json_text(OneOfStressTensorPressureSigmaXX()), R"({"type": "TABLE_DEFINED"})");
}

}  // namespace
}  // namespace quorvane_sdk::models
