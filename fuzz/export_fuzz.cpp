// fuzz_export: arbitrary bytes as a design-point export file; the reader fills the project
// information or refuses the file with one of its documented errors.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Brimsel2Quorvane/export.h"

namespace {

// A folder of its own for the export under test, beside the geometry file that the reader
// checks for; removed at exit.
class Folder {
 public:
  Folder() : path_((std::filesystem::temp_directory_path() / "fuzz_export.XXXXXX").string()) {
    if (!mkdtemp(path_.data())) throw std::runtime_error("no temporary folder");
    std::ofstream(path_ + "/dp.step").put('\n');
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  ~Folder() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& folder() {
  static const Folder dir;
  return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::ofstream out(folder() + "/dp.qvx", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    const brimsel2quorvane::ProjectInfo info =
        brimsel2quorvane::parse_configuration_file(folder(), "dp");
    // A negative speed reverses the axis instead.
    if (info.rot_speed < 0) __builtin_trap();
  } catch (const std::exception&) {
    // refusing a malformed export is the expected outcome
  }
  return 0;
}
