// The platform layer: browser commands, service addresses, the workbench page, the warning.
#include "Brimsel2Quorvane/platform.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "quorvane_sdk/configuration.h"

namespace brimsel2quorvane {
namespace {

// These tests check how the platform functions turn their inputs into browser commands, service
// addresses, a page address and a warning text. Environment values and the output stream are
// handed in, so the results do not depend on the machine's own variables. kUrl links two groups:
// the browser tests pass it in, and the workbench test expects it to be built.
const std::string kUrl = "https://www.quorvane.com/workbench/?pid=p1";

TEST(PlatformTest, BrowserVariableGivesTheCommand) {
  // The variable is split at spaces and tabs, and blanks at the ends give no empty arguments. The
  // address replaces %s where it stands, even inside an argument, and is appended only when there
  // is no %s.
  const struct {
    const char* what;
    std::optional<std::string> browser;
    std::vector<std::string> command;
  } cases[] = {
      {"program", "firefox", {"firefox", kUrl}},
      {"program with arguments", " firefox\t--new-window ", {"firefox", "--new-window", kUrl}},
      {"%s placed", "chromium %s --incognito", {"chromium", kUrl, "--incognito"}},
      {"%s inside an argument", "open-url --url=%s", {"open-url", "--url=" + kUrl}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(browser_command(c.browser, kUrl), c.command);
  }
}

#if defined(__linux__)
TEST(PlatformTest, WithoutBrowserVariableXdgOpenOpensThePage) {
  const std::vector<std::string> xdg = {"xdg-open", kUrl};
  EXPECT_EQ(browser_command(std::nullopt, kUrl), xdg);
  EXPECT_EQ(browser_command("", kUrl), xdg);
  // A value of blanks holds no program to run, so it counts as unset.
  EXPECT_EQ(browser_command("  ", kUrl), xdg);
}
#endif

EnvironmentLookup environment(std::map<std::string, std::string> values) {
  // The lambda keeps its own copy of the map, since the lookup outlives the parameter.
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    // A missing name gives no value, which differs from a name set to an empty text; the address
    // tests need both.
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

TEST(PlatformTest, EnvironmentOverridesTheServiceAddresses) {
  const ServiceAddresses defaults = service_addresses(environment({}));
  EXPECT_EQ(defaults.api_url, quorvane_sdk::kDefaultHost);
  EXPECT_EQ(defaults.web_url, "https://www.quorvane.com");
  EXPECT_EQ(defaults.ca_bundle, std::nullopt);

  // Variables set to nothing act as unset: the defaults stay, and the CA bundle has no value
  // rather than an empty path.
  const ServiceAddresses empty = service_addresses(environment(
      {{"QUORVANE_API_URL", ""}, {"QUORVANE_WEB_URL", ""}, {"QUORVANE_CA_BUNDLE", ""}}));
  EXPECT_EQ(empty.api_url, quorvane_sdk::kDefaultHost);
  EXPECT_EQ(empty.web_url, "https://www.quorvane.com");
  EXPECT_EQ(empty.ca_bundle, std::nullopt);

  const ServiceAddresses local = service_addresses(environment({
      {"QUORVANE_API_URL", "https://127.0.0.1:8443/v0"},
      {"QUORVANE_WEB_URL", "https://127.0.0.1:8443"},
      {"QUORVANE_CA_BUNDLE", "/tmp/test-ca.pem"},
  }));
  EXPECT_EQ(local.api_url, "https://127.0.0.1:8443/v0");
  EXPECT_EQ(local.web_url, "https://127.0.0.1:8443");
  EXPECT_EQ(local.ca_bundle, "/tmp/test-ca.pem");
}

TEST(PlatformTest, WorkbenchPageCarriesTheProjectIdUnchanged) {
  EXPECT_EQ(workbench_url("https://www.quorvane.com", "p1"), kUrl);
  // The slash at the end of the web address is not doubled, and the id goes in without
  // percent-encoding.
  EXPECT_EQ(workbench_url("https://127.0.0.1:8443/", "a b&c"),
            "https://127.0.0.1:8443/workbench/?pid=a b&c");
}

TEST(PlatformTest, PipelineFailureShowsCaptionAndTwoLines) {
  std::ostringstream err;
  StreamWarningBox box(err);
  show_pipeline_failure(box);
  // The two spaces before the first line break belong to the expected text.
  EXPECT_EQ(err.str(), "Brimsel2Quorvane: Quorvane API-Error.  \nPlease contact support.\n");
}

}  // namespace
}  // namespace brimsel2quorvane
