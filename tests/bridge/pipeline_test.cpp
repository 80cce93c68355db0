// The pipeline in process on a fake clock: paged lookups, the lookup rules, and both waits.
#include "Brimsel2Quorvane/pipeline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Brimsel2Quorvane/export.h"
#include "Brimsel2Quorvane/setup.h"
#include "bridge/fake_time.h"
#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "support/test_service.h"

namespace brimsel2quorvane {
namespace {

using quorvane_sdk::testing::Entity;
using quorvane_sdk::testing::Operation;
using quorvane_sdk::testing::RecordedRequest;
using quorvane_sdk::testing::Reply;
using quorvane_sdk::testing::TestService;
using Json = nlohmann::ordered_json;
using std::chrono::seconds;

// Most tests here run the whole pipeline against a TestService in the same process; the others
// call its lookup and limit helpers directly. A Rig ties together the service, a client aimed at
// it, a browser that only records and one FakeTime. A test scripts the service's replies first,
// then calls run_sample(), and judges the run by the requests, call counts and sleeps left behind.
// The script has to come before the run, because run_sample() goes through the whole pipeline in
// one call.
const std::string kExamples = QUORVANE_EXAMPLES_DIR;

// Keeps the address instead of opening a page, so that a pipeline run starts no real browser.
class RecordingBrowser : public Browser {
 public:
  void open(const std::string& url) override { opened.push_back(url); }
  std::vector<std::string> opened;
};

// The Selection attribute carries the value that a lookup such as values=Impeller_Walls asks for.
// Several faces may share one selection, as w1 to w3 do.
Entity face(std::string name, std::string selection) {
  return Entity{.name = std::move(name),
                .entity_class = "face",
                .body = "Pump_Domain",
                .entity = "Face",
                .attributes = {{"Selection", std::move(selection)}}};
}

// The sample export's selections: two regions by entity name, the faces by attribute value.
std::vector<Entity> pump_entities() {
  // The regions have no Selection and differ by entity name; the faces all have the entity name
  // "Face", so only their selection tells them apart.
  return {Entity{.name = "r1", .entity_class = "region", .entity = "Pump_Domain"},
          Entity{.name = "r2", .entity_class = "region", .entity = "Impeller_Region"},
          face("f_in", "Inlet"),
          face("f_out", "Outlet"),
          face("w1", "Impeller_Walls"),
          face("w2", "Impeller_Walls"),
          face("w3", "Impeller_Walls"),
          face("s1", "Casing_Walls")};
}

// A fresh service that knows the sample geometry, a client for it, and fake time.
struct Rig {
  Rig() {
    service.set_entities(pump_entities());
    auto configuration = std::make_shared<quorvane_sdk::Configuration>();
    // Address and CA file both come from this Rig's own service, so each test talks to its own
    // instance.
    configuration->host = service.api_url();
    configuration->api_key["X-API-KEY"] = "pipeline-key";
    configuration->ssl_ca_cert = service.ca_file();
    client = std::make_shared<quorvane_sdk::ApiClient>(configuration);
  }
  void run_sample() {
    // The same FakeTime fills both time places of the context, so a sleep moves the very clock
    // that the limits are measured on.
    run(kExamples, "pump", PipelineContext{client, browser, service.base_url(), time, time});
  }

  // Declared first and so destroyed last: the Rig lets go of its client before the service goes
  // away.
  TestService service;
  std::shared_ptr<quorvane_sdk::ApiClient> client;
  RecordingBrowser browser;
  FakeTime time;
};

TEST(PipelineTest, LookupsReadEveryPageOfTheirMappings) {
  Rig rig;
  // Three faces share Impeller_Walls, so pages of two split them into w1, w2 and w3. A lookup that
  // stopped after one page would lose w3.
  rig.service.set_page_size(2);
  rig.run_sample();
  const auto requests = rig.service.requests();
  std::vector<std::string> wall_queries;
  std::string spec;
  for (const RecordedRequest& r : requests) {
    if (r.query.find("values=Impeller_Walls") != std::string::npos) wall_queries.push_back(r.query);
    if (r.method == "POST" && r.path.ends_with("/simulations")) spec = r.body;
  }
  // Comparing the whole list also shows that page 2 repeats the filters and that no third page is
  // asked for.
  EXPECT_EQ(wall_queries, (std::vector<std::string>{"class=face&values=Impeller_Walls",
                                                    "page=2&class=face&values=Impeller_Walls"}));
  // The next line reads the seventh request, so stop here if there are fewer.
  ASSERT_GT(requests.size(), 6u);
  // The id is the last path segment: a path ending in "/abc" gives "abc". The index 6 counts the
  // requests before it, so a request added earlier in the pipeline shifts it.
  const std::string geometry_id = requests[6].path.substr(requests[6].path.rfind('/') + 1);
  // The expected body comes from the same builder that the pipeline uses, so this checks the ids
  // found by the lookups; setup_test.cpp pins the layout.
  EXPECT_EQ(spec, quorvane_sdk::to_json_text(build_simulation_spec(
                      parse_configuration_file(kExamples, "pump"), geometry_id,
                      {.flow_domain = "r1",
                       .rotating_region = "r2",
                       .inlet = "f_in",
                       .outlet = "f_out",
                       .rotating_walls = {"w1", "w2", "w3"}})));
}

// A single name comes from a list that holds exactly one, the entity list being asked first. For
// several names a list of two or more wins, again entities first; failing that, whichever list has
// its one name.
TEST(PipelineTest, LookupsChooseByTheSizesOfBothLists) {
  const struct {
    std::vector<std::string> by_entity, by_value;
    std::optional<std::string> single;  // nothing: "Could not find entity name"
    std::vector<std::string> multiple;
  } cases[] = {
      {{"e1"}, {"v1", "v2"}, "e1", {"v1", "v2"}},
      {{"e1", "e2"}, {"v1"}, "v1", {"e1", "e2"}},
      {{}, {"v1", "v2"}, std::nullopt, {"v1", "v2"}},
      {{"e1", "e2", "e3"}, {"v1", "v2", "v3", "v4", "v5"}, std::nullopt, {"e1", "e2", "e3"}},
      {{}, {}, std::nullopt, {}},
      // A selection of one face keeps its face, the entity list's first.
      {{"e1"}, {}, "e1", {"e1"}},
      {{}, {"v1"}, "v1", {"v1"}},
      {{"e1"}, {"v1"}, "e1", {"e1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.by_entity) + " " +
                 ::testing::PrintToString(c.by_value));
    const FoundNames found{c.by_entity, c.by_value};
    if (c.single) {
      EXPECT_EQ(single_entity_name(found), *c.single);
    } else {
      // The inner catch checks the text and throws again, because EXPECT_THROW must still see the
      // exception leave the block.
      EXPECT_THROW(
          {
            try {
              single_entity_name(found);
            } catch (const PipelineError& e) {
              EXPECT_STREQ(e.what(), "Could not find entity name");
              throw;
            }
          },
          PipelineError);
    }
    EXPECT_EQ(multiple_entity_names(found), c.multiple);
  }
}

TEST(PipelineTest, ImportGoesOnOnlyWhenItFinishesAfterItsWait) {
  for (const std::string end : {"FINISHED", "FAILED", "CANCELED"}) {
    SCOPED_TRACE(end);
    Rig rig;
    // QUEUED answers the start of the import and each later status answers one read, which makes
    // two sleeps and two reads.
    rig.service.set_import_statuses({"QUEUED", "RUNNING", end});
    if (end == "FINISHED") {
      EXPECT_NO_THROW(rig.run_sample());
    } else {
      EXPECT_THROW(rig.run_sample(), PipelineError);
      // The last request is still an import read, so nothing was sent after the failure.
      EXPECT_NE(rig.service.requests().back().path.find("/geometryimports/"), std::string::npos);
    }
    EXPECT_EQ(rig.time.sleeps, (std::vector<seconds>{seconds(10), seconds(10)}));
    EXPECT_EQ(rig.service.calls(Operation::kGetGeometryImport), 2u);
    EXPECT_EQ(rig.service.calls(Operation::kGetGeometry), end == "FINISHED" ? 1u : 0u);
  }
}

TEST(PipelineTest, RunThatEndsAfterItsWaitHasItsResultsReadOnce) {
  Rig rig;
  // Unlike a failed import, a run that ends as FAILED does not throw: the pipeline goes on and
  // reads the results.
  rig.service.set_run_statuses({"QUEUED", "RUNNING", "FAILED"});
  rig.run_sample();
  EXPECT_EQ(rig.time.sleeps, (std::vector<seconds>{seconds(45), seconds(45)}));
  EXPECT_EQ(rig.service.calls(Operation::kGetSimulationRunResults), 1u);
  EXPECT_TRUE(rig.service.requests().back().path.ends_with("/results"));
}

TEST(PipelineTest, RunWaitEndsAtTheEstimatePlusMarginOrAtTheLimitWithoutEstimate) {
  // The limit follows intervalMax: PT1H is 3600 s, and 1800 s of margin make 5400 s. PT40M would
  // give 4200 s.
  const Json estimate = Json::parse(R"({
    "duration": {"value": "PT40M", "intervalMin": "PT20M", "intervalMax": "PT1H"},
    "computeResource": {"type": "CPU_HOURS", "value": 3.0, "intervalMin": 2.0, "intervalMax": 4.0}
  })");
  const struct {
    const char* name;
    bool refused;
    seconds limit;
  } cases[] = {{"estimate PT1H", false, seconds(5400)}, {"refused with 422", true, seconds(3600)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // A single scripted status is repeated for every read, so the run never ends.
    rig.service.set_run_statuses({"RUNNING"});
    rig.service.set_estimate_reply(estimate);
    if (c.refused) rig.service.fail(Operation::kEstimateSimulationSetup, Reply{.status = 422});
    EXPECT_THROW(rig.run_sample(), TimeoutError);
    // The first test after the limit fails: one interval more than fit into it.
    EXPECT_EQ(rig.time.elapsed, c.limit + seconds(45));
    // The read back, the read after the start, and one after each sleep.
    EXPECT_EQ(rig.service.calls(Operation::kGetSimulationRun),
              2 + static_cast<std::size_t>(c.limit / seconds(45)) + 1);
    EXPECT_EQ(rig.service.calls(Operation::kGetSimulationRunResults), 0u);
  }
}

TEST(PipelineTest, TransferLimitsAreGenerousUnlessTheEnvironmentSetsThem) {
  struct Case {
    std::optional<std::string> connect;
    std::optional<std::string> stall;
    seconds want_connect;
    seconds want_stall;
  };
  // Text that is empty, not a number, negative or too large falls back to the default instead of
  // failing.
  const Case cases[] = {{std::nullopt, std::nullopt, seconds(30), seconds(120)},
                        {"2", "1", seconds(2), seconds(1)},
                        {"", "soon", seconds(30), seconds(120)},
                        {"-5", "99999999999", seconds(30), seconds(120)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.connect.value_or("unset") + " " + c.stall.value_or("unset"));
    const auto limits = transfer_limits([&](const char* name) {
      return std::string(name) == "QUORVANE_CONNECT_TIMEOUT" ? c.connect : c.stall;
    });
    EXPECT_EQ(limits.connect_timeout, c.want_connect);
    EXPECT_EQ(limits.low_speed_time, c.want_stall);
    // The environment changes only the stall time; the speed that counts as stalled stays at 1.
    EXPECT_EQ(limits.low_speed_limit, 1);
  }
}

}  // namespace
}  // namespace brimsel2quorvane
