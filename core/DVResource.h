// The one table of user-facing texts of the SQL text core.
#pragma once

#include <string>

#include "DVErrorCode.h"

namespace dravel {

enum class TDVMessage {
  InvalidToken,        // "Invalid token '%s' at position %d of line %d."
  UnexpectedEnd,       // "Unexpected end of statement."
  UnterminatedString,  // "Unterminated string."
  UnknownError,        // "Unknown error (#%d)."
  NestingTooDeep,      // "Nesting too deep at position %d of line %d."
  OnlyOneStatement,    // "Only one statement can be read: '%s' at position %d of line %d follows it."
  NoStatement,         // "No statement."
  EmptyName,           // "An empty name at position %d of line %d: no engine has such a name."
  UnterminatedComment, // "Unterminated comment at position %d of line %d."
};

// The raw text of a message, with its printf-style placeholders.
const char* MessageText(TDVMessage message);

// Formats the message of a parse error; a code of no kind above gives the unknown error. Bytes
// of the token that are not UTF-8, and control characters, are shown as \xNN.
std::string ParserErrorMessage(TDVErrorCode errorCode, const std::string& token, int linePos,
                               int lineNo);

// `text` with every byte that is not part of a valid UTF-8 sequence, and every control
// character, written as \xNN (two upper-case hex digits).
std::string EscapedText(const std::string& text);

}  // namespace dravel
