// Descriptor tables of records, families and type texts, which the generated code fills and the
// runtime's one encoder, decoder, validator and printer walk.
#ifndef QUORVANE_SDK_DETAIL_DESCRIPTORS_H_
#define QUORVANE_SDK_DETAIL_DESCRIPTORS_H_

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "quorvane_sdk/model_support.h"

namespace quorvane_sdk::detail {

// How a value is stored. In a record field (a slot) the scalar kinds are a std::optional of
// their value type and every other kind is a Box; inside a list or map they are the plain value.
enum class Kind : std::uint8_t {
  kStr,       // std::string
  kInt,       // std::int64_t
  kFloat,     // Number
  kBool,      // bool
  kDateTime,  // DateTime
  kDate,      // Date
  kJson,      // Json: object, the any-value record, types not yet described
  kRecord,    // a plain record
  kFamily,    // a family
  kList,      // std::vector<item>
  kMap,       // OrderedMap<item>
};

struct ContainerOps {
  std::size_t (*size)(const void* c);
  const void* (*at)(const void* c, std::size_t i);
  std::string_view (*key_at)(const void* c, std::size_t i);  // maps only
  // A new item for the decoder to fill; the key is used by maps only.
  void* (*append)(void* c, std::string_view key);
  void (*reserve)(void* c, std::size_t n);
  void* (*append_unfilled)(void* c);  // lists only: an item of records built with Unfilled
};

struct TypeDesc {
  Kind kind;
  const char* text;               // the type text
  const RecordDesc* record;       // kRecord
  const FamilyDesc* family;       // kFamily
  const TypeDesc* item;           // kList, kMap
  const ContainerOps* container;  // kList, kMap
  void* (*create)();              // for Box kinds: a new value for the decoder to fill
  const BoxOps* box;              // for Box kinds
  std::string_view enumeration;   // kStr fields typed by an enumeration record
};

// A bound as the schema writes it. `exact_vs_nearest` is the sign of (exact value - nearest).
struct Bound {
  double nearest;
  std::int8_t exact_vs_nearest;
  const char* text;
};

struct Checks {
  const char* const* enum_texts = nullptr;
  std::uint16_t enum_text_count = 0;
  const std::int64_t* enum_ints = nullptr;
  std::uint16_t enum_int_count = 0;
  bool enum_on_items = false;  // the allowed values apply to a list's items
  const Bound* minimum = nullptr;
  bool exclusive_minimum = false;
  const Bound* maximum = nullptr;
  std::int32_t max_length = -1;
  std::int32_t min_length = -1;
  const char* pattern = nullptr;
};

struct DefaultValue {
  const char* text = nullptr;  // kStr
  std::int64_t i = 0;          // kInt, whole kFloat
  double d = 0;                // fractional kFloat
  bool whole = false;          // kFloat
  bool b = false;              // kBool
  const char* json = nullptr;  // any other kind: the default as JSON text
};

// The first eight bytes of a key as it stands in JSON text, followed by its closing quote where
// that fits, as a word in memory order; and the mask of those bytes. The decoder compares a key
// of the text against a field's key a word at a time.
constexpr std::uint64_t key_head(std::string_view key, bool mask) {
  std::array<unsigned char, 8> bytes{};
  for (std::size_t i = 0; i < 8; ++i) {
    if (i < key.size()) {
      bytes[i] = mask ? 0xFF : static_cast<unsigned char>(key[i]);
    } else if (i == key.size()) {
      bytes[i] = mask ? 0xFF : '"';
    }
  }
  return std::bit_cast<std::uint64_t>(bytes);
}

struct FieldDesc {
  const char* name;
  std::string_view key;
  const TypeDesc* type;
  std::uint32_t offset;  // within the record's Fields
  bool required;
  const DefaultValue* def;
  const Checks* checks;
  std::uint64_t head = key_head(key, false);
  std::uint64_t head_mask = key_head(key, true);
};

struct RecordDesc {
  const char* name;
  const FieldDesc* fields;
  std::uint32_t field_count;
  const TypeDesc* type;              // kRecord over this record
  void* (*fields_of)(void* record);  // the record's Fields
  RecordCore* (*core_of)(void* record);
  std::size_t fields_size;
  // Bit i set where field i, of the first 64, may have a default.
  std::uint64_t defaulted = ~std::uint64_t{0};
};

struct FamilyMember {
  std::string_view tag;
  const RecordDesc* record;
};

struct FamilyDesc {
  const char* name;
  std::string_view tag_key;
  const char* tag_field;
  const FamilyMember* members;
  std::uint32_t member_count;
  const RecordDesc* superset;  // the members' fields, over the family class's Fields
  const TypeDesc* type;        // kFamily over this family
  FamilyValue* (*value_of)(void* family);
};

// What the generated code needs to reach the private parts of a record or family.
struct Access {
  template <class R>
  static void* fields_of(void* r) {
    return &static_cast<R*>(r)->f_;
  }
  template <class R>
  static RecordCore* core_of(void* r) {
    return &static_cast<R*>(r)->core_;
  }
  template <class F>
  static FamilyValue* value_of(void* f) {
    return &static_cast<F*>(f)->v_;
  }
  template <class F>
  static F from_value(FamilyValue v) {
    return F(std::move(v));
  }
};

template <class T>
inline constexpr bool kIsFamily = requires {
  T::discriminator_value_class_map();
};

// A family for the decoder to fill: it holds no member yet, where a family built by the caller
// holds its default member.
template <class F>
F unfilled_family() noexcept {
  return Access::from_value<F>(FamilyValue());
}

// A new value for the decoder to fill.
template <class T>
void* create_value() {
  if constexpr (kIsFamily<T>) {
    return box_new<T>(unfilled_family<T>());
  } else {
    return box_new<T>();
  }
}

template <class E>
inline constexpr ContainerOps kListOps = {
    [](const void* c) { return static_cast<const std::vector<E>*>(c)->size(); },
    [](const void* c, std::size_t i) -> const void* {
      return &(*static_cast<const std::vector<E>*>(c))[i];
    },
    [](const void*, std::size_t) { return std::string_view(); },
    [](void* c, std::string_view) -> void* {
      if constexpr (kIsFamily<E>) {
        return &static_cast<std::vector<E>*>(c)->emplace_back(unfilled_family<E>());
      } else {
        return &static_cast<std::vector<E>*>(c)->emplace_back();
      }
    },
    [](void* c, std::size_t n) { static_cast<std::vector<E>*>(c)->reserve(n); },
    [](void* c) -> void* {
      if constexpr (std::is_constructible_v<E, Unfilled>) {
        return &static_cast<std::vector<E>*>(c)->emplace_back(Unfilled{});
      } else {
        return nullptr;
      }
    }};

template <class E>
inline constexpr ContainerOps kMapOps = {
    [](const void* c) { return static_cast<const OrderedMap<E>*>(c)->size(); },
    [](const void* c, std::size_t i) -> const void* {
      return &(static_cast<const OrderedMap<E>*>(c)->begin() + i)->second;
    },
    [](const void* c, std::size_t i) {
      return std::string_view((static_cast<const OrderedMap<E>*>(c)->begin() + i)->first);
    },
    [](void* c, std::string_view key) -> void* {
      if constexpr (kIsFamily<E>) {
        return &static_cast<OrderedMap<E>*>(c)->insert_or_assign(std::string(key),
                                                                 unfilled_family<E>());
      } else {
        return &static_cast<OrderedMap<E>*>(c)->insert_or_assign(std::string(key), E());
      }
    },
    [](void*, std::size_t) {},
    nullptr};

/// How a decoding ended: JSON null, a value, or a value to be decoded again afresh.
enum class DecodeResult { kNull, kValue, kReread };

// Type descriptors of the value types that are not records.
extern const TypeDesc kStrType;
extern const TypeDesc kIntType;
extern const TypeDesc kFloatType;
extern const TypeDesc kBoolType;
extern const TypeDesc kDateTimeType;
extern const TypeDesc kDateType;
extern const TypeDesc kJsonType;

// The type descriptor of a C++ value type: records and families by their descriptor, lists and
// maps built on first use.
template <class T, class = void>
struct TypeOf {
  static const TypeDesc& get() noexcept { return *T::descriptor().type; }
};
template <>
struct TypeOf<std::string> {
  static const TypeDesc& get() noexcept { return kStrType; }
};
template <>
struct TypeOf<std::int64_t> {
  static const TypeDesc& get() noexcept { return kIntType; }
};
template <>
struct TypeOf<Number> {
  static const TypeDesc& get() noexcept { return kFloatType; }
};
template <>
struct TypeOf<bool> {
  static const TypeDesc& get() noexcept { return kBoolType; }
};
template <>
struct TypeOf<DateTime> {
  static const TypeDesc& get() noexcept { return kDateTimeType; }
};
template <>
struct TypeOf<Date> {
  static const TypeDesc& get() noexcept { return kDateType; }
};
template <>
struct TypeOf<Json> {
  static const TypeDesc& get() noexcept { return kJsonType; }
};
template <class E>
struct TypeOf<std::vector<E>> {
  static const TypeDesc& get() noexcept {
    static const std::string text = std::string("list[") + TypeOf<E>::get().text + "]";
    static const TypeDesc d{Kind::kList,
                            text.c_str(),
                            nullptr,
                            nullptr,
                            &TypeOf<E>::get(),
                            &kListOps<E>,
                            &create_value<std::vector<E>>,
                            &kBoxOps<std::vector<E>>,
                            {}};
    return d;
  }
};
template <class E>
struct TypeOf<OrderedMap<E>> {
  static const TypeDesc& get() noexcept {
    static const std::string text = std::string("dict(str, ") + TypeOf<E>::get().text + ")";
    static const TypeDesc d{Kind::kMap,
                            text.c_str(),
                            nullptr,
                            nullptr,
                            &TypeOf<E>::get(),
                            &kMapOps<E>,
                            &create_value<OrderedMap<E>>,
                            &kBoxOps<OrderedMap<E>>,
                            {}};
    return d;
  }
};

}  // namespace quorvane_sdk::detail

#endif  // QUORVANE_SDK_DETAIL_DESCRIPTORS_H_
