// fuzz_decode_every_type: a type name, a line break, then JSON text. The name selects one of the
// schema's families and records (a name that is none of them selects one by its hash, so every
// input decodes as something); whatever decodes must encode, decode again to an equal value and
// encode to the same text.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "models_internal.h"
#include "quorvane_sdk/codec.h"
#include "records/owned_value.h"

namespace {

using namespace quorvane_sdk::detail;
using quorvane_sdk::testing::decode_as_deserialize;
using quorvane_sdk::testing::OwnedValue;
using quorvane_sdk::testing::values_equal;
namespace internal = quorvane_sdk::models::internal;

struct Named {
  std::string_view name;
  const TypeDesc* type;
};

#define QUORVANE_FAMILY(Name) {#Name, internal::kFD_##Name.type},
#define QUORVANE_RECORD(Name) {#Name, internal::kRD_##Name.type},
const Named kEveryType[] = {
#include "every_descriptor.inc"
};
#undef QUORVANE_FAMILY
#undef QUORVANE_RECORD

const TypeDesc& select_type(std::string_view name) {
  static const auto by_name = [] {
    std::map<std::string_view, const TypeDesc*> out;
    for (const Named& n : kEveryType) out.emplace(n.name, n.type);
    return out;
  }();
  const auto it = by_name.find(name);
  if (it != by_name.end()) return *it->second;
  return *kEveryType[std::hash<std::string_view>{}(name) % std::size(kEveryType)].type;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = input.find('\n');
  if (eol == std::string_view::npos) return 0;
  const TypeDesc& type = select_type(input.substr(0, eol));
  std::optional<OwnedValue> first;
  try {
    if (!decode_as_deserialize(type, input.substr(eol + 1), first)) return 0;
  } catch (const std::exception&) {
    return 0;  // refusing malformed input is the expected outcome
  }
  const std::string encoded = encode_any(type, first->get());
  std::optional<OwnedValue> second;
  if (!decode_as_deserialize(type, encoded, second) ||
      !values_equal(type, first->get(), second->get()) ||
      encode_any(type, second->get()) != encoded) {
    __builtin_trap();
  }
  return 0;
}
