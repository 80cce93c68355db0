// Configuration: the settings of the service client.
#ifndef QUORVANE_SDK_CONFIGURATION_H_
#define QUORVANE_SDK_CONFIGURATION_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "quorvane_sdk/logging.h"

namespace quorvane_sdk {

/// The service's REST endpoint.
inline constexpr const char* kDefaultHost = "https://api.quorvane.com/v0";

/// One authentication scheme as the client applies it to a request.
struct AuthSetting {
  std::string type;
  std::string in;
  std::string key;
  std::string value;
};

struct HostVariable {
  std::string default_value;
  std::vector<std::string> enum_values;
};

struct HostSetting {
  std::string url;
  std::string description;
  std::map<std::string, HostVariable> variables;
};

class Configuration {
 public:
  struct Options {
    std::optional<std::string> host{};
    std::map<std::string, std::string> api_key{};
    std::map<std::string, std::string> api_key_prefix{};
    std::optional<std::string> username{};
    std::optional<std::string> password{};
  };

  /// Every setting at its default. Like every construction, this sets the two process-wide
  /// loggers to warning level and turns the wire trace off.
  Configuration();
  explicit Configuration(Options options);
  /// A deep copy; the loggers are shared, the copy's log file and debug setters run again.
  Configuration(const Configuration& other);
  Configuration& operator=(const Configuration& other) = delete;
  ~Configuration();

  /// Stores a deep copy as the class-wide default.
  static void set_default(const Configuration& configuration);
  /// A deep copy of the class-wide default, or a new configuration when none is stored.
  static Configuration get_default_copy();

  /// The key stored for `identifier` with its prefix, or nothing for a missing or empty key.
  std::optional<std::string> get_api_key_with_prefix(const std::string& identifier);
  /// "Basic " and the base64 of "username:password".
  std::string get_basic_auth_token() const;
  /// "apiKey" when a key is stored under X-API-KEY; empty otherwise.
  std::map<std::string, AuthSetting> auth_settings();
  std::string to_debug_report() const;
  std::vector<HostSetting> get_host_settings() const;
  /// Throws std::invalid_argument for an index out of range or a variable outside its list.
  std::string get_host_from_settings(
      std::int64_t index, const std::map<std::string, std::string>& variables = {}) const;

  const std::optional<std::string>& logger_file() const noexcept { return logger_file_; }
  /// Appends a file handler to both loggers for a non-empty path; throws std::system_error
  /// when the file cannot be opened (the path stays stored).
  void set_logger_file(std::optional<std::string> path);
  const std::string& logger_format() const noexcept { return logger_format_; }
  void set_logger_format(std::string format);
  bool debug() const noexcept { return debug_; }
  /// Sets both loggers to debug (or warning) level and the process's wire trace on (or off).
  void set_debug(bool on);

  std::string host;
  std::optional<std::string> temp_folder_path{};
  std::map<std::string, std::string> api_key{};
  std::map<std::string, std::string> api_key_prefix{};
  std::function<void(Configuration&)> refresh_api_key_hook{};
  std::optional<std::string> username{};
  std::optional<std::string> password{};
  /// "package_logger" and the HTTP client's logger; process-wide.
  std::map<std::string, std::shared_ptr<logging::Logger>> logger{};
  std::shared_ptr<logging::Formatter> logger_formatter{};
  std::shared_ptr<logging::Handler> logger_file_handler{};
  bool verify_ssl = true;
  std::optional<std::string> ssl_ca_cert{};
  std::optional<std::string> cert_file{};
  std::optional<std::string> key_file{};
  /// A host name to check the certificate against, false to skip the check, or nothing.
  std::optional<std::variant<bool, std::string>> assert_hostname{};
  std::int64_t connection_pool_maxsize = 0;
  std::optional<std::string> proxy{};
  std::optional<std::map<std::string, std::string>> proxy_headers{};
  std::string safe_chars_for_path_param{};
  std::optional<int> retries{};
  bool client_side_validation = false;

 private:
  void init_logging_state();
  std::optional<std::string> logger_file_{};
  std::string logger_format_{};
  bool debug_ = false;
};

/// The key of the HTTP client's logger in Configuration::logger.
inline constexpr const char* kHttpClientLoggerKey = "libcurl_logger";

}  // namespace quorvane_sdk

#endif  // QUORVANE_SDK_CONFIGURATION_H_
