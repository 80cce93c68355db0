// Helpers of the Windows tests: UTF-16 text, the folder of the test programs, and child
// processes started with a UTF-16 command line.
#ifndef QUORVANE_SDK_TESTS_WINDOWS_WINDOWS_TEST_SUPPORT_H_
#define QUORVANE_SDK_TESTS_WINDOWS_WINDOWS_TEST_SUPPORT_H_

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace brimsel2quorvane::testing {

/// UTF-8 as UTF-16, and back.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view wide);

/// The folder that holds the running test program and its stand-ins.
std::filesystem::path program_folder();

/// The whole content of a file; empty when it cannot be read.
std::string file_bytes(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, std::string_view bytes);

/// What a finished child process left: its exit status and its standard output.
struct ProcessResult {
  unsigned long exit_code = 0;
  std::string output{};
};

/// Runs command_line (program and arguments, quoted as the caller wants them) with its
/// standard output captured. A child that has not ended after 30 s is ended and reported
/// with exit status 259.
ProcessResult run_process(std::wstring command_line);

/// Waits up to 30 s for file to appear (a stand-in that runs detached writes it), then returns
/// its content split at NUL characters and removes it; an empty list if it never appears.
std::vector<std::string> wait_for_recorded_arguments(const std::filesystem::path& file);

}  // namespace brimsel2quorvane::testing

#endif  // QUORVANE_SDK_TESTS_WINDOWS_WINDOWS_TEST_SUPPORT_H_
