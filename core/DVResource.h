// The one table of user-facing texts of the SQL text core.
#pragma once

#include <string>

namespace dravel {

enum class TDVMessage {
  InvalidToken,        // "Invalid token '%s' at position %d of line %d."
  UnexpectedEnd,       // "Unexpected end of statement."
  UnterminatedString,  // "Unterminated string."
  UnknownError,        // "Unknown error (#%d)."
  NestingTooDeep,      // "Nesting too deep at position %d of line %d."
};

// The raw text of a message, with its printf-style placeholders.
const char* MessageText(TDVMessage message);

// Formats the message for a parse error code (1 = invalid token, 2 = unexpected end,
// 3 = unterminated string, 4 = nesting too deep, anything else = unknown).
std::string ParserErrorMessage(int errorCode, const std::string& token, int linePos, int lineNo);

}  // namespace dravel
