// How a response becomes what a caller gets: header lines as they arrive, the outcome by status,
// and the body decoded by its charset. The transport feeds it from the wire; tests and the fuzz
// target feed it directly.
#ifndef QUORVANE_SDK_TRANSPORT_RESPONSE_ROAD_H_
#define QUORVANE_SDK_TRANSPORT_RESPONSE_ROAD_H_

#include <string>
#include <string_view>

#include "quorvane_sdk/exceptions.h"
#include "quorvane_sdk/rest.h"

namespace quorvane_sdk::rest::detail {

/// A response as it is read.
struct ResponseState {
  std::string body{};
  HeaderMap headers{};
  std::string reason{};

  /// One header line, its line break included or not. A status line starts the headers again
  /// (after 100 Continue, say) and gives the reason phrase.
  void header_line(std::string_view line);
};

/// The response of `status`. Throws ApiException with the status, reason, body and headers for
/// a status outside 200-299.
RESTResponse finish_response(long status, ResponseState state);

/// The response's body decoded to UTF-8 text by the charset of its content type.
void decode_body(RESTResponse& response);

/// The error's body decoded to UTF-8 text, when it has one.
void decode_body(ApiException& error);

/// `text` with the query of every address in it replaced by "?[redacted]".
std::string redact_url_queries(std::string_view text);

}  // namespace quorvane_sdk::rest::detail

#endif  // QUORVANE_SDK_TRANSPORT_RESPONSE_ROAD_H_
