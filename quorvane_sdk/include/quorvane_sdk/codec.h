// Encoding values to JSON text and JSON-ready trees, and decoding JSON into typed values.
#ifndef QUORVANE_SDK_CODEC_H_
#define QUORVANE_SDK_CODEC_H_

#include <optional>
#include <string>
#include <string_view>

#include "quorvane_sdk/detail/descriptors.h"

namespace quorvane_sdk {
namespace detail {
Json sanitize_any(const TypeDesc& t, const void* value);
std::string encode_any(const TypeDesc& t, const void* value);
DecodeResult decode_any_text(const TypeDesc& t, std::string_view text, std::size_t capacity,
                             void* value, bool fast);

template <class T>
std::optional<T> decode_text_as(std::string_view body, std::size_t capacity) {
  std::optional<T> out(std::in_place);
  DecodeResult r = decode_any_text(TypeOf<T>::get(), body, capacity, &*out, true);
  if (r == DecodeResult::kReread) {
    out.emplace();
    r = decode_any_text(TypeOf<T>::get(), body, capacity, &*out, false);
  }
  if (r == DecodeResult::kNull) out.reset();
  return out;
}
bool decode_any_tree(const TypeDesc& t, const Json& data, void* value);
}  // namespace detail

/// The JSON-ready tree of a value: records keyed by JSON keys, unset fields left out, dates as
/// ISO 8601 text. Throws ApiValueError naming the field for NaN and infinities.
/// J only defers the need for the complete JSON type to the caller, who includes it.
template <class T, class J = Json>
J sanitize_for_serialization(const T& value) {
  return detail::sanitize_any(detail::TypeOf<T>::get(), &value);
}

/// The JSON text of a value as request bodies carry it: ASCII only (\u escapes), members in
/// field order, ", " and ": " between items. Throws ApiValueError as above.
template <class T>
std::string to_json_text(const T& value) {
  return detail::encode_any(detail::TypeOf<T>::get(), &value);
}

/// Decodes a response body into T. Nothing for JSON null; text that is not JSON is decoded as
/// the JSON string it spells. Throws ApiValueError for a value of the wrong kind, ApiException
/// (status 0) for an unreadable date or date-time, std::invalid_argument for number text that
/// is no number, and std::out_of_range naming the tag key for a family object without a tag.
template <class T>
std::optional<T> deserialize(std::string_view body) {
  return detail::decode_text_as<T>(body, 0);
}

/// As above; a body whose capacity leaves 64 bytes beyond its end is parsed without a copy.
template <class T>
std::optional<T> deserialize(const std::string& body) {
  return detail::decode_text_as<T>(body, body.capacity());
}
template <class T>
std::optional<T> deserialize(const char* body) {
  return deserialize<T>(std::string_view(body));
}

/// Decodes a JSON tree into T, with the rules of deserialize().
template <class T, class J = Json>
std::optional<T> deserialize_json(const J& data) {
  std::optional<T> out(std::in_place);
  if (!detail::decode_any_tree(detail::TypeOf<T>::get(), data, &*out)) out.reset();
  return out;
}

/// The character set that a Content-Type header names: the longest run of letters, digits and
/// hyphens after the first "charset="; "utf-8" when there is none.
std::string content_type_charset(std::string_view content_type);

/// Body bytes in the named character set as UTF-8 text. Bytes that are not valid in that set,
/// and a name that denotes no known set, give replacement characters (U+FFFD) where needed.
std::string body_text(std::string_view bytes, std::string_view charset);

}  // namespace quorvane_sdk

#endif  // QUORVANE_SDK_CODEC_H_
