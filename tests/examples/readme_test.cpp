// The README shows each example exactly as the example's source holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What follows `prefix` in `line` up to `suffix`, when the line has both.
std::optional<std::string> marked_name(const std::string& line, const std::string& prefix,
                                       const std::string& suffix) {
  if (line.size() < prefix.size() + suffix.size() || line.rfind(prefix, 0) != 0 ||
      line.compare(line.size() - suffix.size(), suffix.size(), suffix) != 0) {
    return std::nullopt;
  }
  return line.substr(prefix.size(), line.size() - prefix.size() - suffix.size());
}

// The lines from `i` up to the first equal to `end`, each with its newline; `i` ends on that
// line. Nothing when no line ends the text.
std::optional<std::string> text_until(const std::vector<std::string>& lines, std::size_t& i,
                                      const std::string& end) {
  std::string text;
  for (; i < lines.size(); ++i) {
    if (lines[i] == end) return text;
    text += lines[i] + "\n";
  }
  return std::nullopt;
}

// Each example's source text by name: the lines between "// [example: NAME]" and
// "// [example end]" in examples/NAME.cpp.
std::map<std::string, std::string> example_sources(const std::filesystem::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".cpp") continue;
    const std::vector<std::string> lines = lines_of(entry.path());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto name = marked_name(lines[i], "// [example: ", "]");
      if (!name) continue;
      EXPECT_EQ(*name, entry.path().stem().string()) << "an example is named after its file";
      const auto text = text_until(lines, ++i, "// [example end]");
      EXPECT_TRUE(text) << "the example " << *name << " has no end";
      EXPECT_TRUE(out.emplace(*name, text.value_or("")).second) << *name << " repeats";
    }
  }
  return out;
}

// Each code block that the README marks with "<!-- example: NAME -->" on the line before it.
std::map<std::string, std::string> readme_blocks(const std::filesystem::path& readme) {
  std::map<std::string, std::string> out;
  const std::vector<std::string> lines = lines_of(readme);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto name = marked_name(lines[i], "<!-- example: ", " -->");
    if (!name) continue;
    EXPECT_TRUE(i + 1 < lines.size() && lines[i + 1] == "```cpp")
        << lines[i] << " is not followed by a C++ code block";
    i += 2;
    const auto text = text_until(lines, i, "```");
    EXPECT_TRUE(text) << "the block of " << *name << " has no end";
    EXPECT_TRUE(out.emplace(*name, text.value_or("")).second) << *name << " is shown twice";
  }
  return out;
}

TEST(ReadmeTest, ShowsEveryExampleAsItsSourceHoldsIt) {
  const std::filesystem::path root = QUORVANE_SOURCE_DIR;
  const auto sources = example_sources(root / "examples");
  const auto shown = readme_blocks(root / "README.md");
  EXPECT_FALSE(sources.empty());
  for (const auto& [name, text] : sources) {
    SCOPED_TRACE(name);
    const auto it = shown.find(name);
    ASSERT_NE(it, shown.end()) << "the README does not show the example";
    EXPECT_EQ(it->second, text);
  }
  for (const auto& [name, text] : shown) {
    EXPECT_EQ(sources.count(name), 1u)
        << "the README shows an example that no source holds: " << name;
  }
}

}  // namespace
