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

// Turns the YAML files of a schema folder into one Document, and stops with a SchemaError at the
// first thing it refuses. load_schema runs a Loader, which works in passes: it registers the
// records of all files by name, then fills in the plain records, then the families built from
// them, then the operations, and last compares file names. The passes share doc and the YAML nodes
// kept beside it. Later passes look up what earlier ones stored, so their order matters. The free
// helpers check scalars, compare decimals exactly and derive C++ names.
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

// Keeps a name usable in C++ by adding an underscore to a reserved one: "class" becomes "class_".
// The result may equal another name; parse_plain catches that clash for fields, parse_operation
// for arguments.
std::string ident_of(const std::string& name) {
  if (reserved_identifiers().count(name)) return name + "_";
  return name;
}

// "_id" and "a1" pass; "1a", "a-b", "_Id", "__id" and an empty name do not. Reserved words pass
// here, so callers refuse them or send them through ident_of.
bool is_identifier(const std::string& s) {
  if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
  for (const char ch : s) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
  }
  // Names that begin with two underscores, or with an underscore and a capital, are where the
  // compiler's own macros live.
  return !(s[0] == '_' && s.size() > 1 &&
           (s[1] == '_' || std::isupper(static_cast<unsigned char>(s[1]))));
}

// The encoder writes keys as they are: printable ASCII without quotes or backslashes.
bool needs_escaping(const std::string& key) {
  return std::any_of(key.begin(), key.end(), [](char ch) {
    const auto u = static_cast<unsigned char>(ch);
    return u < 0x20 || u >= 0x7f || ch == '"' || ch == '\\';
  });
}

using Keywords = std::initializer_list<std::string_view>;

bool listed(Keywords list, std::string_view k) {
  return std::find(list.begin(), list.end(), k) != list.end();
}

// Keywords that describe a type wherever a schema stands.
const Keywords kTypeKeywords = {
    "type", "format", "$ref", "allOf", "items", "additionalProperties", "description"};
// Keywords of a record's field besides its type: its rules and extensions.
const Keywords kFieldKeywords = {"enum",       "minimum",      "maximum",      "exclusiveMinimum",
                                 "minLength",  "maxLength",    "pattern",      "default",
                                 "x-required", "x-field-name", "x-enumeration"};
const Keywords kItemKeywords = {"enum"};

// A decimal number as sign, significant digits and the power of ten of the first digit.
struct Decimal {
  // Stays false for zero, so that "-0" and "0" compare equal.
  bool negative = false;
  std::string digits;  // no leading or trailing zeros; empty for zero
  // Example: 120.5 is held as digits "1205" with exponent 3, since 0.1205 * 10^3 = 120.5. As the
  // first digit is not zero, a larger exponent means a larger magnitude.
  long exponent = 0;   // value = 0.d1d2... * 10^exponent
};

// Works on the text without going through a double, so no digit is lost. For "0.05" the digits are
// "005" with the point after one; two leading zeros go, leaving "5" with exponent 1 - 2 = -1,
// which is 0.5 * 10^-1. Text without digits, with a second point or with anything left over gives
// nullopt.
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
    // std::from_chars takes a minus but no plus, so the plus of "1e+5" is stepped over. For a text
    // that ends in "e", begin points at the string's closing NUL and from_chars then fails.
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
  // Each stripped leading zero moves the first digit one place down. Stripped trailing zeros
  // change nothing, as the exponent counts from the front.
  d.exponent = point - static_cast<long>(lead) + exp;
  if (d.digits.empty()) d.negative = false;
  return d;
}

// Compares sizes without signs. Zero is settled first because it has no leading digit to give its
// exponent a meaning.
int compare_magnitude(const Decimal& a, const Decimal& b) {
  if (a.digits.empty() || b.digits.empty()) {
    return a.digits.empty() ? (b.digits.empty() ? 0 : -1) : 1;
  }
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  const std::size_t n = std::max(a.digits.size(), b.digits.size());
  // The shorter number is read as if padded with zeros, so "12" against "125" at one exponent
  // differs at the third digit, 0 against 5.
  for (std::size_t k = 0; k < n; ++k) {
    const char ca = k < a.digits.size() ? a.digits[k] : '0';
    const char cb = k < b.digits.size() ? b.digits[k] : '0';
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// Between two negatives the larger magnitude is the smaller number, so the result flips: -3
// against -2 gives -1.
int compare_decimal(const Decimal& a, const Decimal& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  const int m = compare_magnitude(a, b);
  return a.negative ? -m : m;
}

std::string exact_text(double v) {
  // Every double has a finite decimal expansion: at most 309 integer digits and 1074 decimals.
  std::string buf(1600, '\0');
  // Sign, 309 digits, point and 1100 decimals make 1411 characters, which fit in the 1600 of buf.
  // The trailing zeros do no harm, as parse_decimal drops them.
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, 1100);
  buf.resize(static_cast<std::size_t>(res.ptr - buf.data()));
  return buf;
}

// Says where in the schema the loader stands, for the refusal messages. An empty field means the
// record as a whole; parse_operation puts the operation's name in record.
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

// Ends the load by throwing, so a check can stand alone before the code that relies on it, with no
// return or else. It is also why no partly read document leaves load_schema.
[[noreturn]] void refuse(const Ctx& c, const std::string& what) {
  throw SchemaError(c.where() + ": " + what);
}

// Refuses each keyword of the map `n` that is in none of `known`: what the generator does not
// read must not be dropped without a word.
void check_keywords(const Ctx& c, const YAML::Node& n, std::initializer_list<Keywords> known) {
  // A missing node or one that is no map passes here, so its shape has to be checked by the caller
  // where it matters.
  if (!n || !n.IsMap()) return;
  for (const auto& kv : n) {
    const std::string& k = kv.first.Scalar();
    if (std::none_of(known.begin(), known.end(), [&](Keywords l) { return listed(l, k); })) {
      refuse(c, "keyword '" + k + "' is not supported");
    }
  }
}

bool bool_of(const Ctx& c, const YAML::Node& n, const std::string& keyword) {
  // Compares the text itself, so YAML spellings such as "True", "yes" or "on" are refused.
  if (!n.IsScalar() || (n.Scalar() != "true" && n.Scalar() != "false")) {
    refuse(c, keyword + " must be true or false");
  }
  return n.Scalar() == "true";
}

std::int64_t int_of(const Ctx& c, const YAML::Node& n, const std::string& keyword) {
  std::int64_t v = 0;
  const std::string s = n.IsScalar() ? n.Scalar() : "";
  const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text has to be read: "12x", "1.5", "+5" and a number beyond 64 bits are refused. A
  // node that is no scalar arrives as the empty text and is refused with it.
  if (s.empty() || res.ec != std::errc() || res.ptr != s.data() + s.size()) {
    refuse(c, keyword + " '" + s + "' is not a whole number");
  }
  return v;
}

// The default of a text, number or boolean field as the descriptor's initialiser takes it: a
// number or boolean is written into C++ as it stands, so it must read there as it does in the
// schema ("010" would be octal, "True" no boolean).
std::string scalar_default(const Ctx& c, const YAML::Node& d, Prim prim) {
  const std::string& text = d.Scalar();
  if (prim == Prim::kBool) return bool_of(c, d, "default") ? "true" : "false";
  const bool whole = text.find_first_of(".eE") == std::string::npos;
  // Passing a whole number through int_of writes it afresh in decimal: "010" comes out as "10". A
  // number field may also have a decimal default, which the next check admits and which is kept as
  // written.
  if (prim == Prim::kInt || (prim == Prim::kFloat && whole)) {
    return std::to_string(int_of(c, d, "default"));
  }
  if (prim == Prim::kFloat && !parse_decimal(text))
    refuse(c, "default '" + text + "' is no number");
  return text;
}

void check_identifier(const Ctx& c, const std::string& what, const std::string& name) {
  if (!is_identifier(name)) refuse(c, what + " '" + name + "' is not a C++ identifier");
}

// Keeps a bound as its text, as the nearest double and, for a whole number, as the sign of exact
// value against nearest double. For 9007199254740993 the nearest double is 9007199254740992, so
// exact_vs_nearest is 1; for 100 it is 0.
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

// Writes a YAML value as JSON text, by recursion through lists and maps. Null and undefined nodes
// become "null".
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
      // yaml-cpp gives a quoted scalar the tag "!". So a quoted "12" or "true" stays a text in
      // quotes, while a plain 12 or true goes out bare.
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

// Holds the document while it is built. Records live behind unique_ptr, so the raw pointers in
// by_name, in types and in family members stay valid when doc.records grows and when the finished
// document is moved out. load adds to doc without clearing it, so each run needs a fresh Loader.
class Loader {
 public:
  Document doc;

  void load(const std::string& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().extension() == ".yaml") files.push_back(e.path());
    }
    // Directory iteration has no fixed order. Sorting gives the records the same order on each
    // run, and decides which file counts as the first when a name repeats.
    std::sort(files.begin(), files.end());
    std::ifstream pending(fs::path(dir) / "pending.txt");
    for (std::string line; std::getline(pending, line);) {
      // On a blank line find_first_not_of gives npos and the whole line goes; below, npos + 1
      // wraps to 0, which is a valid start on an empty line. The "\r" there takes care of Windows
      // line ends.
      line.erase(0, line.find_first_not_of(" \t"));
      line.erase(line.find_last_not_of(" \t\r") + 1);
      if (!line.empty() && line[0] != '#') doc.pending.insert(line);
    }
    for (const auto& f : files) register_file(f);
    for (std::size_t i = 0; i < doc.records.size(); ++i) {
      Record& r = *doc.records[i];
      // Plain records come first, whatever file they are in, because parse_family copies their
      // finished fields.
      if (r.kind == RecordKind::kPlain) parse_plain(r, nodes_[i]);
    }
    for (std::size_t i = 0; i < doc.records.size(); ++i) {
      Record& r = *doc.records[i];
      if (r.kind == RecordKind::kFamily) parse_family(r, nodes_[i]);
    }
    // Bodies and responses refer to records by name and need their kind, which register_file has
    // set for all files by now.
    for (const auto& [file, root] : roots_) parse_paths(file, root);
    // Groups end up together and in order of name, with the operations of a group in order of id,
    // wherever the paths stood in the files.
    std::stable_sort(doc.operations.begin(), doc.operations.end(),
                     [](const Operation& a, const Operation& b) {
                       return a.group != b.group ? a.group < b.group : a.id < b.id;
                     });
    check_file_names();
  }

 private:
  // Parallel to doc.records: nodes_[i] is the schema node of doc.records[i]. Neither may be
  // reordered before the parse passes are done.
  std::vector<YAML::Node> nodes_;
  // Each file's name and root node, kept so that paths can wait until the records of all files are
  // known.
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
        // The check is on the lower-case spelling that OpenAPI uses, so "GET" is refused; the
        // upper-casing comes after it. Path-level keys such as "parameters" or "summary" are
        // refused here too.
        if (!listed({"get", "put", "post", "delete", "patch", "head", "options"}, op.method)) {
          throw SchemaError("schema/" + file + ": path " + path + ": '" + op.method +
                            "' is not a verb; nothing else is read beside the verbs");
        }
        for (char& ch : op.method)
          ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        parse_operation(file, verb_kv.second, ids, op);
        doc.operations.push_back(std::move(op));
      }
    }
  }

  // Fills op from the node of one verb. ids holds the operation names seen so far in the file and
  // gains this one. Parameters are read before the body because the body's argument name must not
  // repeat one of theirs.
  void parse_operation(const std::string& file, const YAML::Node& n, std::set<std::string>& ids,
                       Operation& op) {
    op.id = n["operationId"] ? n["operationId"].Scalar() : "";
    // Without an id, messages name the operation by verb and path, as in "operation GET /pets".
    Ctx c{file, "operation " + (op.id.empty() ? op.method + " " + op.path : op.id), {}};
    if (op.id.empty()) refuse(c, "no operationId");
    check_identifier(c, "the operation name", op.id);
    if (reserved_identifiers().count(op.id)) refuse(c, "the operation name is reserved in C++");
    if (!ids.insert(op.id).second) refuse(c, "the operation name repeats");
    check_keywords(c, n,
                   {{"operationId", "tags", "parameters", "requestBody", "responses", "security",
                     "summary", "description"}});
    if (!n["tags"] || n["tags"].size() != 1) refuse(c, "an operation has exactly one tag");
    op.group = n["tags"][0].Scalar();
    check_identifier(c, "the endpoint group", op.group);
    if (reserved_identifiers().count(op.group)) refuse(c, "the endpoint group is reserved in C++");
    const YAML::Node security = n["security"];
    // Leaving security out is accepted as well; otherwise it must be a list of one map whose
    // single key is apiKey.
    if (security && (!security.IsSequence() || security.size() != 1 || !security[0].IsMap() ||
                     security[0].size() != 1 || !security[0]["apiKey"])) {
      refuse(c, "security other than [{apiKey: []}]");
    }
    // "options" counts as taken from the start, so a parameter or body whose argument name comes
    // out as "options" is refused.
    std::set<std::string> arguments = {"options"};
    for (const auto& p : n["parameters"]) {
      op.parameters.push_back(parse_parameter(c, p));
      const Parameter& param = op.parameters.back();
      if (!arguments.insert(param.argument).second) {
        refuse(c, "the argument name '" + param.argument + "' repeats");
      }
      if (param.in == "path" && op.path.find("{" + param.key + "}") == std::string::npos) {
        refuse(c, "the path has no slot {" + param.key + "}");
      }
    }
    // parse_parameter left the last parameter's name in c.field; without this, the refusals below
    // would blame that parameter.
    c.field.clear();
    for (std::size_t open = op.path.find('{'); open != std::string::npos;
         open = op.path.find('{', open + 1)) {
      // In "/pets/{id}" the brace opens at 6 and closes at 9, so the slot is the 9 - 6 - 1 = 2
      // characters from 7: "id". Together with the check above, path parameters and slots are
      // matched in both directions.
      const std::string slot = op.path.substr(open + 1, op.path.find('}', open) - open - 1);
      if (std::none_of(op.parameters.begin(), op.parameters.end(),
                       [&](const Parameter& p) { return p.in == "path" && p.key == slot; })) {
        refuse(c, "no path parameter for the slot {" + slot + "}");
      }
    }
    if (const YAML::Node rb = n["requestBody"]) {
      check_keywords(c, rb, {{"content", "required", "description"}});
      op.body_required = rb["required"] && bool_of(c, rb["required"], "required");
      for (const auto& ct : rb["content"]) {
        check_keywords(c, ct.second, {{"schema"}});
        op.request_types.push_back(ct.first.Scalar());
        // The first content type with a schema decides the body's record; further types add only
        // their names.
        if (!op.body && ct.second["schema"]) {
          const Type t = parse_type(c, ct.second["schema"]);
          // ref is set only for plain records and families, so a list, an enumeration, an
          // any-value record or a pending name is refused as a body.
          if (!t.ref) refuse(c, "the body must be a record");
          op.body = t.ref;
        }
      }
      if (!op.body) refuse(c, "a request body without a record schema");
      op.body_argument = ident_of(snake_case(op.body->name));
      if (!arguments.insert(op.body_argument).second) {
        refuse(c, "the body's argument name '" + op.body_argument + "' is a parameter's");
      }
    }
    const YAML::Node responses = n["responses"];
    if (!responses || !responses.IsMap() || responses.size() == 0) refuse(c, "no responses");
    // The operation's data comes from its one success response; error statuses only describe.
    std::optional<YAML::Node> ok;
    for (const auto& kv : responses) {
      const std::string status = kv.first.Scalar();
      check_keywords(c, kv.second, {{"description", "content"}});
      // "200", "204" and "2XX" count as success; "default", "404" and a lower-case "2xx" do not.
      // The keywords of error responses are still checked before they are skipped.
      const bool success = status.size() == 3 && status[0] == '2' &&
                           ((std::isdigit(static_cast<unsigned char>(status[1])) &&
                             std::isdigit(static_cast<unsigned char>(status[2]))) ||
                            status.substr(1) == "XX");
      if (!success) continue;
      if (ok) refuse(c, "more than one success response; the data has one type");
      ok = kv.second;
    }
    if (!ok) refuse(c, "no success (2xx) response");
    // A response without content, as is usual for 204, leaves op.response empty. As with the body,
    // the first schema found gives the type, but here it need not be a record.
    for (const auto& ct : (*ok)["content"]) {
      check_keywords(c, ct.second, {{"schema"}});
      op.response_types.push_back(ct.first.Scalar());
      if (!op.response && ct.second && ct.second["schema"]) {
        op.response = parse_type(c, ct.second["schema"]);
      }
    }
  }

  // Takes c by reference and sets c.field, so that each refusal from there on names the parameter;
  // parse_operation clears it after the last one.
  Parameter parse_parameter(Ctx& c, const YAML::Node& p) {
    Parameter param;
    param.key = p["name"] ? p["name"].Scalar() : "";
    c.field = param.key;
    if (param.key.empty()) refuse(c, "a parameter without a name");
    check_keywords(c, p,
                   {{"name", "in", "required", "schema", "style", "explode", "description",
                     "x-argument-name", "x-default"}});
    // x-argument-name replaces the name derived from the key. Either way ident_of runs after the
    // check, so a reserved name gets its underscore.
    const std::string name =
        p["x-argument-name"] ? p["x-argument-name"].Scalar() : field_name_from_key(param.key);
    check_identifier(c, "the argument name", name);
    param.argument = ident_of(name);
    param.in = p["in"] ? p["in"].Scalar() : "";
    if (param.in != "path" && param.in != "query") refuse(c, "a parameter in '" + param.in + "'");
    param.required = p["required"] && bool_of(c, p["required"], "required");
    if (param.in == "path" && !param.required) refuse(c, "a path parameter must be required");
    const YAML::Node& sch = p["schema"];
    check_keywords(c, sch, {{"type", "items", "pattern", "minimum", "maximum", "minLength"}});
    // A parameter without a schema or without a type counts as text.
    const std::string type = sch && sch["type"] ? sch["type"].Scalar() : "string";
    if (!listed({"string", "integer", "number", "boolean", "array"}, type)) {
      refuse(c, "a parameter of type '" + type + "'");
    }
    param.prim = type == "integer"   ? Prim::kInt
                 : type == "number"  ? Prim::kFloat
                 : type == "boolean" ? Prim::kBool
                 : type == "array"   ? Prim::kList
                                     : Prim::kStr;
    if (type == "array") {
      check_keywords(c, sch["items"], {{"type"}});
      if (!sch["items"] || !sch["items"]["type"] || sch["items"]["type"].Scalar() != "string") {
        refuse(c, "a list parameter holds texts");
      }
      // With style form and explode true a list is sent as a repeated key, such as tags=a&tags=b.
      // Both keywords must be written out.
      if (param.in != "query" || !p["style"] || p["style"].Scalar() != "form" || !p["explode"] ||
          !bool_of(c, p["explode"], "explode")) {
        refuse(c, "a list parameter is a query parameter with style: form and explode: true");
      }
    } else if (p["style"] || p["explode"]) {
      refuse(c, "style and explode are read for list parameters only");
    }
    // A rule on a kind that does not carry it is refused and not dropped, as parse_checks does for
    // fields.
    if (sch && (sch["minimum"] || sch["maximum"]) && param.prim != Prim::kInt) {
      refuse(c, "bounds on a parameter other than an integer");
    }
    if (sch && (sch["pattern"] || sch["minLength"]) && param.prim != Prim::kStr) {
      refuse(c, "pattern or minLength on a parameter other than text");
    }
    if (sch && sch["pattern"]) param.pattern = sch["pattern"].Scalar();
    if (sch && sch["minimum"]) param.minimum = int_of(c, sch["minimum"], "minimum");
    if (sch && sch["maximum"]) param.maximum = int_of(c, sch["maximum"], "maximum");
    if (sch && sch["minLength"]) param.min_length = int_of(c, sch["minLength"], "minLength");
    if (p["x-default"]) param.default_text = p["x-default"].Scalar();
    return param;
  }

  // Checks the top-level shape of one file and registers its records by name and kind, without
  // reading their fields. That is what lets a reference point further down a file or into another
  // one.
  void register_file(const fs::path& path) {
    const std::string file = path.filename().string();
    YAML::Node root;
    try {
      root = YAML::LoadFile(path.string());
    } catch (const YAML::Exception& e) {
      throw SchemaError("schema/" + file + ": " + e.what());
    }
    if (!root.IsMap()) throw SchemaError("schema/" + file + ": not an OpenAPI document");
    for (const auto& kv : root) {
      const std::string& k = kv.first.Scalar();
      if (!listed({"openapi", "info", "paths", "components"}, k)) {
        throw SchemaError("schema/" + file + ": keyword '" + k + "' is not supported");
      }
    }
    for (const auto& kv : root["components"]) {
      const std::string& k = kv.first.Scalar();
      if (!listed({"schemas", "securitySchemes"}, k)) {
        throw SchemaError("schema/" + file + ": components." + k + " is not supported");
      }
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
      check_identifier(c, "the record name", r->name);
      if (reserved_identifiers().count(r->name)) refuse(c, "the record name is reserved in C++");
      const YAML::Node& n = kv.second;
      if (!n.IsMap()) refuse(c, "a schema must be a map");
      if (n["description"]) r->description = n["description"].Scalar();
      const std::string type = n["type"] ? n["type"].Scalar() : "";
      // The order of these tests decides the kind. oneOf or discriminator makes a family, whose
      // keyword check then refuses a type beside it; x-any-value counts only when it is true, and
      // a string needs an enum to be a record.
      if (n["oneOf"] || n["discriminator"]) {
        r->kind = RecordKind::kFamily;
        check_keywords(c, n, {{"oneOf", "discriminator", "description"}});
      } else if (n["x-any-value"] && bool_of(c, n["x-any-value"], "x-any-value")) {
        r->kind = RecordKind::kAny;
        check_keywords(c, n, {{"x-any-value", "description"}});
      } else if (type == "string" && n["enum"]) {
        r->kind = RecordKind::kEnumeration;
        check_keywords(c, n, {{"type", "enum", "description"}});
        std::map<std::string, std::string> constants;
        for (const auto& v : n["enum"]) {
          if (!v.IsScalar()) refuse(c, "an enumeration text must be a scalar");
          const std::string& text = v.Scalar();
          // constant_name can give one name for two texts: "a-b" and "a_b" both become ka_b, and a
          // text listed twice clashes with itself. Either would define one C++ constant twice.
          auto [it, fresh] = constants.emplace(constant_name(text), text);
          if (!fresh) {
            refuse(c,
                   "texts '" + it->second + "' and '" + text + "' give one constant " + it->first);
          }
          r->enum_values.push_back(text);
        }
      } else if (type == "object" || (type.empty() && n["properties"])) {
        r->kind = RecordKind::kPlain;
        check_keywords(c, n, {{"type", "properties", "description"}});
      } else {
        refuse(c,
               "neither a record (type: object), a family (oneOf), an enumeration nor an "
               "any-value record");
      }
      // by_name takes the raw pointer before r is moved; the record itself stays where it is. The
      // two push_backs belong together, as they keep nodes_ in step with doc.records.
      doc.by_name.emplace(r->name, r.get());
      doc.records.push_back(std::move(r));
      nodes_.push_back(n);
    }
  }

  // Turns a reference into a type. "common.yaml#/components/schemas/Pet" splits at position 11
  // into the file "common.yaml" and the name "Pet"; with nothing before the "#" the file is the
  // one in c.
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
    // A name listed in pending.txt is typed as plain JSON and counted in pending_used; a name
    // neither described nor pending ends the load.
    if (it == doc.by_name.end()) {
      if (!doc.pending.count(name)) refuse(c, "unresolved reference '" + ref + "'");
      ++doc.pending_used;
      t.prim = Prim::kJson;
      return t;
    }
    const Record& target = *it->second;
    // Record names are unique across files, so the lookup needs no file. This check catches a
    // reference whose file part is wrong.
    if (target.file != file) {
      refuse(c, "reference '" + ref + "' names schema/" + file + ", but " + name +
                    " is in schema/" + target.file);
    }
    // An enumeration becomes text that remembers the enumeration's name, and an any-value record
    // becomes JSON. Plain records and families keep a pointer to the record, whose fields may not
    // be parsed yet.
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

  // The type of the schema `n`. Keywords beyond those of a type are refused unless listed in
  // `extra`; `item_extra` is what the items of a list may carry besides their type.
  Type parse_type(const Ctx& c, const YAML::Node& n, Keywords extra = {},
                  Keywords item_extra = {}) {
    if (!n || n.IsNull()) {
      Type t;
      t.text = "object";
      return t;
    }
    if (!n.IsMap()) refuse(c, "a field's schema must be a map");
    check_keywords(c, n, {kTypeKeywords, extra});
    // resolve looks at the reference alone, so a type beside it would be lost.
    if ((n["$ref"] || n["allOf"]) && n["type"]) refuse(c, "a type beside a reference");
    if (n["$ref"]) return resolve(c, n["$ref"].Scalar());
    // A list of exactly one $ref is read as that reference; combining several schemas is refused.
    if (const YAML::Node all = n["allOf"]) {
      if (!all.IsSequence() || all.size() != 1 || !all[0].IsMap() || all[0].size() != 1 ||
          !all[0]["$ref"]) {
        refuse(c, "allOf other than one $ref");
      }
      return resolve(c, all[0]["$ref"].Scalar());
    }
    const std::string type = n["type"] ? n["type"].Scalar() : "";
    const std::string format = n["format"] ? n["format"].Scalar() : "";
    if (n["format"] && (type != "string" || (format != "date-time" && format != "date"))) {
      refuse(c, "format '" + format + "' on type '" + type +
                    "'; only date-time and date on a string are read");
    }
    if (n["items"] && type != "array") refuse(c, "items on a type other than array");
    if (n["additionalProperties"] && type != "object") {
      refuse(c, "additionalProperties on a type other than object");
    }
    // A string can name its enumeration record without a $ref. A pending name is accepted too, but
    // unlike in resolve it does not add to pending_used.
    if (n["x-enumeration"]) {
      if (type != "string") refuse(c, "x-enumeration on a type other than string");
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
    Type t;
    if (type == "string") {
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
      // The recursion allows lists of lists and of maps, but item_extra reaches one level down
      // only: with enum allowed on a field's items, the items of an inner list still may not carry
      // it.
      t.item = std::make_shared<Type>(parse_type(c, n["items"], item_extra));
      t.text = "list[" + t.item->text + "]";
    } else if (type == "object" && n["additionalProperties"]) {
      if (!n["additionalProperties"].IsMap()) refuse(c, "additionalProperties other than a schema");
      t.prim = Prim::kMap;
      t.item = std::make_shared<Type>(parse_type(c, n["additionalProperties"]));
      // A map of whole numbers reads "dict(str, int)", and a list of such maps "list[dict(str,
      // int)]". The value schema gets no extra keywords, so an enum there is refused.
      t.text = "dict(str, " + t.item->text + ")";
    } else if (type == "object" || type.empty()) {
      t.prim = Prim::kJson;
      t.text = "object";
    } else {
      refuse(c, "unknown type '" + type + "'");
    }
    return t;
  }

  // The field's rules. Each applies only to the kinds that the runtime checks it on; anywhere
  // else it would be dropped, so it is refused.
  void parse_checks(const Ctx& c, const YAML::Node& n, Field& f) {
    const Prim prim = f.type.prim;
    const bool number = prim == Prim::kInt || prim == Prim::kFloat;
    // Reads the allowed values of the field or of its items, depending on the node and kind passed
    // in. Text keeps the scalars as written; both number kinds take whole numbers only, so 1.5 is
    // refused even on a number field.
    auto enum_of = [&](const YAML::Node& e, Prim kind) {
      if (kind != Prim::kStr && kind != Prim::kInt && kind != Prim::kFloat) {
        refuse(c, "allowed values on a type other than text or number");
      }
      if (!e.IsSequence() || e.size() == 0) refuse(c, "enum must be a list of values");
      for (const auto& v : e) {
        if (!v.IsScalar()) refuse(c, "an allowed value must be a scalar");
        if (kind == Prim::kStr) {
          f.enum_texts.push_back(v.Scalar());
        } else {
          std::int64_t i = 0;
          const std::string& s = v.Scalar();
          auto res = std::from_chars(s.data(), s.data() + s.size(), i);
          if (res.ec != std::errc() || res.ptr != s.data() + s.size()) {
            refuse(c, "allowed value '" + s + "' is not a whole number");
          }
          f.enum_ints.push_back(i);
        }
      }
    };
    if (n["enum"]) enum_of(n["enum"], prim);
    if (prim == Prim::kList && n["items"] && n["items"]["enum"]) {
      if (n["enum"]) refuse(c, "allowed values on both the list and its items");
      // parse_type has set item for every kList type, so it can be read here. The flag records
      // that the values bind each item and not the list.
      enum_of(n["items"]["enum"], f.type.item->prim);
      f.enum_on_items = true;
    }
    for (const char* k : {"minimum", "maximum", "exclusiveMinimum"}) {
      if (n[k] && !number) refuse(c, std::string(k) + " on a type other than a number");
    }
    for (const char* k : {"minLength", "maxLength", "pattern"}) {
      // Dates are strings in the schema but have kinds of their own, so these three rules are
      // refused on them as well.
      if (n[k] && prim != Prim::kStr) refuse(c, std::string(k) + " on a type other than text");
    }
    if (n["minimum"]) f.minimum = make_bound(c, n["minimum"]);
    if (n["maximum"]) f.maximum = make_bound(c, n["maximum"]);
    if (n["exclusiveMinimum"]) {
      f.exclusive_minimum = bool_of(c, n["exclusiveMinimum"], "exclusiveMinimum");
      // exclusiveMinimum is a boolean that sharpens minimum, not a bound of its own, so it means
      // nothing alone.
      if (!f.minimum) refuse(c, "exclusiveMinimum without minimum");
    }
    if (n["maxLength"]) f.max_length = int_of(c, n["maxLength"], "maxLength");
    if (n["minLength"]) f.min_length = int_of(c, n["minLength"], "minLength");
    if (n["pattern"]) f.pattern = n["pattern"].Scalar();
  }

  void parse_plain(Record& r, const YAML::Node& n) {
    // What C++ names of the class a field takes: its getter and Fields member, its setter.
    std::map<std::string, std::string> members = {{r.name, ""}};
    for (const auto& kv : n["properties"]) {
      Field f;
      f.key = kv.first.Scalar();
      Ctx c{r.file, r.name, f.key};
      if (f.key.empty() || needs_escaping(f.key)) {
        refuse(c,
               "the JSON key needs escaping; keys are printable ASCII without quotes or "
               "backslashes");
      }
      const YAML::Node& p = kv.second;
      // A field whose schema is left empty has a null p. It gets the derived name, and the block
      // of rules and defaults below is skipped for it.
      f.name = p && p.IsMap() && p["x-field-name"] ? p["x-field-name"].Scalar()
                                                   : field_name_from_key(f.key);
      check_identifier(c, "the field name", f.name);
      f.ident = ident_of(f.name);
      // A field "name" takes both "name" and "set_name", so another field called "set_name" is
      // refused. The record's own name is in the map from the start, with an empty key to tell it
      // from a field.
      for (const std::string& member : {f.ident, setter_name(f.name)}) {
        auto [it, fresh] = members.emplace(member, f.key);
        if (!fresh) {
          refuse(c, "its C++ name '" + member + "' clashes with " +
                        (it->second.empty() ? "the record's name" : "field " + it->second));
        }
      }
      f.type = parse_type(c, p, kFieldKeywords, kItemKeywords);
      if (p && p.IsMap()) {
        if (p["description"]) f.description = p["description"].Scalar();
        f.required = p["x-required"] && bool_of(c, p["x-required"], "x-required");
        if (p["default"]) {
          const YAML::Node& d = p["default"];
          const bool scalar_kind = f.type.prim == Prim::kStr || f.type.prim == Prim::kInt ||
                                   f.type.prim == Prim::kFloat || f.type.prim == Prim::kBool;
          // A scalar default on a text, number or boolean field is checked and kept as such.
          // Anything else is stored as JSON text: [1, 2] on a list, a date in quotes, or null on a
          // text field.
          if (scalar_kind && d.IsScalar()) {
            f.default_text = scalar_default(c, d, f.type.prim);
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

  // Builds a family from its tag map: first the members, then the agreement of tag map and oneOf,
  // then one field list that covers all members. The member records must have been parsed already.
  void parse_family(Record& r, const YAML::Node& n) {
    Ctx c{r.file, r.name, {}};
    const YAML::Node d = n["discriminator"];
    if (!d || !d["propertyName"]) refuse(c, "a family without discriminator.propertyName");
    check_keywords(c, d, {{"propertyName", "mapping"}});
    r.tag_key = d["propertyName"].Scalar();
    r.tag_field = field_name_from_key(r.tag_key);
    if (!d["mapping"] || d["mapping"].size() == 0) refuse(c, "the tag map is empty");
    std::set<std::string> tags;
    for (const auto& kv : d["mapping"]) {
      const std::string tag = kv.first.Scalar();
      if (!tags.insert(tag).second) refuse(c, "tag '" + tag + "' repeats");
      const Type t = resolve(c, kv.second.Scalar());
      // t.ref is null for enumerations, any-value records and pending names. The kind test keeps
      // out other families, so families do not nest.
      if (!t.ref || t.ref->kind != RecordKind::kPlain) {
        refuse(c, "member '" + t.text + "' of tag '" + tag + "' is not a described plain record");
      }
      r.members.push_back(Member{tag, t.ref});
    }
    // The members are read from the tag map; oneOf must list the same records.
    std::set<const Record*> mapped;
    // Two tags may name one record; the set holds it once, so oneOf needs to list it only once.
    for (const Member& m : r.members) mapped.insert(m.record);
    std::set<const Record*> listed_members;
    if (!n["oneOf"] || !n["oneOf"].IsSequence()) refuse(c, "a family without a oneOf list");
    for (const auto& e : n["oneOf"]) {
      if (!e.IsMap() || e.size() != 1 || !e["$ref"]) refuse(c, "a oneOf entry other than a $ref");
      const Type t = resolve(c, e["$ref"].Scalar());
      // A pending or enumeration entry has a null ref, which is not in mapped, so it is refused
      // here as well. The loop after this one checks the other direction.
      if (!mapped.count(t.ref)) refuse(c, "oneOf lists " + t.text + ", which the tag map lacks");
      listed_members.insert(t.ref);
    }
    for (const Member& m : r.members) {
      if (!listed_members.count(m.record)) {
        refuse(c, "the tag map names " + m.record->name + ", which oneOf lacks");
      }
    }
    // Members may type one field differently: the superset takes the last member's type. One
    // field under two keys, or one key under two names, has no place in the superset.
    std::map<std::string, const Record*> declared_by;
    for (const Member& m : r.members) {
      bool has_tag = false;
      for (const Field& f : m.record->fields) {
        has_tag = has_tag || f.key == r.tag_key;
        // Matching on name or key also finds a field that agrees on only one of the two, which the
        // test below refuses. A field that agrees on both is replaced by the later member's
        // version but keeps its place in the list.
        auto same = std::find_if(r.fields.begin(), r.fields.end(), [&](const Field& g) {
          return g.name == f.name || g.key == f.key;
        });
        if (same == r.fields.end()) {
          r.fields.push_back(f);
          declared_by[f.key] = m.record;
          continue;
        }
        if (same->name != f.name || same->key != f.key) {
          c.field = f.key;
          refuse(c, "members " + declared_by[same->key]->name + " and " + m.record->name +
                        " give one field two names or keys ('" + same->key + "' as " + same->name +
                        ", '" + f.key + "' as " + f.name + ")");
        }
        *same = f;
      }
      if (!has_tag) {
        refuse(c, "member " + m.record->name + " has no field for the tag key '" + r.tag_key + "'");
      }
    }
    // The superset's tag defaults to the default member's tag.
    for (Field& f : r.fields) {
      // The default member is the last one in the tag map, so the order of the mapping matters:
      // with cat and then dog, the default is "dog".
      if (f.key == r.tag_key) f.default_text = r.members.back().tag;
    }
  }

  // Headers are named after the snake name, so two records with one name would share a file.
  // HTTPServer and HttpServer are distinct records, yet both give http_server. Folding to lower
  // case covers file systems that ignore case.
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

// Makes a snake_case name from a JSON key: "userID" gives "user_id", and a dash becomes an
// underscore. One leading underscore is dropped, so "_id" gives "id". Four keys gain an underscore
// in front instead: "from" gives "_from".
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
      // Looks one character ahead to find where an acronym ends: in "HTTPServer" the S follows a
      // capital and precedes a small letter, so it starts a word and the result is "http_server".
      // A capital at the very end, as in "ID", starts none.
      const bool acronym_end = std::isupper(static_cast<unsigned char>(prev)) && i + 1 < k.size() &&
                               std::islower(static_cast<unsigned char>(k[i + 1]));
      if (prev_lower_or_digit || acronym_end) out += '_';
    }
    out += ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return out;
}

std::string snake_case(const std::string& name) { return field_name_from_key(name); }

// One leading underscore goes, so "_from" gives "set_from" and not "set__from". An empty name may
// be indexed at 0, where std::string holds a NUL.
std::string setter_name(const std::string& field_name) {
  return "set_" + (field_name[0] == '_' ? field_name.substr(1) : field_name);
}

// Case is kept, and each byte that is no letter or digit becomes an underscore: "in-progress"
// gives "kin_progress". The leading k makes a valid name even of "2d" or an empty text. Different
// texts can meet in one name, which register_file refuses.
std::string constant_name(const std::string& text) {
  std::string out = "k";
  for (const char ch : text) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
}

Document load_schema(const std::string& dir) {
  Loader l;
  l.load(dir);
  // l.doc is a member and not a local variable, so return would not move it unasked, and the
  // unique_ptrs in doc.records rule out a copy.
  return std::move(l.doc);
}

}  // namespace codegen
