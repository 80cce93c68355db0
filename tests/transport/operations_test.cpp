// The endpoint operations as a peer sees them: one representative operation of every group,
// the return forms, and the parameter checks with their texts.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "quorvane_sdk/api.h"
#include "quorvane_sdk/models/geometry_import_request.h"
#include "quorvane_sdk/models/geometry_import_request_location.h"
#include "quorvane_sdk/models/project.h"
#include "quorvane_sdk/models/table_import_request.h"
#include "quorvane_sdk/models/user_signup_request.h"
#include "support/test_service.h"

namespace quorvane_sdk {
namespace {

using testing::Reply;
using testing::TestService;

// Builds a client that trusts the service's certificate and carries the key "k". Client-side
// checks are off unless asked for, so the wire tests see values exactly as the operations send
// them.
std::shared_ptr<ApiClient> client_for(const TestService& service, bool validation = false) {
  auto c = std::make_shared<Configuration>();
  c->host = service.api_url();
  c->ssl_ca_cert = service.ca_file();
  c->api_key["X-API-KEY"] = "k";
  c->client_side_validation = validation;
  return std::make_shared<ApiClient>(c);
}

// Each row makes one call and states the request it must produce. The reply is "{}" throughout,
// enough for the calls to return, so what is judged here is the outgoing side.
TEST(OperationsTest, EveryGroupOnTheWire) {
  TestService service;
  auto client = client_for(service);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* method;
    const char* path;
    const char* query;
    const char* body;
    // Whether the request must carry an Accept header; its value is not compared.
    bool accept;
    bool content_type;
  };
  // The lambdas capture `client` by reference and run later, in the loop. Several rows pin down
  // defaults: a mesh operation without a version sends meshingSpecSchemaVersion=2.0, a project
  // without a measurement system is sent with "SI", and an empty TableImportRequest becomes "{}"
  // while an optional body left out sends no bytes at all.
  const Case cases[] = {
      {"folders",
       [&] {
         // The blank in "f 1" must become %20 in the path, and the plus of "+name" must become %2B
         // in the query, where a bare plus can be read as a blank.
         api::FoldersApi(client).list_folders_in_folder("s1", "f 1",
                                                        {.limit = 10, .sort = "+name"});
       },
       "GET", "/v0/spaces/s1/folders/f%201/content/folders", "limit=10&sort=%2Bname", "", true,
       false},
      {"folders, no Accept declared", [&] { api::FoldersApi(client).delete_folder("s1", "f1"); },
       "DELETE", "/v0/spaces/s1/folders/f1", "", "", false, false},
      {"geometries",
       [&] {
         // A list is sent by repeating its key, here entities=a&entities=b. The field `_class` has
         // its underscore because `class` is a C++ keyword; on the wire it is plain `class`.
         api::GeometriesApi(client).get_geometry_mappings(
             "1", "g", {._class = "face", .entities = std::vector<std::string>{"a", "b"}});
       },
       "GET", "/v0/projects/1/geometries/g/mappings", "class=face&entities=a&entities=b", "", true,
       false},
      {"geometry imports",
       [&] {
         // Bodies are compared as text, so the order of the keys counts as well as their wire
         // names: storage_id has to appear as storageId, and location between name and format.
         api::GeometryImportsApi(client).import_geometry(
             "1", models::GeometryImportRequest(
                      {.name = "pump.step",
                       .location = models::GeometryImportRequestLocation({.storage_id = "st"}),
                       .format = "STEP"}));
       },
       "POST", "/v0/projects/1/geometryimports", "",
       R"({"name": "pump.step", "location": {"storageId": "st"}, "format": "STEP"})", true, true},
      {"materials, optional body left out",
       [&] { api::MaterialsApi(client).create_material_group(); }, "POST", "/v0/materialgroups", "",
       "", true, true},
      {"mesh operations, default version",
       [&] { api::MeshOperationsApi(client).get_mesh_operation("1", "m"); }, "GET",
       "/v0/projects/1/meshoperations/m", "meshingSpecSchemaVersion=2.0", "", true, false},
      {"meshes", [&] { api::MeshesApi(client).get_meshes("1", {.page = 2}); }, "GET",
       "/v0/projects/1/meshes", "page=2", "", true, false},
      {"project permissions",
       [&] { api::ProjectPermissionsApi(client).get_requester_project_permissions("1"); }, "GET",
       "/v0/permissions/projects/1/requester", "", "", true, false},
      {"projects",
       [&] { api::ProjectsApi(client).create_project(models::Project({.name = "Pump"})); }, "POST",
       "/v0/projects", "", R"({"name": "Pump", "measurementSystem": "SI"})", true, true},
      {"space permissions", [&] { api::SpacePermissionsApi(client).list_space_permissions("s"); },
       "GET", "/v0/permissions/spaces/s", "", "", true, false},
      {"spaces", [&] { api::SpacesApi(client).get_user_spaces(); }, "GET", "/v0/spaces", "", "",
       true, false},
      {"users",
       [&] { api::UsersApi(client).signup_user(models::UserSignupRequest({.email = "a@b.c"})); },
       "POST", "/v0/users", "", R"({"email": "a@b.c"})", true, true},
      {"simulations, POST without body",
       [&] { api::SimulationsApi(client).check_simulation_setup("1", "s"); }, "POST",
       "/v0/projects/1/simulations/s/check", "", "", true, false},
      {"simulation runs",
       [&] { api::SimulationRunsApi(client).start_simulation_run("1", "s", "r"); }, "POST",
       "/v0/projects/1/simulations/s/runs/r/start", "", "", true, false},
      {"reports", [&] { api::ReportsApi(client).get_reports("1", {.limit = 100}); }, "GET",
       "/v0/projects/1/reports", "limit=100", "", true, false},
      {"storage", [&] { api::StorageApi(client).create_storage(); }, "POST", "/v0/storage", "", "",
       true, false},
      {"table imports",
       [&] { api::TableImportsApi(client).import_table("1", models::TableImportRequest()); },
       "POST", "/v0/projects/1/tableimports", "", "{}", true, true},
      {"wind", [&] { api::WindApi(client).get_wind_data("52.5", "13.4"); }, "GET", "/v0/winddata",
       "latitude=52.5&longitude=13.4", "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service.script(c.method, c.path, {Reply{200, "{}"}});
    // A call that throws ends the whole test here, not just its row.
    ASSERT_NO_THROW(c.call());
    // Taking the requests also empties the service's record, which is why each row can expect
    // exactly one.
    const auto requests = service.take_requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& r = requests[0];
    EXPECT_EQ(r.method, c.method);
    EXPECT_EQ(r.path, c.path);
    // The raw query string is compared, so the order of the parameters and their percent encoding
    // are both checked.
    EXPECT_EQ(r.query, c.query);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.header("Accept").has_value(), c.accept);
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("X-API-KEY"), "k");
  }
}

// One scripted reply serves four GETs, each through another form: the plain call gives the model,
// the one with HTTP info adds status and headers, the asynchronous one gives a future of the
// model, and the raw one leaves the body as undecoded text.
TEST(OperationsTest, ReturnForms) {
  TestService service;
  auto client = client_for(service);
  api::ProjectsApi projects(client);
  service.script("GET", "/v0/projects/7", {Reply{200, R"({"projectId": "7", "name": "P"})"}});
  const auto thin = projects.get_project("7");
  // The plain form returns something that can be null, and later lines dereference it, so a null
  // has to stop the test.
  ASSERT_TRUE(thin);
  EXPECT_EQ(thin->name(), "P");
  const auto info = projects.get_project_with_http_info("7");
  EXPECT_EQ(info.status, 200);
  EXPECT_EQ(info.data->project_id(), "7");
  EXPECT_TRUE(info.headers.get("content-type"));
  EXPECT_EQ(projects.get_project_async("7").get()->name(), "P");
  EXPECT_EQ(projects.get_project_raw("7").data, R"({"projectId": "7", "name": "P"})");

  service.script("PUT", "/v0/projects/7", {Reply{204, ""}});
  // The project read above is sent back as the update. A 204 has no body, and that emptiness must
  // not be taken for a decoding failure.
  const auto none = projects.update_project_with_http_info("7", *thin);
  EXPECT_EQ(none.status, 204);

  service.script("GET", "/v0/projects/1/meshoperations/m/sdkcode",
                 {Reply{200, "print('hi')", "text/plain;charset=UTF-8"}});
  // The reply is text/plain and must come back as it stands: print('hi') is not JSON, so an
  // attempt to parse it would fail.
  EXPECT_EQ(api::MeshOperationsApi(client).get_mesh_operation_sdk_code("1", "m"), "print('hi')");
}

TEST(OperationsTest, AsyncCallOutlivedByItsClientFinishesFirst) {
  TestService service;
  service.script("GET", "/v0/projects/7", {Reply{200, R"({"projectId": "7"})"}});
  auto client = client_for(service);
  // The temporary ProjectsApi ends with this statement, so from here on `client` is the only owner
  // held by the test itself.
  auto pending = api::ProjectsApi(client).get_project_async("7");
  // A weak pointer watches the client without owning it; a shared one would keep it alive through
  // the reset below.
  const std::weak_ptr<ApiClient> watch = client;
  client.reset();  // the last reference: its destructor waits for the queued call
  // Destroyed here, not on the pool's thread, which could not wait for itself.
  EXPECT_TRUE(watch.expired());
  // The result lives in the future's own state, so it can still be fetched after the client is
  // gone.
  EXPECT_EQ(pending.get()->project_id(), "7");
}

// Each row holds the exact error text of one call, or an empty text for a call the client must let
// through. The rows sit on both sides of the limits: limit 9 fails, 10 passes and 1001 fails; page
// 0 fails and 1000 passes.
TEST(OperationsTest, ParameterChecksWithValidationOn) {
  TestService service;
  auto client = client_for(service, true);
  api::FoldersApi folders(client);
  api::GeometriesApi geometries(client);
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* message;  // empty: passes
  };
  // A project id needs digits from start to end, so "12a" and the empty text fail while "007"
  // passes. Two rows fix the order of checks: with limit 1001 and page 0 only the limit is
  // reported, and with project id "x" and a missing version the missing argument is reported, not
  // the id.
  const Case cases[] = {
      {"project id with a letter", [&] { geometries.get_geometries("12a"); },
       "Invalid value for parameter `project_id` when calling `get_geometries`, must conform to "
       "the pattern `/^\\d+$/`"},
      {"empty project id", [&] { geometries.get_geometries(""); },
       "Invalid value for parameter `project_id` when calling `get_geometries`, must conform to "
       "the pattern `/^\\d+$/`"},
      {"leading zeros", [&] { geometries.get_geometries("007"); }, ""},
      {"limit 1001", [&] { geometries.get_geometries("1", {.limit = 1001}); },
       "Invalid value for parameter `limit` when calling `get_geometries`, must be a value less "
       "than or equal to `1000`"},
      {"limit 9", [&] { geometries.get_geometries("1", {.limit = 9}); },
       "Invalid value for parameter `limit` when calling `get_geometries`, must be a value greater "
       "than or equal to `10`"},
      {"limit 10 and page 1000",
       [&] { geometries.get_geometries("1", {.limit = 10, .page = 1000}); }, ""},
      {"page 0", [&] { geometries.get_geometries("1", {.page = 0}); },
       "Invalid value for parameter `page` when calling `get_geometries`, must be a value greater "
       "than or equal to `1`"},
      {"limit before page", [&] { geometries.get_geometries("1", {.limit = 1001, .page = 0}); },
       "Invalid value for parameter `limit` when calling `get_geometries`, must be a value less "
       "than or equal to `1000`"},
      {"sort without sign", [&] { folders.list_projects_in_space_root("s", {.sort = "name"}); },
       "Invalid value for parameter `sort` when calling `list_projects_in_space_root`, must "
       "conform to the pattern `/^[-+](name|createdAt|lastModifiedAt)$/`"},
      {"sort with a trailing blank",
       [&] { folders.list_projects_in_space_root("s", {.sort = "-name "}); },
       "Invalid value for parameter `sort` when calling `list_projects_in_space_root`, must "
       "conform to the pattern `/^[-+](name|createdAt|lastModifiedAt)$/`"},
      {"sort passes", [&] { folders.list_projects_in_space_root("s", {.sort = "+createdAt"}); },
       ""},
      {"sdk version two parts",
       [&] {
         // "1.2" contains neither `latest` nor three numbers joined by dots, so no part of it
         // matches.
         api::MeshOperationsApi(client).get_mesh_operation_sdk_code("1", "m",
                                                                    {.sdk_version = "1.2"});
       },
       "Invalid value for parameter `sdk_version` when calling `get_mesh_operation_sdk_code`, must "
       "conform to the pattern `/latest|\\d+\\.\\d+\\.\\d+/`"},
      {"sdk version inside text",
       [&] {
         // This pattern has no anchors, unlike the one for project ids, so finding 1.2.3 within
         // "v1.2.3-rc" is enough to pass.
         api::MeshOperationsApi(client).get_mesh_operation_sdk_code("1", "m",
                                                                    {.sdk_version = "v1.2.3-rc"});
       },
       ""},
      {"empty latitude", [&] { api::WindApi(client).get_wind_data("", "1"); },
       "Invalid value for parameter `latitude` when calling `get_wind_data`, length must be "
       "greater than or equal to `1`"},
      {"null required query argument",
       [&] { api::MeshOperationsApi(client).get_mesh_operation("1", "m", std::nullopt); },
       "Missing the required parameter `meshing_spec_schema_version` when calling "
       "`get_mesh_operation`"},
      {"required before value checks",
       [&] { api::MeshOperationsApi(client).get_mesh_operation("x", "m", std::nullopt); },
       "Missing the required parameter `meshing_spec_schema_version` when calling "
       "`get_mesh_operation`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Stays empty unless a parameter check throws, which is what a passing row's empty message is
    // compared with.
    std::string got;
    try {
      c.call();
    } catch (const ApiValueError& e) {
      got = e.what();
    } catch (const ApiException&) {
      // The fake refuses some passing calls (an unknown project); only the client's checks count.
    }
    EXPECT_EQ(got, c.message);
  }
  // Checks run on the caller's thread: an asynchronous call fails before anything is queued.
  EXPECT_THROW(geometries.get_geometries_async("x"), ApiValueError);
}

// With validation off, values of the kind refused in the test above go out as given: a project id
// with a letter, a limit below 10 and page 0.
TEST(OperationsTest, ValidationOffSendsValuesUnchecked) {
  TestService service;
  auto client = client_for(service);
  service.script("GET", "/v0/projects/x/geometries", {Reply{200, "{}"}});
  api::GeometriesApi(client).get_geometries("x", {.limit = 5, .page = 0});
  // Using at(0) makes a missing request an exception that fails the test, where plain indexing
  // would read past the end.
  EXPECT_EQ(service.take_requests().at(0).query, "limit=5&page=0");
  service.script("GET", "/v0/projects/1/meshoperations/m", {Reply{200, "{}"}});
  // An explicit nullopt leaves the parameter out of the query. It does not bring back the 2.0 that
  // is sent when the argument is omitted.
  api::MeshOperationsApi(client).get_mesh_operation("1", "m", std::nullopt);
  EXPECT_EQ(service.take_requests().at(0).query, "");
}

}  // namespace
}  // namespace quorvane_sdk
