// JSON text writing, float notation and date-time texts.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "codec/codec_internal.h"
#include "quorvane_sdk/exceptions.h"

namespace quorvane_sdk::detail {

std::string python_float_repr(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  // sci is [-]d[.ddd]e[+-]XX
  const bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  const std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c != '.') digits += c;
  int exponent = 0;
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = negative ? "-" : "";
  if (exponent >= -4 && exponent < 16) {
    if (exponent < 0) {
      out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
      const auto point = static_cast<std::size_t>(exponent) + 1;
      if (digits.size() <= point) {
        out += digits + std::string(point - digits.size(), '0') + ".0";
      } else {
        out += digits.substr(0, point) + "." + digits.substr(point);
      }
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) out += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return out + exp;
}

void JsonWriter::integer(std::int64_t i) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, i);
  out_.append(buf, res.ptr);
}

void JsonWriter::unsigned_integer(std::uint64_t u) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, u);
  out_.append(buf, res.ptr);
}

void check_finite(double d, std::string_view subject) {
  if (!std::isfinite(d)) {
    throw ApiValueError("Invalid value for `" + std::string(subject) + "` (" +
                        python_float_repr(d) + "): JSON has no NaN or infinity");
  }
}

void JsonWriter::fractional(double d, std::string_view subject) {
  check_finite(d, subject);
  out_ += python_float_repr(d);
}

void JsonWriter::number(const Number& n, std::string_view subject) {
  if (n.is_whole()) {
    integer(n.whole_value());
  } else {
    fractional(n.value(), subject);
  }
}

namespace {

constexpr char kHex[] = "0123456789abcdef";

void escape_unit(std::string& out, unsigned u) {
  char buf[6] = {'\\',        'u', kHex[(u >> 12) & 15], kHex[(u >> 8) & 15], kHex[(u >> 4) & 15],
                 kHex[u & 15]};
  out.append(buf, 6);
}

}  // namespace

// Length of the UTF-8 sequence at s[i] and its code point; 0 for invalid input.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i, unsigned& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t n;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  }
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    n = 2;
    cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    n = 3;
    cp = b0 & 0x0F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    n = 4;
    cp = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3F);
  }
  if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    return 0;
  }
  return n;
}

void JsonWriter::string(std::string_view s) {
  out_ += '"';
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out_.append(s.data() + run, i - run);
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      case '\b':
        out_ += "\\b";
        break;
      case '\f':
        out_ += "\\f";
        break;
      default:
        if (c < 0x80) {
          escape_unit(out_, c);
        } else {
          unsigned cp = 0;
          const std::size_t n = utf8_sequence_length(s, i, cp);
          if (n == 0) {
            throw ApiValueError("text is not valid UTF-8 at byte " + std::to_string(i) +
                                ", and JSON text must be");
          }
          if (cp >= 0x10000) {
            cp -= 0x10000;
            escape_unit(out_, 0xD800 + (cp >> 10));
            escape_unit(out_, 0xDC00 + (cp & 0x3FF));
          } else {
            escape_unit(out_, cp);
          }
          i += n;
          run = i;
          continue;
        }
    }
    ++i;
    run = i;
  }
  out_.append(s.data() + run, s.size() - run);
  out_ += '"';
}

void JsonWriter::json(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      null();
      break;
    case Json::value_t::boolean:
      boolean(v.get<bool>());
      break;
    case Json::value_t::number_integer:
      integer(v.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      unsigned_integer(v.get<std::uint64_t>());
      break;
    case Json::value_t::number_float:
      fractional(v.get<double>(), "a free JSON value");
      break;
    case Json::value_t::string:
      string(v.get_ref<const std::string&>());
      break;
    case Json::value_t::array: {
      out_ += '[';
      bool first = true;
      for (const auto& item : v) {
        if (!first) out_ += ", ";
        first = false;
        json(item);
      }
      out_ += ']';
      break;
    }
    case Json::value_t::object: {
      out_ += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out_ += ", ";
        first = false;
        string(it.key());
        out_ += ": ";
        json(*it);
      }
      out_ += '}';
      break;
    }
    case Json::value_t::binary:
      throw ApiValueError("binary values cannot be written as JSON text");
  }
}

// Date-time texts.

namespace {

// `v` in decimal, zero-padded to `width` digits; any int fits the buffer.
void append_padded(std::string& out, long long v, int width) {
  char buf[24];
  const int n = std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  out.append(buf, static_cast<std::size_t>(n));
}

void append_date(std::string& out, int year, int month, int day) {
  append_padded(out, year, 4);
  out += '-';
  append_padded(out, month, 2);
  out += '-';
  append_padded(out, day, 2);
}

}  // namespace

std::string format_date(const Date& d) {
  std::string out;
  append_date(out, d.year, d.month, d.day);
  return out;
}

// Fields out of their range (a caller's own value) are written as they are, never cut.
std::string format_datetime(const DateTime& t) {
  std::string out;
  append_date(out, t.year, t.month, t.day);
  out += 'T';
  append_padded(out, t.hour, 2);
  out += ':';
  append_padded(out, t.minute, 2);
  out += ':';
  append_padded(out, t.second, 2);
  if (t.microsecond != 0) {
    out += '.';
    append_padded(out, t.microsecond, 6);
  }
  if (t.utc_offset_seconds) {
    const long long off = *t.utc_offset_seconds;
    const long long micro = t.utc_offset_microseconds;
    const long long a = off < 0 ? -off : off;
    const long long f = micro < 0 ? -micro : micro;
    out += off < 0 || (off == 0 && micro < 0) ? '-' : '+';
    append_padded(out, a / 3600, 2);
    out += ':';
    append_padded(out, a / 60 % 60, 2);
    if (a % 60 || f) {
      out += ':';
      append_padded(out, a % 60, 2);
    }
    if (f) {
      out += '.';
      append_padded(out, f, 6);
    }
  }
  return out;
}

namespace {

class Scanner {
 public:
  explicit Scanner(std::string_view s) : s_(s) {}
  bool done() const { return i_ >= s_.size(); }
  char peek() const { return done() ? '\0' : s_[i_]; }
  bool eat(char c) {
    if (peek() != c) return false;
    ++i_;
    return true;
  }
  void skip_blanks() {
    while (peek() == ' ' || peek() == ',') ++i_;
  }
  // Exactly n digits, or, with n == 0, one to kMaxDigits of them: a longer run fails with
  // `count` at kMaxDigits, so that no value overflows an int.
  static constexpr std::size_t kMaxDigits = 9;
  bool digits(std::size_t n, int& out, std::size_t* count = nullptr) {
    const std::size_t limit = n == 0 ? kMaxDigits : n;
    std::size_t k = 0;
    out = 0;
    while (k < limit && is_digit()) {
      out = out * 10 + (s_[i_++] - '0');
      ++k;
    }
    if (count) *count = k;
    return n == 0 ? k > 0 && !is_digit() : k == n;
  }
  bool is_digit() const { return std::isdigit(static_cast<unsigned char>(peek())) != 0; }
  std::string_view word() {
    const std::size_t start = i_;
    while (!done() && std::isalpha(static_cast<unsigned char>(peek()))) ++i_;
    return s_.substr(start, i_ - start);
  }
  std::size_t pos() const { return i_; }

 private:
  std::string_view s_;
  std::size_t i_ = 0;
};

bool valid_date(int y, int m, int d) {
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1 || y < 1 || y > 9999) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= (m == 2 && !leap ? 28 : kDays[m - 1]);
}

int month_of(std::string_view w) {
  static const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
  if (w.size() < 3) return 0;
  for (int m = 0; m < 12; ++m) {
    if (std::tolower(static_cast<unsigned char>(w[0])) == kMonths[m][0] &&
        std::tolower(static_cast<unsigned char>(w[1])) == kMonths[m][1] &&
        std::tolower(static_cast<unsigned char>(w[2])) == kMonths[m][2]) {
      return m + 1;
    }
  }
  return 0;
}

// After '.' or ',', a fraction of a second: its first six digits, in microseconds.
bool fraction(Scanner& sc, int& micro) {
  if (!sc.eat('.') && !sc.eat(',')) return true;
  int frac = 0;
  std::size_t n = 0;
  while (sc.is_digit()) {
    int d = 0;
    sc.digits(1, d);
    if (n++ < 6) frac = frac * 10 + d;
  }
  if (n == 0) return false;
  for (std::size_t k = n; k < 6; ++k) frac *= 10;
  micro = frac;
  return true;
}

// +-HH[:MM[:SS[.f+]]] or +-HH[MM[SS[.f+]]]: the writer adds seconds to an offset that has any.
bool parse_offset(Scanner& sc, DateTime& t) {
  const int sign = sc.peek() == '-' ? -1 : 1;
  sc.eat(sc.peek());
  int hh = 0;
  int mm = 0;
  int ss = 0;
  int micro = 0;
  if (!sc.digits(2, hh)) return false;
  const bool colons = sc.peek() == ':';
  const auto more = [&] { return colons ? sc.eat(':') : sc.is_digit(); };
  if (more()) {
    if (!sc.digits(2, mm)) return false;
    if (more() && (!sc.digits(2, ss) || !fraction(sc, micro))) return false;
  }
  if (hh > 23 || mm > 59 || ss > 59) return false;
  t.utc_offset_seconds = sign * (hh * 3600 + mm * 60 + ss);
  t.utc_offset_microseconds = sign * micro;
  return true;
}

// [T or blank] HH:MM[:SS[.f+]] [Z | GMT | UTC | an offset]
bool parse_time_and_zone(Scanner& sc, DateTime& t) {
  if (sc.done()) return true;
  if (!sc.eat('T') && !sc.eat('t')) {
    if (!sc.eat(' ')) return false;
    sc.skip_blanks();
  }
  if (!sc.digits(2, t.hour) || !sc.eat(':') || !sc.digits(2, t.minute)) return false;
  if (sc.eat(':') && (!sc.digits(2, t.second) || !fraction(sc, t.microsecond))) return false;
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return false;
  sc.skip_blanks();
  if (sc.done()) return true;
  if (sc.eat('Z') || sc.eat('z')) {
    t.utc_offset_seconds = 0;
  } else if (sc.peek() == '+' || sc.peek() == '-') {
    if (!parse_offset(sc, t)) return false;
  } else {
    const std::string_view w = sc.word();
    if (w != "GMT" && w != "UTC") return false;
    t.utc_offset_seconds = 0;
  }
  return sc.done();
}

}  // namespace

std::optional<DateTime> parse_datetime(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  DateTime t;
  Scanner sc(text);
  if (sc.is_digit()) {
    // YYYY-MM-DD, YYYY/MM/DD, YYYYMMDD, or DD Month YYYY.
    std::size_t n = 0;
    int first = 0;
    if (!sc.digits(0, first, &n)) return std::nullopt;
    if (n == 4 && (sc.peek() == '-' || sc.peek() == '/')) {
      const char sep = sc.peek();
      sc.eat(sep);
      t.year = first;
      if (!sc.digits(2, t.month) || !sc.eat(sep) || !sc.digits(2, t.day)) return std::nullopt;
    } else if (n == 8) {
      t.year = first / 10000;
      t.month = first / 100 % 100;
      t.day = first % 100;
    } else if (n <= 2 && sc.eat(' ')) {
      t.day = first;
      t.month = month_of(sc.word());
      sc.skip_blanks();
      if (!sc.digits(4, t.year)) return std::nullopt;
    } else {
      return std::nullopt;
    }
  } else {
    // Weekday, DD Month YYYY, or Month DD, YYYY.
    const std::string_view w = sc.word();
    if (month_of(w) == 0) {
      if (w.size() < 3 || !sc.eat(',')) return std::nullopt;
      sc.skip_blanks();
      if (!sc.digits(0, t.day) || !sc.eat(' ')) return std::nullopt;
      t.month = month_of(sc.word());
    } else {
      t.month = month_of(w);
      sc.skip_blanks();
      if (!sc.digits(0, t.day)) return std::nullopt;
    }
    sc.skip_blanks();
    if (!sc.digits(4, t.year)) return std::nullopt;
  }
  if (!valid_date(t.year, t.month, t.day)) return std::nullopt;
  if (!parse_time_and_zone(sc, t)) return std::nullopt;
  return t;
}

}  // namespace quorvane_sdk::detail
