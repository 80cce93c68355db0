// Example: every project, listed page by page.
#include "examples/examples.h"

// [example: project_names]
#include <quorvane_sdk/api/projects_api.h>
#include <quorvane_sdk/models/collection_links.h>
#include <quorvane_sdk/models/collection_links_next.h>

// The names of all projects. Pages count from 1; a page holds from 10 (the least `limit`) to
// 1000 projects, and the last one has no link to a next.
std::vector<std::string> project_names(const std::shared_ptr<quorvane_sdk::ApiClient>& client) {
  quorvane_sdk::api::ProjectsApi projects(client);
  std::vector<std::string> names;
  for (std::int64_t page = 1;; ++page) {
    const auto reply = projects.get_projects({.limit = 10, .page = page}).value();
    if (reply.embedded()) {
      for (const auto& project : *reply.embedded()) names.push_back(project.name().value_or(""));
    }
    if (!reply.links() || !reply.links()->next()) return names;
  }
}
// [example end]
