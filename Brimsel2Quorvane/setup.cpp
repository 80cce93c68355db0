// The simulation set-up, built bottom-up from the project information and the entity names.
#include "Brimsel2Quorvane/setup.h"

#include "quorvane_sdk/models/advanced_concepts.h"
#include "quorvane_sdk/models/analysis.h"
#include "quorvane_sdk/models/automatic_simerics_mesh_settings.h"
#include "quorvane_sdk/models/constant_function.h"
#include "quorvane_sdk/models/decimal_vector.h"
#include "quorvane_sdk/models/dimensional_density.h"
#include "quorvane_sdk/models/dimensional_function_pressure.h"
#include "quorvane_sdk/models/dimensional_function_rotation_speed.h"
#include "quorvane_sdk/models/dimensional_function_volumetric_flow_rate.h"
#include "quorvane_sdk/models/dimensional_kinematic_viscosity.h"
#include "quorvane_sdk/models/dimensional_time.h"
#include "quorvane_sdk/models/dimensional_vector_length.h"
#include "quorvane_sdk/models/fixed_value_pbc.h"
#include "quorvane_sdk/models/flow_rate_stable_outlet_vbc.h"
#include "quorvane_sdk/models/fluid_model.h"
#include "quorvane_sdk/models/fluid_result_controls.h"
#include "quorvane_sdk/models/fluid_simulation_control.h"
#include "quorvane_sdk/models/forces_moments_result_control.h"
#include "quorvane_sdk/models/incompressible_material.h"
#include "quorvane_sdk/models/mrf_rotating_zone.h"
#include "quorvane_sdk/models/newtonian_viscosity_model.h"
#include "quorvane_sdk/models/number_iterations_write_control.h"
#include "quorvane_sdk/models/one_of_advanced_concepts_rotating_zones.h"
#include "quorvane_sdk/models/one_of_dimensional_function_pressure_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_rotation_speed_value.h"
#include "quorvane_sdk/models/one_of_dimensional_function_volumetric_flow_rate_value.h"
#include "quorvane_sdk/models/one_of_flow_rate_stable_outlet_vbc_flow_rate.h"
#include "quorvane_sdk/models/one_of_fluid_result_controls_forces_moments.h"
#include "quorvane_sdk/models/one_of_fluid_result_controls_surface_data.h"
#include "quorvane_sdk/models/one_of_fluid_simulation_control_write_control.h"
#include "quorvane_sdk/models/one_of_incompressible_material_viscosity_model.h"
#include "quorvane_sdk/models/one_of_pressure_inlet_bc_gauge_pressure.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_boundary_conditions.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_mesh_settings.h"
#include "quorvane_sdk/models/one_of_simerics_analysis_time_dependency.h"
#include "quorvane_sdk/models/one_of_simerics_fluid_materials_fluids.h"
#include "quorvane_sdk/models/one_of_velocity_outlet_bc_velocity.h"
#include "quorvane_sdk/models/pressure_difference_result_control.h"
#include "quorvane_sdk/models/pressure_inlet_bc.h"
#include "quorvane_sdk/models/region_refinement_simerics.h"
#include "quorvane_sdk/models/simerics_analysis.h"
#include "quorvane_sdk/models/simerics_fluid_materials.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "quorvane_sdk/models/stationary_time_dependency.h"
#include "quorvane_sdk/models/topological_reference.h"
#include "quorvane_sdk/models/velocity_outlet_bc.h"
#include "quorvane_sdk/models/volumetric_flow.h"

namespace brimsel2quorvane {

using namespace quorvane_sdk::models;

namespace {

// Turns the exported design point and the entity names found on the geometry into one complete
// simulation description, without contacting the service. The fluid, boundary conditions, rotating
// zone, run control and result controls are first built as separate values, then gathered into the
// analysis, which finally goes into the specification. Numbers from the project information are
// passed on unconverted and unchecked, so they must already be in the units written beside them.
// Entities are referred to by name only, with the list of sets left empty.
TopologicalReference entities(std::vector<std::string> names) {
  return TopologicalReference({.entities = std::move(names), .sets = std::vector<std::string>{}});
}

// The unit is fixed to metres, so an origin in millimetres would land a thousand times too far
// out. The rotation axis also passes through here and gets the same unit.
DimensionalVectorLength length_vector(const Vector3& v) {
  return DimensionalVectorLength(
      {.value = DecimalVector({.x = v.x, .y = v.y, .z = v.z}), .unit = "m"});
}

}  // namespace

// The parts are designated initializers, which C++ requires in the order of the model's
// declaration; a field left out keeps the default of its model type. A new setting must therefore
// be inserted at its declared place, not simply appended.
SimulationSpec build_simulation_spec(const ProjectInfo& info, const std::string& geometry_id,
                                     const EntityNames& names) {
  // One incompressible fluid whatever the export's compressibility says; the flag is sent as
  // exported.
  IncompressibleMaterial fluid({
      .name = "Fluid",
      .viscosity_model = NewtonianViscosityModel({
          .kinematic_viscosity =
              DimensionalKinematicViscosity({.value = info.kin_viscosity, .unit = "m²/s"}),
      }),
      .density = DimensionalDensity({.value = info.rho, .unit = "kg/m³"}),
      .topological_reference = entities({names.flow_domain}),
  });

  // A gauge pressure of 0 Pa sets the pressure level at the inlet, while the outlet prescribes the
  // flow. The pressure difference between the two is thus left as a result of the run; prescribing
  // pressure at both ends would turn the flow rate into the unknown instead.
  PressureInletBC inlet({
      .name = "Pressure Inlet",
      .gauge_pressure = FixedValuePBC({
          .value =
              DimensionalFunctionPressure({.value = ConstantFunction({.value = 0}), .unit = "Pa"}),
      }),
      .topological_reference = entities({names.inlet}),
  });

  // The flow rate is wrapped three deep: a constant function, in a volumetric flow, in the
  // outlet's velocity condition. The value is in m³/s, so 36 m³/h has to arrive here as 0.01.
  VelocityOutletBC outlet({
      .name = "Velocity Outlet",
      .velocity = FlowRateStableOutletVBC({
          .type = "FLOW_RATE_STABLE_OUTLET_VELOCITY",
          .flow_rate = VolumetricFlow({
              .type = "VOLUMETRIC",
              .value = DimensionalFunctionVolumetricFlowRate({
                  .value = ConstantFunction({.type = "CONSTANT", .value = info.flow_rate}),
                  .unit = "m³/s",
              }),
          }),
      }),
      .topological_reference = entities({names.outlet}),
  });

  // The multiple reference frame method leaves the mesh still and accounts for the rotation inside
  // the zone, which is what lets a rotating machine fit the stationary analysis below. The speed
  // is in rad/s: 3000 revolutions per minute must arrive as 3000 · 2π / 60, about 314.16.
  MRFRotatingZone zone({
      .name = "MRF Rotating Zone",
      .origin = length_vector(info.origin),
      .axis = length_vector(info.axis),
      .angular_velocity = DimensionalFunctionRotationSpeed(
          {.value = ConstantFunction({.value = info.rot_speed}), .unit = "rad/s"}),
      .topological_reference = entities({names.rotating_region}),
  });

  // The iteration count, write interval and convergence criterion come from the export, but the
  // maximum run time is fixed at 3600 s, one hour. It doesn't grow with the iteration count or the
  // mesh fineness.
  FluidSimulationControl control({
      .number_of_iterations = info.iteration_count,
      .write_control = NumberIterationsWriteControl({.write_interval = info.write_control}),
      .relative_convergence_criteria = info.conv_criteria,
      .max_run_time = DimensionalTime({.value = 3600, .unit = "s"}),
  });

  // Moments are taken about the same origin as the rotating zone's, so the two must change
  // together for the moment to stay related to the rotation axis. The walls are passed as a whole
  // list, since a rotor can consist of several entities.
  ForcesMomentsResultControl rotor({
      .name = "Rotor",
      .center_of_rotation = length_vector(info.origin),
      .topological_reference = entities(names.rotating_walls),
  });

  // Measures between the same two entities that carry the boundary conditions. Both sides use
  // static pressure; a different type on one side would mix the dynamic part into the difference.
  PressureDifferenceResultControl pressure_difference({
      .name = "Static Pressure difference",
      .inlet_face_pressure_difference_type = "STATIC_PRESSURE",
      .inlet_face_topological_reference = entities({names.inlet}),
      .outlet_face_pressure_difference_type = "STATIC_PRESSURE",
      .outlet_face_topological_reference = entities({names.outlet}),
  });

  // Most parts are moved in, so none of the locals above may be read after this statement. The
  // OneOf element types let different kinds share a list, as the pressure inlet and the velocity
  // outlet do here. Turbulence model, cavitation and time dependency are the same for every
  // export; of the mesh settings only the fineness varies, with no local refinements.
  SimericsAnalysis analysis({
      .model = FluidModel(),
      .materials = SimericsFluidMaterials({
          .fluids = std::vector<OneOfSimericsFluidMaterialsFluids>{std::move(fluid)},
      }),
      .is_compressible = info.is_compressible,
      .cavitation_model = "NONE",
      .turbulence_model = "KEPSILON",
      .time_dependency = StationaryTimeDependency(),
      .boundary_conditions =
          std::vector<OneOfSimericsAnalysisBoundaryConditions>{std::move(inlet), std::move(outlet)},
      .advanced_concepts = AdvancedConcepts({
          .rotating_zones = std::vector<OneOfAdvancedConceptsRotatingZones>{std::move(zone)},
      }),
      .simulation_control = std::move(control),
      .result_control = FluidResultControls({
          .forces_moments = std::vector<OneOfFluidResultControlsForcesMoments>{std::move(rotor)},
          .surface_data =
              std::vector<OneOfFluidResultControlsSurfaceData>{std::move(pressure_difference)},
      }),
      .mesh_settings = AutomaticSimericsMeshSettings({
          .refinements = std::vector<RegionRefinementSimerics>{},
          .fineness = info.mesh_fineness,
          .enable_cad_surface_merging = false,
      }),
  });

  // The geometry identifier must belong to the geometry on which the entity names were looked up,
  // because the references inside the analysis hold nothing but those names. The simulation's name
  // is constant, so it can't tell two runs apart.
  return SimulationSpec({
      .name = "Subsonic via Brimsel API",
      .geometry_id = geometry_id,
      .model = std::move(analysis),
  });
}

}  // namespace brimsel2quorvane
