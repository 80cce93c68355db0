// A program that uses one endpoint group only: it lists the projects of a service page by page.
// Its stripped size shows what a program links that uses little of the library.
#include <cstdio>
#include <memory>

#include "quorvane_sdk/api/projects_api.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/collection_meta.h"
#include "quorvane_sdk/models/project.h"
#include "quorvane_sdk/models/projects.h"

int main(int argc, char** argv) {
  auto configuration = std::make_shared<quorvane_sdk::Configuration>();
  if (argc > 1) configuration->host = argv[1];
  if (argc > 2) configuration->api_key["X-API-KEY"] = argv[2];
  quorvane_sdk::api::ProjectsApi projects(std::make_shared<quorvane_sdk::ApiClient>(configuration));
  for (std::int64_t page = 1;; ++page) {
    const auto reply = projects.get_projects({.limit = 100, .page = page});
    if (!reply || !reply->embedded()) break;
    for (const auto& project : *reply->embedded()) {
      std::printf("%s\n", project.name() ? project.name()->c_str() : "");
    }
    const auto& meta = reply->meta();
    if (!meta || !meta->total() || page * 100 >= *meta->total()) break;
  }
  return 0;
}
