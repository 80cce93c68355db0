// The export's files, opened through std::filesystem paths (wide on Windows).
#include "Brimsel2Quorvane/export_files.h"

#include <array>
#include <fstream>
#include <system_error>

#include "Brimsel2Quorvane/platform.h"

namespace brimsel2quorvane {
namespace {

// Locates the two files of an export and loads the configuration into memory under a size limit.
// find_export_files builds both paths from the project name and tests them, the configuration
// first; read_configuration_bytes then works on whichever path it is given. The existence tests
// swallow file system errors, while reading reports its failures as exceptions that quote the
// path.
bool file_exists(const std::filesystem::path& p) {
  std::error_code ignored;  // a path that cannot be examined counts as missing
  return std::filesystem::exists(p, ignored);
}

std::string quoted(const std::filesystem::path& file) { return '"' + utf8_from_path(file) + '"'; }

[[noreturn]] void too_large(const std::filesystem::path& file, std::uintmax_t limit) {
  throw std::runtime_error(quoted(file) + " is too large for an export: more than " +
                           std::to_string(limit) + " bytes");
}

}  // namespace

ExportFiles find_export_files(const std::filesystem::path& working_dir,
                              std::string_view project_name) {
  // The extension is appended to the name, not replaced in it, so "fan.v2" gives "fan.v2.qvx".
  ExportFiles files{
      .configuration = working_dir / path_from_utf8(std::string(project_name) + ".qvx"),
      .geometry = working_dir / path_from_utf8(std::string(project_name) + ".step")};
  if (!file_exists(files.configuration)) throw FileNotFoundError("Missing configuration file");
  if (!file_exists(files.geometry)) throw FileNotFoundError("Missing geometry file");
  return files;
}

std::string read_configuration_bytes(const std::filesystem::path& file, std::uintmax_t limit) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::is_directory(status))
    throw std::runtime_error("cannot read " + quoted(file) + ": it is a folder");
  // A regular file's size is known up front; a device or pipe is read only up to the limit.
  if (std::filesystem::is_regular_file(status)) {
    // If the size cannot be had, the loop below still enforces the limit.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > limit) too_large(file, limit);
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) throw std::runtime_error("cannot open " + quoted(file));
  std::string bytes;
  std::array<char, 1 << 16> chunk;
  // The last, short read sets the fail state but has a count: 70,000 bytes arrive as 65,536 and
  // then 4,464.
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    // Tested before appending; exactly `limit` bytes are still accepted.
    if (bytes.size() + got > limit) too_large(file, limit);
    bytes.append(chunk.data(), got);
  }
  // Tells a read error from the ordinary end of the file.
  if (in.bad()) throw std::runtime_error("cannot read " + quoted(file));
  return bytes;
}

}  // namespace brimsel2quorvane
