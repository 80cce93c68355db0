// Reading the schema document into the generator's model, with its refusals.
#include "schema.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace codegen {
namespace {

namespace fs = std::filesystem;

const std::set<std::string>& reserved_identifiers() {
  static const std::set<std::string> kReserved = {
      // C++ keywords and alternative tokens.
      "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break",
      "case", "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept",
      "const", "consteval", "constexpr", "constinit", "const_cast", "continue", "co_await",
      "co_return", "co_yield", "decltype", "default", "delete", "do", "double", "dynamic_cast",
      "else", "enum", "explicit", "export", "extern", "false", "float", "for", "friend", "goto",
      "if", "inline", "int", "long", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
      "nullptr", "operator", "or", "or_eq", "private", "protected", "public", "register",
      "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
      "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local",
      "throw", "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using",
      "virtual", "void", "volatile", "wchar_t", "while", "xor", "xor_eq",
      // Macros of some platforms' headers (<windows.h>).
      "min", "max", "near", "far", "interface", "small",
      // Members that every record or family declares.
      "descriptor", "openapi_types", "attribute_map", "discriminator", "to_dict", "to_str",
      "unknown_keys", "configuration", "discriminator_value_class_map", "get_real_child_model",
      "from_unknown", "index", "is_unknown", "tag", "unknown_object", "get_if", "holds"};
  return kReserved;
}

std::string ident_of(const std::string& name) {
  if (reserved_identifiers().count(name)) return name + "_";
  return name;
}

// A decimal number as sign, significant digits and the power of ten of the first digit.
struct Decimal {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty for zero
  long exponent = 0;   // value = 0.d1d2... * 10^exponent
};

std::optional<Decimal> parse_decimal(const std::string& text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  std::string digits;
  long point = -1;
  for (; i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.');
       ++i) {
    if (text[i] == '.') {
      if (point >= 0) return std::nullopt;
      point = static_cast<long>(digits.size());
    } else {
      digits += text[i];
    }
  }
  if (digits.empty()) return std::nullopt;
  if (point < 0) point = static_cast<long>(digits.size());
  long exp = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    const char* begin = text.data() + i;
    if (*begin == '+') ++begin;
    auto res = std::from_chars(begin, text.data() + text.size(), exp);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
  } else if (i != text.size()) {
    return std::nullopt;
  }
  std::size_t lead = 0;
  while (lead < digits.size() && digits[lead] == '0') ++lead;
  d.digits = digits.substr(lead);
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  d.exponent = point - static_cast<long>(lead) + exp;
  if (d.digits.empty()) d.negative = false;
  return d;
}

int compare_magnitude(const Decimal& a, const Decimal& b) {
  if (a.digits.empty() || b.digits.empty()) {
    return a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
  }
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  const std::size_t n = std::max(a.digits.size(), b.digits.size());
  for (std::size_t k = 0; k < n; ++k) {
    const char ca = k < a.digits.size() ? a.digits[k] : '0';
    const char cb = k < b.digits.size() ? b.digits[k] : '0';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

int compare_decimal(const Decimal& a, const Decimal& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int m = compare_magnitude(a, b);
  return a.negative ? -m : m;
}

std::string exact_text(double v) {
  // Every double has a finite decimal expansion: at most 309 integer digits and 1074 decimals.
  std::string buf(1600, '\0');
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 1100);
  buf.resize(static_cast<std::size_t>(res.ptr - buf.data()));
  return buf;
}

struct Ctx {
  std::string file;
  std::string record;
  std::string field;
  std::string where() const {
    std::string out = "schema/" + file + ": record " + record;
    if (!field.empty()) out += ", field " + field;
    return out;
  }
};

[[noreturn]] void refuse(const Ctx& c, const std::string& what) {
  throw SchemaError(c.where() + ": " + what);
}

Bound make_bound(const Ctx& c, const YAML::Node& n) {
  Bound b;
  b.text = n.Scalar();
  const auto exact = parse_decimal(b.text);
  if (!exact) refuse(c, "bound '" + b.text + "' is not a decimal number");
  b.nearest = std::strtod(b.text.c_str(), nullptr);
  if (std::isinf(b.nearest)) refuse(c, "bound '" + b.text + "' is beyond the range of a double");
  // A whole-number bound is compared with its exact value (a 309-digit 10^308 is not the
  // nearest double); a decimal one as the double it reads as, so that 0.1 admits 0.1.
  if (b.text.find_first_of(".eE") == std::string::npos) {
    const auto nearest = parse_decimal(exact_text(b.nearest));
    if (!nearest) refuse(c, "bound '" + b.text + "' has no exact decimal expansion");
    b.exact_vs_nearest = compare_decimal(*exact, *nearest);
  }
  return b;
}

std::string yaml_to_json(const YAML::Node& n) {
  switch (n.Type()) {
    case YAML::NodeType::Sequence: {
      std::string out = "[";
      for (std::size_t i = 0; i < n.size(); ++i) out += (i ? ", " : "") + yaml_to_json(n[i]);
      return out + "]";
    }
    case YAML::NodeType::Map: {
      std::string out = "{";
      bool first = true;
      for (const auto& kv : n) {
        out += (first ? "" : ", ") + yaml_to_json(kv.first) + ": " + yaml_to_json(kv.second);
        first = false;
      }
      return out + "}";
    }
    case YAML::NodeType::Scalar: {
      const std::string& s = n.Scalar();
      if (n.Tag() != "!") {
        if (s == "true" || s == "false" || s == "null") return s;
        if (parse_decimal(s)) return s;
      }
      std::string out = "\"";
      for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
      }
      return out + "\"";
    }
    default:
      return "null";
  }
}

class Loader {
 public:
  Document doc;

  void load(const std::string& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".yaml") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    std::ifstream pending(fs::path(dir) / "pending.txt");
    for (std::string line; std::getline(pending, line);) {
      line.erase(0, line.find_first_not_of(" \t"));
      line.erase(line.find_last_not_of(" \t\r") + 1);
      if (!line.empty() && line[0] != '#') doc.pending.insert(line);
    }
    for (const auto& f : files) register_file(f);
    for (std::size_t i = 0; i < doc.records.size(); ++i) {
      Record& r = *doc.records[i];
      if (r.kind == RecordKind::kPlain) parse_plain(r, nodes_[i]);
    }
    for (std::size_t i = 0; i < doc.records.size(); ++i) {
      Record& r = *doc.records[i];
      if (r.kind == RecordKind::kFamily) parse_family(r, nodes_[i]);
    }
    for (const auto& [file, root] : roots_) parse_paths(file, root);
    std::stable_sort(doc.operations.begin(), doc.operations.end(),
                     [](const Operation& a, const Operation& b) {
                       return a.group != b.group ? a.group < b.group : a.id < b.id;
                     });
    check_file_names();
  }

 private:
  std::vector<YAML::Node> nodes_;
  std::vector<std::pair<std::string, YAML::Node>> roots_;

  void parse_paths(const std::string& file, const YAML::Node& root) {
    const YAML::Node paths = root["paths"];
    if (!paths || !paths.IsMap()) return;
    std::set<std::string> ids;
    for (const auto& path_kv : paths) {
      const std::string path = path_kv.first.Scalar();
      for (const auto& verb_kv : path_kv.second) {
        Operation op;
        op.path = path;
        op.method = verb_kv.first.Scalar();
        for (char& ch : op.method)
          ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        const YAML::Node& n = verb_kv.second;
        op.id = n["operationId"] ? n["operationId"].Scalar() : "";
        Ctx c{file, "operation " + (op.id.empty() ? op.method + " " + path : op.id), {}};
        if (op.id.empty()) refuse(c, "no operationId");
        if (!ids.insert(op.id).second) refuse(c, "the operation name repeats");
        if (!n["tags"] || n["tags"].size() != 1) refuse(c, "an operation has exactly one tag");
        op.group = n["tags"][0].Scalar();
        for (const auto& p : n["parameters"]) {
          Parameter param;
          param.key = p["name"].Scalar();
          c.field = param.key;
          param.argument =
              p["x-argument-name"] ? p["x-argument-name"].Scalar() : field_name_from_key(param.key);
          param.in = p["in"].Scalar();
          if (param.in != "path" && param.in != "query")
            refuse(c, "a parameter in '" + param.in + "'");
          param.required = p["required"] && p["required"].as<bool>();
          if (param.in == "path" && !param.required) refuse(c, "a path parameter must be required");
          const YAML::Node& sch = p["schema"];
          const std::string type = sch && sch["type"] ? sch["type"].Scalar() : "string";
          param.prim = type == "integer"   ? Prim::kInt
                       : type == "number"  ? Prim::kFloat
                       : type == "boolean" ? Prim::kBool
                       : type == "array"   ? Prim::kList
                                           : Prim::kStr;
          if (type == "array" && (!sch["items"] || !sch["items"]["type"] ||
                                  sch["items"]["type"].Scalar() != "string")) {
            refuse(c, "a list parameter holds texts");
          }
          if (sch && sch["pattern"]) param.pattern = sch["pattern"].Scalar();
          if (sch && sch["minimum"]) param.minimum = sch["minimum"].as<std::int64_t>();
          if (sch && sch["maximum"]) param.maximum = sch["maximum"].as<std::int64_t>();
          if (sch && sch["minLength"]) param.min_length = sch["minLength"].as<std::int64_t>();
          if (p["x-default"]) param.default_text = p["x-default"].Scalar();
          op.parameters.push_back(std::move(param));
        }
        c.field.clear();
        if (const YAML::Node rb = n["requestBody"]) {
          op.body_required = rb["required"] && rb["required"].as<bool>();
          for (const auto& ct : rb["content"]) {
            op.request_types.push_back(ct.first.Scalar());
            if (!op.body && ct.second["schema"]) {
              const Type t = parse_type(c, ct.second["schema"]);
              if (!t.ref) refuse(c, "the body must be a record");
              op.body = t.ref;
            }
          }
          if (!op.body) refuse(c, "a request body without a record schema");
          op.body_argument = snake_case(op.body->name);
        }
        const YAML::Node responses = n["responses"];
        if (!responses || responses.size() == 0) refuse(c, "no responses");
        const YAML::Node ok = responses.begin()->second;
        for (const auto& ct : ok["content"]) {
          op.response_types.push_back(ct.first.Scalar());
          if (!op.response && ct.second && ct.second["schema"]) {
            op.response = parse_type(c, ct.second["schema"]);
          }
        }
        doc.operations.push_back(std::move(op));
      }
    }
  }

  void register_file(const fs::path& path) {
    const std::string file = path.filename().string();
    YAML::Node root;
    try {
      root = YAML::LoadFile(path.string());
    } catch (const YAML::Exception& e) {
      throw SchemaError("schema/" + file + ": " + e.what());
    }
    roots_.emplace_back(file, root);
    const YAML::Node schemas = root["components"]["schemas"];
    if (!schemas) return;
    for (const auto& kv : schemas) {
      auto r = std::make_unique<Record>();
      r->name = kv.first.Scalar();
      r->file = file;
      r->snake = snake_case(r->name);
      const Ctx c{file, r->name, {}};
      if (auto it = doc.by_name.find(r->name); it != doc.by_name.end()) {
        refuse(c, "the name repeats (first in schema/" + it->second->file + ")");
      }
      const YAML::Node& n = kv.second;
      if (!n.IsMap()) refuse(c, "a schema must be a map");
      if (n["description"]) r->description = n["description"].Scalar();
      const std::string type = n["type"] ? n["type"].Scalar() : "";
      if (n["oneOf"] || n["discriminator"]) {
        r->kind = RecordKind::kFamily;
      } else if (n["x-any-value"] && n["x-any-value"].as<bool>()) {
        r->kind = RecordKind::kAny;
      } else if (type == "string" && n["enum"]) {
        r->kind = RecordKind::kEnumeration;
        for (const auto& v : n["enum"]) r->enum_values.push_back(v.Scalar());
      } else if (type == "object" || n["properties"]) {
        r->kind = RecordKind::kPlain;
      } else {
        refuse(c,
               "neither a record (type: object), a family (oneOf), an enumeration nor an "
               "any-value record");
      }
      doc.by_name.emplace(r->name, r.get());
      doc.records.push_back(std::move(r));
      nodes_.push_back(n);
    }
  }

  Type resolve(const Ctx& c, const std::string& ref) {
    const std::size_t hash = ref.find('#');
    const std::string prefix = "/components/schemas/";
    if (hash == std::string::npos || ref.compare(hash + 1, prefix.size(), prefix) != 0) {
      refuse(c, "reference '" + ref + "' is not of the form [file]#/components/schemas/Name");
    }
    const std::string file = hash == 0 ? c.file : ref.substr(0, hash);
    const std::string name = ref.substr(hash + 1 + prefix.size());
    Type t;
    t.text = name;
    const auto it = doc.by_name.find(name);
    if (it == doc.by_name.end()) {
      if (!doc.pending.count(name)) refuse(c, "unresolved reference '" + ref + "'");
      ++doc.pending_used;
      t.prim = Prim::kJson;
      return t;
    }
    const Record& target = *it->second;
    if (target.file != file) {
      refuse(c, "reference '" + ref + "' names schema/" + file + ", but " + name +
                    " is in schema/" + target.file);
    }
    switch (target.kind) {
      case RecordKind::kEnumeration:
        t.prim = Prim::kStr;
        t.enumeration = name;
        break;
      case RecordKind::kAny:
        t.prim = Prim::kJson;
        break;
      default:
        t.prim = Prim::kRef;
        t.ref = &target;
    }
    return t;
  }

  Type parse_type(const Ctx& c, const YAML::Node& n) {
    if (!n || n.IsNull()) {
      Type t;
      t.text = "object";
      return t;
    }
    if (!n.IsMap()) refuse(c, "a field's schema must be a map");
    if (n["$ref"]) return resolve(c, n["$ref"].Scalar());
    if (n["allOf"] && n["allOf"].size() == 1 && n["allOf"][0]["$ref"]) {
      return resolve(c, n["allOf"][0]["$ref"].Scalar());
    }
    if (n["x-enumeration"]) {
      const std::string name = n["x-enumeration"].Scalar();
      const auto it = doc.by_name.find(name);
      if (it == doc.by_name.end() && !doc.pending.count(name)) {
        refuse(c, "x-enumeration names '" + name + "', which is not described");
      }
      if (it != doc.by_name.end() && it->second->kind != RecordKind::kEnumeration) {
        refuse(c, "x-enumeration names '" + name + "', which is not an enumeration record");
      }
      Type t;
      t.prim = Prim::kStr;
      t.text = name;
      t.enumeration = name;
      return t;
    }
    const std::string type = n["type"] ? n["type"].Scalar() : "";
    Type t;
    if (type == "string") {
      const std::string format = n["format"] ? n["format"].Scalar() : "";
      t.prim = format == "date-time" ? Prim::kDateTime
               : format == "date"    ? Prim::kDate
                                     : Prim::kStr;
      t.text = format == "date-time" ? "datetime" : format == "date" ? "date" : "str";
    } else if (type == "integer") {
      t.prim = Prim::kInt;
      t.text = "int";
    } else if (type == "number") {
      t.prim = Prim::kFloat;
      t.text = "float";
    } else if (type == "boolean") {
      t.prim = Prim::kBool;
      t.text = "bool";
    } else if (type == "array") {
      if (!n["items"]) refuse(c, "an array without items");
      t.prim = Prim::kList;
      t.item = std::make_shared<Type>(parse_type(c, n["items"]));
      t.text = "list[" + t.item->text + "]";
    } else if (type == "object" && n["additionalProperties"] && n["additionalProperties"].IsMap()) {
      t.prim = Prim::kMap;
      t.item = std::make_shared<Type>(parse_type(c, n["additionalProperties"]));
      t.text = "dict(str, " + t.item->text + ")";
    } else if (type == "object" || type.empty()) {
      if (n["properties"]) refuse(c, "an inline record; describe it as a schema of its own");
      t.prim = Prim::kJson;
      t.text = "object";
    } else {
      refuse(c, "unknown type '" + type + "'");
    }
    return t;
  }

  void parse_checks(const Ctx& c, const YAML::Node& n, Field& f) {
    auto enum_of = [&](const YAML::Node& e, Prim prim) {
      for (const auto& v : e) {
        if (prim == Prim::kInt || prim == Prim::kFloat) {
          std::int64_t i = 0;
          const std::string& s = v.Scalar();
          auto res = std::from_chars(s.data(), s.data() + s.size(), i);
          if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
            refuse(c, "allowed value '" + s + "' is not a whole number");
          }
          f.enum_ints.push_back(i);
        } else {
          f.enum_texts.push_back(v.Scalar());
        }
      }
    };
    if (n["enum"]) enum_of(n["enum"], f.type.prim);
    if (f.type.prim == Prim::kList && n["items"] && n["items"]["enum"]) {
      enum_of(n["items"]["enum"], f.type.item->prim);
      f.enum_on_items = true;
    }
    if (n["minimum"]) f.minimum = make_bound(c, n["minimum"]);
    if (n["maximum"]) f.maximum = make_bound(c, n["maximum"]);
    if (n["exclusiveMinimum"]) {
      f.exclusive_minimum = n["exclusiveMinimum"].as<bool>();
      if (!f.minimum) refuse(c, "exclusiveMinimum without minimum");
    }
    if (n["exclusiveMaximum"]) refuse(c, "an exclusive maximum, which the records never have");
    if (n["maxLength"]) f.max_length = n["maxLength"].as<std::int64_t>();
    if (n["minLength"]) f.min_length = n["minLength"].as<std::int64_t>();
    if (n["pattern"]) f.pattern = n["pattern"].Scalar();
  }

  void parse_plain(Record& r, const YAML::Node& n) {
    std::set<std::string> names;
    for (const auto& kv : n["properties"]) {
      Field f;
      f.key = kv.first.Scalar();
      Ctx c{r.file, r.name, f.key};
      const YAML::Node& p = kv.second;
      f.name = p && p.IsMap() && p["x-field-name"] ? p["x-field-name"].Scalar()
                                                   : field_name_from_key(f.key);
      f.ident = ident_of(f.name);
      if (!names.insert(f.name).second) refuse(c, "the field name '" + f.name + "' repeats");
      f.type = parse_type(c, p);
      if (p && p.IsMap()) {
        f.required = p["x-required"] && p["x-required"].as<bool>();
        if (p["default"]) {
          const YAML::Node& d = p["default"];
          const bool scalar_kind = f.type.prim == Prim::kStr || f.type.prim == Prim::kInt ||
                                   f.type.prim == Prim::kFloat || f.type.prim == Prim::kBool;
          if (scalar_kind && d.IsScalar()) {
            f.default_text = d.Scalar();
          } else {
            f.default_text = yaml_to_json(d);
            f.default_is_json = true;
          }
        }
        parse_checks(c, p, f);
      }
      r.fields.push_back(std::move(f));
    }
  }

  void parse_family(Record& r, const YAML::Node& n) {
    const Ctx c{r.file, r.name, {}};
    const YAML::Node d = n["discriminator"];
    if (!d || !d["propertyName"]) refuse(c, "a family without discriminator.propertyName");
    r.tag_key = d["propertyName"].Scalar();
    r.tag_field = field_name_from_key(r.tag_key);
    if (!d["mapping"] || d["mapping"].size() == 0) refuse(c, "the tag map is empty");
    std::set<std::string> tags;
    for (const auto& kv : d["mapping"]) {
      const std::string tag = kv.first.Scalar();
      if (!tags.insert(tag).second) refuse(c, "tag '" + tag + "' repeats");
      const Type t = resolve(c, kv.second.Scalar());
      if (!t.ref || t.ref->kind != RecordKind::kPlain) {
        refuse(c, "member '" + t.text + "' of tag '" + tag + "' is not a described plain record");
      }
      r.members.push_back(Member{tag, t.ref});
    }
    for (const Member& m : r.members) {
      bool has_tag = false;
      for (const Field& f : m.record->fields) {
        has_tag = has_tag || f.key == r.tag_key;
        auto same = std::find_if(r.fields.begin(), r.fields.end(),
                                 [&](const Field& g) { return g.name == f.name; });
        if (same == r.fields.end()) {
          r.fields.push_back(f);
        } else {
          *same = f;
        }
      }
      if (!has_tag) {
        refuse(c, "member " + m.record->name + " has no field for the tag key '" + r.tag_key + "'");
      }
    }
    // The superset's tag defaults to the default member's tag.
    for (Field& f : r.fields) {
      if (f.key == r.tag_key) f.default_text = r.members.back().tag;
    }
  }

  void check_file_names() {
    std::map<std::string, const Record*> seen;
    for (const auto& r : doc.records) {
      std::string folded = r->snake;
      std::transform(folded.begin(), folded.end(), folded.begin(),
                     [](unsigned char ch) { return std::tolower(ch); });
      auto [it, fresh] = seen.emplace(folded, r.get());
      if (!fresh) {
        throw SchemaError("schema/" + r->file + ": record " + r->name + ": its file name " +
                          r->snake + ".h clashes with that of " + it->second->name);
      }
    }
  }
};

}  // namespace

std::string field_name_from_key(const std::string& key) {
  if (key == "global" || key == "class" || key == "from" || key == "self") return "_" + key;
  std::string k = key;
  if (!k.empty() && k[0] == '_') k.erase(0, 1);
  std::string out;
  for (std::size_t i = 0; i < k.size(); ++i) {
    const char ch = k[i];
    const bool upper = std::isupper(static_cast<unsigned char>(ch));
    if (upper && i > 0) {
      const char prev = k[i - 1];
      const bool prev_lower_or_digit = std::islower(static_cast<unsigned char>(prev)) ||
                                       std::isdigit(static_cast<unsigned char>(prev));
      const bool acronym_end = std::isupper(static_cast<unsigned char>(prev)) && i + 1 < k.size() &&
                               std::islower(static_cast<unsigned char>(k[i + 1]));
      if (prev_lower_or_digit || acronym_end) out += '_';
    }
    out += ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return out;
}

std::string snake_case(const std::string& name) { return field_name_from_key(name); }

Document load_schema(const std::string& dir) {
  Loader l;
  l.load(dir);
  return std::move(l.doc);
}

}  // namespace codegen
