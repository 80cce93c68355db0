// Writing the generated sources of a loaded schema document.
#ifndef QUORVANE_TOOLS_CODEGEN_EMIT_H_
#define QUORVANE_TOOLS_CODEGEN_EMIT_H_

#include <filesystem>
#include <string>

#include "schema.h"

namespace codegen {

/// Writes one header per record, the umbrella header and `chunks` descriptor files into
/// `out_dir`; files whose content is unchanged are left untouched.
void emit(const Document& doc, const std::string& out_dir, int chunks);

/// Writes one header per endpoint group, the umbrella header api.h and operations.cpp.
void emit_api(const Document& doc, const std::string& out_dir);

/// A C++ string literal of `s`: quotes, backslashes and control characters escaped.
std::string literal(const std::string& s);

/// `text` for a one-line comment: control characters as one blank, and no backslash at its end
/// (which would carry the comment on to the next line).
std::string comment_text(const std::string& text);

/// Writes `content` to `path` unless the file was generated from the same text; never leaves
/// half a file.
bool write_if_changed(const std::filesystem::path& path, const std::string& content);

/// Lays out the files written so far with clang-format and `style_file`, when both exist.
void format_written_files(const std::filesystem::path& style_file);

}  // namespace codegen

#endif  // QUORVANE_TOOLS_CODEGEN_EMIT_H_
