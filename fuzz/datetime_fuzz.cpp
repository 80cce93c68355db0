// fuzz_datetime: arbitrary text into the date-time reader; whatever it reads is a real date and
// time, and reads back unchanged from the text it is written as.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codec/codec_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane_sdk::detail;
  const auto t = parse_datetime(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!t) return 0;
  if (t->month < 1 || t->month > 12 || t->day < 1 || t->day > 31 || t->hour > 23 ||
      t->minute > 59 || t->second > 59 || t->microsecond < 0 || t->microsecond > 999999) {
    __builtin_trap();
  }
  const auto again = parse_datetime(format_datetime(*t));
  if (!again || !(*again == *t)) __builtin_trap();
  return 0;
}
