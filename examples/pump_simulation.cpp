// Example: a simulation spec with one boundary condition.
#include "examples/examples.h"

// [example: pump_simulation]
#include <quorvane_sdk/models/analysis.h>
#include <quorvane_sdk/models/constant_function.h>
#include <quorvane_sdk/models/dimensional_function_pressure.h>
#include <quorvane_sdk/models/fixed_value_pbc.h>
#include <quorvane_sdk/models/one_of_dimensional_function_pressure_value.h>
#include <quorvane_sdk/models/one_of_pressure_inlet_bc_gauge_pressure.h>
#include <quorvane_sdk/models/one_of_simerics_analysis_boundary_conditions.h>
#include <quorvane_sdk/models/pressure_inlet_bc.h>
#include <quorvane_sdk/models/simerics_analysis.h>
#include <quorvane_sdk/models/simulation_spec.h>
#include <quorvane_sdk/models/topological_reference.h>

// A flow simulation of the geometry with a pressure inlet, 0 Pa above the reference pressure,
// on the face named `inlet_face` (an entity name that the geometry's mappings give).
quorvane_sdk::models::SimulationSpec pump_simulation(const std::string& geometry_id,
                                                     const std::string& inlet_face) {
  using namespace quorvane_sdk::models;
  PressureInletBC inlet({
      .name = "Pressure Inlet",
      .gauge_pressure = FixedValuePBC({
          .value =
              DimensionalFunctionPressure({.value = ConstantFunction({.value = 0}), .unit = "Pa"}),
      }),
      .topological_reference = TopologicalReference({.entities = {inlet_face}}),
  });
  return SimulationSpec({
      .name = "Pump",
      .geometry_id = geometry_id,
      .model = SimericsAnalysis({
          .boundary_conditions = {inlet},
      }),
  });
}
// [example end]
