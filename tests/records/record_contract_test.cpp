// Records: construction, defaults, setter checks and their messages, trees and equality.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/exceptions.h"
#include "quorvane_sdk/models/advanced_comfort_criterion_settings.h"
#include "quorvane_sdk/models/create_material_request.h"
#include "quorvane_sdk/models/dimensional_function_dimensionless.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/event_log_response.h"
#include "quorvane_sdk/models/fluid_model.h"
#include "quorvane_sdk/models/forces_moments_result_control.h"
#include "quorvane_sdk/models/hex_dominant_snappy.h"
#include "quorvane_sdk/models/log_entry.h"
#include "quorvane_sdk/models/number_iterations_write_control.h"
#include "quorvane_sdk/models/plate_data.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/status.h"
#include "quorvane_sdk/models/time_step_write_control.h"
#include "quorvane_sdk/models/wind_rose.h"
#include "records/record_test_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::failure;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::validating;

// A record built with validation off whose configuration then turns it on: setters read the
// switch at the moment they run.
template <class R>
R checked_later() {
  // The configuration starts with validation off, so a record with required fields can be built
  // from an empty field set here. The record shares this object, so the flag set two lines down
  // reaches it too. The order matters: with the switch already on, construction would throw for a
  // missing required field before any setter ran.
  auto cfg = std::make_shared<Configuration>();
  R r({}, cfg);
  cfg->client_side_validation = true;
  return r;
}

// Each call gives a new record without its required `properties`, which construction under a
// validating configuration would refuse. A failure in a case that uses it therefore comes from
// `set_name`.
CreateMaterialRequest material_request() { return checked_later<CreateMaterialRequest>(); }

// Sets the two output forms side by side. The tree from `to_dict` uses field names and keeps an
// unset field as null, while `to_json_text` uses the wire names and leaves the unset field out.
// The exact strings also pin key order and spacing.
TEST(RecordContractTest, DefaultsAndTrees) {
  NumberIterationsWriteControl w;
  EXPECT_EQ(w.type(), "NUMBER_OF_ITERATIONS_STEADY_STATE");
  EXPECT_FALSE(w.write_interval());
  EXPECT_EQ(w.to_dict().dump(),
            R"({"type":"NUMBER_OF_ITERATIONS_STEADY_STATE","write_interval":null})");
  EXPECT_EQ(to_json_text(w), R"({"type": "NUMBER_OF_ITERATIONS_STEADY_STATE"})");
  EXPECT_EQ(to_json_text(TimeStepWriteControl({.write_interval = 10})),
            R"({"type": "TIME_STEP", "writeInterval": 10})");
  EXPECT_EQ(SimulationSpec().version(), "20.0");
  EXPECT_EQ(to_json_text(FluidModel()), "{}");
}

// Messages are compared whole, so punctuation counts: allowed units are quoted, allowed numbers
// and the exposure categories are not. Null has two wordings, `must not be None` for a required
// field and `(None), must be one of` for a field with a list of allowed values.
TEST(RecordContractTest, ValidationMessages) {
  const auto cfg = validating();
  const MessageCase cases[] = {
      {"bound inclusive minimum",
       [&] { NumberIterationsWriteControl({}, cfg).set_write_interval(0); },
       "Invalid value for `write_interval`, must be a value greater than or equal to `1`"},
      {"required", [&] { TimeStepWriteControl({}, cfg).set_type(std::nullopt); },
       "Invalid value for `type`, must not be `None`"},
      {"required at construction", [&] { EventLogResponse({}, cfg); },
       "Invalid value for `entries`, must not be `None`"},
      {"allowed whole numbers", [&] { HexDominantSnappy({}, cfg).set_num_of_processors(3); },
       "Invalid value for `num_of_processors` (3), must be one of [-1, 4, 8, 16, 32, 64, 96]"},
      {"allowed values refuse null",
       [&] { HexDominantSnappy({}, cfg).set_num_of_processors(std::nullopt); },
       "Invalid value for `num_of_processors` (None), must be one of [-1, 4, 8, 16, 32, 64, 96]"},
      {"allowed unit texts",
       [&] { DimensionalFunctionPressure({.unit = "Pa"}, cfg).set_unit("pa"); },
       "Invalid value for `unit` (pa), must be one of ['Pa', 'lbf/in²', 'kPa', 'MPa', 'bar', "
       "'mbar', 'mH2O']"},
      {"list items",
       [&] {
         // Of the four items only EC1 is allowed. EC9 is given twice, yet the expected message
         // names it once, hence `[EC9, X]`.
         WindRose({}, cfg).set_exposure_categories(
             std::vector<std::string>{"EC1", "EC9", "X", "EC9"});
       },
       "Invalid values for `exposure_categories` [EC9, X], must be a subset of [EC1, EC2, EC3, "
       "EC4, EC5, EC6]"},
      {"exclusive minimum quoted as written",
       [&] { FluidModel({}, cfg).set_turbulent_schmidt_number(1e-12); },
       "Invalid value for `turbulent_schmidt_number`, must be a value greater than `1.0E-12`"},
      {"pattern", [&] { material_request().set_name(" \t "); },
       "Invalid value for `name`, must be a follow pattern or equal to `/^(?!\\s*$).+/`"},
  };
  expect_messages(cases);
}

TEST(RecordContractTest, AcceptedValuesWithValidationOn) {
  // Probes the passing side of the lower bound: 1 is the inclusive minimum itself, null is not
  // measured against it, and INT64_MAX shows that this field has no upper limit.
  const auto cfg = validating();
  NumberIterationsWriteControl w({}, cfg);
  EXPECT_NO_THROW(w.set_write_interval(1));
  EXPECT_NO_THROW(w.set_write_interval(std::nullopt));
  EXPECT_NO_THROW(w.set_write_interval(INT64_MAX));
  EXPECT_NO_THROW(DimensionalFunctionDimensionless({.unit = ""}, cfg));
  // The empty text is an allowed unit here but a dash is not. This asks only that some value error
  // is thrown, not for its wording.
  EXPECT_NE(failure([&] { DimensionalFunctionDimensionless({.unit = "-"}, cfg); }), "no failure");
  EXPECT_NO_THROW(DimensionalFunctionPressure({.unit = "mH2O"}, cfg));
  // The product is about 1.01e-12, one per cent above the exclusive minimum; 1e-12 itself is
  // refused in the message test.
  EXPECT_NO_THROW(FluidModel({}, cfg).set_turbulent_schmidt_number(1.0000000000000001e-12 * 1.01));
  // Patterns: a name that is not all blanks passes, also with a trailing newline and when long.
  EXPECT_NO_THROW(material_request().set_name("Steel\n"));
  // Long input has to pass too. A matcher that recurses once per character, as some regex engines
  // do, could exhaust the stack here.
  EXPECT_NO_THROW(material_request().set_name(std::string(100000, 'a')));
  EXPECT_NE(failure([] { material_request().set_name(""); }), "no failure");
}

TEST(RecordContractTest, NamePatternsTakeASpaceOrATabAsTheirBlank) {
  // In PCRE `\h` also matches the no-break space and the em space. The check reads it more
  // narrowly, as a space or a tab, so a general regex engine put in its place would accept two
  // names that must fail.
  const std::string refused =
      "Invalid value for `name`, must be a follow pattern or equal to "
      "`/^[A-Za-z()][-+0-9a-zA-Z_()\\h]{0,199}$/`";
  const MessageCase cases[] = {
      {"space", [] { checked_later<ForcesMomentsResultControl>().set_name("A B"); }},
      {"tab", [] { checked_later<ForcesMomentsResultControl>().set_name("A\tB"); }},
      {"no-break space", [] { checked_later<ForcesMomentsResultControl>().set_name("A\u00A0B"); },
       refused},
      {"em space", [] { checked_later<ForcesMomentsResultControl>().set_name("A\u2003B"); },
       refused},
  };
  expect_messages(cases);
}

// Ordered comparisons with NaN are false, and the setters let it through as a value that breaks no
// bound. The 1.5 case shows that the same field's check is active, so the NaN cases do not pass
// merely because validation is off.
TEST(RecordContractTest, NaNPassesEveryBound) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const auto cfg = validating();
  const MessageCase cases[] = {
      {"exclusive minimum and maximum", [&] { PlateData({}, cfg).set_free_area_ratio(nan); }},
      {"exclusive minimum",
       [&] { AdvancedComfortCriterionSettings({}, cfg).set_gust_factor(nan); }},
      {"exclusive minimum quoted as written",
       [&] { FluidModel({}, cfg).set_turbulent_schmidt_number(nan); }},
      {"beyond the maximum", [&] { PlateData({}, cfg).set_free_area_ratio(1.5); },
       "Invalid value for `free_area_ratio`, must be a value less than or equal to `1`"},
  };
  expect_messages(cases);
  // Encoding still refuses it.
  EXPECT_THROW(to_json_text(PlateData({.free_area_ratio = nan})), ApiValueError);
}

TEST(RecordContractTest, FailedSetterKeepsThePreviousValue) {
  NumberIterationsWriteControl w({.write_interval = 5}, validating());
  // The check has to come before the store: -5 is refused and the 5 given at construction must
  // still be there.
  EXPECT_THROW(w.set_write_interval(-5), std::invalid_argument);
  EXPECT_EQ(w.write_interval(), 5);
}

TEST(RecordContractTest, ValidationOffStoresAnything) {
  NumberIterationsWriteControl w;
  // Setters return the record, so they chain. With no validating configuration both a negative
  // interval and a null required tag are stored, and the null `type` is then left out of the JSON
  // text.
  w.set_write_interval(-5).set_type(std::nullopt);
  EXPECT_EQ(w.write_interval(), -5);
  EXPECT_EQ(to_json_text(w), R"({"writeInterval": -5})");
}

TEST(RecordContractTest, EqualityIgnoresConfiguration) {
  EXPECT_EQ(NumberIterationsWriteControl({.write_interval = 3}),
            NumberIterationsWriteControl({.write_interval = 3}, validating()));
  EXPECT_FALSE(NumberIterationsWriteControl({.write_interval = 3}) ==
               NumberIterationsWriteControl({.write_interval = 4}));
  EXPECT_EQ(DimensionalFunctionPressure({.unit = "Pa"}).to_str(), "{'unit': 'Pa', 'value': None}");
}

TEST(RecordContractTest, EnumerationRecordsOfferTheirTexts) {
  EXPECT_EQ(Status::allowable_values.size(), 6u);
  EXPECT_EQ(Status::kRUNNING, "RUNNING");
  // An enumeration record has no fields of its own, so its tree is an empty object; its texts are
  // static members.
  EXPECT_EQ(Status().to_dict().dump(), "{}");
  // A field typed by an enumeration record holds the text, any text.
  const auto entry = deserialize<LogEntry>(std::string_view(R"({"severity": "NOT_A_SEVERITY"})"));
  EXPECT_EQ(entry->severity(), "NOT_A_SEVERITY");
}

TEST(RecordContractTest, MetadataMaps) {
  // Both maps are lists of pairs in field order, so index 1 is `write_interval` in each: one pairs
  // the field name with its type, the other with its wire name.
  const auto types = NumberIterationsWriteControl::openapi_types();
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[1].first, "write_interval");
  EXPECT_EQ(types[1].second, "int");
  EXPECT_EQ(NumberIterationsWriteControl::attribute_map()[1].second, "writeInterval");
  EXPECT_FALSE(NumberIterationsWriteControl().discriminator());
}

}  // namespace
}  // namespace quorvane_sdk::models
