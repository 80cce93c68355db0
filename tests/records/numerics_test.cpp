// Fluid numerics: the scheme keys and the field names the key rule gives them, limiter bounds,
// tags that the gradient, divergence, Laplacian and solver unions give to different records,
// and the slots typed by one record.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/celllimited_gauss_linear_gradient_scheme.h"
#include "quorvane_sdk/models/celllimited_least_squares_gradient_scheme.h"
#include "quorvane_sdk/models/cubic_interpolation_scheme.h"
#include "quorvane_sdk/models/dic_preconditioner.h"
#include "quorvane_sdk/models/dilu_preconditioner.h"
#include "quorvane_sdk/models/divergence_schemes.h"
#include "quorvane_sdk/models/false_semi_implicit.h"
#include "quorvane_sdk/models/fluid_numerics.h"
#include "quorvane_sdk/models/fluid_solvers.h"
#include "quorvane_sdk/models/gamg_solver.h"
#include "quorvane_sdk/models/gauss_linear_divergence_scheme.h"
#include "quorvane_sdk/models/gauss_linear_gradient_scheme.h"
#include "quorvane_sdk/models/gauss_linear_limited_corrected_laplacian_scheme.h"
#include "quorvane_sdk/models/gauss_linear_upwind_v_grad_u_divergence_scheme.h"
#include "quorvane_sdk/models/gauss_linear_upwind_v_unlimited_divergence_scheme.h"
#include "quorvane_sdk/models/gauss_vanleer_divergence_scheme.h"
#include "quorvane_sdk/models/gradient_schemes.h"
#include "quorvane_sdk/models/ilu_cp_preconditioner.h"
#include "quorvane_sdk/models/interpolation_schemes.h"
#include "quorvane_sdk/models/laplacian_schemes.h"
#include "quorvane_sdk/models/limited_surface_normal_gradient_scheme.h"
#include "quorvane_sdk/models/local_euler_time_differentiation_scheme.h"
#include "quorvane_sdk/models/mules_solver.h"
#include "quorvane_sdk/models/one_of_divergence_schemes_div_phi_velocity.h"
#include "quorvane_sdk/models/one_of_divergence_schemes_div_rho_phi_velocity.h"
#include "quorvane_sdk/models/one_of_divergence_schemes_for_default.h"
#include "quorvane_sdk/models/one_of_fluid_solvers_enthalpy_solver.h"
#include "quorvane_sdk/models/one_of_fluid_solvers_pressure_solver.h"
#include "quorvane_sdk/models/one_of_fluid_solvers_solid_enthalpy_final_solver.h"
#include "quorvane_sdk/models/one_of_fluid_solvers_specific_humidity_solver.h"
#include "quorvane_sdk/models/one_of_fluid_solvers_velocity_solver.h"
#include "quorvane_sdk/models/one_of_flux_schemes_for_default.h"
#include "quorvane_sdk/models/one_of_gradient_schemes_grad_velocity.h"
#include "quorvane_sdk/models/one_of_interpolation_schemes_interpolate_hby_a.h"
#include "quorvane_sdk/models/one_of_interpolation_schemes_interpolate_map_kappa.h"
#include "quorvane_sdk/models/one_of_laplacian_schemes_for_default.h"
#include "quorvane_sdk/models/one_of_mules_solver_semi_implicit.h"
#include "quorvane_sdk/models/one_of_pbicg_solver_preconditioner.h"
#include "quorvane_sdk/models/one_of_pcg_solver_preconditioner.h"
#include "quorvane_sdk/models/one_of_surface_normal_gradient_schemes_for_default.h"
#include "quorvane_sdk/models/one_of_surface_normal_gradient_schemes_surface_normal_gradient_rho.h"
#include "quorvane_sdk/models/one_of_time_differentiation_schemes_for_default.h"
#include "quorvane_sdk/models/one_of_true_semi_implicit_solver.h"
#include "quorvane_sdk/models/pbicg_solver.h"
#include "quorvane_sdk/models/pcg_solver.h"
#include "quorvane_sdk/models/relaxation_factor.h"
#include "quorvane_sdk/models/smooth_solver.h"
#include "quorvane_sdk/models/surface_normal_gradient_schemes.h"
#include "quorvane_sdk/models/time_differentiation_schemes.h"
#include "quorvane_sdk/models/tolerance.h"
#include "quorvane_sdk/models/true_semi_implicit.h"
#include "records/area_rules_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::at_least;
using quorvane_sdk::testing::at_most;
using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_held;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::expect_texts;
using quorvane_sdk::testing::held_by;
using quorvane_sdk::testing::held_by_tag;
using quorvane_sdk::testing::HeldCase;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::not_none;
using quorvane_sdk::testing::one_of;
using quorvane_sdk::testing::rewritten;
using quorvane_sdk::testing::TextCase;
using quorvane_sdk::testing::validating;

using Pairs = std::vector<std::pair<std::string_view, std::string_view>>;

// Each expected pair puts the C++ field name first and the JSON key second. The key's casing
// cannot be worked back from the field name: both `div_Phi_alpha`-style and `div_phi_alpha`-style
// keys start with `div_phi_` once lowered, so the map itself has to hold the exact spelling. The
// last part of the test then decodes JSON to show that lookup goes by that spelling.
TEST(NumericsTest, SchemeKeysKeepTheirCasingAndGiveSnakeCaseFieldNames) {
  struct Case {
    const char* record;
    // Holds what the record's own `attribute_map()` returned. It is kept in its own type here and
    // turned into `Pairs` only for the comparison.
    detail::FieldList got;
    // The full expected list in declaration order, not a sample, so a field added to a record,
    // removed or moved needs the same change in this table.
    Pairs want;
  };
  // The names follow from two breaks, after which everything is lowered: one between a lowercase
  // letter or digit and a capital, and one before a capital that starts a lowercase run. So `rAUf`
  // splits as r, A, Uf and gives `r_a_uf`, while `rAU` has no lowercase tail and gives `r_au`.
  // `DREff` gives `dr_eff`, `1A_U` gives `1_a_u`, and `HbyA` gives `hby_a` although `Hbya` stays
  // `hbya`. A digit after a letter makes no break, as in `dev2` and `velocity0`.
  const Case cases[] = {
      {"GradientSchemes",
       GradientSchemes::attribute_map(),
       {{"for_default", "forDefault"},
        {"grad_pressure", "grad_pressure"},
        {"grad_velocity", "grad_velocity"},
        {"grad_pressure_rgh", "grad_pressureRgh"},
        {"grad_density", "grad_density"},
        {"grad_enthalpy", "grad_enthalpy"},
        {"grad_internal_energy", "grad_internalEnergy"},
        {"grad_turbulent_kinetic_energy", "grad_turbulentKineticEnergy"},
        {"grad_epsilon_dissipation_rate", "grad_epsilonDissipationRate"},
        {"grad_omega_dissipation_rate", "grad_omegaDissipationRate"},
        {"grad_nu_tilda", "grad_nuTilda"},
        {"grad_temperature", "grad_temperature"},
        {"grad_rhok", "grad_rhok"}}},
      {"InterpolationSchemes",
       InterpolationSchemes::attribute_map(),
       {{"for_default", "forDefault"},
        {"interpolate_hby_a", "interpolate_HbyA"},
        {"interpolate_velocity", "interpolate_velocity"},
        {"interpolate_kappa", "interpolate_kappa"},
        {"interpolate_rho", "interpolate_rho"},
        {"interpolate_thermo_rho_cp", "interpolate_thermo_rho_Cp"},
        {"interpolate_map_kappa", "interpolate_map_Kappa"},
        {"interpolate_rho_hbya", "interpolate_rho_Hbya"},
        {"interpolate_rho_0_velocity0", "interpolate_rho_0_velocity0"},
        {"interpolate_grad_enthalpy", "interpolate_grad_enthalpy"},
        {"interpolate_rho_r_au", "interpolate_rho_rAU"},
        {"interpolate_r_au", "interpolate_rAU"},
        {"interpolate_velocity0", "interpolate_velocity0"},
        {"reconstruct_velocity", "reconstruct_velocity"},
        {"reconstruct_temperature", "reconstruct_temperature"},
        {"reconstruct_rho", "reconstruct_rho"}}},
      {"SurfaceNormalGradientSchemes",
       SurfaceNormalGradientSchemes::attribute_map(),
       {{"for_default", "forDefault"},
        {"surface_normal_gradient_rho", "surfaceNormalGradient_rho"},
        {"surface_normal_gradient_pressure_rgh", "surfaceNormalGradient_pressureRgh"},
        {"surface_normal_gradient_rhok", "surfaceNormalGradient_rhok"}}},
      {"DivergenceSchemes",
       DivergenceSchemes::attribute_map(),
       {{"for_default", "forDefault"},
        {"div_phi_velocity", "div_Phi_velocity"},
        {"div_phi_kinetic_energy", "div_Phi_kineticEnergy"},
        {"div_phi_enthalpy", "div_Phi_enthalpy"},
        {"div_phi_internal_energy", "div_Phi_internalEnergy"},
        {"div_phiv_pressure", "div_Phiv_pressure"},
        {"div_phi_turbulent_kinetic_energy", "div_Phi_turbulentKineticEnergy"},
        {"div_nu_eff_dev_t_grad_velocity", "div_NuEff_dev_T_grad_velocity"},
        {"div_mu_eff_dev2_t_grad_velocity", "div_MuEff_dev2_T_grad_velocity"},
        {"div_phi_omega_dissipation_rate", "div_Phi_omegaDissipationRate"},
        {"div_phi_epsilon_dissipation_rate", "div_Phi_epsilonDissipationRate"},
        {"div_r", "div_R"},
        {"div_phi_r", "div_Phi_R"},
        {"div_phi_nu_tilda", "div_Phi_nuTilda"},
        {"div_phi_temperature", "div_Phi_temperature"},
        {"div_phi_passive_scalar", "div_Phi_passiveScalar"},
        {"div_tau_mc", "div_tauMC"},
        {"div_phid_pressure", "div_phid_pressure"},
        {"div_velocity", "div_velocity"},
        {"div_phi_ekp", "div_phi_Ekp"},
        {"div_phirb_alpha", "div_phirb_alpha"},
        {"div_mu_eff_dev_t_grad_velocity", "div_muEff_dev_T_grad_velocity"},
        {"div_phi_alpha", "div_phi_alpha"},
        {"div_rho_phi_velocity", "div_rhoPhi_velocity"}}},
      {"LaplacianSchemes",
       LaplacianSchemes::attribute_map(),
       {{"for_default", "forDefault"},
        {"laplacian_nu_eff_velocity", "laplacian_NuEff_velocity"},
        {"laplacian_1_a_u_pressure", "laplacian_1A_U_pressure"},
        {"laplacian_nu_velocity", "laplacian_Nu_velocity"},
        {"laplacian_dr_eff_r", "laplacian_DREff_R"},
        {"laplacian_dnu_tilda_eff_nu_tilda", "laplacian_DnuTildaEff_nuTilda"},
        {"laplacian_dk_eff_turbulent_kinetic_energy", "laplacian_DkEff_turbulentKineticEnergy"},
        {"laplacian_alpha_eff_enthalpy", "laplacian_alphaEff_enthalpy"},
        {"laplacian_alpha_enthalpy", "laplacian_alpha_enthalpy"},
        {"laplacian_mu_eff_velocity", "laplacian_muEff_velocity"},
        {"laplacian_alpha_eff_internal_energy", "laplacian_alphaEff_internalEnergy"},
        {"laplacian_rhor_a_uf_pressure_rgh", "laplacian_rhorAUf_pressureRgh"},
        {"laplacian_depsilon_eff_epsilon_dissipation_rate",
         "laplacian_DepsilonEff_epsilonDissipationRate"},
        {"laplacian_domega_eff_omega_dissipation_rate", "laplacian_DomegaEff_omegaDissipationRate"},
        {"laplacian_r_a_uf_pressure", "laplacian_rAUf_pressure"},
        {"laplacian_dt_passive_scalar", "laplacian_DT_passiveScalar"},
        {"laplacian_dp_pressure", "laplacian_Dp_pressure"},
        {"laplacian_rhor_a_uf_pressure", "laplacian_rhorAUf_pressure"},
        {"laplacian_rho_1_a_u_pressure", "laplacian_rho_1_A_U_pressure"},
        {"laplacian_mut_velocity", "laplacian_mut_velocity"},
        {"laplacian_alpha_eff_temperature", "laplacian_alphaEff_temperature"},
        {"laplacian_r_a_uf_pressure_rgh", "laplacian_rAUf_pressureRgh"}}},
  };
  for (const auto& c : cases) {
    // Adds the record name to a failure below, since the comparison is the same line for all the
    // records.
    SCOPED_TRACE(c.record);
    // Compares size, order and both texts of each pair. Building a `Pairs` from the iterators
    // gives the two sides the same type, so gtest can compare and print them.
    EXPECT_EQ(Pairs(c.got.begin(), c.got.end()), c.want);
  }
  // A key in another casing is not one of them.
  const auto upper = decode<InterpolationSchemes>(R"({"interpolate_hbyA": {"type": "CUBIC"}})");
  // `interpolate_hbyA` differs from the real key only in its lowercase h. The expected result is
  // an empty slot, not a near match, so a misspelt key leaves its field unset.
  EXPECT_FALSE(upper.interpolate_hby_a());
  // The same value under the exact key, which shows that the empty slot above comes from the key
  // and not from the CUBIC record. The decoded object stays in a named local because the reference
  // taken next may point into it.
  const auto exact = decode<InterpolationSchemes>(R"({"interpolate_HbyA": {"type": "CUBIC"}})");
  // The type is written out instead of `auto` so that the compiler also checks which union the
  // slot is declared with; an unrelated box type would not bind here.
  const quorvane_sdk::Box<OneOfInterpolationSchemesInterpolateHbyA>& slot =
      exact.interpolate_hby_a();
  // The tag CUBIC must have picked the concrete record, so this covers the whole path from key to
  // slot to union to record.
  EXPECT_EQ(quorvane_sdk::testing::held(slot), "CubicInterpolationScheme");
}

// Bounds are tried at the limit and just past it, some through the constructor and some through a
// setter, because both ways of giving a value have to apply the same rule. For example, 0
// correctors passes in the constructor, and -1 in the setter gives the at-least-0 message.
TEST(NumericsTest, ChecksWithTheirMessages) {
  // Every record built in the table receives this configuration. The lambdas capture it by
  // reference, so it has to be declared before the table and outlive the call that runs the cases.
  const auto cfg = validating();
  // A row holds a name, an action and the expected message. Rows that end after the action are the
  // accepted values, such as smoothing exactly 10000000, while 10000000.5 must be refused.
  // Messages name the C++ field, as in `num_correctors`, not the JSON key.
  const MessageCase cases[] = {
      {"correctors and reference cell 0",
       [&] { FluidNumerics({.num_correctors = 0, .pressure_reference_cell = 0}, cfg); }},
      {"correctors -1", [&] { FluidNumerics({}, cfg).set_num_correctors(-1); },
       at_least("num_correctors", "0")},
      {"reference cell -1", [&] { FluidNumerics({.pressure_reference_cell = -1}, cfg); },
       at_least("pressure_reference_cell", "0")},
      {"smoothing 10000000", [&] { FluidNumerics({.smoothing_parameter = 10000000}, cfg); }},
      {"smoothing above 10000000",
       [&] { FluidNumerics({}, cfg).set_smoothing_parameter(10000000.5); },
       at_most("smoothing_parameter", "10000000")},
      {"radiation resolution null",
       [&] {
         // The record starts from an allowed value, so the message can only come from the null
         // given to the setter. Null counts as a value outside the list and is printed as None. A
         // field with only numeric bounds differs: the next row sets `smoothing_parameter` to null
         // and expects no message.
         FluidNumerics({.radiation_resolution = "FINE"}, cfg)
             .set_radiation_resolution(std::nullopt);
       },
       one_of("radiation_resolution", "None", "['COARSE', 'MODERATE', 'FINE']")},
      {"bounded field null", [&] { FluidNumerics({}, cfg).set_smoothing_parameter(std::nullopt); }},
      {"any relaxation type", [&] { FluidNumerics({.relaxation_type = ""}, cfg); }},
      {"relaxation factor 0 and 1",
       [&] { RelaxationFactor({.pressure_field = 0}, cfg).set_velocity_equation(1); }},
      {"relaxation factor above 1", [&] { RelaxationFactor({}, cfg).set_pressure_field(1.0001); },
       at_most("pressure_field", "1")},
      {"tolerance below 0", [&] { Tolerance({.absolute_tolerance = -0.0001}, cfg); },
       at_least("absolute_tolerance", "0")},
      {"gradient limiter 0, 0.5 and 1",
       [&] {
         // The setters can be chained, so one object takes 0, then 0.5, then 1. Both ends of the
         // range are allowed, and the middle value shows that fractions are kept in range too.
         CelllimitedGaussLinearGradientScheme({.limiter_coefficient = 0}, cfg)
             .set_limiter_coefficient(0.5)
             .set_limiter_coefficient(1);
       }},
      {"gradient limiter above 1",
       [&] { CelllimitedLeastSquaresGradientScheme({}, cfg).set_limiter_coefficient(1.01); },
       at_most("limiter_coefficient", "1")},
      {"surface-normal limiter below 0",
       [&] { LimitedSurfaceNormalGradientScheme({.limiter_coefficient = -0.2}, cfg); },
       at_least("limiter_coefficient", "0")},
      {"divergence limiter above 1",
       [&] {
         // Each scheme record has a limiter of its own, so the limit is tested on several of them.
         // The least-squares gradient and this divergence scheme are tried above 1, the
         // surface-normal and Laplacian schemes below 0. The value 1.0001 is just past the
         // inclusive upper end.
         GaussLinearUpwindVUnlimitedDivergenceScheme({}, cfg).set_limiter_coefficient(1.0001);
       },
       at_most("limiter_coefficient", "1")},
      {"Laplacian limiter below 0",
       [&] { GaussLinearLimitedCorrectedLaplacianScheme({.limiter_coefficient = -0.0001}, cfg); },
       at_least("limiter_coefficient", "0")},
      // The two smoother lists differ.
      {"GAMG smoother symmetric", [&] { GAMGSolver({.smoother = "SYMGAUSSSEIDEL"}, cfg); },
       one_of("smoother", "SYMGAUSSSEIDEL", "['GAUSSSEIDEL']")},
      {"smooth solver smoother symmetric",
       [&] { SmoothSolver({}, cfg).set_smoother("SYMGAUSSSEIDEL"); }},
      {"smoother null", [&] { SmoothSolver({}, cfg).set_smoother(std::nullopt); },
       one_of("smoother", "None", "['GAUSSSEIDEL', 'SYMGAUSSSEIDEL']")},
      {"coarsest level 2 and sweeps 0",
       [&] { GAMGSolver({.num_pre_sweeps = 0, .num_cells_coarsest_level = 2}, cfg); }},
      {"coarsest level 1", [&] { GAMGSolver({}, cfg).set_num_cells_coarsest_level(1); },
       "Invalid value for `num_cells_coarsest_level`, must be a value greater than or equal to "
       "`2`"},
      {"merge levels 0", [&] { GAMGSolver({}, cfg).set_num_merge_levels(0); },
       at_least("num_merge_levels", "1")},
      {"sweeps 0", [&] { SmoothSolver({.num_sweeps = 0}, cfg); }, at_least("num_sweeps", "1")},
      {"fill-in 1 and 4",
       [&] { ILUCpPreconditioner({.fill_in_level = 1}, cfg).set_fill_in_level(4); }},
      {"fill-in 5", [&] { ILUCpPreconditioner({}, cfg).set_fill_in_level(5); },
       "Invalid value for `fill_in_level`, must be a value less than or equal to `4`"},
      {"phase-fraction counts without bounds",
       [&] {
         // Negative counts are accepted here, unlike `num_correctors` in the fluid numerics
         // record, which stops at 0. Adding a lower bound to one of these fields would make this
         // row fail.
         MULESSolver(
             {.alpha_correctors = -1, .alpha_sub_cycles = -2, .compression_coefficient = -1}, cfg);
         // A second record shares the row, as its iteration count has no lower bound either. The
         // row passes only if both constructions go through.
         TrueSemiImplicit({.limiter_iterations = -3}, cfg);
       }},
      {"phase-fraction tag null", [&] { MULESSolver({}, cfg).set_type(std::nullopt); },
       not_none("type")},
  };
  // The table only stores the actions; the records are built and the setters called when the cases
  // are run here.
  expect_messages(cases);
}

// A tag has no meaning of its own: the union type of the slot decides which record it stands for.
// GAUSS_LINEAR gives a gradient record in one union, a divergence record in another and nothing
// known in the Laplacian union.
TEST(NumericsTest, EachSlotReadsATagByItsOwnUnion) {
  // Each row names the union as the template argument, then the tag and the record expected to be
  // held. The text `unknown` is the expected answer for a tag outside that union, even when
  // another union accepts it. PCG, for example, is read for the solid enthalpy but not for the
  // enthalpy, and GAMG serves as a PCG preconditioner but not as a semi-implicit solver. Tags
  // match exactly, so dropping a trailing underscore is enough to make one unknown.
  const HeldCase cases[] = {
      {"Gauss linear as gradient", held_by_tag<OneOfGradientSchemesGradVelocity>("GAUSS_LINEAR"),
       "GaussLinearGradientScheme"},
      {"Gauss linear as divergence", held_by_tag<OneOfDivergenceSchemesForDefault>("GAUSS_LINEAR"),
       "GaussLinearDivergenceScheme"},
      {"Gauss linear as Laplacian", held_by_tag<OneOfLaplacianSchemesForDefault>("GAUSS_LINEAR"),
       "unknown"},
      {"Gauss upwind as default divergence",
       held_by_tag<OneOfDivergenceSchemesForDefault>("GAUSS_UPWIND"), "unknown"},
      {"van Leer for the velocity flux",
       held_by_tag<OneOfDivergenceSchemesDivPhiVelocity>("GAUSS_VANLEER"),
       "GaussVanleerDivergenceScheme"},
      {"the tag with its trailing underscore",
       held_by_tag<OneOfDivergenceSchemesDivPhiVelocity>("GAUSS_LINEARUPWINDV_GRAD_U_"),
       "GaussLinearUpwindVGradUDivergenceScheme"},
      {"the tag without its trailing underscore",
       held_by_tag<OneOfDivergenceSchemesDivPhiVelocity>("GAUSS_LINEARUPWINDV_GRAD_U"), "unknown"},
      {"local Euler", held_by_tag<OneOfTimeDifferentiationSchemesForDefault>("LOCAL_EULER"),
       "LocalEulerTimeDifferentiationScheme"},
      {"limited surface-normal gradient",
       held_by_tag<OneOfSurfaceNormalGradientSchemesForDefault>("LIMITED"),
       "LimitedSurfaceNormalGradientScheme"},
      {"GAMG for pressure", held_by_tag<OneOfFluidSolversPressureSolver>("GAMG"), "GAMGSolver"},
      {"PBICG for pressure", held_by_tag<OneOfFluidSolversPressureSolver>("PBICG"), "unknown"},
      {"GAMG for velocity", held_by_tag<OneOfFluidSolversVelocitySolver>("GAMG"), "unknown"},
      {"PCG for the solid enthalpy", held_by_tag<OneOfFluidSolversSolidEnthalpyFinalSolver>("PCG"),
       "PCGSolver"},
      {"PCG for the enthalpy", held_by_tag<OneOfFluidSolversEnthalpySolver>("PCG"), "unknown"},
      {"PBICG for the specific humidity",
       held_by_tag<OneOfFluidSolversSpecificHumiditySolver>("PBICG"), "PBICGSolver"},
      {"GAMG as PCG preconditioner", held_by_tag<OneOfPCGSolverPreconditioner>("GAMG"),
       "GAMGSolver"},
      {"DILU as PCG preconditioner", held_by_tag<OneOfPCGSolverPreconditioner>("DILU"), "unknown"},
      {"DIC as PBICG preconditioner", held_by_tag<OneOfPBICGSolverPreconditioner>("DIC"),
       "unknown"},
      {"ILUCP as PBICG preconditioner", held_by_tag<OneOfPBICGSolverPreconditioner>("ILUCP"),
       "ILUCpPreconditioner"},
      {"GAMG as semi-implicit solver", held_by_tag<OneOfTrueSemiImplicitSolver>("GAMG"), "unknown"},
      {"false semi-implicit", held_by_tag<OneOfMULESSolverSemiImplicit>("FALSE_SEMI_IMPLICIT"),
       "FalseSemiImplicit"},
  };
  // Pairs of accepted and refused tags keep sibling unions apart: copying one union's tag list
  // into another would turn some `unknown` rows into held records.
  expect_held(cases);

  // A union built without input already reports a tag, and which one depends on the slot, not on
  // the family: the three divergence unions listed here start from three different schemes.
  // `tag()` is called on temporaries, so its text is copied into a `std::string`, which stays
  // valid after they are gone.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(OneOfGradientSchemesGradVelocity().tag()), "LEASTSQUARES"},
      {std::string(OneOfTimeDifferentiationSchemesForDefault().tag()), "STEADYSTATE"},
      {std::string(OneOfInterpolationSchemesInterpolateMapKappa().tag()), "LINEAR"},
      {std::string(OneOfSurfaceNormalGradientSchemesSurfaceNormalGradientRho().tag()), "LIMITED"},
      {std::string(OneOfFluxSchemesForDefault().tag()), "KURGANOV"},
      {std::string(OneOfDivergenceSchemesForDefault().tag()), "GAUSS_LINEARUPWINDV_UNLIMITED"},
      {std::string(OneOfDivergenceSchemesDivPhiVelocity().tag()), "GAUSS_INTERFACECOMPRESSION"},
      {std::string(OneOfDivergenceSchemesDivRhoPhiVelocity().tag()), "GAUSS_LINEARUPWINDV_GRAD_U_"},
      {std::string(OneOfLaplacianSchemesForDefault().tag()), "GAUSS_LINEAR_UNCORRECTED"},
      {std::string(OneOfFluidSolversPressureSolver().tag()), "SMOOTH"},
      {std::string(OneOfFluidSolversVelocitySolver().tag()), "SMOOTH"},
      {std::string(OneOfPCGSolverPreconditioner().tag()), "ILUCP"},
      {std::string(OneOfPBICGSolverPreconditioner().tag()), "ILUCP"},
      {std::string(OneOfMULESSolverSemiImplicit().tag()), "TRUE_SEMI_IMPLICIT"},
      {std::string(OneOfTrueSemiImplicitSolver().tag()), "SMOOTH"},
  };
  // Uses EXPECT, so one changed default does not hide the others.
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// These slots have a fixed record type, so no union looks at the tag. The tag is plain data that
// must survive decoding and writing, even when it names some other scheme or solver.
TEST(NumericsTest, FixedRecordSlotsKeepTheTagTheyReceive) {
  // Three divergence keys hold the Gauss linear record itself, whatever the tag says.
  const std::string divergence =
      R"({"div_NuEff_dev_T_grad_velocity": {"type": "GAUSS_VANLEER"}, )"
      R"("div_MuEff_dev2_T_grad_velocity": {}, "div_muEff_dev_T_grad_velocity": )"
      R"({"type": "GAUSS_LINEAR"}})";
  // Kept for two uses: the field checks just below and the write-back row in the table further
  // down.
  const auto schemes = decode<DivergenceSchemes>(divergence);
  // ASSERT stops the test if the slot is empty, because the next line dereferences it.
  ASSERT_TRUE(schemes.div_nu_eff_dev_t_grad_velocity());
  // GAUSS_VANLEER would select another record in the velocity flux union. Here it stays as text on
  // the Gauss linear record and is not replaced by that record's default.
  EXPECT_EQ(schemes.div_nu_eff_dev_t_grad_velocity()->type(), "GAUSS_VANLEER");
  // An empty object still counts as present: the slot must hold a record, which differs from the
  // key being left out.
  ASSERT_TRUE(schemes.div_mu_eff_dev2_t_grad_velocity());
  // With no `type` in the input, the record's own default tag shows through.
  EXPECT_EQ(schemes.div_mu_eff_dev2_t_grad_velocity()->type(), "GAUSS_LINEAR");
  // The phase-fraction solver is the MULES record itself.
  const auto solvers = decode<FluidSolvers>(R"({"phaseFractionSolver": {"type": "SMOOTH"}})");
  // Guards the dereference on the next line, as with the divergence slots.
  ASSERT_TRUE(solvers.phase_fraction_solver());
  // SMOOTH is a real tag in the pressure and velocity unions, but here it selects nothing and the
  // MULES record simply carries it.
  EXPECT_EQ(solvers.phase_fraction_solver()->type(), "SMOOTH");

  // Writing back keeps a foreign tag and fills in a missing one: `{}` comes out as GAUSS_LINEAR
  // for the divergence slot and as MULES_V7 for the phase-fraction slot. Fields never set are left
  // out, so a new MULES solver writes its tag alone, while `false` is written because it was set.
  // The DIC and DILU row joins two outputs, so its expected text is two objects side by side and
  // not one JSON value.
  const TextCase cases[] = {
      {"divergence written back", to_json_text(schemes),
       R"({"div_NuEff_dev_T_grad_velocity": {"type": "GAUSS_VANLEER"}, )"
       R"("div_MuEff_dev2_T_grad_velocity": {"type": "GAUSS_LINEAR"}, )"
       R"("div_muEff_dev_T_grad_velocity": {"type": "GAUSS_LINEAR"}})"},
      {"solver written back", to_json_text(solvers),
       R"({"phaseFractionSolver": {"type": "SMOOTH"}})"},
      {"an untagged MULES solver", rewritten<FluidSolvers>(R"({"phaseFractionSolver": {}})"),
       R"({"phaseFractionSolver": {"type": "MULES_V7"}})"},
      {"a new MULES solver", to_json_text(MULESSolver()), R"({"type": "MULES_V7"})"},
      {"false is a set value",
       to_json_text(TimeDifferentiationSchemes({.second_order_scheme = false})),
       R"({"secondOrderScheme": false})"},
      {"a tag-only preconditioner",
       to_json_text(DICPreconditioner()) + to_json_text(DILUPreconditioner()),
       R"({"type": "DIC"}{"type": "DILU"})"},
      {"the ILUCP tag", to_json_text(ILUCpPreconditioner()), R"({"type": "ILUCP"})"},
      {"a cell-limited gradient in its slot",
       rewritten<GradientSchemes>(
           R"({"grad_velocity": {"type": "CELLLIMITED_GAUSS_LINEAR", "limiterCoefficient": 0.5}})"),
       R"({"grad_velocity": {"type": "CELLLIMITED_GAUSS_LINEAR", "limiterCoefficient": 0.5}})"},
  };
  // The expected texts list the divergence keys in the order of the attribute map, with
  // `div_muEff_dev_T_grad_velocity` last. The input above uses that order as well.
  expect_texts(cases);
}

}  // namespace
}  // namespace quorvane_sdk::models
