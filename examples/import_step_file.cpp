// Example: a STEP file uploaded to the service's storage and imported into a project.
#include "examples/examples.h"

// [example: import_step_file]
#include <quorvane_sdk/api/geometry_imports_api.h>
#include <quorvane_sdk/api/storage_api.h>
#include <quorvane_sdk/models/geometry_import_request.h>
#include <quorvane_sdk/models/geometry_import_request_location.h>
#include <quorvane_sdk/models/geometry_import_request_options.h>
#include <quorvane_sdk/models/geometry_import_response.h>
#include <quorvane_sdk/models/storage.h>

#include <chrono>
#include <stdexcept>
#include <thread>

// Uploads the STEP file at `path` (lengths in metres), imports it into the project and returns
// the new geometry's identifier once the import has finished.
std::string import_step_file(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                             const std::string& project_id, const std::string& path) {
  namespace models = quorvane_sdk::models;
  // The storage address is signed: the file goes there in one PUT without the key or the
  // client's default headers, streamed from disk, and secret_query keeps the signature out of
  // the debug log.
  const auto storage = quorvane_sdk::api::StorageApi(client).create_storage().value();
  client->rest_client().put(storage.url().value(), {{"Content-Type", "application/octet-stream"}},
                            {}, quorvane_sdk::rest::FileBody{path},
                            quorvane_sdk::rest::RequestOptions{.secret_query = true});

  const models::GeometryImportRequest request({
      .name = "pump.step",
      .location = models::GeometryImportRequestLocation({.storage_id = storage.storage_id()}),
      .format = "STEP",
      .input_unit = "m",
      .options = models::GeometryImportRequestOptions(),  // the defaults
  });
  quorvane_sdk::api::GeometryImportsApi imports(client);
  auto import = imports.import_geometry(project_id, request).value();
  while (import.status() != "FINISHED") {
    if (import.status() == "FAILED" || import.status() == "CANCELED") {
      throw std::runtime_error("the geometry import ended " + import.status().value());
    }
    std::this_thread::sleep_for(std::chrono::seconds(1));
    import = imports.get_geometry_import(project_id, import.geometry_import_id().value()).value();
  }
  return import.geometry_id().value();
}
// [example end]
