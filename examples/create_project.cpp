// Example: a new project.
#include "examples/examples.h"

// [example: create_project]
#include <quorvane_sdk/api/projects_api.h>
#include <quorvane_sdk/models/project.h>

// Creates a project, which needs a name and a description, and returns its identifier.
std::string create_project(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                           const std::string& name) {
  quorvane_sdk::api::ProjectsApi projects(client);
  const auto created = projects.create_project(
      quorvane_sdk::models::Project({.name = name, .description = "Pump, design point 1"}));
  return created.value().project_id().value();
}
// [example end]
