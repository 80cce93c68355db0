// The setter checks of record fields.
#ifndef QUORVANE_SDK_SRC_VALIDATION_CHECKS_H_
#define QUORVANE_SDK_SRC_VALIDATION_CHECKS_H_

#include <string>

#include "quorvane_sdk/detail/descriptors.h"

namespace quorvane_sdk::detail {

// Runs the field's checks on the value in `slot`, in the record contract's order; throws
// std::invalid_argument with the documented message at the first that fails.
void check_value(const FieldDesc& field, const void* slot);

// Whether `value` contains a match of `pattern` (search semantics, "$" also before a final
// newline, \h a space or a tab).
bool pattern_matches(const char* pattern, const std::string& value);

// Sign of (value - exact bound).
int compare_with_bound(double value, const Bound& bound) noexcept;

}  // namespace quorvane_sdk::detail

#endif  // QUORVANE_SDK_SRC_VALIDATION_CHECKS_H_
