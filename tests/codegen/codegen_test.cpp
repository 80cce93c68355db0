// The generator: refusals of a faulty schema, derived names, and output that only changes when
// the schema does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the code generator as a child process on small schemas and checks its exit status, its
// messages and the text of the files it writes. A test joins schema fragments into one YAML
// document and passes it to run_codegen, which writes it to a new directory, runs the generator
// there and returns a CodegenRun. Refusal tests then want a nonzero status and a message in the
// output; the others assert status 0 first and search the generated files for exact text. Those
// searches depend on spacing and line breaks, so a change of layout in the generator shows up here
// as well.
struct CodegenRun {
  // The generator's exit code, already taken out of the wait status.
  int status;
  // Standard output and standard error together, in the order they reached the pipe.
  std::string output;
  fs::path out;  // the generated tree

  // The path is relative to the generated tree. A file that cannot be opened gives an empty string
  // and no error, so a check that some text is absent needs a check beside it that other text is
  // present.
  std::string file(const std::string& path) const {
    std::ifstream in(out / path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

// The schema is stored as a.yaml, which is why messages name schema/a.yaml and the area header is
// a.h. The pending text goes to pending.txt beside it and is empty unless a test gives one.
CodegenRun run_codegen(const std::string& schema, const std::string& pending = "") {
  static int n = 0;
  // The process id keeps test processes running at the same time apart, and the counter keeps the
  // runs within one process apart.
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("codegen_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  // A process id can come round again, so a directory left by an earlier run is cleared first;
  // otherwise old generated files could satisfy a search.
  fs::remove_all(dir);
  fs::create_directories(dir / "schema");
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the generator starts to read it.
  std::ofstream(dir / "schema" / "a.yaml") << schema;
  std::ofstream(dir / "schema" / "pending.txt") << pending;
  // Two chunks are asked for, which gives the models_00.cpp and models_01.cpp read further down.
  // Joining standard error to standard output lets the one pipe carry refusal messages too.
  const std::string cmd = std::string(QUORVANE_CODEGEN) + " " + (dir / "schema").string() + " " +
                          (dir / "out").string() + " --chunks 2 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  // A line longer than the buffer arrives in several pieces, which the loop joins again, so the
  // size sets no limit on messages.
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  // Reading to the end of the pipe comes first: closing it while the generator still writes could
  // end the child early and change its status.
  const int status = pclose(p);
  return {WEXITSTATUS(status), out, dir / "out"};
}

// Stops right after the schemas key, so a record appended to it needs four blanks of indent. It
// already holds an empty paths key; a document with operations therefore starts from one_operation
// instead.
constexpr const char* kHead =
    "openapi: 3.0.3\ninfo: {title: t, version: 0.0.0}\npaths: {}\n"
    "components:\n  schemas:\n";

TEST(CodegenTest, RefusesFaultyDocumentsNamingTheRecord) {
  struct Case {
    const char* name;
    std::string schema;
    const char* message;
  };
  // In the repeated-name case B stands between the two records named A, so comparing neighbours
  // would not be enough to find it. In the last case the reference names b.yaml while A sits in
  // a.yaml, and the message has to give both files.
  const Case cases[] = {
      {"unresolved reference",
       std::string(kHead) + "    A:\n      type: object\n      properties:\n        b:\n"
                            "          $ref: '#/components/schemas/Missing'\n",
       "schema/a.yaml: record A, field b: unresolved reference '#/components/schemas/Missing'"},
      {"repeated name",
       std::string(kHead) + "    A:\n      type: object\n      properties: {}\n"
                            "    B:\n      type: object\n      properties: {}\n"
                            "    A:\n      type: object\n      properties: {}\n",
       "record A"},
      {"empty tag map",
       std::string(kHead) + "    U:\n      oneOf: []\n      discriminator:\n"
                            "        propertyName: type\n        mapping: {}\n",
       "schema/a.yaml: record U: the tag map is empty"},
      {"reference into the wrong file",
       std::string(kHead) + "    A:\n      type: object\n      properties:\n        b:\n"
                            "          $ref: 'b.yaml#/components/schemas/A'\n",
       "names schema/b.yaml, but A is in schema/a.yaml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CodegenRun r = run_codegen(c.schema);
    EXPECT_NE(r.status, 0);
    // The message is searched for as a part of the output, so an expected text may leave out the
    // file name or whatever follows.
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// A record A whose one property b has the schema lines `field` (indented under b).
std::string one_field(const std::string& field, const std::string& key = "b") {
  // The key is pasted in as YAML source, so a caller can pass a quoted one: 'say"hi' with its
  // single quotes yields the key say"hi. The lines of field need ten blanks of indent and a final
  // line break to land under that key.
  return std::string(kHead) + "    A:\n      type: object\n      properties:\n        " + key +
         ":\n" + field;
}

// One operation over record A, with `parameters` and `responses` as given.
std::string one_operation(const std::string& operation) {
  // The schemas come before paths here, so the operation text can simply be appended at the end,
  // under get, with six blanks of indent. Error exists beside A so that a failure response can
  // carry a different type from the success response.
  return std::string(
             "openapi: 3.0.3\ninfo: {title: t, version: 0.0.0}\ncomponents:\n  schemas:\n") +
         "    A:\n      type: object\n      properties:\n        b: {type: string}\n" +
         "    Error:\n      type: object\n      properties:\n        message: {type: string}\n" +
         "paths:\n  /things/{thingId}:\n    get:\n      operationId: get_thing\n" +
         "      tags: [ThingsApi]\n" + operation;
}

// Fills the {thingId} slot of the path in one_operation; leaving it out is how the case of a slot
// without a parameter is made.
const std::string kThingParameter =
    "      parameters:\n        - {name: thingId, in: path, required: true, schema: {type: "
    "string}}\n";
// One entry for the responses map, without the responses line itself, so that a test can put other
// statuses before or after it.
const std::string kThingOk =
    "        '200':\n          description: OK\n          content:\n            "
    "application/json:\n              schema: {$ref: '#/components/schemas/A'}\n";

// A family U of members M1 and M2, M1 with its tag field only so far.
const std::string kTwoMemberFamily =
    std::string(kHead) +
    "    U:\n      oneOf:\n        - $ref: '#/components/schemas/M1'\n"
    "        - $ref: '#/components/schemas/M2'\n      discriminator:\n"
    "        propertyName: type\n        mapping:\n"
    "          ONE: '#/components/schemas/M1'\n          TWO: '#/components/schemas/M2'\n"
    "    M1:\n      type: object\n      properties:\n        type: {type: string}\n";

// What the generator does not read or cannot write safely is refused, never dropped.
TEST(CodegenTest, RefusesWhatItDoesNotReadNamingFileRecordAndField) {
  struct Case {
    const char* name;
    // Held as a std::string because the schemas are joined at run time from the fragments above;
    // name and message are plain literals.
    std::string schema;
    const char* message;
  };
  // Each case is meant to break one rule. Some faults show only after names are derived: fields x
  // and _x both give set_x, the texts A-B and A_B both give kA_B, and the keys fooBar in M1 and
  // foo_bar in M2 meet in one field foo_bar of the family. A key is written as YAML first, so
  // "tab\tkey" in double quotes reaches the generator with a real tab in it.
  const Case cases[] = {
      {"maxItems",
       one_field("          type: array\n          items: {type: string}\n"
                 "          maxItems: 3\n"),
       "schema/a.yaml: record A, field b: keyword 'maxItems' is not supported"},
      {"multipleOf", one_field("          type: integer\n          multipleOf: 2\n"),
       "record A, field b: keyword 'multipleOf' is not supported"},
      {"nullable", one_field("          type: string\n          nullable: true\n"),
       "record A, field b: keyword 'nullable' is not supported"},
      {"exclusiveMaximum",
       one_field(
           "          type: number\n          maximum: 1\n          exclusiveMaximum: true\n"),
       "record A, field b: keyword 'exclusiveMaximum' is not supported"},
      {"exclusiveMinimum as a number",
       one_field("          type: number\n          exclusiveMinimum: 0\n"),
       "record A, field b: exclusiveMinimum must be true or false"},
      {"unknown extension", one_field("          type: string\n          x-secret: true\n"),
       "record A, field b: keyword 'x-secret' is not supported"},
      {"a rule on list items",
       one_field("          type: array\n          items:\n"
                 "            type: integer\n            minimum: 1\n"),
       "record A, field b: keyword 'minimum' is not supported"},
      {"allowed values inside a map",
       one_field("          type: object\n          additionalProperties:\n"
                 "            type: string\n            enum: [X]\n"),
       "record A, field b: keyword 'enum' is not supported"},
      {"a bound on text", one_field("          type: string\n          minimum: 1\n"),
       "record A, field b: minimum on a type other than a number"},
      {"a pattern on a number", one_field("          type: integer\n          pattern: '^1$'\n"),
       "record A, field b: pattern on a type other than text"},
      {"allowed values of a boolean",
       one_field("          type: boolean\n          enum: [true]\n"),
       "record A, field b: allowed values on a type other than text or number"},
      {"unknown format", one_field("          type: string\n          format: uuid\n"),
       "record A, field b: format 'uuid' on type 'string'"},
      {"a type beside a reference",
       one_field("          $ref: '#/components/schemas/A'\n          type: string\n"),
       "record A, field b: a type beside a reference"},
      {"allOf of more than a reference",
       one_field("          allOf:\n            - {type: string}\n            - {minLength: 1}\n"),
       "record A, field b: allOf other than one $ref"},
      {"JSON Schema's required list",
       std::string(kHead) + "    A:\n      type: object\n      required: [b]\n      properties:\n"
                            "        b: {type: string}\n",
       "schema/a.yaml: record A: keyword 'required' is not supported"},
      {"a key with a quote", one_field("          type: string\n", "'say\"hi'"),
       "record A, field say\"hi: the JSON key needs escaping"},
      {"a key with a control character", one_field("          type: string\n", "\"tab\\tkey\""),
       "the JSON key needs escaping"},
      {"a field name that is no identifier", one_field("          type: string\n", "a.b"),
       "record A, field a.b: the field name 'a.b' is not a C++ identifier"},
      {"an x-field-name that is no identifier",
       one_field("          type: string\n          x-field-name: 9lives\n"),
       "record A, field b: the field name '9lives' is not a C++ identifier"},
      {"a field name where the compiler's macros live",
       one_field("          type: string\n          x-field-name: _Reserved\n"),
       "the field name '_Reserved' is not a C++ identifier"},
      {"two fields, one setter",
       std::string(kHead) + "    A:\n      type: object\n      properties:\n"
                            "        x: {type: string}\n"
                            "        y: {type: string, x-field-name: _x}\n",
       "record A, field y: its C++ name 'set_x' clashes with field x"},
      {"a record name that is a keyword",
       std::string(kHead) + "    union:\n      type: object\n      properties: {}\n",
       "record union: the record name is reserved in C++"},
      {"enumeration texts with one constant",
       std::string(kHead) + "    E:\n      type: string\n      enum: [A-B, A_B]\n",
       "record E: texts 'A-B' and 'A_B' give one constant kA_B"},
      {"family members giving one field two keys",
       kTwoMemberFamily + "        fooBar: {type: string}\n"
                          "    M2:\n      type: object\n      properties:\n"
                          "        type: {type: string}\n        foo_bar: {type: string}\n",
       "record U, field foo_bar: members M1 and M2 give one field two names or keys"},
      {"a family whose oneOf lacks a mapped member",
       std::string(kHead) + "    U:\n      oneOf:\n        - $ref: '#/components/schemas/M1'\n"
                            "      discriminator:\n        propertyName: type\n        mapping:\n"
                            "          ONE: '#/components/schemas/M1'\n"
                            "          TWO: '#/components/schemas/M2'\n"
                            "    M1:\n      type: object\n      properties:\n"
                            "        type: {type: string}\n"
                            "    M2:\n      type: object\n      properties:\n"
                            "        type: {type: string}\n",
       "record U: the tag map names M2, which oneOf lacks"},
      {"no success response",
       one_operation(kThingParameter +
                     "      responses:\n        '404':\n          description: missing\n"),
       "record operation get_thing: no success (2xx) response"},
      {"two success responses",
       one_operation(kThingParameter + "      responses:\n" + kThingOk +
                     "        '201':\n          description: made\n"),
       "record operation get_thing: more than one success response"},
      {"an unknown operation keyword",
       one_operation(kThingParameter + "      deprecated: true\n      responses:\n" + kThingOk),
       "record operation get_thing: keyword 'deprecated' is not supported"},
      {"a path slot without a parameter", one_operation("      responses:\n" + kThingOk),
       "record operation get_thing: no path parameter for the slot {thingId}"},
      {"an unknown parameter keyword",
       one_operation("      parameters:\n        - {name: thingId, in: path, required: true, "
                     "schema: {type: string, maxLength: 4}}\n      responses:\n" +
                     kThingOk),
       "record operation get_thing, field thingId: keyword 'maxLength' is not supported"},
      {"a boolean default that C++ reads as no boolean",
       one_field("          type: boolean\n          default: True\n"),
       "record A, field b: default must be true or false"},
      {"an integer default in hexadecimal",
       one_field("          type: integer\n          default: 0x10\n"),
       "record A, field b: default '0x10' is not a whole number"},
      {"an integer default with a fraction",
       one_field("          type: integer\n          default: 1.5\n"),
       "record A, field b: default '1.5' is not a whole number"},
      {"a number default that is no number",
       one_field("          type: number\n          default: 1.5x\n"),
       "record A, field b: default '1.5x' is no number"},
  };
  // Each case gets its own run and directory, and the checks do not stop the loop, so one failing
  // case still lets the rest report under their names.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CodegenRun r = run_codegen(c.schema);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// Numbers are written into the descriptors as decimal C++, whatever their form in the schema.
TEST(CodegenTest, NumberDefaultsKeepTheirSchemaValueInTheDescriptors) {
  // Copied unchanged into C++, 010 would be an octal literal worth 8, while the expected value is
  // 10. 007 has the same value either way, yet its leading zeros must go too.
  const CodegenRun r =
      run_codegen(std::string(kHead) + "    A:\n      type: object\n      properties:\n" +
                  "        count: {type: integer, default: 010}\n" +
                  "        ratio: {type: number, default: 007}\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string tables = r.file("models_tables.h");
  EXPECT_NE(tables.find("{.i = 10}"), std::string::npos) << tables;
  // The default belongs to a number field but has no fraction, so it is stored as an integer with
  // the whole mark set; the integer field above carries no such mark.
  EXPECT_NE(tables.find("{.i = 7, .whole = true}"), std::string::npos) << tables;
  // A literal copied with its leading zero would show up as "= 010" or "= 007". The search covers
  // the whole table file, so for this schema nothing else in it may be initialised with a text
  // starting with 0 either.
  EXPECT_EQ(tables.find("= 0"), std::string::npos) << tables;
}

TEST(CodegenTest, DataComesFromTheSuccessResponseWhereverItIsListed) {
  // The 400 response is listed before the 200 one and has a body of type Error. A generator that
  // took the first response with content would return Error from get_thing.
  const CodegenRun r = run_codegen(one_operation(
      kThingParameter +
      "      responses:\n        '400':\n          description: bad\n          content:\n"
      "            application/json:\n              schema: {$ref: "
      "'#/components/schemas/Error'}\n" +
      kThingOk));
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string header = r.file("quorvane_sdk/api/things_api.h");
  EXPECT_NE(header.find("std::optional<models::A> get_thing("), std::string::npos) << header;
}

// Keywords get the one fix of C++ names; members may type one field differently, and the
// family then takes the last member's type.
TEST(CodegenTest, AcceptsKeywordNamesAndMembersTypingAFieldDifferently) {
  // The shared fragment ends inside the properties of M1, so the first line added here gives M1 a
  // text field named value. M2 then types the same field as an integer.
  const CodegenRun r =
      run_codegen(kTwoMemberFamily +
                  "        value: {type: string}\n"
                  "    M2:\n      type: object\n      properties:\n        type: {type: string}\n"
                  "        value: {type: integer}\n        default: {type: string}\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string m2 = r.file("quorvane_sdk/models/m2.h");
  // The getter cannot be called default, a C++ keyword, so it gets a trailing underscore. The
  // setter needs none, because set_default is already a legal name.
  EXPECT_NE(m2.find("default_() const noexcept"), std::string::npos) << m2;
  EXPECT_NE(m2.find("set_default("), std::string::npos) << m2;
  const std::string u = r.file("quorvane_sdk/models/u.h");
  // M2 comes after M1 in the family, so its integer type wins over the text type of M1.
  EXPECT_NE(u.find("std::optional<std::int64_t> value{};"), std::string::npos) << u;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // The search resumes one character after the last hit, so overlapping hits count separately:
  // "aa" is found twice in "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(CodegenTest, IdenticalTablesAreDefinedOnce) {
  const std::string field =
      "          type: string\n          enum: [LOW, HIGH]\n          default: LOW\n";
  // The bounds differ from the text rules of the other fields, so the schema needs two distinct
  // check tables and not one.
  const std::string count = "          type: integer\n          minimum: 1\n          maximum: 9\n";
  std::string schema = kHead;
  // Both records get the same three fields, and level and other are identical as well. The list of
  // texts and the default are thus each used four times, and the bounds twice, across records that
  // may land in different chunks.
  for (const char* record : {"A", "B"}) {
    schema += std::string("    ") + record + ":\n      type: object\n      properties:\n";
    schema += "        level:\n" + field + "        other:\n" + field + "        count:\n" + count;
  }
  const CodegenRun r = run_codegen(schema);
  ASSERT_EQ(r.status, 0) << r.output;
  std::string generated = r.file("models_tables.h");
  // The header and both chunks are counted as one text, since a table repeated in another file is
  // a duplicate too.
  for (const char* chunk : {"models_00.cpp", "models_01.cpp"}) generated += r.file(chunk);
  EXPECT_EQ(occurrences(generated, "{\"LOW\", \"HIGH\"}"), 1u) << generated;
  EXPECT_EQ(occurrences(generated, "{.text = \"LOW\"}"), 1u) << generated;
  // The closing brace ties the hit to the end of an initialiser, where the maximum 9 stands as
  // text.
  EXPECT_EQ(occurrences(generated, "\"9\"}"), 1u) << generated;
  EXPECT_EQ(occurrences(generated, "Checks k"), 2u) << generated;  // the texts', the bounds'
}

TEST(CodegenTest, HeadersDocumentEachFieldInOneLineAndEachRecordsTagAndPurpose) {
  // Spin gathers the things a field comment can show: a required tag, bounds, a pattern, a length
  // limit and a named enumeration. After C++ and YAML have both resolved their escapes, the
  // description of writeInterval holds a real line break and ends in one backslash.
  const CodegenRun r = run_codegen(
      std::string(kHead) +
      "    U:\n      description: What a motion is.\n      oneOf:\n"
      "        - $ref: '#/components/schemas/Spin'\n      discriminator:\n"
      "        propertyName: type\n        mapping:\n"
      "          SPIN: '#/components/schemas/Spin'\n"
      "    Spin:\n      type: object\n      description: A turning part.\n      properties:\n"
      "        type: {type: string, default: SPIN, x-required: true}\n"
      "        writeInterval:\n          type: integer\n          minimum: 0\n"
      "          exclusiveMinimum: true\n          maximum: 10\n          default: 5\n"
      "          description: \"Steps between\\nwrites \\\\\"\n"
      "        axis: {type: string, enum: [X, Y], pattern: '^[XY]$', maxLength: 1}\n"
      "        level: {type: string, x-enumeration: Level}\n"
      "    Level:\n      type: string\n      enum: [LOW, HIGH]\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string spin = r.file("quorvane_sdk/models/spin.h");
  // With exclusiveMinimum the lower bound 0 reads "> 0", while the plain maximum reads "<= 10".
  // The level field names Level through x-enumeration, which lists its texts for the reader
  // without enforcing them, unlike the enum of axis.
  for (const char* line : {
           "/// A turning part.\n/// Tag \"SPIN\" in U.\nclass Spin {",
           "    /// JSON \"type\"; required; default \"SPIN\"\n",
           // The description's line break is a blank, its final backslash does not carry the
           // comment on.
           "    /// JSON \"writeInterval\"; optional; default 5; > 0; <= 10; Steps between writes "
           "\\.\n    std::optional<std::int64_t> write_interval{};",
           "    /// JSON \"axis\"; optional; one of \"X\", \"Y\"; length <= 1; pattern /^[XY]$/\n",
           "    /// JSON \"level\"; optional; a text of Level, not checked: \"LOW\", \"HIGH\"\n",
       }) {
    // The line breaks and declarations inside the expected texts count: they prove that a comment
    // is a single line and stands directly above what it documents.
    EXPECT_NE(spin.find(line), std::string::npos) << line << "\nin\n" << spin;
  }
  const std::string u = r.file("quorvane_sdk/models/u.h");
  // Spin is the sole member of the family, so it is also the one held when no tag is given.
  EXPECT_NE(u.find("/// What a motion is.\n/// One member, chosen by its tag (JSON \"type\"): "
                   "\"SPIN\" Spin; built without one, it holds Spin.\nclass U {"),
            std::string::npos)
      << u;
}

TEST(CodegenTest, ParameterRulesAreDocumentedInOneLine) {
  // YAML resolves the \n inside the double quotes, so the pattern holds a real line break. Written
  // out as it is, that would end the comment after "^a" and leave the rest of the pattern as code
  // in the header; a blank takes its place.
  const CodegenRun r = run_codegen(one_operation(
      "      parameters:\n        - {name: thingId, in: path, required: true, schema: {type: "
      "string, pattern: \"^a\\nb$\"}}\n      responses:\n" +
      kThingOk));
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string header = r.file("quorvane_sdk/api/things_api.h");
  // The comment gives both names of the parameter: thing_id as C++ spells it and thingId as the
  // path does.
  EXPECT_NE(header.find("  /// `thing_id`: path \"thingId\"; pattern /^a b$/\n"), std::string::npos)
      << header;
}

TEST(CodegenTest, AnAreaHeaderIncludesTheRecordsOfItsFile) {
  // Beta is listed before Alpha on purpose: the includes must follow the order of the schema, and
  // sorting them by name would break the expected text.
  const CodegenRun r = run_codegen(std::string(kHead) +
                                   "    Beta:\n      type: object\n      properties: {}\n"
                                   "    Alpha:\n      type: object\n      properties: {}\n");
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string area = r.file("quorvane_sdk/areas/a.h");
  EXPECT_NE(area.find("#include \"quorvane_sdk/models/beta.h\"\n"
                      "#include \"quorvane_sdk/models/alpha.h\"\n"),
            std::string::npos)
      << area;
  // The area header is reached in turn from models.h, so including that one header brings in the
  // records of a.yaml.
  EXPECT_NE(r.file("quorvane_sdk/models.h").find("#include \"quorvane_sdk/areas/a.h\""),
            std::string::npos);
}

TEST(CodegenTest, PendingReferencesAreHeldAsJson) {
  // No b.yaml is written, so the reference to Later can be accepted only because the second
  // argument lists that name as pending. Without the entry it would be a reference to nothing,
  // which the generator refuses.
  const CodegenRun r =
      run_codegen(std::string(kHead) +
                      "    A:\n      type: object\n      properties:\n        laterValue:\n"
                      "          $ref: 'b.yaml#/components/schemas/Later'\n",
                  "Later\n");
  ASSERT_EQ(r.status, 0) << r.output;
  // The summary counts references and types separately; here a single field refers to a single
  // pending name, so both are 1.
  EXPECT_NE(r.output.find("1 references to 1 pending types"), std::string::npos) << r.output;
}

}  // namespace
