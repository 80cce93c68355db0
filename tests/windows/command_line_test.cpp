// The UTF-16 command line: a working folder and a project name that are not ASCII reach the
// code that opens the export's files as the same files, where char arguments do not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "windows_test_support.h"

namespace brimsel2quorvane {
namespace {

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_);
    testing::write_file(folder_ / (name_ + L".qvx"), kConfiguration);
    testing::write_file(folder_ / (name_ + L".step"), kGeometry);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(user_, ignored);
  }

  testing::ProcessResult open_export(const std::wstring& first_arguments) const {
    const std::wstring program = (testing::program_folder() / L"open_export.exe").native();
    return testing::run_process(L"\"" + program + L"\" " + first_arguments + L"-k K -d \"" +
                                folder_.native() + L"\" -n \"" + name_ + L"\"");
  }

  static constexpr const char* kConfiguration = "<Export>J\xc3\xbcrgen</Export>";
  static constexpr const char* kGeometry = "ISO-10303-21; Laufrad-\xc3\xa4";
  // A user's folder such as C:\Users\Jürgen\Exports, made in the temporary folder. Ω and 水
  // are in no ANSI code page that holds ä and ü: char arguments cannot carry these names.
  const std::filesystem::path user_ =
      std::filesystem::temp_directory_path() / L"J\u00fcrgen \u03a9";
  const std::filesystem::path folder_ = user_ / L"Exports";
  const std::wstring name_{L"Laufrad-\u00e4-\u6c34"};
};

TEST_F(CommandLineTest, NonAsciiFolderAndNameReachTheExportFiles) {
  const testing::ProcessResult result = open_export(L"");
  EXPECT_EQ(result.exit_code, 0u);
  EXPECT_EQ(result.output, std::string(kConfiguration) + '\0' + kGeometry);
}

// The same command line read through main's char arguments loses the characters that the
// ANSI code page lacks, so the files are not found: what the test above would catch.
TEST_F(CommandLineTest, CharArgumentsMissTheNonAsciiFiles) {
  const testing::ProcessResult result = open_export(L"--through-char-arguments ");
  EXPECT_EQ(result.exit_code, 1u);
  EXPECT_EQ(result.output, "");
}

}  // namespace
}  // namespace brimsel2quorvane
