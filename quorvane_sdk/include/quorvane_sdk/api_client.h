// ApiClient: the one object through which every endpoint operation goes.
#ifndef QUORVANE_SDK_API_CLIENT_H_
#define QUORVANE_SDK_API_CLIENT_H_

#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/rest.h"

namespace quorvane_sdk {

/// The version of this client library.
inline constexpr const char* kPackageVersion = "5.0.0";

/// A path, query or header value: written as the text itself, a number in decimal, or "True"
/// and "False"; a list is expanded or joined by its collection format.
using ParamValue = std::variant<std::string, std::int64_t, double, bool, std::vector<std::string>>;
using Params = std::vector<std::pair<std::string, ParamValue>>;

/// The decoded data of a call with its HTTP status and headers.
template <class T>
struct ApiResponse {
  std::optional<T> data{};
  int status = 0;
  HeaderMap headers{};
};
template <>
struct ApiResponse<void> {
  int status = 0;
  HeaderMap headers{};
};

/// Options that every operation takes besides its own.
struct CallOptions {
  std::optional<rest::RequestTimeout> request_timeout{};
};

/// One request as an operation hands it to call_api.
struct ApiCall {
  std::string resource_path{};
  std::string method{};
  Params path_params{};
  Params query_params{};
  Params header_params{};
  /// Writes the body as JSON text; unset for no body. Runs where the request runs.
  std::function<std::string()> body{};
  std::vector<rest::FormField> post_params{};
  std::map<std::string, std::vector<std::string>> files{};
  std::vector<std::string> auth_settings{};
  std::map<std::string, std::string> collection_formats{};
  std::optional<rest::RequestTimeout> request_timeout{};
  std::optional<std::string> host{};
  /// False: the response comes back with its body bytes as received, not decoded by charset.
  bool preload_content = true;
};

class ThreadPool;

/// Across threads: calls (call_api, the operations and their asynchronous forms, submit) may run
/// from any number of threads at once. set_default_header and set_user_agent may run while
/// calls are in flight; each call sends the default headers as they were when it began. The
/// configuration is read by every call and must not change while calls may run. close() and
/// the destructor wait for the submitted calls; destroy the client only when no other thread
/// uses it.
class ApiClient {
 public:
  /// Without a configuration the client takes Configuration::get_default_copy(). No thread
  /// starts until the first asynchronous call.
  explicit ApiClient(std::shared_ptr<Configuration> configuration = nullptr,
                     std::optional<std::string> header_name = std::nullopt,
                     std::optional<std::string> header_value = std::nullopt,
                     std::optional<std::string> cookie = std::nullopt, int pool_threads = 1);
  /// Closes the thread pool, waiting for the submitted calls.
  ~ApiClient();
  ApiClient(const ApiClient&) = delete;
  ApiClient& operator=(const ApiClient&) = delete;

  /// Stops the thread pool after the calls already submitted have finished.
  void close();

  const std::shared_ptr<Configuration>& configuration() const noexcept { return configuration_; }
  rest::RESTClientObject& rest_client() noexcept { return *rest_client_; }
  bool client_side_validation() const noexcept { return client_side_validation_; }
  /// A copy of the headers that every call sends.
  std::map<std::string, std::string> default_headers() const;
  std::string user_agent() const;
  void set_user_agent(std::string value);
  void set_default_header(std::string name, std::string value);
  /// The most recent response in the success range.
  std::optional<rest::RESTResponse> last_response() const;

  /// Runs one request on the caller's thread. The response's body is decoded to UTF-8 text by
  /// the charset of its content type (unless `call.preload_content` is false). Throws what the
  /// transport throws, with an error body decoded to text.
  rest::RESTResponse call_api(const ApiCall& call);

  /// Runs `task` on the client's thread pool, made on first use; calls run in the order
  /// submitted. Failures are held by the future.
  template <class F>
  auto submit(F task) -> std::future<decltype(task())> {
    auto job = std::make_shared<std::packaged_task<decltype(task())()>>(std::move(task));
    auto result = job->get_future();
    enqueue([job] { (*job)(); });
    return result;
  }

  /// The pairs of `params` with lists expanded ("multi") or joined ("ssv", "tsv", "pipes",
  /// "csv" and any other format) by their collection format.
  static rest::QueryParams parameters_to_tuples(
      const Params& params, const std::map<std::string, std::string>& collection_formats);
  /// One form field per path, with the file's last path component, bytes and guessed MIME type.
  static std::vector<rest::FormField> files_parameters(
      const std::map<std::string, std::vector<std::string>>& files);
  /// "application/json" when listed, else the entries joined; nothing for an empty list.
  static std::optional<std::string> select_header_accept(const std::vector<std::string>& accepts);
  /// "application/json" for an empty list or one holding it or "*/*", else the first entry.
  static std::string select_header_content_type(const std::vector<std::string>& content_types);
  /// Applies the named authentication schemes to the headers and the query.
  void update_params_for_auth(std::map<std::string, std::string>& headers, rest::QueryParams& query,
                              const std::vector<std::string>& auth_settings);
  /// The text of a parameter value: the text, the number in decimal, "True" or "False".
  static std::string parameter_text(const ParamValue& value);
  /// Downloads a body to a file in temp_folder_path (or the system's temporary folder), named
  /// by the response's Content-Disposition file name when it has one; returns the path.
  std::string download(const rest::RESTResponse& response);

 private:
  void enqueue(std::function<void()> job);

  std::shared_ptr<Configuration> configuration_;
  int pool_threads_;
  std::unique_ptr<rest::RESTClientObject> rest_client_;
  std::optional<std::string> cookie_;
  bool client_side_validation_;
  mutable std::mutex mutex_;  // guards default_headers_, last_response_ and pool_
  std::map<std::string, std::string> default_headers_;
  std::optional<rest::RESTResponse> last_response_;
  std::unique_ptr<ThreadPool> pool_;
};

namespace detail {

/// Decodes a response body into T, as the operations do.
template <class T>
std::optional<T> decode_response(const rest::RESTResponse& response) {
  return deserialize<T>(response.data);
}

// The parameter checks of the operations, made when client-side validation is on. Each throws
// ApiValueError with the operation's message.
void check_required(bool present, const char* parameter, const char* operation);
void check_pattern(const std::string& value, const char* pattern, const char* parameter,
                   const char* operation);
void check_maximum(std::int64_t value, std::int64_t bound, const char* parameter,
                   const char* operation);
void check_minimum(std::int64_t value, std::int64_t bound, const char* parameter,
                   const char* operation);
void check_min_length(const std::string& value, std::size_t bound, const char* parameter,
                      const char* operation);

}  // namespace detail
}  // namespace quorvane_sdk

#endif  // QUORVANE_SDK_API_CLIENT_H_
