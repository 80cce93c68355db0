// The bridge's command line: option forms, help, usage errors and missing options.
#include "Brimsel2Quorvane/options.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace brimsel2quorvane {
namespace {

std::variant<Options, CommandLineExit> parse(std::vector<std::string> args) {
  args.insert(args.begin(), "Brimsel2Quorvane");
  return parse_command_line(args);
}

const char kUsage[] = "Usage: Brimsel2Quorvane [OPTIONS]\n";

TEST(OptionsTest, GivesTheThreeValuesInEveryForm) {
  const Options kdn{.key = "K", .dir = "/work/dp", .name = "pump"};
  struct Case {
    const char* what;
    std::vector<std::string> args;
    Options expected;
  };
  const Case cases[] = {
      {"short forms", {"-k", "K", "-d", "/work/dp", "-n", "pump"}, kdn},
      {"long forms", {"--key", "K", "--dir", "/work/dp", "--name", "pump"}, kdn},
      {"long forms with =", {"--key=K", "--dir=/work/dp", "--name=pump"}, kdn},
      {"any order", {"-n", "pump", "--key=K", "-d", "/work/dp"}, kdn},
      {"further arguments ignored",
       {"first", "-k", "K", "-d", "/work/dp", "x", "-n", "pump", "y"},
       kdn},
      {"last of a repeated option", {"-k", "old", "-d", "/work/dp", "-n", "pump", "--key=K"}, kdn},
      {"empty key after =",
       {"--key=", "-d", "/work/dp", "-n", "pump"},
       {.key = "", .dir = "/work/dp", .name = "pump"}},
      {"empty key as next argument",
       {"-k", "", "-d", "/work/dp", "-n", "pump"},
       {.key = "", .dir = "/work/dp", .name = "pump"}},
      {"empty values after =",
       {"--key=K", "--dir=", "--name="},
       {.key = "K", .dir = "", .name = ""}},
      {"value with = and blanks",
       {"--key=a=b", "-d", "C:\\My Work", "-n", "pump 2"},
       {.key = "a=b", .dir = "C:\\My Work", .name = "pump 2"}},
      {"blank key passes",
       {"-k", "  ", "-d", "/work/dp", "-n", "pump"},
       {.key = "  ", .dir = "/work/dp", .name = "pump"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<Options>(result));
    EXPECT_EQ(std::get<Options>(result), c.expected);
  }
}

TEST(OptionsTest, EndsWithTheExitOfEachFailure) {
  const CommandLineExit missing{
      .code = 1, .text = "Brimsel2Quorvane: value error: Missing arguments\n", .to_stderr = true};
  const auto usage = [](const std::string& error) {
    return CommandLineExit{.code = 2,
                           .text = kUsage + ("Brimsel2Quorvane: error: " + error + "\n"),
                           .to_stderr = true};
  };
  struct Case {
    const char* what;
    std::vector<std::string> args;
    CommandLineExit expected;
  };
  const Case cases[] = {
      {"no options", {}, missing},
      {"two of three", {"-k", "K", "-d", "/work/dp"}, missing},
      {"only further arguments", {"K", "/work/dp", "pump"}, missing},
      {"option after --", {"-k", "K", "-d", "/work/dp", "--", "-n", "pump"}, missing},
      {"= form after --", {"-k", "K", "-d", "/work/dp", "--", "--name="}, missing},
      {"unknown long option",
       {"-k", "K", "--verbose", "-d", "/work/dp", "-n", "pump"},
       usage("The following argument was not expected: --verbose")},
      {"unknown short option", {"-x"}, usage("The following argument was not expected: -x")},
      {"short option without value",
       {"-d", "/work/dp", "-n", "pump", "-k"},
       usage("--key: 1 required TEXT missing")},
      {"long option without value",
       {"-k", "K", "-n", "pump", "--dir"},
       usage("--dir: 1 required TEXT missing")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto result = parse(c.args);
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(result));
    EXPECT_EQ(std::get<CommandLineExit>(result), c.expected);
  }
}

TEST(OptionsTest, HelpPrintsUsageAndTheThreeOptionsToStdout) {
  for (const char* flag : {"-h", "--help"}) {
    SCOPED_TRACE(flag);
    const auto result = parse({"-k", "K", flag});
    ASSERT_TRUE(std::holds_alternative<CommandLineExit>(result));
    const CommandLineExit& exit = std::get<CommandLineExit>(result);
    EXPECT_EQ(exit.code, 0);
    EXPECT_FALSE(exit.to_stderr);
    EXPECT_EQ(exit.text.rfind(kUsage, 0), 0u) << exit.text;
    for (const char* line : {"-k,--key TEXT               Quorvane API User-Key\n",
                             "-d,--dir TEXT               Working directory\n",
                             "-n,--name TEXT              Project name\n"})
      EXPECT_NE(exit.text.find(line), std::string::npos) << exit.text;
    EXPECT_EQ(exit.text.find("arguments"), std::string::npos) << exit.text;
  }
}

}  // namespace
}  // namespace brimsel2quorvane
