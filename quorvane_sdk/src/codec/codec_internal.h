// The codec's internal entry points: JSON text, trees, decoding and date-time texts.
#ifndef QUORVANE_SDK_SRC_CODEC_CODEC_INTERNAL_H_
#define QUORVANE_SDK_SRC_CODEC_CODEC_INTERNAL_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "quorvane_sdk/detail/descriptors.h"

namespace quorvane_sdk::detail {

// The shortest text that reads back as `v`, in the notation of a float's repr: fixed between
// 1e-4 and 1e16 with at least one fractional digit, else d.ddde+XX.
std::string python_float_repr(double v);

// Throws ApiValueError naming `subject` for NaN and infinities, which JSON cannot carry.
void check_finite(double d, std::string_view subject);

// JSON text as request bodies are written: ASCII only with \u escapes, ", " and ": ".
class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  void null() { out_ += "null"; }
  void boolean(bool b) { out_ += b ? "true" : "false"; }
  void integer(std::int64_t i);
  void unsigned_integer(std::uint64_t u);
  // Throws ApiValueError naming `subject` for NaN and infinities.
  void fractional(double d, std::string_view subject);
  void number(const Number& n, std::string_view subject);
  void string(std::string_view s);
  void json(const Json& value);
  std::string& out() noexcept { return out_; }

 private:
  std::string& out_;
};

// Length of the UTF-8 sequence at s[i] and its code point; 0 for an invalid sequence.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i, unsigned& cp);

std::string format_datetime(const DateTime& t);
std::string format_date(const Date& d);
std::optional<DateTime> parse_datetime(std::string_view text);

// A scalar value (str, int, float, bool, datetime, date, or a free JSON value) as a JSON tree.
Json plain_value_to_json(Kind kind, const void* value);

// Encoding and decoding by descriptor. `value` points at a value, not at a slot.
void encode_value(const TypeDesc& t, const void* value, JsonWriter& w, std::string_view subject);
// The JSON-ready tree; NaN and infinities fail naming `subject` unless `finite` is false, which
// leaves them for the writer to refuse.
Json sanitize_value(const TypeDesc& t, const void* value, std::string_view subject,
                    bool finite = true);
void decode_value_from_json(const TypeDesc& t, const Json& data, void* value);
void decode_slot_from_json(const TypeDesc& t, const Json& data, void* slot);
// Decodes JSON text (or, when it is not JSON, the text itself) into `value`. When `capacity`
// leaves the padding that the parser reads past the end, the text is parsed in place. `fast`
// reads objects and arrays on demand; kReread then asks for a fresh value to be decoded again
// without it.
DecodeResult decode_text(const TypeDesc& t, std::string_view text, std::size_t capacity,
                         void* value, bool fast);

}  // namespace quorvane_sdk::detail

#endif  // QUORVANE_SDK_SRC_CODEC_CODEC_INTERNAL_H_
