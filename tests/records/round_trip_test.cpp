// Round trips of every family of the shared quantities and the fluid boundary conditions: each
// member with every field filled, decoded, encoded and decoded again, from documents that the
// descriptor tables describe.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "quorvane_sdk/codec.h"
#include "quorvane_sdk/models/simulation_spec.h"
#include "records/record_test_support.h"
#include "records/runtime.h"
#include "records/slots.h"

namespace quorvane_sdk::detail {
namespace {

using ::quorvane_sdk::testing::request_text;

const char* const kFamilies[] = {
    // Shared quantities.
    "OneOfDimensionalFunctionPressureValue",
    "OneOfDimensionalFunctionAccelerationValue",
    "OneOfDimensionalFunctionAngleValue",
    "OneOfDimensionalFunctionDensityValue",
    "OneOfDimensionalFunctionDimensionlessValue",
    "OneOfDimensionalFunctionDynamicViscosityValue",
    "OneOfDimensionalFunctionElectricResistivityValue",
    "OneOfDimensionalFunctionHeatFluxValue",
    "OneOfDimensionalFunctionKinematicViscosityValue",
    "OneOfDimensionalFunctionLengthValue",
    "OneOfDimensionalFunctionMagneticFluxDensityValue",
    "OneOfDimensionalFunctionMassFlowRateValue",
    "OneOfDimensionalFunctionPowerValue",
    "OneOfDimensionalFunctionRotationSpeedValue",
    "OneOfDimensionalFunctionSpecificEnergyValue",
    "OneOfDimensionalFunctionSpecificHeatValue",
    "OneOfDimensionalFunctionSpecificTurbulenceDissipationRateValue",
    "OneOfDimensionalFunctionSpeedValue",
    "OneOfDimensionalFunctionTemperatureValue",
    "OneOfDimensionalFunctionTemperatureGradientValue",
    "OneOfDimensionalFunctionThermalConductivityValue",
    "OneOfDimensionalFunctionThermalExpansionRateValue",
    "OneOfDimensionalFunctionThermalTransmittanceValue",
    "OneOfDimensionalFunctionTurbulenceKineticEnergyValue",
    "OneOfDimensionalFunctionTurbulentDissipationValue",
    "OneOfDimensionalFunctionVolumetricFlowRateValue",
    "OneOfDimensionalFunctionVolumetricPowerValue",
    "OneOfComponentVectorFunctionX",
    "OneOfComponentVectorFunctionY",
    "OneOfComponentVectorFunctionZ",
    "OneOfDimensionalVectorFunctionAccelerationValue",
    "OneOfDimensionalVectorFunctionForceValue",
    "OneOfDimensionalVectorFunctionLengthValue",
    "OneOfDimensionalVectorFunctionPressureValue",
    "OneOfDimensionalVectorFunctionSpeedValue",
    "OneOfDimensionalVectorFunctionTorqueValue",
    "OneOfDimensionalVectorFunctionVolumeForceValue",
    "OneOfPartialVectorFunctionX",
    "OneOfPartialVectorFunctionY",
    "OneOfPartialVectorFunctionZ",
    "OneOfPrescribedOptionalFunctionValue",
    "OneOfRestrictedDimensionalFunctionTimeValue",
    "OneOfRestrictedDimensionalFunctionFrequencyValue",
    "OneOfConstAnIsoTransportOrientation",
    "OneOfDarcyForchheimerMediumOrientation",
    "OneOfFixedCoeffMediumOrientation",
    "OneOfRotatingMotionTypeRotation",
    "OneOfRotatingSBMRotation",
    "OneOfStressTensorPressureSigmaXX",
    "OneOfStressTensorPressureSigmaYY",
    "OneOfStressTensorPressureSigmaZZ",
    "OneOfStressTensorPressureSigmaYZ",
    "OneOfStressTensorPressureSigmaXZ",
    "OneOfStressTensorPressureSigmaXY",
    "OneOfIsotropicDirectionalDependencyPoissonsRatio",
    "OneOfOrthotropicDirectionalDependencyPoissonsRatioXY",
    "OneOfOrthotropicDirectionalDependencyPoissonsRatioYZ",
    "OneOfOrthotropicDirectionalDependencyPoissonsRatioXZ",
    "OneOfBilinearElastoPlasticModelPoissonsRatio",
    "OneOfIsotropicPlasticHardeningPoissonsRatio",
    // Fluid boundary conditions.
    "OneOfEmbeddedBoundaryExternalFlowBoundaryCondition",
    "OneOfIncompressibleBoundaryConditions",
    "OneOfCompressibleBoundaryConditions",
    "OneOfMultiphaseBoundaryConditions",
    "OneOfConvectiveHeatTransferBoundaryConditions",
    "OneOfConjugateHeatTransferBoundaryConditions",
    "OneOfCoupledConjugateHeatTransferBoundaryConditions",
    "OneOfEmbeddedBoundaryBoundaryConditions",
    "OneOfSimericsAnalysisBoundaryConditions",
    "OneOfFlowDomainBoundariesXMIN",
    "OneOfFlowDomainBoundariesXMAX",
    "OneOfFlowDomainBoundariesYMIN",
    "OneOfFlowDomainBoundariesYMAX",
    "OneOfFlowDomainBoundariesZMIN",
    "OneOfFlowDomainBoundariesZMAX",
    "OneOfVelocityInletBCVelocity",
    "OneOfVelocityInletBCTurbulence",
    "OneOfVelocityInletBCTemperature",
    "OneOfVelocityInletBCTurbulenceIntensity",
    "OneOfVelocityInletBCDissipationType",
    "OneOfVelocityInletBCNetRadiativeHeatFlux",
    "OneOfVelocityInletBCRadiativeIntensityRay",
    "OneOfVelocityOutletBCVelocity",
    "OneOfVelocityOutletBCPhaseFraction",
    "OneOfVelocityOutletBCNetRadiativeHeatFlux",
    "OneOfVelocityOutletBCRadiativeIntensityRay",
    "OneOfPressureInletBCGaugePressure",
    "OneOfPressureInletBCTurbulence",
    "OneOfPressureInletBCTemperature",
    "OneOfPressureInletBCNetRadiativeHeatFlux",
    "OneOfPressureInletBCRadiativeIntensityRay",
    "OneOfPressureOutletBCPressure",
    "OneOfPressureOutletBCPressureRgh",
    "OneOfPressureOutletBCGaugePressure",
    "OneOfPressureOutletBCGaugePressureRgh",
    "OneOfPressureOutletBCNetRadiativeHeatFlux",
    "OneOfPressureOutletBCRadiativeIntensityRay",
    "OneOfNaturalConvectionInletOutletBCTurbulence",
    "OneOfNaturalConvectionInletOutletBCNetRadiativeHeatFlux",
    "OneOfFanBCTurbulence",
    "OneOfFanBCNetRadiativeHeatFlux",
    "OneOfFanBCRadiativeIntensityRay",
    "OneOfWallBCVelocity",
    "OneOfWallBCTemperature",
    "OneOfWallBCRelativeHumidity",
    "OneOfWallBCPhaseFraction",
    "OneOfWallBCNetRadiativeHeatFlux",
    "OneOfWallBCRadiativeIntensityRay",
    "OneOfWallBCElectricBoundaryCondition",
    "OneOfCustomFluidBCVelocity",
    "OneOfCustomFluidBCPressure",
    "OneOfCustomFluidBCPressureRgh",
    "OneOfCustomFluidBCGaugePressure",
    "OneOfCustomFluidBCGaugePressureRgh",
    "OneOfCustomFluidBCTemperature",
    "OneOfCustomFluidBCTurbulentKineticEnergy",
    "OneOfCustomFluidBCOmegaDissipationRate",
    "OneOfCustomFluidBCEpsilonDissipationRate",
    "OneOfCustomFluidBCEddyViscosity",
    "OneOfCustomFluidBCEddyViscosityCompressible",
    "OneOfCustomFluidBCNuTilda",
    "OneOfCustomFluidBCTurbulentThermalDiffusivity",
    "OneOfCustomFluidBCTurbulentThermalDiffusivityCompressible",
    "OneOfCustomFluidBCTurbulentDynamicViscosity",
    "OneOfCustomFluidBCPhaseFraction",
    "OneOfCustomFluidBCNetRadiativeHeatFlux",
    "OneOfCustomFluidBCPassiveScalars",
    "OneOfFlowRateInletVBCFlowRate",
    "OneOfFlowRateMeanInletVBCFlowRate",
    "OneOfFlowRateOutletVBCFlowRate",
    "OneOfFlowRateMeanOutletVBCFlowRate",
    "OneOfFlowRateStableOutletVBCFlowRate",
    "OneOfNoSlipVBCNoSlipWallRoughnessType",
    "OneOfExternalWallHeatFluxTBCHeatFlux",
    "OneOfTurbulentHeatFluxTBCHeatSource",
    "OneOfDerivedHeatFluxWallThermal",
    "OneOfFixedValueRHBCHumidityValue",
    "OneOfInletOutletRHBCHumidityValue",
};

// Nesting below a document's member record; deeper records and families are left out.
constexpr int kDepth = 8;

// Every family that SimulationSpec reaches, by name.
std::map<std::string, const FamilyDesc*> reachable_families() {
  std::map<std::string, const FamilyDesc*> out;
  std::set<const TypeDesc*> seen;
  std::function<void(const TypeDesc&)> visit = [&](const TypeDesc& t) {
    if (!seen.insert(&t).second) return;
    if (t.kind == Kind::kRecord) {
      for (std::uint32_t i = 0; i < t.record->field_count; ++i) visit(*t.record->fields[i].type);
    } else if (t.kind == Kind::kFamily) {
      out.emplace(t.family->name, t.family);
      for (std::uint32_t m = 0; m < t.family->member_count; ++m) {
        visit(*t.family->members[m].record->type);
      }
    } else if (t.kind == Kind::kList || t.kind == Kind::kMap) {
      visit(*t.item);
    }
  };
  visit(*models::SimulationSpec::descriptor().type);
  return out;
}

// Short binary fractions, whose texts are the ones the encoder writes.
constexpr double kFractions[] = {0.25, 0.5, 0.03125, 1.5, 12.5};
constexpr std::int64_t kWholes[] = {7, 1, 0, 100};

bool within(double v, const Checks* c) {
  if (!c) return true;
  if (c->minimum && (c->exclusive_minimum ? v <= c->minimum->nearest : v < c->minimum->nearest)) {
    return false;
  }
  return !(c->maximum && v > c->maximum->nearest);
}

Json sample_record(const RecordDesc& r, const FamilyDesc* family, std::size_t member,
                   std::size_t variant, int depth);

// A representative JSON value of type `t`, or nothing where the depth runs out. `variant`
// chooses the member of each family and the allowed text of each field on the way.
std::optional<Json> sample(const TypeDesc& t, const Checks* c, std::size_t variant, int depth) {
  switch (t.kind) {
    case Kind::kStr:
      if (c && c->enum_text_count) return Json(c->enum_texts[variant % c->enum_text_count]);
      return Json("text" + std::to_string(variant));
    case Kind::kInt:
      if (c && c->enum_int_count) return Json(c->enum_ints[variant % c->enum_int_count]);
      for (const std::int64_t w : kWholes) {
        if (within(static_cast<double>(w), c)) return Json(w);
      }
      return Json(kWholes[0]);
    case Kind::kFloat:
      for (const double f : kFractions) {
        if (within(f, c)) return Json(f);
      }
      return Json(kFractions[0]);
    case Kind::kBool:
      return Json(variant % 2 == 0);
    case Kind::kDateTime:
      return Json("2021-03-04T05:06:07+00:00");
    case Kind::kDate:
      return Json("2021-03-04");
    case Kind::kJson:
      return Json({{"free", {1, "two", nullptr, {{"three", 3.5}}}}});
    case Kind::kRecord:
      if (depth == 0) return std::nullopt;
      return sample_record(*t.record, nullptr, 0, variant, depth - 1);
    case Kind::kFamily: {
      if (depth == 0) return std::nullopt;
      const std::size_t m = variant % t.family->member_count;
      return sample_record(*t.family->members[m].record, t.family, m, variant, depth - 1);
    }
    case Kind::kList: {
      auto item = sample(*t.item, c && c->enum_on_items ? c : nullptr, variant, depth);
      if (!item) return std::nullopt;
      return Json::array({*item});
    }
    case Kind::kMap: {
      auto item = sample(*t.item, nullptr, variant, depth);
      if (!item) return std::nullopt;
      return Json({{"key", *item}});
    }
  }
  return std::nullopt;
}

// The object of record `r` with every field in field order; a family member carries its tag,
// other text fields with a default carry the default (the tags of records in fixed slots).
Json sample_record(const RecordDesc& r, const FamilyDesc* family, std::size_t member,
                   std::size_t variant, int depth) {
  Json out = Json::object();
  for (std::uint32_t i = 0; i < r.field_count; ++i) {
    const FieldDesc& f = r.fields[i];
    if (family && std::string_view(f.key) == family->tag_key) {
      out[std::string(f.key)] = std::string(family->members[member].tag);
    } else if (f.type->kind == Kind::kStr && f.def && f.def->text) {
      out[std::string(f.key)] = f.def->text;
    } else if (auto v = sample(*f.type, f.checks, variant, depth)) {
      out[std::string(f.key)] = std::move(*v);
    }
  }
  return out;
}

// As many documents per member as its largest slot union has members, so that each slot
// takes each of its members in turn.
std::size_t variants(const RecordDesc& r) {
  std::size_t n = 1;
  for (std::uint32_t i = 0; i < r.field_count; ++i) {
    const TypeDesc* t = r.fields[i].type;
    while (t->kind == Kind::kList || t->kind == Kind::kMap) t = t->item;
    if (t->kind == Kind::kFamily) n = std::max<std::size_t>(n, t->family->member_count);
  }
  return n;
}

// What a decoded value should not hold: objects under an unknown tag, keys a record does not
// declare.
void find_strays(const TypeDesc& t, const void* v, const std::string& path,
                 std::vector<std::string>& out) {
  switch (t.kind) {
    case Kind::kRecord: {
      const RecordDesc& r = *t.record;
      if (record_unknown_keys(*r.core_of(const_cast<void*>(v)))) {
        out.push_back(path + ": keys that " + r.name + " does not declare");
      }
      for (std::uint32_t i = 0; i < r.field_count; ++i) {
        const FieldDesc& f = r.fields[i];
        if (const void* field = slot_value(f.type->kind, field_slot(r, v, i))) {
          find_strays(*f.type, field, path + "." + std::string(f.key), out);
        }
      }
      break;
    }
    case Kind::kFamily: {
      const FamilyValue& fv = *t.family->value_of(const_cast<void*>(v));
      if (fv.is_unknown()) {
        out.push_back(path + ": a tag that " + t.family->name + " does not know");
      } else {
        find_strays(*t.family->members[fv.index()].record->type, fv.get(), path, out);
      }
      break;
    }
    case Kind::kList:
    case Kind::kMap:
      for (std::size_t i = 0; i < t.container->size(v); ++i) {
        find_strays(*t.item, t.container->at(v, i), path + "[" + std::to_string(i) + "]", out);
      }
      break;
    default:
      break;
  }
}

// A value of a family, owned.
class FamilyObject {
 public:
  explicit FamilyObject(const FamilyDesc& f) : f_(f), p_(f.type->create()) {}
  FamilyObject(const FamilyObject&) = delete;
  FamilyObject& operator=(const FamilyObject&) = delete;
  ~FamilyObject() { f_.type->box->destroy(p_); }
  void* get() const { return p_; }
  const FamilyValue& value() const { return *f_.value_of(p_); }

 private:
  const FamilyDesc& f_;
  void* p_;
};

std::string first_difference(const std::string& got, const std::string& want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  const std::size_t from = i < 40 ? 0 : i - 40;
  return "at " + std::to_string(i) + ": wrote ..." + got.substr(from, 100) + "... for ..." +
         want.substr(from, 100) + "...";
}

// The faults of one document's round trip; none when it comes back as it went.
std::vector<std::string> round_trip(const FamilyDesc& family, std::size_t member,
                                    const std::string& text) try {
  std::vector<std::string> faults;
  // The first read takes the parser's path without a copy, the second the one with.
  std::string padded = text;
  padded.reserve(text.size() + 64);
  FamilyObject first(family);
  // The on-demand reader must take every document itself, without falling back.
  if (decode_any_text(*family.type, padded, padded.capacity(), first.get(), true) !=
      DecodeResult::kValue) {
    return {"not decoded on demand"};
  }
  if (first.value().index() != member) {
    faults.push_back("decoded to member " + std::to_string(first.value().index()));
  }
  find_strays(*family.type, first.get(), "", faults);
  const std::string written = encode_any(*family.type, first.get());
  if (written != text) faults.push_back("encoded text differs " + first_difference(written, text));
  FamilyObject second(family);
  if (decode_any_text(*family.type, written, 0, second.get(), false) != DecodeResult::kValue) {
    faults.push_back("not decoded by the DOM path");
  }
  if (!families_equal(first.value(), second.value()) ||
      family_to_dict(first.value()) != family_to_dict(second.value())) {
    faults.push_back("decoded again, not equal: " + family_to_dict(second.value()).dump());
  }
  return faults;
} catch (const std::exception& e) {
  return {std::string("failed: ") + e.what()};
}

TEST(RoundTripTest, EveryMemberOfTheSharedAndBoundaryConditionFamilies) {
  const auto families = reachable_families();
  std::vector<std::string> faults;
  std::size_t documents = 0;
  for (const char* name : kFamilies) {
    const auto it = families.find(name);
    if (it == families.end()) {
      faults.push_back(std::string(name) + ": not reached from SimulationSpec");
      continue;
    }
    const FamilyDesc& family = *it->second;
    for (std::size_t m = 0; m < family.member_count; ++m) {
      const RecordDesc& member = *family.members[m].record;
      for (std::size_t v = 0; v < variants(member); ++v) {
        const std::string text = request_text(sample_record(member, &family, m, v, kDepth));
        ++documents;
        for (const auto& fault : round_trip(family, m, text)) {
          faults.push_back(std::string(name) + " " + std::string(family.members[m].tag) + " (" +
                           member.name + ") variant " + std::to_string(v) + ": " + fault);
        }
      }
    }
  }
  EXPECT_GT(documents, std::size(kFamilies));
  std::string report;
  for (std::size_t i = 0; i < faults.size() && i < 40; ++i) report += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first:\n" << report;
}

TEST(RoundTripTest, MembersCarryTheirTagAsTheirTagFieldDefault) {
  const auto families = reachable_families();
  std::vector<std::string> faults;
  for (const char* name : kFamilies) {
    const auto it = families.find(name);
    if (it == families.end()) continue;
    const FamilyDesc& family = *it->second;
    for (std::size_t m = 0; m < family.member_count; ++m) {
      const RecordDesc& member = *family.members[m].record;
      const FieldDesc* tag = nullptr;
      for (std::uint32_t i = 0; i < member.field_count; ++i) {
        if (std::string_view(member.fields[i].key) == family.tag_key) tag = &member.fields[i];
      }
      const std::string where =
          std::string(name) + " " + std::string(family.members[m].tag) + ": " + member.name;
      if (!tag) {
        faults.push_back(where + " has no field \"" + std::string(family.tag_key) + "\"");
      } else if (tag->type->kind != Kind::kStr || !tag->required || !tag->def || !tag->def->text ||
                 std::string_view(tag->def->text) != family.members[m].tag) {
        faults.push_back(where + "." + tag->name +
                         " is not the required text defaulting to its tag");
      }
    }
  }
  std::string report;
  for (const auto& f : faults) report += f + "\n";
  EXPECT_TRUE(faults.empty()) << report;
}

}  // namespace
}  // namespace quorvane_sdk::detail
