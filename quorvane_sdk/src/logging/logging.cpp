// Named loggers, formatting and the wire-trace switch.
#include "quorvane_sdk/logging.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <map>
#include <system_error>

namespace quorvane_sdk::logging {
namespace {

// Passes log records from named loggers to handlers and holds the process-wide wire-trace flag.
// get_logger creates each logger once and links it to a parent by its dotted name. Logger::log
// checks the level, then offers the record to its own handlers and those of its ancestors;
// FileHandler formats it and appends a line. The flag is atomic, so it can be read without a lock.
std::atomic<bool> g_wire_trace{false};

const char* level_name(Level level) {
  switch (level) {
    case Level::kDebug:
      return "DEBUG";
    case Level::kInfo:
      return "INFO";
    case Level::kWarning:
      return "WARNING";
    case Level::kError:
      return "ERROR";
    case Level::kNotSet:
      break;
  }
  return "NOTSET";
}

// Local time with milliseconds after a comma, padded to three digits, as in 12:34:56,007.
std::string asctime(std::chrono::system_clock::time_point t) {
  const std::time_t secs = std::chrono::system_clock::to_time_t(t);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  std::tm tm{};
  localtime_r(&secs, &tm);
  char buf[40];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  char out[48];
  std::snprintf(out, sizeof out, "%s,%03d", buf, static_cast<int>(millis));
  return out;
}

}  // namespace

// Replaces %(key)s in one pass, so inserted text is not scanned again. "%(levelname)s %(message)s"
// may give "WARNING disk full". An unknown key is copied as written, as is a "%(" with no ")s"
// after it.
std::string Formatter::format(const LogRecord& record) const {
  std::string out;
  std::size_t i = 0;
  while (i < pattern_.size()) {
    if (pattern_.compare(i, 2, "%(") == 0) {
      const std::size_t close = pattern_.find(")s", i);
      if (close != std::string::npos) {
        const std::string key = pattern_.substr(i + 2, close - i - 2);
        if (key == "asctime") {
          out += asctime(record.time);
        } else if (key == "levelname") {
          out += level_name(record.level);
        } else if (key == "message") {
          out += record.message;
        } else if (key == "name") {
          out += record.logger_name;
        } else {
          out.append(pattern_, i, close + 2 - i);
        }
        i = close + 2;
        continue;
      }
    }
    out += pattern_[i++];
  }
  return out;
}

// Opens for appending, so earlier content is kept; a failed open throws with the path in its text.
FileHandler::FileHandler(const std::string& path, std::shared_ptr<const Formatter> formatter)
    : file_(std::fopen(path.c_str(), "a")), formatter_(std::move(formatter)) {
  if (!file_) throw std::system_error(errno, std::generic_category(), path);
}

FileHandler::~FileHandler() { std::fclose(file_); }

void FileHandler::emit(const LogRecord& record) {
  // The line is built before locking, which keeps the locked part down to the write and flush.
  const std::string line = formatter_->format(record) + "\n";
  std::lock_guard lock(mutex_);
  std::fwrite(line.data(), 1, line.size(), file_);
  std::fflush(file_);
}

// The nearest logger with a nonzero level decides, starting with this one; if none has one,
// kWarning applies.
Level Logger::effective_level() const noexcept {
  for (const Logger* l = this; l; l = l->parent_.get()) {
    const int level = l->level_.load();
    if (level != 0) return static_cast<Level>(level);
  }
  return Level::kWarning;
}

void Logger::add_handler(std::shared_ptr<Handler> handler) {
  std::lock_guard lock(mutex_);
  handlers_.push_back(std::move(handler));
}

void Logger::remove_handler(const std::shared_ptr<Handler>& handler) {
  std::lock_guard lock(mutex_);
  std::erase(handlers_, handler);
}

// The level is tested only on the logger called; handlers of its ancestors get the record whatever
// those ancestors' levels are.
void Logger::log(Level level, std::string message) {
  if (!enabled_for(level)) return;
  const LogRecord record{name_, level, std::move(message), std::chrono::system_clock::now()};
  bool handled = false;
  for (Logger* l = this; l; l = l->parent_.get()) {
    // The list is copied under the lock and used outside it, so a slow handler does not block
    // add_handler or remove_handler.
    std::vector<std::shared_ptr<Handler>> handlers;
    {
      std::lock_guard lock(l->mutex_);
      handlers = l->handlers_;
    }
    for (const auto& h : handlers) h->emit(record);
    handled = handled || !handlers.empty();
  }
  // With no handler along the chain, warnings and above go to stderr as bare message text; lower
  // levels are dropped.
  if (!handled && static_cast<int>(level) >= static_cast<int>(Level::kWarning)) {
    std::fprintf(stderr, "%s\n", record.message.c_str());
  }
}

std::shared_ptr<Logger> get_logger(const std::string& name) {
  // Recursive because creating a parent calls get_logger again while the lock is held.
  static std::recursive_mutex mutex;
  // Deliberately never deleted, so loggers remain usable while other static objects are destroyed
  // at exit.
  static auto* registry = new std::map<std::string, std::shared_ptr<Logger>>();
  std::lock_guard lock(mutex);
  auto it = registry->find(name);
  if (it != registry->end()) return it->second;
  const std::size_t dot = name.rfind('.');
  // "a.b.c" first creates "a.b", which creates "a". A name without a dot, or whose only dot is its
  // first character, has no parent.
  std::shared_ptr<Logger> parent =
      dot == std::string::npos || dot == 0 ? nullptr : get_logger(name.substr(0, dot));
  auto logger = std::make_shared<Logger>(name, std::move(parent));
  registry->emplace(name, logger);
  return logger;
}

void set_wire_trace(bool on) noexcept { g_wire_trace.store(on); }
bool wire_trace() noexcept { return g_wire_trace.load(); }

}  // namespace quorvane_sdk::logging
