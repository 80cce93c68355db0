// Materials: the Prandtl numbers bounded in some records only, the energy forms checked by some
// equations of state only, the creep exponents' bounds, tags that the material unions give to
// different records, and the slots and lists typed by one record.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/models/adiabatic_perfect_fluid_equation_of_state.h"
#include "quorvane_sdk/models/cavitation.h"
#include "quorvane_sdk/models/compressible_fluid_materials.h"
#include "quorvane_sdk/models/conjugate_heat_transfer_materials.h"
#include "quorvane_sdk/models/const_iso_transport.h"
#include "quorvane_sdk/models/const_transport.h"
#include "quorvane_sdk/models/constant_function.h"
#include "quorvane_sdk/models/coupled_conjugate_heat_transfer_materials.h"
#include "quorvane_sdk/models/e_const_thermo.h"
#include "quorvane_sdk/models/fluid_compressible_material.h"
#include "quorvane_sdk/models/h_const_thermo.h"
#include "quorvane_sdk/models/herschel_bulkley_transport.h"
#include "quorvane_sdk/models/herschel_bulkley_viscosity_model.h"
#include "quorvane_sdk/models/incompressible_fluid_materials.h"
#include "quorvane_sdk/models/incompressible_material.h"
#include "quorvane_sdk/models/incompressible_perfect_gas_equation_of_state.h"
#include "quorvane_sdk/models/interpolation_parameter.h"
#include "quorvane_sdk/models/isotropic_conductivity.h"
#include "quorvane_sdk/models/isotropic_directional_dependency.h"
#include "quorvane_sdk/models/isotropic_electric_conductivity.h"
#include "quorvane_sdk/models/isotropic_expansion.h"
#include "quorvane_sdk/models/isotropic_plastic_hardening.h"
#include "quorvane_sdk/models/material_library_reference.h"
#include "quorvane_sdk/models/multilinear_elasto_plastic_model.h"
#include "quorvane_sdk/models/newtonian_viscosity_model.h"
#include "quorvane_sdk/models/norton_creep_formulation.h"
#include "quorvane_sdk/models/one_of_bilinear_elasto_plastic_model_hardening_model.h"
#include "quorvane_sdk/models/one_of_const_an_iso_transport_orientation.h"
#include "quorvane_sdk/models/one_of_const_cross_plane_orthotropic_transport_orientation.h"
#include "quorvane_sdk/models/one_of_const_transport_thermo.h"
#include "quorvane_sdk/models/one_of_coupled_conjugate_heat_transfer_materials_fluids.h"
#include "quorvane_sdk/models/one_of_fluid_compressible_material_equation_of_state.h"
#include "quorvane_sdk/models/one_of_fluid_compressible_material_transport.h"
#include "quorvane_sdk/models/one_of_fluid_compressible_material_viscosity_model.h"
#include "quorvane_sdk/models/one_of_h_const_thermo_equation_of_state.h"
#include "quorvane_sdk/models/one_of_hyper_elastic_material_behavior_hyper_elastic_model.h"
#include "quorvane_sdk/models/one_of_incompressible_material_fluid_type.h"
#include "quorvane_sdk/models/one_of_incompressible_material_viscosity_model.h"
#include "quorvane_sdk/models/one_of_linear_elastic_material_behavior_creep_formulation.h"
#include "quorvane_sdk/models/one_of_linear_elastic_material_behavior_damping.h"
#include "quorvane_sdk/models/one_of_linear_elastic_material_behavior_directional_dependency.h"
#include "quorvane_sdk/models/one_of_ogden_hyper_elastic_model_order.h"
#include "quorvane_sdk/models/one_of_plastic_material_behavior_creep_formulation.h"
#include "quorvane_sdk/models/one_of_plastic_material_behavior_elasto_plastic_model.h"
#include "quorvane_sdk/models/one_of_simerics_fluid_materials_fluids.h"
#include "quorvane_sdk/models/one_of_solid_compressible_material_electric_conductivity_type.h"
#include "quorvane_sdk/models/one_of_solid_compressible_material_transport.h"
#include "quorvane_sdk/models/one_of_solid_material_conductivity.h"
#include "quorvane_sdk/models/one_of_solid_material_material_behavior.h"
#include "quorvane_sdk/models/orthotropic_conductivity.h"
#include "quorvane_sdk/models/peng_robinson_gas_equation_of_state.h"
#include "quorvane_sdk/models/perfect_fluid_equation_of_state.h"
#include "quorvane_sdk/models/perfect_gas_equation_of_state.h"
#include "quorvane_sdk/models/power_law_viscosity_model.h"
#include "quorvane_sdk/models/rho_const_equation_of_state.h"
#include "quorvane_sdk/models/solid_compressible_material.h"
#include "quorvane_sdk/models/solid_material.h"
#include "quorvane_sdk/models/strain_hardening_creep_formulation.h"
#include "quorvane_sdk/models/strain_hardening_model.h"
#include "quorvane_sdk/models/time_hardening_creep_formulation.h"
#include "quorvane_sdk/models/x_axis.h"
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

// A row pairs an action with the text that its refusal must give. Rows that carry no text are
// values the record has to accept, so a bound is often pinned from both sides: a creep exponent n
// of 1 and 10 passes, while 0.999 and 10.001 are refused with the bound that each one crosses.
TEST(MaterialsTest, ChecksWithTheirMessages) {
  // The lambdas below capture this configuration by reference, so it has to stay alive until the
  // tables that hold them have been run. It is what switches the checks on: the records that must
  // refuse a value are all built with it.
  const auto cfg = validating();
  // This is the list as it appears inside the message, with its brackets, single quotes and order.
  // A new phase in the records would therefore change this text as well, even though no row here
  // uses the phase.
  const std::string phases = "['PHASE_0', 'PHASE_1']";
  // The rows reach a check by two routes, through a field given at construction and through a
  // setter on a record built from {}. Both have to check. For the setter rows the empty
  // construction must itself pass, or the failure would come from there and not from the value
  // under test. Leaving the associated phase out is accepted, whereas setting it to null is
  // refused with None as the value, so an absent field and an assigned null are different inputs.
  const MessageCase cases[] = {
      {"laminar Prandtl number 0",
       [&] { IncompressibleMaterial({.laminar_prandtl_number = 0}, cfg); },
       above("laminar_prandtl_number", "0")},
      {"laminar Prandtl number 0.0001",
       [&] { IncompressibleMaterial({}, cfg).set_laminar_prandtl_number(0.0001); }},
      // The incompressible fluid does not bound its turbulent Prandtl number.
      {"turbulent Prandtl number 0 and -1, incompressible",
       [&] {
         // One row covers both routes here: the constructor takes 0 and the setter then takes -1.
         // A failure in either step would fail the row, so it passes only when neither route has a
         // bound. The compressible fluid and the constant transport refuse 0 for a field of the
         // same name, which is why the rule cannot be shared by field name.
         IncompressibleMaterial({.turbulent_prandtl_number = 0}, cfg)
             .set_turbulent_prandtl_number(-1);
       }},
      {"turbulent Prandtl number 0, compressible",
       [&] { FluidCompressibleMaterial({}, cfg).set_turbulent_prandtl_number(0); },
       above("turbulent_prandtl_number", "0")},
      {"turbulent Prandtl number 0, constant transport",
       [&] { ConstTransport({.turbulent_prandtl_number = 0}, cfg); },
       above("turbulent_prandtl_number", "0")},
      {"Prandtl number -1, Herschel-Bulkley transport",
       [&] { HerschelBulkleyTransport({}, cfg).set_prandtl_number(-1); },
       above("prandtl_number", "0")},
      {"Prandtl number, smallest positive",
       [&] { ConstTransport({.prandtl_number = std::numeric_limits<double>::denorm_min()}, cfg); }},
      {"phase in lower case", [&] { IncompressibleMaterial({.associated_phase = "phase_0"}, cfg); },
       one_of("associated_phase", "phase_0", phases)},
      {"phase null", [&] { FluidCompressibleMaterial({}, cfg).set_associated_phase(std::nullopt); },
       one_of("associated_phase", "None", phases)},
      {"phase left out", [&] { FluidCompressibleMaterial({}, cfg); }},
      {"bulk modulus coefficient 0",
       [&] { Cavitation({.liquid_bulk_modulus_coefficient = 0}, cfg); }},
      {"bulk modulus coefficient -0.5",
       [&] { Cavitation({}, cfg).set_liquid_bulk_modulus_coefficient(-0.5); },
       at_least("liquid_bulk_modulus_coefficient", "0")},
      {"solid emissivity above 1",
       [&] { SolidCompressibleMaterial({}, cfg).set_emissivity(1.0000001); },
       at_most("emissivity", "1")},
      {"solid emissivity below 0",
       [&] { SolidCompressibleMaterial({.emissivity = -0.0000001}, cfg); },
       at_least("emissivity", "0")},
      {"solid emissivity null",
       [&] { SolidCompressibleMaterial({}, cfg).set_emissivity(std::nullopt); }},
      // Creep: n from 1 to 10, m above -1 and at most 0.
      {"n 1 and 10", [&] { NortonCreepFormulation({.n = 1}, cfg).set_n(10); }},
      {"n 0.999", [&] { NortonCreepFormulation({}, cfg).set_n(0.999); }, at_least("n", "1")},
      {"n 10.001", [&] { StrainHardeningCreepFormulation({.n = 10.001}, cfg); },
       at_most("n", "10")},
      {"m 0 and -0.999", [&] { TimeHardeningCreepFormulation({.m = 0}, cfg).set_m(-0.999); }},
      {"m -1", [&] { TimeHardeningCreepFormulation({}, cfg).set_m(-1); }, above("m", "-1")},
      {"m 0.001", [&] { StrainHardeningCreepFormulation({.m = 0.001}, cfg); }, at_most("m", "0")},
      {"exponents null",
       [&] { StrainHardeningCreepFormulation({}, cfg).set_n(std::nullopt).set_m(std::nullopt); }},
      {"interpolation value 0 and empty unit",
       [&] { InterpolationParameter({.value = 0, .unit = ""}, cfg); }},
      {"interpolation without value", [&] { InterpolationParameter({.unit = "K"}, cfg); },
       not_none("value")},
      {"interpolation without unit", [&] { InterpolationParameter({.value = 1}, cfg); },
       not_none("unit")},
  };
  // Filling the table only stores the lambdas; their records are built when they are called. Each
  // call makes its own temporary record, so rows share nothing but the constant configuration and
  // can be reordered or removed freely.
  expect_messages(cases);

  // Four equations of state check the energy form; the perfect gas and constant density do not.
  const std::string energies = "['SENSIBLE_ENTHALPY', 'SENSIBLE_INTERNAL_ENERGY']";
  using Setter = std::function<void(const std::string&)>;
  // Each lambda has a type of its own, so std::function gives them a common one that fits in an
  // array. A fresh record is built at each call, which keeps the accepted value of one check from
  // influencing the refused value of the next.
  const std::pair<const char*, Setter> checking[] = {
      {"perfect fluid", [&](auto e) { PerfectFluidEquationOfState({}, cfg).set_energy(e); }},
      {"incompressible perfect gas",
       [&](auto e) { IncompressiblePerfectGasEquationOfState({}, cfg).set_energy(e); }},
      {"adiabatic perfect fluid",
       [&](auto e) { AdiabaticPerfectFluidEquationOfState({}, cfg).set_energy(e); }},
      {"Peng-Robinson", [&](auto e) { PengRobinsonGasEquationOfState({}, cfg).set_energy(e); }},
  };
  // The trace adds the name of the equation of state to a failure, since the expected text is the
  // same for all four and would not tell them apart. The inner lambdas capture a structured
  // binding by reference, which needs C++20, as do the designated initializers above.
  for (const auto& [name, set] : checking) {
    SCOPED_TRACE(name);
    // The accepted value comes first to show that the setter works at all. Without it, a setter
    // that refused whatever it was given would still satisfy the next check.
    EXPECT_EQ(failure([&] { set("SENSIBLE_ENTHALPY"); }), "no failure");
    // The expected text is put together from the field name, the refused value and the list of
    // permitted forms, so a message that drops or alters one of them fails here too.
    EXPECT_EQ(failure([&] { set("TOTAL_ENERGY"); }), one_of("energy", "TOTAL_ENERGY", energies));
  }
  // Two records share one call, and the result is "no failure" only if both get through. The first
  // takes an unlisted form in its constructor, the second a lower-case spelling in its setter.
  // Adding an energy check to either record would surface here.
  EXPECT_EQ(failure([&] {
              PerfectGasEquationOfState({.energy = "TOTAL_ENERGY"}, cfg);
              RhoConstEquationOfState({}, cfg).set_energy("sensible_enthalpy");
            }),
            "no failure");
}

// The lookup from tag to record belongs to the union and not to the tag. HERSCHEL_BULKLEY gives a
// viscosity model in the incompressible slot and a transport in the compressible one, and
// STRAIN_HARDENING gives a hardening model or a creep formulation. One table shared by all unions
// could not satisfy these rows.
TEST(MaterialsTest, EachSlotReadsATagByItsOwnUnion) {
  // The third entry is the name of the record that the union holds after reading the tag. A tag
  // the union does not list gives "unknown", even when another slot knows it: PENG_ROBINSON_GAS is
  // unknown to the material's equation of state but is held under a constant-enthalpy thermo. Tags
  // must also match in full, so ISOTROPIC is unknown where ISOTROPIC_ELECTRIC_CONDUCTIVITY is
  // expected.
  const HeldCase cases[] = {
      {"power law viscosity", held_by_tag<OneOfIncompressibleMaterialViscosityModel>("POWER_LAW"),
       "PowerLawViscosityModel"},
      {"Herschel-Bulkley viscosity",
       held_by_tag<OneOfIncompressibleMaterialViscosityModel>("HERSCHEL_BULKLEY"),
       "HerschelBulkleyViscosityModel"},
      {"Herschel-Bulkley transport",
       held_by_tag<OneOfFluidCompressibleMaterialTransport>("HERSCHEL_BULKLEY"),
       "HerschelBulkleyTransport"},
      {"Newtonian, incompressible",
       held_by_tag<OneOfIncompressibleMaterialViscosityModel>("NEWTONIAN"),
       "NewtonianViscosityModel"},
      {"Newtonian, compressible",
       held_by_tag<OneOfFluidCompressibleMaterialViscosityModel>("NEWTONIAN"),
       "NewtonianViscosityModel"},
      {"Sutherland viscosity of an incompressible fluid",
       held_by_tag<OneOfIncompressibleMaterialViscosityModel>("SUTHERLAND_VISCOSITY"), "unknown"},
      {"Peng-Robinson as material equation of state",
       held_by_tag<OneOfFluidCompressibleMaterialEquationOfState>("PENG_ROBINSON_GAS"), "unknown"},
      {"Peng-Robinson under a constant-enthalpy thermo",
       held_by_tag<OneOfHConstThermoEquationOfState>("PENG_ROBINSON_GAS"),
       "PengRobinsonGasEquationOfState"},
      {"compressible fluid of a Simerics analysis",
       held_by_tag<OneOfSimericsFluidMaterialsFluids>("COMPRESSIBLE"), "FluidCompressibleMaterial"},
      {"incompressible fluid of a coupled analysis",
       held_by_tag<OneOfCoupledConjugateHeatTransferMaterialsFluids>("INCOMPRESSIBLE"),
       "IncompressibleMaterial"},
      {"a fluid-type tag as fluid", held_by_tag<OneOfSimericsFluidMaterialsFluids>("GAS"),
       "unknown"},
      {"isotropic directional dependency",
       held_by_tag<OneOfLinearElasticMaterialBehaviorDirectionalDependency>("ISOTROPIC"),
       "IsotropicDirectionalDependency"},
      {"isotropic conductivity", held_by_tag<OneOfSolidMaterialConductivity>("ISOTROPIC"),
       "IsotropicConductivity"},
      {"orthotropic conductivity", held_by_tag<OneOfSolidMaterialConductivity>("ORTHOTROPIC"),
       "OrthotropicConductivity"},
      {"isotropic electric conductivity under its short tag",
       held_by_tag<OneOfSolidCompressibleMaterialElectricConductivityType>("ISOTROPIC"), "unknown"},
      {"isotropic electric conductivity",
       held_by_tag<OneOfSolidCompressibleMaterialElectricConductivityType>(
           "ISOTROPIC_ELECTRIC_CONDUCTIVITY"),
       "IsotropicElectricConductivity"},
      {"x axis of an anisotropic transport",
       held_by_tag<OneOfConstAnIsoTransportOrientation>("XAXIS"), "unknown"},
      {"x axis of a cross-plane transport",
       held_by_tag<OneOfConstCrossPlaneOrthotropicTransportOrientation>("XAXIS"), "XAxis"},
      {"strain hardening as hardening model",
       held_by_tag<OneOfBilinearElastoPlasticModelHardeningModel>("STRAIN_HARDENING"),
       "StrainHardeningModel"},
      {"strain hardening as creep",
       held_by_tag<OneOfPlasticMaterialBehaviorCreepFormulation>("STRAIN_HARDENING"),
       "StrainHardeningCreepFormulation"},
  };
  // The rows above all start from a received tag. What a union holds before it has read anything
  // is a separate choice, which the next table fixes.
  expect_held(cases);

  // Each union is a temporary that dies at the end of its initializer, so its tag is copied into a
  // std::string while the union is still alive. The default is not implied by the tags a union
  // accepts: the solid conductivity slot reads both ISOTROPIC and ORTHOTROPIC, and starts as
  // ORTHOTROPIC.
  const std::pair<std::string, std::string> defaults[] = {
      {std::string(OneOfSimericsFluidMaterialsFluids().tag()), "COMPRESSIBLE"},
      {std::string(OneOfIncompressibleMaterialFluidType().tag()), "GAS"},
      {std::string(OneOfIncompressibleMaterialViscosityModel().tag()), "BIRD_CARREAU"},
      {std::string(OneOfFluidCompressibleMaterialTransport().tag()), "HERSCHEL_BULKLEY"},
      {std::string(OneOfConstTransportThermo().tag()), "HCONST"},
      {std::string(OneOfFluidCompressibleMaterialEquationOfState().tag()), "RHO_CONST"},
      {std::string(OneOfSolidCompressibleMaterialTransport().tag()), "CONST_CROSS_PLANE_ORTHO"},
      {std::string(OneOfSolidCompressibleMaterialElectricConductivityType().tag()),
       "ORTHOTROPIC_ELECTRIC_CONDUCTIVITY"},
      {std::string(OneOfSolidMaterialMaterialBehavior().tag()), "PLASTIC"},
      {std::string(OneOfLinearElasticMaterialBehaviorDamping().tag()), "HYSTERETIC"},
      {std::string(OneOfSolidMaterialConductivity().tag()), "ORTHOTROPIC"},
      {std::string(OneOfHyperElasticMaterialBehaviorHyperElasticModel().tag()), "OGDEN"},
      {std::string(OneOfOgdenHyperElasticModelOrder().tag()), "THIRD_ORDER_OGDEN"},
      {std::string(OneOfPlasticMaterialBehaviorElastoPlasticModel().tag()), "MULTILINEAR"},
      {std::string(OneOfBilinearElastoPlasticModelHardeningModel().tag()), "PERFECT_PLASTICITY"},
      {std::string(OneOfLinearElasticMaterialBehaviorCreepFormulation().tag()), "TIME_HARDENING"},
  };
  // EXPECT lets the loop go on after a mismatch, so one run reports them all. The wanted tags
  // differ from row to row, which is enough to find the row without a trace.
  for (const auto& [got, want] : defaults) EXPECT_EQ(got, want);
}

// A slot typed by a single record has nothing to choose, so the received tag is kept as plain data
// and does not steer the decoding. The test decodes such slots, looks at the records they hold,
// and finally writes them back to show that the foreign tag survives. When the tag is missing, the
// record supplies its own.
TEST(MaterialsTest, FixedRecordSlotsAndListsKeepTheTagTheyReceive) {
  // A compressible-only list reads every element as the compressible material.
  const std::string compressible_text =
      R"({"fluids": [{"type": "INCOMPRESSIBLE", "name": "water", )"
      R"("density": {"value": 997.5, "unit": "kg/m\u00b3"}}]})";
  const auto compressible = decode<CompressibleFluidMaterials>(compressible_text);
  // These two checks stop the test if they fail, because the next line goes through the optional
  // and takes the first element, and neither step is defined for an absent or empty list.
  ASSERT_TRUE(compressible.fluids());
  ASSERT_EQ(compressible.fluids()->size(), 1u);
  // The spelled-out type is part of the test. If the list held unions instead of compressible
  // materials, this reference would not be expected to compile, whereas auto would have accepted
  // either.
  const FluidCompressibleMaterial& water = compressible.fluids()->front();
  EXPECT_EQ(water.type(), "INCOMPRESSIBLE");
  EXPECT_EQ(water.name(), "water");
  // The density is not a field of the compressible material, so it is missing from the dictionary.
  // It is not lost, though: the write-back row below expects the full input text, density
  // included. A key the record does not know is carried through to the JSON without becoming a
  // field.
  EXPECT_FALSE(water.to_dict().contains("density"));
  const auto conjugate = decode<ConjugateHeatTransferMaterials>(compressible_text);
  EXPECT_EQ(conjugate.fluids()->front().type(), "INCOMPRESSIBLE");
  // The union list reads the same element as the incompressible material.
  const auto coupled = decode<CoupledConjugateHeatTransferMaterials>(compressible_text);
  EXPECT_EQ(held(coupled.fluids()->front()), "IncompressibleMaterial");
  // A constant-energy thermo holds the perfect gas itself; the Herschel-Bulkley transport the
  // constant-enthalpy thermo.
  const std::string thermo_text =
      R"({"type": "ECONST", "equationOfState": {"type": "RHO_CONST", "density": {"unit": "kg/m\u00b3"}}})";
  const auto thermo = decode<EConstThermo>(thermo_text);
  ASSERT_TRUE(thermo.equation_of_state());
  // The tag RHO_CONST has a record of its own, but this slot never looks it up. Naming the perfect
  // gas type here has the compiler confirm which record the slot holds, and the next line confirms
  // that the foreign tag was left as received.
  const PerfectGasEquationOfState& gas = *thermo.equation_of_state();
  EXPECT_EQ(gas.type(), "RHO_CONST");
  // The input leaves out the transport's own tag and that of its viscosity model, but gives one
  // for the thermo. The write-back row below shows the result: the two missing tags are filled in,
  // as HERSCHEL_BULKLEY and STD_HERSCHEL_BULKLEY, and ECONST stays.
  const auto transport =
      decode<HerschelBulkleyTransport>(R"({"thermo": {"type": "ECONST"}, "viscosityModel": {}})");
  ASSERT_TRUE(transport.thermo());
  const HConstThermo& enthalpy = *transport.thermo();
  EXPECT_EQ(enthalpy.type(), "ECONST");
  // Solid parts: a material's expansion and a transport's conductivity are fixed records.
  const auto solid = decode<SolidMaterial>(R"({"expansion": {}, "type": "SOLID"})");
  ASSERT_TRUE(solid.expansion());
  const IsotropicExpansion& expansion = *solid.expansion();
  EXPECT_EQ(expansion.type(), "ISOTROPIC");
  // The solid material has no type field, so the SOLID it received does not show up as one. Its
  // expansion does have such a field, and the empty object above was given ISOTROPIC for it.
  EXPECT_FALSE(solid.to_dict().contains("type"));
  const auto iso = decode<ConstIsoTransport>(R"({"conductivity": {"type": "ORTHOTROPIC"}})");
  ASSERT_TRUE(iso.conductivity());
  const IsotropicConductivity& conductivity = *iso.conductivity();
  // The same tag read by the solid material's conductivity union gives an OrthotropicConductivity,
  // as the earlier table shows. Here it remains a label on an isotropic record.
  EXPECT_EQ(conductivity.type(), "ORTHOTROPIC");

  // Plastic models: the ultimate strain is a constant function and the hardening isotropic,
  // whatever the tags say.
  const std::string strain_text =
      R"({"type": "STRAIN_HARDENING", "ultimateStrain": {"type": "TABLE_DEFINED", "value": 0.25, )"
      R"("tableId": "t1"}})";
  const auto strain = decode<StrainHardeningModel>(strain_text);
  ASSERT_TRUE(strain.ultimate_strain());
  const ConstantFunction& ultimate = *strain.ultimate_strain();
  EXPECT_EQ(ultimate.type(), "TABLE_DEFINED");
  // The number 0.25 is exact in binary, so comparing for equality involves no rounding.
  EXPECT_EQ(ultimate.value(), Number(0.25));
  // The question uses the field spelling, table_id, while the input has tableId. The constant
  // function has no such field, yet the key has to reappear in the written text below.
  EXPECT_FALSE(ultimate.to_dict().contains("table_id"));
  const auto multilinear = decode<MultilinearElastoPlasticModel>(R"({"plasticHardening": {}})");
  ASSERT_TRUE(multilinear.plastic_hardening());
  const IsotropicPlasticHardening& hardening = *multilinear.plastic_hardening();
  EXPECT_EQ(hardening.type(), "ISOTROPIC");

  // The texts are computed while this table is being filled, so the records decoded above must
  // exist by now. The last rows separate absent from empty: a field that was never set is left
  // out, giving {}, while an empty list or map that was set is written as [] or {}. Dropping empty
  // values on writing would merge the two.
  const TextCase cases[] = {
      {"compressible list written back", to_json_text(compressible), compressible_text},
      {"ultimate strain written back", to_json_text(strain), strain_text},
      {"an untagged plastic hardening", to_json_text(multilinear),
       R"({"type": "MULTILINEAR", "plasticHardening": {"type": "ISOTROPIC"}})"},
      {"thermo written back", to_json_text(thermo), thermo_text},
      {"an untagged transport part takes its record's tag", to_json_text(transport),
       R"({"type": "HERSCHEL_BULKLEY", "viscosityModel": {"type": "STD_HERSCHEL_BULKLEY"}, )"
       R"("thermo": {"type": "ECONST"}})"},
      {"an untagged expansion", rewritten<SolidMaterial>(R"({"expansion": {}})"),
       R"({"expansion": {"type": "ISOTROPIC"}})"},
      {"an empty container", to_json_text(IncompressibleFluidMaterials()), "{}"},
      {"an empty list",
       to_json_text(
           IncompressibleFluidMaterials({.fluids = std::vector<IncompressibleMaterial>{}})),
       R"({"fluids": []})"},
      {"an empty solid", to_json_text(SolidCompressibleMaterial()), "{}"},
      {"an empty interpolation map",
       to_json_text(MaterialLibraryReference(
           {.interpolation_parameters = OrderedMap<InterpolationParameter>{}})),
       R"({"interpolationParameters": {}})"},
  };
  expect_texts(cases);
}

}  // namespace
}  // namespace quorvane_sdk::models
