// The builders of one complete simulation spec for each analysis type.
#include "support/analysis_specs.h"

#include <string>
#include <utility>
#include <vector>

#include "quorvane_sdk/models/absolute_power_source.h"
#include "quorvane_sdk/models/advanced_concepts.h"
#include "quorvane_sdk/models/advanced_modelling.h"
#include "quorvane_sdk/models/advanced_roi_settings.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/area_average_result_control.h"
#include "quorvane_sdk/models/automatic_domain_decomposition.h"
#include "quorvane_sdk/models/automatic_element_definition_method.h"
#include "quorvane_sdk/models/automatic_embedded_boundary_mesh_sizing.h"
#include "quorvane_sdk/models/automatic_reference_length.h"
#include "quorvane_sdk/models/automatic_reynolds_scaling.h"
#include "quorvane_sdk/models/automatic_simerics_mesh_settings.h"
#include "quorvane_sdk/models/automatic_turbulence.h"
#include "quorvane_sdk/models/base_excitation_bc.h"
#include "quorvane_sdk/models/bonded_contact.h"
#include "quorvane_sdk/models/buildings_of_interest.h"
#include "quorvane_sdk/models/closed_coil.h"
#include "quorvane_sdk/models/coil.h"
#include "quorvane_sdk/models/component_vector_function.h"
#include "quorvane_sdk/models/compressible.h"
#include "quorvane_sdk/models/compressible_fluid_materials.h"
#include "quorvane_sdk/models/computing_core.h"
#include "quorvane_sdk/models/conjugate_heat_transfer.h"
#include "quorvane_sdk/models/conjugate_heat_transfer_materials.h"
#include "quorvane_sdk/models/const_iso_transport.h"
#include "quorvane_sdk/models/const_transport.h"
#include "quorvane_sdk/models/constant_function.h"
#include "quorvane_sdk/models/contact.h"
#include "quorvane_sdk/models/convective_heat_flux_bc.h"
#include "quorvane_sdk/models/convective_heat_transfer.h"
#include "quorvane_sdk/models/convective_heat_transfer_materials.h"
#include "quorvane_sdk/models/coupled_conjugate_heat_transfer.h"
#include "quorvane_sdk/models/coupled_conjugate_heat_transfer_materials.h"
#include "quorvane_sdk/models/coupled_interface_thermal.h"
#include "quorvane_sdk/models/current_excitation.h"
#include "quorvane_sdk/models/decimal_vector.h"
#include "quorvane_sdk/models/decimal_vector2d.h"
#include "quorvane_sdk/models/dimensional_angle.h"
#include "quorvane_sdk/models/dimensional_density.h"
#include "quorvane_sdk/models/dimensional_dimensionless.h"
#include "quorvane_sdk/models/dimensional_dynamic_viscosity.h"
#include "quorvane_sdk/models/dimensional_electric_conductivity.h"
#include "quorvane_sdk/models/dimensional_electric_current.h"
#include "quorvane_sdk/models/dimensional_frequency.h"
#include "quorvane_sdk/models/dimensional_function_acceleration.h"
#include "quorvane_sdk/models/dimensional_function_density.h"
#include "quorvane_sdk/models/dimensional_function_heat_flux.h"
#include "quorvane_sdk/models/dimensional_function_initial_condition_domains_temperature.h"
#include "quorvane_sdk/models/dimensional_function_power.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/dimensional_function_rotation_speed.h"
#include "quorvane_sdk/models/dimensional_function_specific_heat.h"
#include "quorvane_sdk/models/dimensional_function_temperature.h"
#include "quorvane_sdk/models/dimensional_function_thermal_conductivity.h"
#include "quorvane_sdk/models/dimensional_function_thermal_expansion_rate.h"
#include "quorvane_sdk/models/dimensional_function_thermal_transmittance.h"
#include "quorvane_sdk/models/dimensional_function_volumetric_flow_rate.h"
#include "quorvane_sdk/models/dimensional_initial_condition_domains_dimensionless.h"
#include "quorvane_sdk/models/dimensional_initial_condition_domains_pressure.h"
#include "quorvane_sdk/models/dimensional_initial_condition_domains_temperature.h"
#include "quorvane_sdk/models/dimensional_kinematic_viscosity.h"
#include "quorvane_sdk/models/dimensional_length.h"
#include "quorvane_sdk/models/dimensional_molar_mass.h"
#include "quorvane_sdk/models/dimensional_pressure.h"
#include "quorvane_sdk/models/dimensional_specific_heat.h"
#include "quorvane_sdk/models/dimensional_temperature.h"
#include "quorvane_sdk/models/dimensional_time.h"
#include "quorvane_sdk/models/dimensional_vector2d_length.h"
#include "quorvane_sdk/models/dimensional_vector_acceleration.h"
#include "quorvane_sdk/models/dimensional_vector_dimensionless.h"
#include "quorvane_sdk/models/dimensional_vector_function_force.h"
#include "quorvane_sdk/models/dimensional_vector_function_initial_condition_with_domains_speed.h"
#include "quorvane_sdk/models/dimensional_vector_function_speed.h"
#include "quorvane_sdk/models/dimensional_vector_initial_condition_domains_speed.h"
#include "quorvane_sdk/models/dimensional_vector_length.h"
#include "quorvane_sdk/models/dimensional_vector_speed.h"
#include "quorvane_sdk/models/displacement.h"
#include "quorvane_sdk/models/displacement_result_control_item.h"
#include "quorvane_sdk/models/dynamic_analysis.h"
#include "quorvane_sdk/models/electromagnetic_analysis.h"
#include "quorvane_sdk/models/electromagnetic_material.h"
#include "quorvane_sdk/models/electromagnetic_numerics.h"
#include "quorvane_sdk/models/electromagnetic_result_control.h"
#include "quorvane_sdk/models/electromagnetic_simulation_control.h"
#include "quorvane_sdk/models/element_technology.h"
#include "quorvane_sdk/models/embedded_boundary.h"
#include "quorvane_sdk/models/embedded_boundary_meshing.h"
#include "quorvane_sdk/models/expression_function.h"
#include "quorvane_sdk/models/first_mode.h"
#include "quorvane_sdk/models/fixed_support_bc.h"
#include "quorvane_sdk/models/fixed_temperature_value_bc.h"
#include "quorvane_sdk/models/fixed_value_pbc.h"
#include "quorvane_sdk/models/fixed_value_tbc.h"
#include "quorvane_sdk/models/fixed_value_vbc.h"
#include "quorvane_sdk/models/flow_domain_boundaries.h"
#include "quorvane_sdk/models/flow_rate_stable_outlet_vbc.h"
#include "quorvane_sdk/models/fluid_compressible_material.h"
#include "quorvane_sdk/models/fluid_initial_conditions.h"
#include "quorvane_sdk/models/fluid_interface.h"
#include "quorvane_sdk/models/fluid_model.h"
#include "quorvane_sdk/models/fluid_numerics.h"
#include "quorvane_sdk/models/fluid_result_controls.h"
#include "quorvane_sdk/models/fluid_simulation_control.h"
#include "quorvane_sdk/models/force_and_torque.h"
#include "quorvane_sdk/models/force_load_bc.h"
#include "quorvane_sdk/models/forces_moments_result_control.h"
#include "quorvane_sdk/models/frequency_analysis.h"
#include "quorvane_sdk/models/frequency_list.h"
#include "quorvane_sdk/models/frictionless_contact.h"
#include "quorvane_sdk/models/function_parameter.h"
#include "quorvane_sdk/models/geographical_location.h"
#include "quorvane_sdk/models/global_displacement_type.h"
#include "quorvane_sdk/models/global_von_mises_stress_type.h"
#include "quorvane_sdk/models/ground_absolute.h"
#include "quorvane_sdk/models/h_const_thermo.h"
#include "quorvane_sdk/models/harmonic_analysis.h"
#include "quorvane_sdk/models/heat_transfer.h"
#include "quorvane_sdk/models/incompressible.h"
#include "quorvane_sdk/models/incompressible_fluid_materials.h"
#include "quorvane_sdk/models/incompressible_material.h"
#include "quorvane_sdk/models/incompressible_vellicor.h"
#include "quorvane_sdk/models/isotropic_conductivity.h"
#include "quorvane_sdk/models/isotropic_directional_dependency.h"
#include "quorvane_sdk/models/isotropic_expansion.h"
#include "quorvane_sdk/models/linear_elastic_material_behavior.h"
#include "quorvane_sdk/models/linear_isotropic_permeabiltiy.h"
#include "quorvane_sdk/models/magnetic_flux_tangential.h"
#include "quorvane_sdk/models/manual_timestep_definition.h"
#include "quorvane_sdk/models/moderate_resolution.h"
#include "quorvane_sdk/models/mrf_rotating_zone.h"
#include "quorvane_sdk/models/multiphase.h"
#include "quorvane_sdk/models/mumps_solver.h"
#include "quorvane_sdk/models/newtonian_viscosity_model.h"
#include "quorvane_sdk/models/no_slip_vbc.h"
#include "quorvane_sdk/models/number_iterations_write_control.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_power_sources.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_rotating_zones.h"
#include "quorvane_sdk/models/one_of_advanced_roi_settings_wind_tunnel_size.h"
#include "quorvane_sdk/models/one_of_area_average_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_coil_coil_type.h"
#include "quorvane_sdk/models/one_of_coil_excitation.h"
#include "quorvane_sdk/models/one_of_coil_topology.h"
#include "quorvane_sdk/models/one_of_component_vector_function_x.h"
#include "quorvane_sdk/models/one_of_component_vector_function_y.h"
#include "quorvane_sdk/models/one_of_component_vector_function_z.h"
#include "quorvane_sdk/models/one_of_compressible_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_compressible_time_dependency.h"
#include "quorvane_sdk/models/one_of_computing_core_domain_decomposition.h"
#include "quorvane_sdk/models/one_of_conjugate_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_conjugate_heat_transfer_time_dependency.h"
#include "quorvane_sdk/models/one_of_const_transport_thermo.h"
#include "quorvane_sdk/models/one_of_contact_connections.h"
#include "quorvane_sdk/models/one_of_convective_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_convective_heat_transfer_materials_fluids.h"
#include "quorvane_sdk/models/one_of_convective_heat_transfer_time_dependency.h"
#include "quorvane_sdk/models/one_of_coupled_conjugate_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_coupled_conjugate_heat_transfer_materials_fluids.h"
#include "quorvane_sdk/models/one_of_coupled_conjugate_heat_transfer_time_dependency.h"
#include "quorvane_sdk/models/one_of_dimensional_function_acceleration_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_density_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_heat_flux_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_power_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_pressure_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_rotation_speed_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_specific_heat_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_temperature_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_thermal_conductivity_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_thermal_expansion_rate_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_thermal_transmittance_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_volumetric_flow_rate_value.h"
#include "quorvane_sdk/models/one_of_dimensional_vector_function_force_value.h"
#include "quorvane_sdk/models/one_of_dimensional_vector_function_speed_value.h"
#include "quorvane_sdk/models/one_of_dynamic_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_dynamic_analysis_connection_groups.h"
#include "quorvane_sdk/models/one_of_electromagnetic_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_electromagnetic_material_magnetic_permeability_type.h"
#include "quorvane_sdk/models/one_of_electromagnetic_material_material_behavior.h"
#include "quorvane_sdk/models/one_of_element_technology_definition_method.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_external_flow_boundary_condition.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_meshing_sizing.h"
#include "quorvane_sdk/models/one_of_embedded_boundary_time_dependency.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_xmax.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_xmin.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_ymax.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_ymin.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_zmax.h"
#include "quorvane_sdk/models/one_of_flow_domain_boundaries_zmin.h"
#include "quorvane_sdk/models/one_of_flow_rate_stable_outlet_vbc_flow_rate.h"
#include "quorvane_sdk/models/one_of_fluid_compressible_material_equation_of_state.h"
#include "quorvane_sdk/models/one_of_fluid_compressible_material_transport.h"
#include "quorvane_sdk/models/one_of_fluid_result_controls_forces_moments.h"
#include "quorvane_sdk/models/one_of_fluid_result_controls_surface_data.h"
#include "quorvane_sdk/models/one_of_fluid_simulation_control_decompose_algorithm.h"
#include "quorvane_sdk/models/one_of_fluid_simulation_control_write_control.h"
#include "quorvane_sdk/models/one_of_forces_moments_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_frequency_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_harmonic_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_heat_transfer_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_heat_transfer_time_dependency.h"
#include "quorvane_sdk/models/one_of_incompressible_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_incompressible_material_viscosity_model.h"
#include "quorvane_sdk/models/one_of_incompressible_time_dependency.h"
#include "quorvane_sdk/models/one_of_incompressible_vellicor_mesh_settings_new.h"
#include "quorvane_sdk/models/one_of_isotropic_directional_dependency_poissons_ratio.h"
#include "quorvane_sdk/models/one_of_linear_elastic_material_behavior_directional_dependency.h"
#include "quorvane_sdk/models/one_of_multiphase_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_pedestrian_comfort_surface_ground.h"
#include "quorvane_sdk/models/one_of_physical_contact_connections.h"
#include "quorvane_sdk/models/one_of_pressure_inlet_bc_gauge_pressure.h"
#include "quorvane_sdk/models/one_of_pressure_outlet_bc_gauge_pressure.h"
#include "quorvane_sdk/models/one_of_probe_points_result_control_write_control.h"
#include "quorvane_sdk/models/one_of_region_interface_interface_thermal.h"
#include "quorvane_sdk/models/one_of_restricted_dimensional_function_frequency_value.h"
#include "quorvane_sdk/models/one_of_restricted_dimensional_function_time_value.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_mesh_settings.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_time_dependency.h"
#include "quorvane_sdk/models/one_of_simerics_fluid_materials_fluids.h"
#include "quorvane_sdk/models/one_of_solid_compressible_material_transport.h"
#include "quorvane_sdk/models/one_of_solid_material_conductivity.h"
#include "quorvane_sdk/models/one_of_solid_material_material_behavior.h"
#include "quorvane_sdk/models/one_of_solid_numerics_solver.h"
#include "quorvane_sdk/models/one_of_solid_result_control_solution_fields.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_eigenfrequency_scope.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_excitation_frequencies.h"
#include "quorvane_sdk/models/one_of_solid_simulation_control_timestep_definition.h"
#include "quorvane_sdk/models/one_of_static_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_static_analysis_connection_groups.h"
#include "quorvane_sdk/models/one_of_stress_result_control_item_stress_type.h"
#include "quorvane_sdk/models/one_of_surface_refinement_wind_comfort_new_fineness.h"
#include "quorvane_sdk/models/one_of_thermal_mechanical_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_thermal_mechanical_connection_groups.h"
#include "quorvane_sdk/models/one_of_thermal_mechanical_time_dependency.h"
#include "quorvane_sdk/models/one_of_vellicor_automesh_new_fineness.h"
#include "quorvane_sdk/models/one_of_vellicor_automesh_primary_topology.h"
#include "quorvane_sdk/models/one_of_vellicor_automesh_reference_length_computation.h"
#include "quorvane_sdk/models/one_of_vellicor_automesh_reynolds_scaling_type.h"
#include "quorvane_sdk/models/one_of_velocity_inlet_bc_temperature.h"
#include "quorvane_sdk/models/one_of_velocity_inlet_bc_turbulence.h"
#include "quorvane_sdk/models/one_of_velocity_inlet_bc_velocity.h"
#include "quorvane_sdk/models/one_of_velocity_outlet_bc_velocity.h"
#include "quorvane_sdk/models/one_of_wall_bc_temperature.h"
#include "quorvane_sdk/models/one_of_wall_bc_velocity.h"
#include "quorvane_sdk/models/one_of_wind_comfort_mesh_refinements.h"
#include "quorvane_sdk/models/one_of_wind_comfort_mesh_reynolds_scaling_type.h"
#include "quorvane_sdk/models/one_of_wind_comfort_mesh_wind_comfort_fineness.h"
#include "quorvane_sdk/models/pedestrian_comfort_surface.h"
#include "quorvane_sdk/models/perfect_gas_equation_of_state.h"
#include "quorvane_sdk/models/physical_contact.h"
#include "quorvane_sdk/models/pin_connector.h"
#include "quorvane_sdk/models/pressure_bc.h"
#include "quorvane_sdk/models/pressure_inlet_bc.h"
#include "quorvane_sdk/models/pressure_outlet_bc.h"
#include "quorvane_sdk/models/probe_points_result_control.h"
#include "quorvane_sdk/models/region_interface.h"
#include "quorvane_sdk/models/region_of_interest.h"
#include "quorvane_sdk/models/region_refinement_simerics.h"
#include "quorvane_sdk/models/relaxation_factor.h"
#include "quorvane_sdk/models/restricted_dimensional_function_frequency.h"
#include "quorvane_sdk/models/restricted_dimensional_function_time.h"
#include "quorvane_sdk/models/scotch_decompose_algorithm.h"
#include "quorvane_sdk/models/simerics_analysis.h"
#include "quorvane_sdk/models/simerics_fluid_materials.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/slip_vbc.h"
#include "quorvane_sdk/models/soft_magnetic_material.h"
#include "quorvane_sdk/models/solid_compressible_material.h"
#include "quorvane_sdk/models/solid_element_technology.h"
#include "quorvane_sdk/models/solid_initial_conditions.h"
#include "quorvane_sdk/models/solid_material.h"
#include "quorvane_sdk/models/solid_model.h"
#include "quorvane_sdk/models/solid_numerics.h"
#include "quorvane_sdk/models/solid_result_control.h"
#include "quorvane_sdk/models/solid_simulation_control.h"
#include "quorvane_sdk/models/specie_default.h"
#include "quorvane_sdk/models/static_analysis.h"
#include "quorvane_sdk/models/stationary_time_dependency.h"
#include "quorvane_sdk/models/stranded_coil.h"
#include "quorvane_sdk/models/stress_result_control_item.h"
#include "quorvane_sdk/models/surface_heat_flux_bc.h"
#include "quorvane_sdk/models/surface_refinement_wind_comfort.h"
#include "quorvane_sdk/models/table_defined_function.h"
#include "quorvane_sdk/models/table_defined_probe_locations.h"
#include "quorvane_sdk/models/table_function_parameter.h"
#include "quorvane_sdk/models/temperature_result_control_item.h"
#include "quorvane_sdk/models/thermal_mechanical.h"
#include "quorvane_sdk/models/time_step_write_control.h"
#include "quorvane_sdk/models/topological_reference.h"
#include "quorvane_sdk/models/transient_time_dependency.h"
#include "quorvane_sdk/models/vellicor_automesh.h"
#include "quorvane_sdk/models/vellicor_fineness_fine.h"
#include "quorvane_sdk/models/vellicor_fineness_moderate.h"
#include "quorvane_sdk/models/velocity_inlet_bc.h"
#include "quorvane_sdk/models/velocity_outlet_bc.h"
#include "quorvane_sdk/models/volumetric_flow.h"
#include "quorvane_sdk/models/wall_bc.h"
#include "quorvane_sdk/models/wind_comfort.h"
#include "quorvane_sdk/models/wind_comfort_mesh.h"
#include "quorvane_sdk/models/wind_comfort_simulation_control.h"
#include "quorvane_sdk/models/wind_conditions.h"
#include "quorvane_sdk/models/wind_rose.h"
#include "quorvane_sdk/models/wind_rose_velocity_bucket.h"
#include "quorvane_sdk/models/wind_tunnel_size_moderate.h"

namespace quorvane_sdk::testing {

using namespace quorvane_sdk::models;

namespace {

// Wraps the names of geometry parts in the reference object that boundary conditions, materials,
// contacts and result controls attach themselves with. The names are passed on as given: nothing
// here checks that they exist in the geometry or that two conditions do not claim the same face,
// so keeping them consistent across one spec is up to its builder.
TopologicalReference entities(std::vector<std::string> names) {
  // Models are filled through designated initializers, which C++20 accepts only in the order the
  // fields are declared. A field added to one of these lists must therefore go in its declared
  // place, while a field left out keeps its default. Here the sets are passed as an explicit empty
  // list instead of being left out.
  return TopologicalReference({.entities = std::move(names), .sets = std::vector<std::string>{}});
}

// Takes three plain doubles so that callers can write vector(0, 0, -9.81) with integer literals
// among them. Inside this namespace the bare word vector means this function, which is why the
// standard container is spelled std::vector throughout.
DecimalVector vector(double x, double y, double z) {
  return DecimalVector({.x = x, .y = y, .z = z});
}

// Stamps metres on the three numbers without converting them, so a length in millimetres has to be
// divided by 1000 before it is passed. It also carries directions, such as (0, 0, 1) for the axis
// in rotating_zone(), where the orientation is what counts.
DimensionalVectorLength length_vector(double x, double y, double z) {
  return DimensionalVectorLength({.value = vector(x, y, z), .unit = "m"});
}

// Used for simulated time and for limits on computing time alike, both in seconds: seconds(2.5) is
// the end of a transient fluid run, while seconds(36000) allows that run ten hours of computing.
DimensionalTime seconds(double s) { return DimensionalTime({.value = s, .unit = "s"}); }

// Lifts a plain number into the function type that quantities able to vary in time or space
// expect. A field that can also take of_time() or table() needs this wrapper, whereas plain
// dimensional values such as DimensionalDensity take the number directly.
ConstantFunction constant(double v) { return ConstantFunction({.value = v}); }

// A function of time, as an expression of the service's variable "t".
ExpressionFunction of_time(std::string expression) {
  // The single variable declared here is "t" in seconds, so an expression handed to of_time() can
  // refer to nothing else. A function of position or temperature would need its variable added to
  // this list along with its unit.
  return ExpressionFunction({
      .expression = std::move(expression),
      .available_variables =
          std::vector<FunctionParameter>{FunctionParameter({.parameter = "t", .unit = "s"})},
  });
}

// A function read from column 1 of an uploaded table over column 0.
TableDefinedFunction table(std::string table_id, std::string parameter, std::string unit) {
  // Both column numbers count from zero: reference 0 is the first column, holding the independent
  // variable, and result_index 1 is the second, holding the result. With linear interpolation,
  // rows (0, 10) and (4, 20) give 12.5 at t = 1, and clamping keeps the result at 20 for t = 9
  // instead of extrapolating. The unit passed in belongs to the independent variable; the caller
  // puts the unit of the result on the object that wraps this function.
  return TableDefinedFunction({
      .label = "table",
      .table_id = std::move(table_id),
      .result_index = std::vector<std::int64_t>{1},
      .independent_variables = std::vector<TableFunctionParameter>{TableFunctionParameter(
          {.reference = 0, .parameter = std::move(parameter), .unit = std::move(unit)})},
      .separator = ",",
      .out_of_bounds = "CLAMP",
      .interpolation = "LINEAR",
  });
}

// Fluid parts.

DimensionalFunctionTemperature temperature_function(double celsius) {
  // Temperatures are in degrees Celsius and are not converted, so a value in kelvin would come out
  // about 273 degrees too high. The degree sign, like the superscripts and dots in other units
  // here, is a non-ASCII character, so the encoding this file is saved in decides the bytes that
  // end up in the spec.
  return DimensionalFunctionTemperature({.value = constant(celsius), .unit = "°C"});
}

// Builds the inlet on face B1_TE5. The thermal flag decides whether the incoming fluid has a
// temperature, and a builder passes the same flag to wall() and fluid_initial_conditions(), so
// that a spec either has temperatures in all of these places or in none.
VelocityInletBC inlet(bool thermal) {
  // The x velocity ramps up and then levels off: min(2.5*t, 5) gives 2.5 m/s at t = 1, reaches 5
  // m/s at t = 2 and stays there. The transient runs end at 2.5 s, so they cover both the ramp and
  // half a second of the plateau. The y and z components are constants, which puts two kinds of
  // function inside one vector.
  VelocityInletBC bc({
      .name = "Velocity inlet",
      .velocity = FixedValueVBC({
          .value = DimensionalVectorFunctionSpeed({
              .value = ComponentVectorFunction({
                  .x = of_time("min(2.5*t, 5)"),
                  .y = constant(0),
                  .z = constant(0),
              }),
              .unit = "m/s",
          }),
      }),
      .turbulence = AutomaticTurbulence(),
      .topological_reference = entities({"B1_TE5"}),
  });
  // The temperature is added afterwards through a setter because a designated initializer cannot
  // be made conditional. Without the flag the field is never touched, which differs from sending
  // some neutral temperature to an analysis that solves no energy equation.
  if (thermal) {
    // Two units meet here: the "s" given to table() describes the time column, and the "°C"
    // outside it describes the temperatures read from the table. The spec holds just the table's
    // identifier, not its rows.
    bc.set_temperature(FixedValueTBC({
        .value = DimensionalFunctionTemperature(
            {.value = table("inlet-temperature", "t", "s"), .unit = "°C"}),
    }));
  }
  return bc;
}

// Holds face B1_TE9 at 0 Pa gauge, which makes it the pressure level that the rest of the flow is
// measured against. It needs no thermal flag, since no temperature is prescribed where the fluid
// leaves. The area average in fluid_results() is taken on this same face, so renaming one calls
// for renaming the other.
PressureOutletBC outlet() {
  return PressureOutletBC({
      .name = "Pressure outlet",
      .gauge_pressure = FixedValuePBC({
          .value = DimensionalFunctionPressure({.value = constant(0), .unit = "Pa"}),
      }),
      .topological_reference = entities({"B1_TE9"}),
  });
}

// Covers three faces with one condition. The first of them, B1_TE12, is also where fluid_results()
// measures forces, so the force report in specs that use this wall covers one of its three faces
// and not the whole wall.
WallBC wall(bool thermal) {
  // No slip fixes the fluid speed at zero on the wall, and the wall function models the steep
  // velocity profile next to it instead of requiring a mesh fine enough to resolve it.
  WallBC bc({
      .name = "Walls",
      .velocity = NoSlipVBC({.turbulence_wall = "WALL_FUNCTION"}),
      .topological_reference = entities({"B1_TE12", "B1_TE13", "B1_TE14"}),
  });
  // Walls at 60 °C against an initial fluid temperature of 19.5 °C leave a difference of 40.5
  // degrees, so a thermal run has heat to carry from the start. Without the flag the wall has no
  // temperature at all.
  if (thermal) bc.set_temperature(FixedValueTBC({.value = temperature_function(60)}));
  return bc;
}

// Returns a fresh material on each call, and some builders use it as a template: they override the
// name, density or phase on the returned object, and whatever they leave alone stays as set here.
// A change to this function therefore reaches those derived materials too.
IncompressibleMaterial water() {
  // Viscosity is given in kinematic form, that is, already divided by density. Multiplied back,
  // 1e-06 m²/s times 997.5 kg/m³ is about 0.001 Pa·s. Being Newtonian, it does not depend on the
  // shear rate.
  return IncompressibleMaterial({
      .name = "Water",
      .viscosity_model = NewtonianViscosityModel({
          .kinematic_viscosity = DimensionalKinematicViscosity({.value = 1e-06, .unit = "m²/s"}),
      }),
      .density = DimensionalDensity({.value = 997.5, .unit = "kg/m³"}),
      .topological_reference = entities({"region0"}),
  });
}

// The gas for the analyses that take a FluidCompressibleMaterial. In contrast to water(), it
// states no density, because the equation of state yields one from pressure and temperature.
FluidCompressibleMaterial air() {
  // Some properties follow from others. The molar mass of 28.97 kg/kmol gives a specific gas
  // constant of about 8314 / 28.97 = 287 J/(kg·K). The Prandtl number ties conductivity to
  // viscosity and specific heat: 1.83e-05 * 1004 / 0.713 is about 0.0258 W/(m·K), so no
  // conductivity is listed. The nesting matters as well: the specific heat sits in the thermo
  // model, which belongs to the transport model.
  return FluidCompressibleMaterial({
      .name = "Air",
      .specie = SpecieDefault(
          {.molar_weight = DimensionalMolarMass({.value = 28.97, .unit = "kg/kmol"})}),
      .transport = ConstTransport({
          .dynamic_viscosity = DimensionalDynamicViscosity({.value = 1.83e-05, .unit = "kg/(s·m)"}),
          .prandtl_number = 0.713,
          .thermo = HConstThermo({
              .specific_heat = DimensionalSpecificHeat({.value = 1004.0, .unit = "J/(kg·K)"}),
          }),
      }),
      .equation_of_state = PerfectGasEquationOfState({.energy = "SENSIBLE_INTERNAL_ENERGY"}),
      .topological_reference = entities({"region0"}),
  });
}

// The solid side of the two analyses that couple a fluid to a plate. It occupies region1, next to
// the fluid materials in region0, so the two materials of such a spec never claim the same region.
SolidCompressibleMaterial aluminium() {
  // The layout mirrors air(), with the specific heat inside the thermo model and that inside the
  // transport model, but a solid has no viscosity and so states its conductivity outright.
  // Conductivity is a function type and needs constant(), whereas specific heat here is a plain
  // value.
  return SolidCompressibleMaterial({
      .name = "Aluminium",
      .specie = SpecieDefault(
          {.molar_weight = DimensionalMolarMass({.value = 26.98, .unit = "kg/kmol"})}),
      .transport = ConstIsoTransport({
          .conductivity = IsotropicConductivity({
              .thermal_conductivity = DimensionalFunctionThermalConductivity(
                  {.value = constant(235), .unit = "W/(m·K)"}),
          }),
          .thermo = HConstThermo({
              .specific_heat = DimensionalSpecificHeat({.value = 897.0, .unit = "J/(kg·K)"}),
          }),
      }),
      .emissivity = 0.5,
      .topological_reference = entities({"region1"}),
  });
}

// The state the solver starts from: fluid at rest and at the outlet's pressure of 0 Pa gauge.
// Movement then comes from the boundary conditions, which fits an inlet whose speed also starts at
// zero.
FluidInitialConditions fluid_initial_conditions(bool thermal) {
  // Values are set at the global level, so they apply throughout the fluid and no subdomain gets a
  // value of its own.
  FluidInitialConditions ic({
      .gauge_pressure = DimensionalInitialConditionDomainsPressure(
          {._global = DimensionalPressure({.value = 0.0, .unit = "Pa"})}),
      .velocity = DimensionalVectorInitialConditionDomainsSpeed(
          {._global = DimensionalVectorSpeed({.value = vector(0, 0, 0), .unit = "m/s"})}),
  });
  // Follows the same flag as inlet() and wall(). A builder that passed true here and false there
  // would start from a temperature that no boundary goes on to maintain.
  if (thermal) {
    ic.set_temperature(DimensionalInitialConditionDomainsTemperature(
        {._global = DimensionalTemperature({.value = 19.5, .unit = "°C"})}));
  }
  return ic;
}

// Numerics of a fluid analysis with the relaxation and correctors set; the rest at defaults.
FluidNumerics tuned_fluid_numerics() {
  // Relaxation takes only part of each computed change to keep the iterations stable. With the
  // pressure factor of 0.3, a field at 100 whose solution comes out at 200 moves to 130; with the
  // velocity factor of 0.7 it would move to 170. The pressure reference of 0 Pa matches the level
  // set in outlet() and in the initial conditions.
  return FluidNumerics({
      .relaxation_type = "MANUAL",
      .relaxation_factor = RelaxationFactor({.pressure_field = 0.3, .velocity_equation = 0.7}),
      .momentum_predictor = true,
      .num_non_orthogonal_correctors = 1,
      .pressure_reference_value = DimensionalPressure({.value = 0.0, .unit = "Pa"}),
  });
}

// Shared run settings for steady and transient fluid runs. The flag has to agree with the time
// dependency the builder states: those with StationaryTimeDependency pass false and those with
// TransientTimeDependency pass true. Nothing in this function compares the two, so changing one
// means changing the other.
FluidSimulationControl fluid_control(bool transient) {
  // These settings do not depend on the flag. The limit of 36000 s is ten hours of computing time
  // and is unrelated to the simulated end time set below.
  FluidSimulationControl control({
      .relative_convergence_criteria = 0.001,
      .num_processors = -1,
      .max_run_time = seconds(36000),
      .decompose_algorithm = ScotchDecomposeAlgorithm(),
  });
  // The branches differ in more than numbers. A time step is set only for transient runs, and the
  // write control changes type, counting time steps in one case and iterations in the other.
  if (transient) {
    // The numbers divide evenly: 2.5 s in steps of 0.0625 s makes 40 steps, and writing every 4th
    // step stores a result each 0.25 s, ten in all. The step is a power of two, so adding it up 40
    // times gives exactly 2.5 with no rounding error. Each setter returns the object, which is
    // what allows the chain.
    control.set_end_time(seconds(2.5))
        .set_delta_t(seconds(0.0625))
        .set_number_of_iterations(20)
        .set_write_control(TimeStepWriteControl({.write_interval = 4}));
  } else {
    // The write interval equals the number of iterations, so a single result falls due, at the
    // last iteration. Lowering the iteration count without lowering the interval would leave the
    // run ending before its first scheduled write.
    control.set_end_time(seconds(1000))
        .set_number_of_iterations(1000)
        .set_write_control(NumberIterationsWriteControl({.write_interval = 1000}));
  }
  return control;
}

// The reports shared by the fluid specs: forces on a wall face, an average over the outlet and
// values at probe points. They go with every fluid builder here except wind_comfort(), which
// describes its output through a comfort map.
FluidResultControls fluid_results() {
  // Each of the three reports has a different kind of write control: by time steps, by iterations
  // and by a resolution level. In a transient run of 40 steps the force report, written every 10
  // steps, falls due four times. Forces and surface data are lists of a one-of type and need that
  // element type spelled out, while probe points are a list of the concrete type.
  return FluidResultControls({
      .forces_moments =
          std::vector<OneOfFluidResultControlsForcesMoments>{ForcesMomentsResultControl({
              .name = "Forces on walls",
              .center_of_rotation = length_vector(0, 0, 0),
              .write_control = TimeStepWriteControl({.write_interval = 10}),
              .fraction_from_end = 0.25,
              .export_statistics = true,
              .topological_reference = entities({"B1_TE12"}),
          })},
      .surface_data = std::vector<OneOfFluidResultControlsSurfaceData>{AreaAverageResultControl({
          .name = "Outlet average",
          .write_control = NumberIterationsWriteControl({.write_interval = 10}),
          .topological_reference = entities({"B1_TE9"}),
      })},
      .probe_points = std::vector<ProbePointsResultControl>{ProbePointsResultControl({
          .name = "Probes",
          .write_control = ModerateResolution(),
          .probe_locations = TableDefinedProbeLocations({.table_id = "probe-points"}),
      })},
  });
}

// Models rotation with a moving reference frame: the mesh stays still and the equations in the
// zone are solved in a rotating frame. That suits the steady pump run it is used in, since no part
// has to change position.
AdvancedConcepts rotating_zone() {
  // The axis passes through the origin along z. The speed is in radians per second, not
  // revolutions per minute: 157.5 rad/s is 157.5 * 60 / (2π), or about 1504 rpm.
  return AdvancedConcepts({
      .rotating_zones = std::vector<OneOfAdvancedConceptsRotatingZones>{MRFRotatingZone({
          .name = "Impeller",
          .origin = length_vector(0, 0, 0),
          .axis = length_vector(0, 0, 1),
          .angular_velocity =
              DimensionalFunctionRotationSpeed({.value = constant(157.5), .unit = "rad/s"}),
          .topological_reference = entities({"B2_TE1"}),
      })},
  });
}

// Joins fluid and solid so that heat passes between them. The coupled thermal condition links the
// temperatures and heat flow of the two sides, which is why no temperature is prescribed on the
// shared surface.
std::vector<FluidInterface> fluid_solid_interface() {
  // The two sides are named separately because each body has its own face at the interface:
  // B1_TE20 on the master side and B2_TE3 on the slave side. The outer list holds groups of
  // connections and the inner one the connections in a group; there is one of each.
  return {FluidInterface({
      .connections = std::vector<RegionInterface>{RegionInterface({
          .name = "Fluid to plate",
          .interface_thermal = CoupledInterfaceThermal(),
          .master_topological_reference = entities({"B1_TE20"}),
          .slave_topological_reference = entities({"B2_TE3"}),
      })},
  })};
}

// The spec of an analysis run on a separately generated mesh, or, without a mesh identifier,
// on the one the analysis makes itself.
SimulationSpec spec(std::string name, Analysis model, std::optional<std::string> mesh_id) {
  // The single exit of all the builders. The arguments arrive by value and are moved on, so the
  // large model is not copied here. A concrete analysis such as StaticAnalysis converts to
  // Analysis on the way in. The geometry identifier is the same for all specs, so they differ in
  // name, model and mesh alone.
  return SimulationSpec({
      .name = std::move(name),
      .geometry_id = "c7f9b0a2-5d1e-4e0b-9a8f-3c2d1e0f4a5b",
      .mesh_id = std::move(mesh_id),
      .model = std::move(model),
  });
}

// Passed by the builders whose analysis takes a mesh made beforehand; the others pass
// std::nullopt. Being a character pointer, it is turned into a std::optional<std::string> at each
// call, so a spec owns its own copy of the text.
constexpr const char* kMeshId = "0f1e2d3c-4b5a-4968-8776-a5b4c3d2e1f0";

// Solid parts.

SolidMaterial steel() {
  // One material serves all the solid mechanics and heat builders, so it states elastic, expansion
  // and thermal properties together. The reference temperature is where thermal strain is zero.
  // Heating from 20 to 80 °C gives a strain of 1.2e-05 * 60 = 0.00072, or 0.72 mm per metre; if
  // that expansion were fully blocked in one direction, the stress would be 210e9 * 0.00072, about
  // 151 MPa. The stiffness literal is beyond 32 bits but converts to double exactly.
  return SolidMaterial({
      .name = "Steel",
      .material_behavior = LinearElasticMaterialBehavior({
          .directional_dependency = IsotropicDirectionalDependency({
              .youngs_modulus =
                  DimensionalFunctionPressure({.value = constant(210000000000), .unit = "Pa"}),
              .poissons_ratio = constant(0.3),
          }),
      }),
      .density = DimensionalFunctionDensity({.value = constant(7870), .unit = "kg/m³"}),
      .expansion = IsotropicExpansion({
          .expansion_coefficient =
              DimensionalFunctionThermalExpansionRate({.value = constant(1.2e-05), .unit = "1/K"}),
          .reference_temperature = DimensionalTemperature({.value = 20.0, .unit = "°C"}),
      }),
      .conductivity = IsotropicConductivity({
          .thermal_conductivity =
              DimensionalFunctionThermalConductivity({.value = constant(45.5), .unit = "W/(m·K)"}),
      }),
      .specific_heat =
          DimensionalFunctionSpecificHeat({.value = constant(480), .unit = "J/(kg·K)"}),
      .topological_reference = entities({"B1_TE0"}),
  });
}

// Holds the base in place. The mechanical builders all include it, because a body free to move has
// no unique static solution: any rigid shift would satisfy the equations equally well.
FixedSupportBC fixed_support() {
  return FixedSupportBC({.name = "Fixed base", .topological_reference = entities({"B1_TE2"})});
}

// Pulls the top face downwards, with the minus sign standing for the negative z direction. The
// unit belongs to the whole vector, so all three components are in newtons.
ForceLoadBC force_load() {
  // The load grows in proportion to time and has no cap, so the length of the run decides how
  // large it gets. It is 0 N at t = 0 and -1000 N at t = 1, which is where the run of
  // static_analysis() ends. Lengthening that interval would raise the final load as well as the
  // number of steps.
  return ForceLoadBC({
      .name = "Load on top",
      .force = DimensionalVectorFunctionForce({
          .value = ComponentVectorFunction({
              .x = constant(0),
              .y = constant(0),
              .z = of_time("-1000*t"),
          }),
          .unit = "N",
      }),
      .topological_reference = entities({"B1_TE7"}),
  });
}

// A load defined by a table, next to the expression in force_load(), so that one spec holds both
// kinds of time function. The table gives pressures in pascals over seconds, and clamping holds
// its first and last values outside the range it covers.
PressureBC pressure_load() {
  return PressureBC({
      .name = "Pressure on face",
      .pressure =
          DimensionalFunctionPressure({.value = table("pressure-ramp", "t", "s"), .unit = "Pa"}),
      .topological_reference = entities({"B1_TE8"}),
  });
}

// Imposes 80 °C on the face whatever heat that takes. Together with the 20 °C surroundings in
// convection() it sets up the temperature difference that drives heat through the part.
FixedTemperatureValueBC fixed_temperature() {
  return FixedTemperatureValueBC({
      .name = "Heated face",
      .temperature_value = temperature_function(80),
      .topological_reference = entities({"B1_TE4"}),
  });
}

// Removes heat in proportion to how much warmer the surface is than its surroundings, so in
// contrast to fixed_temperature() the surface temperature is part of the solution.
ConvectiveHeatFluxBC convection() {
  // With a coefficient of 12.5 W/(K·m²) and surroundings at 20 °C, a surface at 80 °C loses 12.5 *
  // 60 = 750 W/m², and one at 20 °C loses nothing. One condition covers both faces, each with its
  // own local temperature.
  return ConvectiveHeatFluxBC({
      .name = "Cooled faces",
      .reference_temperature = temperature_function(20),
      .heat_transfer_coefficient =
          DimensionalFunctionThermalTransmittance({.value = constant(12.5), .unit = "W/(K·m²)"}),
      .topological_reference = entities({"B1_TE5", "B1_TE6"}),
  });
}

// Glues a face of one body to a face of another. It returns a list because some analyses take
// their connection groups as a list of Contact, while others take a list of a one-of type;
// builders of the second kind pick out element 0, so the list must never become empty.
std::vector<Contact> bonded_contacts() {
  // Heat transfer across the bond is switched on explicitly, since the same contact serves the
  // purely thermal analysis. With it off, the two bodies would be insulated from each other there.
  return {Contact({
      .connections = std::vector<OneOfContactConnections>{BondedContact({
          .name = "Bonded 1",
          .enable_heat_transfer = "YES",
          .master_topological_reference = entities({"B1_TE30"}),
          .slave_topological_reference = entities({"B2_TE31"}),
      })},
  })};
}

// A contact whose faces can press on each other and slide without friction, unlike the permanent
// bond of bonded_contacts(). Whether the faces touch depends on the motion, which makes the
// problem nonlinear. The group is returned by itself, and the builder wraps it in a list of the
// one-of type.
PhysicalContact frictionless_contact() {
  return PhysicalContact({
      .connections = std::vector<OneOfPhysicalContactConnections>{FrictionlessContact({
          .name = "Frictionless 1",
          .master_topological_reference = entities({"B1_TE40"}),
          .slave_topological_reference = entities({"B2_TE41"}),
      })},
  });
}

// Leaves the choice of element formulation to the automatic method, and does so for the
// three-dimensional elements only. The dynamic builder leaves this setting out altogether.
SolidElementTechnology automatic_elements() {
  return SolidElementTechnology({
      .element_technology3_d =
          ElementTechnology({.definition_method = AutomaticElementDefinitionMethod()}),
  });
}

// Adds the weight of the part to the loads. Strength and vector are stated apart: the magnitude of
// 9.81 m/s² stays positive and the minus sign sits in the vector next to it. The fluid builders
// express gravity differently, as one signed vector of (0, 0, -9.81).
SolidModel gravity() {
  // Linear geometry means equilibrium is written on the undeformed shape, which holds as long as
  // the deflections stay small.
  return SolidModel({
      .geometric_behavior = "LINEAR",
      .magnitude = DimensionalFunctionAcceleration({.value = constant(9.81), .unit = "m/s²"}),
      .e = length_vector(0, 0, -1),
  });
}

// Divides the simulated interval into fixed steps. The number of steps is interval / step, so (1,
// 1) is a single step, (3600, 60) is 60 and (0.5, 0.0078125) is 64. Both values have to be
// positive and the step no longer than the interval; nothing here checks that.
SolidSimulationControl solid_control(double interval, double step) {
  // The step length is passed as a constant function, because that field could also hold a step
  // that varies in time, while the interval is a plain time. The frequency-based analyses do not
  // come through here, as they have no time steps and build their own control.
  return SolidSimulationControl({
      .timestep_definition = ManualTimestepDefinition({
          .simulation_interval = seconds(interval),
          .timestep_length =
              RestrictedDimensionalFunctionTime({.value = constant(step), .unit = "s"}),
      }),
      .processors = ComputingCore({
          .num_of_processors = -1,
          .domain_decomposition = AutomaticDomainDecomposition(),
      }),
      .max_run_time = seconds(36000),
  });
}

// Collects the fields to be stored. With the flag set the result is displacement, von Mises stress
// and temperature, in that order; without it, temperature alone, as fits a heat analysis in which
// nothing deforms.
SolidResultControl solid_results(bool mechanical) {
  // The list is of a one-of type because the three fields are of different classes. It is built up
  // step by step, since an initializer list cannot leave out some of its entries.
  std::vector<OneOfSolidResultControlSolutionFields> fields;
  if (mechanical) {
    fields.emplace_back(DisplacementResultControlItem(
        {.name = "Displacement", .displacement_type = GlobalDisplacementType()}));
    // Von Mises stress condenses the six stress components at a point into one number that can be
    // compared with a yield limit. For plain tension it equals the tensile stress.
    fields.emplace_back(StressResultControlItem(
        {.name = "Von Mises stress", .stress_type = GlobalVonMisesStressType()}));
  }
  // Outside the condition, so the list is never empty even when the flag is false.
  fields.emplace_back(
      TemperatureResultControlItem({.name = "Temperature", .temperature_type = "FIELD"}));
  return SolidResultControl({.solution_fields = std::move(fields)});
}

// Selects MUMPS, a direct solver that factorizes the matrix and so has no iteration tolerance to
// tune. The dynamic and the thermal-mechanical builders use it, while the static, heat and
// frequency builders keep the default numerics.
SolidNumerics mumps_numerics() {
  // Symmetry is not forced, so a matrix that is not symmetric is not replaced by a symmetric
  // approximation.
  return SolidNumerics({
      .solver = MUMPSSolver({.force_symmetric = false, .precision_singularity_detection = 8}),
      .enhanced_accuracy = true,
  });
}

// The builders, one per analysis.

SimulationSpec static_analysis() {
  // A linear run in one step of 1 s, where time is just a load parameter: the force expression is
  // evaluated up to t = 1, which gives the full -1000 N. The contact group is taken out of its
  // list because this analysis wants elements of its own one-of type; the temporary list lives
  // until the whole expression is finished, so the reference from [0] stays valid.
  return spec("Bracket under load",
              StaticAnalysis({
                  .non_linear_analysis = false,
                  .connection_groups =
                      std::vector<OneOfStaticAnalysisConnectionGroups>{bonded_contacts()[0]},
                  .element_technology = automatic_elements(),
                  .model = gravity(),
                  .materials = std::vector<SolidMaterial>{steel()},
                  .boundary_conditions =
                      std::vector<OneOfStaticAnalysisBoundaryConditions>{
                          fixed_support(), force_load(), pressure_load()},
                  .numerics = SolidNumerics(),
                  .simulation_control = solid_control(1, 1),
                  .result_control = solid_results(true),
                  .mesh_order = "SECOND",
              }),
              kMeshId);
}

// The only solid builder here that gives the body a starting speed, and the only one with a
// connector and with frictionless contact.
SimulationSpec dynamic_analysis() {
  // The body starts at 4.5 m/s downwards, the speed reached in free fall after about 4.5² / (2 *
  // 9.81) = 1.03 m, so the fall itself need not be simulated. The half second that follows is
  // split into 64 steps of 1/128 s, a value that binary floating point holds exactly. Gravity
  // keeps acting during the run.
  return spec("Drop test",
              DynamicAnalysis({
                  .connection_groups =
                      std::vector<OneOfDynamicAnalysisConnectionGroups>{frictionless_contact()},
                  .connectors = std::vector<PinConnector>{PinConnector({
                      .name = "Hinge pin",
                      .allow_axial_translation = false,
                      .topological_reference = entities({"B1_TE50"}),
                  })},
                  .model = gravity(),
                  .materials = std::vector<SolidMaterial>{steel()},
                  .initial_conditions = SolidInitialConditions({
                      .velocity = DimensionalVectorFunctionInitialConditionWithDomainsSpeed({
                          ._global = DimensionalVectorFunctionSpeed({
                              .value = ComponentVectorFunction(
                                  {.x = constant(0), .y = constant(0), .z = constant(-4.5)}),
                              .unit = "m/s",
                          }),
                      }),
                  }),
                  .boundary_conditions =
                      std::vector<OneOfDynamicAnalysisBoundaryConditions>{fixed_support()},
                  .numerics = mumps_numerics(),
                  .simulation_control = solid_control(0.5, 0.0078125),
                  .result_control = solid_results(true),
                  .mesh_order = "FIRST",
              }),
              kMeshId);
}

// Purely thermal, so it has no supports, forces or gravity, and asks solid_results() for
// temperature alone. It combines three ways of setting heat at a surface: a fixed temperature,
// convection and a prescribed flux.
SimulationSpec heat_transfer() {
  // The flux approaches its final value gradually: 2500 * (1 - exp(-t)) is 0 at t = 0 and about
  // 1580 W/m² at t = 1, the end of the single step. The three conditions act on separate faces,
  // since a face cannot have both its temperature and its flux prescribed. The contact list is
  // passed whole here, because this analysis takes a list of Contact.
  return spec("Heat sink conduction",
              HeatTransfer({
                  .time_dependency = StationaryTimeDependency(),
                  .connection_groups = bonded_contacts(),
                  .element_technology = automatic_elements(),
                  .materials = std::vector<SolidMaterial>{steel()},
                  .initial_conditions = SolidInitialConditions({
                      .temperature = DimensionalFunctionInitialConditionDomainsTemperature(
                          {._global = temperature_function(20)}),
                  }),
                  .boundary_conditions =
                      std::vector<OneOfHeatTransferBoundaryConditions>{
                          fixed_temperature(), convection(),
                          SurfaceHeatFluxBC({
                              .name = "Chip",
                              .heatflux_value = DimensionalFunctionHeatFlux(
                                  {.value = of_time("2500*(1-exp(-t))"), .unit = "W/m²"}),
                              .topological_reference = entities({"B1_TE11"}),
                          })},
                  .numerics = SolidNumerics(),
                  .simulation_control = solid_control(1, 1),
                  .result_control = solid_results(false),
                  .mesh_order = "SECOND",
              }),
              kMeshId);
}

// Combines the loads of the static builder with those of the heat builder, and needs the supports
// as well as the temperatures: heating a part that is free to expand evenly causes no stress,
// whereas the fixed base resists the expansion.
SimulationSpec thermal_mechanical() {
  // The body starts at 20 °C, the reference temperature in steel(), so it begins without thermal
  // strain; moving one of the two alone would strain the part before any heating. Temperature
  // develops over an hour in 60 steps of a minute. The inertia effect is static, so the mechanical
  // side is in balance at each step and no vibrations are computed.
  return spec("Thermal expansion of a bracket",
              ThermalMechanical({
                  .time_dependency = TransientTimeDependency(),
                  .inertia_effect = "STATIC",
                  .non_linear_analysis = true,
                  .connection_groups =
                      std::vector<OneOfThermalMechanicalConnectionGroups>{bonded_contacts()[0]},
                  .element_technology = automatic_elements(),
                  .model = gravity(),
                  .materials = std::vector<SolidMaterial>{steel()},
                  .initial_conditions = SolidInitialConditions({
                      .temperature = DimensionalFunctionInitialConditionDomainsTemperature(
                          {._global = temperature_function(20)}),
                  }),
                  .boundary_conditions =
                      std::vector<OneOfThermalMechanicalBoundaryConditions>{
                          fixed_support(), fixed_temperature(), convection(), force_load()},
                  .numerics = mumps_numerics(),
                  .simulation_control = solid_control(3600, 60),
                  .result_control = solid_results(true),
                  .mesh_order = "SECOND",
              }),
              kMeshId);
}

// The plain case among the fluid builders: steady, without temperatures, and with default numerics
// and an empty set of advanced concepts.
SimulationSpec incompressible() {
  // All three thermal flags are false, in line with an analysis that has no energy equation.
  // SIMPLE is a steady algorithm that corrects pressure and velocity in turn until they agree, so
  // it belongs with the stationary time dependency and with fluid_control(false). Changing to a
  // transient run means changing all three together.
  return spec("Pipe bend",
              Incompressible({
                  .turbulence_model = "KOMEGASST",
                  .time_dependency = StationaryTimeDependency(),
                  .algorithm = "SIMPLE",
                  .num_of_passive_species = 0,
                  .model = FluidModel(),
                  .materials = IncompressibleFluidMaterials(
                      {.fluids = std::vector<IncompressibleMaterial>{water()}}),
                  .initial_conditions = fluid_initial_conditions(false),
                  .boundary_conditions =
                      std::vector<OneOfIncompressibleBoundaryConditions>{inlet(false), outlet(),
                                                                         wall(false)},
                  .advanced_concepts = AdvancedConcepts(),
                  .numerics = FluidNumerics(),
                  .simulation_control = fluid_control(false),
                  .result_control = fluid_results(),
              }),
              kMeshId);
}

// Describes flow around an object inside a box. The conditions belong to the six sides of the box,
// so the field name says where each one applies and no face names are given. It passes no mesh
// identifier, because the mesh settings are part of the model.
SimulationSpec incompressible_vellicor() {
  // The air flows along x, entering at xmin with 20 m/s and leaving at xmax. The ground does not
  // slip and so slows the air near it, while the sides and the top slip and act as frictionless
  // limits. DDES resolves large eddies in time, hence the transient control; in its 2.5 s the air
  // travels 50 m. The material starts as water() and is overridden in a chain on a temporary,
  // which lives until the whole expression has been evaluated.
  return spec(
      "External aerodynamics in a box",
      IncompressibleVellicor({
          .turbulence_model = "KOMEGASST_DDES",
          .material = water().set_name("Air").set_density(
              DimensionalDensity({.value = 1.196, .unit = "kg/m³"})),
          .flow_domain_boundaries = FlowDomainBoundaries({
              .xmin = VelocityInletBC({
                  .name = "Inflow",
                  .velocity = FixedValueVBC({
                      .value = DimensionalVectorFunctionSpeed({
                          .value = ComponentVectorFunction(
                              {.x = constant(20), .y = constant(0), .z = constant(0)}),
                          .unit = "m/s",
                      }),
                  }),
              }),
              .xmax = PressureOutletBC({.name = "Outflow"}),
              .ymin = WallBC({.name = "Side", .velocity = SlipVBC()}),
              .ymax = WallBC({.name = "Side", .velocity = SlipVBC()}),
              .zmin = WallBC({.name = "Ground", .velocity = NoSlipVBC()}),
              .zmax = WallBC({.name = "Top", .velocity = SlipVBC()}),
          }),
          .simulation_control = fluid_control(true),
          .advanced_modelling = AdvancedModelling(),
          .result_control = fluid_results(),
          .mesh_settings_new = VellicorAutomesh({
              .new_fineness = VellicorFinenessModerate(),
              .reference_length_computation = AutomaticReferenceLength(),
              .reynolds_scaling_type = AutomaticReynoldsScaling(),
              .primary_topology = BuildingsOfInterest({.topological_reference = entities({"B1"})}),
          }),
      }),
      std::nullopt);
}

// The flow is set from the outlet side: pressure is fixed where the fluid enters and the amount is
// fixed where it leaves. The pressure rise across the impeller is then a result of the run. Fixing
// pressure on both sides instead would make the flow rate the result.
SimulationSpec simerics_analysis() {
  // The outlet draws 0.0125 m³/s, which is 12.5 litres per second or 45 m³ per hour. Inlet and
  // outlet sit on the same faces as those of inlet() and outlet(), so the area average in
  // fluid_results() still refers to the outlet. The mesh settings are part of the model, with an
  // explicit empty list of refinements, and no mesh identifier is passed.
  return spec("Pump",
              SimericsAnalysis({
                  .model = FluidModel(),
                  .materials = SimericsFluidMaterials(
                      {.fluids = std::vector<OneOfSimericsFluidMaterialsFluids>{water()}}),
                  .is_compressible = false,
                  .cavitation_model = "NONE",
                  .turbulence_model = "KEPSILON",
                  .time_dependency = StationaryTimeDependency(),
                  .boundary_conditions =
                      std::vector<OneOfSimericsAnalysisBoundaryConditions>{
                          PressureInletBC({
                              .name = "Pressure inlet",
                              .gauge_pressure = FixedValuePBC({
                                  .value = DimensionalFunctionPressure(
                                      {.value = constant(0), .unit = "Pa"}),
                              }),
                              .topological_reference = entities({"B1_TE5"}),
                          }),
                          VelocityOutletBC({
                              .name = "Velocity outlet",
                              .velocity = FlowRateStableOutletVBC({
                                  .flow_rate = VolumetricFlow({
                                      .value = DimensionalFunctionVolumetricFlowRate(
                                          {.value = constant(0.0125), .unit = "m³/s"}),
                                  }),
                              }),
                              .topological_reference = entities({"B1_TE9"}),
                          })},
                  .advanced_concepts = rotating_zone(),
                  .simulation_control = fluid_control(false),
                  .result_control = fluid_results(),
                  .mesh_settings = AutomaticSimericsMeshSettings({
                      .refinements = std::vector<RegionRefinementSimerics>{},
                      .fineness = 5.0,
                      .enable_cad_surface_merging = false,
                  }),
              }),
              std::nullopt);
}

// Wind speeds from `from` to `to` in m/s, and how often they blow from each of four directions.
WindRoseVelocityBucket bucket(double from, double to) {
  // The fractions are shares of the whole time, not of the bucket: they add up to 0.5 here, and
  // the two buckets in wind_comfort() together make 1. Adding a third bucket with these numbers
  // would bring the total to 1.5. The list needs as many entries as the wind rose has directions.
  return WindRoseVelocityBucket(
      {._from = from, .to = to, .fractions = std::vector<Number>{0.25, 0.125, 0.0625, 0.0625}});
}

// Unlike the other fluid builders it states neither boundary conditions nor a fluid material. The
// wind comes from a location and a wind rose, and the output is a comfort map at a given height
// above the ground.
SimulationSpec wind_comfort() {
  // Several entries must agree on the number of directions: num_directions is 4, so there are four
  // exposure categories and four fractions in each bucket. The buckets meet at 5 m/s, which leaves
  // no gap in the range from 0 to 10 m/s. The disc of 250 m radius, 500 m across, is centred on
  // the origin. The mesh is moderate overall and fine on the two buildings, where the flow changes
  // most.
  return spec(
      "Pedestrian wind comfort",
      WindComfort({
          .region_of_interest = RegionOfInterest({
              .disc_radius = DimensionalLength({.value = 250.0, .unit = "m"}),
              .center_point = DimensionalVector2dLength(
                  {.value = DecimalVector2d({.x = 0.0, .y = 0.0}), .unit = "m"}),
              .ground_height = DimensionalLength({.value = 0.0, .unit = "m"}),
              .north_angle = DimensionalAngle({.value = 0.0, .unit = "°"}),
              .advanced_settings =
                  AdvancedROISettings({.wind_tunnel_size = WindTunnelSizeModerate()}),
          }),
          .wind_conditions = WindConditions({
              .geographical_location = GeographicalLocation({
                  .latitude = DimensionalAngle({.value = 48.125, .unit = "°"}),
                  .longitude = DimensionalAngle({.value = 11.5, .unit = "°"}),
              }),
              .wind_rose = WindRose({
                  .num_directions = 4,
                  .velocity_buckets =
                      std::vector<WindRoseVelocityBucket>{bucket(0.0, 5.0), bucket(5.0, 10.0)},
                  .exposure_categories = std::vector<std::string>{"EC2", "EC2", "EC3", "EC2"},
                  .wind_engineering_standard = "EU",
                  .wind_data_source = "USER_UPLOAD",
                  .add_surface_roughness = true,
              }),
          }),
          .pedestrian_comfort_map = std::vector<PedestrianComfortSurface>{PedestrianComfortSurface({
              .name = "Pedestrian level",
              .height_above_ground = DimensionalLength({.value = 1.5, .unit = "m"}),
              .ground = GroundAbsolute(),
          })},
          .simulation_control = WindComfortSimulationControl({
              .max_direction_run_time = seconds(10000),
              .number_of_fluid_passes = 3.0,
          }),
          .advanced_modelling = AdvancedModelling(),
          .mesh_settings = WindComfortMesh({
              .wind_comfort_fineness = VellicorFinenessModerate(),
              .reynolds_scaling_type = AutomaticReynoldsScaling(),
              .refinements =
                  std::vector<OneOfWindComfortMeshRefinements>{SurfaceRefinementWindComfort({
                      .name = "Buildings",
                      .new_fineness = VellicorFinenessFine(),
                      .topological_reference = entities({"B1", "B2"}),
                  })},
          }),
      }),
      std::nullopt);
}

// Uses air() because density has to vary with pressure and temperature here. Temperature is
// therefore part of the problem, and all three thermal flags are true.
SimulationSpec compressible() {
  // The transient time dependency goes with fluid_control(true), which supplies the time step. The
  // manual relaxation of tuned_fluid_numerics() is used in place of the default numerics.
  return spec(
      "Nozzle",
      Compressible({
          .turbulence_model = "KOMEGASST",
          .time_dependency = TransientTimeDependency(),
          .model = FluidModel(),
          .materials =
              CompressibleFluidMaterials({.fluids = std::vector<FluidCompressibleMaterial>{air()}}),
          .initial_conditions = fluid_initial_conditions(true),
          .boundary_conditions =
              std::vector<OneOfCompressibleBoundaryConditions>{inlet(true), outlet(), wall(true)},
          .numerics = tuned_fluid_numerics(),
          .simulation_control = fluid_control(true),
          .result_control = fluid_results(),
      }),
      kMeshId);
}

// Heat is carried by a fluid of constant density, so it pairs water() with the thermal variants of
// the inlet, the walls and the initial state. Only the fluid is modelled; no solid material takes
// part.
SimulationSpec convective_heat_transfer() {
  // The gravity vector is signed and points down along z. The board gives off 25 W in total, an
  // amount that does not grow with the size of region2, as a source per volume would. Since
  // is_compressible is false, the fluid is an IncompressibleMaterial; switching the flag calls for
  // another kind of material as well.
  return spec(
      "Electronics cooling",
      ConvectiveHeatTransfer({
          .is_compressible = false,
          .turbulence_model = "KOMEGASST",
          .time_dependency = StationaryTimeDependency(),
          .enable_radiation = false,
          .model = FluidModel({
              .gravity =
                  DimensionalVectorAcceleration({.value = vector(0, 0, -9.81), .unit = "m/s²"}),
          }),
          .materials = ConvectiveHeatTransferMaterials(
              {.fluids = std::vector<OneOfConvectiveHeatTransferMaterialsFluids>{water()}}),
          .initial_conditions = fluid_initial_conditions(true),
          .boundary_conditions =
              std::vector<OneOfConvectiveHeatTransferBoundaryConditions>{inlet(true), outlet(),
                                                                         wall(true)},
          .advanced_concepts = AdvancedConcepts({
              .power_sources = std::vector<OneOfAdvancedConceptsPowerSources>{AbsolutePowerSource({
                  .name = "Board",
                  .heat_flux = DimensionalFunctionPower({.value = constant(25), .unit = "W"}),
                  .topological_reference = entities({"region2"}),
              })},
          }),
          .numerics = tuned_fluid_numerics(),
          .simulation_control = fluid_control(false),
          .result_control = fluid_results(),
      }),
      kMeshId);
}

// Solves a liquid and a solid plate together. The connection group links the two, and without it
// the plate would have a material but no heat coming from the water.
SimulationSpec coupled_conjugate_heat_transfer() {
  // Water fills region0 and aluminium region1, matching the two sides of the interface. The
  // boundary conditions are those of the fluid alone; the plate receives its heat through the
  // interface. Fluids are listed as a one-of type, since this analysis accepts more than one kind,
  // while solids are a list of the concrete type.
  return spec(
      "Cold plate",
      CoupledConjugateHeatTransfer({
          .is_compressible = false,
          .enable_radiation = false,
          .turbulence_model = "KOMEGASST",
          .time_dependency = StationaryTimeDependency(),
          .connection_groups = fluid_solid_interface(),
          .model = FluidModel(),
          .materials = CoupledConjugateHeatTransferMaterials({
              .fluids = std::vector<OneOfCoupledConjugateHeatTransferMaterialsFluids>{water()},
              .solids = std::vector<SolidCompressibleMaterial>{aluminium()},
          }),
          .initial_conditions = fluid_initial_conditions(true),
          .boundary_conditions =
              std::vector<OneOfCoupledConjugateHeatTransferBoundaryConditions>{
                  inlet(true), outlet(), wall(true)},
          .numerics = FluidNumerics(),
          .simulation_control = fluid_control(false),
          .result_control = fluid_results(),
          .contact_handling_mode = "AUTO",
      }),
      kMeshId);
}

// Shares its material container with the coupled heat builder but fills in the fluids only,
// leaving the solids unset. It is also the one builder that carries meshing settings inside the
// model and passes a mesh identifier as well.
SimulationSpec embedded_boundary() {
  // External flow is allowed, so the outer limits of the domain need a condition of their own.
  // That wall is given in a separate field and names no faces, which is why the list below holds
  // just the inlet and the outlet. The flags for temperature and for transient runs are all false,
  // in line with the stationary time dependency.
  return spec(
      "Valve",
      EmbeddedBoundary({
          .allow_external_flow = true,
          .model = FluidModel(),
          .materials = CoupledConjugateHeatTransferMaterials({
              .fluids = std::vector<OneOfCoupledConjugateHeatTransferMaterialsFluids>{water()},
          }),
          .initial_conditions = fluid_initial_conditions(false),
          .external_flow_boundary_condition = WallBC({
              .name = "External walls",
              .velocity = NoSlipVBC({.turbulence_wall = "WALL_FUNCTION"}),
          }),
          .boundary_conditions =
              std::vector<OneOfEmbeddedBoundaryBoundaryConditions>{inlet(false), outlet()},
          .numerics = FluidNumerics(),
          .simulation_control = fluid_control(false),
          .result_control = fluid_results(),
          .embedded_boundary_meshing = EmbeddedBoundaryMeshing({
              .sizing = AutomaticEmbeddedBoundaryMeshSizing({.fineness = 5.0}),
          }),
          .is_compressible = false,
          .turbulence_model = "KOMEGASST",
          .time_dependency = StationaryTimeDependency(),
      }),
      kMeshId);
}

// Follows two fluids in one domain, told apart by their phase. Nothing flows in: the boundaries
// are walls and an outlet, and the movement comes from gravity acting on two very different
// densities.
SimulationSpec multiphase() {
  // The second phase starts as a copy of water() and is held in a local variable, so it can be
  // adjusted before it is moved into the material list. It must not be used after that move.
  IncompressibleMaterial air_phase = water();
  // Each fluid needs a phase of its own: this one is PHASE_1, and the water below is given
  // PHASE_0. With the same phase on both, the phase fraction could not tell them apart.
  air_phase.set_name("Air").set_associated_phase("PHASE_1").set_density(
      DimensionalDensity({.value = 1.196, .unit = "kg/m³"}));
  // The initial fraction of 0.5 applies everywhere, so the tank starts as an even mixture with a
  // density of (997.5 + 1.196) / 2, about 499.3 kg/m³, and not with a sharp surface. The initial
  // conditions are written out here because fluid_initial_conditions() sets no phase fraction.
  // Without gravity the two phases would have no reason to separate.
  return spec(
      "Tank sloshing",
      Multiphase({
          .use_local_time_stepping = false,
          .turbulence_model = "KOMEGASST",
          .model = FluidModel({
              .gravity =
                  DimensionalVectorAcceleration({.value = vector(0, 0, -9.81), .unit = "m/s²"}),
          }),
          .materials = IncompressibleFluidMaterials({
              .fluids = std::vector<IncompressibleMaterial>{water().set_associated_phase("PHASE_0"),
                                                            std::move(air_phase)},
          }),
          .initial_conditions = FluidInitialConditions({
              .phase_fraction = DimensionalInitialConditionDomainsDimensionless(
                  {._global = DimensionalDimensionless({.value = 0.5, .unit = ""})}),
          }),
          .boundary_conditions =
              std::vector<OneOfMultiphaseBoundaryConditions>{wall(false), outlet()},
          .numerics = tuned_fluid_numerics(),
          .simulation_control = fluid_control(true),
          .result_control = fluid_results(),
      }),
      kMeshId);
}

// The counterpart of coupled_conjugate_heat_transfer() with a gas: air and aluminium joined by the
// same interface, but run in time.
SimulationSpec conjugate_heat_transfer() {
  // The fluid list is of the concrete compressible type here, so water() would not fit. Time
  // dependency and control are both transient, the thermal flags are all true, and contact
  // handling is "MANUAL" where the coupled builder has "AUTO".
  return spec("Heat exchanger",
              ConjugateHeatTransfer({
                  .turbulence_model = "KOMEGASST",
                  .time_dependency = TransientTimeDependency(),
                  .enable_radiation = false,
                  .connection_groups = fluid_solid_interface(),
                  .model = FluidModel(),
                  .materials = ConjugateHeatTransferMaterials({
                      .fluids = std::vector<FluidCompressibleMaterial>{air()},
                      .solids = std::vector<SolidCompressibleMaterial>{aluminium()},
                  }),
                  .initial_conditions = fluid_initial_conditions(true),
                  .boundary_conditions =
                      std::vector<OneOfConjugateHeatTransferBoundaryConditions>{
                          inlet(true), outlet(), wall(true)},
                  .advanced_concepts = AdvancedConcepts(),
                  .numerics = tuned_fluid_numerics(),
                  .simulation_control = fluid_control(true),
                  .result_control = fluid_results(),
                  .contact_handling_mode = "MANUAL",
              }),
              kMeshId);
}

// Finds the steady response to a vibration at each of a list of frequencies. There are no time
// steps, so it builds its own control with a frequency range instead of calling solid_control().
SimulationSpec harmonic_analysis() {
  // The range from 10 to 500 per second in steps of 10 includes both ends, which makes (500 - 10)
  // / 10 + 1 = 50 frequencies. The base is shaken along z with an amplitude of 9.81 m/s², equal to
  // standard gravity. The modal method builds the response from the natural vibration shapes of
  // the part, so it presumes linear behaviour; the bonded contact fits that, while a contact that
  // opens and closes would not.
  return spec("Shaker table",
              HarmonicAnalysis({
                  .connection_groups = bonded_contacts(),
                  .element_technology = automatic_elements(),
                  .materials = std::vector<SolidMaterial>{steel()},
                  .boundary_conditions =
                      std::vector<OneOfHarmonicAnalysisBoundaryConditions>{
                          fixed_support(), BaseExcitationBC({
                                               .name = "Base excitation",
                                               .direction = DimensionalVectorDimensionless(
                                                   {.value = vector(0, 0, 1), .unit = ""}),
                                               .acceleration = DimensionalFunctionAcceleration(
                                                   {.value = constant(9.81), .unit = "m/s²"}),
                                           })},
                  .numerics = SolidNumerics({.harmonic_solution_method = "MODAL_BASED"}),
                  .simulation_control = SolidSimulationControl({
                      .excitation_frequencies = FrequencyList({
                          .start_frequency = DimensionalFrequency({.value = 10.0, .unit = "1/s"}),
                          .end_frequency = DimensionalFrequency({.value = 500.0, .unit = "1/s"}),
                          .frequency_stepping = RestrictedDimensionalFunctionFrequency(
                              {.value = constant(10), .unit = "1/s"}),
                      }),
                      .processors = ComputingCore({.num_of_processors = 4}),
                  }),
                  .result_control = solid_results(true),
                  .mesh_order = "SECOND",
              }),
              kMeshId);
}

// Looks for the vibrations the part performs by itself, which depend on stiffness, mass and
// supports. That is why the support is the one boundary condition and there is no load.
SimulationSpec frequency_analysis() {
  // The scope asks for the first 12 modes, counted from the lowest frequency, in place of a
  // frequency range. Density in steel() is essential here, as frequency goes with the square root
  // of stiffness over mass. The computing limit is two hours.
  return spec("Natural frequencies of a bracket",
              FrequencyAnalysis({
                  .element_technology = automatic_elements(),
                  .materials = std::vector<SolidMaterial>{steel()},
                  .boundary_conditions =
                      std::vector<OneOfFrequencyAnalysisBoundaryConditions>{fixed_support()},
                  .numerics = SolidNumerics(),
                  .simulation_control = SolidSimulationControl({
                      .eigenfrequency_scope = FirstMode({.number_of_modes = 12}),
                      .max_run_time = seconds(7200),
                  }),
                  .result_control = solid_results(true),
                  .mesh_order = "FIRST",
              }),
              kMeshId);
}

// Shares little with the other builders: it has its own material, numerics, result and control
// types, and uses only the small helpers for names, lengths and times.
SimulationSpec electromagnetic_analysis() {
  // Region names tie the parts together. region0 is the iron core and also the body whose force is
  // reported; region1 is the copper and also the body of the coil, so renaming one means renaming
  // both uses. The closed coil has no ends where current could enter, hence the internal port.
  // With 2.5 A in each of the 200 turns the winding produces 500 ampere-turns, and the core, at a
  // relative permeability of 4000 against 1 for copper, concentrates the field.
  return spec(
      "Solenoid",
      ElectromagneticAnalysis({
          .dominant_field = "MAGNETIC",
          .time_dependency = StationaryTimeDependency(),
          .materials =
              std::vector<ElectromagneticMaterial>{
                  ElectromagneticMaterial({
                      .name = "Iron core",
                      .material_behavior = SoftMagneticMaterial(),
                      .electric_conductivity =
                          DimensionalElectricConductivity({.value = 10000000.0, .unit = "S/m"}),
                      .magnetic_permeability_type =
                          LinearIsotropicPermeabiltiy({.relative_magnetic_permeability = 4000.0}),
                      .topological_reference = entities({"region0"}),
                  }),
                  ElectromagneticMaterial({
                      .name = "Copper",
                      .material_behavior = SoftMagneticMaterial(),
                      .electric_conductivity =
                          DimensionalElectricConductivity({.value = 58000000.0, .unit = "S/m"}),
                      .magnetic_permeability_type =
                          LinearIsotropicPermeabiltiy({.relative_magnetic_permeability = 1.0}),
                      .topological_reference = entities({"region1"}),
                  })},
          .coils = std::vector<Coil>{Coil({
              .name = "Winding",
              .topology = ClosedCoil({
                  .bodies = entities({"region1"}),
                  .internal_port = entities({"B2_TE4"}),
              }),
              .coil_type = StrandedCoil({
                  .number_of_turns = 200,
                  .wire_diameter = DimensionalLength({.value = 0.0005, .unit = "m"}),
              }),
              .excitation = CurrentExcitation({
                  .current = DimensionalElectricCurrent({.value = 2.5, .unit = "A"}),
              }),
          })},
          .boundary_conditions =
              std::vector<OneOfElectromagneticAnalysisBoundaryConditions>{MagneticFluxTangential({
                  .name = "Outer boundary",
                  .topological_reference = entities({"B3_TE1"}),
              })},
          .result_control = ElectromagneticResultControl({
              .calculate_inductances = true,
              .forces_and_torques = std::vector<ForceAndTorque>{ForceAndTorque({
                  .name = "Force on core",
                  .topological_reference = entities({"region0"}),
                  .torque_reference_point = length_vector(0, 0, 0),
              })},
          }),
          .numerics = ElectromagneticNumerics({.element_accuracy = "SECOND_ORDER"}),
          .simulation_control = ElectromagneticSimulationControl({.max_run_time = seconds(3600)}),
      }),
      kMeshId);
}

// Pairs the name of an analysis type with the function that builds its spec. The functions are
// stored, not their results, so the table can be constexpr and a spec is built afresh whenever a
// caller invokes its entry. The builders are local to this file, so this table is the only way to
// reach them from outside: a new builder without an entry here would never run.
constexpr AnalysisSpec kSpecs[] = {
    {"STATIC_ANALYSIS", static_analysis},
    {"DYNAMIC_ANALYSIS", dynamic_analysis},
    {"HEAT_TRANSFER", heat_transfer},
    {"THERMAL_MECHANICAL", thermal_mechanical},
    {"INCOMPRESSIBLE", incompressible},
    {"INCOMPRESSIBLE_VELLICOR", incompressible_vellicor},
    {"SIMERICS_ANALYSIS", simerics_analysis},
    {"WIND_COMFORT", wind_comfort},
    {"COMPRESSIBLE", compressible},
    {"CONVECTIVE_HEAT_TRANSFER", convective_heat_transfer},
    {"COUPLED_CONJUGATE_HEAT_TRANSFER", coupled_conjugate_heat_transfer},
    {"EMBEDDED_BOUNDARY", embedded_boundary},
    {"MULTIPHASE", multiphase},
    {"CONJUGATE_HEAT_TRANSFER", conjugate_heat_transfer},
    {"HARMONIC_ANALYSIS", harmonic_analysis},
    {"FREQUENCY_ANALYSIS", frequency_analysis},
    {"ELECTROMAGNETIC_ANALYSIS", electromagnetic_analysis},
};

}  // namespace

// Returns a view, not a copy. The table it points to has static storage, so the view stays valid
// for the whole run of the program and the caller has nothing to release.
std::span<const AnalysisSpec> analysis_specs() { return kSpecs; }

}  // namespace quorvane_sdk::testing
