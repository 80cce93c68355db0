// Round trips over the whole schema, from documents that the descriptor tables describe: every
// member of every family with its fields filled, by itself and in each slot that holds the
// family; each family's unknown and missing tag; every plain record filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "models_internal.h"
#include "quorvane_sdk/codec.h"
#include "records/owned_value.h"
#include "records/record_test_support.h"
#include "records/runtime.h"
#include "records/slots.h"

namespace quorvane_sdk::detail {
namespace {

using ::quorvane_sdk::testing::decode_as_deserialize;
using ::quorvane_sdk::testing::OwnedValue;
using ::quorvane_sdk::testing::request_text;
using ::quorvane_sdk::testing::values_equal;

// Every family and every record of the schema, from the generated descriptor declarations.
#define QUORVANE_FAMILY(Name) &models::internal::kFD_##Name,
#define QUORVANE_RECORD(Name)
const FamilyDesc* const kEveryFamily[] = {
#include "every_descriptor.inc"
};
#undef QUORVANE_FAMILY
#undef QUORVANE_RECORD
#define QUORVANE_FAMILY(Name)
#define QUORVANE_RECORD(Name) &models::internal::kRD_##Name,
const RecordDesc* const kEveryRecord[] = {
#include "every_descriptor.inc"
};
#undef QUORVANE_FAMILY
#undef QUORVANE_RECORD

// Nesting below a document's own record; deeper records and families are left out (each has
// documents of its own).
constexpr int kDepth = 4;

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

std::string first_difference(const std::string& got, const std::string& want) {
  std::size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  const std::size_t from = i < 40 ? 0 : i - 40;
  return "at " + std::to_string(i) + ": wrote ..." + got.substr(from, 100) + "... for ..." +
         want.substr(from, 100) + "...";
}

// Finds, in a decoded value, the family whose member a document put there; null when absent.
using Locate = std::function<const FamilyValue*(const void* decoded)>;

// The faults of one document's round trip as a value of `t`; none when it comes back as it
// went. With `locate`, the family it finds must hold member `member`, or, without one, the
// object as given under a tag that the family does not know.
std::vector<std::string> round_trip(const TypeDesc& t, const std::string& text,
                                    const Locate& locate, std::optional<std::size_t> member) try {
  std::vector<std::string> faults;
  std::optional<OwnedValue> first;
  if (member) {
    // The first read takes the parser's path without a copy, the second the one with. The
    // on-demand reader must take every document of known members itself, without falling back.
    std::string padded = text;
    padded.reserve(text.size() + 64);
    first.emplace(t);
    if (decode_any_text(t, padded, padded.capacity(), first->get(), true) != DecodeResult::kValue) {
      return {"not decoded on demand"};
    }
  } else {
    decode_as_deserialize(t, text, first);
  }
  if (locate) {
    const FamilyValue* held = locate(first->get());
    if (!held) {
      faults.push_back("the slot was left empty");
    } else if (member && held->index() != *member) {
      faults.push_back("decoded to member " + std::to_string(held->index()));
    } else if (!member && !held->is_unknown()) {
      faults.push_back("an unknown tag decoded to member " + std::to_string(held->index()));
    }
  }
  if (member) find_strays(t, first->get(), "", faults);
  const std::string written = encode_any(t, first->get());
  if (written != text) faults.push_back("encoded text differs " + first_difference(written, text));
  OwnedValue second(t);
  if (decode_any_text(t, written, 0, second.get(), false) != DecodeResult::kValue) {
    faults.push_back("not decoded by the DOM path");
  } else if (!values_equal(t, first->get(), second.get())) {
    faults.push_back("decoded again, not equal");
  }
  return faults;
} catch (const std::exception& e) {
  return {std::string("failed: ") + e.what()};
}

// The faults of many documents, and how many documents there were.
struct Findings {
  std::vector<std::string> faults;
  std::size_t documents = 0;

  void add(const std::string& where, const std::vector<std::string>& found) {
    ++documents;
    for (const auto& f : found) faults.push_back(where + ": " + f);
  }
  std::string report() const {
    std::string out = std::to_string(faults.size()) + " faults, the first:\n";
    for (std::size_t i = 0; i < faults.size() && i < 40; ++i) out += faults[i] + "\n";
    return out;
  }
};

// Reports the number of documents to CTest's output and the test's XML record.
void report_documents(const char* what, std::size_t n) {
  ::testing::Test::RecordProperty(what, static_cast<int>(n));
  std::printf("[ checked  ] %zu %s\n", n, what);
}

// A record field that holds a family, directly or as the items of a list or map.
struct Slot {
  const RecordDesc* record;
  std::uint32_t field;
};

const TypeDesc& innermost(const TypeDesc& t) {
  return t.kind == Kind::kList || t.kind == Kind::kMap ? innermost(*t.item) : t;
}

// The slots of every record, by the family they hold.
std::map<const FamilyDesc*, std::vector<Slot>> slots_by_family() {
  std::map<const FamilyDesc*, std::vector<Slot>> out;
  for (const RecordDesc* r : kEveryRecord) {
    for (std::uint32_t i = 0; i < r->field_count; ++i) {
      const TypeDesc& t = innermost(*r->fields[i].type);
      if (t.kind == Kind::kFamily) out[t.family].push_back({r, i});
    }
  }
  return out;
}

// `item` as the value of a field of type `t`: itself, or the one item of a list or map.
Json wrapped(const TypeDesc& t, Json item) {
  if (t.kind == Kind::kList) return Json::array({wrapped(*t.item, std::move(item))});
  if (t.kind == Kind::kMap) return Json({{"key", wrapped(*t.item, std::move(item))}});
  return item;
}

// The family value in a decoded record's slot (its first item for a list or map).
const FamilyValue* family_in_slot(const Slot& s, const void* record) {
  const TypeDesc* t = s.record->fields[s.field].type;
  const void* v = slot_value(t->kind, field_slot(*s.record, record, s.field));
  while (v && (t->kind == Kind::kList || t->kind == Kind::kMap)) {
    v = t->container->size(v) ? t->container->at(v, 0) : nullptr;
    t = t->item;
  }
  return v ? t->family->value_of(const_cast<void*>(v)) : nullptr;
}

std::string member_name(const FamilyDesc& family, std::size_t m) {
  return std::string(family.name) + " " + std::string(family.members[m].tag) + " (" +
         family.members[m].record->name + ")";
}

TEST(RoundTripTest, EveryMemberOfEveryFamilyByItselfAndInEachSlotThatHoldsIt) {
  // The tables are read from the generated declarations; a short count means a misread.
  EXPECT_EQ(std::size(kEveryFamily), 473u);
  const auto slots = slots_by_family();
  Findings findings;
  for (const FamilyDesc* family : kEveryFamily) {
    const Locate itself = [family](const void* v) {
      return family->value_of(const_cast<void*>(v));
    };
    for (std::size_t m = 0; m < family->member_count; ++m) {
      const RecordDesc& member = *family->members[m].record;
      for (std::size_t v = 0; v < variants(member); ++v) {
        findings.add(
            member_name(*family, m) + " variant " + std::to_string(v),
            round_trip(*family->type, request_text(sample_record(member, family, m, v, kDepth)),
                       itself, m));
      }
    }
    const auto held = slots.find(family);
    if (held == slots.end()) continue;
    for (const Slot& slot : held->second) {
      const FieldDesc& field = slot.record->fields[slot.field];
      const Locate in_slot = [slot](const void* v) { return family_in_slot(slot, v); };
      for (std::size_t m = 0; m < family->member_count; ++m) {
        // The holder with its own scalars, and the member in the slot.
        Json holder = sample_record(*slot.record, nullptr, 0, 0, 1);
        holder[std::string(field.key)] =
            wrapped(*field.type, sample_record(*family->members[m].record, family, m, 0, kDepth));
        findings.add(member_name(*family, m) + " in " + slot.record->name + "." + field.name,
                     round_trip(*slot.record->type, request_text(holder), in_slot,
                                std::optional<std::size_t>(m)));
      }
    }
  }
  report_documents("family documents", findings.documents);
  EXPECT_TRUE(findings.faults.empty()) << findings.report();
}

TEST(RoundTripTest, EveryRecordFilled) {
  EXPECT_EQ(std::size(kEveryRecord), 1127u);
  Findings findings;
  for (const RecordDesc* record : kEveryRecord) {
    for (std::size_t v = 0; v < variants(*record); ++v) {
      findings.add(
          std::string(record->name) + " variant " + std::to_string(v),
          round_trip(*record->type, request_text(sample_record(*record, nullptr, 0, v, kDepth)),
                     nullptr, 0));
    }
  }
  report_documents("record documents", findings.documents);
  EXPECT_TRUE(findings.faults.empty()) << findings.report();
}

// The decoder gives a record read on demand the defaults that its mask of defaulted fields names:
// the mask names exactly the fields that have a default, in every record and union record.
TEST(RoundTripTest, EveryDefaultedFieldMaskNamesTheFieldsWithDefaults) {
  std::vector<const RecordDesc*> records(std::begin(kEveryRecord), std::end(kEveryRecord));
  for (const FamilyDesc* family : kEveryFamily) records.push_back(family->superset);
  std::vector<std::string> faults;
  for (const RecordDesc* record : records) {
    std::uint64_t expected = 0;
    for (std::uint32_t i = 0; i < record->field_count && i < 64; ++i) {
      if (record->fields[i].def) expected |= std::uint64_t{1} << i;
    }
    if (record->defaulted != expected) faults.push_back(record->name);
  }
  EXPECT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
}

// What decoding `text` as `t` fails with, or "decoded".
std::string decode_failure(const TypeDesc& t, const std::string& text) {
  try {
    std::optional<OwnedValue> value;
    decode_as_deserialize(t, text, value);
    return "decoded";
  } catch (const std::out_of_range& e) {
    return std::string("out_of_range: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("other failure: ") + e.what();
  }
}

TEST(RoundTripTest, EveryFamilyKeepsAnUnknownTagAndRefusesAMissingOne) {
  Findings findings;
  for (const FamilyDesc* family : kEveryFamily) {
    const std::string key = Json(std::string(family->tag_key)).dump();
    const Locate itself = [family](const void* v) {
      return family->value_of(const_cast<void*>(v));
    };
    findings.add(std::string(family->name) + " unknown tag",
                 round_trip(*family->type,
                            "{" + key + R"(: "NOT_A_MEMBER", "undeclared": [1, {"a": null}]})",
                            itself, std::nullopt));
    const std::string got = decode_failure(*family->type, R"({"undeclared": 1})");
    findings.add(std::string(family->name) + " missing tag",
                 got == "out_of_range: " + std::string(family->tag_key)
                     ? std::vector<std::string>{}
                     : std::vector<std::string>{got});
  }
  report_documents("unknown and missing tag documents", findings.documents);
  EXPECT_TRUE(findings.faults.empty()) << findings.report();
}

// Members whose tag the caller may leave unset: a new shape animation carries none.
constexpr std::string_view kOptionalTags[] = {"ShapeAnimationOutputSettings"};

TEST(RoundTripTest, MembersCarryTheirTagAsTheirTagFieldDefault) {
  std::vector<std::string> faults;
  for (const FamilyDesc* family : kEveryFamily) {
    for (std::size_t m = 0; m < family->member_count; ++m) {
      const RecordDesc& member = *family->members[m].record;
      const FieldDesc* tag = nullptr;
      for (std::uint32_t i = 0; i < member.field_count; ++i) {
        if (member.fields[i].key == family->tag_key) tag = &member.fields[i];
      }
      const std::string where = member_name(*family, m);
      if (!tag) {
        faults.push_back(where + " has no field \"" + std::string(family->tag_key) + "\"");
      } else if (std::find(std::begin(kOptionalTags), std::end(kOptionalTags), member.name) !=
                 std::end(kOptionalTags)) {
        if (tag->type->kind != Kind::kStr || tag->required) {
          faults.push_back(where + "." + tag->name + " is not optional text");
        }
      } else if (tag->type->kind != Kind::kStr || !tag->required || !tag->def || !tag->def->text ||
                 std::string_view(tag->def->text) != family->members[m].tag) {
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
