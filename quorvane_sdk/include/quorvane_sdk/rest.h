// The REST transport: one HTTP request through pooled HTTPS connections.
#ifndef QUORVANE_SDK_REST_H_
#define QUORVANE_SDK_REST_H_

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_sdk/exceptions.h"
#include "quorvane_sdk/model_support.h"

namespace quorvane_sdk {
class Configuration;
}

namespace quorvane_sdk::rest {

/// A whole number of seconds for the whole request, or a pair of connect and read time-outs
/// in seconds. 0 sets none.
using RequestTimeout = std::variant<std::int64_t, std::pair<double, double>>;

/// Query pairs, in order.
using QueryParams = std::vector<std::pair<std::string, std::string>>;

/// A form field: a value, or a file's name, bytes and MIME type.
struct FormField {
  std::string name{};
  std::string value{};
  std::optional<std::string> file_name{};
  std::optional<std::string> mime_type{};
};

/// A body already written as JSON text.
struct JsonText {
  std::string text{};
};

/// A file sent as it is read from disk, whatever the content type: the length is the file's size
/// when the request starts, and the bytes are never held whole in memory.
struct FileBody {
  std::filesystem::path path{};
};

/// What a request sends: nothing, a JSON tree, JSON text, text or bytes sent unchanged, or a
/// file's bytes.
using RequestBody = std::variant<std::monostate, Box<Json>, JsonText, std::string, FileBody>;

/// One response, read whole.
class RESTResponse {
 public:
  RESTResponse() = default;
  RESTResponse(int status, std::string reason, std::string data, HeaderMap headers)
      : status(status),
        reason(std::move(reason)),
        data(std::move(data)),
        headers_(std::move(headers)) {}

  const HeaderMap& getheaders() const noexcept { return headers_; }
  /// The first value of `name` (any case), or `default_value`.
  std::optional<std::string> getheader(std::string_view name,
                                       std::optional<std::string> default_value = {}) const;

  int status = 0;
  std::string reason{};
  /// The body as received; ApiClient replaces it with its decoding by the response's charset.
  std::string data{};

 private:
  HeaderMap headers_{};
};

/// A failure of the HTTP layer that is no HTTP answer and no TLS failure: a refused connection,
/// an expired time-out, retries used up.
class TransportError : public std::runtime_error {
 public:
  TransportError(std::string kind, const std::string& message, int code)
      : std::runtime_error(kind + ": " + message), kind_(std::move(kind)), code_(code) {}
  /// "ConnectionError", "Timeout", "ProxyError", "ResolveError" or "TransportError".
  const std::string& kind() const noexcept { return kind_; }
  /// The HTTP library's error code.
  int code() const noexcept { return code_; }

 private:
  std::string kind_;
  int code_;
};

/// Options of one request besides its verb, URL, query, headers and body.
struct RequestOptions {
  std::vector<FormField> post_params{};
  std::optional<RequestTimeout> request_timeout{};
  /// Keeps the query out of the wire trace and the debug log, for signed addresses.
  bool secret_query = false;
};

/// Bounds on waiting that a transport applies to every request; a request's own time-outs take
/// the place of the matching bound. Zero durations set none, which is the default.
struct TransferLimits {
  /// The longest wait for a connection, TLS handshake included.
  std::chrono::milliseconds connect_timeout{0};
  /// A transfer slower than `low_speed_limit` bytes per second for `low_speed_time` ends.
  std::int64_t low_speed_limit = 1;
  std::chrono::seconds low_speed_time{0};
};

/// Sends requests through pooled connections with the TLS, proxy, pool and retry settings that
/// the configuration had when the transport was built. Safe to use from several threads.
class RESTClientObject {
 public:
  explicit RESTClientObject(const Configuration& configuration, int pools_size = 4,
                            std::optional<std::int64_t> maxsize = std::nullopt);
  ~RESTClientObject();
  RESTClientObject(const RESTClientObject&) = delete;
  RESTClientObject& operator=(const RESTClientObject&) = delete;

  /// Bounds every request that starts after the call; the waits end as TransportError
  /// "Timeout".
  void set_transfer_limits(const TransferLimits& limits);

  /// Sends one request and returns the response read whole. Only HTTPS addresses are used.
  /// Before anything is sent, throws ApiValueError for a body with form fields or a header
  /// (or proxy header) holding CR or LF, ApiException (status 0) for a body that fits no
  /// encoding of its content type, and std::filesystem::filesystem_error for the file of a
  /// FileBody that is no regular file or cannot be opened. Throws ApiException for a status
  /// outside 200-299 and for a TLS failure (status 0), and TransportError for other failures of
  /// the HTTP layer: an address other than HTTPS, a file that cannot be read to its length.
  /// With retries configured, a failure before the request was sent is retried for any verb,
  /// one after it only for GET, HEAD, PUT, DELETE and OPTIONS.
  RESTResponse request(const std::string& method, const std::string& url,
                       const QueryParams& query_params = {}, HeaderMap headers = {},
                       const RequestBody& body = {}, const RequestOptions& options = {});

  // The verb operations, named in lower case: the upper-case names are macros on some platforms.
  RESTResponse get(const std::string& url, HeaderMap headers = {},
                   const QueryParams& query_params = {}, const RequestOptions& options = {});
  RESTResponse head(const std::string& url, HeaderMap headers = {},
                    const QueryParams& query_params = {}, const RequestOptions& options = {});
  RESTResponse options(const std::string& url, HeaderMap headers = {},
                       const QueryParams& query_params = {}, const RequestBody& body = {},
                       const RequestOptions& options = {});
  RESTResponse post(const std::string& url, HeaderMap headers = {},
                    const QueryParams& query_params = {}, const RequestBody& body = {},
                    const RequestOptions& options = {});
  RESTResponse put(const std::string& url, HeaderMap headers = {},
                   const QueryParams& query_params = {}, const RequestBody& body = {},
                   const RequestOptions& options = {});
  RESTResponse patch(const std::string& url, HeaderMap headers = {},
                     const QueryParams& query_params = {}, const RequestBody& body = {},
                     const RequestOptions& options = {});
  RESTResponse delete_(const std::string& url, HeaderMap headers = {},
                       const QueryParams& query_params = {}, const RequestBody& body = {},
                       const RequestOptions& options = {});

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Form encoding of query pairs: percent-encoded UTF-8, a blank as "+", joined by "=" and "&".
std::string urlencode(const QueryParams& pairs);

/// Percent-encoding of one value: letters, digits and "_.-~" stay, and so do `safe` characters.
std::string quote(std::string_view value, std::string_view safe = "");

}  // namespace quorvane_sdk::rest

#endif  // QUORVANE_SDK_REST_H_
