/*
 * Turns parse error codes into user-facing messages. MessageText gives the printf-style pattern
 * for each message, Format fills its %s and %d in order, and EscapedText first makes the offending
 * token printable. ParserErrorMessage picks the pattern and arguments for each error code and
 * passes positions as {column, line}, the order in which the patterns name them.
 */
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
    case TDVMessage::OnlyOneStatement:
      return "Only one statement can be read: '%s' at position %d of line %d follows it.";
    case TDVMessage::NoStatement:
      return "No statement.";
    case TDVMessage::EmptyName:
      return "An empty name at position %d of line %d: no engine has such a name.";
    case TDVMessage::UnterminatedComment:
      return "Unterminated comment at position %d of line %d.";
  }
  // A value outside the listed enumerators falls through the switch to an empty text.
  return "";
}

namespace {

// Replaces the placeholders of `pattern` in order; %s takes the next text, %d the next number.
std::string Format(const char* pattern, const std::string* text, const int* numbers,
                   int numberCount) {
  std::string out;
  int nextNumber = 0;
  for (const char* p = pattern; *p; ++p) {
    // Only %s and %d are placeholders; any other '%' is copied as it is. A null text or a %d with
    // no number left puts nothing in, so "line %d." with numberCount 0 gives "line .". The ++p
    // below steps over the letter after '%'.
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

std::string EscapedText(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Escaping only lengthens the text, so its size is a lower bound for the result.
  out.reserve(text.size());
  auto escape = [&out](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      // ASCII control characters and DEL become escapes, e.g. a tab gives "\x09"; every other
      // ASCII byte is copied.
      if (c < 0x20 || c == 0x7F)
        escape(c);
      else
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The length of the sequence a lead byte starts, and the least and the greatest value of
    // its second byte (no overlong forms, no surrogates, nothing above U+10FFFF).
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    }
    // Example: C3 A9 has a lead in C2..DF and a second byte in 80..BF, so both bytes are copied.
    // E0 80 fails because E0 needs a second byte of at least A0. Leads 80..C1 and F5..FF keep
    // length 0 and are always escaped.
    bool valid = length > 0 && i + length <= n;
    for (size_t k = 1; valid && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
    }
    // Only the lead byte is escaped, and reading goes on at the next byte, so each stray
    // continuation byte after it gets its own \xNN.
    if (!valid) {
      escape(c);
      ++i;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
  return out;
}

std::string ParserErrorMessage(TDVErrorCode errorCode, const std::string& token, int linePos,
                               int lineNo) {
  switch (errorCode) {
    // Only the two messages that show the token escape it; the numbers go in {column, line} order
    // to fill "position %d of line %d".
    case dvecInvalidToken: {
      const int numbers[] = {linePos, lineNo};
      const std::string shown = EscapedText(token);
      return Format(MessageText(TDVMessage::InvalidToken), &shown, numbers, 2);
    }
    case dvecAfterStatement: {
      const int numbers[] = {linePos, lineNo};
      const std::string shown = EscapedText(token);
      return Format(MessageText(TDVMessage::OnlyOneStatement), &shown, numbers, 2);
    }
    case dvecUnexpectedEnd:
      return MessageText(TDVMessage::UnexpectedEnd);
    case dvecUnterminatedString:
      return MessageText(TDVMessage::UnterminatedString);
    case dvecNestingTooDeep: {
      const int numbers[] = {linePos, lineNo};
      return Format(MessageText(TDVMessage::NestingTooDeep), nullptr, numbers, 2);
    }
    case dvecEmptyName: {
      const int numbers[] = {linePos, lineNo};
      return Format(MessageText(TDVMessage::EmptyName), nullptr, numbers, 2);
    }
    case dvecUnterminatedComment: {
      const int numbers[] = {linePos, lineNo};
      return Format(MessageText(TDVMessage::UnterminatedComment), nullptr, numbers, 2);
    }
    // Any other code, including one that is not a named value, gives the unknown error with the
    // code itself as its number, e.g. 42 gives "Unknown error (#42).".
    default: {
      const int numbers[] = {errorCode};
      return Format(MessageText(TDVMessage::UnknownError), nullptr, numbers, 1);
    }
  }
}

}  // namespace dravel
