// The ISO 8601 duration reader: the forms it reads and the texts it refuses.
#include "Brimsel2Quorvane/duration.h"

#include <gtest/gtest.h>

#include <string>

namespace brimsel2quorvane {
namespace {

TEST(DurationTest, ReadsDaysAndTimesInSeconds) {
  const struct {
    const char* text;
    double seconds;
  } cases[] = {
      {"PT1H", 3600},        {"PT1H30M", 5400},     {"PT45S", 45},     {"PT0.5S", 0.5},
      {"PT1,5M", 90},        {"PT36H", 129600},     {"P1D", 86400},    {"P1W", 604800},
      {"P1DT2H3M4S", 93784}, {"P0Y0M1DT1S", 86401}, {"PT0S", 0},       {"P0D", 0},
      {"-PT1M", -60},        {"+PT1M", 60},         {"PT1.25H", 4500}, {"P1WT1S", 604801},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_iso8601_duration(c.text).count(), c.seconds);
  }
}

TEST(DurationTest, RefusesWithTheValueAndTheRule) {
  const struct {
    std::string text;
    std::string rule;
  } cases[] = {
      {"", "must start with 'P'"},
      {"1H", "must start with 'P'"},
      {"pt1h", "must start with 'P'"},
      {"-", "must start with 'P'"},
      {"P", "no component after 'P'"},
      {"PT", "no component after 'T'"},
      {"P1DT", "no component after 'T'"},
      {"P1Y2X", "unknown designator 'X'"},
      {"PT1e3S", "unknown designator 'e'"},
      {"PT1H30", "a number without designator at the end"},
      {"PTH", "expected a number at 'H'"},
      {"P-1D", "expected a number at '-'"},
      {"PT1.H", "expected digits after the decimal sign"},
      {"P1H", "designator 'H' needs 'T' before it"},
      {"PT1D", "designator 'D' belongs before 'T'"},
      {"PT1M1H", "designator 'H' repeated or out of order"},
      {"PT1H1H", "designator 'H' repeated or out of order"},
      {"PT1HT1M", "a second 'T'"},
      {"P1Y", "designator 'Y': years and months have no fixed length in seconds"},
      {"P2MT1H", "designator 'M': years and months have no fixed length in seconds"},
      {"PT" + std::string(400, '9') + "S", "a number beyond the range of a double"},
      {"P" + std::string(308, '9') + "W", "longer than a double can count in seconds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parse_iso8601_duration(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(e.what(), "invalid ISO 8601 duration \"" + c.text + "\": " + c.rule);
    }
  }
}

}  // namespace
}  // namespace brimsel2quorvane
