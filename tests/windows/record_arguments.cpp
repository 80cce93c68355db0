// A stand-in browser: writes the arguments after its own name, each as UTF-8 ended by a NUL,
// to the file that RECORDED_ARGUMENTS_FILE names. The file appears whole (written beside it,
// then renamed), since the tests read it while this program may still run.
#include <filesystem>
#include <string>
#include <system_error>

#include "Brimsel2Quorvane/platform.h"
#include "windows_test_support.h"

int main(int argc, char** argv) {
  using namespace brimsel2quorvane;
  const auto target = system_environment("RECORDED_ARGUMENTS_FILE");
  if (!target) return 2;
  const std::vector<std::string> arguments = command_line_arguments(argc, argv);
  std::string bytes;
  for (std::size_t i = 1; i < arguments.size(); ++i) bytes.append(arguments[i]).push_back('\0');
  const std::filesystem::path file = path_from_utf8(*target);
  std::filesystem::path part = file;
  part += ".part";
  testing::write_file(part, bytes);
  std::error_code error;
  std::filesystem::rename(part, file, error);
  return error ? 1 : 0;
}
