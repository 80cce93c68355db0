// Reports, the material library and geometry primitives over the local test service: typed
// bodies as sent, typed replies as decoded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "quorvane_sdk/api/materials_api.h"
#include "quorvane_sdk/api/reports_api.h"
#include "quorvane_sdk/api/simulations_api.h"
#include "quorvane_sdk/models/cartesian_box.h"
#include "quorvane_sdk/models/collection_meta.h"
#include "quorvane_sdk/models/create_material_group_request.h"
#include "quorvane_sdk/models/create_material_request.h"
#include "quorvane_sdk/models/decimal_vector.h"
#include "quorvane_sdk/models/dimensional_vector_length.h"
#include "quorvane_sdk/models/fixed_material_property.h"
#include "quorvane_sdk/models/geometry_primitive.h"
#include "quorvane_sdk/models/geometry_primitive_response.h"
#include "quorvane_sdk/models/material_group_response.h"
#include "quorvane_sdk/models/material_response.h"
#include "quorvane_sdk/models/one_of_material_property.h"
#include "quorvane_sdk/models/one_of_report_properties.h"
#include "quorvane_sdk/models/report_request.h"
#include "quorvane_sdk/models/report_response.h"
#include "quorvane_sdk/models/report_responses.h"
#include "quorvane_sdk/models/screenshot_report_properties.h"
#include "support/test_service.h"

namespace quorvane_sdk {
namespace {

using testing::Reply;
using testing::TestService;

// Builds a client that trusts the service's certificate. The tests pass it straight to an API
// object and keep no pointer of their own, so that object has to keep the client alive.
std::shared_ptr<ApiClient> client_for(const TestService& service) {
  auto c = std::make_shared<Configuration>();
  c->host = service.api_url();
  c->ssl_ca_cert = service.ca_file();
  c->api_key["X-API-KEY"] = "k";
  return std::make_shared<ApiClient>(c);
}

// Takes one report through creation, start, reading and listing, then looks at the requests in the
// order they were sent.
TEST(ResourceOperationsTest, ReportCreatedStartedReadAndListed) {
  TestService service;
  api::ReportsApi reports(client_for(service));
  // The same report text answers the creation and the read, and stands inside the list's _embedded
  // array, so all three decode the same data.
  const std::string stored =
      R"({"reportId": "r1", "name": "Pressure", "status": "READY", "resultIds": ["res"], )"
      R"("reportProperties": {"reportType": "SCREENSHOT"}})";
  service.script("POST", "/v0/projects/1/reports", {Reply{200, stored}});
  service.script("POST", "/v0/projects/1/reports/r1/start", {Reply{204, ""}});
  service.script("GET", "/v0/projects/1/reports/r1", {Reply{200, stored}});
  // Shares its path with the creation above; the method tells the two scripts apart.
  service.script("GET", "/v0/projects/1/reports",
                 {Reply{200, R"({"_meta": {"total": 1}, "_embedded": [)" + stored + "]}"}});

  // The screenshot properties are built without arguments, yet the body checked below must still
  // carry their reportType.
  const auto created = reports.create_report(
      "1", models::ReportRequest({.name = "Pressure",
                                  .result_ids = std::vector<std::string>{"res"},
                                  .report_properties = models::ScreenshotReportProperties()}));
  ASSERT_TRUE(created);
  EXPECT_EQ(created->report_id(), "r1");
  ASSERT_TRUE(created->report_properties());
  // The reply's properties hold nothing but the reportType, so "SCREENSHOT" alone has to select
  // this alternative.
  EXPECT_TRUE(created->report_properties()->holds<models::ScreenshotReportProperties>());
  reports.start_report_job("1", "r1");
  EXPECT_EQ(reports.get_report("1", "r1")->status(), "READY");
  const auto page = reports.get_reports("1", {.limit = 10});
  // Both the page and its list can be absent, so both are tested before they are dereferenced.
  ASSERT_TRUE(page && page->embedded());
  EXPECT_EQ(page->embedded()->size(), 1u);
  EXPECT_EQ(*page->meta()->total(), 1);

  const auto requests = service.take_requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].body, R"({"name": "Pressure", "resultIds": ["res"], "reportProperties": )"
                              R"({"reportType": "SCREENSHOT"}})");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].body, "");
  // Index 3 is the list call, the last of the four; its limit must appear in the query.
  EXPECT_EQ(requests[3].query, "limit=10");
}

// Creates a group, puts a material into it and reads the material back. Creation and reading get
// the same reply text, so the two decoded models must be equal.
TEST(ResourceOperationsTest, MaterialGroupAndMaterialCreatedAndReadBack) {
  TestService service;
  api::MaterialsApi materials(client_for(service));
  service.script(
      "POST", "/v0/materialgroups",
      {Reply{200, R"({"materialGroupId": "g1", "name": "Steels", "groupType": "USER"})"}});
  const std::string material =
      R"({"id": "m1", "materialGroupId": "g1", "name": "S235", "properties": )"
      R"({"density": {"valueType": "fixed", "value": 7850, "unit": "kg/m³"}}})";
  service.script("POST", "/v0/materialgroups/g1/materials", {Reply{200, material}});
  service.script("GET", "/v0/materialgroups/g1/materials/m1", {Reply{200, material}});

  const auto group = materials.create_material_group(
      {.create_material_group_request = models::CreateMaterialGroupRequest({.name = "Steels"})});
  ASSERT_TRUE(group);
  EXPECT_EQ(group->material_group_id(), "g1");
  OrderedMap<models::OneOfMaterialProperty> properties;
  // No value type is given here; the model supplies the "fixed" that the sent body must show.
  properties.insert_or_assign(
      "density", models::FixedMaterialProperty({.unit = "kg/m³", .value = Json(7850)}));
  const auto created = materials.create_material(
      "g1", {.create_material_request =
                 models::CreateMaterialRequest({.name = "S235", .properties = properties})});
  ASSERT_TRUE(created);
  const auto read = materials.get_material_data("g1", "m1");
  ASSERT_TRUE(read && read->properties());
  // The reply's valueType "fixed" decides which class the property is decoded into.
  EXPECT_TRUE((*read->properties())["density"].holds<models::FixedMaterialProperty>());
  // The dereference compares the contents of the two models, not their addresses.
  EXPECT_EQ(*read, *created);

  const auto requests = service.take_requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].body, R"({"name": "Steels"})");
  EXPECT_EQ(requests[1].body,
            R"({"name": "S235", "properties": {"density": {"unit": "kg/m\u00b3", )"
            R"("valueType": "fixed", "value": 7850}}})");
}

TEST(ResourceOperationsTest, GeometryPrimitiveCreated) {
  TestService service;
  api::SimulationsApi simulations(client_for(service));
  service.script("POST", "/v0/projects/1/geometryprimitives",
                 {Reply{200, R"({"geometryPrimitiveId": "p1"})"}});
  // The box is passed where the operation takes a geometry primitive, and its "CARTESIAN_BOX" type
  // is added without being set here. The fields `min_` and `max_` lose their underscores on the
  // wire.
  const auto created = simulations.create_geometry_primitive(
      "1", models::CartesianBox(
               {.name = "Refinement box",
                .min_ = models::DimensionalVectorLength(
                    {.value = models::DecimalVector({.x = 0, .y = 0, .z = 0}), .unit = "m"}),
                .max_ = models::DimensionalVectorLength(
                    {.value = models::DecimalVector({.x = 1, .y = 2, .z = 0.5}), .unit = "m"})}));
  ASSERT_TRUE(created);
  EXPECT_EQ(created->geometry_primitive_id(), "p1");
  // Numbers keep their form in the body: whole ones are written as 0, 1 and 2, not 0.0, while 0.5
  // keeps its fraction.
  EXPECT_EQ(service.take_requests().at(0).body,
            R"({"type": "CARTESIAN_BOX", "name": "Refinement box", "min": {"value": {"x": 0, )"
            R"("y": 0, "z": 0}, "unit": "m"}, "max": {"value": {"x": 1, "y": 2, "z": 0.5}, )"
            R"("unit": "m"}})");
}

}  // namespace
}  // namespace quorvane_sdk
