// The runtime's record operations, for the generated chunk files and the codec.
#ifndef QUORVANE_SDK_SRC_RECORDS_RUNTIME_H_
#define QUORVANE_SDK_SRC_RECORDS_RUNTIME_H_

#include <nlohmann/json.hpp>
#include <ostream>

#include "quorvane_sdk/configuration.h"
#include "quorvane_sdk/detail/descriptors.h"

namespace quorvane_sdk::detail {

// The process-wide effect of constructing a fresh default Configuration (debug off), done
// cheaply: records built without a configuration call it.
void apply_fresh_configuration_effect() noexcept;

// The configuration a record reads its validation switch from; null for a fresh default one.
const Configuration* record_configuration(const RecordCore& core) noexcept;
const ConfigurationPtr& record_configuration_ptr(const RecordCore& core) noexcept;

// Record construction: `src[i]` is the given value of field i (a slot of the field's kind) or
// null when the caller gave none; required fields take their default and pass the checks.
void construct_record(const RecordDesc& desc, RecordCore& core, void* fields, void* const* src);
// The defaults of a record built without arguments or configuration, which checks nothing.
void apply_defaults(const RecordDesc& desc, void* fields);
// The defaults of the fields whose bits (bit i for field i) are clear in `set`, for a record of
// at most 64 fields.
void apply_defaults_unset(const RecordDesc& desc, void* fields, std::uint64_t set);
// A setter's checks of field `index` for the value in `slot`, when validation is on.
void check_field(const RecordDesc& desc, const RecordCore& core, std::uint32_t index,
                 const void* slot);

// Families.
FamilyValue make_member(const FamilyDesc& family, std::size_t index, void* member) noexcept;
FamilyValue default_member(const FamilyDesc& family);
FamilyValue member_from_fields(const FamilyDesc& family, void* superset_fields,
                               ConfigurationPtr configuration);
FamilyValue unknown_member(const FamilyDesc& family, Json object);
std::optional<std::string> real_child_model(const FamilyDesc& family, const Json& data);
std::string_view family_tag(const FamilyValue& v);
const Json* family_unknown(const FamilyValue& v) noexcept;

// Shared behaviour of every record and family, walked from descriptors.
Json record_to_dict(const RecordDesc& desc, const void* record);
Json family_to_dict(const FamilyValue& v);
bool records_equal(const RecordDesc& desc, const void* a, const void* b);
bool families_equal(const FamilyValue& a, const FamilyValue& b);
std::string pretty(const Json& tree);
FieldList field_types(const RecordDesc& desc);
FieldList field_keys(const RecordDesc& desc);
TagMap tag_map(const FamilyDesc& family);
const Json* record_unknown_keys(const RecordCore& core) noexcept;

}  // namespace quorvane_sdk::detail

// Definitions of QUORVANE_RECORD_MEMBERS, for the generated chunk files.
#define QUORVANE_RECORD_DEFINE(Name, Desc)                                               \
  const ::quorvane_sdk::detail::RecordDesc& Name::descriptor() noexcept { return Desc; } \
  ::quorvane_sdk::detail::FieldList Name::openapi_types() {                              \
    return ::quorvane_sdk::detail::field_types(Desc);                                    \
  }                                                                                      \
  ::quorvane_sdk::detail::FieldList Name::attribute_map() {                              \
    return ::quorvane_sdk::detail::field_keys(Desc);                                     \
  }                                                                                      \
  ::quorvane_sdk::Json Name::to_dict() const {                                           \
    return ::quorvane_sdk::detail::record_to_dict(Desc, this);                           \
  }                                                                                      \
  std::string Name::to_str() const { return ::quorvane_sdk::detail::pretty(to_dict()); } \
  const ::quorvane_sdk::Json* Name::unknown_keys() const noexcept {                      \
    return ::quorvane_sdk::detail::record_unknown_keys(core_);                           \
  }                                                                                      \
  bool operator==(const Name& a, const Name& b) {                                        \
    return ::quorvane_sdk::detail::records_equal(Desc, &a, &b);                          \
  }                                                                                      \
  std::ostream& operator<<(std::ostream& os, const Name& r) { return os << r.to_str(); } \
  const ::quorvane_sdk::ConfigurationPtr& Name::configuration() const noexcept {         \
    return ::quorvane_sdk::detail::record_configuration_ptr(core_);                      \
  }                                                                                      \
  Name::Name() { ::quorvane_sdk::detail::apply_defaults(Desc, &f_); }

// Definitions of QUORVANE_FAMILY_MEMBERS.
#define QUORVANE_FAMILY_DEFINE(Name, Desc)                                                  \
  const ::quorvane_sdk::detail::FamilyDesc& Name::descriptor() noexcept { return Desc; }    \
  ::quorvane_sdk::detail::FieldList Name::openapi_types() {                                 \
    return ::quorvane_sdk::detail::field_types(*Desc.superset);                             \
  }                                                                                         \
  ::quorvane_sdk::detail::FieldList Name::attribute_map() {                                 \
    return ::quorvane_sdk::detail::field_keys(*Desc.superset);                              \
  }                                                                                         \
  ::quorvane_sdk::detail::TagMap Name::discriminator_value_class_map() {                    \
    return ::quorvane_sdk::detail::tag_map(Desc);                                           \
  }                                                                                         \
  std::optional<std::string> Name::discriminator() const { return Desc.tag_field; }         \
  std::optional<std::string> Name::get_real_child_model(const ::quorvane_sdk::Json& data) { \
    return ::quorvane_sdk::detail::real_child_model(Desc, data);                            \
  }                                                                                         \
  Name Name::from_unknown(::quorvane_sdk::Json object) {                                    \
    return Name(::quorvane_sdk::detail::unknown_member(Desc, std::move(object)));           \
  }                                                                                         \
  std::string_view Name::tag() const { return ::quorvane_sdk::detail::family_tag(v_); }     \
  const ::quorvane_sdk::Json* Name::unknown_object() const noexcept {                       \
    return ::quorvane_sdk::detail::family_unknown(v_);                                      \
  }                                                                                         \
  ::quorvane_sdk::Json Name::to_dict() const {                                              \
    return ::quorvane_sdk::detail::family_to_dict(v_);                                      \
  }                                                                                         \
  std::string Name::to_str() const { return ::quorvane_sdk::detail::pretty(to_dict()); }    \
  bool operator==(const Name& a, const Name& b) {                                           \
    return ::quorvane_sdk::detail::families_equal(a.v_, b.v_);                              \
  }                                                                                         \
  std::ostream& operator<<(std::ostream& os, const Name& r) { return os << r.to_str(); }    \
  Name::Name() : v_(::quorvane_sdk::detail::default_member(Desc)) {}                        \
  Name::Name(Fields fields, ::quorvane_sdk::ConfigurationPtr configuration)                 \
      : v_(::quorvane_sdk::detail::member_from_fields(Desc, &fields, std::move(configuration))) {}

// Definitions of QUORVANE_ENUMERATION_MEMBERS.
#define QUORVANE_ENUMERATION_DEFINE(Name)                                               \
  Name::Name() { ::quorvane_sdk::detail::apply_fresh_configuration_effect(); }          \
  Name::Name(::quorvane_sdk::ConfigurationPtr configuration)                            \
      : configuration_(std::move(configuration)) {                                      \
    if (!configuration_) ::quorvane_sdk::detail::apply_fresh_configuration_effect();    \
  }                                                                                     \
  ::quorvane_sdk::Json Name::to_dict() const { return ::quorvane_sdk::Json::object(); } \
  std::string Name::to_str() const { return "{}"; }                                     \
  std::ostream& operator<<(std::ostream& os, const Name& r) { return os << r.to_str(); }

#endif  // QUORVANE_SDK_SRC_RECORDS_RUNTIME_H_
