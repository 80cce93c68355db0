// Process-wide named loggers with file handlers, and the HTTP wire-trace switch.
#ifndef QUORVANE_SDK_LOGGING_H_
#define QUORVANE_SDK_LOGGING_H_

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorvane_sdk::logging {

enum class Level : int { kNotSet = 0, kDebug = 10, kInfo = 20, kWarning = 30, kError = 40 };

struct LogRecord {
  std::string logger_name;
  Level level;
  std::string message;
  std::chrono::system_clock::time_point time;
};

/// Formats a record by a pattern with %(asctime)s, %(levelname)s, %(name)s and %(message)s.
class Formatter {
 public:
  explicit Formatter(std::string pattern) : pattern_(std::move(pattern)) {}
  std::string format(const LogRecord& record) const;
  const std::string& pattern() const noexcept { return pattern_; }

 private:
  std::string pattern_;
};

class Handler {
 public:
  virtual ~Handler() = default;
  virtual void emit(const LogRecord& record) = 0;
};

/// Appends formatted lines to a file.
class FileHandler : public Handler {
 public:
  /// Throws std::system_error when the file cannot be opened for appending.
  FileHandler(const std::string& path, std::shared_ptr<const Formatter> formatter);
  ~FileHandler() override;
  void emit(const LogRecord& record) override;

 private:
  std::mutex mutex_;
  std::FILE* file_;
  std::shared_ptr<const Formatter> formatter_;
};

/// A named logger. Names form a tree by their dots; a logger without a level of its own takes
/// its parent's, and records go to its own handlers and then its ancestors'. When no handler
/// is found at all, warnings and worse go to the standard error stream as the bare message.
class Logger {
 public:
  Logger(std::string name, std::shared_ptr<Logger> parent)
      : name_(std::move(name)), parent_(std::move(parent)) {}
  const std::string& name() const noexcept { return name_; }
  void set_level(Level level) noexcept { level_.store(static_cast<int>(level)); }
  Level level() const noexcept { return static_cast<Level>(level_.load()); }
  Level effective_level() const noexcept;
  bool enabled_for(Level level) const noexcept {
    return static_cast<int>(level) >= static_cast<int>(effective_level());
  }
  void add_handler(std::shared_ptr<Handler> handler);
  void remove_handler(const std::shared_ptr<Handler>& handler);
  void log(Level level, std::string message);
  void debug(std::string message) { log(Level::kDebug, std::move(message)); }
  void warning(std::string message) { log(Level::kWarning, std::move(message)); }

 private:
  std::string name_;
  std::shared_ptr<Logger> parent_;
  std::atomic<int> level_{0};
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Handler>> handlers_;
};

/// The process-wide logger of that name, made on first use.
std::shared_ptr<Logger> get_logger(const std::string& name);

/// The logger of the package, "quorvane_sdk".
inline constexpr const char* kPackageLoggerName = "quorvane_sdk";
/// The transport's logger, a child of the package logger.
inline constexpr const char* kTransportLoggerName = "quorvane_sdk.rest";
/// The HTTP client's own logger.
inline constexpr const char* kHttpClientLoggerName = "libcurl";

/// The HTTP connections' wire trace: one switch for the whole process.
void set_wire_trace(bool on) noexcept;
bool wire_trace() noexcept;

}  // namespace quorvane_sdk::logging

#endif  // QUORVANE_SDK_LOGGING_H_
