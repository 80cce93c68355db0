// The README's examples: one function each, defined in the files beside this one.
#ifndef QUORVANE_SDK_EXAMPLES_EXAMPLES_H_
#define QUORVANE_SDK_EXAMPLES_EXAMPLES_H_

#include <memory>
#include <string>
#include <vector>

#include "quorvane_sdk/api_client.h"
#include "quorvane_sdk/models/simulation_spec.h"

// Declares functions that chain through their results. The client from make_client goes to the
// calls that take one, and the identifier from create_project can serve as import_step_file's
// project_id. The geometry identifier returned there fits pump_simulation, which takes no client.
std::shared_ptr<quorvane_sdk::ApiClient> make_client(const std::string& host,
                                                     const std::string& ca_file,
                                                     const std::string& key);
std::vector<std::string> project_names(const std::shared_ptr<quorvane_sdk::ApiClient>& client);
std::string create_project(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                           const std::string& name);
// Blocks the calling thread, asking for the status once a second, and throws std::runtime_error
// when the import ends FAILED or CANCELED.
std::string import_step_file(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                             const std::string& project_id, const std::string& path);
quorvane_sdk::models::SimulationSpec pump_simulation(const std::string& geometry_id,
                                                     const std::string& inlet_face);
std::string project_name_or_refusal(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                                    const std::string& project_id);

#endif  // QUORVANE_SDK_EXAMPLES_EXAMPLES_H_
