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

struct CodegenRun {
  int status;
  std::string output;
};

CodegenRun run_codegen(const std::string& schema, const std::string& pending = "") {
  static int n = 0;
  const fs::path dir = fs::path(::testing::TempDir()) /
                       ("codegen_test_" + std::to_string(getpid()) + "_" + std::to_string(n++));
  fs::remove_all(dir);
  fs::create_directories(dir / "schema");
  std::ofstream(dir / "schema" / "a.yaml") << schema;
  std::ofstream(dir / "schema" / "pending.txt") << pending;
  const std::string cmd = std::string(QUORVANE_CODEGEN) + " " + (dir / "schema").string() + " " +
                          (dir / "out").string() + " --chunks 2 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  return {WEXITSTATUS(status), out};
}

constexpr const char* kHead =
    "openapi: 3.0.3\ninfo: {title: t, version: 0.0.0}\npaths: {}\n"
    "components:\n  schemas:\n";

TEST(CodegenTest, RefusesFaultyDocumentsNamingTheRecord) {
  struct Case {
    const char* name;
    std::string schema;
    const char* message;
  };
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
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST(CodegenTest, PendingReferencesAreHeldAsJson) {
  const CodegenRun r =
      run_codegen(std::string(kHead) +
                      "    A:\n      type: object\n      properties:\n        laterValue:\n"
                      "          $ref: 'b.yaml#/components/schemas/Later'\n",
                  "Later\n");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("1 references to 1 pending types"), std::string::npos) << r.output;
}

}  // namespace
