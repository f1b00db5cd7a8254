// The character classes of a TDVSQLScanner itself, known at compile time: the general and the
// plain reading of tokens ask them without virtual calls.
#pragma once

#include <array>

#include "DVScanner.h"

namespace dravel {

// The character predicates of the scanners, as the classes TDVScanner and TDVSQLScanner
// define them.
constexpr bool DefaultIsLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
}

constexpr bool DefaultIsDelimiter(char ch) {
  switch (ch) {
    case '.':
    case ',':
    case '/':
    case '\\':
    case ';':
    case ':':
    case '(':
    case ')':
    case '{':
    case '}':
    case '[':
    case ']':
    case '*':
    case '+':
    case '-':
    case '<':
    case '=':
    case '>':
    case '!':
    case '|':
    case '%':
    case '\r':
      return true;
    default:
      return false;
  }
}

constexpr bool DefaultIsDigit(char ch) {
  return ch >= '0' && ch <= '9';
}
constexpr bool DefaultIsQuote(char ch) {
  return ch == '"' || ch == '\'';
}
constexpr bool DefaultIsWhiteSpace(char ch) {
  return ch == ' ' || ch == '\t';
}
constexpr bool DefaultIsComparisonChar(char ch) {
  return ch == '<' || ch == '=' || ch == '>';
}
constexpr bool DefaultIsIdentChar(char ch) {
  return DefaultIsLetter(ch) || DefaultIsDigit(ch) || ch == '-' || ch == '_';
}

// The character classes of a TDVSQLScanner itself (see TDVSQLScanner::ReadCharClass).
constexpr std::array<unsigned char, 256> PlainClasses() {
  std::array<unsigned char, 256> classes{};
  for (int i = 0; i < 256; ++i) {
    const char ch = static_cast<char>(i);
    unsigned char c = TDVSQLScanner::kClassKnown;
    if (DefaultIsQuote(ch)) c |= TDVSQLScanner::kClassQuote;
    if (DefaultIsDelimiter(ch)) c |= TDVSQLScanner::kClassDelimiter;
    if (DefaultIsWhiteSpace(ch)) c |= TDVSQLScanner::kClassWhiteSpace;
    if (DefaultIsComparisonChar(ch)) c |= TDVSQLScanner::kClassComparison;
    if (DefaultIsLetter(ch)) c |= TDVSQLScanner::kClassLetter;
    if (DefaultIsDigit(ch)) c |= TDVSQLScanner::kClassDigit;
    if (DefaultIsIdentChar(ch)) c |= TDVSQLScanner::kClassIdent;
    classes[i] = c;
  }
  return classes;
}
inline constexpr std::array<unsigned char, 256> kPlainClasses = PlainClasses();

}  // namespace dravel
