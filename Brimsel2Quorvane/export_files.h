// The files of a design-point export: where they are, whether they exist, and reading the
// configuration file's bytes. Kept apart from the XML parsing so that it builds for Windows
// without libxml2.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_EXPORT_FILES_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_EXPORT_FILES_H_

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace brimsel2quorvane {

/// A file of the export that does not exist.
class FileNotFoundError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The two files of one design point.
struct ExportFiles {
  std::filesystem::path configuration{};  // "<name>.qvx", the XML configuration
  std::filesystem::path geometry{};       // "<name>.step", uploaded unchanged
};

/// The largest configuration file read: far beyond any real export, and small enough that a
/// device or a wrong file cannot exhaust memory.
inline constexpr std::uintmax_t kMaxConfigurationFileBytes = std::uintmax_t{64} << 20;

/// The files "<project_name>.qvx" and "<project_name>.step" in working_dir, the name taken as
/// UTF-8. Throws FileNotFoundError "Missing configuration file" when the first does not
/// exist, else "Missing geometry file" when the second does not; only existence is tested.
ExportFiles find_export_files(const std::filesystem::path& working_dir,
                              std::string_view project_name);

/// The whole content of a configuration file. Throws std::runtime_error for a file larger than
/// limit (a regular file by its size, before reading; another one as soon as more than limit
/// bytes are held, having read at most one chunk of 64 KiB beyond them), and for a file that
/// cannot be opened or read (a folder among them).
std::string read_configuration_bytes(const std::filesystem::path& file,
                                     std::uintmax_t limit = kMaxConfigurationFileBytes);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_EXPORT_FILES_H_
