// Child processes and files for the Windows tests, through the wide Win32 calls.
#include "windows_test_support.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <system_error>

#include "Brimsel2Quorvane/platform.h"

namespace brimsel2quorvane::testing {
namespace {

constexpr DWORD kChildWaitMs = 30'000;
constexpr DWORD kPollMs = 50;

}  // namespace

std::wstring wide(std::string_view utf8) { return path_from_utf8(utf8).native(); }

std::string utf8(std::wstring_view wide) { return utf8_from_path(std::filesystem::path(wide)); }

std::filesystem::path program_folder() {
  std::wstring name(MAX_PATH, L'\0');
  // A result as long as the buffer means the path was cut short, so the buffer doubles (260, 520,
  // ...) until the length is smaller. A failed call gives 0, which ends the loop with an empty
  // path.
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length < name.size()) {
      name.resize(length);
      break;
    }
    name.resize(name.size() * 2);
  }
  return std::filesystem::path(name).parent_path();
}

std::string file_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

ProcessResult run_process(std::wstring command_line) {
  SECURITY_ATTRIBUTES inherit{.nLength = sizeof(SECURITY_ATTRIBUTES),
                              .lpSecurityDescriptor = nullptr,
                              .bInheritHandle = TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return {.exit_code = 1, .output = "no pipe"};
  // Of the pipe, the child is to inherit the write end alone.
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // The parent's copy has to go before reading: ReadFile reports the end only when no write handle
  // is left, so the loop below would otherwise hang.
  CloseHandle(write_end);
  ProcessResult result;
  if (!started) {
    CloseHandle(read_end);
    return {.exit_code = 1, .output = "not started"};
  }
  // The outputs here are a few hundred bytes, far below the pipe's buffer: waiting first
  // cannot block the child.
  if (WaitForSingleObject(process.hProcess, kChildWaitMs) != WAIT_OBJECT_0) {
    // STILL_ACTIVE is 259, the exit status promised for a child that ran out of time. Termination
    // is asynchronous, hence the second wait before the status is read.
    TerminateProcess(process.hProcess, STILL_ACTIVE);
    WaitForSingleObject(process.hProcess, kChildWaitMs);
  }
  GetExitCodeProcess(process.hProcess, &result.exit_code);
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(read_end, buffer, sizeof(buffer), &got, nullptr) && got > 0)
    result.output.append(buffer, got);
  CloseHandle(read_end);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return result;
}

std::vector<std::string> wait_for_recorded_arguments(const std::filesystem::path& file) {
  std::error_code ignored;
  for (DWORD waited = 0; !std::filesystem::exists(file, ignored); waited += kPollMs) {
    if (waited >= kChildWaitMs) return {};
    Sleep(kPollMs);
  }
  const std::string bytes = file_bytes(file);
  std::filesystem::remove(file, ignored);
  std::vector<std::string> arguments;
  // An argument ends at its NUL, so two NULs in a row give an empty argument; bytes after the last
  // NUL are dropped.
  for (std::size_t begin = 0; begin < bytes.size();) {
    const std::size_t end = bytes.find('\0', begin);
    if (end == std::string::npos) break;
    arguments.push_back(bytes.substr(begin, end - begin));
    begin = end + 1;
  }
  return arguments;
}

}  // namespace brimsel2quorvane::testing
