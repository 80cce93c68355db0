// Record and family behaviour walked from descriptors: construction, cores, members, trees,
// equality and the readable text.
#include "records/runtime.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

#include "codec/codec_internal.h"
#include "records/slots.h"
#include "validation/checks.h"

namespace quorvane_sdk {

// Runs the shared behaviour of records and families from their descriptors, so that one set of
// loops serves them all. Construction moves given values into field slots, fills defaults and, if
// the configuration asks for it, checks each field. member_from_fields chooses a family member by
// its tag and builds it the same way, or keeps the data as a JSON object. For output, values
// become a JSON tree, which pretty turns into text; equality walks the slots directly. Slots are
// reached through slot_value, where null means that there is no value.
bool operator==(const Number& a, const Number& b) noexcept {
  if (a.is_whole() && b.is_whole()) return a.whole_value() == b.whole_value();
  return a.value() == b.value();
}

namespace detail {

// Allocated only when a record has a configuration or unknown keys; for other records the core's
// d_ stays null.
struct CoreData {
  ConfigurationPtr configuration;
  std::optional<Json> unknown_keys;
};

RecordCore::RecordCore() noexcept { apply_fresh_configuration_effect(); }

// A given configuration is stored and the logging switches are left alone. A null one acts like
// the default constructor.
RecordCore::RecordCore(ConfigurationPtr configuration) {
  if (configuration) {
    d_ = new CoreData{std::move(configuration), std::nullopt};
  } else {
    apply_fresh_configuration_effect();
  }
}

// Copies the unknown keys along with the configuration pointer. Unlike building a record without a
// configuration, copying does not reset the logging switches.
RecordCore::RecordCore(const RecordCore& o) : d_(o.d_ ? new CoreData(*o.d_) : nullptr) {}

RecordCore& RecordCore::operator=(const RecordCore& o) {
  if (this != &o) {
    // The copy is complete before the swap, so if allocation throws, this core is unchanged.
    RecordCore copy(o);
    std::swap(d_, copy.d_);
  }
  return *this;
}

void RecordCore::free_data() noexcept {
  delete d_;
  d_ = nullptr;
}

// Allocates the data on first use, so readers that must not allocate go through data() instead.
CoreData& RecordCore::mutable_data() {
  if (!d_) d_ = new CoreData{};
  return *d_;
}

const Configuration* record_configuration(const RecordCore& core) noexcept {
  return core.data() ? core.data()->configuration.get() : nullptr;
}

const ConfigurationPtr& record_configuration_ptr(const RecordCore& core) noexcept {
  // Returning a reference needs an object that outlives the call, hence the static null pointer
  // for cores without data.
  static const ConfigurationPtr kNone;
  return core.data() ? core.data()->configuration : kNone;
}

const Json* record_unknown_keys(const RecordCore& core) noexcept {
  return core.data() && core.data()->unknown_keys ? &*core.data()->unknown_keys : nullptr;
}

// Creates an empty object on first use. From then on record_unknown_keys returns non-null, even if
// nothing is added.
Json* mutable_unknown_keys(RecordCore& core) {
  auto& d = core.mutable_data();
  if (!d.unknown_keys) d.unknown_keys = Json::object();
  return &*d.unknown_keys;
}

namespace {

// A record without a configuration is not validated.
bool validating(const RecordCore& core) noexcept {
  const Configuration* c = record_configuration(core);
  return c && c->client_side_validation;
}

// Writes the descriptor's default over whatever the slot holds, so callers first make sure that it
// is unset. Without a default the slot is untouched.
void set_default(const FieldDesc& f, void* slot) {
  const DefaultValue* d = f.def;
  if (!d) return;
  switch (f.type->kind) {
    case Kind::kStr:
      opt<std::string>(slot) = d->text;
      break;
    case Kind::kInt:
      opt<std::int64_t>(slot) = d->i;
      break;
    case Kind::kFloat:
      // Keeps a whole default whole: Number comparison treats two whole values as integers, not as
      // doubles.
      opt<Number>(slot) = d->whole ? Number(d->i) : Number(d->d);
      break;
    case Kind::kBool:
      opt<bool>(slot) = d->b;
      break;
    default:
      // The remaining kinds keep their default as JSON text, parsed anew each time, so no two
      // records share a default value.
      decode_slot_from_json(*f.type, Json::parse(d->json), slot);
  }
}

}  // namespace

void check_field(const RecordDesc& desc, const RecordCore& core, std::uint32_t index,
                 const void* slot) {
  if (!validating(core)) return;
  check_value(desc.fields[index], slot);
}

// Overwrites every field that has a default, set or not; apply_defaults_unset is the variant that
// spares set fields.
void apply_defaults(const RecordDesc& desc, void* fields) {
  for (std::uint32_t i = 0; i < desc.field_count; ++i) {
    const FieldDesc& f = desc.fields[i];
    if (f.def) set_default(f, static_cast<char*>(fields) + f.offset);
  }
}

// Bit i of set marks field i as already given, so a record can have at most 64 fields here. With 3
// fields, set 001 and defaulted 101, the mask becomes 100 and only field 2 gets its default.
void apply_defaults_unset(const RecordDesc& desc, void* fields, std::uint64_t set) {
  // Shifting a 64-bit value by 64 is undefined, so a full mask is chosen separately.
  const std::uint64_t all =
      desc.field_count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << desc.field_count) - 1;
  // Each round takes the lowest set bit and then clears it, so the loop runs once per field to
  // fill, not once per field.
  for (std::uint64_t unset = all & ~set & desc.defaulted; unset != 0; unset &= unset - 1) {
    const FieldDesc& f = desc.fields[std::countr_zero(unset)];
    if (f.def) set_default(f, static_cast<char*>(fields) + f.offset);
  }
}

namespace {

// An unset field takes its default; then, with `checks`, a required field, and an optional one
// whose value (given or default) is not null, passes the setter's checks.
void settle_field(const FieldDesc& f, void* slot, bool checks) {
  // The default goes in before the check, so a required field left out by the caller is judged by
  // its default. A required field with neither still reaches check_value.
  if (!slot_value(f.type->kind, slot)) set_default(f, slot);
  if (checks && (f.required || slot_value(f.type->kind, slot))) check_value(f, slot);
}

}  // namespace

// src has one entry per field, in descriptor order; null means not given. Given values are moved
// out of their slots, so the caller must not rely on them afterwards. The core must already hold
// its configuration, because that decides whether checks run.
void construct_record(const RecordDesc& desc, RecordCore& core, void* fields, void* const* src) {
  const bool checks = validating(core);
  for (std::uint32_t i = 0; i < desc.field_count; ++i) {
    const FieldDesc& f = desc.fields[i];
    void* dst = static_cast<char*>(fields) + f.offset;
    void* given = src[i];
    if (given && slot_value(f.type->kind, given)) {
      slot_move(f.type->kind, dst, given);
    } else {
      // A null entry and a slot without a value are treated alike: the target is cleared, and
      // settle_field may then fill in the default.
      slot_reset(f.type->kind, dst);
    }
    settle_field(f, dst, checks);
  }
}

// Families.

FamilyValue::FamilyValue(const FamilyValue& o) : family_(o.family_), index_(o.index_) {
  // An index below member_count means that p_ holds a record of that member, cloned by its own
  // operations; an index equal to member_count means that it holds a Json object.
  if (!o.p_) return;
  if (index_ < family_->member_count) {
    p_ = family_->members[index_].record->type->box->clone(o.p_);
  } else {
    p_ = new Json(*static_cast<const Json*>(o.p_));
  }
}

FamilyValue& FamilyValue::operator=(const FamilyValue& o) {
  if (this != &o) {
    // Cloning comes first, so a failure leaves the current value intact; the move then releases
    // the old one.
    FamilyValue copy(o);
    *this = std::move(copy);
  }
  return *this;
}

FamilyValue& FamilyValue::operator=(FamilyValue&& o) noexcept {
  if (this != &o) {
    // destroy picks the deleter from family_ and index_, so it must run before they are
    // overwritten. The source keeps both but loses its pointer, which leaves one owner.
    if (p_) destroy();
    family_ = o.family_;
    index_ = o.index_;
    p_ = std::exchange(o.p_, nullptr);
  }
  return *this;
}

// Calls for a non-null family_, which it reads to tell a record from a Json object.
void FamilyValue::destroy() noexcept {
  if (index_ < family_->member_count) {
    family_->members[index_].record->type->box->destroy(p_);
  } else {
    delete static_cast<Json*>(p_);
  }
  p_ = nullptr;
}

bool FamilyValue::is_unknown() const noexcept { return family_ && index_ == family_->member_count; }

// Members are matched by descriptor address, not by name. An unknown or empty value gives null.
void* FamilyValue::get_if(const RecordDesc& member) const noexcept {
  if (!family_ || index_ >= family_->member_count) return nullptr;
  return family_->members[index_].record == &member ? p_ : nullptr;
}

FamilyValue make_member(const FamilyDesc& family, std::size_t index, void* member) noexcept {
  return FamilyValue(family, index, member);
}

FamilyValue default_member(const FamilyDesc& family) {
  // The last member in the table is the default, so the family needs at least one; a count of 0
  // would wrap around.
  const std::size_t last = family.member_count - 1;
  return FamilyValue(family, last, family.members[last].record->type->create());
}

// The index one past the last member marks the value as unknown and makes destroy delete a Json.
FamilyValue unknown_member(const FamilyDesc& family, Json object) {
  return FamilyValue(family, family.member_count, new Json(std::move(object)));
}

namespace {

std::uint32_t superset_tag_index(const FamilyDesc& family) {
  const RecordDesc& s = *family.superset;
  for (std::uint32_t i = 0; i < s.field_count; ++i) {
    if (std::string_view(s.fields[i].name) == family.tag_field) return i;
  }
  return s.field_count;
}

// Index in `member` of the field that the superset's field `f` stands for, or the member's
// field count when the member has no field of that name and type.
std::uint32_t member_field(const RecordDesc& member, const FieldDesc& f) {
  for (std::uint32_t j = 0; j < member.field_count; ++j) {
    if (std::string_view(member.fields[j].name) == f.name) {
      // A field of the same name but another type ends the search as a mismatch, since its slot
      // could not be moved across.
      return std::string_view(member.fields[j].type->text) == f.type->text ? j : member.field_count;
    }
  }
  return member.field_count;
}

}  // namespace

// Takes the slots of the superset record, settles them, and matches the tag against the members.
// With tags "a" and "b", tag "b" selects index 1. If every given field also exists in that member,
// its record is built from the slots, which are moved from; otherwise the settled fields become an
// unknown member.
FamilyValue member_from_fields(const FamilyDesc& family, void* superset_fields,
                               ConfigurationPtr configuration) {
  const RecordDesc& s = *family.superset;
  const std::uint32_t tag_index = superset_tag_index(family);
  const auto slot = [&](std::uint32_t i) {
    return static_cast<char*>(superset_fields) + s.fields[i].offset;
  };
  // Recorded before defaults are filled in, because afterwards a default looks the same as a given
  // value.
  std::vector<bool> given(s.field_count);
  for (std::uint32_t i = 0; i < s.field_count; ++i) {
    given[i] = slot_value(s.fields[i].type->kind, slot(i)) != nullptr;
  }
  // The union record: without a configuration it constructs a default one, as every record
  // does; its defaults, and with validation on its own checks.
  if (!configuration) apply_fresh_configuration_effect();
  const bool checks = configuration && configuration->client_side_validation;
  for (std::uint32_t i = 0; i < s.field_count; ++i) settle_field(s.fields[i], slot(i), checks);

  const auto& tag = opt<std::string>(slot(tag_index));
  std::size_t index = family.member_count;
  // The loop stops at the first matching tag; with no tag or no match, index stays at
  // member_count, which means unknown.
  for (std::size_t m = 0; tag && m < family.member_count && index == family.member_count; ++m) {
    if (*tag == family.members[m].tag) index = m;
  }
  if (index < family.member_count) {
    const RecordDesc& member = *family.members[index].record;
    std::vector<void*> src(member.field_count, nullptr);
    bool fits = true;
    for (std::uint32_t i = 0; i < s.field_count && fits; ++i) {
      // The tag goes along even when it came from a default, because it is what selected this
      // member.
      if (!given[i] && i != tag_index) continue;  // a default of the union, not the member's
      const std::uint32_t j = member_field(member, s.fields[i]);
      // One given field that the member lacks is enough to reject it, so that no data is dropped.
      // Until now src only holds pointers, so the slots are still intact for the fallback below.
      fits = j < member.field_count;
      if (fits) src[j] = slot(i);
    }
    if (fits) {
      // Built unchecked: the union's checks have run.
      void* record = member.type->create();
      // The value takes ownership before the fields are moved in, so the record is freed if
      // construct_record throws.
      FamilyValue value(family, index, record);
      RecordCore& core = *member.core_of(record);
      construct_record(member, core, member.fields_of(record), src.data());
      // Attached only after construction: had the core held it earlier, construct_record would
      // have run the member's checks.
      if (configuration) core.mutable_data().configuration = std::move(configuration);
      return value;
    }
  }
  // Held as an object, encoded as the union record would be; NaN is refused when it is sent.
  Json object = Json::object();
  for (std::uint32_t i = 0; i < s.field_count; ++i) {
    const FieldDesc& f = s.fields[i];
    // Fields without a value are left out, and the key is f.key, whereas record_to_dict uses
    // f.name.
    if (const void* v = slot_value(f.type->kind, slot(i))) {
      object[std::string(f.key)] = sanitize_value(*f.type, v, f.name, false);
    }
  }
  return unknown_member(family, std::move(object));
}

// Data that is not an object or lacks the tag key throws out_of_range. A tag that is not a string,
// or matches no member, gives nullopt; otherwise the result is the record name of the first match.
std::optional<std::string> real_child_model(const FamilyDesc& family, const Json& data) {
  const auto it = data.is_object() ? data.find(family.tag_key) : data.end();
  if (!data.is_object() || it == data.end()) throw std::out_of_range(std::string(family.tag_key));
  if (!it->is_string()) return std::nullopt;
  const auto& tag = it->get_ref<const std::string&>();
  for (std::uint32_t m = 0; m < family.member_count; ++m) {
    if (tag == family.members[m].tag) return std::string(family.members[m].record->name);
  }
  return std::nullopt;
}

// For an unknown value the tag is read from the held object, and the view points into it, so it
// must not outlive v. No family, or no string tag, gives an empty view.
std::string_view family_tag(const FamilyValue& v) {
  if (!v.family()) return {};
  if (!v.is_unknown()) return v.family()->members[v.index()].tag;
  const Json& object = *static_cast<const Json*>(v.get());
  const auto it = object.is_object() ? object.find(v.family()->tag_key) : object.end();
  if (it != object.end() && it->is_string()) return it->get_ref<const std::string&>();
  return {};
}

const Json* family_unknown(const FamilyValue& v) noexcept {
  return v.is_unknown() ? static_cast<const Json*>(v.get()) : nullptr;
}

// Trees.

namespace {

Json value_to_dict(const TypeDesc& t, const void* v);

// Lists keep their order as arrays, and maps become objects; both recurse through value_to_dict
// for nested items.
Json container_to_dict(const TypeDesc& t, const void* c) {
  const std::size_t n = t.container->size(c);
  if (t.kind == Kind::kList) {
    Json out = Json::array();
    for (std::size_t i = 0; i < n; ++i)
      out.push_back(value_to_dict(*t.item, t.container->at(c, i)));
    return out;
  }
  Json out = Json::object();
  for (std::size_t i = 0; i < n; ++i) {
    out[std::string(t.container->key_at(c, i))] = value_to_dict(*t.item, t.container->at(c, i));
  }
  return out;
}

Json value_to_dict(const TypeDesc& t, const void* v) {
  switch (t.kind) {
    case Kind::kRecord:
      return record_to_dict(*t.record, v);
    case Kind::kFamily:
      // value_of takes a non-const pointer, hence the cast; the family is only read here.
      return family_to_dict(*t.family->value_of(const_cast<void*>(v)));
    case Kind::kList:
    case Kind::kMap:
      return container_to_dict(t, v);
    default:
      return plain_value_to_json(t.kind, v);
  }
}

}  // namespace

Json record_to_dict(const RecordDesc& desc, const void* record) {
  Json out = Json::object();
  for (std::uint32_t i = 0; i < desc.field_count; ++i) {
    const FieldDesc& f = desc.fields[i];
    const void* v = slot_value(f.type->kind, field_slot(desc, record, i));
    // An unset field still appears, as null, so the tree lists every field of the descriptor.
    out[f.name] = v ? value_to_dict(*f.type, v) : Json();
  }
  return out;
}

// A value without a family becomes null, and an unknown member is returned as the object it holds.
Json family_to_dict(const FamilyValue& v) {
  if (!v.family()) return Json();
  if (v.is_unknown()) return *static_cast<const Json*>(v.get());
  return record_to_dict(*v.family()->members[v.index()].record, v.get());
}

// Equality, as equality of the trees: maps compare without order, 5 equals 5.0.

bool json_equal(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) {
    // Numbers are settled before the type comparison below, which would otherwise tell 5 from 5.0.
    if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
    // A negative integer read as unsigned wraps, so -1 would match 18446744073709551615. The sign
    // tests rule that out, while a signed 5 still equals an unsigned 5.
    if (a.is_number_unsigned() || b.is_number_unsigned()) {
      return a.get<std::uint64_t>() == b.get<std::uint64_t>() &&
             (a.is_number_unsigned() || a.get<std::int64_t>() >= 0) &&
             (b.is_number_unsigned() || b.get<std::int64_t>() >= 0);
    }
    return a.get<std::int64_t>() == b.get<std::int64_t>();
  }
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!json_equal(a[i], b[i])) return false;
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
      // With equal sizes, finding each key of a in b is enough; nothing can be left over in b.
      const auto other = b.find(it.key());
      if (other == b.end() || !json_equal(*it, *other)) return false;
    }
    return true;
  }
  return a == b;
}

namespace {

bool values_equal(const TypeDesc& t, const void* a, const void* b);

bool containers_equal(const TypeDesc& t, const void* a, const void* b) {
  const std::size_t n = t.container->size(a);
  if (n != t.container->size(b)) return false;
  if (t.kind == Kind::kList) {
    for (std::size_t i = 0; i < n; ++i) {
      if (!values_equal(*t.item, t.container->at(a, i), t.container->at(b, i))) return false;
    }
    return true;
  }
  // Map entries may be stored in different orders, so each key of a is searched for in b. That
  // takes time in proportion to the square of the size.
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view key = t.container->key_at(a, i);
    std::size_t j = 0;
    while (j < n && t.container->key_at(b, j) != key) ++j;
    if (j == n || !values_equal(*t.item, t.container->at(a, i), t.container->at(b, j))) {
      return false;
    }
  }
  return true;
}

// Both pointers must be non-null and of the kind t describes; records_equal deals with missing
// values before it calls this.
bool values_equal(const TypeDesc& t, const void* a, const void* b) {
  switch (t.kind) {
    case Kind::kStr:
      return *static_cast<const std::string*>(a) == *static_cast<const std::string*>(b);
    case Kind::kInt:
      return *static_cast<const std::int64_t*>(a) == *static_cast<const std::int64_t*>(b);
    case Kind::kFloat:
      return *static_cast<const Number*>(a) == *static_cast<const Number*>(b);
    case Kind::kBool:
      return *static_cast<const bool*>(a) == *static_cast<const bool*>(b);
    case Kind::kDateTime:
      return *static_cast<const DateTime*>(a) == *static_cast<const DateTime*>(b);
    case Kind::kDate:
      return *static_cast<const Date*>(a) == *static_cast<const Date*>(b);
    case Kind::kJson:
      return json_equal(*static_cast<const Json*>(a), *static_cast<const Json*>(b));
    case Kind::kRecord:
      return records_equal(*t.record, a, b);
    case Kind::kFamily:
      return families_equal(*t.family->value_of(const_cast<void*>(a)),
                            *t.family->value_of(const_cast<void*>(b)));
    case Kind::kList:
    case Kind::kMap:
      return containers_equal(t, a, b);
  }
  return false;
}

}  // namespace

// Only the fields are compared. The configuration and the unknown keys in the core do not affect
// the result.
bool records_equal(const RecordDesc& desc, const void* a, const void* b) {
  for (std::uint32_t i = 0; i < desc.field_count; ++i) {
    const Kind k = desc.fields[i].type->kind;
    const void* va = slot_value(k, field_slot(desc, a, i));
    const void* vb = slot_value(k, field_slot(desc, b, i));
    if (!va || !vb) {
      // At least one pointer is null here, so they differ exactly when one side has a value and
      // the other has none.
      if (va != vb) return false;
      continue;
    }
    if (!values_equal(*desc.fields[i].type, va, vb)) return false;
  }
  return true;
}

bool families_equal(const FamilyValue& a, const FamilyValue& b) {
  // An unknown member equals only another unknown member with an equal object; which families they
  // belong to is not considered.
  if (a.is_unknown() || b.is_unknown()) {
    return a.is_unknown() && b.is_unknown() &&
           json_equal(*static_cast<const Json*>(a.get()), *static_cast<const Json*>(b.get()));
  }
  if (!a.family() || !b.family()) return a.family() == b.family();
  // The record descriptors are compared, not the indexes, so the same record held through two
  // families can be equal.
  const RecordDesc* ra = a.family()->members[a.index()].record;
  return ra == b.family()->members[b.index()].record && records_equal(*ra, a.get(), b.get());
}

// Maps of names.

FieldList field_types(const RecordDesc& desc) {
  FieldList out;
  for (std::uint32_t i = 0; i < desc.field_count; ++i) {
    out.emplace_back(desc.fields[i].name, desc.fields[i].type->text);
  }
  return out;
}

// Pairs each field name with its key, in descriptor order; field_types does the same with the type
// text.
FieldList field_keys(const RecordDesc& desc) {
  FieldList out;
  for (std::uint32_t i = 0; i < desc.field_count; ++i) {
    out.emplace_back(desc.fields[i].name, desc.fields[i].key);
  }
  return out;
}

TagMap tag_map(const FamilyDesc& family) {
  TagMap out;
  for (std::uint32_t m = 0; m < family.member_count; ++m) {
    out.emplace_back(family.members[m].tag, family.members[m].record->name);
  }
  return out;
}

// The readable text: the tree in the notation of its keys and values, keys sorted, broken
// across lines where a line would pass 80 columns.

namespace {

constexpr std::size_t kWidth = 80;

std::string quote(const std::string& s) {
  // Double quotes are used only if the text has a single quote and no double one: it's becomes
  // "it's". With both present, single quotes are used and the inner ones are escaped.
  const bool dq = s.find('\'') != std::string::npos && s.find('"') == std::string::npos;
  const char q = dq ? '"' : '\'';
  std::string out(1, q);
  for (const char c : s) {
    if (c == '\\' || c == q) out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + q;
}

std::string repr(const Json& v);

// The pointers refer into object, so the list is valid only while object lives unchanged. Sorting
// makes the text independent of the order in which keys were stored.
std::vector<std::pair<std::string, const Json*>> sorted_items(const Json& object) {
  std::vector<std::pair<std::string, const Json*>> items;
  for (auto it = object.begin(); it != object.end(); ++it) items.emplace_back(it.key(), &*it);
  std::sort(items.begin(), items.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return items;
}

// Writes the whole value on one line in Python notation, such as {'a': None, 'b': [1, True]}.
std::string repr(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null:
      return "None";
    case Json::value_t::boolean:
      return v.get<bool>() ? "True" : "False";
    case Json::value_t::string:
      return quote(v.get_ref<const std::string&>());
    case Json::value_t::number_float:
      return python_float_repr(v.get<double>());
    case Json::value_t::number_integer:
      return std::to_string(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return std::to_string(v.get<std::uint64_t>());
    case Json::value_t::array: {
      std::string out = "[";
      for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + repr(v[i]);
      return out + "]";
    }
    case Json::value_t::object: {
      std::string out = "{";
      bool first = true;
      for (const auto& [k, item] : sorted_items(v)) {
        out += (first ? "" : ", ") + quote(k) + ": " + repr(*item);
        first = false;
      }
      return out + "}";
    }
    default:
      return "<binary>";
  }
}

// indent is the column where this value starts. The one-line form is kept if it ends by column 80;
// scalars and empty containers are never broken, whatever their length.
std::string pformat(const Json& v, std::size_t indent) {
  std::string flat = repr(v);
  if (indent + flat.size() <= kWidth || !(v.is_array() || v.is_object()) || v.empty()) {
    return flat;
  }
  // One more than indent, so that later items line up with the first one behind the bracket.
  const std::string pad(indent + 1, ' ');
  std::string out = v.is_array() ? "[" : "{";
  bool first = true;
  if (v.is_array()) {
    for (const auto& item : v) {
      out += (first ? "" : ",\n" + pad) + pformat(item, indent + 1);
      first = false;
    }
    return out + "]";
  }
  for (const auto& [k, item] : sorted_items(v)) {
    const std::string key = quote(k) + ": ";
    // A nested value starts after its key, so the key's width counts too: at indent 0, 'abc':
    // takes 7 columns with its space, and the value gets indent 8.
    out += (first ? "" : ",\n" + pad) + key + pformat(*item, indent + 1 + key.size());
    first = false;
  }
  return out + "}";
}

}  // namespace

std::string pretty(const Json& tree) { return pformat(tree, 0); }

}  // namespace detail
}  // namespace quorvane_sdk
