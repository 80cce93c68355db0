// The encoder: records to JSON text and to JSON-ready trees, keyed by JSON keys, unset fields
// left out, undeclared keys of decoded records written back after the record's own fields.
#include <cmath>

#include "codec/codec_internal.h"
#include "quorvane_sdk/exceptions.h"
#include "records/runtime.h"
#include "records/slots.h"

namespace quorvane_sdk::detail {
namespace {

// Whether a set field of the record is written under `key`: its value wins over a value of the
// same key kept from decoding.
bool writes_key(const RecordDesc& d, const void* record, std::string_view key) {
  for (std::uint32_t i = 0; i < d.field_count; ++i) {
    if (d.fields[i].key == key) return slot_value(d.fields[i].type->kind, field_slot(d, record, i));
  }
  return false;
}

void encode_record(const RecordDesc& d, const void* record, JsonWriter& w) {
  std::string& out = w.out();
  out += '{';
  bool first = true;
  for (std::uint32_t i = 0; i < d.field_count; ++i) {
    const FieldDesc& f = d.fields[i];
    const void* v = slot_value(f.type->kind, field_slot(d, record, i));
    if (!v) continue;
    if (!first) out += ", ";
    first = false;
    out += '"';
    out += f.key;  // keys are ASCII without quotes or backslashes
    out += "\": ";
    encode_value(*f.type, v, w, f.name);
  }
  if (const Json* extra = record_unknown_keys(*d.core_of(const_cast<void*>(record)))) {
    for (auto it = extra->begin(); it != extra->end(); ++it) {
      if (writes_key(d, record, it.key())) continue;
      if (!first) out += ", ";
      first = false;
      w.string(it.key());
      out += ": ";
      w.json(*it);
    }
  }
  out += '}';
}

Json sanitize_record(const RecordDesc& d, const void* record, bool finite) {
  Json out = Json::object();
  for (std::uint32_t i = 0; i < d.field_count; ++i) {
    const FieldDesc& f = d.fields[i];
    const void* v = slot_value(f.type->kind, field_slot(d, record, i));
    if (v) out[f.key] = sanitize_value(*f.type, v, f.name, finite);
  }
  if (const Json* extra = record_unknown_keys(*d.core_of(const_cast<void*>(record)))) {
    for (auto it = extra->begin(); it != extra->end(); ++it) {
      if (!writes_key(d, record, it.key())) out[it.key()] = *it;
    }
  }
  return out;
}

}  // namespace

Json plain_value_to_json(Kind kind, const void* v) {
  switch (kind) {
    case Kind::kStr:
      return *static_cast<const std::string*>(v);
    case Kind::kInt:
      return *static_cast<const std::int64_t*>(v);
    case Kind::kFloat: {
      const Number& n = *static_cast<const Number*>(v);
      return n.is_whole() ? Json(n.whole_value()) : Json(n.value());
    }
    case Kind::kBool:
      return *static_cast<const bool*>(v);
    case Kind::kDateTime:
      return format_datetime(*static_cast<const DateTime*>(v));
    case Kind::kDate:
      return format_date(*static_cast<const Date*>(v));
    case Kind::kJson:
      return *static_cast<const Json*>(v);
    default:
      return Json();
  }
}

void encode_value(const TypeDesc& t, const void* v, JsonWriter& w, std::string_view subject) {
  switch (t.kind) {
    case Kind::kStr:
      w.string(*static_cast<const std::string*>(v));
      break;
    case Kind::kInt:
      w.integer(*static_cast<const std::int64_t*>(v));
      break;
    case Kind::kFloat:
      w.number(*static_cast<const Number*>(v), subject);
      break;
    case Kind::kBool:
      w.boolean(*static_cast<const bool*>(v));
      break;
    case Kind::kDateTime:
      w.string(format_datetime(*static_cast<const DateTime*>(v)));
      break;
    case Kind::kDate:
      w.string(format_date(*static_cast<const Date*>(v)));
      break;
    case Kind::kJson:
      w.json(*static_cast<const Json*>(v));
      break;
    case Kind::kRecord:
      encode_record(*t.record, v, w);
      break;
    case Kind::kFamily: {
      const FamilyValue& fv = *t.family->value_of(const_cast<void*>(v));
      if (fv.is_unknown()) {
        w.json(*static_cast<const Json*>(fv.get()));
      } else if (fv.family()) {
        encode_record(*fv.family()->members[fv.index()].record, fv.get(), w);
      } else {
        w.null();
      }
      break;
    }
    case Kind::kList:
    case Kind::kMap: {
      const std::size_t n = t.container->size(v);
      const bool list = t.kind == Kind::kList;
      w.out() += list ? '[' : '{';
      for (std::size_t i = 0; i < n; ++i) {
        if (i) w.out() += ", ";
        if (!list) {
          w.string(t.container->key_at(v, i));
          w.out() += ": ";
        }
        encode_value(*t.item, t.container->at(v, i), w, subject);
      }
      w.out() += list ? ']' : '}';
      break;
    }
  }
}

Json sanitize_value(const TypeDesc& t, const void* v, std::string_view subject, bool finite) {
  switch (t.kind) {
    case Kind::kFloat: {
      const Number& n = *static_cast<const Number*>(v);
      if (finite && !n.is_whole()) check_finite(n.value(), subject);
      return plain_value_to_json(t.kind, v);
    }
    case Kind::kRecord:
      return sanitize_record(*t.record, v, finite);
    case Kind::kFamily: {
      const FamilyValue& fv = *t.family->value_of(const_cast<void*>(v));
      if (fv.is_unknown()) return *static_cast<const Json*>(fv.get());
      if (!fv.family()) return Json();
      return sanitize_record(*fv.family()->members[fv.index()].record, fv.get(), finite);
    }
    case Kind::kList: {
      Json out = Json::array();
      const std::size_t n = t.container->size(v);
      for (std::size_t i = 0; i < n; ++i) {
        out.push_back(sanitize_value(*t.item, t.container->at(v, i), subject, finite));
      }
      return out;
    }
    case Kind::kMap: {
      Json out = Json::object();
      const std::size_t n = t.container->size(v);
      for (std::size_t i = 0; i < n; ++i) {
        out[std::string(t.container->key_at(v, i))] =
            sanitize_value(*t.item, t.container->at(v, i), subject, finite);
      }
      return out;
    }
    default:
      return plain_value_to_json(t.kind, v);
  }
}

}  // namespace quorvane_sdk::detail
