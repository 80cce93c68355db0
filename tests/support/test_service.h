// A local HTTPS service on 127.0.0.1 that plays the Quorvane service for tests and the demo:
// it records every request, serves scripted replies, and fakes the resources that the bridge
// walks through under "/v0".
#ifndef QUORVANE_SDK_TESTS_SUPPORT_TEST_SERVICE_H_
#define QUORVANE_SDK_TESTS_SUPPORT_TEST_SERVICE_H_

#include <chrono>
#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvane_sdk::testing {

using Headers = std::vector<std::pair<std::string, std::string>>;

/// One request as the service received it.
struct RecordedRequest {
  std::string method{};
  /// The path as sent, percent-encoding kept, without the query.
  std::string path{};
  /// The raw query string after '?', empty when there is none.
  std::string query{};
  /// Names as sent. The HTTP layer keeps headers grouped by case-insensitive name in
  /// alphabetical order; repeated headers of one name keep their arrival order.
  Headers headers{};
  std::string body{};
  /// The status the service answered with.
  int status{0};

  /// The first value of the header `name` (case-insensitive), if present.
  std::optional<std::string> header(std::string_view name) const;
};

/// A reply to serve. An empty `content_type` sends no Content-Type header with an empty body;
/// the HTTP layer labels a non-empty body without one "text/plain".
struct Reply {
  int status{200};
  std::string body{};
  std::string content_type{"application/json"};
  Headers headers{};
  /// How long the service waits before it answers.
  std::chrono::milliseconds delay{0};
  /// Closes the connection after reading the request, without answering.
  bool drop_connection{false};
};

/// The operations of the fake, for failure knobs and call counts.
enum class Operation {
  kCreateProject,
  kGetProjects,
  kGetProject,
  kUpdateProject,
  kCreateStorage,
  kUploadFile,
  kImportGeometry,
  kGetGeometryImport,
  kGetGeometry,
  kUpdateGeometry,
  kGetGeometryMappings,
  kCreateSimulation,
  kGetSimulation,
  kUpdateSimulation,
  kCheckSimulationSetup,
  kEstimateSimulationSetup,
  kCreateSimulationRun,
  kGetSimulationRun,
  kUpdateSimulationRun,
  kStartSimulationRun,
  kGetSimulationRunResults,
};

/// One entity of the fake geometry. A mapping query keeps the entities that match every filter
/// given: "class" the class, "bodies" the body, "entities" the entity name, "attributes" an
/// attribute name and "values" an attribute value (a list filter matches any of its elements).
struct Entity {
  std::string name{};          // internal name that set-ups cite
  std::string entity_class{};  // "region", "face", ...
  std::string body{};          // body name in the source model
  std::string entity{};        // entity name in the source model
  Headers attributes{};        // attribute name, value
};

/// An operation that the fake plays: its name in the service's interface, its method and its
/// path template as a client sends it.
struct PlayedOperation {
  std::string name{};
  std::string method{};
  std::string path{};
};

/// Formats a request for people: method, path and query, headers, and the body (JSON
/// pretty-printed, other bodies by size unless they are short printable text). Credentials
/// (X-API-KEY, Authorization, Proxy-Authorization, Cookie) are shown as "(redacted)".
std::string format_request(const RecordedRequest& request);

/// Starts in the constructor and stops in the destructor. Every member is thread-safe.
///
/// Routes: a scripted reply for the method and exact path wins; then the fake answers under
/// "/v0" (every request there needs a non-empty X-API-KEY, or the one set by set_api_key) and
/// the storage uploads under "/storage/". An operation of the service that the fake does not
/// play is answered with 501 and a body naming it; another method on a path of the service
/// with 405; anything else with 404.
class TestService {
 public:
  /// Listens on 127.0.0.1:`port` (0 picks a free port) with a fresh self-signed certificate
  /// for 127.0.0.1 and localhost. Ignores SIGPIPE process-wide, so that a client that goes away
  /// mid-reply cannot end the process. Throws std::runtime_error when it cannot start.
  explicit TestService(int port = 0);
  ~TestService();
  TestService(const TestService&) = delete;
  TestService& operator=(const TestService&) = delete;

  /// The operations that the fake plays, in the order of its routes, the storage upload last.
  static std::vector<PlayedOperation> played_operations();

  int port() const;
  /// "https://127.0.0.1:PORT".
  std::string base_url() const;
  /// base_url() + "/v0": the endpoint a client is configured with.
  std::string api_url() const;
  /// Path of the PEM certificate that a client must trust.
  const std::string& ca_file() const;
  /// Path of the PEM private key of that certificate, which also serves as a client's own.
  const std::string& key_file() const;
  /// From now on, a connection is refused unless the client presents a certificate that the
  /// service trusts: the one in ca_file(), with key_file(), and in the TLS handshake (TLS 1.2
  /// at most). Call before any request.
  void require_client_certificate();

  /// Every request so far, in arrival order.
  std::vector<RecordedRequest> requests() const;
  /// The requests so far, clearing the record.
  std::vector<RecordedRequest> take_requests();

  /// Serves `replies` in order to `method` `path` (exact, as sent, without query); the last one
  /// repeats. Replaces an earlier script of the same route; an empty list removes it.
  void script(std::string method, std::string path, std::vector<Reply> replies);

  // Knobs of the fake.

  /// Requires this X-API-KEY value under "/v0" (default: any non-empty value).
  void set_api_key(std::string key);
  /// After the first `after` calls of `op`, answers every further call with `reply`: a failure
  /// status, or a success whose body the fake would not give (a page without "_embedded").
  void fail(Operation op, Reply reply, std::size_t after = 0);
  /// Status texts of each new import: its creation reply takes the first, each read the next;
  /// the last repeats. A "FINISHED" reply carries geometryId. Default {"FINISHED"}.
  void set_import_statuses(std::vector<std::string> statuses);
  /// Status texts that the reads of a started run take in turn, the last repeating; a run
  /// reads "READY" before it is started. Default {"FINISHED"}.
  void set_run_statuses(std::vector<std::string> statuses);
  void set_entities(std::vector<Entity> entities);
  /// Page size of project, mapping and result replies without "limit". Default 100. A project
  /// list, as the service's, refuses a "limit" below 10.
  void set_page_size(std::size_t size);
  /// The check reply body. Default: severity "INFO" and no entries.
  void set_check_reply(nlohmann::ordered_json body);
  /// A check reply with one entry per severity text, its overall severity the gravest.
  void set_check_severities(const std::vector<std::string>& severities);
  /// The estimate reply body (use fail() for a status such as 422).
  void set_estimate_reply(nlohmann::ordered_json body);
  /// The results that a run lists (elements of "_embedded").
  void set_run_results(std::vector<nlohmann::ordered_json> results);

  // State of the fake.

  /// How often the fake was asked for `op`, failed calls included.
  std::size_t calls(Operation op) const;
  /// The bytes uploaded to a storage slot.
  std::optional<std::string> upload(std::string_view storage_id) const;
  /// A project as it is stored.
  std::optional<nlohmann::ordered_json> project(std::string_view project_id) const;
  /// A simulation spec as last sent, byte for byte.
  std::optional<std::string> simulation(std::string_view simulation_id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace quorvane_sdk::testing

#endif  // QUORVANE_SDK_TESTS_SUPPORT_TEST_SERVICE_H_
