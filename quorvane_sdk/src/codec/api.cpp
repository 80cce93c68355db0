// The codec's public entry points and the descriptors of the plain value types.
#include <iconv.h>

#include <cctype>
#include <cerrno>

#include "codec/codec_internal.h"
#include "quorvane_sdk/codec.h"

namespace quorvane_sdk::detail {

// Gives the rest of the library a way into the codec that works on untyped pointers: a descriptor
// says what a `void*` points at, and the calls here pass both on to the encoder, the sanitizer or
// the decoder. Encoding and sanitizing name the subject "value" in their errors. Apart from the
// codec, two functions deal with received bytes: one takes the charset name out of a content type,
// the other turns bytes in a named charset into UTF-8.
const TypeDesc kStrType{Kind::kStr, "str",   nullptr, nullptr, nullptr,
                        nullptr,    nullptr, nullptr, {}};
const TypeDesc kIntType{Kind::kInt, "int",   nullptr, nullptr, nullptr,
                        nullptr,    nullptr, nullptr, {}};
const TypeDesc kFloatType{Kind::kFloat, "float", nullptr, nullptr, nullptr,
                          nullptr,      nullptr, nullptr, {}};
const TypeDesc kBoolType{Kind::kBool, "bool",  nullptr, nullptr, nullptr,
                         nullptr,     nullptr, nullptr, {}};
const TypeDesc kDateTimeType{Kind::kDateTime, "datetime", nullptr, nullptr, nullptr,
                             nullptr,         nullptr,    nullptr, {}};
const TypeDesc kDateType{Kind::kDate, "date",  nullptr, nullptr, nullptr,
                         nullptr,     nullptr, nullptr, {}};
const TypeDesc kJsonType{Kind::kJson,         "object",       nullptr, nullptr, nullptr, nullptr,
                         &create_value<Json>, &kBoxOps<Json>, {}};

Json sanitize_any(const TypeDesc& t, const void* value) {
  return sanitize_value(t, value, "value");
}

std::string encode_any(const TypeDesc& t, const void* value) {
  std::string out;
  JsonWriter w(out);
  encode_value(t, value, w, "value");
  return out;
}

DecodeResult decode_any_text(const TypeDesc& t, std::string_view text, std::size_t capacity,
                             void* value, bool fast) {
  return decode_text(t, text, capacity, value, fast);
}

bool decode_any_tree(const TypeDesc& t, const Json& data, void* value) {
  // Null leaves `value` untouched and is reported by the result, as kNull does for text.
  if (data.is_null()) return false;
  decode_value_from_json(t, data, value);
  return true;
}

}  // namespace quorvane_sdk::detail

namespace quorvane_sdk {

std::string content_type_charset(std::string_view content_type) {
  const std::size_t at = content_type.find("charset=");
  if (at == std::string_view::npos) return "utf-8";
  // 8 is the length of "charset=". In "text/html; charset=iso-8859-1; x", `at` is 11, the name
  // starts at 19 and the scan stops at the semicolon at 29, giving ten characters.
  std::size_t end = at + 8;
  while (
      end < content_type.size() &&
      (std::isalnum(static_cast<unsigned char>(content_type[end])) || content_type[end] == '-')) {
    ++end;
  }
  if (end == at + 8) return "utf-8";
  return std::string(content_type.substr(at + 8, end - at - 8));
}

std::string body_text(std::string_view bytes, std::string_view charset) {
  std::string name(charset);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool utf8 = name == "utf-8" || name == "utf8";
  // The value -1 is also what iconv_open returns on failure, so both cases share the branch below,
  // which has no descriptor to close.
  iconv_t cd = utf8 ? reinterpret_cast<iconv_t>(-1) : iconv_open("UTF-8", name.c_str());
  std::string out;
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    // UTF-8, or a set that iconv does not know: keep valid UTF-8, replace the rest.
    for (std::size_t i = 0; i < bytes.size();) {
      unsigned cp = 0;
      const std::size_t n = detail::utf8_sequence_length(bytes, i, cp);
      if (n == 0) {
        out += "\xEF\xBF\xBD";
        // Moving on by one byte lets decoding resume at the next valid sequence: FF 41 gives
        // U+FFFD, then "A".
        ++i;
      } else {
        out.append(bytes.data() + i, n);
        i += n;
      }
    }
    return out;
  }
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buf[4096];
  while (in_left > 0) {
    char* o = buf;
    std::size_t o_left = sizeof buf;
    const std::size_t rc = iconv(cd, &in, &in_left, &o, &o_left);
    // Appended before the error check, because iconv may have converted text ahead of the bytes it
    // stopped at. E2BIG only means that `buf` is full; the next pass goes on from the advanced
    // `in`.
    out.append(buf, static_cast<std::size_t>(o - buf));
    if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
      out += "\xEF\xBF\xBD";  // an invalid or incomplete sequence: skip one byte
      ++in;
      --in_left;
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace quorvane_sdk
