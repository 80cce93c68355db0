// Encoding: JSON text form, float notation, date-times, non-ASCII texts, NaN refused.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/exceptions.h"
#include "quorvane_sdk/models/dimensional_kinematic_viscosity.h"
#include "quorvane_sdk/models/dimensional_temperature.h"
#include "quorvane_sdk/models/project.h"
#include "quorvane_sdk/models/topological_reference.h"

namespace quorvane_sdk {
namespace {

using models::DimensionalKinematicViscosity;

// Pins the exact JSON text the codec writes for numbers, strings, records and date-times, and the
// values it refuses with ApiValueError. to_json_text puts a blank after colons, while
// sanitize_for_serialization and to_dict return a tree whose dump() has none, so the expected
// strings of the two routes differ in spacing.
TEST(EncodeTest, FloatsInTheirShortestNotation) {
  struct Case {
    Number n;
    const char* text;
  };
  // Whole and floating values stay apart: 5 gives 5, but 5.0 gives 5.0. Plain notation reaches
  // from 1e-4 up to 1e15; 1e-5 and 1e16 take an exponent of at least two digits.
  const Case cases[] = {{0, "0"},
                        {5, "5"},
                        {5.0, "5.0"},
                        {0.1, "0.1"},
                        {1e-12, "1e-12"},
                        {1e-5, "1e-05"},
                        {1e-4, "0.0001"},
                        {1e16, "1e+16"},
                        {1e15, "1000000000000000.0"},
                        {-2.5e-300, "-2.5e-300"},
                        {123.456, "123.456"},
                        {1.7976931348623157e308, "1.7976931348623157e+308"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(to_json_text(DimensionalKinematicViscosity({.value = c.n})),
              std::string(R"({"value": )") + c.text + "}");
  }
}

TEST(EncodeTest, UnitsWrittenAsAsciiEscapes) {
  EXPECT_EQ(to_json_text(DimensionalKinematicViscosity({.value = 1, .unit = "m²/s"})),
            R"({"value": 1, "unit": "m\u00b2/s"})");
  EXPECT_EQ(to_json_text(models::DimensionalTemperature({.unit = "°C"})), R"({"unit": "\u00b0C"})");
  // The emoji lies above U+FFFF, so it becomes a surrogate pair, d83d then de00. DEL (0x7f) is
  // escaped too, though JSON would let it stand raw.
  EXPECT_EQ(to_json_text(std::string("Ω \"q\" \\ \n\x01\x7f 😀")),
            R"("\u03a9 \"q\" \\ \n\u0001\u007f \ud83d\ude00")");
}

TEST(EncodeTest, InvalidUtf8IsRefused) {
  EXPECT_THROW(to_json_text(std::string("a\xff")), ApiValueError);
}

TEST(EncodeTest, NanAndInfinityAreRefusedNamingTheField) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
    const DimensionalKinematicViscosity v({.value = bad, .unit = "m²/s"});
    try {
      to_json_text(v);
      // FAIL returns from the test body, so infinity is not tried once NaN has been let through.
      FAIL() << "no failure";
    } catch (const ApiValueError& e) {
      EXPECT_NE(std::string(e.what()).find("`value`"), std::string::npos) << e.what();
    }
    EXPECT_THROW(sanitize_for_serialization(v), ApiValueError);
  }
}

TEST(EncodeTest, SanitizedTreeUsesJsonKeysAndLeavesOutNulls) {
  const models::TopologicalReference t(
      {.entities = std::vector<std::string>{"A", "B"}, .sets = std::vector<std::string>{}});
  EXPECT_EQ(sanitize_for_serialization(t).dump(), R"({"entities":["A","B"],"sets":[]})");
  EXPECT_EQ(t.to_dict().dump(), R"({"entities":["A","B"],"sets":[]})");
  EXPECT_EQ(to_json_text(models::TopologicalReference()), "{}");
  // Unset lists differ by route: to_dict shows them as null, the text form drops them. An empty
  // list counts as set and stays [].
  EXPECT_EQ(models::TopologicalReference().to_dict().dump(), R"({"entities":null,"sets":null})");
}

TEST(EncodeTest, DateTimesAsIsoText) {
  struct Case {
    DateTime t;
    const char* text;
  };
  // The last member is the UTC offset in seconds: -19800 gives -05:30, 3601 needs a seconds part,
  // and nullopt writes no suffix. Microseconds appear when nonzero, padded to six digits.
  const Case cases[] = {
      {{2021, 3, 4, 5, 6, 7, 0, 0}, "\"2021-03-04T05:06:07+00:00\""},
      {{2021, 3, 4, 5, 6, 7, 120, 0}, "\"2021-03-04T05:06:07.000120+00:00\""},
      {{2021, 3, 4, 5, 6, 7, 0, std::nullopt}, "\"2021-03-04T05:06:07\""},
      {{2021, 3, 4, 5, 6, 7, 0, -(5 * 3600 + 30 * 60)}, "\"2021-03-04T05:06:07-05:30\""},
      {{2021, 3, 4, 5, 6, 7, 0, 3600 + 1}, "\"2021-03-04T05:06:07+01:00:01\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(to_json_text(c.t), c.text);
  }
  models::Project p;
  p.set_created_at(DateTime{2021, 3, 4, 5, 6, 7, 0, 0});
  EXPECT_NE(to_json_text(p).find(R"("createdAt": "2021-03-04T05:06:07+00:00")"), std::string::npos);
}

TEST(EncodeTest, DateTimesOutOfRangeAreWrittenWholeAndNotReadBack) {
  const int big = 123456789;
  // INT_MIN seconds is 596523 h 14 min 8 s below zero; its magnitude does not fit in an int.
  const DateTime t{big, big, big, big, big, big, big, INT_MIN};
  const std::string text = to_json_text(t);
  EXPECT_EQ(text,
            "\"123456789-123456789-123456789T123456789:123456789:123456789.123456789"
            "-596523:14:08\"");
  EXPECT_THROW(deserialize<DateTime>(std::string_view(text)), ApiException);
  EXPECT_EQ(to_json_text(Date{-1, 0, 100}), "\"-001-00-100\"");
}

}  // namespace
}  // namespace quorvane_sdk
