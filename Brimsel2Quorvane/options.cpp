// The command line, parsed with CLI11.
#include "Brimsel2Quorvane/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "Brimsel2Quorvane/platform.h"

namespace brimsel2quorvane {
namespace {

// Arguments that are not options are accepted and ignored, so the usage line leaves out the
// catch-all positional that takes them.
class UsageFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string name) const override {
    return "Usage: " + name + " [OPTIONS]\n";
  }
};

// CLI11 reads "--key=" as "--key" without a value and then takes the next argument as the
// value; the option means an empty key, so the argument is split into the option and "".
std::vector<std::string> split_empty_long_values(const std::vector<std::string>& arguments) {
  std::vector<std::string> args;
  bool options_ended = false;
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    std::string arg = arguments[i];
    if (arg == "--") options_ended = true;
    if (!options_ended && (arg == "--key=" || arg == "--dir=" || arg == "--name=")) {
      arg.pop_back();
      args.push_back(std::move(arg));
      args.emplace_back();
    } else {
      args.push_back(std::move(arg));
    }
  }
  return args;
}

}  // namespace

CommandLineExit failed_start(std::string_view kind, std::string_view text) {
  std::string report = kProgramName;
  report.append(": ").append(kind).append(": ").append(text).append("\n");
  return {.code = 1, .text = std::move(report), .to_stderr = true};
}

std::variant<Options, CommandLineExit> parse_command_line(
    const std::vector<std::string>& arguments) {
  CLI::App app("", kProgramName);
  auto formatter = std::make_shared<UsageFormatter>();
  app.formatter(formatter);
  std::optional<std::string> key;
  std::optional<std::string> dir;
  std::optional<std::string> name;
  std::vector<std::string> ignored;
  const auto last = CLI::MultiOptionPolicy::TakeLast;
  app.add_option("-k,--key", key, "Quorvane API User-Key")->multi_option_policy(last);
  app.add_option("-d,--dir", dir, "Working directory")->multi_option_policy(last);
  app.add_option("-n,--name", name, "Project name")->multi_option_policy(last);
  app.add_option("arguments", ignored)->group("");

  std::vector<std::string> args = split_empty_long_values(arguments);
  std::reverse(args.begin(), args.end());  // CLI11 takes the arguments last first
  try {
    app.parse(args);
  } catch (const CLI::CallForHelp&) {
    return CommandLineExit{.code = 0, .text = app.help(), .to_stderr = false};
  } catch (const CLI::ParseError& e) {
    std::string text = formatter->make_usage(&app, kProgramName);
    text.append(kProgramName).append(": error: ").append(e.what()).append("\n");
    return CommandLineExit{.code = 2, .text = std::move(text), .to_stderr = true};
  }
  if (!key || !dir || !name) return failed_start("value error", "Missing arguments");
  return Options{.key = std::move(*key), .dir = path_from_utf8(*dir), .name = std::move(*name)};
}

}  // namespace brimsel2quorvane
