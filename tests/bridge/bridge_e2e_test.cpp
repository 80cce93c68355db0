// The bridge program end to end: the real executable against the local HTTPS test service.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Brimsel2Quorvane/export.h"
#include "Brimsel2Quorvane/setup.h"
#include "quorvane_sdk/codec.h"
#include "support/test_service.h"

// Starts the built bridge as a child process against a local service and judges it by its exit
// status, its two output streams and the requests the service recorded. The fixture gives each
// test a temporary folder with a browser script, and its run method passes the service's addresses
// through the environment. kRoad lists the full request sequence with places for identifiers;
// with_ids fills these from the recorded requests, so that a test can compare them with the whole
// road or with the part before an early end. The fixed positions used in the tests are indexes
// into that list.
extern char** environ;

namespace brimsel2quorvane {
namespace {

namespace fs = std::filesystem;
using quorvane_sdk::testing::Entity;
using quorvane_sdk::testing::Operation;
using quorvane_sdk::testing::RecordedRequest;
using quorvane_sdk::testing::Reply;
using quorvane_sdk::testing::TestService;
using Json = nlohmann::ordered_json;

// Distinctive, so that an echo of it anywhere in the output is found.
constexpr const char* kKey = "e2e-key-5d41402abc4b2a76";
// Compared with the whole of stderr, so both the two spaces before the line break and the absence
// of any other output matter.
const std::string kWarning = "Brimsel2Quorvane: Quorvane API-Error.  \nPlease contact support.\n";
const std::string kExamples = QUORVANE_EXAMPLES_DIR;

// A file that cannot be opened gives an empty string instead of an error, so a test that depends
// on the content has to rule out the empty case itself.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The sample geometry's entities, as the demo's service gets them.
std::vector<Entity> pump_entities() {
  const Json table = Json::parse(read_file(fs::path(kExamples) / "pump_entities.json"));
  std::vector<Entity> entities;
  for (const Json& item : table) {
    Entity entity{.name = item.at("name"),
                  .entity_class = item.at("class"),
                  .body = item.at("body"),
                  .entity = item.at("entity")};
    // ordered_json keeps the order of the file. The scenarios that remove a selection look at the
    // first attribute only, so the order in the table matters.
    for (const auto& [name, value] : item.at("attributes").items()) {
      entity.attributes.emplace_back(name, value.get<std::string>());
    }
    entities.push_back(std::move(entity));
  }
  return entities;
}

// What the lookups give for the sample export on that table.
EntityNames pump_names() {
  // These names must agree with pump_entities.json: the exact simulation body is built from them,
  // so a change in the table that alters a lookup needs the same change here.
  return {.flow_domain = "B1_TE1",
          .rotating_region = "B2_TE1",
          .inlet = "B1_TE12",
          .outlet = "B1_TE13",
          .rotating_walls = {"B2_TE3", "B2_TE4", "B2_TE5"}};
}

// The status stays -1 when the pipes or the start fail, a value that no real exit status (0 to
// 255) can take.
struct Outcome {
  int status = -1;  // the exit status, or 128 + the signal that ended the program
  std::string out;
  std::string err;
};

// The process's environment without the variables that would steer the bridge elsewhere,
// then `extra`.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    // Lower case makes HTTPS_PROXY and https_proxy the same name for the test below.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool proxy = name.size() >= 6 && name.compare(name.size() - 6, 6, "_proxy") == 0;
    // Drops any name that ends in _proxy, any that starts with quorvane_, and browser itself, so
    // that settings of the developer's machine cannot change a result. `extra` is added after this
    // filter and so may set the same names.
    if (proxy || name.rfind("quorvane_", 0) == 0 || name == "browser") continue;
    env.push_back(std::move(text));
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Runs the bridge and reads both streams to their end. A browser that the bridge started holds
// the streams too, so their end also means that it has exited.
Outcome run_bridge(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> argv_text{QUORVANE_BRIDGE};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  // The pointers are taken once argv_text is complete, because adding a string later could move
  // the others and leave them dangling. posix_spawn also needs the null at the end.
  std::vector<char*> argv;
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text = env;
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  int out[2];
  int err[2];
  // With O_CLOEXEC the pipe's own descriptors vanish in the child at exec, while the copies that
  // dup2 puts on 1 and 2 do not carry the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe2: " << std::strerror(errno);
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its write ends before it reads; otherwise the pipes would never
  // report their end and the loop below would wait forever.
  close(out[1]);
  close(err[1]);

  Outcome outcome;
  // Both pipes are watched together. Reading one to its end first could deadlock, with the child
  // blocked on the other once that pipe is full.
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&outcome.out, &outcome.err};
  int open_streams = spawned == 0 ? 2 : 0;
  while (open_streams > 0) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Tests for any event and not just POLLIN, since a closed pipe may report only POLLHUP; the
      // read then returns 0 and ends the stream.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        // poll skips entries with a negative descriptor, so this retires the stream while the
        // other goes on. After EINTR the stream stays open and is read again in the next round.
        fds[i].fd = -1;
        --open_streams;
      }
    }
  }
  close(out[0]);
  close(err[0]);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(spawned);
    return outcome;
  }
  int wstatus = 0;
  // A signal may interrupt the wait; without the retry wstatus would be read before the child has
  // been collected.
  while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
  }
  // A program ended by signal 11 gives 139, so a crash cannot pass for the expected 0.
  outcome.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  return outcome;
}

// "METHOD path?query" of each request; the signed query of an upload is left out.
std::vector<std::string> lines(const std::vector<RecordedRequest>& requests) {
  std::vector<std::string> out;
  for (const RecordedRequest& r : requests) {
    const bool upload = r.path.rfind("/storage/", 0) == 0;
    out.push_back(r.method + " " + r.path + (r.query.empty() || upload ? "" : "?" + r.query));
  }
  return out;
}

// Splits at each slash and nowhere else: "GET /v0/projects/1001" gives "GET ", "v0", "projects"
// and "1001". The method stays in the first part and a query stays attached to the last, so
// joining with slashes restores the line.
std::vector<std::string> segments(const std::string& line) {
  std::vector<std::string> parts;
  std::stringstream in(line);
  for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
  return parts;
}

// `patterns` with each "{name}" segment replaced by what the request at the same place holds
// there on its first occurrence, so that later uses must repeat that identifier.
std::vector<std::string> with_ids(const std::vector<std::string>& patterns,
                                  const std::vector<std::string>& actual) {
  std::map<std::string, std::string> ids;
  std::vector<std::string> out;
  // Goes by the patterns and not by the requests, so the result has as many lines as `patterns`
  // even when the road ended early. Callers rely on this when they cut off the first lines.
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    std::vector<std::string> parts = segments(patterns[i]);
    const std::vector<std::string> seen = i < actual.size() ? segments(actual[i]) : parts;
    std::string line;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      std::string& part = parts[k];
      if (part.size() > 2 && part.front() == '{' && part.back() == '}') {
        // The first use binds the name: "GET /v0/projects/{p}" against "GET /v0/projects/1001"
        // sets {p} to 1001, and a later request for project 1002 then differs from the expected
        // line. A place with no counterpart keeps its braces.
        if (!ids.count(part) && k < seen.size()) ids[part] = seen[k];
        part = ids.count(part) ? ids[part] : part;
      }
      line += (k == 0 ? "" : "/") + part;
    }
    out.push_back(line);
  }
  return out;
}

// A name in braces must fill a whole path segment, or with_ids does not replace it. These strings
// must also stay above kRoad, which is built from them at start-up in order of definition.
const std::string kProject = "/v0/projects/{p}";
const std::string kGeometry = kProject + "/geometries/{g}";
const std::string kMappings = "GET " + kGeometry + "/mappings?class=";
const std::string kSimulation = kProject + "/simulations/{s}";
const std::string kRun = kSimulation + "/runs/{r}";

// Every request of the whole road, in order.
const std::vector<std::string> kRoad = {
    "POST /v0/projects",
    "GET " + kProject,
    "PUT " + kProject,
    "POST /v0/storage",
    "PUT /storage/{st}",
    "POST " + kProject + "/geometryimports",
    "GET " + kGeometry,
    "PUT " + kGeometry,
    kMappings + "region&entities=Pump_Domain",
    kMappings + "region&values=Pump_Domain",
    kMappings + "region&entities=Impeller_Region",
    kMappings + "region&values=Impeller_Region",
    kMappings + "face&entities=Inlet",
    kMappings + "face&values=Inlet",
    kMappings + "face&entities=Outlet",
    kMappings + "face&values=Outlet",
    kMappings + "face&entities=Impeller_Walls",
    kMappings + "face&values=Impeller_Walls",
    kMappings + "face&entities=Casing_Walls",
    kMappings + "face&values=Casing_Walls",
    "POST " + kProject + "/simulations",
    "GET " + kSimulation,
    "PUT " + kSimulation,
    "POST " + kSimulation + "/check",
    "POST " + kSimulation + "/estimate",
    "POST " + kSimulation + "/runs",
    "GET " + kRun,
    "PUT " + kRun,
    "POST " + kRun + "/start",
    "GET " + kRun,
    "GET " + kRun + "/results",
};

// The segment after `collection` in a path: "/v0/projects/1001" and "projects" give "1001".
std::string id_after(const std::string& path, const std::string& collection) {
  const std::vector<std::string> parts = segments(path);
  // Stops one short of the end, so a collection that is the last segment, or is absent, gives an
  // empty string.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (parts[i] == collection) return parts[i + 1];
  }
  return {};
}

Reply failure(int status) {
  return Reply{.status = status,
               .body = R"({"severity": "ERROR", "code": "FAULT", "message": "scripted failure"})"};
}

Reply reply(std::string body) { return Reply{.status = 200, .body = std::move(body)}; }

// The service's estimate, complete and well formed, with the compute value as the variable part.
// The scenarios place the limit on it: 50.0 goes on and 50.01 ends the road. Since intervalMax is
// one higher, the passing case of 50.0 carries 51, which shows that the value is what counts.
Json estimate(double compute_value) {
  return Json{
      {"duration", {{"value", "PT20M"}, {"intervalMin", "PT10M"}, {"intervalMax", "PT30M"}}},
      {"computeResource",
       {{"type", "CPU_HOURS"},
        {"value", compute_value},
        {"intervalMin", 1.0},
        {"intervalMax", compute_value + 1}}},
      {"totalRunCount", 1}};
}

class BridgeE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template has to be a writable string, and the
    // changed text is the folder's name.
    std::string templ = (fs::temp_directory_path() / "bridge-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    temp_ = templ;
    // A browser that only notes the address it is given.
    write_file(browser(), "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + opened().string() + "'\n");
    // A newly written file is not executable, and the bridge could not start the script without
    // this.
    fs::permissions(browser(), fs::perms::owner_all);
  }
  void TearDown() override {
    // The overload with an error code does not throw, so a failed clean-up cannot turn into a test
    // failure.
    std::error_code ignored;
    fs::remove_all(temp_, ignored);
  }

  fs::path browser() const { return temp_ / "browser"; }
  // Exists only once the browser script has run. The script appends, so a second start would show
  // up as a second line.
  fs::path opened() const { return temp_ / "opened"; }

  // The bridge against `service`, with `extra` in its environment; its output never holds the
  // key.
  Outcome run(const TestService& service, const std::vector<std::string>& args,
              std::vector<std::string> extra = {}) {
    // Added to `extra` because environment() removes inherited variables with these names but lets
    // the given ones through.
    extra.insert(extra.end(),
                 {"QUORVANE_API_URL=" + service.api_url(), "QUORVANE_WEB_URL=" + service.base_url(),
                  "QUORVANE_CA_BUNDLE=" + service.ca_file(), "BROWSER=" + browser().string()});
    Outcome outcome = run_bridge(args, environment(extra));
    EXPECT_EQ(outcome.out.find(kKey), std::string::npos) << outcome.out;
    EXPECT_EQ(outcome.err.find(kKey), std::string::npos) << outcome.err;
    return outcome;
  }
  // The name "pump" makes the bridge look in `dir` for pump.qvx and pump.step, the two files that
  // the scenario folders vary.
  Outcome run_on(const TestService& service, const std::string& dir) {
    return run(service, {"-k", kKey, "-d", dir, "-n", "pump"});
  }

  fs::path temp_;
};

// A service that knows the sample geometry.
class PumpService : public TestService {
 public:
  PumpService() { set_entities(pump_entities()); }
};

TEST_F(BridgeE2eTest, WholeRoadSendsEveryRequestOnceInOrder) {
  PumpService service;
  const Outcome outcome = run_on(service, kExamples);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
  const std::vector<std::string> actual = lines(service.requests());
  EXPECT_EQ(actual, with_ids(kRoad, actual));
  // The order of requests alone does not show that they succeeded: a 422 on the estimate, for one,
  // leaves the road complete. Hence the check of each status.
  for (const RecordedRequest& r : service.requests()) {
    SCOPED_TRACE(r.method + " " + r.path);
    EXPECT_GE(r.status, 200);
    EXPECT_LT(r.status, 300);
  }
}

TEST_F(BridgeE2eTest, WholeRoadSendsTheExactBodies) {
  PumpService service;
  ASSERT_EQ(run_on(service, kExamples).status, 0);
  const auto requests = service.requests();
  // Has to be an assertion that stops the test, since the fixed indexes below are valid only on
  // the full road: 4 is the upload, 5 the import, 20 the new simulation, 25 the new run.
  ASSERT_EQ(lines(requests), with_ids(kRoad, lines(requests)));

  EXPECT_EQ(requests[0].body,
            R"({"name": "pump", "description": "Automated Quorvane simulation via Brimsel )"
            R"(Export", "measurementSystem": "SI"})");
  // Taken from the upload's own path, so the import body must name the same storage that received
  // the file.
  const std::string storage_id = id_after(requests[4].path, "storage");
  EXPECT_EQ(requests[5].body,
            R"({"name": "pump.step", "location": {"storageId": ")" + storage_id +
                R"("}, "format": "STEP", "inputUnit": "m", "options": {"facetSplit": false, )"
                R"("sewing": false, "improve": true, "optimizeForLBMSolver": false}})");

  const std::string geometry_id = id_after(requests[6].path, "geometries");
  // The expected text comes from the bridge's own parser and builder, given the geometry
  // identifier of this run. The comparison shows that their result is sent byte for byte.
  const std::string spec = quorvane_sdk::to_json_text(build_simulation_spec(
      parse_configuration_file(kExamples, "pump"), geometry_id, pump_names()));
  EXPECT_EQ(requests[20].body, spec);
  // Read back and written back: the same spec in the same key order, its whole numbers in
  // fractional fields now written as fractions.
  EXPECT_EQ(Json::parse(requests[22].body), Json::parse(spec));
  EXPECT_NE(requests[22].body.find(R"("fineness": 5.0)"), std::string::npos);
  EXPECT_EQ(requests[25].body, R"({"name": "Run 1 - Design Point"})");
  for (std::size_t i : {0, 5, 20, 25}) {
    SCOPED_TRACE(lines(requests)[i]);
    EXPECT_EQ(requests[i].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[i].header("X-API-KEY"), kKey);
  }
}

TEST_F(BridgeE2eTest, UploadSendsTheFileUnchangedWithoutTheKey) {
  PumpService service;
  ASSERT_EQ(run_on(service, kExamples).status, 0);
  const auto requests = service.requests();
  ASSERT_EQ(lines(requests), with_ids(kRoad, lines(requests)));
  const RecordedRequest& upload = requests[4];
  const std::string bytes = read_file(fs::path(kExamples) / "pump.step");
  // read_file gives an empty string for a missing file, which would match an empty upload and let
  // the test pass for nothing.
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(upload.body, bytes);
  EXPECT_EQ(service.upload(id_after(upload.path, "storage")), bytes);
  EXPECT_EQ(upload.header("Content-Type"), "application/octet-stream");
  // nullopt means that the header is absent, not just empty. The key belongs to the API calls and
  // must not travel to the signed storage address.
  EXPECT_EQ(upload.header("X-API-KEY"), std::nullopt);
  EXPECT_EQ(upload.header("User-Agent"), std::nullopt);
  EXPECT_EQ(upload.header("Accept"), std::nullopt);
  EXPECT_NE(upload.query, "");  // the signed address as the service gave it
}

TEST_F(BridgeE2eTest, BrowserGetsTheWorkbenchPageOfTheProject) {
  PumpService service;
  ASSERT_EQ(run_on(service, kExamples).status, 0);
  const auto requests = service.requests();
  ASSERT_GE(requests.size(), 2u);
  const std::string project_id = id_after(requests[1].path, "projects");
  ASSERT_NE(project_id, "");
  // run_bridge returns only after the browser script has closed its streams, so the note is
  // complete by now. Equality with a single line also proves that the page was opened once.
  EXPECT_EQ(read_file(opened()), service.base_url() + "/workbench/?pid=" + project_id + "\n");
}

// How a service is arranged, whether the pipeline then fails, and the place on the road of the
// last request (-1: none at all).
struct Scenario {
  std::string name;
  // May be null, which leaves the service as PumpService sets it up.
  std::function<void(TestService&)> arrange;
  // Decides only whether the warning is expected on stderr; the exit status is 0 in both cases.
  bool fails;
  int last;
  std::string dir = kExamples;
};

TEST_F(BridgeE2eTest, EachStageEndsTheRoadWhereItsOutcomeArises) {
  const fs::path missing = temp_ / "missing";
  fs::create_directory(missing);
  const fs::path malformed = temp_ / "malformed";
  fs::create_directory(malformed);
  const fs::path folder_geometry = temp_ / "folder_geometry";
  // Creates a folder where the geometry file should be. The export still parses, so the project
  // and the storage are created and the road ends at index 3, before any upload.
  fs::create_directories(folder_geometry / "pump.step");
  fs::copy_file(fs::path(kExamples) / "pump.qvx", folder_geometry / "pump.qvx");
  // The elements are never closed, so the XML is not well formed. A good geometry file beside it
  // leaves the export as the cause of the failure.
  write_file(malformed / "pump.qvx", "<BrimselExport><FluidZone Frame=\"Static\">");
  write_file(malformed / "pump.step", read_file(fs::path(kExamples) / "pump.step"));
  const auto without = [](std::string selection) {
    return [selection](TestService& s) {
      // Works on a fresh copy of the table, removing entities that carry the selection either as
      // their own name or as the value of their first attribute.
      std::vector<Entity> entities = pump_entities();
      std::erase_if(entities, [&](const Entity& e) {
        return e.entity == selection ||
               (!e.attributes.empty() && e.attributes.front().second == selection);
      });
      s.set_entities(entities);
    };
  };
  const auto doubled = [](std::string selection) {
    return [selection](TestService& s) {
      std::vector<Entity> entities = pump_entities();
      // Adds one face with the same Selection value, so that the lookup by value finds two where
      // one is needed.
      entities.push_back(Entity{.name = "B1_TE99",
                                .entity_class = "face",
                                .body = "Pump_Domain",
                                .entity = "Face 99",
                                .attributes = {{"Selection", selection}}});
      s.set_entities(entities);
    };
  };
  // An import reply that names a geometry although the import did not finish; "1001" is the
  // first project of a fresh service.
  const auto ended_import = [](std::string status) {
    return [status](TestService& s) {
      const Json body{{"geometryImportId", "gi-1"}, {"status", status}, {"geometryId", "geo-1"}};
      s.script("POST", "/v0/projects/1001/geometryimports",
               {Reply{.status = 201, .body = body.dump()}});
    };
  };
  const int end = static_cast<int>(kRoad.size()) - 1;
  // The last column is an index into kRoad. For the flow domain it is 9, since the lookup by
  // entity (8) and the lookup by value (9) are both sent before the failure.
  const std::vector<Scenario> scenarios = {
      {"export missing", nullptr, true, -1, missing.string()},
      {"export malformed", nullptr, true, -1, malformed.string()},
      {"geometry path is a folder", nullptr, true, 3, folder_geometry.string()},
      {"flow domain matches nothing", without("Pump_Domain"), true, 9},
      {"outlet matches nothing", without("Outlet"), true, 15},
      {"inlet matches two faces", doubled("Inlet"), true, 13},
      {"rotating walls match nothing", without("Impeller_Walls"), false, end},
      {"check entry ERROR",
       [](TestService& s) {
         // One ERROR among milder entries is enough to end the road, whatever its position.
         s.set_check_severities({"INFO", "ERROR", "WARNING"});
       },
       true, 23},
      {"check entries below ERROR",
       [](TestService& s) {
         s.set_check_severities({"INFO", "SUCCESS", "WARNING"});
       },
       false, end},
      {"check reply without entries",
       [](TestService& s) {
         s.fail(Operation::kCheckSimulationSetup, reply(R"({"severity": "INFO"})"));
       },
       true, 23},
      {"static walls reply without _embedded",
       [](TestService& s) {
         // Ten lookups succeed first. They start at index 8, so the eleventh, which gets this
         // reply, is at 18.
         s.fail(Operation::kGetGeometryMappings, reply(R"({"_meta": {"total": 0}})"), 10);
       },
       true, 18},
      {"estimate without intervalMax",
       [](TestService& s) {
         Json body = estimate(2.0);
         body["duration"].erase("intervalMax");
         s.set_estimate_reply(body);
       },
       true, 24},
      {"estimate whose intervalMax is no duration",
       [](TestService& s) {
         Json body = estimate(2.0);
         body["duration"]["intervalMax"] = "30 minutes";
         s.set_estimate_reply(body);
       },
       true, 24},
      {"estimate above 50.0", [](TestService& s) { s.set_estimate_reply(estimate(50.01)); }, true,
       24},
      {"estimate of 50.0", [](TestService& s) { s.set_estimate_reply(estimate(50.0)); }, false,
       end},
      {"estimate refused with 422",
       [](TestService& s) { s.fail(Operation::kEstimateSimulationSetup, failure(422)); }, false,
       end},
      {"estimate refused with 500",
       [](TestService& s) { s.fail(Operation::kEstimateSimulationSetup, failure(500)); }, true, 24},
      {"run ends FAILED", [](TestService& s) { s.set_run_statuses({"FAILED"}); }, false, end},
      {"run ends CANCELED", [](TestService& s) { s.set_run_statuses({"CANCELED"}); }, false, end},
      {"import ends FAILED", [](TestService& s) { s.set_import_statuses({"FAILED"}); }, true, 5},
      {"import ends FAILED with a geometry", ended_import("FAILED"), true, 5},
      {"import ends CANCELED with a geometry", ended_import("CANCELED"), true, 5},
  };
  for (const Scenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.name);
    PumpService service;
    if (scenario.arrange) scenario.arrange(service);
    const Outcome outcome = run_on(service, scenario.dir);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, scenario.fails ? kWarning : "");
    const std::vector<std::string> actual = lines(service.requests());
    const std::vector<std::string> road = with_ids(kRoad, actual);
    // With last = 5 this keeps the first six lines; with -1 the range is empty, so not a single
    // request may have been sent.
    EXPECT_EQ(actual, std::vector<std::string>(road.begin(), road.begin() + (scenario.last + 1)));
  }
}

TEST_F(BridgeE2eTest, RefusedRequestAtAnyStageEndsTheRoadThere) {
  const struct {
    Operation op;
    // Needed where an operation occurs more than once on the road: eleven mapping lookups that
    // succeed from index 8 on put the failure at 19.
    std::size_t after;  // calls that succeed first
    int last;
  } cases[] = {
      {Operation::kCreateProject, 0, 0},
      {Operation::kGetProject, 0, 1},
      {Operation::kUpdateProject, 0, 2},
      {Operation::kCreateStorage, 0, 3},
      {Operation::kUploadFile, 0, 4},
      {Operation::kImportGeometry, 0, 5},
      {Operation::kGetGeometry, 0, 6},
      {Operation::kUpdateGeometry, 0, 7},
      {Operation::kGetGeometryMappings, 0, 8},
      {Operation::kGetGeometryMappings, 11, 19},  // the static walls, whose names go unused
      {Operation::kCreateSimulation, 0, 20},
      {Operation::kGetSimulation, 0, 21},
      {Operation::kUpdateSimulation, 0, 22},
      {Operation::kCheckSimulationSetup, 0, 23},
      {Operation::kEstimateSimulationSetup, 0, 24},
      {Operation::kCreateSimulationRun, 0, 25},
      {Operation::kGetSimulationRun, 0, 26},
      {Operation::kUpdateSimulationRun, 0, 27},
      {Operation::kStartSimulationRun, 0, 28},
      {Operation::kGetSimulationRun, 1, 29},  // the status after the start
      {Operation::kGetSimulationRunResults, 0, 30},
  };
  for (const auto& c : cases) {
    PumpService service;
    service.fail(c.op, failure(500), c.after);
    const Outcome outcome = run_on(service, kExamples);
    const auto requests = service.requests();
    const std::vector<std::string> actual = lines(requests);
    SCOPED_TRACE(kRoad[static_cast<std::size_t>(c.last)]);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, kWarning);
    const std::vector<std::string> road = with_ids(kRoad, actual);
    // Equality with the shortened road also rules out a retry, which would add a second line for
    // the refused request.
    EXPECT_EQ(actual, std::vector<std::string>(road.begin(), road.begin() + (c.last + 1)));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().status, 500);
  }
}

TEST_F(BridgeE2eTest, ServiceThatStopsAnsweringEndsTheRoadInTheWarning) {
  PumpService service;
  // The reply is held back for three seconds while the bridge runs with a stall timeout of one, so
  // the bridge gives up first. The service has recorded the request by then, which is why two
  // lines are expected.
  service.fail(Operation::kGetProject, Reply{.body = "{}", .delay = std::chrono::seconds(3)});
  const Outcome outcome =
      run(service, {"-k", kKey, "-d", kExamples, "-n", "pump"}, {"QUORVANE_STALL_TIMEOUT=1"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, kWarning);
  const std::vector<std::string> actual = lines(service.requests());
  const std::vector<std::string> road = with_ids(kRoad, actual);
  EXPECT_EQ(actual, std::vector<std::string>(road.begin(), road.begin() + 2));
}

TEST_F(BridgeE2eTest, MissingOptionsOrEmptyKeyStopBeforeAnyRequest) {
  // One service can serve all the cases, since none of them may send a request.
  PumpService service;
  const struct {
    std::vector<std::string> args;
    std::string report;
  } cases[] = {
      {{}, "Missing arguments"},
      {{"-k", kKey, "-d", kExamples}, "Missing arguments"},
      {{"-d", kExamples, "-n", "pump"}, "Missing arguments"},
      {{"--key=" + std::string(kKey), "--name=pump"}, "Missing arguments"},
      {{"-k", "", "-d", kExamples, "-n", "pump"}, "Invalid API-Key"},
      {{"--key=", "--dir=" + kExamples, "--name=pump"}, "Invalid API-Key"},
  };
  for (const auto& c : cases) {
    std::string trace;
    // The brackets make an empty argument visible in the trace.
    for (const std::string& a : c.args) trace += "[" + a + "] ";
    SCOPED_TRACE(trace);
    const Outcome outcome = run(service, c.args);
    // Wrong arguments give a non-zero status and a report of their own, unlike a failure in the
    // pipeline, which exits with 0 and the general warning.
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find(c.report), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.err.find("Quorvane API-Error"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(service.requests().empty());
    EXPECT_FALSE(fs::exists(opened()));
  }
}

}  // namespace
}  // namespace brimsel2quorvane
