// Header names, which compare without regard to case, and the ones that carry credentials: what
// the client never shows of a message.
#ifndef QUORVANE_SDK_ERRORS_REDACTION_H_
#define QUORVANE_SDK_ERRORS_REDACTION_H_

#include <string_view>

namespace quorvane_sdk::detail {

/// Whether two texts are the same but for the case of their ASCII letters.
bool iequals(std::string_view a, std::string_view b) noexcept;

/// Whether a header of this name (any case) carries a credential: the key header, cookies and
/// authorizations. Traces and error texts show its name only.
bool is_secret_header(std::string_view name);

}  // namespace quorvane_sdk::detail

#endif  // QUORVANE_SDK_ERRORS_REDACTION_H_
