// Solid mechanics: the 10^308 bound, bounds that differ between look-alike records, which
// boundary conditions each solid analysis admits, tags that several unions give to different
// records, slots typed by one record, and keys and names kept as spelt.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/augmented_lagrange_method.h"
#include "quorvane_sdk/models/automatic_acceleration.h"
#include "quorvane_sdk/models/automatic_axis_definition.h"
#include "quorvane_sdk/models/automatic_reactualization.h"
#include "quorvane_sdk/models/automatic_subspace_settings.h"
#include "quorvane_sdk/models/base_excitation_bc.h"
#include "quorvane_sdk/models/bathe_wilson.h"
#include "quorvane_sdk/models/bolt_preload_bc.h"
#include "quorvane_sdk/models/calculate_frequency.h"
#include "quorvane_sdk/models/centrifugal_force_bc.h"
#include "quorvane_sdk/models/connection_settings_v36.h"
#include "quorvane_sdk/models/contact.h"
#include "quorvane_sdk/models/convective_heat_flux_bc.h"
#include "quorvane_sdk/models/custom_contact_stiffness.h"
#include "quorvane_sdk/models/cyclic_symmetry_bc.h"
#include "quorvane_sdk/models/eigen_mode_verification.h"
#include "quorvane_sdk/models/elastic_support_bc.h"
#include "quorvane_sdk/models/explicit_time_integration_type.h"
#include "quorvane_sdk/models/fixed_point_contact_non_linearity_resolution.h"
#include "quorvane_sdk/models/fixed_point_friction_non_linearity_resolution.h"
#include "quorvane_sdk/models/fixed_point_non_linearity_resolution.h"
#include "quorvane_sdk/models/fixed_support_bc.h"
#include "quorvane_sdk/models/fixed_temperature_value_bc.h"
#include "quorvane_sdk/models/fixed_value_bc.h"
#include "quorvane_sdk/models/follower_pressure_bc.h"
#include "quorvane_sdk/models/force_load_bc.h"
#include "quorvane_sdk/models/force_preload.h"
#include "quorvane_sdk/models/frequency_analysis.h"
#include "quorvane_sdk/models/friction_augmented_lagrange_coef.h"
#include "quorvane_sdk/models/friction_penalty_coef.h"
#include "quorvane_sdk/models/frictionless_contact.h"
#include "quorvane_sdk/models/harmonic_analysis.h"
#include "quorvane_sdk/models/heat_transfer.h"
#include "quorvane_sdk/models/hht_time_integration_scheme.h"
#include "quorvane_sdk/models/hinge_constraint_bc.h"
#include "quorvane_sdk/models/implicit_time_integration_type.h"
#include "quorvane_sdk/models/iram_sorensen.h"
#include "quorvane_sdk/models/isotropic_spring_stiffness.h"
#include "quorvane_sdk/models/jacobi_preconditioner.h"
#include "quorvane_sdk/models/lanczos.h"
#include "quorvane_sdk/models/maximum_number_iteration_control.h"
#include "quorvane_sdk/models/modal_solver.h"
#include "quorvane_sdk/models/multiplied_slave_nodes_iteration_control.h"
#include "quorvane_sdk/models/mumps_preconditoner.h"
#include "quorvane_sdk/models/newmark_time_integration_scheme.h"
#include "quorvane_sdk/models/newton_friction_non_linearity_resolution.h"
#include "quorvane_sdk/models/newton_non_linearity_resolution.h"
#include "quorvane_sdk/models/newton_resolution_type.h"
#include "quorvane_sdk/models/nodal_load_bc.h"
#include "quorvane_sdk/models/one_of_bathe_wilson_subspace_settings.h"
#include "quorvane_sdk/models/one_of_bonded_contact_position_tolerance.h"
#include "quorvane_sdk/models/one_of_connection_settings_v36_contact_non_linearity_resolution.h"
#include "quorvane_sdk/models/one_of_connection_settings_v36_friction.h"
#include "quorvane_sdk/models/one_of_connection_settings_v36_nonlinearity_resolution.h"
#include "quorvane_sdk/models/one_of_contact_connections.h"
#include "quorvane_sdk/models/one_of_coulomb_friction_nonlinearity_resolution.h"
#include "quorvane_sdk/models/one_of_dynamic_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_elastic_support_bc_spring_stiffness.h"
#include "quorvane_sdk/models/one_of_explicit_time_integration_type_scheme.h"
#include "quorvane_sdk/models/one_of_fixed_point_contact_non_linearity_resolution_iteration_control.h"
#include "quorvane_sdk/models/one_of_fixed_point_non_linearity_resolution_geometry_reactualization.h"
#include "quorvane_sdk/models/one_of_frequency_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_friction_contact_fictitious_clearance.h"
#include "quorvane_sdk/models/one_of_friction_contact_friction_coefficient.h"
#include "quorvane_sdk/models/one_of_harmonic_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_harmonic_response_solver.h"
#include "quorvane_sdk/models/one_of_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_hinge_constraint_bc_axis_definition.h"
#include "quorvane_sdk/models/one_of_implicit_time_integration_type_scheme.h"
#include "quorvane_sdk/models/one_of_lanczos_subspace_settings.h"
#include "quorvane_sdk/models/one_of_modal_solver_eigen_solver.h"
#include "quorvane_sdk/models/one_of_modal_solver_solver.h"
#include "quorvane_sdk/models/one_of_mumps_solver_mumps_acceleration.h"
#include "quorvane_sdk/models/one_of_newton_krylov_resolution_type_jacobian_matrix.h"
#include "quorvane_sdk/models/one_of_newton_resolution_type_convergence_criteria.h"
#include "quorvane_sdk/models/one_of_penalty_method_contact_stiffness.h"
#include "quorvane_sdk/models/one_of_petsc_solver_preconditioner.h"
#include "quorvane_sdk/models/one_of_physical_contact_connections.h"
#include "quorvane_sdk/models/one_of_solid_numerics_eigen_solver.h"
#include "quorvane_sdk/models/one_of_solid_numerics_mechanical_line_search.h"
#include "quorvane_sdk/models/one_of_solid_numerics_mechanical_resolution_type.h"
#include "quorvane_sdk/models/one_of_solid_numerics_mechanical_time_integration_type.h"
#include "quorvane_sdk/models/one_of_solid_numerics_solver.h"
#include "quorvane_sdk/models/one_of_solid_numerics_thermal_line_search.h"
#include "quorvane_sdk/models/one_of_static_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_static_analysis_connection_groups.h"
#include "quorvane_sdk/models/one_of_tangent_jacobian_matrix_change_jacobian_matrix.h"
#include "quorvane_sdk/models/one_of_thermal_mechanical_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_thermal_mechanical_connection_groups.h"
#include "quorvane_sdk/models/petsc_solver.h"
#include "quorvane_sdk/models/physical_contact.h"
#include "quorvane_sdk/models/point_mass_bc.h"
#include "quorvane_sdk/models/pressure_bc.h"
#include "quorvane_sdk/models/qz.h"
#include "quorvane_sdk/models/remote_displacement_load_bc.h"
#include "quorvane_sdk/models/remote_force_load_bc.h"
#include "quorvane_sdk/models/rotating_motion_bc.h"
#include "quorvane_sdk/models/sliding_contact.h"
#include "quorvane_sdk/models/solid_numerics.h"
#include "quorvane_sdk/models/static_analysis.h"
#include "quorvane_sdk/models/surface_heat_flux_bc.h"
#include "quorvane_sdk/models/surface_load_bc.h"
#include "quorvane_sdk/models/symmetry_plane_bc.h"
#include "quorvane_sdk/models/tangent_jacobian_matrix.h"
#include "quorvane_sdk/models/tchamwa_time_integration_scheme.h"
#include "quorvane_sdk/models/theta_method_time_integration_type.h"
#include "quorvane_sdk/models/true_change_jacobian_matrix.h"
#include "quorvane_sdk/models/true_line_search.h"
#include "quorvane_sdk/models/volume_heat_flux_bc.h"
#include "quorvane_sdk/models/volume_load_bc.h"
#include "records/area_rules_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::at_least;
using quorvane_sdk::testing::at_most;
using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_held;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::expect_texts;
using quorvane_sdk::testing::held;
using quorvane_sdk::testing::held_by;
using quorvane_sdk::testing::held_by_tag;
using quorvane_sdk::testing::HeldCase;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::one_of;
using quorvane_sdk::testing::rewritten;
using quorvane_sdk::testing::TextCase;
using quorvane_sdk::testing::validating;

// A row with a third entry has to fail with exactly that message, and a row without one has to
// pass. Values on both sides of a bound are paired this way, for example 999 and 1000 line search
// iterations, so a bound that is moved or made exclusive shows up.
TEST(SolidMechanicsTest, ChecksWithTheirMessages) {
  // The callables hold cfg and below by reference and run after the table is complete, so both
  // must live until expect_messages() returns.
  const auto cfg = validating();
  // 10^308 lies below the double nearest to it, and above the double before that.
  const std::string ten_to_308 = "1" + std::string(308, '0');
  // This is the neighbouring double towards zero, the largest one that is still under the bound.
  // The double 1e308 is itself slightly greater than the integer 10^308, so it has to be refused.
  // A bound stored as the double 1e308 would let it through, since 1e308 <= 1e308 holds; the
  // comparison has to be made against the exact integer.
  const double below = std::nextafter(1e308, 0.0);
  // Rows use the constructor, a setter or both, because the two are separate ways in and have to
  // apply the same rule. Passing std::nullopt to a setter for a field with a fixed list of texts
  // is an error that quotes None, whereas the check threshold accepts it.
  const MessageCase cases[] = {
      {"Lagrange coefficient, the largest double below 10^308",
       [&] { AugmentedLagrangeMethod({.augmented_lagrange_coefficient = below}, cfg); }},
      {"Lagrange coefficient, the double nearest 10^308",
       [&] { AugmentedLagrangeMethod({}, cfg).set_augmented_lagrange_coefficient(1e308); },
       at_most("augmented_lagrange_coefficient", ten_to_308)},
      {"penalty coefficient 0 and 9.999999999999998e307",
       [&] {
         // One row covers both ends: the constructor takes 0, so the lower bound is inclusive, and
         // the setter on the same object takes the largest double under the upper bound. The
         // literal is that same neighbour of 1e308, written out in decimal.
         CustomContactStiffness({.penalty_coefficient = 0}, cfg)
             .set_penalty_coefficient(9.999999999999998e307);
       }},
      {"penalty coefficient 1e308",
       [&] { CustomContactStiffness({.penalty_coefficient = 1e308}, cfg); },
       at_most("penalty_coefficient", ten_to_308)},
      {"penalty coefficient negative",
       [&] { CustomContactStiffness({}, cfg).set_penalty_coefficient(-1e-300); },
       at_least("penalty_coefficient", "0")},
      {"friction coefficients without upper bound",
       [&] {
         // Large values are accepted here: 1e300 for the penalty and 1.5 for the Coulomb
         // coefficient, so the latter is not limited to 1. The row after this one shows that a
         // lower bound of 0 does exist.
         FrictionPenaltyCoef({.friction_penalty_coefficient = 1e300, .coulomb_coefficient = 1.5},
                             cfg);
       }},
      {"Coulomb coefficient negative",
       [&] { FrictionPenaltyCoef({}, cfg).set_coulomb_coefficient(-0.1); },
       at_least("coulomb_coefficient", "0")},
      // Line search: both ends are quoted.
      {"line search 1 and 999",
       [&] { TrueLineSearch({.max_iterations = 1}, cfg).set_max_iterations(999); }},
      {"line search 1000", [&] { TrueLineSearch({}, cfg).set_max_iterations(1000); },
       at_most("max_iterations", "999")},
      {"line search 0", [&] { TrueLineSearch({.max_iterations = 0}, cfg); },
       at_least("max_iterations", "1")},
      {"line search method null", [&] { TrueLineSearch({}, cfg).set_method(std::nullopt); },
       one_of("method", "None", "['SECANT', 'MIXED']")},
      {"prediction matrix null",
       [&] { NewtonResolutionType({}, cfg).set_prediction_matrix(std::nullopt); },
       one_of("prediction_matrix", "None", "['TANGENT', 'ELASTIC']")},
      {"harmonic method null",
       [&] { SolidNumerics({}, cfg).set_harmonic_solution_method(std::nullopt); },
       one_of("harmonic_solution_method", "None", "['MODAL_BASED', 'DIRECT']")},
      {"shift precision -0.5", [&] { CalculateFrequency({.prec_shift = -0.5}, cfg); },
       at_least("prec_shift", "0")},
      {"shift iterations -1", [&] { CalculateFrequency({}, cfg).set_max_iter_shift(-1); },
       at_least("max_iter_shift", "0")},
      {"check threshold null", [&] { EigenModeVerification({}, cfg).set_threshold(std::nullopt); }},
      {"PETSc iterations and threshold 0",
       [&] { PETSCSolver({.max_iterations = 0, .convergence_threshold = 0}, cfg); }},
      {"PETSc iterations -1", [&] { PETSCSolver({}, cfg).set_max_iterations(-1); },
       at_least("max_iterations", "0")},
      // The eigen solvers' iteration limits differ.
      {"Sorensen iterations 0", [&] { IRAMSorensen({.nmax_iter_soren = 0}, cfg); },
       at_least("nmax_iter_soren", "1")},
      {"orthogonalisation and subspace iterations 0",
       [&] {
         // Zero passes for these two eigen solvers, while the Sorensen row above needs at least 1.
         // The limits look alike but must not be merged into one rule.
         Lanczos({.nmax_iter_ortho = 0}, cfg);
         // Both records share the row, so an exception from either one fails it.
         BatheWilson({.nmax_iter_bathe = 0}, cfg);
       }},
      {"QZ variant", [&] { QZ({.type_qz = "qz_simple"}, cfg); },
       one_of("type_qz", "qz_simple", "['QZ_SIMPLE', 'QZ_EQUI', 'QZ_QR']")},
      // Time integration.
      {"theta, beta and gamma 0 and 1",
       [&] {
         // Both ends of the range are inclusive: the constructor takes 0 and the setter takes 1.
         // The refusals below use -0.01 and 1.01, just outside.
         ThetaMethodTimeIntegrationType({.theta = 0}, cfg).set_theta(1);
         // The two fields sit at opposite ends of the range, beta at 1 and gamma at 0, so one
         // construction checks an end for each.
         NewmarkTimeIntegrationScheme({.beta = 1, .gamma = 0}, cfg);
       }},
      {"theta -0.01", [&] { ThetaMethodTimeIntegrationType({}, cfg).set_theta(-0.01); },
       at_least("theta", "0")},
      {"gamma 1.01", [&] { NewmarkTimeIntegrationScheme({.gamma = 1.01}, cfg); },
       at_most("gamma", "1")},
      {"phi 0.99", [&] { TchamwaTimeIntegrationScheme({}, cfg).set_phi(0.99); },
       at_least("phi", "1")},
      {"alpha without bound", [&] { HhtTimeIntegrationScheme({.alpha = 0.1}, cfg); }},
      {"implicit formulation",
       [&] { ImplicitTimeIntegrationType({.scheme_formulation = "ACCELERATION"}, cfg); },
       one_of("scheme_formulation", "ACCELERATION", "['DISPLACEMENT']")},
      {"explicit formulation",
       [&] { ExplicitTimeIntegrationType({}, cfg).set_scheme_formulation("DISPLACEMENT"); },
       one_of("scheme_formulation", "DISPLACEMENT", "['ACCELERATION']")},
      // Connection settings: the same key is bounded in some records only.
      {"Newton criterion -0.1",
       [&] { NewtonNonLinearityResolution({}, cfg).set_iteration_criterion(-0.1); },
       at_least("iteration_criterion", "0")},
      {"reactualization criterion -0.1",
       [&] { AutomaticReactualization({.iteration_criterion = -0.1}, cfg); },
       at_least("iteration_criterion", "0")},
      {"friction criteria -0.1",
       [&] {
         // The same key with the same value, -0.1, is refused by the two records in the rows
         // above. These friction records have no lower bound for it, so sharing one check between
         // the four would reject input that has to pass.
         NewtonFrictionNonLinearityResolution({.iteration_criterion = -0.1}, cfg);
         FixedPointFrictionNonLinearityResolution({.iteration_criterion = -0.1}, cfg);
       }},
      {"friction fixed-point iterations 0",
       [&] { FixedPointFrictionNonLinearityResolution({.max_num_iteration = 0}, cfg); }},
      {"iteration control 0", [&] { MaximumNumberIterationControl({.max_num_iteration = 0}, cfg); },
       at_least("max_num_iteration", "1")},
      {"multiple 0", [&] { MultipliedSlaveNodesIterationControl({}, cfg).set_multiple_value(0); },
       at_least("multiple_value", "1")},
      {"reactualization iterations 0",
       [&] { AutomaticReactualization({}, cfg).set_max_num_iterations(0); },
       at_least("max_num_iterations", "1")},
  };
  // The callables run here, one row after another, after the expected messages have been built.
  expect_messages(cases);
}

// The test is a full matrix: 25 tags against six unions, 150 lookups. It therefore notices a tag
// that is missing from a list as well as one that was added where it does not belong.
TEST(SolidMechanicsTest, EachAnalysisAdmitsItsOwnBoundaryConditions) {
  using Decoder = std::string (*)(std::string_view);
  // The helper is a template, but its instances share one signature, so pointers to them fit into
  // a single array. The order of the entries gives the columns of the table below their meaning;
  // moving an entry means moving a character in every row.
  const std::pair<const char*, Decoder> unions[] = {
      {"static", &held_by_tag<OneOfStaticAnalysisBoundaryConditions>},
      {"dynamic", &held_by_tag<OneOfDynamicAnalysisBoundaryConditions>},
      {"thermal-mechanical", &held_by_tag<OneOfThermalMechanicalBoundaryConditions>},
      {"harmonic", &held_by_tag<OneOfHarmonicAnalysisBoundaryConditions>},
      {"frequency", &held_by_tag<OneOfFrequencyAnalysisBoundaryConditions>},
      {"heat transfer", &held_by_tag<OneOfHeatTransferBoundaryConditions>},
  };
  // One column per union above: Y where the union lists the tag.
  struct Row {
    const char* tag;
    // The name expected wherever the row has a Y. It stays empty for the last two rows, where no
    // union lists the tag and the name is therefore not used.
    const char* record;
    // The string is indexed by the position of the union, 0 to 5, so it needs one character for
    // each of the six. A union added above needs a further character in every row.
    const char* members;
  };
  // As an example, "YYYY.Y" for CYCLIC_SYMMETRY has its dot at index 4, the frequency list, so
  // that lookup must give "unknown" and the other five must give CyclicSymmetryBC. The last two
  // rows are near misses, a shortened tag and a lower-case one, and must be unknown everywhere.
  const Row rows[] = {
      {"FIXED_SUPPORT", "FixedSupportBC", "YYYYY."},
      {"FIXED_VALUE", "FixedValueBC", "YYYYY."},
      {"ELASTIC_SUPPORT", "ElasticSupportBC", "YYYYY."},
      {"SYMMETRY_PLANE", "SymmetryPlaneBC", "YYYYY."},
      {"CYCLIC_SYMMETRY", "CyclicSymmetryBC", "YYYY.Y"},
      {"HINGE_CONSTRAINT", "HingeConstraintBC", "YY...."},
      {"REMOTE_DISPLACEMENT_LOAD", "RemoteDisplacementLoadBC", "YYYYY."},
      {"ROTATING_MOTION", "RotatingMotionBC", "YYY..."},
      {"FORCE_LOAD", "ForceLoadBC", "YYYY.."},
      {"NODAL_LOAD", "NodalLoadBC", "YYYY.."},
      {"PRESSURE", "PressureBC", "YYYY.."},
      {"FOLLOWER_PRESSURE", "FollowerPressureBC", "YYY..."},
      {"SURFACE_LOAD", "SurfaceLoadBC", "YYYY.."},
      {"VOLUME_LOAD", "VolumeLoadBC", "YYYY.."},
      {"REMOTE_FORCE_LOAD", "RemoteForceLoadBC", "YYYY.."},
      {"CENTRIFUGAL_FORCE", "CentrifugalForceBC", "YYYYY."},
      {"BOLT_PRELOAD", "BoltPreloadBC", "YYYYY."},
      {"BASE_EXCITATION", "BaseExcitationBC", "...Y.."},
      {"POINT_MASS", "PointMassBC", "YYYYY."},
      {"FIXED_TEMPERATURE_VALUE", "FixedTemperatureValueBC", "..Y..Y"},
      {"SURFACE_HEAT_FLUX", "SurfaceHeatFluxBC", "..Y..Y"},
      {"CONVECTIVE_HEAT_FLUX", "ConvectiveHeatFluxBC", "..Y..Y"},
      {"VOLUME_HEAT_FLUX", "VolumeHeatFluxBC", "..Y..Y"},
      {"FIXED_TEMPERATURE", "", "......"},
      {"fixed_support", "", "......"},
  };
  for (const auto& row : rows) {
    for (std::size_t u = 0; u < std::size(unions); ++u) {
      // The trace names the tag and the list, since the comparison itself would show just two
      // record names.
      SCOPED_TRACE(std::string(row.tag) + " in the " + unions[u].first + " list");
      // A dot is a check too: the tag must come back as "unknown", not merely as some other
      // record. The expected side is a const char*, and it is compared by content because the
      // looked-up side is a std::string.
      EXPECT_EQ(unions[u].second(row.tag), row.members[u] == 'Y' ? row.record : "unknown");
    }
  }
  // A union built with no arguments already holds a member, and which one differs from list to
  // list. Each tag expected here is also marked Y in that union's column above. The tag is copied
  // into a std::string at once, because the union it comes from is a temporary.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(OneOfStaticAnalysisBoundaryConditions().tag()), "HINGE_CONSTRAINT"},
      {std::string(OneOfDynamicAnalysisBoundaryConditions().tag()), "HINGE_CONSTRAINT"},
      {std::string(OneOfThermalMechanicalBoundaryConditions().tag()), "VOLUME_HEAT_FLUX"},
      {std::string(OneOfHeatTransferBoundaryConditions().tag()), "VOLUME_HEAT_FLUX"},
      {std::string(OneOfHarmonicAnalysisBoundaryConditions().tag()), "VOLUME_LOAD"},
      {std::string(OneOfFrequencyAnalysisBoundaryConditions().tag()), "CENTRIFUGAL_FORCE"},
  };
  // These are expectations and not assertions, so one wrong default does not hide the ones after
  // it.
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// A tag is not a global name for a record. "FIXED_POINT" leads to three different records,
// depending on whether the connection settings, the friction or the contact reads it, so a lookup
// has to go through the union of the slot.
TEST(SolidMechanicsTest, EachSlotReadsATagByItsOwnUnion) {
  // Three kinds of trap are collected here. One tag may mean several records: "JACOBI" is a
  // preconditioner in one slot and BatheWilson in another. A version suffix belongs to the tag:
  // "NEWTON_V29" is known to the friction, plain "NEWTON" is not. A tag may also be valid in just
  // some slots: "PETSC" works for the numerics and is unknown to the modal solver and the harmonic
  // response.
  const HeldCase cases[] = {
      {"fixed point of the connection settings",
       held_by_tag<OneOfConnectionSettingsV36NonlinearityResolution>("FIXED_POINT"),
       "FixedPointNonLinearityResolution"},
      {"fixed point of the friction",
       held_by_tag<OneOfCoulombFrictionNonlinearityResolution>("FIXED_POINT"),
       "FixedPointFrictionNonLinearityResolution"},
      {"fixed point of the contact",
       held_by_tag<OneOfConnectionSettingsV36ContactNonLinearityResolution>("FIXED_POINT"),
       "FixedPointContactNonLinearityResolution"},
      {"Newton of the connection settings",
       held_by_tag<OneOfConnectionSettingsV36NonlinearityResolution>("NEWTON"),
       "NewtonNonLinearityResolution"},
      {"Newton of the friction, without its version",
       held_by_tag<OneOfCoulombFrictionNonlinearityResolution>("NEWTON"), "unknown"},
      {"Newton of the friction",
       held_by_tag<OneOfCoulombFrictionNonlinearityResolution>("NEWTON_V29"),
       "NewtonFrictionNonLinearityResolution"},
      {"Newton resolution", held_by_tag<OneOfSolidNumericsMechanicalResolutionType>("NEWTON"),
       "NewtonResolutionType"},
      {"true line search", held_by_tag<OneOfSolidNumericsMechanicalLineSearch>("TRUE"),
       "TrueLineSearch"},
      {"true Jacobian change", held_by_tag<OneOfTangentJacobianMatrixChangeJacobianMatrix>("TRUE"),
       "TrueChangeJacobianMatrix"},
      {"Jacobi preconditioner", held_by_tag<OneOfPETSCSolverPreconditioner>("JACOBI"),
       "JacobiPreconditioner"},
      {"Jacobi eigen solver", held_by_tag<OneOfSolidNumericsEigenSolver>("JACOBI"), "BatheWilson"},
      {"Sorensen", held_by_tag<OneOfModalSolverEigenSolver>("SORENSEN"), "IRAMSorensen"},
      {"tridiagonal", held_by_tag<OneOfSolidNumericsEigenSolver>("TRI_DIAG"), "Lanczos"},
      {"automatic acceleration", held_by_tag<OneOfMUMPSSolverMumpsAcceleration>("AUTOMATIC"),
       "AutomaticAcceleration"},
      {"automatic subspace", held_by_tag<OneOfLanczosSubspaceSettings>("AUTOMATIC"),
       "AutomaticSubspaceSettings"},
      {"MUMPS preconditioner, the record's name as spelt",
       held_by_tag<OneOfPETSCSolverPreconditioner>("MUMPS_LDLT"), "MUMPSPreconditoner"},
      {"PETSc for the numerics", held_by_tag<OneOfSolidNumericsSolver>("PETSC"), "PETSCSolver"},
      {"PETSc for the modal solver", held_by_tag<OneOfModalSolverSolver>("PETSC"), "unknown"},
      {"PETSc for the harmonic response", held_by_tag<OneOfHarmonicResponseSolver>("PETSC"),
       "unknown"},
      {"HHT scheme", held_by_tag<OneOfImplicitTimeIntegrationTypeScheme>("HHT"),
       "HhtTimeIntegrationScheme"},
      {"Newmark as explicit scheme", held_by_tag<OneOfExplicitTimeIntegrationTypeScheme>("NEWMARK"),
       "unknown"},
      {"isotropic spring stiffness", held_by_tag<OneOfElasticSupportBCSpringStiffness>("ISOTROPIC"),
       "IsotropicSpringStiffness"},
      {"physical contact group",
       held_by_tag<OneOfStaticAnalysisConnectionGroups>("PHYSICAL_CONTACT_V36"), "PhysicalContact"},
      {"physical contact without its version",
       held_by_tag<OneOfThermalMechanicalConnectionGroups>("PHYSICAL_CONTACT"), "unknown"},
      {"sliding contact", held_by_tag<OneOfContactConnections>("SLIDING_CONTACT"),
       "SlidingContact"},
      {"frictionless contact", held_by_tag<OneOfPhysicalContactConnections>("FRICTIONLESS_CONTACT"),
       "FrictionlessContact"},
      {"the augmentation coefficient's tag",
       held_by_tag<OneOfFrictionContactFrictionCoefficient>("FRICTION_AUGMENTATION_COEF"),
       "FrictionAugmentedLagrangeCoef"},
  };
  // A result of "unknown" is an expected outcome in several rows, so it is compared like a record
  // name and is not a failure in itself.
  expect_held(cases);

  // The defaults cannot be derived from one another. The numerics solver starts as "PETSC", a tag
  // the modal solver does not list, and the modal solver starts as "MULTIFRONT". Likewise the
  // implicit scheme starts as "NEWMARK", which the explicit scheme does not know. Tags such as
  // "TRUE", "FALSE", "NONE" and "OFF" are texts that pick a record, not JSON booleans or null.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(OneOfSolidNumericsMechanicalResolutionType().tag()), "NEWTON_KRYLOV"},
      {std::string(OneOfSolidNumericsThermalLineSearch().tag()), "TRUE"},
      {std::string(OneOfNewtonResolutionTypeConvergenceCriteria().tag()), "ABSOLUTE"},
      {std::string(OneOfNewtonKrylovResolutionTypeJacobianMatrix().tag()), "ELASTIC"},
      {std::string(OneOfTangentJacobianMatrixChangeJacobianMatrix().tag()), "FALSE"},
      {std::string(OneOfSolidNumericsSolver().tag()), "PETSC"},
      {std::string(OneOfModalSolverSolver().tag()), "MULTIFRONT"},
      {std::string(OneOfMUMPSSolverMumpsAcceleration().tag()), "LOW_RANK"},
      {std::string(OneOfPETSCSolverPreconditioner().tag()), "INACTIVE"},
      {std::string(OneOfSolidNumericsEigenSolver().tag()), "QZ"},
      {std::string(OneOfBatheWilsonSubspaceSettings().tag()), "SUBSPACE_COEFFICIENT"},
      {std::string(OneOfSolidNumericsMechanicalTimeIntegrationType().tag()), "EXPLICIT"},
      {std::string(OneOfImplicitTimeIntegrationTypeScheme().tag()), "NEWMARK"},
      {std::string(OneOfExplicitTimeIntegrationTypeScheme().tag()), "TCHAMWA"},
      {std::string(OneOfConnectionSettingsV36NonlinearityResolution().tag()), "FIXED_POINT"},
      {std::string(OneOfFixedPointNonLinearityResolutionGeometryReactualization().tag()), "NONE"},
      {std::string(OneOfConnectionSettingsV36Friction().tag()), "COULOMB_FRICTION"},
      {std::string(OneOfFixedPointContactNonLinearityResolutionIterationControl().tag()),
       "MULTIPLIED_SLAVE_NODE"},
      {std::string(OneOfStaticAnalysisConnectionGroups().tag()), "PHYSICAL_CONTACT_V36"},
      {std::string(OneOfContactConnections().tag()), "SLIDING_CONTACT"},
      {std::string(OneOfBondedContactPositionTolerance().tag()), "OFF"},
      {std::string(OneOfPhysicalContactConnections().tag()), "FRICTION_CONTACT"},
      {std::string(OneOfPenaltyMethodContactStiffness().tag()), "CUSTOM_CONTACT_STIFFNESS"},
      {std::string(OneOfFrictionContactFrictionCoefficient().tag()), "FRICTION_PENALTY_COEF"},
      {std::string(OneOfFrictionContactFictitiousClearance().tag()), "WITH_FICTITIOUS_CLEARANCE"},
      {std::string(OneOfElasticSupportBCSpringStiffness().tag()), "ORTHOTROPIC"},
      {std::string(OneOfHingeConstraintBCAxisDefinition().tag()), "AUTOMATIC"},
  };
  // Tag and expected text are both strings, so a mismatch prints the two tags side by side.
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// Some slots are typed by one record instead of a union. There the tag selects nothing: it is kept
// as plain text, and the other keys are read into the fixed record. The test also pins key
// spellings that differ by a letter or by case between records.
TEST(SolidMechanicsTest, FixedRecordSlotsAndKeysAsSpelt) {
  // The thermal time integration is always the theta method, whatever the tag says.
  const std::string numerics_text =
      R"({"solveModel": [1, "two"], "thermalTimeIntegrationType": {"type": "IMPLICIT", )"
      R"("theta": 0.5}})";
  // solveModel holds free JSON, here an array that mixes a number and a text. The first row of the
  // table below requires it to come back unchanged.
  const auto numerics = decode<SolidNumerics>(numerics_text);
  // The optional is dereferenced on the next lines, so an empty slot must end the test here.
  ASSERT_TRUE(numerics.thermal_time_integration_type());
  // The tag from the text is kept as it came; it is not replaced by the record's own
  // "THETA_METHOD".
  EXPECT_EQ(numerics.thermal_time_integration_type()->type(), "IMPLICIT");
  // Reading the number shows that the object really was decoded as the theta method, despite its
  // foreign tag, and was not just stored as raw JSON.
  EXPECT_EQ(numerics.thermal_time_integration_type()->theta(), Number(0.5));
  // The bolt's preload is always the force record.
  const auto bolt = decode<BoltPreloadBC>(R"({"type": "BOLT_PRELOAD", "preload": {}})");
  ASSERT_TRUE(bolt.preload());
  // Binding to a ForcePreload reference also checks the type of the slot at compile time. The
  // reference relies on bolt staying alive.
  const ForcePreload& preload = *bolt.preload();
  // The preload object was empty, so this tag comes from the record's default. A missing tag is
  // filled in, while a given one is kept, as with "IMPLICIT" above.
  EXPECT_EQ(preload.type(), "FORCE");

  const TextCase cases[] = {
      {"numerics written back", to_json_text(numerics), numerics_text},
      {"an untagged theta method",
       rewritten<SolidNumerics>(R"({"thermalTimeIntegrationType": {}})"),
       R"({"thermalTimeIntegrationType": {"type": "THETA_METHOD"}})"},
      {"the numerics key solveModel, the modal solver's solverModel",
       to_json_text(SolidNumerics({.solve_model = Json("A")})) +
           to_json_text(ModalSolver({.solver_model = Json(2)})),
       R"({"solveModel": "A"}{"solverModel": 2})"},
      {"keys of the eigen solvers",
       to_json_text(Lanczos({.nmax_iter_ortho = 1, .max_iter_qr = 2})) +
           to_json_text(QZ({.type_qz = "QZ_QR"})),
       R"({"type": "TRI_DIAG", "nmaxIterOrtho": 1, "maxIterQR": 2}{"type": "QZ", "typeQZ": "QZ_QR"})"},
      {"the CFL key", to_json_text(ExplicitTimeIntegrationType({.stop_on_cfl_criterion = false})),
       R"({"type": "EXPLICIT", "stopOnCFLCriterion": false})"},
      {"the heat flux key",
       rewritten<SurfaceHeatFluxBC>(
           R"({"type": "SURFACE_HEAT_FLUX", "heatfluxValue": {"unit": "W/m²"}})"),
       R"({"type": "SURFACE_HEAT_FLUX", "heatfluxValue": {"unit": "W/m\u00b2"}})"},
      {"a tag-only axis", to_json_text(AutomaticAxisDefinition()), R"({"type": "AUTOMATIC"})"},
      {"a zero is written, an unset field is not",
       to_json_text(TangentJacobianMatrix({.max_newton_iteration = 0})),
       R"({"type": "TANGENT", "maxNewtonIteration": 0})"},
      {"false is written",
       to_json_text(ConnectionSettingsV36({.convergence_stabilization = false})),
       R"({"convergenceStabilization": false})"},
  };
  // The comparison is on exact text, so key order, spacing and escapes count along with the
  // values.
  expect_texts(cases);
  // Each record reads its own key only.
  EXPECT_FALSE(decode<ModalSolver>(R"({"solveModel": 1})").solver_model());
  // The reverse of the line above: the key of the modal solver means nothing to the numerics, so
  // the field stays empty although the two names differ by one letter.
  EXPECT_FALSE(decode<SolidNumerics>(R"({"solverModel": 1})").solve_model());
  // Keys are matched with their case. The record reads "heatfluxValue", so "heatFluxValue" with a
  // capital F leaves the field empty.
  EXPECT_FALSE(
      decode<SurfaceHeatFluxBC>(R"({"heatFluxValue": {"unit": "W/m²"}})").heatflux_value());

  // Harmonic, frequency and heat-transfer analyses hold plain contacts, whatever the tag says.
  const std::string groups =
      R"({"connectionGroups": [{"type": "PHYSICAL_CONTACT_V36", "name": "c"}]})";
  // A generic lambda lets the three analysis types share one check. It returns a text in every
  // case, so a missing or empty list shows up as "none" in the failure message.
  const auto first = [](const auto& analysis) -> std::string {
    // The test for a missing list has to come before the one for an empty list, because the second
    // dereferences the optional. Both must pass before front() may be called.
    if (!analysis.connection_groups() || analysis.connection_groups()->empty()) return "none";
    // Naming the type Contact is part of the check: the list has to hold the plain record, not a
    // union that would need a lookup by tag.
    const Contact& contact = analysis.connection_groups()->front();
    // The result is returned as a std::string of its own, since the analysis passed in is a
    // temporary that ends with the calling statement.
    return contact.type().value_or("untagged");
  };
  EXPECT_EQ(first(decode<HarmonicAnalysis>(groups)), "PHYSICAL_CONTACT_V36");
  EXPECT_EQ(first(decode<FrequencyAnalysis>(groups)), "PHYSICAL_CONTACT_V36");
  EXPECT_EQ(first(decode<HeatTransfer>(groups)), "PHYSICAL_CONTACT_V36");
  // The input had no tag for the analysis itself; the record adds its own "HARMONIC_ANALYSIS" in
  // front. The contact keeps the tag and name it came with.
  EXPECT_EQ(
      rewritten<HarmonicAnalysis>(groups),
      R"({"type": "HARMONIC_ANALYSIS", "connectionGroups": [{"type": "PHYSICAL_CONTACT_V36", "name": "c"}]})");
  // The contrast to the three analyses above: the same text goes into a list typed by a union, so
  // here the tag does choose the record.
  const auto statics = decode<StaticAnalysis>(groups);
  EXPECT_EQ(held((*statics.connection_groups())[0]), "PhysicalContact");
}

}  // namespace
}  // namespace quorvane_sdk::models
