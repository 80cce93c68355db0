// The decoder: JSON (parsed by simdjson, or a JSON tree) to typed values by descriptor.
// Records take the keys present; families choose their member by tag and keep objects with an
// unknown tag unchanged; undeclared keys are kept with the record.
#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "codec/codec_internal.h"
#include "quorvane_sdk/exceptions.h"
#include "records/runtime.h"
#include "records/slots.h"

namespace quorvane_sdk::detail {
namespace {

enum class JKind { kNull, kBool, kInt, kUint, kDouble, kString, kArray, kObject };

const char* jkind_name(JKind k) {
  switch (k) {
    case JKind::kNull:
      return "null";
    case JKind::kBool:
      return "a boolean";
    case JKind::kInt:
    case JKind::kUint:
    case JKind::kDouble:
      return "a number";
    case JKind::kString:
      return "a string";
    case JKind::kArray:
      return "an array";
    case JKind::kObject:
      return "an object";
  }
  return "a value";
}

// Input nested deeper than this is refused, so that no recursion over a decoded value (its
// decoding, copies, trees, text, equality, encoding) grows the stack beyond a small bound.
constexpr int kMaxDepth = 1024;

// `depth` counts the arrays and objects around a value, the value itself included.
void check_depth(int depth) {
  if (depth > kMaxDepth) {
    throw ApiValueError("cannot decode JSON nested deeper than " + std::to_string(kMaxDepth) +
                        " levels");
  }
}

// A free JSON value read from any source, whole; `depth` is its own.
template <class S>
Json json_of(const S& s, int depth) {
  switch (s.kind()) {
    case JKind::kNull:
      return Json();
    case JKind::kBool:
      return s.as_bool();
    case JKind::kInt:
      return s.as_int();
    case JKind::kUint:
      return s.as_uint();
    case JKind::kDouble:
      return s.as_double();
    case JKind::kString:
      return std::string(s.as_string());
    case JKind::kArray: {
      check_depth(depth);
      Json out = Json::array();
      s.items([&](const S& item) { out.push_back(json_of(item, depth + 1)); });
      return out;
    }
    case JKind::kObject: {
      check_depth(depth);
      Json out = Json::object();
      s.members([&](std::string_view k, const S& item) {
        out[std::string(k)] = json_of(item, depth + 1);
      });
      return out;
    }
  }
  return Json();
}

// Source over a simdjson DOM element.
struct SimdSrc {
  simdjson::dom::element e;

  JKind kind() const {
    switch (e.type()) {
      case simdjson::dom::element_type::ARRAY:
        return JKind::kArray;
      case simdjson::dom::element_type::OBJECT:
        return JKind::kObject;
      case simdjson::dom::element_type::INT64:
        return JKind::kInt;
      case simdjson::dom::element_type::UINT64:
        return JKind::kUint;
      case simdjson::dom::element_type::DOUBLE:
        return JKind::kDouble;
      case simdjson::dom::element_type::STRING:
        return JKind::kString;
      case simdjson::dom::element_type::BOOL:
        return JKind::kBool;
      case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return JKind::kNull;
  }
  template <class T>
  T get() const {
    T v{};
    if (e.get(v) != simdjson::SUCCESS) v = T{};  // the caller has checked the kind
    return v;
  }
  bool as_bool() const { return get<bool>(); }
  std::int64_t as_int() const { return get<std::int64_t>(); }
  std::uint64_t as_uint() const { return get<std::uint64_t>(); }
  double as_double() const { return get<double>(); }
  std::string_view as_string() const { return get<std::string_view>(); }
  std::size_t array_size() const { return get<simdjson::dom::array>().size(); }
  template <class F>
  void items(F&& f) const {
    const simdjson::dom::array a = get<simdjson::dom::array>();
    for (simdjson::dom::element item : a) f(SimdSrc{item});
  }
  template <class F>
  void members(F&& f) const {
    const simdjson::dom::object o = get<simdjson::dom::object>();
    for (simdjson::dom::key_value_pair kv : o) f(kv.key, SimdSrc{kv.value});
  }
  // The last occurrence of the key, the one that a record decoded from the object keeps.
  bool find(std::string_view key, SimdSrc& out) const {
    const simdjson::dom::object o = get<simdjson::dom::object>();
    bool found = false;
    for (simdjson::dom::key_value_pair kv : o) {
      if (kv.key == key) {
        out = SimdSrc{kv.value};
        found = true;
      }
    }
    return found;
  }
};

// Source over a JSON tree.
struct TreeSrc {
  const Json* j;

  JKind kind() const {
    switch (j->type()) {
      case Json::value_t::boolean:
        return JKind::kBool;
      case Json::value_t::number_integer:
        return JKind::kInt;
      case Json::value_t::number_unsigned:
        return JKind::kUint;
      case Json::value_t::number_float:
        return JKind::kDouble;
      case Json::value_t::string:
        return JKind::kString;
      case Json::value_t::array:
        return JKind::kArray;
      case Json::value_t::object:
        return JKind::kObject;
      default:
        return JKind::kNull;
    }
  }
  bool as_bool() const { return j->get<bool>(); }
  std::int64_t as_int() const { return j->get<std::int64_t>(); }
  std::uint64_t as_uint() const { return j->get<std::uint64_t>(); }
  double as_double() const { return j->get<double>(); }
  std::string_view as_string() const { return j->get_ref<const std::string&>(); }
  std::size_t array_size() const { return j->size(); }
  template <class F>
  void items(F&& f) const {
    for (const auto& item : *j) f(TreeSrc{&item});
  }
  template <class F>
  void members(F&& f) const {
    for (auto it = j->begin(); it != j->end(); ++it) f(std::string_view(it.key()), TreeSrc{&*it});
  }
  bool find(std::string_view key, TreeSrc& out) const {
    const auto it = j->find(key);
    if (it == j->end()) return false;
    out = TreeSrc{&*it};
    return true;
  }
};

// Thrown by the on-demand reader where the DOM path must judge: malformed or unusual input.
struct Reread {};

template <class T>
T ok(simdjson::simdjson_result<T>&& r) {
  if (r.error() != simdjson::SUCCESS) throw Reread{};
  return std::move(r).value_unsafe();
}

// The value of a result where the result holds it.
template <class T>
T&& in_place(simdjson::simdjson_result<T>&& r) {
  if (r.error() != simdjson::SUCCESS) throw Reread{};
  return std::move(r).value_unsafe();
}

// Source over simdjson's on-demand reader, for free JSON values: each value is read once, in
// order.
struct OnDemandSrc {
  mutable simdjson::ondemand::value v;

  JKind kind() const {
    switch (ok(v.type())) {
      case simdjson::ondemand::json_type::array:
        return JKind::kArray;
      case simdjson::ondemand::json_type::object:
        return JKind::kObject;
      case simdjson::ondemand::json_type::string:
        return JKind::kString;
      case simdjson::ondemand::json_type::boolean:
        return JKind::kBool;
      case simdjson::ondemand::json_type::null:
        return JKind::kNull;
      case simdjson::ondemand::json_type::number:
        switch (ok(v.get_number_type())) {
          case simdjson::ondemand::number_type::signed_integer:
            return JKind::kInt;
          case simdjson::ondemand::number_type::unsigned_integer:
            return JKind::kUint;
          default:
            return JKind::kDouble;
        }
    }
    throw Reread{};
  }
  bool as_bool() const { return ok(v.get_bool()); }
  std::int64_t as_int() const { return ok(v.get_int64()); }
  std::uint64_t as_uint() const { return ok(v.get_uint64()); }
  double as_double() const { return ok(v.get_double()); }
  std::string_view as_string() const { return ok(v.get_string()); }
  template <class F>
  void items(F&& f) const {
    simdjson::ondemand::array a = ok(v.get_array());
    for (auto child : a) f(OnDemandSrc{ok(std::move(child))});
  }
  template <class F>
  void members(F&& f) const {
    members_of(ok(v.get_object()), f);
  }
  template <class F>
  static void members_of(simdjson::ondemand::object o, F&& f) {
    for (auto entry : o) {
      simdjson::ondemand::field field = ok(std::move(entry));
      const std::string_view key = ok(field.unescaped_key());
      f(key, OnDemandSrc{field.value()});
    }
  }
};

Json json_of_object(simdjson::ondemand::object o, int depth) {
  check_depth(depth);
  Json out = Json::object();
  OnDemandSrc::members_of(o, [&](std::string_view k, const OnDemandSrc& item) {
    out[std::string(k)] = json_of(item, depth + 1);
  });
  return out;
}

[[noreturn]] void mismatch(const TypeDesc& t, JKind found) {
  throw ApiValueError(std::string("cannot decode ") + jkind_name(found) + " as `" + t.text + "`");
}

// A list or map where a text, number or boolean is declared. The record field around it keeps
// the value as it came, as it keeps an undeclared key; with no record around it, it fails.
struct KeepAsCame {
  const TypeDesc* type;
  JKind found;
};

template <class F>
void decode_root(F&& decode) {
  try {
    decode();
  } catch (const KeepAsCame& e) {
    mismatch(*e.type, e.found);
  }
}

template <class S>
std::string plain_text(const S& s, int depth) {
  switch (s.kind()) {
    case JKind::kString:
      return std::string(s.as_string());
    case JKind::kInt:
      return std::to_string(s.as_int());
    case JKind::kUint:
      return std::to_string(s.as_uint());
    case JKind::kDouble:
      return python_float_repr(s.as_double());
    case JKind::kBool:
      return s.as_bool() ? "True" : "False";
    default: {
      std::string out;
      JsonWriter w(out);
      w.json(json_of(s, depth));
      return out;
    }
  }
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::int64_t parse_int_text(std::string_view text) {
  std::string_view s = trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  std::int64_t v = 0;
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) {
    throw std::invalid_argument("cannot read \"" + std::string(text) +
                                "\" as a whole number: it must be decimal digits");
  }
  return v;
}

double parse_float_text(std::string_view text) {
  const std::string s(trim(text));
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (s.empty() || end != s.c_str() + s.size() || (s.size() > 1 && (s[1] == 'x' || s[1] == 'X'))) {
    throw std::invalid_argument("cannot read \"" + std::string(text) +
                                "\" as a number: it must be a decimal number");
  }
  return v;
}

template <class S>
void decode_value(const TypeDesc& t, const S& s, void* v, int depth);

template <class S>
void decode_slot(const TypeDesc& t, const S& s, void* slot, int depth) {
  if (s.kind() == JKind::kNull) {
    slot_reset(t.kind, slot);
    return;
  }
  decode_value(t, s, slot_emplace(t, slot), depth);
}

// The fields of an object at `depth`.
template <class S>
void decode_fields(const RecordDesc& d, const S& s, void* record, int depth) {
  check_depth(depth);
  void* fields = d.fields_of(record);
  std::uint32_t next = 0;
  Json* unknown = nullptr;
  s.members([&](std::string_view key, const S& value) {
    // Keys usually come in field order: try the next field first.
    std::uint32_t i = next;
    if (i >= d.field_count || key != d.fields[i].key) {
      i = 0;
      while (i < d.field_count && key != d.fields[i].key) ++i;
    }
    if (i == d.field_count) {
      if (!unknown) unknown = mutable_unknown_keys(*d.core_of(record));
      (*unknown)[std::string(key)] = json_of(value, depth + 1);
      return;
    }
    next = i + 1;
    void* slot = static_cast<char*>(fields) + d.fields[i].offset;
    try {
      decode_slot(*d.fields[i].type, value, slot, depth + 1);
    } catch (const KeepAsCame&) {
      slot_reset(d.fields[i].type->kind, slot);
      if (!unknown) unknown = mutable_unknown_keys(*d.core_of(record));
      (*unknown)[std::string(key)] = json_of(value, depth + 1);
      return;
    }
    if (unknown) {
      // A later occurrence of the key replaces a value kept as it came.
      const auto kept = unknown->find(key);
      if (kept != unknown->end()) unknown->erase(kept);
    }
  });
}

template <class S>
void decode_family(const FamilyDesc& f, const S& s, FamilyValue& out, int depth) {
  if (s.kind() != JKind::kObject) mismatch(*f.type, s.kind());
  S tag;
  if (!s.find(f.tag_key, tag)) throw std::out_of_range(std::string(f.tag_key));
  std::size_t index = f.member_count;
  if (tag.kind() == JKind::kString) {
    const std::string_view text = tag.as_string();
    for (std::size_t m = 0; m < f.member_count; ++m) {
      if (text == f.members[m].tag) {
        index = m;
        break;
      }
    }
  }
  if (index == f.member_count) {
    out = unknown_member(f, json_of(s, depth));
    return;
  }
  const RecordDesc& member = *f.members[index].record;
  FamilyValue value = make_member(f, index, member.type->create());
  decode_fields(member, s, value.get(), depth);
  out = std::move(value);
}

template <class S>
void decode_value(const TypeDesc& t, const S& s, void* v, int depth) {
  const JKind k = s.kind();
  switch (t.kind) {
    case Kind::kStr:
      if (k == JKind::kArray || k == JKind::kObject) throw KeepAsCame{&t, k};
      if (k == JKind::kString) {
        static_cast<std::string*>(v)->assign(s.as_string());
      } else {
        *static_cast<std::string*>(v) = plain_text(s, depth);
      }
      return;
    case Kind::kInt: {
      auto& out = *static_cast<std::int64_t*>(v);
      switch (k) {
        case JKind::kInt:
          out = s.as_int();
          return;
        case JKind::kUint:
          if (s.as_uint() > static_cast<std::uint64_t>(INT64_MAX)) mismatch(t, k);
          out = static_cast<std::int64_t>(s.as_uint());
          return;
        case JKind::kDouble: {
          const double d = std::trunc(s.as_double());
          if (!(d >= -9.2233720368547758e18 && d < 9.2233720368547758e18)) mismatch(t, k);
          out = static_cast<std::int64_t>(d);
          return;
        }
        case JKind::kBool:
          out = s.as_bool() ? 1 : 0;
          return;
        case JKind::kString:
          out = parse_int_text(s.as_string());
          return;
        default:
          throw KeepAsCame{&t, k};
      }
    }
    case Kind::kFloat: {
      auto& out = *static_cast<Number*>(v);
      switch (k) {
        case JKind::kDouble:
          out = Number(s.as_double());
          return;
        case JKind::kInt:
          out = Number(static_cast<double>(s.as_int()));
          return;
        case JKind::kUint:
          out = Number(static_cast<double>(s.as_uint()));
          return;
        case JKind::kBool:
          out = Number(s.as_bool() ? 1.0 : 0.0);
          return;
        case JKind::kString:
          out = Number(parse_float_text(s.as_string()));
          return;
        default:
          throw KeepAsCame{&t, k};
      }
    }
    case Kind::kBool:
      if (k == JKind::kBool) {
        *static_cast<bool*>(v) = s.as_bool();
      } else if (k == JKind::kInt || k == JKind::kUint || k == JKind::kDouble) {
        *static_cast<bool*>(v) = k == JKind::kDouble ? s.as_double() != 0 : s.as_uint() != 0;
      } else if (k == JKind::kArray || k == JKind::kObject) {
        throw KeepAsCame{&t, k};
      } else {
        mismatch(t, k);
      }
      return;
    case Kind::kDateTime:
    case Kind::kDate: {
      const std::string text = plain_text(s, depth);
      const auto parsed = k == JKind::kString ? parse_datetime(text) : std::nullopt;
      if (!parsed) {
        throw ApiException(0, "Failed to parse `" + text + "` as " +
                                  (t.kind == Kind::kDate ? "date" : "datetime") + " object");
      }
      if (t.kind == Kind::kDate) {
        *static_cast<Date*>(v) = Date{parsed->year, parsed->month, parsed->day};
      } else {
        *static_cast<DateTime*>(v) = *parsed;
      }
      return;
    }
    case Kind::kJson:
      *static_cast<Json*>(v) = json_of(s, depth);
      return;
    case Kind::kRecord:
      if (k != JKind::kObject) mismatch(t, k);
      decode_fields(*t.record, s, v, depth);
      return;
    case Kind::kFamily:
      decode_family(*t.family, s, *t.family->value_of(v), depth);
      return;
    case Kind::kList:
      if (k != JKind::kArray) mismatch(t, k);
      check_depth(depth);
      t.container->reserve(v, s.array_size());
      s.items([&](const S& item) {
        if (item.kind() == JKind::kNull && t.item->kind != Kind::kJson) {
          throw ApiValueError(std::string("cannot decode null as an item of `") + t.text + "`");
        }
        decode_value(*t.item, item, t.container->append(v, {}), depth + 1);
      });
      return;
    case Kind::kMap:
      if (k != JKind::kObject) mismatch(t, k);
      check_depth(depth);
      s.members([&](std::string_view key, const S& item) {
        if (item.kind() == JKind::kNull && t.item->kind != Kind::kJson) {
          throw ApiValueError(std::string("cannot decode null as a value of `") + t.text + "`");
        }
        decode_value(*t.item, item, t.container->append(v, key), depth + 1);
      });
      return;
  }
}

// The on-demand reading: each value is read as the type that its place declares, in one pass.
// Anything else (a value that needs converting, a null list item, a missing or unusual tag, a
// failure) is judged again by the DOM path, which gives the conversions and the messages.
namespace od = simdjson::ondemand;

void od_value(const TypeDesc& t, od::value& v, void* out, int depth, bool unfilled);

// Whether this thread's on-demand reading has built a record. Records built with Unfilled leave
// the effect of their fresh configuration to the reading, which applies it once at its end.
thread_local bool od_built_record = false;

// A record of a field, list item or family member is built with its fields unset, defaults too:
// the decoded keys set theirs, and only the fields left out take their defaults.
void* od_new_record(const BoxOps& ops) {
  od_built_record = true;
  return ops.unfilled();
}

void* od_emplace(const TypeDesc& t, void* slot) {
  if (t.kind != Kind::kRecord) return slot_emplace(t, slot);
  box(slot) = BoxBase(od_new_record(*t.box));
  return box(slot).get();
}

// Whether two texts of one length are the same, a word at a time: tags and keys are short, and a
// call to memcmp costs more than comparing them.
template <class W>
inline bool same_word(const char* a, const char* b) {
  W x;
  W y;
  std::memcpy(&x, a, sizeof x);
  std::memcpy(&y, b, sizeof y);
  return x == y;
}

// Words from the start, then the last word, which may overlap the one before.
inline bool same_bytes(const char* a, const char* b, std::size_t n) {
  using W8 = std::uint64_t;
  using W4 = std::uint32_t;
  if (n >= sizeof(W8)) {
    for (std::size_t i = 0; i + sizeof(W8) < n; i += sizeof(W8)) {
      if (!same_word<W8>(a + i, b + i)) return false;
    }
    return same_word<W8>(a + n - sizeof(W8), b + n - sizeof(W8));
  }
  if (n >= sizeof(W4)) {
    return same_word<W4>(a, b) && same_word<W4>(a + n - sizeof(W4), b + n - sizeof(W4));
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

inline bool same_text(std::string_view a, std::string_view b) {
  return a.size() == b.size() && same_bytes(a.data(), b.data(), a.size());
}

// A key's or text's raw text, after its opening quote, against a text without quotes or escapes.
// Within the padding past the document, words are read; a longer text is compared byte by byte,
// which ends at the raw text's closing quote at the latest.
inline bool raw_text_is(const char* raw, std::string_view text) {
  const std::size_t n = text.size();
  if (n < simdjson::SIMDJSON_PADDING) return same_bytes(raw, text.data(), n) && raw[n] == '"';
  for (std::size_t i = 0; i < n; ++i) {
    if (raw[i] != text[i]) return false;
  }
  return raw[n] == '"';
}

// A key's raw text against a field's key: its first eight bytes, with the closing quote where it
// fits, as one word against the field's, which rejects most keys; a longer key then whole.
inline bool raw_key_is(const od::raw_json_string& raw, const FieldDesc& f) {
  std::uint64_t word;
  std::memcpy(&word, raw.raw(), sizeof word);
  if ((word & f.head_mask) != f.head) return false;
  return f.key.size() < sizeof word || raw_text_is(raw.raw(), f.key);
}

// The fields of an object; with `unfilled`, the record's fields were all unset, and those that no
// key sets then take their defaults.
void od_fields(const RecordDesc& d, od::object& o, void* record, int depth, bool unfilled) {
  check_depth(depth);
  char* fields = static_cast<char*>(d.fields_of(record));
  std::uint32_t next = 0;
  Json* unknown = nullptr;
  // The fields that keys have set, where one word holds them all and any field has a default; a
  // larger record takes every default first.
  constexpr std::uint32_t kWordBits = 64;
  std::uint64_t seen = 0;
  const bool one_word = d.field_count <= kWordBits;
  const std::uint64_t track = unfilled && one_word && d.defaulted ? ~std::uint64_t{0} : 0;
  if (unfilled && !one_word) apply_defaults(d, fields);
  for (auto entry : o) {
    // The field in place, not a copy: the copies stall on the stores just made.
    od::field&& field = in_place(std::move(entry));
    // Keys usually come in field order, some fields left out, and without escapes: look for
    // the raw text from the field after the last one found, then before it.
    const od::raw_json_string raw = field.key();
    std::uint32_t i = next;
    while (i < d.field_count && !raw_key_is(raw, d.fields[i])) ++i;
    if (i == d.field_count) {
      i = 0;
      while (i < next && !raw_key_is(raw, d.fields[i])) ++i;
      if (i == next) {
        const std::string_view key = ok(field.unescaped_key());
        i = 0;
        while (i < d.field_count && key != d.fields[i].key) ++i;
        if (i == d.field_count) {
          if (!unknown) unknown = mutable_unknown_keys(*d.core_of(record));
          (*unknown)[std::string(key)] = json_of(OnDemandSrc{field.value()}, depth + 1);
          continue;
        }
      }
    }
    next = i + 1;
    seen |= (std::uint64_t{1} << (i % kWordBits)) & track;
    const TypeDesc& type = *d.fields[i].type;
    void* slot = fields + d.fields[i].offset;
    od::value& value = field.value();
    if (ok(value.is_null())) {
      slot_reset(type.kind, slot);
    } else if (type.kind == Kind::kStr) {
      // Built in an empty slot; a default already there lends its storage.
      const std::string_view text = ok(value.get_string());
      std::optional<std::string>& held = opt<std::string>(slot);
      if (held) {
        held->assign(text);
      } else {
        held.emplace(text);
      }
    } else if (type.kind == Kind::kFloat) {
      opt<Number>(slot) = Number(ok(value.get_double()));
    } else {
      od_value(type, value, od_emplace(type, slot), depth + 1, true);
    }
  }
  if (track) apply_defaults_unset(d, fields, seen);
}

// Whether the tag that chose the member is the one the decoded value holds: a repeated tag key
// is left to the DOM path, which chooses by the last occurrence, as the value keeps it.
bool holds_tag(const RecordDesc& member, const void* record, std::string_view tag_key,
               std::string_view tag) {
  for (std::uint32_t i = 0; i < member.field_count; ++i) {
    if (!same_text(member.fields[i].key, tag_key) || member.fields[i].type->kind != Kind::kStr) {
      continue;
    }
    const auto& held = opt<std::string>(field_slot(member, record, i));
    return held && same_text(*held, tag);
  }
  return false;
}

bool holds_tag(const Json& object, std::string_view tag_key, std::string_view tag) {
  const auto it = object.find(tag_key);
  return it != object.end() && it->is_string() && it->get_ref<const std::string&>() == tag;
}

// The raw text of a family's tag, after its opening quote, found by its raw key, which is most
// often the first; a tag key written with escapes is looked up by simdjson. The tag is not
// unescaped: the object is read again after it, and the parser's string buffer holds each string
// of the text only once.
const char* od_tag(od::object& o, std::string_view tag_key) {
  for (auto entry : o) {
    od::field&& field = in_place(std::move(entry));
    if (raw_text_is(field.key().raw(), tag_key)) {
      return ok(field.value().get_raw_json_string()).raw();
    }
  }
  if (o.reset().error() != simdjson::SUCCESS) throw Reread{};
  return ok(ok(o.find_field_unordered(tag_key)).get_raw_json_string()).raw();
}

// A raw text up to its closing quote, where it holds no escape; one with escapes is left to the
// DOM path.
std::string_view plain_raw_text(const char* raw) {
  const char* end = raw;
  for (; *end != '"'; ++end) {
    if (*end == '\\') throw Reread{};
  }
  return std::string_view(raw, static_cast<std::size_t>(end - raw));
}

void od_family(const FamilyDesc& f, od::object& o, FamilyValue& out, int depth) {
  // Member tags hold no escapes: a raw tag that matches none is read whole.
  const char* raw_tag = od_tag(o, f.tag_key);
  std::size_t index = 0;
  while (index < f.member_count && !raw_text_is(raw_tag, f.members[index].tag)) ++index;
  if (o.reset().error() != simdjson::SUCCESS) throw Reread{};
  if (index == f.member_count) {
    const std::string_view tag = plain_raw_text(raw_tag);
    Json object = json_of_object(o, depth);
    if (!holds_tag(object, f.tag_key, tag)) throw Reread{};
    out = unknown_member(f, std::move(object));
    return;
  }
  // Built in place: a failure drops the whole value.
  const RecordDesc& member = *f.members[index].record;
  out = make_member(f, index, od_new_record(*member.type->box));
  od_fields(member, o, out.get(), depth, true);
  if (!holds_tag(member, out.get(), f.tag_key, f.members[index].tag)) throw Reread{};
}

void od_value(const TypeDesc& t, od::value& v, void* out, int depth, bool unfilled) {
  switch (t.kind) {
    case Kind::kStr:
      static_cast<std::string*>(out)->assign(ok(v.get_string()));
      return;
    case Kind::kInt:
      *static_cast<std::int64_t*>(out) = ok(v.get_int64());
      return;
    case Kind::kFloat:
      *static_cast<Number*>(out) = Number(ok(v.get_double()));
      return;
    case Kind::kBool:
      *static_cast<bool*>(out) = ok(v.get_bool());
      return;
    case Kind::kDateTime:
    case Kind::kDate: {
      const auto parsed = parse_datetime(ok(v.get_string()));
      if (!parsed) throw Reread{};
      if (t.kind == Kind::kDate) {
        *static_cast<Date*>(out) = Date{parsed->year, parsed->month, parsed->day};
      } else {
        *static_cast<DateTime*>(out) = *parsed;
      }
      return;
    }
    case Kind::kJson:
      *static_cast<Json*>(out) = json_of(OnDemandSrc{v}, depth);
      return;
    case Kind::kRecord: {
      od::object o = ok(v.get_object());
      od_fields(*t.record, o, out, depth, unfilled);
      return;
    }
    case Kind::kFamily: {
      od::object o = ok(v.get_object());
      od_family(*t.family, o, *t.family->value_of(out), depth);
      return;
    }
    case Kind::kList: {
      check_depth(depth);
      od::array a = ok(v.get_array());
      // Counting the items walks every token inside them: worth it where each item is one
      // token; a list of records or containers grows as it is read instead.
      if (!is_boxed(t.item->kind)) t.container->reserve(out, ok(a.count_elements()));
      const bool free_items = t.item->kind == Kind::kJson;
      const bool records = t.item->kind == Kind::kRecord;
      if (t.item->kind == Kind::kStr) {
        auto& texts = *static_cast<std::vector<std::string>*>(out);
        for (auto child : a) {
          od::value&& item = in_place(std::move(child));
          texts.emplace_back(ok(item.get_string()));
        }
        return;
      }
      for (auto child : a) {
        od::value&& item = in_place(std::move(child));
        if (!free_items && ok(item.is_null())) throw Reread{};
        if (records) od_built_record = true;
        void* slot = records ? t.container->append_unfilled(out) : t.container->append(out, {});
        od_value(*t.item, item, slot, depth + 1, records);
      }
      return;
    }
    case Kind::kMap: {
      check_depth(depth);
      const bool free_items = t.item->kind == Kind::kJson;
      for (auto entry : ok(v.get_object())) {
        od::field field = ok(std::move(entry));
        const std::string_view key = ok(field.unescaped_key());
        od::value& item = field.value();
        if (!free_items && ok(item.is_null())) throw Reread{};
        od_value(*t.item, item, t.container->append(out, key), depth + 1, false);
      }
      return;
    }
  }
}

constexpr std::size_t kKeptBufferBytes = 16 << 20;

simdjson::dom::parser& thread_parser() {
  thread_local simdjson::dom::parser parser;
  return parser;
}

// Checked builds of the on-demand reader track their depth against the parser's limit, which
// must reach past the decoder's own.
simdjson::ondemand::parser new_on_demand_parser() {
  simdjson::ondemand::parser parser;
  if (parser.allocate(0, kMaxDepth + 2) != simdjson::SUCCESS) throw std::bad_alloc();
  return parser;
}

simdjson::ondemand::parser& on_demand_parser() {
  thread_local simdjson::ondemand::parser parser = new_on_demand_parser();
  return parser;
}

std::string& padded_buffer() {
  thread_local std::string buffer;
  return buffer;
}

}  // namespace

void decode_value_from_json(const TypeDesc& t, const Json& data, void* value) {
  decode_root([&] { decode_value(t, TreeSrc{&data}, value, 1); });
}

void decode_slot_from_json(const TypeDesc& t, const Json& data, void* slot) {
  decode_root([&] { decode_slot(t, TreeSrc{&data}, slot, 1); });
}

DecodeResult decode_text(const TypeDesc& t, std::string_view text, std::size_t capacity,
                         void* value, bool fast) {
  // Buffers sized for a very large body are not kept for the rest of the thread's life.
  struct Release {
    std::size_t size;
    ~Release() {
      if (size > kKeptBufferBytes) {
        thread_parser() = simdjson::dom::parser();
        on_demand_parser() = new_on_demand_parser();
        std::string().swap(padded_buffer());
      }
    }
  } release{text.size()};
  const char* data = text.data();
  std::size_t room = capacity;
  if (room < text.size() + simdjson::SIMDJSON_PADDING) {
    // A copy with the padding that simdjson reads past the end, in a buffer kept per thread.
    std::string& padded = padded_buffer();
    padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    padded.assign(text);
    data = padded.data();
    room = padded.capacity();
  }
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (fast && is_boxed(t.kind) && first != std::string_view::npos &&
      (text[first] == '{' || text[first] == '[')) {
    // Objects and arrays, where one is declared, are read on demand, which needs no tape of the
    // whole document; any doubt (malformed text, integers beyond 64 bits, a failure) is judged
    // again by the DOM.
    try {
      simdjson::ondemand::document doc =
          ok(on_demand_parser().iterate(simdjson::padded_string_view(data, text.size(), room)));
      od::value root = ok(doc.get_value());
      od_built_record = false;
      od_value(t, root, value, 1, false);
      const char* rest = nullptr;
      if (doc.current_location().get(rest) != simdjson::OUT_OF_BOUNDS) throw Reread{};
      if (od_built_record) apply_fresh_configuration_effect();
      return DecodeResult::kValue;
    } catch (const Reread&) {
      return DecodeResult::kReread;
    } catch (const std::exception&) {
      return DecodeResult::kReread;
    }
  }
  simdjson::dom::element root;
  const simdjson::error_code error = thread_parser().parse(data, text.size(), false).get(root);
  if (!error) {
    if (root.is_null()) return DecodeResult::kNull;
    decode_root([&] { decode_value(t, SimdSrc{root}, value, 1); });
    return DecodeResult::kValue;
  }
  // Integers beyond 64 bits, which simdjson's DOM refuses, and text that is not JSON at all.
  Json tree = Json::parse(text.begin(), text.end(), nullptr, false);
  if (tree.is_discarded()) tree = std::string(text);
  if (tree.is_null()) return DecodeResult::kNull;
  decode_root([&] { decode_value(t, TreeSrc{&tree}, value, 1); });
  return DecodeResult::kValue;
}

}  // namespace quorvane_sdk::detail
