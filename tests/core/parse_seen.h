// Reading a statement in a test with the error event set: what the event heard, if anything.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DVSelectParser.h"

namespace dravel {

struct ErrorSeen {
  bool raised = false;
  std::string message;
  std::string token;
  int line = 0;
  int pos = 0;
};

inline ErrorSeen Parse(TDVSelectParser& parser, const std::string& sql) {
  ErrorSeen seen;
  parser.OnParserError = [&](TDVSelectParser* sender, const std::string& msg,
                             const std::string& token, int line, int pos) {
    EXPECT_EQ(sender, &parser);
    seen = {true, msg, token, line, pos};
  };
  parser.SetSQL(sql);
  EXPECT_EQ(parser.Success(), !seen.raised);
  return seen;
}

// Reads a statement that must be read: an error fails the test.
inline void Read(TDVSelectParser& parser, const std::string& sql) {
  parser.OnParserError = [&sql](TDVSelectParser*, const std::string& msg, const std::string&, int,
                                int) { ADD_FAILURE() << sql << ": " << msg; };
  parser.SetSQL(sql);
}

// The statement the parser writes, with LF line breaks, for expected texts that read easily.
inline std::string Written(const TDVSelectParser& parser) {
  std::string out;
  for (char c : parser.GetSQL())
    if (c != '\r') out += c;
  return out;
}

}  // namespace dravel
