#include "DVResource.h"

namespace dravel {

const char* MessageText(TDVMessage message) {
  switch (message) {
    case TDVMessage::InvalidToken:
      return "Invalid token '%s' at position %d of line %d.";
    case TDVMessage::UnexpectedEnd:
      return "Unexpected end of statement.";
    case TDVMessage::UnterminatedString:
      return "Unterminated string.";
    case TDVMessage::UnknownError:
      return "Unknown error (#%d).";
    case TDVMessage::NestingTooDeep:
      return "Nesting too deep at position %d of line %d.";
  }
  return "";
}

namespace {

// Replaces the placeholders of `pattern` in order; %s takes the next text, %d the next number.
std::string Format(const char* pattern, const std::string* text, const int* numbers,
                   int numberCount) {
  std::string out;
  int nextNumber = 0;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && (p[1] == 's' || p[1] == 'd')) {
      if (p[1] == 's') {
        if (text) out += *text;
      } else if (nextNumber < numberCount) {
        out += std::to_string(numbers[nextNumber++]);
      }
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

std::string ParserErrorMessage(int errorCode, const std::string& token, int linePos, int lineNo) {
  switch (errorCode) {
    case 1: {
      const int numbers[] = {linePos, lineNo};
      return Format(MessageText(TDVMessage::InvalidToken), &token, numbers, 2);
    }
    case 2:
      return MessageText(TDVMessage::UnexpectedEnd);
    case 3:
      return MessageText(TDVMessage::UnterminatedString);
    case 4: {
      const int numbers[] = {linePos, lineNo};
      return Format(MessageText(TDVMessage::NestingTooDeep), nullptr, numbers, 2);
    }
    default: {
      const int numbers[] = {errorCode};
      return Format(MessageText(TDVMessage::UnknownError), nullptr, numbers, 1);
    }
  }
}

}  // namespace dravel
