// Value types and declarations that every generated record header builds on.
#ifndef QUORVANE_SDK_MODEL_SUPPORT_H_
#define QUORVANE_SDK_MODEL_SUPPORT_H_

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <new>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane_sdk {

class Configuration;
using ConfigurationPtr = std::shared_ptr<Configuration>;

/// A free JSON value, kept in member order.
using Json = nlohmann::ordered_json;

template <class V>
class OrderedMap;

namespace detail {

// The constructor tag of a record with every field unset, its defaults too, for the decoder to
// fill; the decoder also applies the effect of the record's fresh configuration, once per text.
struct Unfilled {
  explicit Unfilled() = default;
};

struct BoxOps {
  void* (*clone)(const void*);
  void (*destroy)(void*);
  void* (*unfilled)();  // records only: a new record built with Unfilled
};

// The memory of boxed values (records, families' members, lists, maps, free values): blocks
// that values built together share cheaply. Every boxed value is made by box_new and ended by
// box_delete. The word before a boxed value holds the address of its type's operations, so that
// a Box needs only the value's address: whole where the lowest bit is set, else in the low 48
// bits, the allocator's own in the others.
void* box_allocate(std::size_t size, const BoxOps* ops);
void box_deallocate(void* p) noexcept;

inline const BoxOps* box_ops(const void* p) noexcept {
  const std::uintptr_t word = *(static_cast<const std::uintptr_t*>(p) - 1);
  const std::uintptr_t address =
      (word & 1) ? word & ~std::uintptr_t{1} : word & ((std::uintptr_t{1} << 48) - 1);
  return reinterpret_cast<const BoxOps*>(address);
}

template <class T, class... Args>
T* box_new(Args&&... args);
template <class T>
void box_delete(T* p) noexcept;

struct RecordDesc;

// A boxed record ends by its `end_in_place`, which destroys its fields in field order, the order
// in which decoding built them, then its core; what it leaves has nothing to destroy.
template <class T>
inline constexpr BoxOps kBoxOps = {
    [](const void* p) -> void* { return box_new<T>(*static_cast<const T*>(p)); },
    [](void* p) {
      if constexpr (requires(T * r) { end_in_place(r); }) {
        end_in_place(static_cast<T*>(p));
        box_deallocate(p);
      } else {
        box_delete(static_cast<T*>(p));
      }
    },
    []() -> void* {
      if constexpr (std::is_constructible_v<T, Unfilled>) {
        return box_new<T>(Unfilled{});
      } else {
        return nullptr;
      }
    }};

template <class T, class... Args>
T* box_new(Args&&... args) {
  static_assert(alignof(T) <= alignof(void*), "boxed values are aligned as pointers are");
  void* p = box_allocate(sizeof(T), &kBoxOps<T>);
  try {
    return ::new (p) T(std::forward<Args>(args)...);
  } catch (...) {
    box_deallocate(p);
    throw;
  }
}

template <class T>
void box_delete(T* p) noexcept {
  p->~T();
  box_deallocate(p);
}

// The untyped part of every Box; the runtime builds and reads boxes through it.
class BoxBase {
 public:
  BoxBase() noexcept = default;
  // `p` is made by box_new.
  explicit BoxBase(void* p) noexcept : p_(p) {}
  BoxBase(const BoxBase& o) : p_(o.p_ ? box_ops(o.p_)->clone(o.p_) : nullptr) {}
  BoxBase(BoxBase&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  BoxBase& operator=(const BoxBase& o) {
    if (this != &o) {
      BoxBase copy(o);
      swap(copy);
    }
    return *this;
  }
  BoxBase& operator=(BoxBase&& o) noexcept {
    BoxBase moved(std::move(o));
    swap(moved);
    return *this;
  }
  ~BoxBase() { reset(); }

  void reset() noexcept {
    if (p_) box_ops(p_)->destroy(p_);
    p_ = nullptr;
  }
  void swap(BoxBase& o) noexcept { std::swap(p_, o.p_); }
  void* get() const noexcept { return p_; }

 private:
  void* p_ = nullptr;
};

template <class T>
inline constexpr bool kIsComplete = requires {
  sizeof(T);
};

// Called where a Box's value is built: a record type that its header did not define fails here
// with a message saying what to include, rather than deep in the Box.
template <class T>
constexpr void require_complete() {
  static_assert(kIsComplete<T>,
                "this record type is only declared here: include its header, "
                "\"quorvane_sdk/models/<its name in snake case>.h\" (its name is in the note "
                "below), its area's \"quorvane_sdk/areas/<area>.h\" or \"quorvane_sdk/models.h\"");
}

// What the elements of a braced list are for a Box of T: the items of a list, the entries of a
// map, and for any other type nothing that a value converts to.
template <class T>
struct BracedItem {
  struct None {
    None() = delete;
  };
  using type = None;
};
template <class E>
struct BracedItem<std::vector<E>> {
  using type = E;
};
template <class V>
struct BracedItem<OrderedMap<V>> {
  using type = std::pair<std::string, V>;
};

}  // namespace detail

/// A nullable, copyable owner of one value. The held type may be incomplete where a Box is
/// declared, copied or destroyed; it must be complete where a value is put in. A Box of a list
/// or map also takes a braced list of its elements: `.entities = {"B1_TE12"}`.
template <class T>
class Box {
 public:
  Box() noexcept = default;
  Box(std::nullopt_t) noexcept {}                                // NOLINT: reads like std::optional
  Box(T value) : base_(detail::box_new<T>(std::move(value))) {}  // NOLINT
  template <class U, class = std::enable_if_t<!std::is_same_v<std::decay_t<U>, Box> &&
                                              !std::is_same_v<std::decay_t<U>, T> &&
                                              !std::is_same_v<std::decay_t<U>, std::nullopt_t>>>
  Box(U&& value) {  // NOLINT
    detail::require_complete<T>();
    if constexpr (detail::kIsComplete<T>) emplace(std::forward<U>(value));
  }
  Box(std::initializer_list<typename detail::BracedItem<T>::type> items)  // NOLINT
      : Box(T(items)) {}

  bool has_value() const noexcept { return base_.get() != nullptr; }
  explicit operator bool() const noexcept { return has_value(); }
  T& operator*() const noexcept { return *static_cast<T*>(base_.get()); }
  T* operator->() const noexcept { return static_cast<T*>(base_.get()); }
  T* get() const noexcept { return static_cast<T*>(base_.get()); }
  void reset() noexcept { base_.reset(); }
  template <class... Args>
  T& emplace(Args&&... args) {
    detail::require_complete<T>();
    base_ = detail::BoxBase(detail::box_new<T>(std::forward<Args>(args)...));
    return **this;
  }

 private:
  detail::BoxBase base_;
};

/// A JSON number of a `float` field: remembers whether it was given as a whole number, so that
/// 0 is written as 0 and a decoded 5 as 5.0.
class Number {
 public:
  constexpr Number() noexcept : i_(0), whole_(true) {}
  template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>, int> = 0>
  constexpr Number(T v) noexcept : i_(static_cast<std::int64_t>(v)), whole_(true) {}  // NOLINT
  template <class T, std::enable_if_t<std::is_floating_point_v<T>, int> = 0>
  constexpr Number(T v) noexcept : d_(static_cast<double>(v)), whole_(false) {}  // NOLINT

  constexpr bool is_whole() const noexcept { return whole_; }
  constexpr double value() const noexcept { return whole_ ? static_cast<double>(i_) : d_; }
  /// The whole number; meaningful only when is_whole().
  constexpr std::int64_t whole_value() const noexcept { return i_; }
  constexpr operator double() const noexcept { return value(); }  // NOLINT

  friend bool operator==(const Number& a, const Number& b) noexcept;

 private:
  union {
    double d_;
    std::int64_t i_;
  };
  bool whole_;
};

/// A calendar date.
struct Date {
  int year = 1970;
  int month = 1;
  int day = 1;
  friend bool operator==(const Date&, const Date&) = default;
};

/// A date and time of day, with the UTC offset when the text carried one.
struct DateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int microsecond = 0;
  std::optional<int> utc_offset_seconds{};
  /// The offset's fraction of a second in microseconds, signed as the offset; read only with
  /// utc_offset_seconds.
  int utc_offset_microseconds = 0;
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

/// A map from text to values that keeps insertion order.
template <class V>
class OrderedMap {
 public:
  using value_type = std::pair<std::string, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> items) : items_(items) {}

  iterator begin() noexcept { return items_.begin(); }
  iterator end() noexcept { return items_.end(); }
  const_iterator begin() const noexcept { return items_.begin(); }
  const_iterator end() const noexcept { return items_.end(); }
  std::size_t size() const noexcept { return items_.size(); }
  bool empty() const noexcept { return items_.empty(); }
  void clear() noexcept { items_.clear(); }

  const_iterator find(std::string_view key) const {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == key) return it;
    return items_.end();
  }
  iterator find(std::string_view key) {
    for (auto it = items_.begin(); it != items_.end(); ++it)
      if (it->first == key) return it;
    return items_.end();
  }
  V& operator[](std::string_view key) {
    auto it = find(key);
    if (it != items_.end()) return it->second;
    return items_.emplace_back(std::string(key), V()).second;
  }
  V& insert_or_assign(std::string key, V value) {
    auto it = find(key);
    if (it != items_.end()) return it->second = std::move(value);
    return items_.emplace_back(std::move(key), std::move(value)).second;
  }

 private:
  std::vector<value_type> items_;
};

namespace detail {

struct FamilyDesc;
struct TypeDesc;
struct CoreData;
struct Access;

// The per-instance state of a record besides its fields: its configuration (null for a fresh
// default one) and the JSON keys it was decoded with but does not declare.
class RecordCore {
 public:
  RecordCore() noexcept;
  explicit RecordCore(Unfilled) noexcept {}
  explicit RecordCore(ConfigurationPtr configuration);
  RecordCore(const RecordCore& o);
  RecordCore(RecordCore&& o) noexcept : d_(std::exchange(o.d_, nullptr)) {}
  RecordCore& operator=(const RecordCore& o);
  RecordCore& operator=(RecordCore&& o) noexcept {
    std::swap(d_, o.d_);
    return *this;
  }
  // Most records hold no data of their own: only those that do call out.
  ~RecordCore() {
    if (d_) free_data();
  }

  CoreData* data() const noexcept { return d_; }
  CoreData& mutable_data();

 private:
  void free_data() noexcept;
  CoreData* d_ = nullptr;
};

// The value of a family: one member record chosen by tag, or an object whose tag the family
// does not know, held unchanged.
class FamilyValue {
 public:
  FamilyValue() noexcept = default;
  FamilyValue(const FamilyDesc& family, std::size_t index, void* member) noexcept
      : family_(&family), index_(index), p_(member) {}
  FamilyValue(const FamilyValue& o);
  FamilyValue(FamilyValue&& o) noexcept
      : family_(o.family_), index_(o.index_), p_(std::exchange(o.p_, nullptr)) {}
  FamilyValue& operator=(const FamilyValue& o);
  FamilyValue& operator=(FamilyValue&& o) noexcept;
  // Values moved from hold nothing: only a held value calls out.
  ~FamilyValue() {
    if (p_) destroy();
  }

  const FamilyDesc* family() const noexcept { return family_; }
  std::size_t index() const noexcept { return index_; }
  bool is_unknown() const noexcept;
  void* get() const noexcept { return p_; }
  void* get_if(const RecordDesc& member) const noexcept;

 private:
  void destroy() noexcept;  // frees the value held, which there must be
  const FamilyDesc* family_ = nullptr;
  std::size_t index_ = 0;  // the member count stands for the unknown alternative
  void* p_ = nullptr;
};

using FieldList = std::vector<std::pair<std::string_view, std::string_view>>;
using TagMap = std::vector<std::pair<std::string_view, std::string_view>>;

}  // namespace detail
}  // namespace quorvane_sdk

// Members that every generated record class declares; defined by QUORVANE_RECORD_DEFINE.
#define QUORVANE_RECORD_MEMBERS(Name)                                                      \
 public:                                                                                   \
  /** For the decoder: every field unset, its defaults too. */                             \
  explicit Name(::quorvane_sdk::detail::Unfilled u) noexcept : core_(u) {}                 \
  /** The record's descriptor table, walked by the codec and the validator. */             \
  static const ::quorvane_sdk::detail::RecordDesc& descriptor() noexcept;                  \
  /** Field name to type text, in field order. */                                          \
  static ::quorvane_sdk::detail::FieldList openapi_types();                                \
  /** Field name to JSON key, in field order. */                                           \
  static ::quorvane_sdk::detail::FieldList attribute_map();                                \
  /** The name of the tag field, or nothing for a record that is not a family. */          \
  std::optional<std::string> discriminator() const { return std::nullopt; }                \
  /** The fields keyed by field name, unset fields as null. */                             \
  ::quorvane_sdk::Json to_dict() const;                                                    \
  /** to_dict() pretty-printed with sorted keys. */                                        \
  std::string to_str() const;                                                              \
  /** Keys of a decoded object that the record does not declare, written back after its */ \
  /** own fields; null when there are none. */                                             \
  const ::quorvane_sdk::Json* unknown_keys() const noexcept;                               \
  /** The configuration given at construction; null for a fresh default one. */            \
  const ::quorvane_sdk::ConfigurationPtr& configuration() const noexcept;                  \
  friend bool operator==(const Name& a, const Name& b);                                    \
  friend std::ostream& operator<<(std::ostream& os, const Name& r);                        \
                                                                                           \
 private:                                                                                  \
  friend struct ::quorvane_sdk::detail::Access;                                            \
  friend void end_in_place(Name* record) noexcept;                                         \
  Fields f_;                                                                               \
  ::quorvane_sdk::detail::RecordCore core_;

// Members that every generated family class declares; defined by QUORVANE_FAMILY_DEFINE.
// A family's `Fields` constructor builds the union record: its fields are all its members',
// each with the rules and default of the last member that declares it, checked only when the
// configuration has validation on (the tag for absence only, any text passes). The value then
// holds the member that the tag names when every field given belongs to it, built from those
// values without checking them again; otherwise an object with the tag and the set fields in the
// union record's field order, which encodes as the union record and behaves as a received object
// whose tag the family does not know. A member given directly, and a decoded value, hold that
// member.
#define QUORVANE_FAMILY_MEMBERS(Name)                                                       \
 public:                                                                                    \
  static const ::quorvane_sdk::detail::FamilyDesc& descriptor() noexcept;                   \
  /** Field name to type text of the members' fields, in order of first appearance. */      \
  static ::quorvane_sdk::detail::FieldList openapi_types();                                 \
  static ::quorvane_sdk::detail::FieldList attribute_map();                                 \
  /** Tag text to member record name, in the schema's order. */                             \
  static ::quorvane_sdk::detail::TagMap discriminator_value_class_map();                    \
  std::optional<std::string> discriminator() const;                                         \
  /** The member that the tag of a received object selects; nothing for an unknown tag.     \
      Throws std::out_of_range naming the tag key when the object has none. */              \
  static std::optional<std::string> get_real_child_model(const ::quorvane_sdk::Json& data); \
  /** A value that holds an object whose tag the family does not know, unchanged. */        \
  static Name from_unknown(::quorvane_sdk::Json object);                                    \
  /** The member's index in the tag map; the member count for an unknown tag. */            \
  std::size_t index() const noexcept { return v_.index(); }                                 \
  bool is_unknown() const noexcept { return v_.is_unknown(); }                              \
  /** The tag of the held member or unknown object. */                                      \
  std::string_view tag() const;                                                             \
  const ::quorvane_sdk::Json* unknown_object() const noexcept;                              \
  template <class T>                                                                        \
  const T* get_if() const noexcept {                                                        \
    ::quorvane_sdk::detail::require_complete<T>();                                          \
    return static_cast<const T*>(v_.get_if(T::descriptor()));                               \
  }                                                                                         \
  template <class T>                                                                        \
  T* get_if() noexcept {                                                                    \
    ::quorvane_sdk::detail::require_complete<T>();                                          \
    return static_cast<T*>(v_.get_if(T::descriptor()));                                     \
  }                                                                                         \
  template <class T>                                                                        \
  bool holds() const noexcept {                                                             \
    ::quorvane_sdk::detail::require_complete<T>();                                          \
    return v_.get_if(T::descriptor()) != nullptr;                                           \
  }                                                                                         \
  ::quorvane_sdk::Json to_dict() const;                                                     \
  std::string to_str() const;                                                               \
  friend bool operator==(const Name& a, const Name& b);                                     \
  friend std::ostream& operator<<(std::ostream& os, const Name& r);                         \
                                                                                            \
 private:                                                                                   \
  friend struct ::quorvane_sdk::detail::Access;                                             \
  explicit Name(::quorvane_sdk::detail::FamilyValue v) noexcept : v_(std::move(v)) {}       \
  ::quorvane_sdk::detail::FamilyValue v_;

// Members of a generated enumeration record: it has no fields; its texts are constants.
#define QUORVANE_ENUMERATION_MEMBERS(Name)                                   \
 public:                                                                     \
  Name();                                                                    \
  explicit Name(::quorvane_sdk::ConfigurationPtr configuration);             \
  static ::quorvane_sdk::detail::FieldList openapi_types() { return {}; }    \
  static ::quorvane_sdk::detail::FieldList attribute_map() { return {}; }    \
  ::quorvane_sdk::Json to_dict() const;                                      \
  std::string to_str() const;                                                \
  friend bool operator==(const Name&, const Name&) noexcept { return true; } \
  friend std::ostream& operator<<(std::ostream& os, const Name& r);          \
                                                                             \
 private:                                                                    \
  ::quorvane_sdk::ConfigurationPtr configuration_;

#endif  // QUORVANE_SDK_MODEL_SUPPORT_H_
