// Writing the generated sources of a loaded schema document.
#ifndef QUORVANE_TOOLS_CODEGEN_EMIT_H_
#define QUORVANE_TOOLS_CODEGEN_EMIT_H_

#include <string>

#include "schema.h"

namespace codegen {

/// Writes one header per record, the umbrella header and `chunks` descriptor files into
/// `out_dir`; files whose content is unchanged are left untouched.
void emit(const Document& doc, const std::string& out_dir, int chunks);

}  // namespace codegen

#endif  // QUORVANE_TOOLS_CODEGEN_EMIT_H_
