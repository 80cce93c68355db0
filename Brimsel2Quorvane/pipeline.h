// The bridge's pipeline: from the exported design point to a finished run on the service.
#ifndef QUORVANE_SDK_BRIMSEL2QUORVANE_PIPELINE_H_
#define QUORVANE_SDK_BRIMSEL2QUORVANE_PIPELINE_H_

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "Brimsel2Quorvane/platform.h"
#include "Brimsel2Quorvane/wait.h"
#include "quorvane_sdk/api_client.h"

namespace brimsel2quorvane {

/// A stage's own failure: a failed check, a too expensive estimate, a lookup without a single
/// match, a reply without a field that the pipeline reads, an import that did not finish.
class PipelineError : public std::runtime_error {
 public:
  explicit PipelineError(const std::string& message, nlohmann::ordered_json details = nullptr)
      : std::runtime_error(message), details_(std::move(details)) {}
  /// The reply that caused the failure (the check or the estimate), or null.
  const nlohmann::ordered_json& details() const noexcept { return details_; }

 private:
  nlohmann::ordered_json details_;
};

/// What the pipeline works with besides the export.
struct PipelineContext {
  std::shared_ptr<quorvane_sdk::ApiClient> client;
  Browser& browser;
  std::string web_url;
  Clock& clock;
  Sleeper& sleeper;
};

/// The bridge's bounds on waiting for the service, so that a service that stops answering ends
/// the run: 30 s to connect, and a transfer slower than 1 byte/s for 120 s ends. The whole
/// seconds in QUORVANE_CONNECT_TIMEOUT and QUORVANE_STALL_TIMEOUT take their place.
quorvane_sdk::rest::TransferLimits transfer_limits(
    const EnvironmentLookup& environment = system_environment);

/// Runs every stage in order. Returns when the run has ended, whatever its final status.
/// Throws the first failure: the export reader's, ApiException and the transport's errors,
/// TimeoutError of the two waits, PipelineError.
void run(const std::filesystem::path& working_dir, const std::string& project_name,
         const PipelineContext& context);

/// The names of the entities that a mapping query with `name` as entity and as value gives:
/// the entity list first, each read to its last page.
struct FoundNames {
  std::vector<std::string> by_entity;
  std::vector<std::string> by_value;
};
FoundNames find_names(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                      const std::string& project_id, const std::string& geometry_id,
                      const std::string& name, const std::string& entity_class);
/// The one entity that a list of exactly one element names; throws PipelineError
/// "Could not find entity name" otherwise.
std::string single_entity_name(const FoundNames& found);
/// The entities of the first list with two or more elements, else of the first with one,
/// else none.
std::vector<std::string> multiple_entity_names(const FoundNames& found);

}  // namespace brimsel2quorvane

#endif  // QUORVANE_SDK_BRIMSEL2QUORVANE_PIPELINE_H_
