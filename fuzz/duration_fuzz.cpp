// fuzz_duration: arbitrary text into the ISO 8601 duration reader, which returns a length or
// refuses the text with its value error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "Brimsel2Quorvane/duration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    brimsel2quorvane::parse_iso8601_duration(
        std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::invalid_argument&) {
    // refusing malformed text is the expected outcome
  }
  return 0;
}
