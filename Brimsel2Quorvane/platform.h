// The bridge's desktop side: the command line and file names, the warning box, the browser, and
// the service addresses that the environment can override.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_PLATFORM_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_PLATFORM_H_

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimsel2quorvane {

/// The program's arguments, argv[0] included, as UTF-8. On Windows they come from the UTF-16
/// command line (main's argv is in the ANSI code page there, which cannot hold every file
/// name) and argc and argv are not read; elsewhere they are argv as given.
std::vector<std::string> command_line_arguments(int argc, const char* const* argv);

/// The path that UTF-8 text names (wide on Windows). Throws std::filesystem::filesystem_error
/// on Windows for text that is not UTF-8.
std::filesystem::path path_from_utf8(std::string_view text);

/// A path as UTF-8 text, for messages and for the service.
std::string utf8_from_path(const std::filesystem::path& path);

/// The caption and text of the box that reports a failed pipeline.
inline constexpr const char* kWarningCaption = "Brimsel2Quorvane";
inline constexpr const char* kWarningText = "Quorvane API-Error.  \nPlease contact support.";

/// Shows a warning to the user and returns when it is dismissed.
class WarningBox {
 public:
  virtual ~WarningBox() = default;
  virtual void show(const std::string& caption, const std::string& text) = 0;
};

/// Writes "<caption>: <text>" and a line break to a stream.
class StreamWarningBox : public WarningBox {
 public:
  explicit StreamWarningBox(std::ostream& out) : out_(out) {}
  void show(const std::string& caption, const std::string& text) override;

 private:
  std::ostream& out_;
};

/// A modal MessageBoxW with OK and the exclamation icon on Windows; a StreamWarningBox on the
/// standard error stream elsewhere.
std::unique_ptr<WarningBox> make_system_warning_box();

/// Shows kWarningCaption and kWarningText.
void show_pipeline_failure(WarningBox& box);

/// Hands a web address to the user's browser without waiting for it.
class Browser {
 public:
  virtual ~Browser() = default;
  virtual void open(const std::string& url) = 0;
};

/// Reads an environment variable; nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

/// The process's environment, as UTF-8 (read wide on Windows).
std::optional<std::string> system_environment(const char* name);

/// The command that opens url: the BROWSER variable when it is set and not blank, split at
/// blanks, with "%s" replaced by the address or, without "%s", the address appended; else
/// xdg-open (open on macOS). Empty on Windows without BROWSER: the shell opens the address.
std::vector<std::string> browser_command(const std::optional<std::string>& browser_variable,
                                         const std::string& url);

/// The browser_command of the BROWSER variable that `environment` gives, started detached.
/// A browser that cannot be started is not reported: the workbench page is a convenience and
/// the pipeline goes on without it.
std::unique_ptr<Browser> make_system_browser(EnvironmentLookup environment = system_environment);

/// The public web front end.
inline constexpr const char* kDefaultWebUrl = "https://www.quorvane.com";

/// Where the bridge talks to the service.
struct ServiceAddresses {
  std::string api_url{};                   // the REST endpoint, with the version path "/v0"
  std::string web_url{};                   // the web front end, without the workbench path
  std::optional<std::string> ca_bundle{};  // an extra CA bundle file for the TLS checks
};

/// QUORVANE_API_URL, QUORVANE_WEB_URL and QUORVANE_CA_BUNDLE where set and not empty, else
/// quorvane_sdk::kDefaultHost, kDefaultWebUrl and no bundle.
ServiceAddresses service_addresses(const EnvironmentLookup& environment = system_environment);

/// "<web_url>/workbench/?pid=<project_id>", the identifier unchanged; "/" characters that
/// end web_url are dropped.
std::string workbench_url(std::string_view web_url, std::string_view project_id);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_PLATFORM_H_
