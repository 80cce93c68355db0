// The README's examples run against the local test service.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "examples/examples.h"
#include "quorvane_sdk/api/simulations_api.h"
#include "quorvane_sdk/models/simulation.h"
#include "support/test_service.h"

namespace {

using quorvane_sdk::testing::Operation;
using quorvane_sdk::testing::RecordedRequest;
using quorvane_sdk::testing::TestService;
using Json = nlohmann::ordered_json;

// Runs the example functions against a local TestService and then looks at both sides: what the
// example returned, and what the service stored or recorded. The fixture gives the service and the
// client the same key, so the calls are authorised, and its requests() helper filters the recorded
// traffic by method and path. Tests cover creating and listing projects, uploading and importing a
// file, sending a simulation, and reading a refusal.
constexpr const char* kKey = "key-123";

class ReadmeExamplesTest : public ::testing::Test {
 protected:
  ReadmeExamplesTest() { service_.set_api_key(kKey); }

  // The requests of `method` under `path_prefix`, in arrival order.
  std::vector<RecordedRequest> requests(const std::string& method, const std::string& path_prefix) {
    std::vector<RecordedRequest> out;
    for (const RecordedRequest& r : service_.requests()) {
      // rfind with position 0 is a prefix test. "/v0/projects" therefore also matches
      // "/v0/projects/7/geometryimports", so a caller must pass a method and prefix narrow enough
      // for its count.
      if (r.method == method && r.path.rfind(path_prefix, 0) == 0) out.push_back(r);
    }
    return out;
  }

  TestService service_;
  // Built from the service's address and CA file, so it must stay declared after service_: members
  // are initialised in declaration order.
  std::shared_ptr<quorvane_sdk::ApiClient> client_ =
      make_client(service_.api_url(), service_.ca_file(), kKey);
};

TEST_F(ReadmeExamplesTest, CreatesAProjectWithTheNameAndDescriptionThatTheServiceRequires) {
  const std::string id = create_project(client_, "Pump");
  const auto stored = service_.project(id);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->at("name"), "Pump");
  EXPECT_TRUE(stored->at("description").is_string());
  const auto sent = requests("POST", "/v0/projects");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].header("X-API-KEY"), kKey);
}

TEST_F(ReadmeExamplesTest, ListsProjectsPageByPageFromTheFirst) {
  std::vector<std::string> created;
  // With 10 projects a page, 21 makes two full pages and a third with one entry, so the listing
  // has to go on past a full page and stop at a short one.
  for (int i = 1; i <= 21; ++i) {
    created.push_back("P" + std::to_string(i));
    create_project(client_, created.back());
  }
  EXPECT_EQ(project_names(client_), created);
  std::vector<std::string> queries;
  for (const RecordedRequest& r : requests("GET", "/v0/projects")) queries.push_back(r.query);
  EXPECT_EQ(queries,
            (std::vector<std::string>{"limit=10&page=1", "limit=10&page=2", "limit=10&page=3"}));
}

TEST_F(ReadmeExamplesTest, UploadsTheFileWithoutTheKeyAndImportsIt) {
  const std::string path = std::string(QUORVANE_SOURCE_DIR) + "/examples/pump.step";
  // Binary mode keeps line ends as they are, because the uploaded body is compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const std::string project = create_project(client_, "Pump");
  service_.set_import_statuses({"QUEUED", "FINISHED"});
  const std::string geometry = import_step_file(client_, project, path);
  EXPECT_FALSE(geometry.empty());

  const auto uploads = requests("PUT", "/storage/");
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].status, 200);
  EXPECT_EQ(uploads[0].body, bytes.str());
  // The upload goes to a storage URL and not to the API, so the API key must not travel with it.
  EXPECT_FALSE(uploads[0].header("X-API-KEY"));
  const auto imports = requests("POST", "/v0/projects/" + project + "/geometryimports");
  ASSERT_EQ(imports.size(), 1u);
  const Json request = Json::parse(imports[0].body);
  EXPECT_EQ(request.at("format"), "STEP");
  EXPECT_EQ(request.at("inputUnit"), "m");
  EXPECT_EQ(request.at("options"), Json::parse(R"({"facetSplit": false, "sewing": false,
      "improve": true, "optimizeForLBMSolver": false})"));
  // Two statuses but a single status read: QUEUED is used up by the reply that creates the import,
  // and the first poll gets FINISHED.
  EXPECT_EQ(service_.calls(Operation::kGetGeometryImport), 1u);

  service_.set_import_statuses({"FAILED"});
  // EXPECT_THROW looks only at the type, so the inner handler checks the message first and throws
  // the same exception on.
  EXPECT_THROW(
      {
        try {
          import_step_file(client_, project, path);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "the geometry import ended FAILED");
          throw;
        }
      },
      std::runtime_error);
}

TEST_F(ReadmeExamplesTest, SimulationSpecCarriesItsInletToTheService) {
  const std::string project = create_project(client_, "Pump");
  quorvane_sdk::api::SimulationsApi simulations(client_);
  const auto created =
      simulations.create_simulation(project, pump_simulation("geo-7", "B1_TE12")).value();
  const auto stored = service_.simulation(created.simulation_id().value());
  // Stops here when nothing was stored, since the next line dereferences the result.
  ASSERT_TRUE(stored);
  const Json spec = Json::parse(*stored);
  EXPECT_EQ(spec.at("geometryId"), "geo-7");
  const Json& inlet = spec.at("model").at("boundaryConditions").at(0);
  EXPECT_EQ(inlet.at("name"), "Pressure Inlet");
  EXPECT_EQ(inlet.at("topologicalReference").at("entities"), Json::array({"B1_TE12"}));
  // The pressure of 0 must be present in the stored spec: zero is a real value and must not be
  // dropped as if it were unset.
  EXPECT_EQ(inlet.at("gaugePressure").at("value"),
            Json::parse(R"({"value": {"type": "CONSTANT", "value": 0}, "unit": "Pa"})"));
}

TEST_F(ReadmeExamplesTest, ReadsTheStatusAndBodyOfARefusal) {
  // The refusal comes back as text with the body exactly as the service sent it, key order
  // included.
  EXPECT_EQ(project_name_or_refusal(client_, "4242"),
            R"(refused with 404: {"severity":"ERROR","code":"NOT_FOUND",)"
            R"("message":"project 4242 not found"})");
  // The same function returns the bare name when the project exists.
  EXPECT_EQ(project_name_or_refusal(client_, create_project(client_, "Pump")), "Pump");
}

}  // namespace
