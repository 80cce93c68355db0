// The local HTTPS test service, spoken to over real HTTPS with libcurl.
#include "support/test_service.h"

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Sends requests to the service and compares the replies with what it recorded or stored. send()
// performs one transfer, call() adds the address, certificate and default headers, and api() adds
// "/v0", expects a 2xx status and parses the body. These helpers are templates over the service,
// so an in-process TestService and the Remote address of a spawned program take the same path. The
// tests go from TLS, recording and scripts to the fake's resources, and end with the executable,
// which ServiceProcess starts and drives through signals and a pipe. Tests that need a service or
// process make their own, so no state passes between them.
extern char** environ;

namespace quorvane_sdk::testing {
namespace {

using Json = nlohmann::ordered_json;

// Filled with designated initializers, which must name the fields in the order declared here:
// method, url, body, headers, ca_file, resolve.
struct HttpRequest {
  std::string method = "GET";
  std::string url;
  // Without a value no body options are set at all; an empty string still sends a body of length
  // 0.
  std::optional<std::string> body{};
  std::vector<std::string> headers{};
  std::string ca_file{};  // empty: the system's trust store
  std::string resolve{};  // "host:port:address", so a name reaches the loopback listener
};

// Keeps the outcome of the transfer (code) apart from that of HTTP (status): after a failed
// handshake code holds the error and status is 0.
struct HttpResult {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body;
  std::vector<std::string> header_lines;

  // Returns the first match, ignoring case. The colon must stand right after the name, so
  // "Content" does not match "Content-Type: x", and the size test keeps that index within the
  // line.
  std::optional<std::string> header(const std::string& name) const {
    for (const std::string& line : header_lines) {
      if (line.size() > name.size() && line[name.size()] == ':' &&
          strncasecmp(line.c_str(), name.c_str(), name.size()) == 0) {
        std::string value = line.substr(name.size() + 1);
        // Strips the blanks after the colon and the line end: " text/plain\r\n" becomes
        // "text/plain".
        value.erase(0, value.find_first_not_of(' '));
        value.erase(value.find_last_not_of("\r\n") + 1);
        return value;
      }
    }
    return std::nullopt;
  }
  // Throws when the body is not JSON, an empty body included, and gtest reports that as a failure
  // of the test.
  Json json() const { return Json::parse(body); }
};

// libcurl may deliver a body in several pieces, none of them null-terminated, so each is appended
// by its length. Returning any other number than the bytes received would make curl abort the
// transfer.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// libcurl calls this once per complete header line, so each call becomes one element. The status
// line comes through here too, and the line ends are kept.
std::size_t collect_header(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::vector<std::string>*>(target)->emplace_back(data, size * count);
  return size * count;
}

// Uses a fresh handle for each call, so no option or connection carries over from an earlier
// request. The request must outlive the transfer, because curl keeps pointers to the body and to
// both lists instead of copying them.
HttpResult send(const HttpRequest& request) {
  HttpResult result;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
  curl_slist* resolve = nullptr;
  if (!request.resolve.empty()) resolve = curl_slist_append(resolve, request.resolve.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Keeps curl from using signals for its timeouts, which matters because one test calls this
  // function from several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 60L);  // a safety net, not a measurement
  // HEAD needs this option instead of a custom method name: curl would otherwise wait for a body
  // that a HEAD reply announces but never carries.
  if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET") {
    // Replaces just the method word of the request; whether a body is sent is decided by the block
    // below.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.body) {
    // Given explicitly because curl would otherwise measure the body with strlen() and cut it at
    // its first zero byte, and some tests send such bodies.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                     static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body->data());
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_RESOLVE, resolve);
  // Left unset for an empty ca_file, so that the default trust store applies and the service's
  // self-signed certificate is refused.
  if (!request.ca_file.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.ca_file.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &collect_header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.header_lines);
  result.code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  curl_easy_cleanup(curl);
  // The lists may go only now, since the transfer above still read them.
  curl_slist_free_all(headers);
  curl_slist_free_all(resolve);
  return result;
}

// The fake accepts any non-empty key until set_api_key() or --api-key names one; the program test
// below passes this same value to --api-key.
constexpr const char* kKey = "X-API-KEY: key-123";
// Replaces the form content type that curl would add by itself to a request with a body.
constexpr const char* kJson = "Content-Type: application/json";

// Where a service listens when it runs as a separate program.
struct Remote {
  // Holds the address without "/v0", like TestService::base_url(), because call() appends complete
  // paths to it.
  std::string base;
  std::string ca;
  // Named like the members of TestService, which is what lets the templates below accept either
  // type.
  const std::string& base_url() const { return base; }
  const std::string& ca_file() const { return ca; }
};

// A request to the service, trusted through its certificate.
template <typename Service>
HttpResult call(const Service& service, const std::string& method, const std::string& path,
                std::optional<std::string> body = std::nullopt,
                std::vector<std::string> headers = {kKey, kJson}) {
  // The path is appended as it stands, so callers write percent-encoding and query themselves, and
  // "/v0" too where it applies.
  return send({.method = method,
               .url = service.base_url() + path,
               .body = std::move(body),
               .headers = std::move(headers),
               .ca_file = service.ca_file()});
}

// A call under "/v0" that must succeed; returns the parsed reply (null when empty).
template <typename Service>
Json api(const Service& service, const std::string& method, const std::string& path,
         std::optional<Json> body = std::nullopt) {
  // Goes through call() with its default headers, so the key is always sent, and the JSON content
  // type even when there is no body.
  const HttpResult r = call(service, method, "/v0" + path,
                            body ? std::optional<std::string>(body->dump()) : std::nullopt);
  // EXPECT rather than ASSERT, since gtest allows the latter only in functions that return void; a
  // failing call therefore still goes on to parse its reply.
  EXPECT_EQ(r.code, CURLE_OK) << method << ' ' << path;
  EXPECT_GE(r.status, 200) << method << ' ' << path << ": " << r.body;
  EXPECT_LT(r.status, 300) << method << ' ' << path << ": " << r.body;
  // Replies such as a 204 have no body, and parsing an empty string would throw, so they come back
  // as null.
  return r.body.empty() ? Json() : r.json();
}

// ---------------------------------------------------------------------------------------------

TEST(TestServiceTest, NamesItsLoopbackAddressAndRemovesItsCertificateWhenStopped) {
  std::string ca_file;
  {
    TestService service;
    EXPECT_GT(service.port(), 0);
    EXPECT_EQ(service.base_url(), "https://127.0.0.1:" + std::to_string(service.port()));
    EXPECT_EQ(service.api_url(), service.base_url() + "/v0");
    // Copied, because ca_file() returns a reference and the service is gone when the path is
    // checked after the block.
    ca_file = service.ca_file();
    std::ifstream in(ca_file);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "-----BEGIN CERTIFICATE-----");
  }
  EXPECT_FALSE(std::filesystem::exists(ca_file));
  // The directory around the certificate has to go as well, not just the file in it.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(ca_file).parent_path()));
}

TEST(TestServiceTest, CertificateVerifiesOnlyWithItsCaFileAndForItsNames) {
  TestService service;
  const std::string port = std::to_string(service.port());
  struct Case {
    const char* host;
    bool trust;
    CURLcode expected;
  };
  // Two cases succeed. The third fails because the certificate is unknown to the default trust
  // store, the fourth because the certificate, though known, does not cover that name.
  for (const Case& c : {Case{"127.0.0.1", true, CURLE_OK}, Case{"localhost", true, CURLE_OK},
                        Case{"127.0.0.1", false, CURLE_PEER_FAILED_VERIFICATION},
                        Case{"other.invalid", true, CURLE_PEER_FAILED_VERIFICATION}}) {
    SCOPED_TRACE(std::string(c.host) + (c.trust ? " trusted" : " untrusted"));
    const HttpResult r = send({.url = std::string("https://") + c.host + ":" + port + "/x",
                               .ca_file = c.trust ? service.ca_file() : "",
                               .resolve = std::string(c.host) + ":" + port + ":127.0.0.1"});
    EXPECT_EQ(r.code, c.expected) << curl_easy_strerror(r.code);
    if (c.expected == CURLE_OK) {
      // No route exists at /x, so a 404 proves that the handshake finished and the request reached
      // the service.
      EXPECT_EQ(r.status, 404);
    }
  }
  // A refused handshake reaches no handler.
  EXPECT_EQ(service.requests().size(), 2u);
}

TEST(TestServiceTest, RecordsEachRequestAsSent) {
  TestService service;
  // The length is spelled out because the text starts with a zero byte, at which a plain string
  // literal would end. The 12 bytes include that zero, one byte that is not UTF-8, and the line
  // end.
  const std::string body("\x00\xff{\"a\": 1}\r\n", 12);
  // The encoded slash, the repeated k and the flag without a value would each look different if
  // the service decoded or rebuilt the URL before recording it.
  const HttpResult r = call(service, "PATCH", "/any/a%20b%2Fc?k=v&k=w%26&flag", body,
                            {"X-Repeated: first", "content-type: application/weird",
                             "X-Repeated: second", "X-API-KEY: s3cret"});
  ASSERT_EQ(r.code, CURLE_OK);
  call(service, "GET", "/second", std::nullopt, {});

  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 2u);
  const RecordedRequest& first = requests[0];
  EXPECT_EQ(first.method, "PATCH");
  EXPECT_EQ(first.path, "/any/a%20b%2Fc");
  EXPECT_EQ(first.query, "k=v&k=w%26&flag");
  EXPECT_EQ(first.body, body);
  EXPECT_EQ(first.status, 404);
  // Sent in lower case and looked up in upper case: header() ignores case, while the recorded
  // names stay as sent.
  EXPECT_EQ(first.header("CONTENT-TYPE"), "application/weird");
  EXPECT_EQ(first.header("x-api-key"), "s3cret");
  EXPECT_FALSE(first.header("Accept-Charset"));
  std::vector<std::string> repeated;
  for (const auto& [name, value] : first.headers) {
    // The client sent neither of these two names, so neither may show up in the record.
    EXPECT_NE(name, "REMOTE_ADDR");
    EXPECT_NE(name, "LOCAL_PORT");
    if (name == "X-Repeated") repeated.push_back(value);
  }
  EXPECT_EQ(repeated, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(requests[1].path, "/second");
  EXPECT_EQ(requests[1].query, "");
  EXPECT_EQ(requests[1].body, "");

  // Hands over the two requests and clears the record in the same call; the DELETE after it shows
  // that recording continues from an empty list.
  EXPECT_EQ(service.take_requests().size(), 2u);
  EXPECT_TRUE(service.requests().empty());
  call(service, "DELETE", "/third", std::nullopt, {});
  ASSERT_EQ(service.requests().size(), 1u);
  EXPECT_EQ(service.requests()[0].method, "DELETE");
}

TEST(TestServiceTest, RecordsConcurrentRequestsWithoutLosingAny) {
  TestService service;
  constexpr int kThreads = 4;
  constexpr int kEach = 5;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, since t changes while the threads run; the service
    // is shared by reference and outlives the join below.
    threads.emplace_back([&service, t] {
      for (int i = 0; i < kEach; ++i) {
        call(service, "GET", "/t" + std::to_string(t) + "/" + std::to_string(i));
      }
    });
  }
  // The record is read only after the threads are done, so it is complete.
  for (auto& t : threads) t.join();
  std::map<std::string, std::vector<std::string>> by_thread;
  for (const RecordedRequest& r : service.requests()) {
    // Splits "/t2/3" into the thread "/t2" and the request "3". This works while the thread
    // numbers have a single digit.
    by_thread[r.path.substr(0, 3)].push_back(r.path.substr(4));
  }
  ASSERT_EQ(by_thread.size(), static_cast<std::size_t>(kThreads));
  for (const auto& [thread, paths] : by_thread) {
    SCOPED_TRACE(thread);
    // The threads may interleave in any way, but each one waits for a reply before it sends again,
    // so its own requests must appear in order. The five names go with kEach and change with it.
    EXPECT_EQ(paths, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  }
}

TEST(TestServiceTest, ScriptedRepliesPlayInOrderAndTheLastRepeats) {
  TestService service;
  service.script("POST", "/v0/projects",
                 {Reply{.status = 201, .body = R"({"projectId": "7"})"},
                  Reply{.status = 503, .body = "busy", .content_type = "text/plain"}});
  std::vector<long> statuses;
  std::vector<std::string> bodies;
  // One call more than there are replies, to reach the repetition: 201, 503, and 503 again.
  for (int i = 0; i < 3; ++i) {
    const HttpResult r = call(service, "POST", "/v0/projects", "{}");
    statuses.push_back(r.status);
    bodies.push_back(r.body);
  }
  EXPECT_EQ(statuses, (std::vector<long>{201, 503, 503}));
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"projectId": "7"})", "busy", "busy"}));
  // Scripts answer before the fake, which has made no project.
  EXPECT_EQ(service.calls(Operation::kCreateProject), 0u);
  // Another method on the same path, and the same path with a query, are not the route.
  EXPECT_EQ(call(service, "GET", "/v0/projects").status, 200);
  // The query plays no part in the match: this call still gets the script's repeating 503.
  EXPECT_EQ(call(service, "POST", "/v0/projects?x=1", "{}").status, 503);

  // An empty list takes the script away, so the next call reaches the fake. That is the first one
  // it counts; the scripted calls before it left its counter at 0.
  service.script("POST", "/v0/projects", {});
  EXPECT_EQ(call(service, "POST", "/v0/projects", R"({"name": "n", "description": "d"})").status,
            201);
  EXPECT_EQ(service.calls(Operation::kCreateProject), 1u);
}

TEST(TestServiceTest, ScriptedRepliesCarryStatusBodyAndHeaders) {
  TestService service;
  struct Case {
    const char* name;
    Reply reply;
  };
  // The byte \xe9 is not valid UTF-8 here, so the body arrives unchanged only if the service
  // treats it as plain bytes.
  const std::string latin1 = "{\"text\": \"caf\xe9\"}";
  const std::vector<Case> cases = {
      {"ok", Reply{.status = 200, .body = "{}"}},
      {"no-content", Reply{.status = 204, .content_type = ""}},
      {"last-success", Reply{.status = 299, .body = "[]"}},
      {"first-redirect", Reply{.status = 300, .body = "{}"}},
      {"error-body", Reply{.status = 404, .body = R"({"message": "gone"})"}},
      {"latin-1",
       Reply{
           .status = 200, .body = latin1, .content_type = "application/json; charset=ISO-8859-1"}},
      {"raw-bytes",
       Reply{.status = 500, .body = std::string("\x00\x80\xfe", 3), .content_type = ""}},
      {"extra-headers",
       Reply{.status = 201, .body = "{}", .headers = {{"X-Trace", "a"}, {"X-Trace", "b"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a path of its own, so the scripts cannot answer for one another on the shared
    // service.
    const std::string path = std::string("/scripted/") + c.name;
    service.script("GET", path, {c.reply});
    const HttpResult r = call(service, "GET", path);
    ASSERT_EQ(r.code, CURLE_OK);
    EXPECT_EQ(r.status, c.reply.status);
    EXPECT_EQ(r.body, c.reply.body);
    // Works out the expected type: the scripted one if given, none for an empty body as in
    // "no-content", and "text/plain" for "raw-bytes", which has a body but no type.
    const std::string type = !c.reply.content_type.empty() ? c.reply.content_type
                             : c.reply.body.empty()        ? ""
                                                           : "text/plain";
    EXPECT_EQ(r.header("Content-Type").value_or(""), type);
    std::vector<std::string> traces;
    for (const std::string& line : r.header_lines) {
      // The prefix "X-Trace: " has 9 characters, so the value starts at index 9, and one character
      // is enough for "a" and "b".
      if (line.rfind("X-Trace: ", 0) == 0) traces.push_back(line.substr(9, 1));
    }
    // Expects two lines for "extra-headers", which shows that headers of one name are not merged,
    // and none for the other cases.
    EXPECT_EQ(traces.size(), c.reply.headers.size());
  }
}

TEST(TestServiceTest, FormatRequestRedactsCredentialsAndPrettyPrintsJson) {
  RecordedRequest json_request{.method = "POST",
                               .path = "/v0/projects",
                               .query = "a=b",
                               .headers = {{"x-api-key", "top-secret"},
                                           {"Content-Type", "application/json"},
                                           {"Cookie", "session=1"}},
                               .body = R"({"name":"P","tags":["x"]})",
                               .status = 201};
  // Redaction must ignore case, since the key header is in lower case here. The whole text is
  // compared, so the two-space indent, the arrow before the status and the order of the headers
  // are fixed as well.
  const std::string text = format_request(json_request);
  EXPECT_EQ(text,
            "POST /v0/projects?a=b  -> 201\n"
            "  x-api-key: (redacted)\n"
            "  Content-Type: application/json\n"
            "  Cookie: (redacted)\n"
            "  {\n"
            "    \"name\": \"P\",\n"
            "    \"tags\": [\n"
            "      \"x\"\n"
            "    ]\n"
            "  }\n");
  // The body would parse as JSON, but with an octet-stream type it is shown by its size, 22 bytes.
  RecordedRequest upload{.method = "PUT",
                         .path = "/storage/st-1",
                         .headers = {{"Content-Type", "application/octet-stream"}},
                         .body = "{\"looks\": \"like json\"}",
                         .status = 200};
  EXPECT_EQ(format_request(upload),
            "PUT /storage/st-1  -> 200\n  Content-Type: application/octet-stream\n  (22 bytes)\n");
  // Two unprintable bytes without any content type: the size is shown in place of the raw bytes.
  RecordedRequest binary{.method = "POST", .path = "/x", .body = std::string("\x01\xff", 2)};
  EXPECT_NE(format_request(binary).find("(2 bytes)"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------

std::vector<Entity> sample_entities() {
  // Fields stand in the order name, class, body, entity, attributes. Inlet carries the value
  // "Inflow", so a match by entity name can be told from one by attribute value. Blade and Hub
  // share "Rotating" to give a query two hits, and Shroud alone has a different attribute name.
  return {
      {"B1", "region", "Fluid", "FlowDomain", {{"SDL/TYSA_NAME", "FlowDomain"}}},
      {"B2", "region", "Fluid", "RotorZone", {{"SDL/TYSA_NAME", "RotatingRegion"}}},
      {"B1_TE1", "face", "Fluid", "Inlet", {{"SDL/TYSA_NAME", "Inflow"}}},
      {"B1_TE2", "face", "Fluid", "Outlet", {{"SDL/TYSA_NAME", "Outflow"}}},
      {"B2_TE3", "face", "Rotor", "Blade", {{"SDL/TYSA_NAME", "Rotating"}}},
      {"B2_TE4", "face", "Rotor", "Hub", {{"SDL/TYSA_NAME", "Rotating"}}},
      {"B1_TE5", "face", "Casing", "Shroud", {{"SDL/TYSA_COLOUR", "Static"}}},
  };
}

std::vector<std::string> names_of(const Json& page) {
  std::vector<std::string> names;
  // Works for any list reply whose elements have a name, here projects and mappings. at() throws
  // if "_embedded" is missing, so a malformed page fails the test.
  for (const Json& e : page.at("_embedded")) names.push_back(e.at("name").get<std::string>());
  return names;
}

TEST(TestServiceFakeTest, WalksTheBridgeRoad) {
  TestService service;
  service.set_entities(sample_entities());
  // The creation reply of an import takes "RUNNING" and the first read "FINISHED". A run differs:
  // its creation and the reads before its start take nothing from the list.
  service.set_import_statuses({"RUNNING", "FINISHED"});
  service.set_run_statuses({"RUNNING", "FINISHED"});

  const Json project =
      api(service, "POST", "/projects",
          Json{{"name", "Pump"}, {"description", "Automated"}, {"measurementSystem", "SI"}});
  const std::string pid = project.at("projectId");
  EXPECT_FALSE(pid.empty());
  EXPECT_TRUE(std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }));
  Json read = api(service, "GET", "/projects/" + pid);
  // ordered_json compares objects with their keys in order, so the read must return the fields in
  // the same order as the creation reply.
  EXPECT_EQ(read, project);
  EXPECT_EQ(read.at("name"), "Pump");
  read["tags"] = Json::array({"t"});
  // A successful update has no body, hence null; the new tags are then checked in the service's
  // own copy.
  EXPECT_TRUE(api(service, "PUT", "/projects/" + pid, read).is_null());
  EXPECT_EQ(service.project(pid)->at("tags"), Json::array({"t"}));

  const Json storage = api(service, "POST", "/storage");
  const std::string url = storage.at("url");
  // The address is absolute and must point back at this service. ASSERT stops the test before the
  // bytes could be sent anywhere else.
  ASSERT_EQ(url.rfind(service.base_url() + "/storage/", 0), 0u) << url;
  // The 13 characters of the text plus a zero byte and a byte that is not UTF-8 make 15, to show
  // that uploads are kept as raw bytes.
  const std::string bytes("ISO-10303-21;\x00\xff", 15);
  // Uses send() instead of call() because the address is already complete and the upload must
  // carry no key, which the loop at the end of the test checks.
  const HttpResult put = send({.method = "PUT",
                               .url = url,
                               .body = bytes,
                               .headers = {"Content-Type: application/octet-stream"},
                               .ca_file = service.ca_file()});
  EXPECT_EQ(put.status, 200);
  EXPECT_EQ(service.upload(storage.at("storageId").get<std::string>()), bytes);

  // The double braces make "location" an object with one key; a single pair would turn it into an
  // array of two strings.
  const Json job = api(service, "POST", "/projects/" + pid + "/geometryimports",
                       Json{{"name", "Pump.step"},
                            {"location", {{"storageId", storage.at("storageId")}}},
                            {"format", "STEP"},
                            {"inputUnit", "m"},
                            {"options",
                             {{"facetSplit", false},
                              {"sewing", false},
                              {"improve", true},
                              {"optimizeForLBMSolver", false}}}});
  EXPECT_EQ(job.at("status"), "RUNNING");
  // The geometry identifier appears only once the status is "FINISHED", so a client has to read
  // the job again to get it.
  EXPECT_FALSE(job.contains("geometryId"));
  const std::string job_path =
      "/projects/" + pid + "/geometryimports/" + job.at("geometryImportId").get<std::string>();
  const Json done = api(service, "GET", job_path);
  EXPECT_EQ(done.at("status"), "FINISHED");
  const std::string gid = done.at("geometryId");
  const std::string geometry_path = "/projects/" + pid + "/geometries/" + gid;
  const Json geometry = api(service, "GET", geometry_path);
  EXPECT_EQ(geometry.at("name"), "Pump.step");
  EXPECT_EQ(geometry.at("format"), "STEP");
  api(service, "PUT", geometry_path, geometry);
  // Writing back exactly what was read must change nothing.
  EXPECT_EQ(api(service, "GET", geometry_path), geometry);

  // Here the filter names the entity in the source model, while the reply gives the internal name;
  // the next query finds its two faces by attribute value.
  EXPECT_EQ(names_of(api(service, "GET", geometry_path + "/mappings?class=face&entities=Inlet")),
            std::vector<std::string>{"B1_TE1"});
  EXPECT_EQ(names_of(api(service, "GET", geometry_path + "/mappings?class=face&values=Rotating")),
            (std::vector<std::string>{"B2_TE3", "B2_TE4"}));

  const std::string spec = R"({"name": "Design point", "model": {"type": "INCOMPRESSIBLE"}})";
  // Sent through call() with a literal text, as api() would parse and dump it and so lose the
  // spacing that the next checks rely on.
  const HttpResult created = call(service, "POST", "/v0/projects/" + pid + "/simulations", spec);
  ASSERT_EQ(created.status, 201);
  const std::string sid = created.json().at("simulationId");
  EXPECT_EQ(created.json().at("name"), "Design point");
  const std::string sim_path = "/v0/projects/" + pid + "/simulations/" + sid;
  EXPECT_EQ(call(service, "GET", sim_path).body, spec);
  // The same content without the blanks, so the comparison below can tell the replaced text from
  // the first one.
  const std::string changed = R"({"name":"Design point","model":{"type":"INCOMPRESSIBLE"}})";
  EXPECT_EQ(call(service, "PUT", sim_path, changed).status, 204);
  EXPECT_EQ(service.simulation(sid), changed);
  EXPECT_EQ(call(service, "POST", sim_path + "/check").json().at("entries"), Json::array());
  // The default estimate, since the test sets none.
  EXPECT_EQ(call(service, "POST", sim_path + "/estimate").json().at("duration").at("intervalMax"),
            "PT30M");

  const std::string sim = "/projects/" + pid + "/simulations/" + sid;
  const Json run = api(service, "POST", sim + "/runs", Json{{"name", "Run 1 - Design Point"}});
  const std::string run_path = sim + "/runs/" + run.at("runId").get<std::string>();
  Json run_read = api(service, "GET", run_path);
  // Not yet started, so the status list set above is still untouched.
  EXPECT_EQ(run_read.at("status"), "READY");
  api(service, "PUT", run_path, run_read);
  api(service, "POST", run_path + "/start");
  std::vector<std::string> statuses;
  // Three reads of a list of two show that the last status repeats.
  for (int i = 0; i < 3; ++i) statuses.push_back(api(service, "GET", run_path).at("status"));
  EXPECT_EQ(statuses, (std::vector<std::string>{"RUNNING", "FINISHED", "FINISHED"}));
  const Json results = api(service, "GET", run_path + "/results");
  // With fewer results than the default page size, the total and the number of elements on the
  // page agree.
  EXPECT_EQ(results.at("_meta").at("total"), results.at("_embedded").size());
  EXPECT_FALSE(results.at("_embedded").empty());
  EXPECT_EQ(results.at("_embedded")[0].at("type"), "SOLUTION_FIELD");

  // The upload carried no key and every call under /v0 one.
  for (const RecordedRequest& r : service.requests()) {
    SCOPED_TRACE(r.method + " " + r.path);
    // rfind() with position 0 tests for a prefix, so both sides are true for calls under "/v0" and
    // both false for the upload.
    EXPECT_EQ(r.header("X-API-KEY").has_value(), r.path.rfind("/v0/", 0) == 0);
  }
}

TEST(TestServiceFakeTest, RefusesRequestsWithoutTheApiKey) {
  TestService service;
  EXPECT_EQ(call(service, "POST", "/v0/storage", std::nullopt, {}).status, 401);
  EXPECT_EQ(call(service, "POST", "/v0/storage", std::nullopt, {"X-API-KEY: "}).status, 401);
  EXPECT_EQ(call(service, "POST", "/v0/storage").status, 201);
  // From here on the default key, which was accepted one line earlier, is refused.
  service.set_api_key("right");
  EXPECT_EQ(call(service, "POST", "/v0/storage").status, 401);
  EXPECT_EQ(call(service, "POST", "/v0/storage", std::nullopt, {"X-API-KEY: right"}).status, 201);
  // Five requests were sent, but the three answered with 401 do not count as calls of the
  // operation.
  EXPECT_EQ(service.calls(Operation::kCreateStorage), 2u);
}

TEST(TestServiceFakeTest, RefusesWhatTheServiceWouldRefuse) {
  TestService service;
  const Json project = api(service, "POST", "/projects", Json{{"name", "P"}, {"description", "D"}});
  // The request left the measurement system out, so this is the default. The update to
  // "US_CUSTOMARY" below is refused because it differs from it.
  EXPECT_EQ(project.at("measurementSystem"), "SI");
  const std::string p = "/v0/projects/" + project.at("projectId").get<std::string>();
  const Json storage = api(service, "POST", "/storage");
  // Complete in itself: the refusal below comes from the storage slot, which exists but has
  // received no bytes.
  const std::string import_body = Json{
      {"name", "a.step"},
      {"location", {{"storageId", storage.at("storageId")}}},
      {"format", "STEP"},
      {"inputUnit", "m"},
      {"options", Json::object()}}.dump();
  struct Case {
    const char* name;
    std::string method;
    std::string path;
    std::optional<std::string> body;
    std::vector<std::string> headers;
    long status;
  };
  // The text/plain case also lacks a project name, yet expects 415 and not 400, so the content
  // type is checked before the body. The two upload cases differ in the same way: a known slot
  // without a signature gives 403, an unknown one with a signature 404.
  const std::vector<Case> cases = {
      {"unknown project", "GET", "/v0/projects/999999", std::nullopt, {kKey}, 404},
      {"empty identifier", "GET", p + "/geometries/", std::nullopt, {kKey}, 404},
      {"unknown geometry", "GET", p + "/geometries/geo-x/mappings", std::nullopt, {kKey}, 404},
      {"wrong method", "DELETE", p, std::nullopt, {kKey}, 405},
      {"not JSON", "POST", "/v0/projects", "name=x", {kKey, kJson}, 400},
      {"not JSON typed", "POST", "/v0/projects", "{}", {kKey, "Content-Type: text/plain"}, 415},
      {"project without name",
       "POST",
       "/v0/projects",
       R"({"description": "d"})",
       {kKey, kJson},
       400},
      {"measurement system changed",
       "PUT",
       p,
       R"({"name": "P", "description": "D", "measurementSystem": "US_CUSTOMARY"})",
       {kKey, kJson},
       400},
      {"import before upload", "POST", p + "/geometryimports", import_body, {kKey, kJson}, 400},
      {"upload without signature",
       "PUT",
       "/storage/" + storage.at("storageId").get<std::string>(),
       "x",
       {},
       403},
      {"upload to unknown slot", "PUT", "/storage/st-none?signature=x", "x", {}, 404},
      {"unknown route", "GET", "/elsewhere", std::nullopt, {}, 404},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpResult r = call(service, c.method, c.path, c.body, c.headers);
    EXPECT_EQ(r.status, c.status) << r.body;
    if (c.status >= 400) {
      // Refusals have a JSON body of one shape, from the fake, the upload and unknown routes
      // alike.
      EXPECT_EQ(r.json().at("severity"), "ERROR");
    }
  }
}

TEST(TestServiceFakeTest, FailAnswersTheGivenReplyFromTheGivenCallOn) {
  TestService service;
  // The last argument lets one call through, so three calls give 201, 500, 500. The estimate below
  // has no such allowance and fails from its first call.
  service.fail(Operation::kCreateStorage, Reply{.status = 500, .body = R"({"code": "X"})"}, 1);
  service.fail(Operation::kEstimateSimulationSetup, Reply{.status = 422, .body = "{}"});
  std::vector<long> statuses;
  for (int i = 0; i < 3; ++i) statuses.push_back(call(service, "POST", "/v0/storage").status);
  EXPECT_EQ(statuses, (std::vector<long>{201, 500, 500}));
  // Calls answered by the knob count as well.
  EXPECT_EQ(service.calls(Operation::kCreateStorage), 3u);
  // The knob answers before the fake looks for the resource.
  const HttpResult estimate = call(service, "POST", "/v0/projects/1/simulations/s/estimate");
  EXPECT_EQ(estimate.status, 422);
  EXPECT_EQ(service.calls(Operation::kEstimateSimulationSetup), 1u);
}

// A new project with an uploaded file and its import job's creation reply.
struct Import {
  std::string project_id;
  // With the default statuses this reply is already "FINISHED" and carries the geometryId.
  Json job;
};

template <typename Service>
Import start_import(const Service& service) {
  const std::string pid =
      api(service, "POST", "/projects", Json{{"name", "P"}, {"description", "D"}}).at("projectId");
  const Json storage = api(service, "POST", "/storage");
  // Must come before the import, which is refused with 400 while the slot is empty. The address is
  // used as given, because an upload without a signature is refused.
  send({.method = "PUT",
        .url = storage.at("url"),
        .body = "step",
        .headers = {"Content-Type: application/octet-stream"},
        .ca_file = service.ca_file()});
  return {pid, api(service, "POST", "/projects/" + pid + "/geometryimports",
                   Json{{"name", "a.step"},
                        {"location", {{"storageId", storage.at("storageId")}}},
                        {"format", "STEP"},
                        {"inputUnit", "m"},
                        {"options", Json::object()}})};
}

// A project with an imported geometry; returns the geometry's path under /v0.
template <typename Service>
std::string imported_geometry(const Service& service) {
  // Depends on the first import status being "FINISHED": the identifier is taken from the creation
  // reply, and at() throws if it is not there yet. The path comes back without "/v0", which api()
  // adds and users of call() must add themselves.
  const Import import = start_import(service);
  return "/projects/" + import.project_id + "/geometries/" +
         import.job.at("geometryId").get<std::string>();
}

TEST(TestServiceFakeTest, MappingsKeepTheEntitiesThatMatchEveryFilter) {
  TestService service;
  service.set_entities(sample_entities());
  const std::string mappings = imported_geometry(service) + "/mappings";
  struct Case {
    const char* query;
    std::vector<std::string> names;
  };
  // Different filters narrow the result and repeated ones widen it:
  // "bodies=Rotor&bodies=Casing&class=face" keeps the faces of either body, three in all. Results
  // stay in the order of set_entities(), and a query without a match is an empty page, not an
  // error.
  const std::vector<Case> cases = {
      {"", {"B1", "B2", "B1_TE1", "B1_TE2", "B2_TE3", "B2_TE4", "B1_TE5"}},
      {"?class=region", {"B1", "B2"}},
      {"?class=face&entities=Inlet", {"B1_TE1"}},
      {"?class=region&entities=Inlet", {}},
      {"?class=face&entities=Blade&entities=Hub", {"B2_TE3", "B2_TE4"}},
      {"?class=face&values=Outflow", {"B1_TE2"}},
      {"?values=Rotating", {"B2_TE3", "B2_TE4"}},
      {"?attributes=SDL%2FTYSA_COLOUR", {"B1_TE5"}},
      {"?bodies=Rotor&entities=Hub", {"B2_TE4"}},
      {"?bodies=Rotor&bodies=Casing&class=face", {"B2_TE3", "B2_TE4", "B1_TE5"}},
      {"?entities=No+Such+Name", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    const Json page = api(service, "GET", mappings + c.query);
    EXPECT_EQ(names_of(page), c.names);
    // The total counts the matches, not the seven entities of the geometry.
    EXPECT_EQ(page.at("_meta").at("total"), c.names.size());
  }
  const Json hit = api(service, "GET", mappings + "?class=face&entities=Inlet").at("_embedded")[0];
  // Fixes the full shape of one element, including the order of its keys, because ordered_json
  // takes that order into account when comparing.
  EXPECT_EQ(hit, Json::parse(R"({"name": "B1_TE1", "class": "face", "originateFrom": [
      {"body": "Fluid", "entity": "Inlet",
       "attributeList": [{"attribute": "SDL/TYSA_NAME", "value": "Inflow"}]}]})"));
}

TEST(TestServiceFakeTest, MappingsArePagedWithLinks) {
  TestService service;
  std::vector<Entity> many;
  // The entities share one name, so a single filter matches all 25 while E1 to E25 still show
  // which page each is on.
  for (int i = 1; i <= 25; ++i) many.push_back({"E" + std::to_string(i), "face", "B", "Wall", {}});
  service.set_entities(many);
  const std::string geometry = imported_geometry(service);
  // Links are absolute and include "/v0", whereas the geometry path used for the calls does not.
  const std::string href = service.api_url() + geometry + "/mappings";

  // With 10 to a page, 25 matches fill three pages, and the third holds the last five.
  const Json last = api(service, "GET", geometry + "/mappings?entities=Wall&limit=10&page=3");
  EXPECT_EQ(names_of(last), (std::vector<std::string>{"E21", "E22", "E23", "E24", "E25"}));
  EXPECT_EQ(last.at("_meta").at("total"), 25);
  // The links put limit and page before the filter, although the request had the filter first.
  // Comparing the whole object also shows that the last page has no "next".
  EXPECT_EQ(last.at("_links"),
            Json::parse(R"({"first": {"href": ")" + href + R"(?limit=10&page=1&entities=Wall"},
                            "prev": {"href": ")" +
                        href + R"(?limit=10&page=2&entities=Wall"},
                            "self": {"href": ")" +
                        href + R"(?limit=10&page=3&entities=Wall"},
                            "last": {"href": ")" +
                        href + R"(?limit=10&page=3&entities=Wall"}})"));

  service.set_page_size(20);
  const Json first = api(service, "GET", geometry + "/mappings");
  EXPECT_EQ(first.at("_embedded").size(), 20u);
  EXPECT_FALSE(first.at("_links").contains("prev"));
  // The link spells out the default page size, so following it keeps pages of 20 even if the
  // default changes later.
  EXPECT_EQ(first.at("_links").at("next").at("href"), href + "?limit=20&page=2");
  // 25 matches make two pages of 20, so page 4 lies past the end: it is answered with an empty
  // list, not refused.
  EXPECT_TRUE(api(service, "GET", geometry + "/mappings?page=4").at("_embedded").empty());
  // Limits run from 1 to 1000 and pages from 1. Text and an empty value are refused instead of
  // falling back to the default.
  for (const char* bad : {"?limit=0", "?limit=1001", "?page=0", "?page=x", "?limit="}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(call(service, "GET", "/v0" + geometry + "/mappings" + bad).status, 400);
  }
}

TEST(TestServiceFakeTest, ProjectsAreListedInPagesOfAtLeastTen) {
  TestService service;
  for (int i = 1; i <= 12; ++i) {
    api(service, "POST", "/projects",
        Json{{"name", "P" + std::to_string(i)}, {"description", "D"}});
  }
  const Json second = api(service, "GET", "/projects?limit=10&page=2");
  // Projects are listed in the order of their creation, so the second page of ten begins with P11.
  EXPECT_EQ(names_of(second), (std::vector<std::string>{"P11", "P12"}));
  EXPECT_EQ(second.at("_meta").at("total"), 12);
  EXPECT_FALSE(second.at("_links").contains("next"));
  EXPECT_TRUE(api(service, "GET", "/projects?limit=10").at("_links").contains("next"));
  // One below the smallest limit that a project list takes.
  const HttpResult small = call(service, "GET", "/v0/projects?limit=9");
  EXPECT_EQ(small.status, 400);
  EXPECT_EQ(small.json().at("message"), "limit must be a number from 10 to 1000");
  // The refused request counts too: it had a valid key and reached the operation.
  EXPECT_EQ(service.calls(Operation::kGetProjects), 3u);
}

TEST(TestServiceFakeTest, AnswersOperationsItDoesNotPlayWith501NamingThem) {
  TestService service;
  struct Case {
    std::string method;
    std::string path;
    std::vector<std::string> headers;
    long status;
    std::string message;
  };
  // The cases show the order of the checks. A missing key gives 401 even where a valid one gives
  // 501; then come operations known but not played (501), a known path with another method (405),
  // and unknown paths (404). The 501 text shows the path template without "/v0", the other two the
  // path as sent.
  const std::vector<Case> cases = {
      {"GET",
       "/v0/spaces/s1/folders/f1",
       {kKey},
       501,
       "the test service does not play get_folder_info (GET /spaces/{spaceId}/folders/{folderId})"},
      {"DELETE",
       "/v0/spaces/s1/folders/f1",
       {kKey},
       501,
       "the test service does not play delete_folder (DELETE "
       "/spaces/{spaceId}/folders/{folderId})"},
      // One segment short of a route that the fake plays.
      {"GET",
       "/v0/projects/p1/geometries",
       {kKey},
       501,
       "the test service does not play get_geometries (GET /projects/{projectId}/geometries)"},
      {"POST",
       "/v0/users",
       {kKey},
       501,
       "the test service does not play signup_user (POST /users)"},
      {"POST", "/v0/users", {}, 401, "a valid X-API-KEY header is required"},
      {"DELETE", "/v0/projects/p1", {kKey}, 405, "DELETE is not an operation on /v0/projects/p1"},
      {"GET", "/v0/nowhere", {kKey}, 404, "no resource at /v0/nowhere"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path);
    const HttpResult r = call(service, c.method, c.path, std::nullopt, c.headers);
    EXPECT_EQ(r.status, c.status) << r.body;
    EXPECT_EQ(r.json().at("message"), c.message);
  }
}

TEST(TestServiceFakeTest, ImportsAndRunsFollowTheirStatusSequences) {
  TestService service;
  service.set_import_statuses({"QUEUED", "RUNNING", "FAILED"});
  const auto [pid, job] = start_import(service);
  const std::string job_path =
      "/projects/" + pid + "/geometryimports/" + job.at("geometryImportId").get<std::string>();
  // Starts with the creation reply, which uses up the first status, so three reads take the
  // remaining two and repeat the last.
  std::vector<std::string> statuses{job.at("status")};
  Json reply;
  for (int i = 0; i < 3; ++i) {
    reply = api(service, "GET", job_path);
    statuses.push_back(reply.at("status"));
  }
  EXPECT_EQ(statuses, (std::vector<std::string>{"QUEUED", "RUNNING", "FAILED", "FAILED"}));
  // A failed import never gets a geometry; it has a failure reason in its place.
  EXPECT_FALSE(reply.contains("geometryId"));
  EXPECT_EQ(reply.at("failureReason").at("severity"), "ERROR");

  service.script("GET", "/unused", {Reply{}});  // scripts and the fake's state are independent
  service.set_run_statuses({"QUEUED", "CANCELED"});
  const std::string sid =
      call(service, "POST", "/v0/projects/" + pid + "/simulations", "{}").json().at("simulationId");
  const std::string runs = "/projects/" + pid + "/simulations/" + sid + "/runs";
  const std::string run =
      runs + "/" + api(service, "POST", runs, Json{{"name", "R"}}).at("runId").get<std::string>();
  EXPECT_EQ(api(service, "GET", run).at("status"), "READY");
  // Read twice to show that reads before the start do not advance the sequence.
  EXPECT_EQ(api(service, "GET", run).at("status"), "READY");
  api(service, "POST", run + "/start");
  // A run can be started once. The refused second start does not disturb the sequence, as the next
  // read still gives its first status.
  EXPECT_EQ(call(service, "POST", "/v0" + run + "/start").status, 409);
  EXPECT_EQ(api(service, "GET", run).at("status"), "QUEUED");
  const Json ended = api(service, "GET", run);
  EXPECT_EQ(ended.at("status"), "CANCELED");
  // A canceled run counts as ended: its progress is full and it has an end time, although it did
  // not finish normally.
  EXPECT_EQ(ended.at("progress"), 1.0);
  EXPECT_TRUE(ended.contains("finishedAt"));
  EXPECT_EQ(ended.at("name"), "R");
}

TEST(TestServiceFakeTest, CheckAndEstimateRepliesAreConfigurable) {
  TestService service;
  const std::string pid =
      api(service, "POST", "/projects", Json{{"name", "P"}, {"description", "D"}}).at("projectId");
  const std::string sim = "/projects/" + pid + "/simulations/" +
                          call(service, "POST", "/v0/projects/" + pid + "/simulations", "{}")
                              .json()
                              .at("simulationId")
                              .get<std::string>();
  // The gravest text stands in the middle, so the overall severity cannot simply be the first or
  // the last; the entries keep the order given.
  service.set_check_severities({"WARNING", "ERROR", "INFO"});
  const Json check = api(service, "POST", sim + "/check");
  EXPECT_EQ(check.at("severity"), "ERROR");
  std::vector<std::string> severities;
  for (const Json& e : check.at("entries")) severities.push_back(e.at("severity"));
  EXPECT_EQ(severities, (std::vector<std::string>{"WARNING", "ERROR", "INFO"}));
  // Shows that "WARNING" outranks "SUCCESS".
  service.set_check_severities({"SUCCESS", "WARNING"});
  EXPECT_EQ(api(service, "POST", sim + "/check").at("severity"), "WARNING");
  service.set_check_reply(Json{{"severity", "INFO"}});
  // The body is served as set, and no entries are added to it.
  EXPECT_FALSE(api(service, "POST", sim + "/check").contains("entries"));

  const Json estimate =
      Json::parse(R"({"computeResource": {"type": "GPU_HOURS", "value": 50.01}})");
  service.set_estimate_reply(estimate);
  EXPECT_EQ(api(service, "POST", sim + "/estimate"), estimate);
  service.set_run_results({Json{{"type", "TABLE"}, {"name", "t"}}});
  const std::string runs = sim + "/runs";
  const std::string run =
      runs + "/" + api(service, "POST", runs, Json{{"name", "R"}}).at("runId").get<std::string>();
  // The run was never started, yet the results set above are listed: the fake does not tie them to
  // its status.
  EXPECT_EQ(api(service, "GET", run + "/results").at("_embedded"),
            Json::parse(R"([{"type": "TABLE", "name": "t"}])"));
}

// ---------------------------------------------------------------------------------------------

// The executable, started with its output on a pipe.
class ServiceProcess {
 public:
  // Sends both standard output and standard error into one pipe, so tests see the lines printed
  // and the error messages in one stream.
  explicit ServiceProcess(std::vector<std::string> args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    // The child keeps the pipe only as its outputs 1 and 2, so the reader sees the end of output
    // once the child is gone.
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // Must be a path to the executable, since posix_spawn() does not search PATH.
    args.insert(args.begin(), QUORVANE_TEST_SERVICE);
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so args must not change from here until the
    // spawn; the closing null marks the end of the list.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int error = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its own write end, or reading would never come to an end after the
    // child exits.
    close(fds[1]);
    if (error != 0) {
      // The destructor does not run when a constructor throws, so the read end is closed by hand.
      close(fds[0]);
      throw std::runtime_error("cannot start " + args[0]);
    }
    out_ = fdopen(fds[0], "r");
  }
  // Ends a program that a failed test left running. SIGKILL gives it no chance to clean up, so
  // tests that check the cleanup stop it with SIGTERM and wait() themselves.
  ~ServiceProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      wait();
    }
    if (out_ != nullptr) fclose(out_);
  }
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // The next line of output without its newline; nullopt at the end.
  std::optional<std::string> line() {
    // getline() allocates the buffer when given null, and it has to be freed even when no line was
    // read.
    char* text = nullptr;
    std::size_t size = 0;
    const ssize_t n = getline(&text, &size, out_);
    std::optional<std::string> result;
    if (n >= 0) {
      result = std::string(text, static_cast<std::size_t>(n));
      if (!result->empty() && result->back() == '\n') result->pop_back();
    }
    free(text);
    return result;
  }
  // Blocks until the program closes its output, so call it after a signal that stops the program
  // or when it ends by itself.
  std::string rest() {
    std::string all;
    while (auto l = line()) all += *l + "\n";
    return all;
  }
  // Call it only before wait(), which sets pid_ to -1, and kill() does not take that value as a
  // single process.
  void signal(int s) { kill(pid_, s); }
  // Returns the raw status for WIFEXITED and WEXITSTATUS. Resetting pid_ keeps the destructor from
  // signalling a process number that may by then belong to another program.
  int wait() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  pid_t pid_ = -1;
  FILE* out_ = nullptr;
};

TEST(TestServiceProgramTest, PrintsWhereItListensAndTheRequestsItReceived) {
  ServiceProcess process({"--print-on-exit", "--time-limit", "120"});
  std::map<std::string, std::string> env;
  for (int i = 0; i < 3; ++i) {
    const std::string l = process.line().value_or("");
    // If the program ended early, the line is empty and find() gives npos; npos + 1 wraps to 0, so
    // nothing throws here and the ASSERT below reports the failure.
    env[l.substr(0, l.find('='))] = l.substr(l.find('=') + 1);
  }
  const std::string api_url = env["QUORVANE_API_URL"];
  ASSERT_EQ(api_url.rfind("https://127.0.0.1:", 0), 0u) << api_url;
  EXPECT_EQ(env["QUORVANE_WEB_URL"] + "/v0", api_url);
  const std::string ca = env["QUORVANE_CA_BUNDLE"];
  ASSERT_TRUE(std::filesystem::exists(ca));

  const HttpResult r = send({.method = "POST",
                             .url = api_url + "/projects",
                             .body = R"({"name":"Demo","description":"d"})",
                             .headers = {"X-API-KEY: very-secret-key", kJson},
                             .ca_file = ca});
  EXPECT_EQ(r.status, 201);

  process.signal(SIGUSR1);
  std::string printed;
  // The program puts a blank line after each request. Stopping there matters, because reading on
  // would block while the program still runs.
  for (auto l = process.line(); l && !l->empty(); l = process.line()) printed += *l + "\n";
  EXPECT_EQ(printed.rfind("#1 POST /v0/projects  -> 201\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("  X-API-KEY: (redacted)\n"), std::string::npos) << printed;
  // Four spaces: two from the indent of the body and two from the JSON itself.
  EXPECT_NE(printed.find("    \"name\": \"Demo\",\n"), std::string::npos) << printed;

  // A page outside "/v0", answered without a key. It becomes request #2, which the printout at
  // exit must show.
  EXPECT_EQ(send({.url = env["QUORVANE_WEB_URL"] + "/workbench/?pid=1", .ca_file = ca}).status,
            200);

  process.signal(SIGTERM);
  // Reads to the end before wait(), so the program cannot get stuck writing to a full pipe while
  // the test waits for it.
  const std::string rest = process.rest();
  EXPECT_EQ(rest.rfind("#2 GET /workbench/?pid=1  -> 200\n", 0), 0u) << rest;
  // The first request was already printed on SIGUSR1, and the program remembers how far it got.
  EXPECT_EQ(rest.find("#1 "), std::string::npos) << "printed twice: " << rest;
  const int status = process.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ((printed + rest).find("very-secret-key"), std::string::npos);
  // Stopping by SIGTERM goes through the service's destructor, which removes the certificate.
  EXPECT_FALSE(std::filesystem::exists(ca));
}

TEST(TestServiceProgramTest, StopsByItselfAfterItsTimeLimitLeavingTheEnvironmentFile) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quorvane-test-service-test-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string env_file = (dir / "env").string();
  // A twentieth of a second: the program stops without a signal, and the test reads its output to
  // the end.
  ServiceProcess process({"--env-file", env_file, "--time-limit", "0.05"});
  const std::string output = process.rest();
  const int status = process.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  // With --env-file the lines go to the file and not to the output as well.
  EXPECT_EQ(output.find("QUORVANE_"), std::string::npos) << output;
  EXPECT_NE(output.find("stopping after the time limit"), std::string::npos) << output;
  std::ifstream in(env_file);
  std::vector<std::string> keys;
  for (std::string l; std::getline(in, l);) keys.push_back(l.substr(0, l.find('=')));
  EXPECT_EQ(keys, (std::vector<std::string>{"QUORVANE_API_URL", "QUORVANE_WEB_URL",
                                            "QUORVANE_CA_BUNDLE"}));
  // The temporary name must be gone, since the finished file was renamed from it.
  EXPECT_FALSE(std::filesystem::exists(env_file + ".partial"));
  std::filesystem::remove_all(dir);
}

TEST(TestServiceProgramTest, ServesTheEntitiesAndKeyItIsGiven) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quorvane-test-service-entities-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string entities = (dir / "entities.json").string();
  // The unnamed stream is closed at the end of this statement, so the program finds the file
  // complete. The first entity leaves out body and attributes to use their defaults.
  std::ofstream(entities) << R"([{"name": "B1_TE1", "class": "face", "entity": "Inlet"},
             {"name": "B1", "class": "region", "body": "Fluid",
              "attributes": {"SDL/TYSA_NAME": "FlowDomain"}}])";
  // The same value as in kKey, so the default headers of call() and api() are accepted while any
  // other key gets 401.
  ServiceProcess process({"--entities", entities, "--api-key", "key-123", "--time-limit", "120"});
  std::map<std::string, std::string> env;
  for (int i = 0; i < 3; ++i) {
    const std::string l = process.line().value_or("");
    env[l.substr(0, l.find('='))] = l.substr(l.find('=') + 1);
  }
  const Remote remote{env["QUORVANE_WEB_URL"], env["QUORVANE_CA_BUNDLE"]};
  EXPECT_EQ(call(remote, "POST", "/v0/storage", std::nullopt, {"X-API-KEY: other"}).status, 401);
  // Runs the whole road from project to import against the separate process, using the helper of
  // the in-process tests.
  const std::string mappings = imported_geometry(remote) + "/mappings";
  EXPECT_EQ(names_of(api(remote, "GET", mappings + "?class=face&entities=Inlet")),
            std::vector<std::string>{"B1_TE1"});
  EXPECT_EQ(names_of(api(remote, "GET", mappings + "?class=region&values=FlowDomain")),
            std::vector<std::string>{"B1"});
  process.signal(SIGTERM);
  process.rest();
  process.wait();
  std::filesystem::remove_all(dir);
}

TEST(TestServiceProgramTest, HelpListsTheOperationsItPlays) {
  ServiceProcess process({"--help"});
  const std::string output = process.rest();
  const int status = process.wait();
  // Asking for help counts as success and returns before a service is started.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  for (const char* line :
       {"  GET /v0/projects  get_projects\n",
        "  POST /v0/projects/{projectId}/geometryimports  import_geometry\n",
        "  PUT /storage/{storageId}?signature=...  upload to a storage address\n"}) {
    EXPECT_NE(output.find(line), std::string::npos) << line << " in\n" << output;
  }
  // An operation that the service answers with 501 must not be listed as played.
  EXPECT_EQ(output.find("get_folder_info"), std::string::npos) << output;
  for (const auto& op : TestService::played_operations()) {
    // Compares whole lines, so the test also fails if the parser wraps or reformats the footer.
    EXPECT_NE(output.find("  " + op.method + " " + op.path + "  " + op.name + "\n"),
              std::string::npos)
        << op.name;
  }
}

TEST(TestServiceProgramTest, RefusesBadOptions) {
  // The first case passes the parser and fails when the file is read, with the time limit as a
  // bound should it start after all. The parser itself refuses the other three.
  const std::vector<std::vector<std::string>> cases = {
      {"--entities", "/nonexistent/entities.json", "--time-limit", "5"},
      {"--time-limit", "0"},
      {"--port", "70000"},
      {"--no-such-option"},
  };
  for (const auto& args : cases) {
    // The last case has a single argument, so the second may not be read without this test.
    SCOPED_TRACE(args[0] + " " + (args.size() > 1 ? args[1] : ""));
    ServiceProcess process(args);
    const std::string output = process.rest();
    const int status = process.wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << output;
    // A refusal must also say something, not merely return a non-zero code.
    EXPECT_NE(output, "");
  }
}

}  // namespace
}  // namespace quorvane_sdk::testing
