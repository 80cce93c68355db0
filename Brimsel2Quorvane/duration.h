// The ISO 8601 duration reader, for the run-time estimates of the service.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_DURATION_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_DURATION_H_

#include <chrono>
#include <string_view>

namespace brimsel2quorvane {

/// The length of an ISO 8601 duration such as "PT1H30M" or "P1DT0.5S": an optional sign, "P",
/// then years Y, months M, weeks W and days D, then optionally "T" and hours H, minutes M and
/// seconds S, each present at most once and in this order, each a number of digits with an
/// optional "." or "," fraction. A week is 7 days and a day 86,400 s. Years and months have no
/// fixed length and must be 0. Throws std::invalid_argument
/// `invalid ISO 8601 duration "<text>": <rule>` for any other text.
std::chrono::duration<double> parse_iso8601_duration(std::string_view text);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_DURATION_H_
