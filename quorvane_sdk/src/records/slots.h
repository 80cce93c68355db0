// Access to field slots and values by kind: scalars sit in a std::optional, the rest in a Box.
#ifndef QUORVANE_SDK_SRC_RECORDS_SLOTS_H_
#define QUORVANE_SDK_SRC_RECORDS_SLOTS_H_

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "quorvane_sdk/detail/descriptors.h"

namespace quorvane_sdk::detail {

inline bool is_boxed(Kind k) noexcept { return k >= Kind::kJson; }

template <class T>
inline std::optional<T>& opt(void* slot) noexcept {
  return *static_cast<std::optional<T>*>(slot);
}
template <class T>
inline const std::optional<T>& opt(const void* slot) noexcept {
  return *static_cast<const std::optional<T>*>(slot);
}
inline BoxBase& box(void* slot) noexcept { return *static_cast<BoxBase*>(slot); }
inline const BoxBase& box(const void* slot) noexcept { return *static_cast<const BoxBase*>(slot); }

// The value of a set slot, or null for an unset one.
inline const void* slot_value(Kind k, const void* slot) noexcept {
  switch (k) {
    case Kind::kStr:
      return opt<std::string>(slot) ? &*opt<std::string>(slot) : nullptr;
    case Kind::kInt:
      return opt<std::int64_t>(slot) ? &*opt<std::int64_t>(slot) : nullptr;
    case Kind::kFloat:
      return opt<Number>(slot) ? &*opt<Number>(slot) : nullptr;
    case Kind::kBool:
      return opt<bool>(slot) ? &*opt<bool>(slot) : nullptr;
    case Kind::kDateTime:
      return opt<DateTime>(slot) ? &*opt<DateTime>(slot) : nullptr;
    case Kind::kDate:
      return opt<Date>(slot) ? &*opt<Date>(slot) : nullptr;
    default:
      return box(slot).get();
  }
}

inline void slot_reset(Kind k, void* slot) noexcept {
  switch (k) {
    case Kind::kStr:
      opt<std::string>(slot).reset();
      break;
    case Kind::kInt:
      opt<std::int64_t>(slot).reset();
      break;
    case Kind::kFloat:
      opt<Number>(slot).reset();
      break;
    case Kind::kBool:
      opt<bool>(slot).reset();
      break;
    case Kind::kDateTime:
      opt<DateTime>(slot).reset();
      break;
    case Kind::kDate:
      opt<Date>(slot).reset();
      break;
    default:
      box(slot).reset();
  }
}

inline void slot_move(Kind k, void* dst, void* src) noexcept {
  switch (k) {
    case Kind::kStr:
      opt<std::string>(dst) = std::move(opt<std::string>(src));
      break;
    case Kind::kInt:
      opt<std::int64_t>(dst) = opt<std::int64_t>(src);
      break;
    case Kind::kFloat:
      opt<Number>(dst) = opt<Number>(src);
      break;
    case Kind::kBool:
      opt<bool>(dst) = opt<bool>(src);
      break;
    case Kind::kDateTime:
      opt<DateTime>(dst) = opt<DateTime>(src);
      break;
    case Kind::kDate:
      opt<Date>(dst) = opt<Date>(src);
      break;
    default:
      box(dst) = std::move(box(src));
  }
}

// A value in the slot for the decoder to overwrite whole: a text already there (a default)
// lends its storage; containers and records are made afresh.
inline void* slot_emplace(const TypeDesc& t, void* slot) {
  switch (t.kind) {
    case Kind::kStr: {
      std::optional<std::string>& text = opt<std::string>(slot);
      if (!text) text.emplace();
      return &*text;
    }
    case Kind::kInt:
      return &opt<std::int64_t>(slot).emplace();
    case Kind::kFloat:
      return &opt<Number>(slot).emplace();
    case Kind::kBool:
      return &opt<bool>(slot).emplace();
    case Kind::kDateTime:
      return &opt<DateTime>(slot).emplace();
    case Kind::kDate:
      return &opt<Date>(slot).emplace();
    default:
      box(slot) = BoxBase(t.create());
      return box(slot).get();
  }
}

inline void* field_slot(const RecordDesc& d, void* record, std::uint32_t i) noexcept {
  return static_cast<char*>(d.fields_of(record)) + d.fields[i].offset;
}
inline const void* field_slot(const RecordDesc& d, const void* record, std::uint32_t i) noexcept {
  return static_cast<const char*>(d.fields_of(const_cast<void*>(record))) + d.fields[i].offset;
}

// The JSON object of keys a record was decoded with but does not declare.
Json* mutable_unknown_keys(RecordCore& core);

}  // namespace quorvane_sdk::detail

#endif  // QUORVANE_SDK_SRC_RECORDS_SLOTS_H_
