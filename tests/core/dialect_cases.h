// What the table tests of statements in each dialect share: a statement read and written with
// names unquoted, and a refusal with the token, line and column it names.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "DVSelectParser.h"
#include "parse_seen.h"

namespace dravel {

// A parser of the dialect that writes names without quotes unless they need them.
inline void Unquoted(TDVSelectParser& parser, TDVDialect dialect) {
  parser.Scanner()->QuoteIdentifiers = false;
  parser.SetDialect(dialect);
}

// The statement as the parser writes it (LF line breaks) after it was read; read again, the
// written text must stay as it is.
inline std::string WrittenStably(TDVSelectParser& parser, const std::string& sql) {
  Read(parser, sql);
  const std::string written = Written(parser);
  TDVSelectParser again;
  Unquoted(again, parser.Dialect());
  again.Scanner()->QuoteIdentifiers = parser.Scanner()->QuoteIdentifiers;
  Read(again, parser.GetSQL());
  EXPECT_EQ(Written(again), written) << sql;
  return written;
}

inline std::string WrittenStably(const std::string& sql, TDVDialect dialect = dvdStandard) {
  TDVSelectParser parser;
  Unquoted(parser, dialect);
  return WrittenStably(parser, sql);
}

struct RefusalCase {
  const char* name;
  TDVDialect dialect;
  const char* sql;
  const char* token;
  int line;
  int pos;
};

inline std::string RefusalName(const ::testing::TestParamInfo<RefusalCase>& info) {
  return info.param.name;
}

// The statement is refused at the token, line and column of the case.
inline void ExpectRefused(const RefusalCase& c) {
  TDVSelectParser parser;
  parser.SetDialect(c.dialect);
  const ErrorSeen seen = Parse(parser, c.sql);
  ASSERT_TRUE(seen.raised) << c.sql;
  EXPECT_EQ(seen.token, c.token) << c.sql;
  EXPECT_EQ(seen.line, c.line) << c.sql;
  EXPECT_EQ(seen.pos, c.pos) << c.sql;
}

}  // namespace dravel
