// The pipeline's stages in order: export, project, workbench page, upload, import, geometry,
// entity names, simulation, check, estimate, run, results.
#include "Brimsel2Quorvane/pipeline.h"

#include <chrono>
#include <filesystem>

#include "Brimsel2Quorvane/export.h"
#include "Brimsel2Quorvane/setup.h"
#include "quorvane_sdk/api/geometries_api.h"
#include "quorvane_sdk/api/geometry_imports_api.h"
#include "quorvane_sdk/api/projects_api.h"
#include "quorvane_sdk/api/simulation_runs_api.h"
#include "quorvane_sdk/api/simulations_api.h"
#include "quorvane_sdk/api/storage_api.h"
#include "quorvane_sdk/models/check_response.h"
#include "quorvane_sdk/models/collection_links.h"
#include "quorvane_sdk/models/collection_links_next.h"
#include "quorvane_sdk/models/collection_meta.h"
#include "quorvane_sdk/models/compute_resource.h"
#include "quorvane_sdk/models/duration.h"
#include "quorvane_sdk/models/entity_description.h"
#include "quorvane_sdk/models/estimation.h"
#include "quorvane_sdk/models/geometry.h"
#include "quorvane_sdk/models/geometry_import_request.h"
#include "quorvane_sdk/models/geometry_import_request_location.h"
#include "quorvane_sdk/models/geometry_import_request_options.h"
#include "quorvane_sdk/models/geometry_import_response.h"
#include "quorvane_sdk/models/geometry_mappings.h"
#include "quorvane_sdk/models/log_entry.h"
#include "quorvane_sdk/models/project.h"
#include "quorvane_sdk/models/simulation_run.h"
#include "quorvane_sdk/models/simulation_run_results.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/storage.h"

namespace brimsel2quorvane {
namespace {

namespace api = quorvane_sdk::api;
namespace models = quorvane_sdk::models;
using quorvane_sdk::ApiException;

// Drives one design point through the service, from the export to the results of a finished run.
// run() goes strictly forward: each stage needs an id from an earlier reply, such as the
// project's, the storage's, the geometry's or the simulation's. Replies pass through required(),
// so an absent field stops the pipeline at the stage that reads it. Failures travel as exceptions;
// apart from one tolerated refusal of the estimate, run() catches none of them and removes nothing
// it has already created on the service.
constexpr double kMaxComputeResource = 50.0;

// A reply field that the pipeline reads; its absence fails the stage.
template <class T>
const T& required(const std::optional<T>& value, const char* what) {
  // The result refers into the argument, so the reply must be held in a variable for as long as
  // the reference is used.
  if (!value) throw PipelineError(std::string("the service's reply has no ") + what);
  return *value;
}
// The same check for values that the SDK holds in a Box. Nested calls may mix the two overloads,
// one for the reply and one for its field.
template <class T>
const T& required(const quorvane_sdk::Box<T>& value, const char* what) {
  if (!value) throw PipelineError(std::string("the service's reply has no ") + what);
  return *value;
}

// A whole number of seconds from the environment, or `fallback` when unset or not a number.
std::int64_t seconds_from(const EnvironmentLookup& environment, const char* name,
                          std::int64_t fallback) {
  const std::optional<std::string> text = environment(name);
  // At most nine digits pass, so std::stoll below cannot overflow. A sign, a blank or a unit such
  // as "30s" selects the fallback, while "0" is taken as given.
  if (!text || text->empty() || text->size() > 9 ||
      text->find_first_not_of("0123456789") != std::string::npos) {
    return fallback;
  }
  return std::stoll(*text);
}

// Every element of a mapping query, following its pages while the reply says there are more.
std::vector<std::string> mapping_names(api::GeometriesApi& geometries,
                                       const std::string& project_id,
                                       const std::string& geometry_id,
                                       api::GetGeometryMappingsOptions options) {
  // Collects over all pages, and the loop compares its size with the total that the service
  // states.
  std::vector<std::string> names;
  // The counter starts at 1 while the first request leaves options.page as the caller set it; from
  // the second request on the page is sent explicitly.
  for (std::int64_t page = 1;; ++page) {
    const auto reply = geometries.get_geometry_mappings(project_id, geometry_id, options);
    const auto& items = required(required(reply, "mapping list").embedded(), "_embedded list");
    for (const auto& entity : items) names.push_back(required(entity.name(), "entity name"));
    const bool next = reply->links() && reply->links()->next();
    // A reply without a total counts as complete, because the names gathered so far then stand in
    // for it.
    const std::int64_t total = reply->meta() && reply->meta()->total()
                                   ? *reply->meta()->total()
                                   : static_cast<std::int64_t>(names.size());
    // Any one of the four conditions ends the loop. With a total of 250 and pages of 100, the
    // count goes 100, 200, 250 and stops at the third page. An empty page and the cap of 1000
    // requests end it even if the service keeps announcing a next page.
    if (items.empty() || static_cast<std::int64_t>(names.size()) >= total || !next ||
        page >= 1000) {
      return names;
    }
    options.page = page + 1;
  }
}

}  // namespace

// Starts from the SDK's defaults and sets three fields. The environment can change the two times,
// which are 30 and 120 seconds when their variables are unset or not plain digits.
quorvane_sdk::rest::TransferLimits transfer_limits(const EnvironmentLookup& environment) {
  quorvane_sdk::rest::TransferLimits limits;
  limits.connect_timeout =
      std::chrono::seconds(seconds_from(environment, "QUORVANE_CONNECT_TIMEOUT", 30));
  limits.low_speed_limit = 1;
  limits.low_speed_time =
      std::chrono::seconds(seconds_from(environment, "QUORVANE_STALL_TIMEOUT", 120));
  return limits;
}

// Asks twice for the same name, once as an entity and once as a value. The two lists stay apart
// because the choosers below prefer the first and fall back on the second.
FoundNames find_names(const std::shared_ptr<quorvane_sdk::ApiClient>& client,
                      const std::string& project_id, const std::string& geometry_id,
                      const std::string& name, const std::string& entity_class) {
  api::GeometriesApi geometries(client);
  FoundNames found;
  found.by_entity = mapping_names(geometries, project_id, geometry_id,
                                  {._class = entity_class, .entities = std::vector{name}});
  found.by_value = mapping_names(geometries, project_id, geometry_id,
                                 {._class = entity_class, .values = std::vector{name}});
  return found;
}

// Only a list of exactly one name is unambiguous. Two entity matches and one value match therefore
// give the value match; if neither list has one name, the pipeline stops.
std::string single_entity_name(const FoundNames& found) {
  if (found.by_entity.size() == 1) return found.by_entity.front();
  if (found.by_value.size() == 1) return found.by_value.front();
  throw PipelineError("Could not find entity name");
}

// A list of two or more wins, entities before values: one entity match and three value matches
// give the three. Only then is a single match accepted. Unlike single_entity_name this does not
// throw when nothing matched but returns an empty list.
std::vector<std::string> multiple_entity_names(const FoundNames& found) {
  if (found.by_entity.size() >= 2) return found.by_entity;
  if (found.by_value.size() >= 2) return found.by_value;
  // One element is a selection of one entity; it is taken rather than dropped.
  if (!found.by_entity.empty()) return found.by_entity;
  return found.by_value;
}

void run(const std::filesystem::path& working_dir, const std::string& project_name,
         const PipelineContext& context) {
  // Read before the first request, so a missing or malformed export fails without leaving a
  // project on the service.
  const ProjectInfo info = parse_configuration_file(working_dir, project_name);
  quorvane_sdk::ApiClient& client = *context.client;

  // Project: created, read back and written back unchanged.
  api::ProjectsApi projects(context.client);
  const auto created = projects.create_project(
      models::Project({.name = info.project_name,
                       .description = "Automated Quorvane simulation via Brimsel Export",
                       .measurement_system = "SI"}));
  // The id is copied out because every later stage addresses the service with it.
  const std::string project_id = required(required(created, "project").project_id(), "projectId");
  const auto project = projects.get_project(project_id);
  projects.update_project(project_id, required(project, "project"));

  // Has to follow the creation of the project, since the page's address is built from its id.
  context.browser.open(workbench_url(context.web_url, project_id));

  // Storage and upload: one PUT of the file's bytes streamed from disk, without the key or any
  // default header.
  const auto storage = api::StorageApi(context.client).create_storage();
  const std::string& upload_url = required(required(storage, "storage").url(), "storage url");
  // The arrow needs no check of its own, as the line above has already thrown for an empty reply.
  const std::string storage_id = required(storage->storage_id(), "storageId");
  // The file must be stored before the import below, which refers to it only by the storage id.
  client.rest_client().put(upload_url, {{"Content-Type", "application/octet-stream"}}, {},
                           quorvane_sdk::rest::FileBody{info.geometry_file},
                           quorvane_sdk::rest::RequestOptions{.secret_query = true});

  // Import, and its wait.
  api::GeometryImportsApi imports(context.client);
  // Not const, because each poll below replaces it with the newest reply.
  auto import = required(
      imports.import_geometry(
          project_id,
          models::GeometryImportRequest(
              {.name = utf8_from_path(info.geometry_file.filename()),
               .location = models::GeometryImportRequestLocation({.storage_id = storage_id}),
               .format = "STEP",
               .input_unit = "m",
               .options =
                   models::GeometryImportRequestOptions({.facet_split = false,
                                                         .sewing = false,
                                                         .improve = true,
                                                         .optimize_for_lbm_solver = false})})),
      "geometry import");
  // A copy, so that the id stays valid while the polling lambda overwrites `import`.
  const std::string import_id = required(import.geometry_import_id(), "geometryImportId");
  // The wait starts from the status in the creation reply and fetches a new one through the
  // lambda. When it returns, `import` holds the last reply fetched, from which the geometry id is
  // then read.
  const std::string import_status = wait_for_end_state(
      import.status(), import_wait_plan(),
      [&] {
        import = required(imports.get_geometry_import(project_id, import_id), "geometry import");
        return import.status();
      },
      context.clock, context.sleeper);
  // Any other end state stops here, before a geometry id is asked for.
  if (import_status != "FINISHED") {
    throw PipelineError("the geometry import ended " + import_status);
  }

  // Geometry: read back and written back unchanged.
  const std::string geometry_id = required(import.geometry_id(), "geometryId");
  api::GeometriesApi geometries(context.client);
  const auto geometry = geometries.get_geometry(project_id, geometry_id);
  geometries.update_geometry(project_id, geometry_id, required(geometry, "geometry"));

  // Entity names.
  const auto lookup = [&](const std::string& name, const char* entity_class) {
    // Each lookup sends the two queries of find_names, with the class "region" for volumes of flow
    // and "face" for their boundaries.
    return find_names(context.client, project_id, geometry_id, name, entity_class);
  };
  EntityNames names;
  // These four must each resolve to exactly one entity, otherwise single_entity_name throws. The
  // rotating walls may be any number of faces.
  names.flow_domain = single_entity_name(lookup(info.ns_flow_domain, "region"));
  names.rotating_region = single_entity_name(lookup(info.ns_rotating_region, "region"));
  names.inlet = single_entity_name(lookup(info.ns_inflow, "face"));
  names.outlet = single_entity_name(lookup(info.ns_outflow, "face"));
  names.rotating_walls = multiple_entity_names(lookup(info.ns_rotating, "face"));
  // The names are not used further, but the queries still run, and a failed request or an
  // incomplete reply stops the pipeline here.
  static_cast<void>(multiple_entity_names(lookup(info.ns_static, "face")));

  // Simulation: created, read back and written back unchanged.
  api::SimulationsApi simulations(context.client);
  // The specification combines the export's values with the geometry id and the resolved names, so
  // both must be complete by now.
  const auto simulation =
      simulations.create_simulation(project_id, build_simulation_spec(info, geometry_id, names));
  const std::string simulation_id =
      required(required(simulation, "simulation").simulation_id(), "simulationId");
  const auto spec = simulations.get_simulation(project_id, simulation_id);
  simulations.update_simulation(project_id, simulation_id, required(spec, "simulation"));

  // Check: any entry of severity "ERROR" stops the pipeline.
  const auto check = simulations.check_simulation_setup(project_id, simulation_id);
  // A reply without an entry list is a failure, whereas an empty list passes. Entries of other
  // severities are skipped.
  for (const auto& entry : required(required(check, "check").entries(), "check entries")) {
    if (entry.severity() == "ERROR") {
      // The whole check reply goes with the error, not only the entry that triggered it.
      throw PipelineError("Simulation check failed", check->to_dict());
    }
  }

  // Estimate: the compute resource bounds the cost, the duration the run's wait.
  Seconds run_limit{kRunTimeLimitWithoutEstimate};
  // The try block covers the request and the reading of its reply, but only an ApiException is
  // looked at below.
  try {
    const auto estimate = simulations.estimate_simulation_setup(project_id, simulation_id);
    const auto& e = required(estimate, "estimate");
    const double value =
        required(required(e.compute_resource(), "computeResource").value(), "compute value");
    // A value of exactly 50 is still accepted.
    if (value > kMaxComputeResource) throw PipelineError("Too expensive", e.to_dict());
    // Reached only when the cost is acceptable; until then run_limit keeps the value for a run
    // without an estimate.
    run_limit = run_time_limit(
        required(required(e.duration(), "duration").interval_max(), "duration intervalMax"));
  } catch (const ApiException& refused) {
    // Status 422 means that there is no estimate to go by: the run goes ahead with the initial
    // limit and without a cost check. Other statuses are rethrown.
    if (refused.status() != 422) throw;
  }

  // Run: created, read back, written back, started, and waited for.
  api::SimulationRunsApi runs(context.client);
  const auto created_run = runs.create_simulation_run(
      project_id, simulation_id, models::SimulationRun({.name = "Run 1 - Design Point"}));
  const std::string run_id = required(required(created_run, "run").run_id(), "runId");
  const auto read_run = runs.get_simulation_run(project_id, simulation_id, run_id);
  // The write-back comes before the start, so the run is not modified once it is under way.
  runs.update_simulation_run(project_id, simulation_id, run_id, required(read_run, "run"));
  runs.start_simulation_run(project_id, simulation_id, run_id);
  // Fetched again because read_run dates from before the start and its status would be out of
  // date.
  const auto started = runs.get_simulation_run(project_id, simulation_id, run_id);
  // The limit derived from the estimate sets the plan for this wait, and each poll reads the run
  // anew.
  wait_for_end_state(
      required(started, "run").status(), run_wait_plan(run_limit),
      [&] {
        return required(runs.get_simulation_run(project_id, simulation_id, run_id), "run").status();
      },
      context.clock, context.sleeper);

  // Requested only after the wait has returned; the reply is not kept.
  runs.get_simulation_run_results(project_id, simulation_id, run_id);
}

}  // namespace brimsel2quorvane
