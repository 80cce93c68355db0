// Analyses and their controls: the processor lists, each analysis's own turbulence models and
// passive-species counts, exclusive bounds, the keys "global" and "elementTechnology3D", tags
// that the controls' unions give to different records, and slots typed by one record.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/all_computed_write_control.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/auto_timestep_definition.h"
#include "quorvane_sdk/models/automatic_domain_decomposition.h"
#include "quorvane_sdk/models/clock_time_write_control.h"
#include "quorvane_sdk/models/cluster_around_modes.h"
#include "quorvane_sdk/models/collision_retiming_event.h"
#include "quorvane_sdk/models/compressible.h"
#include "quorvane_sdk/models/computing_core.h"
#include "quorvane_sdk/models/conjugate_heat_transfer.h"
#include "quorvane_sdk/models/convective_heat_transfer.h"
#include "quorvane_sdk/models/coupled_conjugate_heat_transfer.h"
#include "quorvane_sdk/models/cover_spectrum.h"
#include "quorvane_sdk/models/cube_root_vol_les_delta.h"
#include "quorvane_sdk/models/custom_domain_decomposition.h"
#include "quorvane_sdk/models/custom_element_definition_method.h"
#include "quorvane_sdk/models/dimensional_function_initial_condition_domains_temperature.h"
#include "quorvane_sdk/models/dimensional_function_temperature.h"
#include "quorvane_sdk/models/dimensional_initial_condition_domains_pressure.h"
#include "quorvane_sdk/models/dimensional_pressure.h"
#include "quorvane_sdk/models/displacement_field.h"
#include "quorvane_sdk/models/electromagnetic_analysis.h"
#include "quorvane_sdk/models/element_groups_domain_decomposition.h"
#include "quorvane_sdk/models/element_technology.h"
#include "quorvane_sdk/models/embedded_boundary.h"
#include "quorvane_sdk/models/first_mode.h"
#include "quorvane_sdk/models/fixed_subdivision.h"
#include "quorvane_sdk/models/fluid_initial_conditions.h"
#include "quorvane_sdk/models/fluid_model.h"
#include "quorvane_sdk/models/fluid_simulation_control.h"
#include "quorvane_sdk/models/frequency_range.h"
#include "quorvane_sdk/models/incompressible.h"
#include "quorvane_sdk/models/incompressible_vellicor.h"
#include "quorvane_sdk/models/intern_variables_field.h"
#include "quorvane_sdk/models/manual_timestep_calculation_type.h"
#include "quorvane_sdk/models/mixed_timestep_calculation_type.h"
#include "quorvane_sdk/models/multiphase.h"
#include "quorvane_sdk/models/newton_iteration_timestep_calculation_type.h"
#include "quorvane_sdk/models/non_monotomous_residual_retiming_event.h"
#include "quorvane_sdk/models/one_of_auto_timestep_definition_retiming_event.h"
#include "quorvane_sdk/models/one_of_computing_core_domain_decomposition.h"
#include "quorvane_sdk/models/one_of_coupled_conjugate_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_element_technology_definition_method.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_external_flow_boundary_condition.h"
#include "quorvane_sdk/models/one_of_error_retiming_event_timestep_calculation_type.h"
#include "quorvane_sdk/models/one_of_field_change_retiming_event_timestep_calculation_type.h"
#include "quorvane_sdk/models/one_of_fluid_model_delta_coefficient.h"
#include "quorvane_sdk/models/one_of_fluid_simulation_control_adjustable_timestep.h"
#include "quorvane_sdk/models/one_of_fluid_simulation_control_decompose_algorithm.h"
#include "quorvane_sdk/models/one_of_fluid_simulation_control_write_control.h"
#include "quorvane_sdk/models/one_of_harmonic_response_control_excitation_frequencies.h"
#include "quorvane_sdk/models/one_of_incompressible_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_incompressible_time_dependency.h"
#include "quorvane_sdk/models/one_of_modal_base_control_eigenfrequency_scope.h"
#include "quorvane_sdk/models/one_of_prandtl_les_delta_delta_coefficient.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_eigenfrequency_scope.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_excitation_frequencies.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_pseudo_time_stepping.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_timestep_definition.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_write_control_definition.h"
#include "quorvane_sdk/models/periodic_bc.h"
#include "quorvane_sdk/models/phase_fraction_ic.h"
#include "quorvane_sdk/models/phase_fractions_ic.h"
#include "quorvane_sdk/models/prandtl_les_delta.h"
#include "quorvane_sdk/models/simerics_analysis.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/smooth_les_delta.h"
#include "quorvane_sdk/models/solid_element_technology.h"
#include "quorvane_sdk/models/solid_initial_conditions.h"
#include "quorvane_sdk/models/solid_model.h"
#include "quorvane_sdk/models/static_analysis.h"
#include "quorvane_sdk/models/stationary_time_dependency.h"
#include "quorvane_sdk/models/subdomain_dimensional_function_initial_condition_temperature.h"
#include "quorvane_sdk/models/twice_max_loading_frequency.h"
#include "quorvane_sdk/models/wall_bc.h"
#include "quorvane_sdk/models/wind_comfort_simulation_control.h"
#include "quorvane_sdk/models/write_interval_write_control.h"
#include "records/area_rules_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::above;
using quorvane_sdk::testing::at_least;
using quorvane_sdk::testing::at_most;
using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_held;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::expect_texts;
using quorvane_sdk::testing::failure;
using quorvane_sdk::testing::held;
using quorvane_sdk::testing::held_by_tag;
using quorvane_sdk::testing::HeldCase;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::not_none;
using quorvane_sdk::testing::one_of;
using quorvane_sdk::testing::rewritten;
using quorvane_sdk::testing::TextCase;
using quorvane_sdk::testing::validating;

// Both controls run through one table of values, each with its own list. The lists differ only in
// 96, which the fluid control takes and the computing core refuses, so the two checks cannot share
// one set of allowed values.
TEST(AnalysesTest, ProcessorCountsDifferBetweenFluidAndSolidControls) {
  // The setters in the table capture this by reference and run later in the loops, so it has to
  // stay in scope until the last check.
  const auto cfg = validating();
  struct Case {
    const char* name;
    // Builds a fresh record on each call, so a value set by one check cannot influence the next.
    std::function<void(std::int64_t)> set;
    std::vector<std::int64_t> accepted;
    // Membership is what counts, not a range: 3 and 0 lie between the smallest and largest entries
    // and must still be refused. A check of the form -1 <= n <= 96 would let both through.
    std::vector<std::int64_t> rejected;
    std::string field;
    // The list exactly as the failure message quotes it. It is written out separately from the
    // accepted values, so a change to the allowed counts has to be made in both places.
    std::string list;
  };
  const Case cases[] = {
      {"fluid control",
       [&](std::int64_t n) { FluidSimulationControl({}, cfg).set_num_processors(n); },
       {-1, 1, 2, 4, 8, 16, 32, 64, 96},
       {0, 3, 128, -2},
       "num_processors",
       "[-1, 1, 2, 4, 8, 16, 32, 64, 96]"},
      {"solid computing core",
       [&](std::int64_t n) { ComputingCore({}, cfg).set_num_of_processors(n); },
       {-1, 1, 2, 4, 8, 16, 32, 64},
       {96, 3, 0, 128},
       "num_of_processors",
       "[-1, 1, 2, 4, 8, 16, 32, 64]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::int64_t n : c.accepted)
      EXPECT_EQ(failure([&] { c.set(n); }), "no failure") << n;
    // A refused value must also give the right text, made from the field, the value and the list.
    // For 96 on the computing core that is num_of_processors, "96" and the list that ends at 64.
    for (const std::int64_t n : c.rejected) {
      EXPECT_EQ(failure([&] { c.set(n); }), one_of(c.field, std::to_string(n), c.list));
    }
  }
  // Setting null explicitly is refused, and the message shows the value as None. Leaving the field
  // out is a different matter: the computing core built below from an empty initialiser, with the
  // same configuration, must pass.
  EXPECT_EQ(failure([&] { FluidSimulationControl({}, cfg).set_num_processors(std::nullopt); }),
            one_of("num_processors", "None", "[-1, 1, 2, 4, 8, 16, 32, 64, 96]"));
  EXPECT_EQ(failure([&] { ComputingCore({}, cfg); }), "no failure");
}

// Crosses nine analyses with twelve model names, 108 checks in all. Each name is tried on every
// analysis, so a model that slips into the wrong list is caught as surely as one that is missing
// from its own.
TEST(AnalysesTest, EachFluidAnalysisAcceptsItsOwnTurbulenceModels) {
  const auto cfg = validating();
  using Setter = std::function<void(std::string)>;
  struct Analysis {
    const char* name;
    Setter set;
    // Does two jobs: it decides which names should be accepted and it is the text expected in the
    // message. Order, spacing and single quotes therefore have to match what the setter reports.
    std::string models;  // the message's list
  };
  const Analysis analyses[] = {
      {"Incompressible", [&](std::string m) { Incompressible({}, cfg).set_turbulence_model(m); },
       "['SMAGORINSKY', 'SPALARTALLMARAS', 'NONE', 'KEPSILON', 'REALIZABLEKE', 'KOMEGA', "
       "'KOMEGASST']"},
      {"Compressible", [&](std::string m) { Compressible({}, cfg).set_turbulence_model(m); },
       "['SMAGORINSKY', 'SPALARTALLMARAS', 'NONE', 'KEPSILON', 'KOMEGASST']"},
      {"ConvectiveHeatTransfer",
       [&](std::string m) { ConvectiveHeatTransfer({}, cfg).set_turbulence_model(m); },
       "['SMAGORINSKY', 'SPALARTALLMARAS', 'NONE', 'KEPSILON', 'KOMEGASST']"},
      {"ConjugateHeatTransfer",
       [&](std::string m) { ConjugateHeatTransfer({}, cfg).set_turbulence_model(m); },
       "['SMAGORINSKY', 'NONE', 'KEPSILON', 'KOMEGASST']"},
      {"CoupledConjugateHeatTransfer",
       [&](std::string m) { CoupledConjugateHeatTransfer({}, cfg).set_turbulence_model(m); },
       "['NONE', 'KOMEGASST']"},
      {"EmbeddedBoundary",
       [&](std::string m) { EmbeddedBoundary({}, cfg).set_turbulence_model(m); },
       "['NONE', 'KOMEGASST']"},
      {"Multiphase", [&](std::string m) { Multiphase({}, cfg).set_turbulence_model(m); },
       "['SMAGORINSKY', 'SPALARTALLMARAS', 'NONE', 'KEPSILON', 'KOMEGA', 'KOMEGASST']"},
      {"SimericsAnalysis",
       [&](std::string m) { SimericsAnalysis({}, cfg).set_turbulence_model(m); },
       "['NONE', 'KEPSILON']"},
      {"IncompressibleVellicor",
       [&](std::string m) { IncompressibleVellicor({}, cfg).set_turbulence_model(m); },
       "['SMAGORINSKY', 'SMAGORINSKY_DIRECT', 'NONE', 'KOMEGASST', 'KOMEGASST_DDES', "
       "'KOMEGASST_IDDES']"},
  };
  // The first ten names each occur in at least one list. The last two occur in none: "komegasst"
  // differs from a listed name only in case, and "K_OMEGA_SST" only in its underscores, so they
  // show that names are matched exactly. A model added to some list has to be added here too, or
  // the other analyses are never asked about it.
  const char* const models[] = {"SMAGORINSKY",     "SPALARTALLMARAS",    "NONE",
                                "KEPSILON",        "REALIZABLEKE",       "KOMEGA",
                                "KOMEGASST",       "SMAGORINSKY_DIRECT", "KOMEGASST_DDES",
                                "KOMEGASST_IDDES", "komegasst",          "K_OMEGA_SST"};
  for (const auto& a : analyses) {
    for (const char* m : models) {
      SCOPED_TRACE(std::string(a.name) + " " + m);
      // The quotes are part of the search. The Compressible list has 'KOMEGASST' but not 'KOMEGA';
      // a bare search for KOMEGA would find it inside the longer name and wrongly expect success.
      // With the quotes, 'KOMEGA' is not found and the refusal message is expected.
      const bool listed = a.models.find("'" + std::string(m) + "'") != std::string::npos;
      EXPECT_EQ(failure([&] { a.set(m); }),
                listed ? "no failure" : one_of("turbulence_model", m, a.models));
    }
  }
}

// Exercises value checks both through the constructor's initialiser and through the setters, since
// a record can receive a bad value either way. The rows mix the two forms.
TEST(AnalysesTest, ChecksWithTheirMessages) {
  const auto cfg = validating();
  // Two lists for the same field name. Ten species are accepted by Incompressible and
  // ConvectiveHeatTransfer, whose list ends at 10, and refused by the coupled and embedded
  // analyses, whose list ends at 9. The message has to quote the list of the analysis that was
  // asked.
  const std::string to_10 = "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]";
  const std::string to_9 = "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9]";
  // Each row has a label, an action and, where the action must be refused, the expected message.
  // Rows without a message are the accepted side of a rule. The choice between above and at_least
  // matters: a growth ratio of exactly 1 is refused because its bound is exclusive, while 1.01
  // passes; two phases sit on an inclusive bound and pass. The same word can also differ by field:
  // NONE is a valid mesh order for a static analysis but not a valid mechanical element order.
  const MessageCase cases[] = {
      {"spec with its required fields",
       [&] { SimulationSpec({.name = "s", .geometry_id = "g", .model = Analysis()}, cfg); }},
      {"spec without a name", [&] { SimulationSpec({}, cfg); }, not_none("name")},
      {"spec version null",
       [&] {
         // The spec is first built with its name, geometry id and model, so construction succeeds
         // and the only thing left to fail is setting the version to null.
         SimulationSpec({.name = "s", .geometry_id = "g", .model = Analysis()}, cfg)
             .set_version(std::nullopt);
       },
       not_none("version")},
      {"ten passive species",
       [&] {
         // One row covers two analyses and both routes, constructor and setter. A failure in
         // either statement fails the row.
         Incompressible({.num_of_passive_species = 10}, cfg);
         ConvectiveHeatTransfer({}, cfg).set_num_of_passive_species(10);
       }},
      {"ten passive species, coupled",
       [&] { CoupledConjugateHeatTransfer({.num_of_passive_species = 10}, cfg); },
       one_of("num_of_passive_species", "10", to_9)},
      {"ten passive species, embedded",
       [&] { EmbeddedBoundary({}, cfg).set_num_of_passive_species(10); },
       one_of("num_of_passive_species", "10", to_9)},
      {"passive species -1", [&] { Incompressible({}, cfg).set_num_of_passive_species(-1); },
       one_of("num_of_passive_species", "-1", to_10)},
      {"two phases", [&] { SimericsAnalysis({.number_of_phases = 2}, cfg); }},
      {"one phase", [&] { SimericsAnalysis({}, cfg).set_number_of_phases(1); },
       at_least("number_of_phases", "2")},
      {"three phases", [&] { SimericsAnalysis({.number_of_phases = 3}, cfg); },
       at_most("number_of_phases", "2")},
      // The Schmidt number's bound is exclusive and quoted as the schema writes it.
      {"Schmidt number 1e-12", [&] { FluidModel({.turbulent_schmidt_number = 1e-12}, cfg); },
       above("turbulent_schmidt_number", "1.0E-12")},
      {"Schmidt number 2e-12", [&] { FluidModel({}, cfg).set_turbulent_schmidt_number(2e-12); }},
      {"velocity scaling 0.025 and 0.25",
       [&] {
         // Covers both ends of the inclusive range in one row: 0.025 through the constructor, then
         // 0.25 through the setter on the same record. The next two rows step just outside, with
         // 0.0249 and 0.2501, and expect the bound that was crossed to be named.
         FluidSimulationControl({.velocity_scaling = 0.025}, cfg).set_velocity_scaling(0.25);
       }},
      {"velocity scaling 0.0249",
       [&] { FluidSimulationControl({}, cfg).set_velocity_scaling(0.0249); },
       at_least("velocity_scaling", "0.025")},
      {"velocity scaling 0.2501",
       [&] { WindComfortSimulationControl({.velocity_scaling = 0.2501}, cfg); },
       at_most("velocity_scaling", "0.25")},
      {"fluid passes 0",
       [&] { WindComfortSimulationControl({}, cfg).set_number_of_fluid_passes(0); },
       above("number_of_fluid_passes", "0")},
      {"fluid passes 10",
       [&] { WindComfortSimulationControl({.number_of_fluid_passes = 10}, cfg); }},
      {"computing processors -2", [&] { ComputingCore({.num_of_computing_processors = -2}, cfg); },
       at_least("num_of_computing_processors", "-1")},
      {"threads 65", [&] { ComputingCore({}, cfg).set_num_of_threads(65); },
       at_most("num_of_threads", "64")},
      {"partitioner in lower case",
       [&] { CustomDomainDecomposition({.partitioner = "metis"}, cfg); },
       one_of("partitioner", "metis", "['METIS', 'SCOTCH']")},
      {"growth ratio 1", [&] { CoverSpectrum({.growth_ratio = 1}, cfg); },
       above("growth_ratio", "1")},
      {"growth ratio 1.01", [&] { CoverSpectrum({}, cfg).set_growth_ratio(1.01); }},
      {"spread 0", [&] { ClusterAroundModes({}, cfg).set_percentage_spread(0); },
       above("percentage_spread", "0")},
      {"sub-bands 1001", [&] { FrequencyRange({.number_of_sub_bands = 1001}, cfg); },
       at_most("number_of_sub_bands", "1000")},
      {"Newton percentage 19.5",
       [&] { ManualTimestepCalculationType({}, cfg).set_additional_newton_iterations(19.5); },
       at_least("additional_newton_iterations", "20")},
      {"subdivisions 1", [&] { FixedSubdivision({.num_subdivisions = 1}, cfg); },
       at_least("num_subdivisions", "2")},
      {"Newton target 0", [&] { NewtonIterationTimestepCalculationType({.value = 0}, cfg); },
       at_least("value", "1")},
      {"component ALL of the internal variables",
       [&] { InternVariablesField({.component_selection = "ALL"}, cfg); },
       one_of("component_selection", "ALL", "['V1', 'V2', 'V3']")},
      {"component null", [&] { DisplacementField({}, cfg).set_component_selection(std::nullopt); },
       one_of("component_selection", "None", "['X', 'Y', 'Z', 'ALL']")},
      {"write interval 0", [&] { WriteIntervalWriteControl({.write_interval = 0}, cfg); },
       at_least("write_interval", "1")},
      {"mesh order NONE of an analysis", [&] { StaticAnalysis({.mesh_order = "NONE"}, cfg); }},
      {"element order NONE",
       [&] { CustomElementDefinitionMethod({.mechanical_mesh_element_order = "NONE"}, cfg); },
       one_of("mechanical_mesh_element_order", "NONE", "['FIRST', 'SECOND']")},
      {"geometric behaviour in two words",
       [&] { SolidModel({}, cfg).set_geometric_behavior("NON_LINEAR"); },
       one_of("geometric_behavior", "NON_LINEAR", "['LINEAR', 'NONLINEAR']")},
      {"phase fraction 1.5", [&] { PhaseFractionIC({.value = 1.5}, cfg); }, at_most("value", "1")},
      {"phase of a fraction", [&] { PhaseFractionIC({}, cfg).set_associated_phase("PHASE_2"); },
       one_of("associated_phase", "PHASE_2", "['PHASE_0', 'PHASE_1']")},
  };
  // The expected texts were fixed when the table was built, but the actions have not run yet. They
  // still refer to the configuration above, so the table must not outlive this test.
  expect_messages(cases);
}

// Shows that a tag has no meaning of its own: the union that reads it decides which record it
// gives. The first part feeds a tag to a union and compares the name of the record held, and the
// second looks at the tag of a union built with no arguments.
TEST(AnalysesTest, EachSlotReadsATagByItsOwnUnion) {
  // Many rows come in pairs that give one tag to two unions. CLUSTER_AROUND_MODES yields
  // ClusterAroundModes in the harmonic response but "unknown" in the solid simulation control.
  // Others give one union two spellings: FIRSTMODE is recognised and FIRST_MODE is not. An
  // unlisted tag is expected to end as "unknown" rather than as the nearest match, so widening a
  // union or normalising spellings would change these results.
  const HeldCase cases[] = {
      {"the analysis matched whole", held_by_tag<Analysis>("INCOMPRESSIBLE"), "Incompressible"},
      {"the lattice-Boltzmann analysis", held_by_tag<Analysis>("INCOMPRESSIBLE_VELLICOR"),
       "IncompressibleVellicor"},
      {"an analysis tag in lower case", held_by_tag<Analysis>("incompressible"), "unknown"},
      {"cluster around modes in the harmonic response",
       held_by_tag<OneOfHarmonicResponseControlExcitationFrequencies>("CLUSTER_AROUND_MODES"),
       "ClusterAroundModes"},
      {"cluster around modes in the simulation control",
       held_by_tag<OneOfSolidSimulationControlExcitationFrequencies>("CLUSTER_AROUND_MODES"),
       "unknown"},
      {"twice the loading frequency in the modal base",
       held_by_tag<OneOfModalBaseControlEigenfrequencyScope>("TWICE_MAX_LOADING_FREQUENCY"),
       "TwiceMaxLoadingFrequency"},
      {"twice the loading frequency in the simulation control",
       held_by_tag<OneOfSolidSimulationControlEigenfrequencyScope>("TWICE_MAX_LOADING_FREQUENCY"),
       "unknown"},
      {"first mode in one word",
       held_by_tag<OneOfSolidSimulationControlEigenfrequencyScope>("FIRSTMODE"), "FirstMode"},
      {"first mode in two words",
       held_by_tag<OneOfSolidSimulationControlEigenfrequencyScope>("FIRST_MODE"), "unknown"},
      {"the retiming event as spelt",
       held_by_tag<OneOfAutoTimestepDefinitionRetimingEvent>("NON_MONOTOMOUS_RESIDUAL"),
       "NonMonotomousResidualRetimingEvent"},
      {"the retiming event spelt right",
       held_by_tag<OneOfAutoTimestepDefinitionRetimingEvent>("NON_MONOTONOUS_RESIDUAL"), "unknown"},
      {"a field-change calculation under an error event",
       held_by_tag<OneOfErrorRetimingEventTimestepCalculationType>("MIXED"), "unknown"},
      {"a field-change calculation under a field-change event",
       held_by_tag<OneOfFieldChangeRetimingEventTimestepCalculationType>("MIXED"),
       "MixedTimestepCalculationType"},
      {"automatic time steps",
       held_by_tag<OneOfSolidSimulationControlTimestepDefinition>("AUTOMATIC_V27"),
       "AutoTimestepDefinition"},
      {"all computed",
       held_by_tag<OneOfSolidSimulationControlWriteControlDefinition>("ALL_COMPUTED"),
       "AllComputedWriteControl"},
      {"element groups", held_by_tag<OneOfComputingCoreDomainDecomposition>("ELEMENT_GROUPS"),
       "ElementGroupsDomainDecomposition"},
      {"clock time", held_by_tag<OneOfFluidSimulationControlWriteControl>("CLOCK_TIME"),
       "ClockTimeWriteControl"},
      {"Prandtl delta in the model", held_by_tag<OneOfFluidModelDeltaCoefficient>("PRANDTL"),
       "PrandtlLesDelta"},
      {"Prandtl delta inside a Prandtl delta",
       held_by_tag<OneOfPrandtlLesDeltaDeltaCoefficient>("PRANDTL"), "unknown"},
      {"periodic in the incompressible list",
       held_by_tag<OneOfIncompressibleBoundaryConditions>("PERIODIC"), "PeriodicBC"},
      {"periodic in the coupled list",
       held_by_tag<OneOfCoupledConjugateHeatTransferBoundaryConditions>("PERIODIC"), "unknown"},
      {"a wall as external flow",
       held_by_tag<OneOfEmbeddedBoundaryExternalFlowBoundaryCondition>("WALL_V34"), "WallBC"},
  };
  expect_held(cases);

  // Each union here is a temporary that is gone once its row is built, so the tag is copied into a
  // std::string rather than kept as a view. Unions for similarly named slots may start
  // differently: excitation frequencies begin as LIST_V20 in the solid simulation control and as
  // COVER_SPECTRUM in the harmonic response.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(OneOfIncompressibleTimeDependency().tag()), "STATIONARY"},
      {std::string(OneOfFluidModelDeltaCoefficient().tag()), "CUBE_ROOT_VOL"},
      {std::string(OneOfPrandtlLesDeltaDeltaCoefficient().tag()), "CUBE_ROOT_VOL"},
      {std::string(OneOfFluidSimulationControlAdjustableTimestep().tag()), "ACTIVE_TIMESTEP"},
      {std::string(OneOfFluidSimulationControlWriteControl().tag()),
       "NUMBER_OF_ITERATIONS_STEADY_STATE"},
      {std::string(OneOfFluidSimulationControlDecomposeAlgorithm().tag()), "SIMPLE"},
      {std::string(OneOfSolidSimulationControlPseudoTimeStepping().tag()), "STEPPING_LIST_V18"},
      {std::string(OneOfSolidSimulationControlTimestepDefinition().tag()), "MANUAL_V19"},
      {std::string(OneOfAutoTimestepDefinitionRetimingEvent().tag()), "NON_MONOTOMOUS_RESIDUAL"},
      {std::string(OneOfComputingCoreDomainDecomposition().tag()), "CUSTOM"},
      {std::string(OneOfSolidSimulationControlExcitationFrequencies().tag()), "LIST_V20"},
      {std::string(OneOfHarmonicResponseControlExcitationFrequencies().tag()), "COVER_SPECTRUM"},
      {std::string(OneOfSolidSimulationControlEigenfrequencyScope().tag()), "CENTER"},
      {std::string(OneOfModalBaseControlEigenfrequencyScope().tag()), "CENTER"},
      {std::string(OneOfElementTechnologyDefinitionMethod().tag()), "CUSTOM"},
  };
  // A mismatch prints the two tags but not the union they came from. CUBE_ROOT_VOL, CUSTOM and
  // CENTER are each expected twice, so for those the table has to be searched for both candidates.
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// Covers slots that are declared with one record type instead of a union. There the incoming tag
// does not select anything: the record is always the declared one, the tag is stored in it as
// plain text, and the same tag goes out again when the record is written.
TEST(AnalysesTest, FixedRecordSlotsKeepTheTagTheyReceive) {
  // The electromagnetic analysis is always stationary, whatever the tag says.
  const std::string em_text =
      R"({"type": "ELECTROMAGNETIC_ANALYSIS", "timeDependency": {"type": "TRANSIENT"}})";
  const auto em = decode<ElectromagneticAnalysis>(em_text);
  // Stops the test if the slot is empty, because the next line dereferences it.
  ASSERT_TRUE(em.time_dependency());
  // The type is spelt out instead of using auto, so the test compiles only while the slot yields
  // this record or something that converts to it. The tag TRANSIENT then has to be found inside a
  // stationary record.
  const StationaryTimeDependency& stationary = *em.time_dependency();
  EXPECT_EQ(stationary.type(), "TRANSIENT");
  // A smooth delta wraps the cube-root-volume delta itself.
  const std::string delta_text =
      R"({"deltaCoefficient": {"type": "PRANDTL", "deltaCoefficient": {"type": "SMOOTH", )"
      R"("deltaCoefficient": {"type": "PRANDTL", "deltaCoefficient": 0.5}}}})";
  // Three levels are decoded by two different rules. The model's slot is a union, so PRANDTL gives
  // a PrandtlLesDelta; that record's slot is a union as well, so SMOOTH gives a SmoothLesDelta.
  // The innermost slot has a fixed type, so its PRANDTL tag gives a CubeRootVolLesDelta all the
  // same.
  const auto model = decode<FluidModel>(delta_text);
  ASSERT_TRUE(model.delta_coefficient());
  // The pointer is null if the union holds some other record, hence the assertion before it is
  // used to go one level deeper.
  const auto* prandtl = model.delta_coefficient()->get_if<PrandtlLesDelta>();
  ASSERT_NE(prandtl, nullptr);
  EXPECT_EQ(held(prandtl->delta_coefficient()), "SmoothLesDelta");
  const auto* smooth = prandtl->delta_coefficient()->get_if<SmoothLesDelta>();
  ASSERT_NE(smooth, nullptr);
  ASSERT_TRUE(smooth->delta_coefficient());
  const CubeRootVolLesDelta& cube = *smooth->delta_coefficient();
  // The same tag that picked a record at the outermost level is only kept as text here.
  EXPECT_EQ(cube.type(), "PRANDTL");
  // The collision event's calculation type is always the manual one.
  const auto collision = decode<CollisionRetimingEvent>(
      R"({"type": "COLLISION", "timestepCalculationType": {"type": "NEWTON_ITERATION", )"
      R"("additionalNewtonIterations": 30.5}})");
  ASSERT_TRUE(collision.timestep_calculation_type());
  const ManualTimestepCalculationType& manual = *collision.timestep_calculation_type();
  EXPECT_EQ(manual.type(), "NEWTON_ITERATION");
  // Besides the foreign tag, the manual record reads its own field from the same object, so 30.5
  // must not be lost or rounded because the tag names another calculation type.
  EXPECT_EQ(manual.additional_newton_iterations(), Number(30.5));

  // The first two rows write the records decoded above and expect the source text again, odd tags
  // included. The rest separate defaults from unset fields. A spec with no version, whether built
  // or read, is written with "20.0", while a "19.0" that was read stays. An unset field such as
  // the spec's model is left out, but an empty list and a false value are real values and must
  // appear in the output.
  const TextCase cases[] = {
      {"electromagnetic analysis written back", to_json_text(em), em_text},
      {"deltas written back", to_json_text(model), delta_text},
      {"a phase fraction's global value",
       rewritten<FluidInitialConditions>(R"({"phaseFraction": {"global": {"unit": ""}}})"),
       R"({"phaseFraction": {"global": {"unit": ""}}})"},
      {"a new spec", to_json_text(SimulationSpec({.name = "s", .geometry_id = "g"})),
       R"({"name": "s", "version": "20.0", "geometryId": "g"})"},
      {"a spec read without a version", rewritten<SimulationSpec>(R"({"name": "s"})"),
       R"({"name": "s", "version": "20.0"})"},
      {"a spec read with another version", rewritten<SimulationSpec>(R"({"version": "19.0"})"),
       R"({"version": "19.0"})"},
      {"a new phase-fraction set", to_json_text(PhaseFractionsIC()),
       R"({"type": "DIMENSIONLESS_PHASE_FRACTION_IC"})"},
      {"a phase-fraction set read without a tag",
       rewritten<PhaseFractionsIC>(R"({"associatedPhaseFractions": []})"),
       R"({"type": "DIMENSIONLESS_PHASE_FRACTION_IC", "associatedPhaseFractions": []})"},
      {"a decomposition with the single key type", to_json_text(AutomaticDomainDecomposition()),
       R"({"type": "AUTOMATIC"})"},
      {"false is written", to_json_text(ComputingCore({.partition_mesh = false})),
       R"({"partitionMesh": false})"},
  };
  expect_texts(cases);
}

// Follows two sets of names for the same fields. The JSON text uses the keys that are sent,
// to_dict uses the C++ field names, and attribute_map pairs the two, field name first. The fields
// here are ones whose key cannot be worked out from the field name by the usual change to camel
// case.
TEST(AnalysesTest, KeysThatTheFieldNamesDoNotSpell) {
  // "global" is held under `_global`, never sent as "_global".
  const DimensionalInitialConditionDomainsPressure pressure(
      {._global = DimensionalPressure({.value = 1.5, .unit = "Pa"})});
  // The subdomains are set to an empty vector on purpose: that is written as [], whereas the
  // pressure record above leaves them unset and its text has no such key.
  const DimensionalFunctionInitialConditionDomainsTemperature temperature(
      {._global = DimensionalFunctionTemperature({.unit = "K"}),
       .subdomains = std::vector<SubdomainDimensionalFunctionInitialConditionTemperature>{}});
  // The element technology travels as "elementTechnology3D".
  const SolidElementTechnology technology({.element_technology3_d = ElementTechnology()});
  // In the third row a default ElementTechnology is present but has nothing set, so it is written
  // as an empty object under its key instead of being dropped.
  const TextCase cases[] = {
      {"a pressure domain", to_json_text(pressure), R"({"global": {"value": 1.5, "unit": "Pa"}})"},
      {"a temperature domain with no subdomains", to_json_text(temperature),
       R"({"global": {"unit": "K"}, "subdomains": []})"},
      {"the element technology", to_json_text(technology), R"({"elementTechnology3D": {}})"},
      {"the solid initial temperature",
       rewritten<SolidInitialConditions>(R"({"temperature": {"global": {"unit": "K"}}})"),
       R"({"temperature": {"global": {"unit": "K"}}})"},
  };
  expect_texts(cases);
  // The dictionary view keeps the field name, so the two checks are the reverse of what the JSON
  // text shows. Code that reads one form with the other's keys finds nothing.
  EXPECT_TRUE(pressure.to_dict().contains("_global"));
  EXPECT_FALSE(pressure.to_dict().contains("global"));
  EXPECT_TRUE(technology.to_dict().contains("element_technology3_d"));
  // Reading goes by the sent key alone. "global" fills the field, while "_global" in the next
  // check is passed over without an error and leaves it empty.
  EXPECT_TRUE(decode<DimensionalInitialConditionDomainsPressure>(R"({"global": {"unit": "Pa"}})")
                  ._global());
  EXPECT_FALSE(decode<DimensionalInitialConditionDomainsPressure>(R"({"_global": {"unit": "Pa"}})")
                   ._global());
  // Keys are compared with case: "elementTechnology3d" differs from the real key only in its last
  // letter, and the field stays unset.
  EXPECT_FALSE(
      decode<SolidElementTechnology>(R"({"elementTechnology3d": {}})").element_technology3_d());
  const auto pressure_keys = DimensionalInitialConditionDomainsPressure::attribute_map();
  // Guards the index below, since reading element 0 of an empty map would be undefined behaviour.
  ASSERT_FALSE(pressure_keys.empty());
  // The check goes by position, so _global must stay the first entry. Later entries are not looked
  // at.
  EXPECT_EQ(pressure_keys[0],
            std::make_pair(std::string_view("_global"), std::string_view("global")));
  const auto technology_keys = SolidElementTechnology::attribute_map();
  // Demands exactly one entry, which also makes the index below valid. Giving this record another
  // mapped field means updating the count here.
  ASSERT_EQ(technology_keys.size(), 1u);
  EXPECT_EQ(technology_keys[0], std::make_pair(std::string_view("element_technology3_d"),
                                               std::string_view("elementTechnology3D")));
}

}  // namespace
}  // namespace quorvane_sdk::models
