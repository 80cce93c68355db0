// Fluid boundary conditions: slot unions that read one tag differently, the sub-conditions'
// checks, the flow-domain box faces, fixed slots and the analyses' list unions.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/ambient_tbc.h"
#include "quorvane_sdk/models/constant_contact_angle_pfbc.h"
#include "quorvane_sdk/models/custom_fluid_bc.h"
#include "quorvane_sdk/models/derived_heat_flux.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/dimensional_function_temperature.h"
#include "quorvane_sdk/models/dynamic_contact_angle_pfbc.h"
#include "quorvane_sdk/models/fan_bc.h"
#include "quorvane_sdk/models/fan_pbc.h"
#include "quorvane_sdk/models/fixed_value_pfbc.h"
#include "quorvane_sdk/models/fixed_value_psbc.h"
#include "quorvane_sdk/models/fixed_value_rhbc.h"
#include "quorvane_sdk/models/fixed_value_tbc.h"
#include "quorvane_sdk/models/flow_dependent_value_pfbc.h"
#include "quorvane_sdk/models/flow_domain_boundaries.h"
#include "quorvane_sdk/models/full_resolution_tdbc.h"
#include "quorvane_sdk/models/full_resolution_tdcbc.h"
#include "quorvane_sdk/models/greybody_diffusive_ray_bc.h"
#include "quorvane_sdk/models/intensity_kinetic_energy_inlet_tkebc.h"
#include "quorvane_sdk/models/moving_wall_vbc.h"
#include "quorvane_sdk/models/natural_convection_inlet_outlet_bc.h"
#include "quorvane_sdk/models/no_slip_vbc.h"
#include "quorvane_sdk/models/one_of_compressible_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_conjugate_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_convective_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_coupled_conjugate_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_eddy_viscosity.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_eddy_viscosity_compressible.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_epsilon_dissipation_rate.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_gauge_pressure.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_gauge_pressure_rgh.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_net_radiative_heat_flux.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_nu_tilda.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_omega_dissipation_rate.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_passive_scalars.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_phase_fraction.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_pressure.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_pressure_rgh.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_temperature.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_turbulent_dynamic_viscosity.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_turbulent_kinetic_energy.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_turbulent_thermal_diffusivity.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_turbulent_thermal_diffusivity_compressible.h"
#include "quorvane_sdk/models/one_of_custom_fluid_bc_velocity.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_external_flow_boundary_condition.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_xmax.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_xmin.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_ymax.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_ymin.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_zmax.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_zmin.h"
#include "quorvane_sdk/models/one_of_incompressible_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_multiphase_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_pressure_inlet_bc_gauge_pressure.h"
#include "quorvane_sdk/models/one_of_pressure_inlet_bc_temperature.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_velocity_inlet_bc_temperature.h"
#include "quorvane_sdk/models/one_of_velocity_inlet_bc_turbulence_intensity.h"
#include "quorvane_sdk/models/one_of_velocity_inlet_bc_velocity.h"
#include "quorvane_sdk/models/one_of_velocity_outlet_bc_phase_fraction.h"
#include "quorvane_sdk/models/one_of_wall_bc_phase_fraction.h"
#include "quorvane_sdk/models/one_of_wall_bc_relative_humidity.h"
#include "quorvane_sdk/models/one_of_wall_bc_temperature.h"
#include "quorvane_sdk/models/open_boundary_ray_bc.h"
#include "quorvane_sdk/models/outlet_mean_phase_vbc.h"
#include "quorvane_sdk/models/periodic_bc.h"
#include "quorvane_sdk/models/phase_name_and_fixed_value_pfbc.h"
#include "quorvane_sdk/models/pressure_inlet_bc.h"
#include "quorvane_sdk/models/relative_humidity_value.h"
#include "quorvane_sdk/models/rotating_wall_vbc.h"
#include "quorvane_sdk/models/semi_open_boundary_ray_bc.h"
#include "quorvane_sdk/models/total_pbc.h"
#include "quorvane_sdk/models/total_tbc.h"
#include "quorvane_sdk/models/turbulent_intensity_and_reference_length_turbulence.h"
#include "quorvane_sdk/models/velocity_inlet_bc.h"
#include "quorvane_sdk/models/velocity_outlet_bc.h"
#include "quorvane_sdk/models/wall_bc.h"
#include "quorvane_sdk/models/wall_function_tdbc.h"
#include "quorvane_sdk/models/wall_function_tdcbc.h"
#include "quorvane_sdk/models/wall_function_tkebc.h"
#include "records/record_test_support.h"

namespace quorvane_sdk::models {
namespace {

using quorvane_sdk::testing::decode;
using quorvane_sdk::testing::expect_messages;
using quorvane_sdk::testing::failure;
using quorvane_sdk::testing::held;
using quorvane_sdk::testing::MessageCase;
using quorvane_sdk::testing::validating;

// Gives one tag to each slot of a single condition and checks which record the slot's union
// picked. The tag has no meaning of its own: FIXED_VALUE becomes FixedValueVBC under velocity and
// FixedValueTBC under temperature, so a slot wired to the wrong union shows up as a wrong record
// name.
TEST(FluidBoundaryConditionsTest, FixedValueSelectsAnotherRecordInEverySlotOfTheCustomCondition) {
  // The JSON text is built in this order and later compared with the written text as a whole
  // string, so the keys have to come out in this sequence too. A new slot needs an entry here and
  // a row in the table of expected records.
  const char* const slots[] = {"velocity",
                               "pressure",
                               "pressureRgh",
                               "gaugePressure",
                               "gaugePressureRgh",
                               "temperature",
                               "turbulentKineticEnergy",
                               "omegaDissipationRate",
                               "epsilonDissipationRate",
                               "eddyViscosity",
                               "eddyViscosityCompressible",
                               "nuTilda",
                               "turbulentThermalDiffusivity",
                               "turbulentThermalDiffusivityCompressible",
                               "turbulentDynamicViscosity",
                               "passiveScalars",
                               "phaseFraction",
                               "netRadiativeHeatFlux"};
  // The closing brace is left off so that each slot can append itself with a leading comma. After
  // the first pass the text reads {"type": "CUSTOM_V37", "velocity": {"type": "FIXED_VALUE"}, with
  // the brace added after the loop.
  std::string text = R"({"type": "CUSTOM_V37")";
  for (const char* slot : slots) {
    text += std::string(", \"") + slot + "\": ";
    // passiveScalars is a list, so it gets an array. Its two elements carry different tags to show
    // that the union is resolved per element, not once for the list. The string_view makes this a
    // comparison of characters; two plain const char pointers would compare addresses.
    text += std::string_view(slot) == "passiveScalars"
                ? R"([{"type": "FIXED_VALUE"}, {"type": "ZERO_GRADIENT"}])"
                : R"({"type": "FIXED_VALUE"})";
  }
  text += "}";
  const auto c = decode<CustomFluidBC>(text);
  // These two checks are assertions that end the test on failure, because the table below
  // dereferences the list and reads elements 0 and 1.
  ASSERT_TRUE(c.passive_scalars());
  ASSERT_EQ(c.passive_scalars()->size(), 2u);

  // The held name is stored as an owned string when the table is built, so the slots of differing
  // union types can share one array and one loop.
  struct Case {
    const char* slot;
    std::string held;
    const char* record;
  };
  // The expected names are not one per slot: the four pressure slots share FixedValuePBC. The
  // compressible variants of eddy viscosity and thermal diffusivity have records of their own,
  // such as FixedValueEVCBC beside FixedValueEVBC. The union for netRadiativeHeatFlux has no
  // member with this tag and reports "unknown" instead of failing the decode.
  const Case cases[] = {
      {"velocity", held(c.velocity()), "FixedValueVBC"},
      {"pressure", held(c.pressure()), "FixedValuePBC"},
      {"pressureRgh", held(c.pressure_rgh()), "FixedValuePBC"},
      {"gaugePressure", held(c.gauge_pressure()), "FixedValuePBC"},
      {"gaugePressureRgh", held(c.gauge_pressure_rgh()), "FixedValuePBC"},
      {"temperature", held(c.temperature()), "FixedValueTBC"},
      {"turbulentKineticEnergy", held(c.turbulent_kinetic_energy()), "FixedValueTKEBC"},
      {"omegaDissipationRate", held(c.omega_dissipation_rate()), "FixedValueOBC"},
      {"epsilonDissipationRate", held(c.epsilon_dissipation_rate()), "FixedValueEBC"},
      {"eddyViscosity", held(c.eddy_viscosity()), "FixedValueEVBC"},
      {"eddyViscosityCompressible", held(c.eddy_viscosity_compressible()), "FixedValueEVCBC"},
      {"nuTilda", held(c.nu_tilda()), "FixedValueNBC"},
      {"turbulentThermalDiffusivity", held(c.turbulent_thermal_diffusivity()), "FixedValueTDBC"},
      {"turbulentThermalDiffusivityCompressible",
       held(c.turbulent_thermal_diffusivity_compressible()), "FixedValueTDCBC"},
      {"turbulentDynamicViscosity", held(c.turbulent_dynamic_viscosity()), "FixedValueDVBC"},
      {"passiveScalars[0]", held((*c.passive_scalars())[0]), "FixedValuePSBC"},
      {"passiveScalars[1]", held((*c.passive_scalars())[1]), "ZeroGradientPSBC"},
      {"phaseFraction", held(c.phase_fraction()), "FixedValuePFBC"},
      {"netRadiativeHeatFlux", held(c.net_radiative_heat_flux()), "unknown"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.slot);
    EXPECT_EQ(k.held, k.record);
  }
  // The round trip also covers the net radiative heat flux: a sub-condition whose tag its union
  // does not know still has to be written back as it was received.
  EXPECT_EQ(to_json_text(c), text);
}

// The same tag check for the smaller unions of the inlet, outlet and wall conditions. These unions
// are types of their own, separate from those of the custom condition, and can list fewer members
// for a slot of the same name.
TEST(FluidBoundaryConditionsTest, FixedValueInTheSlotsOfOneInletOrWall) {
  const auto inlet = decode<VelocityInletBC>(
      R"({"type": "VELOCITY_INLET_V3", "velocity": {"type": "FIXED_VALUE"}, )"
      R"("temperature": {"type": "FIXED_VALUE"}, "turbulenceIntensity": {"type": "FIXED_VALUE"}})");
  // No outer type is given here, nor for the outlet and walls below. The slots are still decoded,
  // since the record is chosen by the template argument and not by the outer tag.
  const auto pressure_inlet = decode<PressureInletBC>(
      R"({"gaugePressure": {"type": "FIXED_VALUE"}, "temperature": {"type": "FIXED_VALUE"}})");
  const auto outlet = decode<VelocityOutletBC>(R"({"phaseFraction": {"type": "FIXED_VALUE"}})");
  const auto wall = decode<WallBC>(
      R"({"temperature": {"type": "FIXED_VALUE"}, "relativeHumidity": {"type": "ZERO_GRADIENT"}, )"
      R"("phaseFraction": {"type": "ZERO_GRADIENT"}})");
  // Needs a second wall, because one object can hold a single phaseFraction and the wall above
  // uses it for ZERO_GRADIENT. Together they show that the wall's phase union knows ZERO_GRADIENT
  // but not FIXED_VALUE, although the velocity outlet's phase union does accept FIXED_VALUE.
  const auto fixed_in_wall_phase = decode<WallBC>(R"({"phaseFraction": {"type": "FIXED_VALUE"}})");
  struct Case {
    const char* slot;
    std::string held;
    const char* record;
  };
  // Apart from the last row, the slots resolve to a known record. Under turbulenceIntensity the
  // fixed value maps to TurbulenceIntensityTIBC, a name that does not follow the FixedValue
  // pattern of its neighbours.
  const Case cases[] = {
      {"velocity inlet velocity", held(inlet.velocity()), "FixedValueVBC"},
      {"velocity inlet temperature", held(inlet.temperature()), "FixedValueTBC"},
      {"velocity inlet intensity", held(inlet.turbulence_intensity()), "TurbulenceIntensityTIBC"},
      {"pressure inlet gauge pressure", held(pressure_inlet.gauge_pressure()), "FixedValuePBC"},
      {"pressure inlet temperature", held(pressure_inlet.temperature()), "FixedValueTBC"},
      {"velocity outlet phase fraction", held(outlet.phase_fraction()), "FixedValuePFBC"},
      {"wall temperature", held(wall.temperature()), "FixedValueTBC"},
      {"wall humidity", held(wall.relative_humidity()), "ZeroGradientHumidityBC"},
      {"wall phase fraction", held(wall.phase_fraction()), "ZeroGradientPFBC"},
      {"wall phase fraction has no fixed value", held(fixed_in_wall_phase.phase_fraction()),
       "unknown"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.slot);
    EXPECT_EQ(k.held, k.record);
  }
}

// Pairs a rejected value with the text it must produce. Some cases pass the value to the
// constructor and others to a setter, because both paths have to run the check. Where the setter
// is under test, the record is first built from {} and that step has to succeed, or the message
// would be about a different value.
TEST(FluidBoundaryConditionsTest, SubConditionChecksWithTheirMessages) {
  // The checks run for records that are given this configuration. A record built without one
  // accepts the same values, as the end of the next test shows.
  const auto cfg = validating();
  // The message prints the allowed values in this order and with these quotes and brackets, so the
  // literal has to follow the message text and not just hold the same set.
  const std::string limits = "['GRADIENT', 'NONE', 'PHASE_FRACTION', 'ZERO_GRADIENT']";
  // This list is not alphabetical, unlike the limits above: WALL_FUNCTION comes first because that
  // is how the message lists it.
  const std::string walls = "['WALL_FUNCTION', 'FULL_RESOLUTION']";
  // Out-of-range values sit just outside a limit where possible, such as 1.000001 against 1 or
  // -1e-9 against 0. Bounds come in two kinds: "greater than" rejects 0 itself, and also -0.0,
  // which compares equal to 0, while "greater than or equal to" admits it. Allowed values are
  // matched by case, so "in" is refused where "IN" passes. A null shows up in the message as None.
  const MessageCase cases[] = {
      {"intensity above 1",
       [&] {
         // The temporary is discarded, since the check has to fire inside the constructor, before
         // any setter is called.
         TurbulentIntensityAndReferenceLengthTurbulence({.turbulent_intensity = 1.000001}, cfg);
       },
       "Invalid value for `turbulent_intensity`, must be a value less than or equal to `1`"},
      {"intensity 0",
       [&] { TurbulentIntensityAndReferenceLengthTurbulence({}, cfg).set_turbulent_intensity(0); },
       "Invalid value for `turbulent_intensity`, must be a value greater than `0`"},
      {"intensity negative",
       [&] {
         // A negative value yields the same message as 0, because a single "greater than 0" check
         // covers both.
         TurbulentIntensityAndReferenceLengthTurbulence({}, cfg).set_turbulent_intensity(-0.1);
       },
       "Invalid value for `turbulent_intensity`, must be a value greater than `0`"},
      {"fan direction in lower case", [&] { FanPBC({.direction = "in"}, cfg); },
       "Invalid value for `direction` (in), must be one of ['IN', 'OUT']"},
      {"fan direction null", [&] { FanPBC({}, cfg).set_direction(std::nullopt); },
       "Invalid value for `direction` (None), must be one of ['IN', 'OUT']"},
      {"inlet intensity above 1",
       [&] { IntensityKineticEnergyInletTKEBC({}, cfg).set_intensity(1.01); },
       "Invalid value for `intensity`, must be a value less than or equal to `1`"},
      {"inlet intensity below 0",
       [&] { IntensityKineticEnergyInletTKEBC({}, cfg).set_intensity(-0.01); },
       "Invalid value for `intensity`, must be a value greater than or equal to `0`"},
      {"roughness constant", [&] { WallFunctionTKEBC({}, cfg).set_roughness_constant(0.49); },
       "Invalid value for `roughness_constant`, must be a value greater than or equal to `0.5`"},
      {"Prandtl number 0 (wall function)", [&] { WallFunctionTDBC({}, cfg).set_prandtl_number(0); },
       "Invalid value for `prandtl_number`, must be a value greater than `0`"},
      {"Prandtl number negative (wall function, compressible)",
       [&] { WallFunctionTDCBC({}, cfg).set_prandtl_number(-1); },
       "Invalid value for `prandtl_number`, must be a value greater than `0`"},
      {"Prandtl number 0 (full resolution)",
       [&] { FullResolutionTDBC({}, cfg).set_prandtl_number(0.0); },
       "Invalid value for `prandtl_number`, must be a value greater than `0`"},
      {"Prandtl number 0 (full resolution, compressible)",
       [&] { FullResolutionTDCBC({.prandtl_number = -0.0}, cfg); },
       "Invalid value for `prandtl_number`, must be a value greater than `0`"},
      {"moving wall treatment", [&] { MovingWallVBC({.turbulence_wall = "wall_function"}, cfg); },
       "Invalid value for `turbulence_wall` (wall_function), must be one of " + walls},
      {"moving wall frame", [&] { MovingWallVBC({}, cfg).set_orientation_reference("LOCAL"); },
       "Invalid value for `orientation_reference` (LOCAL), must be one of ['GEOMETRY', "
       "'FLOW_DOMAIN']"},
      {"no-slip wall treatment", [&] { NoSlipVBC({}, cfg).set_turbulence_wall("RESOLVED"); },
       "Invalid value for `turbulence_wall` (RESOLVED), must be one of " + walls},
      {"rotating wall treatment",
       [&] { RotatingWallVBC({}, cfg).set_turbulence_wall(std::nullopt); },
       "Invalid value for `turbulence_wall` (None), must be one of " + walls},
      {"outlet phase", [&] { OutletMeanPhaseVBC({.phase = "PHASE_2"}, cfg); },
       "Invalid value for `phase` (PHASE_2), must be one of ['PHASE_0', 'PHASE_1']"},
      {"outer emissivity above 1",
       [&] { DerivedHeatFlux({}, cfg).set_outer_surface_emissivity(1.01); },
       "Invalid value for `outer_surface_emissivity`, must be a value less than or equal to `1`"},
      {"outer emissivity below 0",
       [&] { DerivedHeatFlux({}, cfg).set_outer_surface_emissivity(-0.01); },
       "Invalid value for `outer_surface_emissivity`, must be a value greater than or equal to "
       "`0`"},
      {"specific heat ratio 0", [&] { TotalTBC({.specific_heat_ratio = 0}, cfg); },
       "Invalid value for `specific_heat_ratio`, must be a value greater than `0`"},
      {"ray emissivity above 1", [&] { GreybodyDiffusiveRayBC({}, cfg).set_emissivity(1.5); },
       "Invalid value for `emissivity`, must be a value less than or equal to `1`"},
      {"ray emissivity below 0", [&] { SemiOpenBoundaryRayBC({.emissivity = -0.5}, cfg); },
       "Invalid value for `emissivity`, must be a value greater than or equal to `0`"},
      {"transmissivity above 1",
       [&] { SemiOpenBoundaryRayBC({}, cfg).set_transmissivity(1.0000001); },
       "Invalid value for `transmissivity`, must be a value less than or equal to `1`"},
      {"transmissivity below 0", [&] { SemiOpenBoundaryRayBC({}, cfg).set_transmissivity(-1e-9); },
       "Invalid value for `transmissivity`, must be a value greater than or equal to `0`"},
      {"relative humidity above 100", [&] { RelativeHumidityValue({.value = 100.5}, cfg); },
       "Invalid value for `value`, must be a value less than or equal to `100`"},
      {"relative humidity below 0", [&] { RelativeHumidityValue({}, cfg).set_value(-1); },
       "Invalid value for `value`, must be a value greater than or equal to `0`"},
      {"constant contact angle limit in lower case",
       [&] { ConstantContactAnglePFBC({.limit = "zero_gradient"}, cfg); },
       "Invalid value for `limit` (zero_gradient), must be one of " + limits},
      {"dynamic contact angle limit",
       [&] { DynamicContactAnglePFBC({}, cfg).set_limit("PHASE_0"); },
       "Invalid value for `limit` (PHASE_0), must be one of " + limits},
      {"associated phase",
       [&] { PhaseNameAndFixedValuePFBC({.associated_phase = "PHASE_2"}, cfg); },
       "Invalid value for `associated_phase` (PHASE_2), must be one of ['PHASE_0', 'PHASE_1']"},
      {"phase value above 1", [&] { PhaseNameAndFixedValuePFBC({}, cfg).set_value(1.5); },
       "Invalid value for `value`, must be a value less than or equal to `1`"},
      {"phase value below 0", [&] { PhaseNameAndFixedValuePFBC({}, cfg).set_value(-0.5); },
       "Invalid value for `value`, must be a value greater than or equal to `0`"},
      {"lower bound above 1", [&] { FlowDependentValuePFBC({.lower_bound = 2}, cfg); },
       "Invalid value for `lower_bound`, must be a value less than or equal to `1`"},
      {"upper bound below 0", [&] { FlowDependentValuePFBC({}, cfg).set_upper_bound(-0.1); },
       "Invalid value for `upper_bound`, must be a value greater than or equal to `0`"},
      {"condition tag", [&] { WallBC({}, cfg).set_type(std::nullopt); },
       "Invalid value for `type`, must not be `None`"},
      {"sub-condition tag", [&] { TotalPBC({}, cfg).set_type(std::nullopt); },
       "Invalid value for `type`, must not be `None`"},
  };
  // The lambdas refer to cfg by reference, so they have to be run here, while it is still in
  // scope.
  expect_messages(cases);
}

// The counterpart of the rejected cases: values exactly on an inclusive limit, values just inside
// an open one, and nulls or omissions where they are permitted. A check that became too strict,
// for example "less than 1" in place of "at most 1", would fail here and go unnoticed in the test
// above.
TEST(FluidBoundaryConditionsTest, SubConditionLimitsAndNullsPass) {
  const auto cfg = validating();
  // The smallest double above zero. It has to pass a "greater than 0" check, which shows that the
  // bound is compared exactly, with no tolerance or minimum size.
  const double tiny = std::numeric_limits<double>::denorm_min();
  // The entries carry no message, meaning that the action must complete without a complaint.
  // Several cases record what is deliberately left unchecked between fields: emissivity 0.9 with
  // transmissivity 0.9 passes although they add up to 1.8, and a lower bound of 0.9 passes with an
  // upper bound of 0.1. Each field is judged by its own range.
  const MessageCase cases[] = {
      {"intensity 1",
       [&] { TurbulentIntensityAndReferenceLengthTurbulence({.turbulent_intensity = 1}, cfg); }},
      {"intensity 0.000001",
       [&] {
         // There is no smallest allowed intensity: 0 is refused, yet 0.000001 is accepted.
         TurbulentIntensityAndReferenceLengthTurbulence({.turbulent_intensity = 0.000001}, cfg);
       }},
      {"intensity null",
       [&] {
         // Setting a numeric field to null skips its range check. Fields with a list of allowed
         // values differ: set_turbulence_wall(std::nullopt) is refused above, while leaving such a
         // field out of the constructor is accepted.
         TurbulentIntensityAndReferenceLengthTurbulence({}, cfg).set_turbulent_intensity(
             std::nullopt);
       }},
      {"fan direction", [&] { FanPBC({.direction = "OUT"}, cfg).set_direction("IN"); }},
      {"inlet intensity 0 and 1",
       [&] { IntensityKineticEnergyInletTKEBC({.intensity = 0}, cfg).set_intensity(1); }},
      {"roughness constant 0.5 and 100",
       [&] { WallFunctionTKEBC({.roughness_constant = 0.5}, cfg).set_roughness_constant(100); }},
      {"roughness constant null",
       [&] { WallFunctionTKEBC({}, cfg).set_roughness_constant(std::nullopt); }},
      {"Prandtl number",
       [&] { WallFunctionTDBC({.prandtl_number = 0.85}, cfg).set_prandtl_number(1e300); }},
      {"Prandtl number, smallest positive",
       [&] { FullResolutionTDCBC({.prandtl_number = tiny}, cfg); }},
      {"wall treatments",
       [&] {
         // Both checked fields are given at once, so the constructor has to accept the two
         // together. The no-slip wall then covers the other treatment, WALL_FUNCTION.
         MovingWallVBC(
             {.turbulence_wall = "FULL_RESOLUTION", .orientation_reference = "FLOW_DOMAIN"}, cfg);
         NoSlipVBC({.turbulence_wall = "WALL_FUNCTION"}, cfg);
       }},
      {"outlet phases",
       [&] { OutletMeanPhaseVBC({.phase = "PHASE_0"}, cfg).set_phase("PHASE_1"); }},
      {"outer emissivity 0 and 1",
       [&] {
         // One statement tests both inclusive ends: the constructor takes 0 and the setter then
         // takes 1.
         DerivedHeatFlux({.outer_surface_emissivity = 0}, cfg).set_outer_surface_emissivity(1);
       }},
      {"specific heat ratio",
       [&] { TotalTBC({.specific_heat_ratio = 1.4}, cfg).set_specific_heat_ratio(tiny); }},
      {"ray emissivity 0 and 1",
       [&] { GreybodyDiffusiveRayBC({.emissivity = 0}, cfg).set_emissivity(1); }},
      {"semi-open surface 0.9 and 0.9",
       [&] { SemiOpenBoundaryRayBC({.emissivity = 0.9, .transmissivity = 0.9}, cfg); }},
      {"relative humidity 0 and 100",
       [&] { RelativeHumidityValue({.value = 0}, cfg).set_value(100); }},
      {"limit", [&] { ConstantContactAnglePFBC({.limit = "ZERO_GRADIENT"}, cfg); }},
      {"phase value 0 and 1",
       [&] {
         // The constructor checks the phase name and the value 0 together; the setter then moves
         // the value to the upper end, 1.
         PhaseNameAndFixedValuePFBC({.associated_phase = "PHASE_1", .value = 0}, cfg).set_value(1);
       }},
      {"bounds not compared with each other",
       [&] { FlowDependentValuePFBC({.lower_bound = 0.9, .upper_bound = 0.1}, cfg); }},
      {"optional checked fields left out", [&] { DynamicContactAnglePFBC({}, cfg); }},
  };
  expect_messages(cases);
  // Without validation any value is stored and sent.
  const FanPBC fan({.direction = "in"});
  EXPECT_EQ(to_json_text(fan), R"({"type": "FAN_PRESSURE", "direction": "in"})");
  // A whole number is written without a fraction: 150, not 150.0, even though the field also takes
  // values such as 100.5.
  EXPECT_EQ(to_json_text(RelativeHumidityValue({.value = 150})),
            R"({"type": "RELATIVE_HUMIDITY_VALUE", "value": 150})");
}

// Runs ten tags through the six faces of the box. Each face has its own union type, so the faces
// are checked one by one to catch a member missing from just one of them.
TEST(FluidBoundaryConditionsTest, FlowDomainSidesTakeTheFiveBoxConditions) {
  struct Case {
    const char* tag;
    const char* record;
  };
  // The first five tags are the accepted ones. The others show that a tag must match exactly: WALL
  // without its version suffix and wall_v34 in lower case are unknown, and so are conditions such
  // as SYMMETRY that are valid in other unions.
  const Case cases[] = {
      {"VELOCITY_INLET_V3", "VelocityInletBC"},
      {"PRESSURE_OUTLET_V30", "PressureOutletBC"},
      {"WALL_V34", "WallBC"},
      {"PERIODIC", "PeriodicBC"},
      {"ATMOSPHERIC_BOUNDARY_LAYER_INLET", "AtmosphericBoundaryLayerInletBC"},
      {"SYMMETRY", "unknown"},
      {"VELOCITY_OUTLET_V7", "unknown"},
      {"PRESSURE_INLET_V31", "unknown"},
      {"WALL", "unknown"},
      {"wall_v34", "unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string text = "{";
    for (const char* side : {"XMIN", "XMAX", "YMIN", "YMAX", "ZMIN", "ZMAX"}) {
      // The size test adds a comma before each side except the first, when the text is still just
      // the opening brace. Each side is named after itself. The record checks below expect the
      // same type on all six faces, so the name in the round trip is what reveals two swapped
      // sides.
      text += std::string(text.size() > 1 ? ", " : "") + "\"" + side + "\": {\"type\": \"" + c.tag +
              "\", \"name\": \"" + side + "\"}";
    }
    text += "}";
    const auto box = decode<FlowDomainBoundaries>(text);
    EXPECT_EQ(held(box.xmin()), c.record);
    EXPECT_EQ(held(box.xmax()), c.record);
    EXPECT_EQ(held(box.ymin()), c.record);
    EXPECT_EQ(held(box.ymax()), c.record);
    EXPECT_EQ(held(box.zmin()), c.record);
    EXPECT_EQ(held(box.zmax()), c.record);
    // For the unknown tags this also requires the name to survive, so an unrecognised side is kept
    // as a whole object and not reduced to its tag.
    EXPECT_EQ(to_json_text(box), text);
  }

  // A side can be given a record directly and its union is made from it. The other four sides stay
  // unset and must not be written as null or as a default condition.
  const FlowDomainBoundaries two({.xmin = WallBC({.name = "floor"}), .zmax = PeriodicBC()});
  const std::string text =
      R"({"XMIN": {"type": "WALL_V34", "name": "floor"}, "ZMAX": {"type": "PERIODIC"}})";
  EXPECT_EQ(to_json_text(two), text);
  // The built records were given no tag, while the decoded ones read theirs from the text. They
  // are equal because the default tag is the same as the one written.
  EXPECT_EQ(decode<FlowDomainBoundaries>(text), two);
  EXPECT_EQ(to_json_text(FlowDomainBoundaries()), "{}");
  // Only the upper-case side keys are read.
  const auto lower = decode<FlowDomainBoundaries>(R"({"xmin": {"type": "WALL_V34"}})");
  EXPECT_FALSE(lower.xmin());
  // Equality does not reveal the unread key: a box with a misspelt side compares equal to an empty
  // one.
  EXPECT_EQ(lower, FlowDomainBoundaries());
  // A default-constructed side union already holds a condition, unlike a default box, whose sides
  // are unset. Three of the six unions are sampled, one for each axis.
  for (const std::string& side : {to_json_text(OneOfFlowDomainBoundariesXMIN()),
                                  to_json_text(OneOfFlowDomainBoundariesYMAX()),
                                  to_json_text(OneOfFlowDomainBoundariesZMIN())}) {
    EXPECT_EQ(side, R"({"type": "ATMOSPHERIC_BOUNDARY_LAYER_INLET"})");
  }
}

TEST(FluidBoundaryConditionsTest, FixedRecordSlotIsDecodedAsItsRecordWhateverTheTag) {
  // A slot typed by one record keeps the tag text it received and the rest of the object.
  const std::string text =
      R"({"type": "PRESSURE_INLET_V31", "pressure": {"type": "FIXED_VALUE", "totalPressure": )"
      R"({"value": {"type": "CONSTANT", "value": 1.5}, "unit": "Pa"}, "value": {"unit": "Pa"}}, )"
      R"("passiveScalars": [{"type": "ZERO_GRADIENT"}, {"type": "FIXED_VALUE"}], )"
      R"("phaseFraction": {"type": "FLOW_DEPENDENT_VALUE", "lowerBound": 0.5}, )"
      R"("relativeHumidity": {"type": "INLET_OUTLET"}})";
  const auto inlet = decode<PressureInletBC>(text);
  // The optional must be known to hold a record before the lines below dereference it; the same
  // goes for the total pressure and the unknown-keys pointer.
  ASSERT_TRUE(inlet.pressure());
  EXPECT_EQ(inlet.pressure()->type(), "FIXED_VALUE");
  ASSERT_TRUE(inlet.pressure()->total_pressure());
  EXPECT_EQ(inlet.pressure()->total_pressure()->unit(), "Pa");
  ASSERT_NE(inlet.pressure()->unknown_keys(), nullptr);
  // Only the key that the record does not define ends up here; totalPressure was read into its
  // field. dump() writes compact JSON, hence no spaces after the colons, unlike the text from
  // to_json_text.
  EXPECT_EQ(inlet.pressure()->unknown_keys()->dump(), R"({"value":{"unit":"Pa"}})");
  EXPECT_EQ(inlet.phase_fraction()->type(), "FLOW_DEPENDENT_VALUE");
  ASSERT_NE(inlet.phase_fraction()->unknown_keys(), nullptr);
  ASSERT_EQ(inlet.passive_scalars()->size(), 2u);
  // The elements expose type() directly because the list holds one record type, not a union. An
  // element's tag is therefore plain data and does not affect how it is decoded.
  EXPECT_EQ((*inlet.passive_scalars())[0].type(), "ZERO_GRADIENT");
  EXPECT_EQ(inlet.relative_humidity()->type(), "INLET_OUTLET");
  // Keys that no field claimed must be written back in their original place, for example "value"
  // after totalPressure inside the pressure object.
  EXPECT_EQ(to_json_text(inlet), text);

  // The opening's ray slot: a record of its own, with the tag it arrived with or its default.
  const auto opening = decode<NaturalConvectionInletOutletBC>(
      R"({"radiativeIntensityRay": {"type": "GREYBODY_DIFFUSIVE_RAY", "emissivity": 0.5, )"
      R"("farfieldBlackBodyTemperature": {"value": 300, "unit": "K"}}, "temperature": {}})");
  // The emissivity in the input belongs to a greybody condition, yet the slot still gives its one
  // record, whose farfield temperature is read as usual despite the foreign tag.
  ASSERT_TRUE(opening.radiative_intensity_ray());
  EXPECT_EQ(opening.radiative_intensity_ray()->type(), "GREYBODY_DIFFUSIVE_RAY");
  EXPECT_TRUE(opening.radiative_intensity_ray()->farfield_black_body_temperature());
  // An empty object is still a present slot: it yields a record with its default tag, not an unset
  // optional.
  EXPECT_EQ(opening.temperature()->type(), "AMBIENT_TEMPERATURE");
  const auto untagged = decode<NaturalConvectionInletOutletBC>(R"({"radiativeIntensityRay": {}})");
  EXPECT_EQ(untagged.radiative_intensity_ray()->type(), "OPEN_BOUNDARY_RAY");
  // Input without tags does not round-trip to the same text. Writing adds the default type to the
  // outer condition and to the ray slot.
  EXPECT_EQ(
      to_json_text(untagged),
      R"({"type": "NATURAL_CONVECTION_INLET_OUTLET", "radiativeIntensityRay": {"type": "OPEN_BOUNDARY_RAY"}})");
  // The temperature has no tag, so it falls back to FIXED_VALUE. Here "value" is a real field of
  // the record and is read through value(), whereas in the pressure slot above the same key was
  // unknown.
  const auto fan = decode<FanBC>(R"({"type": "FAN", "temperature": {"value": {"unit": "K"}}})");
  EXPECT_EQ(fan.temperature()->type(), "FIXED_VALUE");
  EXPECT_EQ(fan.temperature()->value()->unit(), "K");
}

// The record that union U decodes an object with this tag to.
template <class U>
std::string decoded_by(const std::string& tag) {
  // The tag is inserted without escaping, so it has to be text that needs none in JSON. The object
  // holds nothing but the tag, which makes the tag the sole basis for the choice; a tag the union
  // does not list gives "unknown".
  return held(decode<U>("{\"type\": \"" + tag + "\"}"));
}

// Checks fifteen tags against nine unions, 135 combinations, so that a condition added to or
// dropped from one analysis list is noticed. The tag each union starts with by default is checked
// separately at the end.
TEST(FluidBoundaryConditionsTest, AnalysisListsAcceptTheirOwnConditions) {
  using Decoder = std::string (*)(const std::string&);
  // The unions are unrelated types, so each is reduced to a function pointer and a string. That
  // lets a single loop treat them alike.
  struct Union {
    const char* name;
    Decoder decode;
    // An owned copy, because the tag is taken from a temporary union that is gone once the
    // initialiser has been evaluated.
    std::string default_tag;
  };
  // The position in this array is the column number in the rows below and the index into the
  // defaults. Inserting or moving a union means changing every members string and the defaults in
  // the same way.
  const Union unions[] = {
      {"incompressible", &decoded_by<OneOfIncompressibleBoundaryConditions>,
       std::string(OneOfIncompressibleBoundaryConditions().tag())},
      {"compressible", &decoded_by<OneOfCompressibleBoundaryConditions>,
       std::string(OneOfCompressibleBoundaryConditions().tag())},
      {"multiphase", &decoded_by<OneOfMultiphaseBoundaryConditions>,
       std::string(OneOfMultiphaseBoundaryConditions().tag())},
      {"convective heat transfer", &decoded_by<OneOfConvectiveHeatTransferBoundaryConditions>,
       std::string(OneOfConvectiveHeatTransferBoundaryConditions().tag())},
      {"conjugate heat transfer", &decoded_by<OneOfConjugateHeatTransferBoundaryConditions>,
       std::string(OneOfConjugateHeatTransferBoundaryConditions().tag())},
      {"coupled conjugate heat transfer",
       &decoded_by<OneOfCoupledConjugateHeatTransferBoundaryConditions>,
       std::string(OneOfCoupledConjugateHeatTransferBoundaryConditions().tag())},
      {"embedded boundary", &decoded_by<OneOfEmbeddedBoundaryBoundaryConditions>,
       std::string(OneOfEmbeddedBoundaryBoundaryConditions().tag())},
      {"external flow", &decoded_by<OneOfEmbeddedBoundaryExternalFlowBoundaryCondition>,
       std::string(OneOfEmbeddedBoundaryExternalFlowBoundaryCondition().tag())},
      {"Simerics", &decoded_by<OneOfSimericsAnalysisBoundaryConditions>,
       std::string(OneOfSimericsAnalysisBoundaryConditions().tag())},
  };
  // One column per union above: Y where the union lists the tag.
  struct Row {
    const char* tag;
    const char* record;
    // One character per union, so the length must equal the number of unions; the loop indexes it
    // without checking.
    const char* members;
  };
  // Reading a row: FAN has "YY.YYYY..", so columns 2, 7 and 8 (multiphase, external flow,
  // Simerics) must report unknown. External flow, column 7, accepts just the wall and the natural
  // convection opening. The atmospheric inlet is in none of these lists although the flow-domain
  // sides take it. Rows without a Y never use their record name, which is why the last two leave
  // it empty.
  const Row rows[] = {
      {"VELOCITY_INLET_V3", "VelocityInletBC", "YYYYYYY.Y"},
      {"VELOCITY_OUTLET_V7", "VelocityOutletBC", "YYYYYYY.Y"},
      {"PRESSURE_INLET_V31", "PressureInletBC", "YYYYYYY.Y"},
      {"PRESSURE_OUTLET_V30", "PressureOutletBC", "YYYYYYY.Y"},
      {"WALL_V34", "WallBC", "YYYYYYYYY"},
      {"FAN", "FanBC", "YY.YYYY.."},
      {"SYMMETRY", "SymmetryBC", "YYYYYYY.Y"},
      {"PERIODIC", "PeriodicBC", "YYY......"},
      {"WEDGE", "WedgeBC", "YYYYY...."},
      {"CUSTOM_V37", "CustomFluidBC", "YYYYY...."},
      {"EMPTY_2D", "Empty2DBC", "YYYYY...."},
      {"NATURAL_CONVECTION_INLET_OUTLET", "NaturalConvectionInletOutletBC", "...YYYYY."},
      {"ATMOSPHERIC_BOUNDARY_LAYER_INLET", "AtmosphericBoundaryLayerInletBC", "........."},
      {"WALL", "", "........."},
      {"wall_v34", "", "........."},
  };
  for (const auto& row : rows) {
    for (std::size_t u = 0; u < std::size(unions); ++u) {
      SCOPED_TRACE(std::string(row.tag) + " in the " + unions[u].name + " list");
      // A dot is a requirement too: the tag must come back as "unknown", so a union that accepts
      // too much fails just like one that accepts too little.
      EXPECT_EQ(unions[u].decode(row.tag), row.members[u] == 'Y' ? row.record : "unknown");
    }
  }
  // Listed in the order of the unions array. From the fourth entry on, the heat transfer, embedded
  // boundary and external flow unions start with the natural convection opening; Simerics, which
  // lists neither that nor EMPTY_2D, starts with SYMMETRY.
  const char* const defaults[] = {"EMPTY_2D",
                                  "EMPTY_2D",
                                  "EMPTY_2D",
                                  "NATURAL_CONVECTION_INLET_OUTLET",
                                  "NATURAL_CONVECTION_INLET_OUTLET",
                                  "NATURAL_CONVECTION_INLET_OUTLET",
                                  "NATURAL_CONVECTION_INLET_OUTLET",
                                  "NATURAL_CONVECTION_INLET_OUTLET",
                                  "SYMMETRY"};
  for (std::size_t u = 0; u < std::size(unions); ++u) {
    SCOPED_TRACE(unions[u].name);
    EXPECT_EQ(unions[u].default_tag, defaults[u]);
  }
  // Writing a default union gives its tag and nothing more: unset fields of the record it holds do
  // not appear.
  EXPECT_EQ(to_json_text(OneOfSimericsAnalysisBoundaryConditions()), R"({"type": "SYMMETRY"})");
}

}  // namespace
}  // namespace quorvane_sdk::models
