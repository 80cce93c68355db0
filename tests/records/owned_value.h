// Values of any record or family type, made, decoded and compared through the descriptor tables.
#ifndef QUORVANE_SDK_TESTS_RECORDS_OWNED_VALUE_H_
#define QUORVANE_SDK_TESTS_RECORDS_OWNED_VALUE_H_

#include <optional>
#include <string_view>

#include "quorvane_sdk/codec.h"
#include "records/runtime.h"

namespace quorvane_sdk::testing {

/// A fresh value of a record or family type, owned.
class OwnedValue {
 public:
  explicit OwnedValue(const detail::TypeDesc& t) : t_(t), p_(t.create()) {}
  OwnedValue(const OwnedValue&) = delete;
  OwnedValue& operator=(const OwnedValue&) = delete;
  ~OwnedValue() { t_.box->destroy(p_); }
  void* get() const { return p_; }

 private:
  const detail::TypeDesc& t_;
  void* p_;
};

/// `text` decoded into a fresh value in `into` as deserialize does: on demand, or, when that
/// reader asks for it, again by the DOM path. False, and `into` empty, for JSON null.
inline bool decode_as_deserialize(const detail::TypeDesc& t, std::string_view text,
                                  std::optional<OwnedValue>& into) {
  into.emplace(t);
  detail::DecodeResult r = detail::decode_any_text(t, text, 0, into->get(), true);
  if (r == detail::DecodeResult::kReread) {
    into.emplace(t);
    r = detail::decode_any_text(t, text, 0, into->get(), false);
  }
  if (r == detail::DecodeResult::kNull) into.reset();
  return into.has_value();
}

/// Whether two values of a record or family type are equal, and equal as trees.
inline bool values_equal(const detail::TypeDesc& t, const void* a, const void* b) {
  if (t.kind == detail::Kind::kFamily) {
    const detail::FamilyValue& fa = *t.family->value_of(const_cast<void*>(a));
    const detail::FamilyValue& fb = *t.family->value_of(const_cast<void*>(b));
    return detail::families_equal(fa, fb) &&
           detail::family_to_dict(fa) == detail::family_to_dict(fb);
  }
  return detail::records_equal(*t.record, a, b) &&
         detail::record_to_dict(*t.record, a) == detail::record_to_dict(*t.record, b);
}

}  // namespace quorvane_sdk::testing

#endif  // QUORVANE_SDK_TESTS_RECORDS_OWNED_VALUE_H_
