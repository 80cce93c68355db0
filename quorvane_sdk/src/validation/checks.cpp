// The setter checks: required, allowed values, bounds, lengths and patterns, with the
// messages of the record contract.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "validation/checks.h"

#include <pcre2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>

#include "codec/codec_internal.h"
#include "records/slots.h"

namespace quorvane_sdk::detail {
namespace {

// Checks one field value against its descriptor and throws std::invalid_argument at the first rule
// it breaks. check_value reads the slot, then tests presence, allowed values, numeric bounds,
// string lengths and the pattern in that order, so a value that breaks several rules reports the
// earliest. The helpers take an untyped pointer with a Kind that says what it points to, null
// meaning no value. Compiled patterns are the state shared between calls, kept behind a mutex for
// the life of the process.
[[noreturn]] void fail(std::string message) { throw std::invalid_argument(std::move(message)); }

std::string field_ref(const FieldDesc& f) {
  return "Invalid value for `" + std::string(f.name) + "`";
}

// The casts are unchecked, so `kind` must be the real type behind `v`. Text follows Python's
// spelling, such as None and True.
std::string value_text(Kind kind, const void* v) {
  if (!v) return "None";
  switch (kind) {
    case Kind::kStr:
      return *static_cast<const std::string*>(v);
    case Kind::kInt:
      return std::to_string(*static_cast<const std::int64_t*>(v));
    case Kind::kFloat: {
      const Number& n = *static_cast<const Number*>(v);
      return n.is_whole() ? std::to_string(n.whole_value()) : python_float_repr(n.value());
    }
    case Kind::kBool:
      return *static_cast<const bool*>(v) ? "True" : "False";
    default:
      return "";
  }
}

std::string allowed_list(const Checks& c, bool quoted) {
  std::string out;
  for (std::uint16_t i = 0; i < c.enum_text_count; ++i) {
    if (i) out += ", ";
    out += quoted ? "'" + std::string(c.enum_texts[i]) + "'" : std::string(c.enum_texts[i]);
  }
  for (std::uint16_t i = 0; i < c.enum_int_count; ++i) {
    if (i) out += ", ";
    out += std::to_string(c.enum_ints[i]);
  }
  return out;
}

bool allowed(const Checks& c, Kind kind, const void* v) {
  if (!v) return false;
  if (kind == Kind::kStr) {
    const auto& s = *static_cast<const std::string*>(v);
    for (std::uint16_t i = 0; i < c.enum_text_count; ++i)
      if (s == c.enum_texts[i]) return true;
    return false;
  }
  std::int64_t n = 0;
  if (kind == Kind::kInt) {
    n = *static_cast<const std::int64_t*>(v);
  } else if (kind == Kind::kFloat) {
    const Number& num = *static_cast<const Number*>(v);
    if (num.is_whole()) {
      n = num.whole_value();
    } else {
      // Only a whole double within the range of int64 can equal a listed number (NaN is not
      // in the range); converting any other is undefined.
      const double d = num.value();
      // 2^63 is one past the largest int64, so the upper end is exclusive while -2^63 is included.
      // 5.0 passes and becomes 5; 5.5 differs from its truncation and is refused.
      if (!(d >= -0x1p63 && d < 0x1p63) || d != std::trunc(d)) return false;
      n = static_cast<std::int64_t>(d);
    }
  } else {
    return false;
  }
  for (std::uint16_t i = 0; i < c.enum_int_count; ++i)
    if (n == c.enum_ints[i]) return true;
  return false;
}

// Gathers the distinct refused items in order of first appearance, so one message names them all.
// With a and b allowed, the list a, x, y, x reports [x, y]. A null list counts as the single bad
// item None.
void check_items(const FieldDesc& f, const Checks& c, const void* list) {
  const TypeDesc& t = *f.type;
  std::vector<std::string> bad;
  if (!list) {
    bad.emplace_back("None");
  } else {
    const std::size_t n = t.container->size(list);
    for (std::size_t i = 0; i < n; ++i) {
      const void* item = t.container->at(list, i);
      if (allowed(c, t.item->kind, item)) continue;
      std::string text = value_text(t.item->kind, item);
      if (std::find(bad.begin(), bad.end(), text) == bad.end()) bad.push_back(std::move(text));
    }
  }
  if (bad.empty()) return;
  std::string joined;
  for (const auto& b : bad) joined += (joined.empty() ? "" : ", ") + b;
  fail("Invalid values for `" + std::string(f.name) + "` [" + joined + "], must be a subset of [" +
       allowed_list(c, false) + "]");
}

// Valid for kInt and kFloat alone: any other kind would be read as a Number.
double as_double(Kind kind, const void* v) {
  return kind == Kind::kInt ? static_cast<double>(*static_cast<const std::int64_t*>(v))
                            : static_cast<const Number*>(v)->value();
}

// Every comparison with NaN is false, so NaN passes every bound, exclusive ones too.
void check_bounds(const FieldDesc& f, const Checks& c, double d) {
  // Without this return compare_with_bound would treat NaN as a tie with the bound, and an
  // exclusive minimum could refuse it.
  if (std::isnan(d)) return;
  if (c.maximum && compare_with_bound(d, *c.maximum) > 0) {
    fail(field_ref(f) + ", must be a value less than or equal to `" + c.maximum->text + "`");
  }
  if (c.minimum) {
    const int cmp = compare_with_bound(d, *c.minimum);
    if (c.exclusive_minimum && cmp <= 0) {
      fail(field_ref(f) + ", must be a value greater than `" + c.minimum->text + "`");
    }
    if (!c.exclusive_minimum && cmp < 0) {
      fail(field_ref(f) + ", must be a value greater than or equal to `" + c.minimum->text + "`");
    }
  }
}

std::size_t code_points(const std::string& s) {
  std::size_t n = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" adds one
  // to the length.
  for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// The pattern with each \h as a space or a tab only: PCRE2 also counts the Unicode blanks
// (U+00A0, U+2003, ...) as \h in UTF mode, while the name rules allow these two alone. Other
// classes keep their Unicode meaning (\s takes U+00A0).
std::string with_ascii_blanks(std::string_view pattern) {
  std::string out;
  bool in_class = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      const char e = pattern[++i];
      if (e == 'h') {
        // Inside a class the brackets are already open: "[\h_]" becomes "[ \t_]", while a bare
        // "\h+" becomes "[ \t]+".
        out += in_class ? " \\t" : "[ \\t]";
      } else if (e == 'Q') {
        // Text between \Q and \E is literal, so it is copied whole and an \h in it stays; without
        // \E it runs to the end of the pattern.
        const std::size_t end = pattern.find("\\E", i + 1);
        const std::size_t stop = end == std::string_view::npos ? pattern.size() : end + 2;
        out.append(pattern.substr(i - 1, stop - (i - 1)));
        i = stop - 1;
      } else {
        // Copying the escape as a pair keeps "\[" and "\]" from switching in_class, and "\\h" from
        // being read as \h.
        out += c;
        out += e;
      }
      continue;
    }
    out += c;
    if (in_class) {
      if (c == ']') {
        in_class = false;
      } else if (c == '[' && i + 1 < pattern.size() && pattern[i + 1] == ':') {
        // A POSIX name such as [:alpha:] is copied in one go, since its own ']' would otherwise
        // end the class too early.
        const std::size_t end = pattern.find(":]", i + 2);
        if (end != std::string_view::npos) {
          out.append(pattern.substr(i + 1, end + 1 - i));
          i = end + 1;
        }
      }
    } else if (c == '[') {
      in_class = true;
      // A ']' first in the class, after an optional '^', is a literal.
      if (i + 1 < pattern.size() && pattern[i + 1] == '^') out += pattern[++i];
      if (i + 1 < pattern.size() && pattern[i + 1] == ']') out += pattern[++i];
    }
  }
  return out;
}

// The cache is keyed by the pointer, not the text, so a pattern must stay unchanged at its address
// for the whole process. Entries are not freed, which keeps the returned code valid after the lock
// is released.
pcre2_code* compiled(const char* pattern) {
  static std::mutex mutex;
  static auto* cache = new std::map<const char*, pcre2_code*>();
  std::lock_guard lock(mutex);
  auto it = cache->find(pattern);
  if (it != cache->end()) return it->second;
  int error = 0;
  PCRE2_SIZE offset = 0;
  const std::string source = with_ascii_blanks(pattern);
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                   PCRE2_UTF | PCRE2_UCP, &error, &offset, nullptr);
  if (!code) {
    PCRE2_UCHAR text[256];
    pcre2_get_error_message(error, text, sizeof text);
    // std::logic_error is a base of std::invalid_argument, so a handler for refused values does
    // not catch a broken pattern.
    throw std::logic_error("pattern /" + std::string(pattern) + "/ does not compile at offset " +
                           std::to_string(offset) + ": " + reinterpret_cast<char*>(text));
  }
  cache->emplace(pattern, code);
  return code;
}

}  // namespace

bool pattern_matches(const char* pattern, const std::string& value) {
  pcre2_code* code = compiled(pattern);
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code, nullptr);
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(value.data()), value.size(), 0, 0,
                             data, nullptr);
  pcre2_match_data_free(data);
  // Any negative code counts as no match, including the one for a value that is not valid UTF-8.
  return rc >= 0;
}

int compare_with_bound(double value, const Bound& bound) noexcept {
  if (value < bound.nearest) return -1;
  if (value > bound.nearest) return 1;
  // The value equals the double nearest to the bound, so the rounding of the bound decides. For
  // 0.1 the nearest double lies just above it: exact_vs_nearest is negative and the value 0.1
  // compares as greater.
  return -bound.exact_vs_nearest;
}

void check_value(const FieldDesc& f, const void* slot) {
  const Kind kind = f.type->kind;
  const void* v = slot_value(kind, slot);
  if (f.required && !v) fail(field_ref(f) + ", must not be `None`");
  const Checks* c = f.checks;
  if (!c) return;
  if (c->enum_text_count || c->enum_int_count) {
    if (c->enum_on_items) {
      check_items(f, *c, v);
    } else if (!allowed(*c, kind, v)) {
      fail("Invalid value for `" + std::string(f.name) + "` (" + value_text(kind, v) +
           "), must be one of [" + allowed_list(*c, kind == Kind::kStr) + "]");
    }
  }
  if (!v) return;
  if (kind == Kind::kInt || kind == Kind::kFloat) check_bounds(f, *c, as_double(kind, v));
  if (kind == Kind::kStr) {
    const auto& s = *static_cast<const std::string*>(v);
    // A negative limit means none, and it must be ruled out before the cast, which would turn -1
    // into a huge number.
    if (c->max_length >= 0 && code_points(s) > static_cast<std::size_t>(c->max_length)) {
      fail(field_ref(f) + ", length must be less than or equal to `" +
           std::to_string(c->max_length) + "`");
    }
    if (c->min_length >= 0 && code_points(s) < static_cast<std::size_t>(c->min_length)) {
      fail(field_ref(f) + ", length must be greater than or equal to `" +
           std::to_string(c->min_length) + "`");
    }
    if (c->pattern && !pattern_matches(c->pattern, s)) {
      fail(field_ref(f) + ", must be a follow pattern or equal to `/" + c->pattern + "/`");
    }
  }
}

}  // namespace quorvane_sdk::detail
