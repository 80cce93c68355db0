// Configuration: defaults, keys, host settings, and the process-wide logging switches.
#include "quorvane_sdk/configuration.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "quorvane_sdk/logging.h"
#include "quorvane_sdk/models/number_iterations_write_control.h"

namespace quorvane_sdk {
namespace {

// Checks what a fresh Configuration holds, how it turns stored keys and passwords into header
// values, how it picks a host, and how debug and log-file settings reach the loggers. Most state
// lives in the Configuration object, but logger levels, handlers and the wire trace are shared by
// the process. The last two tests change that shared state and switch debug off again, and a test
// added here must do the same or later tests see its levels.
TEST(ConfigurationTest, Defaults) {
  const Configuration c;
  EXPECT_EQ(c.host.substr(0, 8), "https://");
  EXPECT_EQ(c.host.substr(c.host.size() - 3), "/v0");
  EXPECT_TRUE(c.api_key.empty());
  EXPECT_FALSE(c.client_side_validation);
  EXPECT_TRUE(c.verify_ssl);
  // hardware_concurrency may return 0 when the count is unknown. The pool size is then 5 * 1 = 5,
  // and with 8 processors it is 40.
  const unsigned cpus = std::thread::hardware_concurrency();
  EXPECT_EQ(c.connection_pool_maxsize, 5 * static_cast<std::int64_t>(cpus ? cpus : 1));
  EXPECT_EQ(c.logger_format(), "%(asctime)s %(levelname)s %(message)s");
  EXPECT_EQ(c.get_host_settings().at(0).url, c.host);
  EXPECT_EQ(c.to_debug_report().substr(c.to_debug_report().rfind('\n') + 1),
            "SDK Package Version: 5.0.0");
}

TEST(ConfigurationTest, KeyWithAndWithoutPrefix) {
  Configuration c({.api_key = {{"X-API-KEY", "secret"}}});
  EXPECT_EQ(c.get_api_key_with_prefix("X-API-KEY"), "secret");
  c.api_key_prefix["X-API-KEY"] = "Token";
  EXPECT_EQ(c.get_api_key_with_prefix("X-API-KEY"), "Token secret");
  EXPECT_EQ(c.auth_settings().at("apiKey").value, "Token secret");
  // An empty key counts as no key: the lookup yields nothing, not a bare "Token ", although the
  // prefix is still set.
  c.api_key["X-API-KEY"] = "";
  EXPECT_FALSE(c.get_api_key_with_prefix("X-API-KEY"));
  Configuration other({.api_key = {{"other", "k"}}});
  EXPECT_TRUE(other.auth_settings().empty());
  int calls = 0;
  // The hook runs inside the lookup and before the key is read, so the key it stores is returned
  // by that same call.
  other.refresh_api_key_hook = [&](Configuration& self) {
    ++calls;
    self.api_key["X-API-KEY"] = "fresh";
  };
  EXPECT_EQ(other.get_api_key_with_prefix("X-API-KEY"), "fresh");
  EXPECT_EQ(calls, 1);
  // The colon in the password is encoded as it stands, since only the first colon of "user:pa:ss"
  // separates name from password.
  Configuration basic({.username = "user", .password = "pa:ss"});
  EXPECT_EQ(basic.get_basic_auth_token(), "Basic dXNlcjpwYTpzcw==");
}

TEST(ConfigurationTest, HostSelection) {
  const Configuration c;
  EXPECT_EQ(c.get_host_from_settings(0), c.host);
  EXPECT_EQ(c.get_host_from_settings(-1), c.host);
  try {
    c.get_host_from_settings(1);
    FAIL() << "no failure";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Invalid index 1 when selecting the host settings. Must be less than 1");
  }
}

TEST(ConfigurationTest, DebugIsProcessWideAndRecordsTurnItOff) {
  Configuration c;
  c.set_debug(true);
  auto pkg = logging::get_logger(logging::kPackageLoggerName);
  EXPECT_EQ(pkg->level(), logging::Level::kDebug);
  EXPECT_TRUE(logging::wire_trace());
  // The record gets no configuration, so the default one it builds applies its own debug value,
  // off, to the shared loggers.
  models::NumberIterationsWriteControl record;  // builds a fresh default configuration
  EXPECT_EQ(pkg->level(), logging::Level::kWarning);
  EXPECT_EQ(logging::get_logger(logging::kHttpClientLoggerName)->level(), logging::Level::kWarning);
  EXPECT_FALSE(logging::wire_trace());
  // The flag belongs to the object and the levels to the process, so the two can disagree.
  EXPECT_TRUE(c.debug());
  // A deep copy applies its source's debug value again.
  const Configuration copy(c);
  EXPECT_TRUE(logging::wire_trace());
  c.set_debug(false);
}

TEST(ConfigurationTest, LogFileSetTwiceWritesEveryLineTwice) {
  const std::string path = ::testing::TempDir() + "/quorvane_config_test.log";
  std::remove(path.c_str());
  Configuration c;
  c.set_logger_file(path);
  c.set_logger_file(path);
  c.set_debug(true);
  // The braces must reach the file unchanged, so the message is plain text and not a format
  // string.
  logging::get_logger(logging::kTransportLoggerName)->debug("response body: {}");
  c.set_debug(false);
  for (const auto& [key, l] : c.logger) l->remove_handler(c.logger_file_handler);
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  std::size_t lines = 0;
  // The level before the text and the newline after it tie each match to one complete log line.
  for (std::size_t at = text.find(" DEBUG response body: {}\n"); at != std::string::npos;
       at = text.find(" DEBUG response body: {}\n", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 2u) << text;
  EXPECT_THROW(c.set_logger_file("/nonexistent-dir/x.log"), std::system_error);
  // The path is stored before the file is opened, so a failed call still leaves the new path
  // behind.
  EXPECT_EQ(c.logger_file(), "/nonexistent-dir/x.log");
}

}  // namespace
}  // namespace quorvane_sdk
