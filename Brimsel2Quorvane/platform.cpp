// The desktop side: the UTF-16 command line and environment, MessageBoxW, CreateProcessW and
// ShellExecuteW on Windows; argv, the standard error stream and a detached child process
// elsewhere.
#include "Brimsel2Quorvane/platform.h"

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "quorvane_sdk/configuration.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// shellapi.h needs the declarations of windows.h.
#include <shellapi.h>
#else
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#endif

namespace brimsel2quorvane {
namespace {

// Carries text between the bridge's UTF-8 strings and the operating system: arguments, paths and
// environment values come in, warnings and browser launches go out. On Windows each crossing goes
// through `widen` or `narrow`; elsewhere the bytes pass unchanged. Opening a page reads BROWSER
// through the injected lookup, turns it into words with `browser_command`, and hands them to the
// platform's `start_detached`. Service addresses use the same kind of lookup, with a set but empty
// variable counting as unset, so that the defaults apply.
std::optional<std::string> non_empty(std::optional<std::string> value) {
  if (value && value->empty()) return std::nullopt;
  return value;
}

#ifdef _WIN32

// Converts in two calls: the first, without a buffer, returns the length needed, the second fills
// a string of exactly that size. Because the size is passed explicitly, no terminating NUL is
// counted. Empty text returns early since the API rejects a length of zero.
std::wstring widen(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
  return out;
}

std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
  return out;
}

// One argument as CommandLineToArgvW and the C runtime split it back.
std::wstring quote_argument(const std::wstring& arg) {
  // Without blanks or quotes, backslashes are literal and the argument can pass as it is. An empty
  // argument must still be quoted, or it would vanish from the command line.
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring out = L"\"";
  for (auto it = arg.begin();; ++it) {
    std::size_t backslashes = 0;
    while (it != arg.end() && *it == L'\\') {
      ++it;
      ++backslashes;
    }
    // The closing quote follows these backslashes, so they are doubled to keep it from being read
    // as escaped: `C:\my dir\` becomes `"C:\my dir\\"`.
    if (it == arg.end()) {
      out.append(backslashes * 2, L'\\');
      break;
    }
    // Before a quote, n backslashes become 2n+1: the pairs give back the n, the odd one escapes
    // the quote. One backslash and a quote are therefore written as three backslashes and a quote.
    if (*it == L'"') {
      out.append(backslashes * 2 + 1, L'\\');
    } else {
      out.append(backslashes, L'\\');
    }
    out.push_back(*it);
  }
  out.push_back(L'"');
  return out;
}

class MessageBoxWarning : public WarningBox {
 public:
  void show(const std::string& caption, const std::string& text) override {
    MessageBoxW(nullptr, widen(text).c_str(), widen(caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
  }
};

// Failures are not reported (see make_system_browser): neither call's result is examined.
void start_detached(const std::vector<std::string>& command, const std::string& url) {
  if (command.empty()) {
    ShellExecuteW(nullptr, L"open", widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return;
  }
  std::wstring line;
  for (const std::string& arg : command) {
    if (!line.empty()) line.push_back(L' ');
    line += quote_argument(widen(arg));
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  // With no application name, the first word of the line names the program. CreateProcessW may
  // write into the command line, so it gets the mutable buffer of `line` rather than a constant
  // string.
  if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                     nullptr, &startup, &process)) {
    // Closing both handles only releases our references; the browser keeps running.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
}

#else

// Forks twice so that the browser is no child of ours: nothing needs to wait for it, and it
// leaves no zombie behind. Failures are not reported (see make_system_browser).
void start_detached(const std::vector<std::string>& command, const std::string&) {
  std::vector<char*> argv;
  // execvp wants non-const pointers but leaves the strings alone. They borrow from `command`,
  // which must outlive the fork below.
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    // A new session detaches the browser from our terminal, so signals sent to the terminal's
    // foreground group don't reach it.
    setsid();
    if (fork() == 0) {
      execvp(argv[0], argv.data());
      // Reached only when execvp fails. `_exit` skips exit handlers and the flushing of stream
      // buffers copied from the parent, which would otherwise be written twice.
      _exit(127);
    }
    _exit(0);
  }
  // Reaps the intermediate child, which exits at once, so this wait is short. A signal can
  // interrupt it, hence the retry on EINTR.
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

#endif

class SystemBrowser : public Browser {
 public:
  explicit SystemBrowser(EnvironmentLookup environment) : environment_(std::move(environment)) {}
  void open(const std::string& url) override {
    start_detached(browser_command(environment_("BROWSER"), url), url);
  }

 private:
  EnvironmentLookup environment_;
};

}  // namespace

std::vector<std::string> command_line_arguments([[maybe_unused]] int argc,
                                                [[maybe_unused]] const char* const* argv) {
#ifdef _WIN32
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) throw std::runtime_error("the command line cannot be read");
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(narrow(wide[i]));
  // CommandLineToArgvW returns the pointers and strings in one block, so a single LocalFree
  // releases them all.
  LocalFree(wide);
  return arguments;
#else
  return std::vector<std::string>(argv, argv + argc);
#endif
}

std::filesystem::path path_from_utf8(std::string_view text) {
  // The char8_t string tells the path constructor that the text is UTF-8; a plain string would be
  // read in the ANSI code page on Windows.
  return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string utf8_from_path(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

void StreamWarningBox::show(const std::string& caption, const std::string& text) {
  out_ << caption << ": " << text << '\n' << std::flush;
}

std::unique_ptr<WarningBox> make_system_warning_box() {
#ifdef _WIN32
  return std::make_unique<MessageBoxWarning>();
#else
  return std::make_unique<StreamWarningBox>(std::cerr);
#endif
}

void show_pipeline_failure(WarningBox& box) { box.show(kWarningCaption, kWarningText); }

std::optional<std::string> system_environment(const char* name) {
#ifdef _WIN32
  const std::wstring wide_name = widen(name);
  const DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size == 0) return std::nullopt;  // unset; a set but empty variable needs 1 for the NUL
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
  // `size` counts the terminating NUL, `length` doesn't: for "abc" they are 4 and 3, and the value
  // is cut to 3. The minimum keeps the result inside the buffer if the variable grows between the
  // two calls.
  value.resize(std::min<DWORD>(length, size - 1));
  return narrow(value);
#else
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
#endif
}

std::vector<std::string> browser_command(const std::optional<std::string>& browser_variable,
                                         const std::string& url) {
  std::vector<std::string> command;
  if (browser_variable) {
    bool placed = false;
    std::size_t i = 0;
    const std::string& text = *browser_variable;
    while (i < text.size()) {
      const std::size_t begin = text.find_first_not_of(" \t", i);
      if (begin == std::string::npos) break;
      // At the last word the search returns npos, which the minimum turns into the end of the
      // text.
      const std::size_t end = std::min(text.find_first_of(" \t", begin), text.size());
      std::string word = text.substr(begin, end - begin);
      // The search resumes behind the inserted address, so a "%s" within the address itself isn't
      // replaced again and the loop ends.
      for (std::size_t at = word.find("%s"); at != std::string::npos;
           at = word.find("%s", at + url.size())) {
        word.replace(at, 2, url);
        placed = true;
      }
      command.push_back(std::move(word));
      i = end;
    }
    // "viewer --tab" gives viewer, --tab and the address, while "viewer --url=%s" gives two words,
    // the address inside the second. A blank variable leaves the command empty and falls through
    // to the platform's default.
    if (!command.empty() && !placed) command.push_back(url);
  }
  if (!command.empty()) return command;
#if defined(_WIN32)
  return {};
#elif defined(__APPLE__)
  return {"open", url};
#else
  return {"xdg-open", url};
#endif
}

std::unique_ptr<Browser> make_system_browser(EnvironmentLookup environment) {
  return std::make_unique<SystemBrowser>(std::move(environment));
}

ServiceAddresses service_addresses(const EnvironmentLookup& environment) {
  ServiceAddresses addresses;
  addresses.api_url =
      non_empty(environment("QUORVANE_API_URL")).value_or(quorvane_sdk::kDefaultHost);
  addresses.web_url = non_empty(environment("QUORVANE_WEB_URL")).value_or(kDefaultWebUrl);
  addresses.ca_bundle = non_empty(environment("QUORVANE_CA_BUNDLE"));
  return addresses;
}

// With "base//" and "p1" the result is "base/workbench/?pid=p1". The view is shortened, not the
// caller's string.
std::string workbench_url(std::string_view web_url, std::string_view project_id) {
  while (!web_url.empty() && web_url.back() == '/') web_url.remove_suffix(1);
  std::string url(web_url);
  url.append("/workbench/?pid=").append(project_id);
  return url;
}

}  // namespace brimsel2quorvane
