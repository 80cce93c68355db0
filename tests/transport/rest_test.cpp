// The transport and the client's call road over real HTTPS to the local test service: what a
// peer sees, statuses, TLS and connection failures, asynchronous calls, and secrets kept out of
// every output.
#include "quorvane_sdk/rest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "quorvane_sdk/api/projects_api.h"
#include "quorvane_sdk/api/storage_api.h"
#include "quorvane_sdk/api_client.h"
#include "quorvane_sdk/logging.h"
#include "quorvane_sdk/models/project.h"
#include "quorvane_sdk/models/storage.h"
#include "support/test_service.h"
#include "support/tunnel_proxy.h"

namespace quorvane_sdk {
namespace {

using testing::Reply;
using testing::TestService;

// Builds a configuration that trusts the service's certificate. An empty `key` leaves out the
// api_key entry altogether, which is not the same as an entry holding an empty value.
std::shared_ptr<Configuration> config_for(const TestService& service, std::string key = "k3y") {
  auto c = std::make_shared<Configuration>();
  c->host = service.api_url();
  c->ssl_ca_cert = service.ca_file();
  if (!key.empty()) c->api_key["X-API-KEY"] = key;
  return c;
}

// Runs `request`, which must fail in TLS: status 0, an "SSLError" reason and no body.
template <class F>
void expect_tls_failure(F&& request) {
  try {
    request();
    ADD_FAILURE() << "no failure";
  } catch (const ApiException& e) {
    EXPECT_EQ(e.status(), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Whatever follows the line break is left open and printed on failure.
    EXPECT_EQ(e.reason().rfind("SSLError\n", 0), 0u) << e.reason();
    EXPECT_FALSE(e.body());
  }
}

// The rows mark both ends of success: 200 and 299 return a response, while 300 already throws
// ApiException.
TEST(RestTest, StatusRange) {
  TestService service;
  rest::RESTClientObject client(*config_for(service));
  struct Case {
    int status;
    bool ok;
  };
  // 1xx answers are interim in HTTP and never reach a client as the final status.
  for (const Case c : {Case{200, true}, Case{204, true}, Case{299, true}, Case{300, false},
                       Case{404, false}, Case{500, false}}) {
    SCOPED_TRACE(c.status);
    // HTTP gives a 204 reply no body, so that row is scripted with an empty one.
    service.script("GET", "/s", {Reply{c.status, c.status == 204 ? "" : "{}"}});
    if (c.ok) {
      EXPECT_EQ(client.get(service.base_url() + "/s").status, c.status);
    } else {
      EXPECT_THROW(client.get(service.base_url() + "/s"), ApiException);
    }
  }
}

TEST(RestTest, ErrorReplyTextForm) {
  TestService service;
  service.script("GET", "/missing", {Reply{404, R"({"message": "no such thing"})"}});
  rest::RESTClientObject client(*config_for(service));
  try {
    client.get(service.base_url() + "/missing");
    FAIL() << "no failure";
  } catch (const ApiException& e) {
    EXPECT_EQ(e.status(), 404);
    EXPECT_EQ(e.reason(), "Not Found");
    const std::string text = e.what();
    // The start and the body line of the text are compared separately, because the headers between
    // them are not fixed by the test.
    EXPECT_EQ(text.rfind("(404)\nReason: Not Found\nHTTP response headers: {", 0), 0u) << text;
    EXPECT_NE(text.find("\nHTTP response body: {\"message\": \"no such thing\"}\n"),
              std::string::npos)
        << text;
  }
}

// The declared content type decides how a body is sent: bytes go out unchanged, a JSON value
// without a declared type is sent as application/json, and a JSON value declared as text/plain is
// refused.
TEST(RestTest, BodiesByContentType) {
  TestService service;
  service.script("PUT", "/up", {Reply{200, ""}});
  service.script("POST", "/post", {Reply{200, "{}"}});
  rest::RESTClientObject client(*config_for(service));
  // The length must be given because the first byte is zero; without it the string would end there
  // and be empty. Three single bytes and the seven characters of " binary" make ten.
  const std::string bytes("\x00\x01\xff binary", 10);
  client.put(service.base_url() + "/up", {{"Content-Type", "application/octet-stream"}}, {},
             std::string(bytes));
  client.post(service.base_url() + "/post", {}, {{"a b", "c&d"}, {"page", "2"}},
              Box<Json>(Json{{"unit", "m²"}, {"n", 1}}));
  auto requests = service.take_requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, bytes);
  // The key is in the configuration, but a request made directly on this client goes out without
  // it.
  EXPECT_FALSE(requests[0].header("X-API-KEY"));
  // Here a blank becomes a plus sign, and the ampersand inside the value becomes %26, so that it
  // does not start a new parameter.
  EXPECT_EQ(requests[1].query, "a+b=c%26d&page=2");
  EXPECT_EQ(requests[1].body, R"({"unit": "m\u00b2", "n": 1})");
  EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
  try {
    client.put(service.base_url() + "/up", {{"Content-Type", "text/plain"}}, {},
               Box<Json>(Json::object()));
    FAIL() << "no failure";
  } catch (const ApiException& e) {
    // Status 0 stands for a failure without any reply. The request list checked further down
    // confirms that nothing was sent.
    EXPECT_EQ(e.status(), 0);
    // The expected text includes its layout: the second and third lines each begin with 29 blanks.
    EXPECT_EQ(e.reason(), "Cannot prepare a request message for provided\n" + std::string(29, ' ') +
                              "arguments. Please check that your arguments match\n" +
                              std::string(29, ' ') + "declared content type.");
  }
  EXPECT_TRUE(service.requests().empty());
  // A body and form parameters cannot be given together; the call is refused as a wrong argument.
  EXPECT_THROW(client.post(service.base_url() + "/post", {}, {}, std::string("x"),
                           rest::RequestOptions{.post_params = {{"f", "v"}}}),
               ApiValueError);
}

// Tells two failures apart by type: a certificate that is not trusted raises ApiException with
// status 0, and an address where nobody listens raises TransportError.
TEST(RestTest, TlsFailureIsStatusZeroAndRefusedConnectionItsOwnError) {
  TestService service;
  // A default configuration does not name the service's certificate as trusted, so the handshake
  // has to fail.
  Configuration untrusted;
  rest::RESTClientObject client(untrusted);
  expect_tls_failure([&] { client.get(service.base_url() + "/x"); });
  const int port = service.port();
  std::string url;
  {
    // This second service ends with the block, which leaves an address whose port has just been
    // closed.
    TestService gone;
    url = gone.base_url() + "/x";
  }
  try {
    client.get(url);
    FAIL() << "no failure";
  } catch (const rest::TransportError& e) {
    EXPECT_EQ(e.kind(), "ConnectionError");
  }
  EXPECT_GT(port, 0);
}

// The addresses name other schemes than https, and each must be turned down by the client itself,
// before anything is sent or written.
TEST(RestTest, OnlyHttpsAddressesAreUsed) {
  TestService service;
  rest::RESTClientObject client(*config_for(service));
  // The http and dict addresses point at a port that is really open, so a refused connection
  // cannot be what makes them fail.
  const std::string host = "127.0.0.1:" + std::to_string(service.port());
  const std::filesystem::path target =
      std::filesystem::path(::testing::TempDir()) / "rest_test_file_upload";
  // A file left by an earlier run would make the existence check at the end fail without cause.
  std::filesystem::remove(target);
  for (const std::string& url :
       {"http://" + host + "/storage/x", "dict://" + host + "/x", "file://" + target.string()}) {
    SCOPED_TRACE(url);
    try {
      client.put(url, {{"Content-Type", "application/octet-stream"}}, {}, std::string("step"));
      FAIL() << "no failure";
    } catch (const rest::TransportError& e) {
      EXPECT_EQ(e.kind(), "TransportError");
      EXPECT_EQ(e.code(), 1) << e.what();  // the HTTP library's "unsupported protocol"
    }
  }
  // An upload to a file address would have created this file, had the scheme been allowed.
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_TRUE(service.requests().empty());
}

TEST(RestTest, RetriesRepeatOnlyWhatCanSafelyReachTheServiceTwice) {
  TestService service;
  auto c = config_for(service);
  // Two retries allow three attempts in all. GET, PUT and DELETE are therefore seen three times,
  // while POST and PATCH are seen once, as repeating them could carry out a change twice.
  c->retries = 2;
  struct Case {
    const char* method;
    std::size_t seen;
  };
  // The service reads each request and closes the connection without an answer.
  for (const Case k :
       {Case{"POST", 1}, Case{"PATCH", 1}, Case{"PUT", 3}, Case{"GET", 3}, Case{"DELETE", 3}}) {
    SCOPED_TRACE(k.method);
    service.script(k.method, "/dropped", {Reply{.drop_connection = true}});
    rest::RESTClientObject client(*c);
    EXPECT_THROW(client.request(k.method, service.base_url() + "/dropped"), rest::TransportError);
    EXPECT_EQ(service.take_requests().size(), k.seen);
  }
  // Over a connection already in use, which the HTTP library would itself try again.
  service.fail(testing::Operation::kCreateProject, Reply{.drop_connection = true}, 1);
  api::ProjectsApi projects(std::make_shared<ApiClient>(c));
  // This creation succeeds, since the failure set up above spares the first call. It leaves an
  // open connection for the next creation to use.
  projects.create_project(models::Project({.name = "p", .description = "d"}));
  EXPECT_THROW(projects.create_project(models::Project({.name = "q", .description = "d"})),
               rest::TransportError);
  // One call that succeeded and one that was dropped. A count of three would mean the second
  // creation had been repeated behind the caller's back.
  EXPECT_EQ(service.calls(testing::Operation::kCreateProject), 2u);
}

TEST(RestTest, FileBodyStreamsTheFileAndRefusesWhatIsNoFile) {
  TestService service;
  service.script("PUT", "/up", {Reply{200, ""}});
  service.script("PUT", "/dropped", {Reply{.drop_connection = true}});
  auto c = config_for(service);
  // One retry means two attempts. The dropped upload therefore counts twice and, with the
  // successful one before it, gives the three requests expected below.
  c->retries = 1;
  rest::RESTClientObject client(*c);
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "rest_files";
  std::filesystem::create_directories(folder);
  std::string bytes(300000, '\0');
  // The pattern repeats every 251 bytes, which does not divide the usual power-of-two buffer
  // sizes, so a block that is lost, doubled or out of place changes the content.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  const std::filesystem::path file = folder / "geometry.step";
  // The temporary stream is closed at the end of this statement, so the whole file is written
  // before any upload reads it.
  std::ofstream(file, std::ios::binary) << bytes;
  const auto put = [&](const std::string& path, const std::filesystem::path& from) {
    client.put(service.base_url() + path, {{"Content-Type", "application/octet-stream"}}, {},
               rest::FileBody{from});
  };
  put("/up", file);
  // A retried upload sends the whole file again.
  EXPECT_THROW(rest::RESTClientObject(*c).put(service.base_url() + "/dropped",
                                              {{"Content-Type", "application/octet-stream"}}, {},
                                              rest::FileBody{file}),
               rest::TransportError);
  const auto requests = service.take_requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.header("Content-Length"), std::to_string(bytes.size()));
    // Compared inside EXPECT_TRUE so that a mismatch does not print two texts of 300000 bytes.
    EXPECT_TRUE(r.body == bytes);
  }
  // A folder and a missing path must both fail with a file system error before a request is made,
  // as the empty list after the loop shows.
  for (const auto& not_a_file : {folder, folder / "missing.step"}) {
    SCOPED_TRACE(not_a_file);
    EXPECT_THROW(put("/up", not_a_file), std::filesystem::filesystem_error);
  }
  EXPECT_TRUE(service.requests().empty());
  // A kernel attribute file says 4096 bytes and holds a few: the read falls short mid-upload.
  const std::filesystem::path short_file = "/sys/devices/system/cpu/online";
  // Skipping leaves the test at once, so this stands after all the checks that do not need the
  // kernel's file.
  if (!std::filesystem::is_regular_file(short_file)) GTEST_SKIP() << "no " << short_file;
  try {
    put("/up", short_file);
    FAIL() << "no failure";
  } catch (const rest::TransportError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot read the upload file"), std::string::npos)
        << e.what();
  }
}

TEST(RestTest, TransferLimitsEndAStalledRequestUnlessItSetsItsOwn) {
  TestService service;
  service.script("GET", "/stalled",
                 {Reply{.body = "{}", .delay = std::chrono::milliseconds(2500)}});
  rest::RESTClientObject client(*config_for(service));
  // The reply is held back for 2500 ms, and less than one byte a second for one second counts as
  // stalled, so the first request ends well before its answer comes.
  client.set_transfer_limits({.connect_timeout = std::chrono::seconds(5),
                              .low_speed_limit = 1,
                              .low_speed_time = std::chrono::seconds(1)});
  try {
    client.get(service.base_url() + "/stalled");
    FAIL() << "no failure";
  } catch (const rest::TransportError& e) {
    EXPECT_EQ(e.kind(), "Timeout");
  }
  rest::RequestOptions patient;
  // The request's own ten seconds outlast the delay of 2.5 seconds and take the place of the
  // client's low-speed limit, so the same address now answers with 200.
  patient.request_timeout = std::pair(0.0, 10.0);
  EXPECT_EQ(client.get(service.base_url() + "/stalled", {}, {}, patient).status, 200);
}

TEST(RestTest, TimeOutsEndARequestThatGetsNoAnswer) {
  TestService service;
  service.script("GET", "/slow", {Reply{.body = "{}", .delay = std::chrono::milliseconds(2500)}});
  rest::RESTClientObject client(*config_for(service));
  // Covers both forms of a time-out, a single whole number and a pair of fractions. Each runs out
  // before the reply, which is 2500 ms away, and must be reported as "Timeout".
  for (const rest::RequestTimeout& timeout :
       {rest::RequestTimeout(std::int64_t{1}), rest::RequestTimeout(std::pair(0.0, 0.5))}) {
    rest::RequestOptions options;
    options.request_timeout = timeout;
    try {
      client.get(service.base_url() + "/slow", {}, {}, options);
      FAIL() << "no failure";
    } catch (const rest::TransportError& e) {
      EXPECT_EQ(e.kind(), "Timeout");
    }
  }
}

// The asserted name changes what the certificate is compared with, not where the connection goes:
// both requests use the same base address.
TEST(RestTest, CertificateCheckedForTheAssertedHostName) {
  TestService service;
  service.script("GET", "/named", {Reply{200, "{}"}});
  auto c = config_for(service);
  c->assert_hostname = std::string("localhost");  // the certificate's other name
  EXPECT_EQ(rest::RESTClientObject(*c).get(service.base_url() + "/named").status, 200);
  c->assert_hostname = std::string("elsewhere.example");
  expect_tls_failure([&] { rest::RESTClientObject(*c).get(service.base_url() + "/named"); });
  // The second request failed in the handshake, so the service has seen just the first.
  EXPECT_EQ(service.requests().size(), 1u);
}

TEST(RestTest, ClientCertificatePresentedWhenConfigured) {
  TestService service;
  service.require_client_certificate();
  service.script("GET", "/mine", {Reply{200, "{}"}});
  auto c = config_for(service);
  // Without a certificate of its own the client is turned away during TLS, before the scripted
  // reply matters.
  expect_tls_failure([&] { rest::RESTClientObject(*c).get(service.base_url() + "/mine"); });
  // The service's own certificate and key double as the client's, so the service has to accept
  // that certificate from a client too.
  c->cert_file = service.ca_file();
  c->key_file = service.key_file();
  EXPECT_EQ(rest::RESTClientObject(*c).get(service.base_url() + "/mine").status, 200);
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Keeps the pointer `name` and not a copy of the text, so the text must outlive the object; the
  // string literals used here do.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not stay
    // valid after the change.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again, since leaving it empty would be a
    // different state.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Compares the two ends of one proxied request: the proxy must see the CONNECT line and the
// configured proxy headers, and the service must see the request without those headers.
TEST(RestTest, ProxyGetsTheTunnelAndTheProxyHeadersTheServiceNeitherSees) {
  TestService service;
  testing::TunnelProxy proxy;
  service.script("GET", "/via", {Reply{200, "{}"}});
  auto c = config_for(service);
  c->proxy = proxy.url();
  c->proxy_headers = std::map<std::string, std::string>{
      {"Proxy-Authorization", "Basic cHJveHk6c2VjcmV0"}, {"X-Proxy-Note", "tunnel"}};
  // The configuration decides, not the environment's variables.
  const ScopedEnv no_proxy("no_proxy", "127.0.0.1,localhost");
  // The no_proxy variable lists the host in use. A client that obeyed it would go straight to the
  // service, and the proxy would have recorded nothing.
  EXPECT_EQ(rest::RESTClientObject(*c).get(service.base_url() + "/via").status, 200);
  const std::vector<std::string> heads = proxy.heads();
  ASSERT_EQ(heads.size(), 1u);
  const std::string& head = heads[0];
  // The blank after the port belongs to the comparison; without it, port 4433 would also match a
  // request for 44330.
  EXPECT_EQ(head.rfind("CONNECT 127.0.0.1:" + std::to_string(service.port()) + " ", 0), 0u) << head;
  EXPECT_NE(head.find("\r\nProxy-Authorization: Basic cHJveHk6c2VjcmV0\r\n"), std::string::npos)
      << head;
  EXPECT_NE(head.find("\r\nX-Proxy-Note: tunnel\r\n"), std::string::npos) << head;
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_FALSE(requests[0].header("Proxy-Authorization"));
  EXPECT_FALSE(requests[0].header("X-Proxy-Note"));

  const ScopedEnv https_proxy("https_proxy", "http://127.0.0.1:1");
  // With no proxy configured, the https_proxy variable must be ignored too. It names port 1, where
  // no proxy is started, so obeying it would cost the request its 200.
  c->proxy.reset();
  EXPECT_EQ(rest::RESTClientObject(*c).get(service.base_url() + "/via").status, 200);
  // The count is still one, which shows that the second request did not pass through the proxy.
  EXPECT_EQ(proxy.heads().size(), 1u);
}

// Sends the same call with three kinds of key and checks the whole request each time: the path,
// the query, the key header and the standard headers.
TEST(ApiClientTest, HeadersPathQueryAndKey) {
  TestService service;
  struct Case {
    const char* name;
    std::string key;
    std::string prefix;
    // The expected key header; nullopt means that the header must be absent, not empty.
    std::optional<std::string> sent;
  };
  const Case cases[] = {{"key", "k3y", "", "k3y"},
                        {"key with prefix", "k3y", "Token", "Token k3y"},
                        {"empty key", "", "", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto cfg = config_for(service, c.key);
    // config_for adds no entry for an empty key, so the empty value is put in here to test an
    // entry that exists but holds nothing.
    if (c.key.empty()) cfg->api_key["X-API-KEY"] = "";
    if (!c.prefix.empty()) cfg->api_key_prefix["X-API-KEY"] = c.prefix;
    ApiClient client(cfg);
    service.script("GET", "/v0/a%2Fb%20c/x", {Reply{200, "{}"}});
    // The template's {p} is filled with "a/b c", whose slash becomes %2F so that it stays within
    // one path segment. In the query, true is written as True, and the "multi" format repeats
    // `ids` for each element.
    client.call_api(ApiCall{.resource_path = "/{p}/x",
                            .method = "GET",
                            .path_params = {{"p", std::string("a/b c")}},
                            .query_params = {{"flag", true},
                                             {"n", std::int64_t{5}},
                                             {"ids", std::vector<std::string>{"a", "b"}}},
                            .header_params = {{"Accept", std::string("application/json")}},
                            .auth_settings = {"apiKey"},
                            .collection_formats = {{"ids", "multi"}}});
    const auto r = service.take_requests().at(0);
    EXPECT_EQ(r.path, "/v0/a%2Fb%20c/x");
    EXPECT_EQ(r.query, "flag=True&n=5&ids=a&ids=b");
    EXPECT_EQ(r.header("X-API-KEY"), c.sent);
    EXPECT_EQ(r.header("Accept"), "application/json");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("User-Agent"), client.user_agent());
  }
  auto cfg = config_for(service);
  // Once the slash is declared harmless in path parameters, "a/b" keeps it and spans two segments
  // instead of becoming a%2Fb.
  cfg->safe_chars_for_path_param = "/";
  ApiClient keep_slash(cfg);
  service.script("GET", "/v0/a/b", {Reply{200, "{}"}});
  keep_slash.call_api(ApiCall{
      .resource_path = "/{p}", .method = "GET", .path_params = {{"p", std::string("a/b")}}});
  EXPECT_EQ(service.take_requests().at(0).path, "/v0/a/b");
  // Method names are matched by case, so "get" is refused although "GET" would be accepted.
  EXPECT_THROW(keep_slash.call_api(ApiCall{.resource_path = "/x", .method = "get"}), ApiValueError);
}

// The rows bring a line break in through four different sources: the key, the cookie, a default
// header and the user agent. In each case the call must fail before anything reaches the service.
TEST(ApiClientTest, HeaderValuesWithLineBreaksAreRefusedBeforeSending) {
  TestService service;
  // In HTTP a line break ends a header, so if this were sent as it stands, the rest would be read
  // as a header of its own.
  const std::string injected = "v\r\nX-Injected: yes";
  struct Case {
    std::string header;
    std::string key;
    std::optional<std::string> cookie;
    std::string default_value;  // of `header`, when not empty
  };
  // The last row has a line feed without a carriage return, which must be refused just like the
  // pair.
  const Case cases[] = {{"X-API-KEY", injected, std::nullopt, ""},
                        {"Cookie", "k3y", injected, ""},
                        {"X-Note", "k3y", std::nullopt, injected},
                        {"User-Agent", "k3y", std::nullopt, "agent\nX-Injected: yes"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    ApiClient client(config_for(service, c.key), std::nullopt, std::nullopt, c.cookie);
    if (!c.default_value.empty()) client.set_default_header(c.header, c.default_value);
    try {
      client.call_api(
          ApiCall{.resource_path = "/projects", .method = "GET", .auth_settings = {"apiKey"}});
      FAIL() << "no failure";
    } catch (const ApiValueError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("\"" + c.header + "\""), std::string::npos) << text;
      // The message names the header but must not repeat its value, which in the first row stands
      // in the place of the key.
      EXPECT_EQ(text.find("Injected"), std::string::npos) << text;
    }
  }
  EXPECT_TRUE(service.requests().empty());
}

TEST(ApiClientTest, HeaderSelectionAndCollectionFormats) {
  // JSON is chosen even though it comes second in the list. Without it, the sole entry is taken in
  // lower case, and an empty list gives no Accept value at all.
  EXPECT_EQ(ApiClient::select_header_accept({"text/plain;charset=UTF-8", "application/json"}),
            "application/json");
  EXPECT_EQ(ApiClient::select_header_accept({"TEXT/PLAIN"}), "text/plain");
  EXPECT_FALSE(ApiClient::select_header_accept({}));
  // Unlike Accept, the content type has a default: an empty list and a wildcard both give
  // application/json. Without either, the first entry is used, so "Text/CSV" before "a/b" gives
  // text/csv.
  EXPECT_EQ(ApiClient::select_header_content_type({}), "application/json");
  EXPECT_EQ(ApiClient::select_header_content_type({"*/*"}), "application/json");
  EXPECT_EQ(ApiClient::select_header_content_type({"Text/CSV", "a/b"}), "text/csv");
  // The same three elements go through each format: csv, ssv and pipes join them into one value
  // with a comma, a blank or a bar, while multi makes a pair of each.
  const Params p = {{"v", std::vector<std::string>{"1", "2", "3"}}};
  EXPECT_EQ(ApiClient::parameters_to_tuples(p, {{"v", "csv"}}).at(0).second, "1,2,3");
  EXPECT_EQ(ApiClient::parameters_to_tuples(p, {{"v", "ssv"}}).at(0).second, "1 2 3");
  EXPECT_EQ(ApiClient::parameters_to_tuples(p, {{"v", "pipes"}}).at(0).second, "1|2|3");
  EXPECT_EQ(ApiClient::parameters_to_tuples(p, {{"v", "multi"}}).size(), 3u);
}

TEST(ApiClientTest, ResponseBodyDecodedByCharsetAndErrorBodyAsText) {
  TestService service;
  ApiClient client(config_for(service));
  service.script("GET", "/v0/latin",
                 {Reply{200, "\"caf\xe9\"", "application/json; charset=ISO-8859-1"}});
  const auto r = client.call_api(ApiCall{.resource_path = "/latin", .method = "GET"});
  // The byte 0xE9 is é in ISO-8859-1 and arrives here as UTF-8. The quotation marks remain because
  // this is still JSON text; decoding it in the next check removes them.
  EXPECT_EQ(r.data, "\"café\"");
  EXPECT_EQ(*detail::decode_response<std::string>(r), "café");
  service.script("GET", "/v0/bad", {Reply{500, "oops \xff"}});
  try {
    client.call_api(ApiCall{.resource_path = "/bad", .method = "GET"});
    FAIL() << "no failure";
  } catch (const ApiException& e) {
    EXPECT_EQ(e.status(), 500);
    // The byte 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD, the bytes EF BF BD, and
    // the rest of the error body stays readable.
    EXPECT_EQ(e.body(), "oops \xEF\xBF\xBD");
  }
  // The failed call has not replaced the last response, which is still the one from /latin.
  EXPECT_EQ(client.last_response()->data, "\"café\"");
}

// A file that cannot be opened gives an empty text and no error, so a test that relies on
// something being absent must first show that the text has content.
std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST(ApiClientTest, DownloadLandsInTheTemporaryFolderUnderItsLastPathComponent) {
  TestService service;
  auto cfg = config_for(service);
  const std::string folder = ::testing::TempDir() + "/rest_test_downloads";
  std::filesystem::create_directories(folder);
  cfg->temp_folder_path = folder;
  ApiClient client(cfg);
  service.script("GET", "/v0/file",
                 {Reply{200,
                        "a,b\n",
                        "text/csv",
                        {{"Content-Disposition", "attachment; filename=\"../up/report.csv\""}}}});
  // The reply suggests "../up/report.csv". Only the last component may be used, or the file would
  // be written outside the configured folder.
  const auto named = client.download(client.call_api(
      ApiCall{.resource_path = "/file", .method = "GET", .preload_content = false}));
  EXPECT_EQ(named, folder + "/report.csv");
  EXPECT_EQ(read_file(named), "a,b\n");
  service.script("GET", "/v0/plain", {Reply{200, "x", "text/plain"}});
  const auto unnamed = client.download(client.call_api(
      ApiCall{.resource_path = "/plain", .method = "GET", .preload_content = false}));
  // The second reply names no file, so the name cannot be foretold and just the folder is
  // compared.
  EXPECT_EQ(std::filesystem::path(unnamed).parent_path(), std::filesystem::path(folder));
  EXPECT_EQ(read_file(unnamed), "x");
}

TEST(ApiClientTest, AsyncCallsRunInOrderAndCloseWaits) {
  TestService service;
  ApiClient client(config_for(service));
  std::vector<std::future<rest::RESTResponse>> results;
  for (int i = 0; i < 5; ++i) {
    service.script("POST", "/v0/n" + std::to_string(i), {Reply{200, "{}"}});
    // `i` is captured by value because the call may run after the loop has moved on; a reference
    // would then give the wrong path or outlive the variable.
    results.push_back(client.submit([&client, i] {
      return client.call_api(ApiCall{.resource_path = "/n" + std::to_string(i), .method = "POST"});
    }));
  }
  // Closing waits for the queued calls, which is why each future must be ready afterwards with a
  // wait of zero seconds.
  client.close();
  for (auto& r : results) {
    ASSERT_EQ(r.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  }
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 5u);
  // The service's record shows the order of arrival, which must be the order of submission.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(requests[i].path, "/v0/n" + std::to_string(i));
  // A failure is held by the future.
  service.script("GET", "/v0/fail", {Reply{500, "{}"}});
  // Work is still accepted after close(). The exception is kept in the future and thrown when the
  // result is fetched, not at submission.
  auto failing = client.submit(
      [&client] { return client.call_api(ApiCall{.resource_path = "/fail", .method = "GET"}); });
  EXPECT_THROW(failing.get(), ApiException);
}

// Four submitted calls and four threads with five calls each make the 24 requests counted below,
// while the main thread keeps changing the user agent and a default header.
TEST(ApiClientThreadsTest, CallsFromManyThreadsWithSettersInBetween) {
  TestService service;
  service.script("GET", "/v0/ping", {Reply{200, "{}"}});
  ApiClient client(config_for(service), std::nullopt, std::nullopt, std::nullopt, 4);
  std::vector<std::future<rest::RESTResponse>> calls;
  std::vector<std::thread> callers;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    calls.push_back(client.submit(
        [&client] { return client.call_api(ApiCall{.resource_path = "/ping", .method = "GET"}); }));
    callers.emplace_back([&client, &failures] {
      for (int i = 0; i < 5; ++i) {
        try {
          // An exception that left a thread's function would end the whole program, so failures
          // are caught and counted in an atomic that the threads share.
          client.call_api(ApiCall{.resource_path = "/ping", .method = "GET"});
        } catch (const std::exception&) {
          ++failures;
        }
      }
    });
  }
  for (int i = 0; i < 20; ++i) {
    client.set_user_agent("agent-" + std::to_string(i));
    client.set_default_header("X-Round", std::to_string(i));
  }
  // The threads are joined before the failures and requests are counted, as both still change
  // while they run.
  for (auto& t : callers) t.join();
  for (auto& c : calls) EXPECT_EQ(c.get().status, 200);
  EXPECT_EQ(failures, 0);
  const auto requests = service.requests();
  EXPECT_EQ(requests.size(), 24u);
  for (const auto& r : requests) {
    const std::string agent = r.header("User-Agent").value_or("");
    // A request may carry the default agent or one set during the run, depending on timing, but
    // nothing else.
    EXPECT_TRUE(agent == "quorvane-codegen/5.0.0/cpp" || agent.rfind("agent-", 0) == 0) << agent;
  }
  EXPECT_EQ(client.user_agent(), "agent-19");
}

// Runs `f` with the standard output and error streams sent to files; returns both texts.
std::pair<std::string, std::string> captured(const std::function<void()>& f) {
  const std::string out_path = ::testing::TempDir() + "/rest_test_stdout";
  const std::string err_path = ::testing::TempDir() + "/rest_test_stderr";
  // Text still buffered from earlier output is written out first, or it would end up in the
  // captured files.
  std::fflush(stdout);
  std::fflush(stderr);
  // Copies of the original descriptors are kept so that both streams can be pointed back at them
  // afterwards.
  const int out = dup(1);
  const int err = dup(2);
  FILE* o = std::freopen(out_path.c_str(), "w", stdout);
  FILE* e = std::fopen(err_path.c_str(), "w");
  // Standard error is switched at the level of descriptor 2, so output written past the stdio
  // stream is captured as well.
  dup2(fileno(e), 2);
  // `f` has to return normally, because the restoring is plain code that follows this call.
  f();
  // What `f` left in the buffers must be written before the descriptors are switched back, or it
  // would go to the original streams.
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(out, 1);
  dup2(err, 2);
  close(out);
  close(err);
  std::fclose(e);
  // On success freopen returns stdout itself, which stays in use and so is not closed.
  static_cast<void>(o);
  return {read_file(out_path), read_file(err_path)};
}

TEST(ApiClientTest, DebugTraceAndLogFileNeverShowTheKey) {
  TestService service;
  const std::string key = "super-secret-key-123";
  const std::string log = ::testing::TempDir() + "/rest_test_debug.log";
  // The log of an earlier run is removed so that its text cannot satisfy or spoil the checks
  // below.
  std::remove(log.c_str());
  service.script("GET", "/v0/projects/17", {Reply{200, R"({"projectId": "17", "name": "P"})"}});
  service.script("PUT", "/storage/x", {Reply{200, ""}});
  std::string signed_url;
  auto cfg = config_for(service, key);
  cfg->api_key_prefix["X-API-KEY"] = "Token";
  const auto [out, err] = captured([&] {
    cfg->set_logger_file(log);
    cfg->set_debug(true);
    auto client = std::make_shared<ApiClient>(cfg);
    api::ProjectsApi projects(client);
    projects.get_project("17");
    cfg->set_debug(true);  // decoding the reply built records, which turned debug off
    signed_url = *api::StorageApi(client).create_storage()->url();
    cfg->set_debug(true);
    // This address holds its secret in the query, and the option marks it as such; "sig=abc" must
    // then be missing from all three texts.
    client->rest_client().put(service.base_url() + "/storage/x?sig=abc",
                              {{"Content-Type", "application/octet-stream"}}, {},
                              std::string("bytes"), rest::RequestOptions{.secret_query = true});
    cfg->set_debug(false);
    // The handler is taken off the loggers before the file is read, so later logging no longer
    // goes to it.
    for (const auto& [k, l] : cfg->logger) l->remove_handler(cfg->logger_file_handler);
  });
  const std::string file = read_file(log);
  // These searches show that the trace and the log file have content. On empty texts, the checks
  // for missing secrets would pass without proving anything.
  EXPECT_NE(out.find("send: GET "), std::string::npos) << out;
  EXPECT_NE(out.find("X-API-KEY:"), std::string::npos) << out;
  EXPECT_NE(file.find("response body: "), std::string::npos) << file;
  const std::string signature = signed_url.substr(signed_url.find('?') + 1);
  // An empty text is found in any string, so an empty signature would make the checks below fail
  // for the wrong reason.
  ASSERT_FALSE(signature.empty());
  // The address itself stays visible in the log up to its question mark; just the query is
  // replaced.
  EXPECT_NE(file.find(signed_url.substr(0, signed_url.find('?')) + "?[redacted]"),
            std::string::npos)
      << file;
  for (const std::string& text : {out, err, file}) {
    EXPECT_EQ(text.find(key), std::string::npos) << text;
    EXPECT_EQ(text.find("sig=abc"), std::string::npos) << text;
    EXPECT_EQ(text.find(signature), std::string::npos) << text;
  }
  // The uploaded body "bytes" has five characters, and the trace gives this size in its place.
  EXPECT_NE(out.find("[5 bytes]"), std::string::npos) << out;
}

}  // namespace
}  // namespace quorvane_sdk
