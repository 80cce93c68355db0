// Example: a refused request, caught.
#include "examples/examples.h"

// [example: project_name_or_refusal]
#include <quorvane_sdk/api/projects_api.h>
#include <quorvane_sdk/exceptions.h>
#include <quorvane_sdk/models/project.h>

// The project's name, or the status and body of the service's refusal to read it.
std::string project_name_or_refusal(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                                    const std::string& project_id) {
  try {
    return quorvane_sdk::api::ProjectsApi(client).get_project(project_id).value().name().value();
  } catch (const quorvane_sdk::ApiException& refused) {
    // The body is the service's error record as JSON text: severity, code and message.
    return "refused with " + std::to_string(refused.status()) + ": " + refused.body().value_or("");
  }
}
// [example end]
