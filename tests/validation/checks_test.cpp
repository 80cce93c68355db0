// Setter checks on hand-made field descriptors: allowed whole numbers, patterns, bounds.
#include "validation/checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace quorvane_sdk::detail {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The message of the value error that checking `value` against `field` gives, or "no failure".
std::string checked(const FieldDesc& field, std::optional<Number> value) {
  try {
    check_value(field, &value);
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
  return "no failure";
}

TEST(ChecksTest, AllowedWholeNumbersTakeOnlyWholeDoublesInRange) {
  static constexpr std::int64_t kCounts[] = {INT64_MIN, 4, 8};
  static constexpr Checks kListed{.enum_ints = kCounts, .enum_int_count = 3};
  static const FieldDesc kCount{"count", "count", &kFloatType, 0, false, nullptr, &kListed};
  const std::string refused = "), must be one of [-9223372036854775808, 4, 8]";
  struct Case {
    double value;
    bool listed;
  };
  const Case cases[] = {
      {4.0, true},    {-0x1p63, true}, {4.5, false},   {kNaN, false},   {kInf, false},
      {-kInf, false}, {0x1p63, false}, {1e300, false}, {-1e300, false}, {-0x1p64, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const std::string message = checked(kCount, Number(c.value));
    if (c.listed) {
      EXPECT_EQ(message, "no failure");
    } else {
      EXPECT_NE(message.find(refused), std::string::npos) << message;
    }
  }
  EXPECT_EQ(checked(kCount, Number(8)), "no failure");
}

TEST(ChecksTest, HorizontalBlankIsASpaceOrATab) {
  struct Case {
    const char* pattern;
    const char* value;
    bool matches;
  };
  const Case cases[] = {
      {"^[A-Za-z][-0-9a-zA-Z_\\h]{0,31}$", "A b\tc", true},
      {"^[A-Za-z][-0-9a-zA-Z_\\h]{0,31}$", "A\u00A0B", false},
      {"^[A-Za-z][-0-9a-zA-Z_\\h]{0,31}$", "A\u2003B", false},
      {"^a\\hb$", "a b", true},
      {"^a\\hb$", "a\u3000b", false},
      {"^[^\\h]+$", "a\u00A0b", true},
      {"^[^\\h]+$", "a\tb", false},
      {"^[]\\h]+$", "] ]", true},
      {"^[[:alpha:]\\h]+$", "a b", true},
      {"^\\Q\\h\\E$", "\\h", true},
      // The other classes keep their Unicode meaning.
      {"^a\\sb$", "a\u00A0b", true},
      {"^(?!\\s*$).+", "\u00A0\u2003", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " on " + c.value);
    EXPECT_EQ(pattern_matches(c.pattern, c.value), c.matches);
  }
}

TEST(ChecksTest, NaNPassesEveryBound) {
  static constexpr Bound kZero{0, 0, "0"};
  static constexpr Bound kOne{1, 0, "1"};
  static constexpr Checks kInclusive{.minimum = &kZero, .maximum = &kOne};
  static constexpr Checks kExclusive{.minimum = &kZero, .exclusive_minimum = true};
  static constexpr Checks kMaximum{.maximum = &kOne};
  struct Case {
    FieldDesc field;
    double beyond;  // a value that the bound refuses
  };
  static const Case kCases[] = {
      {{"inclusive", "inclusive", &kFloatType, 0, false, nullptr, &kInclusive}, -kInf},
      {{"exclusive", "exclusive", &kFloatType, 0, false, nullptr, &kExclusive}, 0.0},
      {{"maximum", "maximum", &kFloatType, 0, false, nullptr, &kMaximum}, kInf},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.field.name);
    EXPECT_EQ(checked(c.field, Number(kNaN)), "no failure");
    EXPECT_EQ(checked(c.field, Number(-kNaN)), "no failure");
    EXPECT_NE(checked(c.field, Number(c.beyond)), "no failure");
  }
  EXPECT_EQ(checked(kCases[1].field, Number(0.0)),
            "Invalid value for `exclusive`, must be a value greater than `0`");
}

}  // namespace
}  // namespace quorvane_sdk::detail
