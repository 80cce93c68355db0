// The generator's model of the schema document: records, families, fields and their types.
#ifndef QUORVANE_TOOLS_CODEGEN_SCHEMA_H_
#define QUORVANE_TOOLS_CODEGEN_SCHEMA_H_

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace codegen {

/// A refusal of the document: names the file and the record.
class SchemaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Prim { kStr, kInt, kFloat, kBool, kDateTime, kDate, kJson, kRef, kList, kMap };

struct Record;

struct Type {
  Prim prim = Prim::kJson;
  std::string text;                  // the type text
  const Record* ref = nullptr;       // kRef: a plain record or a family
  std::string enumeration;           // kStr typed by an enumeration record
  std::shared_ptr<const Type> item;  // kList, kMap
};

struct Bound {
  std::string text;
  double nearest = 0;
  int exact_vs_nearest = 0;
};

struct Field {
  std::string key;
  std::string name;   // the field name
  std::string ident;  // the C++ name of the getter and the Fields member
  Type type;
  bool required = false;
  std::optional<std::string> default_text;  // scalar literal text or JSON text
  bool default_is_json = false;
  std::vector<std::string> enum_texts;
  std::vector<std::int64_t> enum_ints;
  bool enum_on_items = false;
  std::optional<Bound> minimum;
  bool exclusive_minimum = false;
  std::optional<Bound> maximum;
  std::optional<std::int64_t> max_length;
  std::optional<std::int64_t> min_length;
  std::optional<std::string> pattern;
  std::string description;
};

enum class RecordKind { kPlain, kFamily, kEnumeration, kAny };

struct Member {
  std::string tag;
  const Record* record = nullptr;
};

struct Record {
  std::string name;
  std::string file;  // schema file name, e.g. "shared_quantities.yaml"
  std::string snake;
  std::string description;
  RecordKind kind = RecordKind::kPlain;
  std::vector<Field> fields;  // for a family: the members' fields (the superset)
  std::string tag_key;        // family
  std::string tag_field;      // family
  std::vector<Member> members;
  std::vector<std::string> enum_values;  // enumeration
};

struct Parameter {
  std::string key;       // the JSON name
  std::string argument;  // the C++ argument name
  std::string in;        // "path" or "query"
  bool required = false;
  Prim prim = Prim::kStr;  // kStr, kInt, kFloat, kBool, or kList of text
  std::optional<std::string> pattern;
  std::optional<std::int64_t> minimum;
  std::optional<std::int64_t> maximum;
  std::optional<std::int64_t> min_length;
  std::optional<std::string> default_text;  // given by the data form of the operation
};

struct Operation {
  std::string id;
  std::string group;
  std::string method;  // upper case
  std::string path;
  std::vector<Parameter> parameters;
  const Record* body = nullptr;
  std::string body_argument;
  bool body_required = false;
  std::vector<std::string> request_types;
  std::vector<std::string> response_types;  // declared response content types
  std::optional<Type> response;             // none: no response type
};

struct Document {
  std::vector<Operation> operations;             // in file order
  std::vector<std::unique_ptr<Record>> records;  // in schema order: files sorted, then order
  std::map<std::string, Record*> by_name;
  std::set<std::string> pending;
  std::size_t pending_used = 0;
};

/// Loads every *.yaml file of `dir` and `dir`/pending.txt; throws SchemaError.
Document load_schema(const std::string& dir);

/// The field name that the key rule gives for a JSON key.
std::string field_name_from_key(const std::string& key);
/// snake_case of a record name, for file names.
std::string snake_case(const std::string& name);
/// The setter of a field: "set_" and the name without a leading underscore.
std::string setter_name(const std::string& field_name);
/// The C++ constant of an enumeration text.
std::string constant_name(const std::string& text);

}  // namespace codegen

#endif  // QUORVANE_TOOLS_CODEGEN_SCHEMA_H_
