// The bridge's command line: the three options and the exits that parsing can end in.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_OPTIONS_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_OPTIONS_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brimsel2quorvane {

/// The program's name in usage lines and error reports.
inline constexpr const char* kProgramName = "Brimsel2Quorvane";

/// The three options, each given (possibly with an empty value). The key and the name are
/// UTF-8; the name is also the base name of the export's files.
struct Options {
  std::string key{};
  std::filesystem::path dir{};
  std::string name{};

  friend bool operator==(const Options&, const Options&) = default;
};

/// How the program ends instead of running: the exit status and the text for one stream.
struct CommandLineExit {
  int code = 0;
  std::string text{};
  bool to_stderr = false;

  friend bool operator==(const CommandLineExit&, const CommandLineExit&) = default;
};

/// Parses the UTF-8 arguments of command_line_arguments (the first, the program, is not
/// read). Returns the options when all three
/// are given; otherwise the exit: the help text on stdout with status 0 for -h/--help, a usage
/// message on stderr with status 2 for an unknown option or an option without its value, and
/// failed_start("value error", "Missing arguments") when an option is absent. Arguments that
/// are not options are ignored; of a repeated option the last value counts.
std::variant<Options, CommandLineExit> parse_command_line(
    const std::vector<std::string>& arguments);

/// The exit of a failure before the pipeline starts: status 1 and "<program>: <kind>: <text>"
/// on stderr.
CommandLineExit failed_start(std::string_view kind, std::string_view text);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_OPTIONS_H_
