// Configuration: defaults, key lookup, host settings and the process-wide logging switches.
#include "quorvane_sdk/configuration.h"

#include <sys/utsname.h>

#include <mutex>
#include <stdexcept>
#include <thread>

#include "records/runtime.h"

namespace quorvane_sdk {
namespace {

// Builds, copies and reads a client's settings, and carries their logging choices over to loggers
// that the whole process shares. The constructors finish by setting the log file and the debug
// switch, so building or copying a Configuration also moves the levels of both shared loggers and
// the wire trace. One default Configuration sits behind a mutex and is handed out by copy. Other
// methods derive values on request: keys with their prefix, the basic token, the host URL. The two
// logger helpers cache raw pointers, which stay valid because get_logger never destroys its
// registry.
logging::Logger& package_logger() {
  static logging::Logger* l = logging::get_logger(logging::kPackageLoggerName).get();
  return *l;
}

logging::Logger& http_client_logger() {
  static logging::Logger* l = logging::get_logger(logging::kHttpClientLoggerName).get();
  return *l;
}

// These switches belong to the process, not to one Configuration, so the latest call decides for
// all of them: true gives kDebug and the wire trace, false gives kWarning and no trace.
void apply_debug(bool on) {
  const logging::Level level = on ? logging::Level::kDebug : logging::Level::kWarning;
  package_logger().set_level(level);
  http_client_logger().set_level(level);
  logging::set_wire_trace(on);
}

// Held for each read or replacement of g_default, which stays null until set_default is first
// called.
std::mutex g_default_mutex;
std::unique_ptr<Configuration> g_default;

// Three bytes become four characters of six bits each; a shorter tail is padded. "Man" gives
// "TWFu", "Ma" gives "TWE=", "M" gives "TQ==", and empty input gives an empty string.
std::string base64(const std::string& in) {
  static const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // The casts to unsigned char keep a byte above 127 from being sign-extended and spilling ones
    // over its neighbours' bits.
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) |
                       (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += kAlphabet[v & 63];
  }
  // One byte is left: its 8 bits fill one character and the top 2 bits of a second. For "M" (77)
  // the indexes are 19 and 16, "T" and "Q".
  if (i + 1 == in.size()) {
    const unsigned v = static_cast<unsigned char>(in[i]) << 16;
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += "==";
  } else if (i + 2 == in.size()) {
    const unsigned v =
        (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
    out += kAlphabet[(v >> 18) & 63];
    out += kAlphabet[(v >> 12) & 63];
    out += kAlphabet[(v >> 6) & 63];
    out += '=';
  }
  return out;
}

}  // namespace

namespace detail {

// Leaves the same state as apply_debug(false), but writes only what differs. RecordCore calls it
// when a record is built without a configuration, so such a record also switches debug logging
// off.
void apply_fresh_configuration_effect() noexcept {
  // Loads first: records are built in hot loops, and stores to these shared words would make
  // every decoding thread fight over one cache line.
  static logging::Logger* pkg = &package_logger();
  static logging::Logger* http = &http_client_logger();
  if (pkg->level() != logging::Level::kWarning) pkg->set_level(logging::Level::kWarning);
  if (http->level() != logging::Level::kWarning) http->set_level(logging::Level::kWarning);
  if (logging::wire_trace()) logging::set_wire_trace(false);
}

}  // namespace detail

Configuration::Configuration() : Configuration(Options{}) {}

Configuration::Configuration(Options options)
    : host(options.host.value_or(kDefaultHost)),
      username(std::move(options.username)),
      password(std::move(options.password)) {
  // An empty map in the options leaves the member at its own initial value.
  if (!options.api_key.empty()) api_key = std::move(options.api_key);
  if (!options.api_key_prefix.empty()) api_key_prefix = std::move(options.api_key_prefix);
  logger["package_logger"] = logging::get_logger(logging::kPackageLoggerName);
  logger[kHttpClientLoggerKey] = logging::get_logger(logging::kHttpClientLoggerName);
  // The format comes before the file because a file handler takes the formatter that exists when
  // it is opened.
  set_logger_format("%(asctime)s %(levelname)s %(message)s");
  set_logger_file(std::nullopt);
  set_debug(false);
  // hardware_concurrency may return 0 when the count is unknown; that counts as one, giving 5
  // connections, while 8 processors give 40.
  const unsigned cpus = std::thread::hardware_concurrency();
  connection_pool_maxsize = 5 * static_cast<std::int64_t>(cpus == 0 ? 1 : cpus);
}

Configuration::Configuration(const Configuration& o)
    : host(o.host),
      temp_folder_path(o.temp_folder_path),
      api_key(o.api_key),
      api_key_prefix(o.api_key_prefix),
      refresh_api_key_hook(o.refresh_api_key_hook),
      username(o.username),
      password(o.password),
      logger(o.logger),
      logger_formatter(o.logger_formatter),
      verify_ssl(o.verify_ssl),
      ssl_ca_cert(o.ssl_ca_cert),
      cert_file(o.cert_file),
      key_file(o.key_file),
      assert_hostname(o.assert_hostname),
      connection_pool_maxsize(o.connection_pool_maxsize),
      proxy(o.proxy),
      proxy_headers(o.proxy_headers),
      safe_chars_for_path_param(o.safe_chars_for_path_param),
      retries(o.retries),
      client_side_validation(o.client_side_validation),
      logger_format_(o.logger_format_) {
  // Both setters run after the loggers and the formatter have been copied, since set_logger_file
  // uses them. With a file name set, the copy opens its own handler, and set_debug applies the
  // source's switch to the whole process.
  set_logger_file(o.logger_file_);
  set_debug(o.debug_);
}

Configuration::~Configuration() = default;

void Configuration::set_default(const Configuration& configuration) {
  // The copy is made before the lock is taken, so if copying throws, the previous default stays in
  // place.
  auto copy = std::make_unique<Configuration>(configuration);
  std::lock_guard lock(g_default_mutex);
  g_default = std::move(copy);
}

// The copy is made under the lock, so set_default cannot destroy the source halfway. With no
// default set, a newly built Configuration is returned.
Configuration Configuration::get_default_copy() {
  std::lock_guard lock(g_default_mutex);
  if (g_default) return Configuration(*g_default);
  return Configuration();
}

// An absent or empty key gives nullopt. A non-empty prefix is joined with one space, so prefix
// "Bearer" and key "k" give "Bearer k"; otherwise the key is returned alone.
std::optional<std::string> Configuration::get_api_key_with_prefix(const std::string& identifier) {
  // The hook gets this object and may change it, so it runs before the lookups. That is also why
  // the method is not const.
  if (refresh_api_key_hook) refresh_api_key_hook(*this);
  const auto key = api_key.find(identifier);
  if (key == api_key.end() || key->second.empty()) return std::nullopt;
  const auto prefix = api_key_prefix.find(identifier);
  if (prefix != api_key_prefix.end() && !prefix->second.empty()) {
    return prefix->second + " " + key->second;
  }
  return key->second;
}

// A missing name or password counts as empty; with neither, the encoded text is ":" and the result
// is "Basic Og==".
std::string Configuration::get_basic_auth_token() const {
  return "Basic " + base64(username.value_or("") + ":" + password.value_or(""));
}

std::map<std::string, AuthSetting> Configuration::auth_settings() {
  std::map<std::string, AuthSetting> settings;
  if (api_key.count("X-API-KEY")) {
    settings["apiKey"] = AuthSetting{"api_key", "header", "X-API-KEY",
                                     get_api_key_with_prefix("X-API-KEY").value_or("")};
  }
  return settings;
}

std::string Configuration::to_debug_report() const {
  utsname u{};
  uname(&u);
  return std::string("C++ SDK Debug Report:\n") + "OS: " + u.sysname + "-" + u.release + "-" +
         u.machine + "\n" + "C++ Version: " + std::to_string(__cplusplus) + " (" + __VERSION__ +
         ")\n" + "Version of the API: 0.0.0\n" + "SDK Package Version: 5.0.0";
}

std::vector<HostSetting> Configuration::get_host_settings() const {
  return {HostSetting{kDefaultHost, "No description provided", {}}};
}

// A negative index counts from the end. With the single host listed above, 0 and -1 both select
// it, while 1 and -2 throw. Entries in variables that the host does not declare are ignored.
std::string Configuration::get_host_from_settings(
    std::int64_t index, const std::map<std::string, std::string>& variables) const {
  const auto servers = get_host_settings();
  const auto n = static_cast<std::int64_t>(servers.size());
  if (index >= n || index < -n) {
    throw std::invalid_argument("Invalid index " + std::to_string(index) +
                                " when selecting the host settings. Must be less than " +
                                std::to_string(n));
  }
  const HostSetting& server = servers[static_cast<std::size_t>(index < 0 ? n + index : index)];
  std::string url = server.url;
  for (const auto& [name, variable] : server.variables) {
    const auto given = variables.find(name);
    const std::string value = given != variables.end() ? given->second : variable.default_value;
    // A variable without listed values accepts any text. The default is checked like a given
    // value, and the loop runs to the end so that the error can name every permitted value.
    if (!variable.enum_values.empty()) {
      bool allowed = false;
      std::string list;
      for (const auto& e : variable.enum_values) {
        allowed = allowed || e == value;
        list += (list.empty() ? "'" : ", '") + e + "'";
      }
      if (!allowed) {
        throw std::invalid_argument("The variable `" + name +
                                    "` in the host URL has invalid value " + value + ". Must be [" +
                                    list + "].");
      }
    }
    const std::string placeholder = "{" + name + "}";
    // The search resumes after the inserted value, so a value that contains its own placeholder is
    // not expanded again and the loop ends.
    for (std::size_t at = url.find(placeholder); at != std::string::npos;
         at = url.find(placeholder, at + value.size())) {
      url.replace(at, placeholder.size(), value);
    }
  }
  return url;
}

// A missing or empty path is stored and opens nothing. Otherwise one handler is shared by all
// loggers in the map; FileHandler throws if the file cannot be opened, before any logger is
// touched.
void Configuration::set_logger_file(std::optional<std::string> path) {
  logger_file_ = std::move(path);
  if (!logger_file_ || logger_file_->empty()) return;
  auto handler = std::make_shared<logging::FileHandler>(*logger_file_, logger_formatter);
  logger_file_handler = handler;
  for (const auto& [key, l] : logger) l->add_handler(handler);
}

// Creates a new formatter instead of changing the old one, which handlers already opened go on
// using.
void Configuration::set_logger_format(std::string format) {
  logger_format_ = std::move(format);
  logger_formatter = std::make_shared<logging::Formatter>(logger_format_);
}

void Configuration::set_debug(bool on) {
  debug_ = on;
  apply_debug(on);
}

}  // namespace quorvane_sdk
