// The ISO 8601 duration reader.
#include "Brimsel2Quorvane/duration.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

namespace brimsel2quorvane {
namespace {

// Reads a duration in one left-to-right pass: the sign and 'P' first, then number and designator
// pairs whose seconds are added up. A 'T' switches from the date designators to the time ones. A
// designator's position in its string doubles as the index into the seconds table and as its rank
// in the required order, so strings and tables must change together. Any broken rule leaves
// through refuse(), which throws.
constexpr std::string_view kDateDesignators = "YMWD";
constexpr std::string_view kTimeDesignators = "HMS";
constexpr double kDateSeconds[] = {0, 0, 7 * 86400.0, 86400.0};
constexpr double kTimeSeconds[] = {3600.0, 60.0, 1.0};

// Callers rely on this never returning: the code after a refusal reads text[i] or indexes a table
// without another check.
[[noreturn]] void refuse(std::string_view text, const std::string& rule) {
  std::string message = "invalid ISO 8601 duration \"";
  message.append(text).append("\": ").append(rule);
  throw std::invalid_argument(message);
}

std::string designator(char c) { return std::string("designator '") + c + "'"; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::chrono::duration<double> parse_iso8601_duration(std::string_view text) {
  std::size_t i = 0;
  double sign = 1;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') sign = -1;
    ++i;
  }
  if (i == text.size() || text[i] != 'P') refuse(text, "must start with 'P'");
  ++i;
  if (i == text.size()) refuse(text, "no component after 'P'");

  bool in_time = false;
  std::size_t next_allowed = 0;  // index into the section's designators
  double seconds = 0;
  // Reported only after the loop, so a syntax error further on is named first, and "P0Y1D" still
  // passes as 86,400 s.
  char calendar_part = 0;  // a year or month part that is not 0
  while (i < text.size()) {
    if (text[i] == 'T') {
      if (in_time) refuse(text, "a second 'T'");
      in_time = true;
      next_allowed = 0;
      if (++i == text.size()) refuse(text, "no component after 'T'");
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == start) refuse(text, std::string("expected a number at '") + text[i] + "'");
    // Digits are needed on both sides of the sign: "PT.5S" fails above and "PT1.S" here.
    if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
      const std::size_t fraction = ++i;
      while (i < text.size() && is_digit(text[i])) ++i;
      if (i == fraction) refuse(text, "expected digits after the decimal sign");
    }
    if (i == text.size()) refuse(text, "a number without designator at the end");
    const char d = text[i];
    const std::string_view designators = in_time ? kTimeDesignators : kDateDesignators;
    const std::size_t index = designators.find(d);
    if (index == std::string_view::npos) {
      // Only H and S get here, since M before 'T' is found as the month.
      if (!in_time && kTimeDesignators.find(d) != std::string_view::npos)
        refuse(text, designator(d) + " needs 'T' before it");
      if (in_time && kDateDesignators.find(d) != std::string_view::npos)
        refuse(text, designator(d) + " belongs before 'T'");
      refuse(text, "unknown " + designator(d));
    }
    // In "PT5M1H" the M sets next_allowed to 2, so H with index 0 is refused.
    if (index < next_allowed) refuse(text, designator(d) + " repeated or out of order");
    next_allowed = index + 1;

    std::string number(text.substr(start, i - start));
    // std::from_chars knows only the point as decimal sign, whatever the locale.
    for (char& c : number)
      if (c == ',') c = '.';
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc()) refuse(text, "a number beyond the range of a double");
    if (!in_time && index < 2 && value != 0) calendar_part = d;
    // "P1DT0.5S" adds 1 * 86,400 and 0.5 * 1, giving 86,400.5.
    seconds += value * (in_time ? kTimeSeconds[index] : kDateSeconds[index]);
    ++i;
  }
  if (calendar_part != 0)
    refuse(text, designator(calendar_part) + ": years and months have no fixed length in seconds");
  // Each value may fit a double while its product with the unit or the sum does not.
  if (!std::isfinite(seconds)) refuse(text, "longer than a double can count in seconds");
  return std::chrono::duration<double>(sign * seconds);
}

}  // namespace brimsel2quorvane
