// A stand-in for the bridge's entry: reads its command line as main does, finds the export's
// files and writes the bytes of the configuration file, a NUL and the bytes of the geometry
// file to the standard output. With "--through-char-arguments" first it takes main's char
// arguments instead, as a program built on them would. Exit status 1 for a failure (its text
// on the standard error stream), 2 for a command line that does not give the options.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Brimsel2Quorvane/export_files.h"
#include "Brimsel2Quorvane/options.h"
#include "Brimsel2Quorvane/platform.h"
#include "windows_test_support.h"

int main(int argc, char** argv) {
  using namespace brimsel2quorvane;
  const bool char_arguments = argc > 1 && std::string_view(argv[1]) == "--through-char-arguments";
  try {
    std::vector<std::string> arguments;
    if (char_arguments) {
      arguments.assign(argv, argv + argc);
      arguments.erase(arguments.begin() + 1);
    } else {
      arguments = command_line_arguments(argc, argv);
    }
    const auto parsed = parse_command_line(arguments);
    const auto* options = std::get_if<Options>(&parsed);
    if (options == nullptr) return 2;
    const ExportFiles files = find_export_files(options->dir, options->name);
    std::string bytes = read_configuration_bytes(files.configuration);
    bytes.push_back('\0');
    bytes += testing::file_bytes(files.geometry);
    _setmode(_fileno(stdout), _O_BINARY);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "open_export: %s\n", e.what());
    return 1;
  }
}
