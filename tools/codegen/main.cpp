// tools/codegen: reads schema/ and writes the record classes and their descriptor tables.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>

#include "emit.h"
#include "schema.h"

// Loads the schema folder, emits the record and operation sources, lays them out and prints a
// summary. Loading comes first and refuses a bad schema by throwing, so nothing is written in that
// case. Wrong usage exits with 2, a failure with 1.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: codegen SCHEMA_DIR OUT_DIR [--chunks N]\n");
    return 2;
  }
  int chunks = 32;
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--chunks") chunks = std::atoi(argv[i + 1]);
  }
  try {
    const codegen::Document doc = codegen::load_schema(argv[1]);
    // atoi gives 0 for text that is no number, so "--chunks x" means one chunk, as does a negative
    // count.
    codegen::emit(doc, argv[2], chunks < 1 ? 1 : chunks);
    codegen::emit_api(doc, argv[2]);
    codegen::format_written_files(std::filesystem::path(argv[1]) / ".." / ".clang-format");
    std::size_t families = 0;
    for (const auto& r : doc.records) families += r->kind == codegen::RecordKind::kFamily;
    std::printf(
        "codegen: %zu record types (%zu families), %zu operations; %zu references to %zu pending "
        "types\n",
        doc.records.size(), families, doc.operations.size(), doc.pending_used, doc.pending.size());
  } catch (const codegen::SchemaError& e) {
    std::fprintf(stderr, "codegen: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "codegen: %s\n", e.what());
    return 1;
  }
  return 0;
}
