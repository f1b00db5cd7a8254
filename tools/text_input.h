// Reading of the statement text for dravel-sql: whole files or standard input, and the
// line breaks the parser counts lines by.
#pragma once

#include <string>

namespace dravel_sql {

// Reads all of `path` ("-" for standard input) into `text`. On failure returns false and
// puts a message naming the file into `error`.
bool ReadInput(const std::string& path, std::string& text, std::string& error);

// True when every line break of `text` is a CR LF pair.
bool HasOnlyCrLf(const std::string& text);

// Turns every line break (LF alone, CR alone, or CR LF) into CR LF.
void ToCrLf(const std::string& text, std::string& out);

// Turns every CR LF pair into LF; other characters stay.
void CrLfToLf(const std::string& text, std::string& out);

}  // namespace dravel_sql
