// libFuzzer target of the SQL text core.
//
// The first input byte chooses the settings of the parser:
//   bit 0     quoting of names on output (QuoteIdentifiers)
//   bits 1-2  letter case of keywords  (dvfmAsIs, dvfmUpperCase, dvfmLowerCase, dvfmFirstUpper)
//   bits 3-4  letter case of functions (same order)
//   bits 5-6  dialect: 2 standard (the seeds '@'..'_', 0x40-0x5f), 1 SQLite (' '..'?'),
//             3 PostgreSQL ('`'..'~'), 0 standard
//   bit 7     unused (the seeds stay readable text)
// The rest of the input is the SQL text. Whatever the text, the parser must not crash; when it
// reads the text, the SQL it writes (s1) must be read again by a fresh parser with the same
// settings, and written back as exactly the same bytes (s2 == s1); s1 holds as many comments as
// the text (one written in /* */ instead of -- may read differently inside).

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "DVScanner.h"
#include "DVScriptFormat.h"
#include "DVSelectParser.h"

namespace {

struct Settings {
  dravel::TDVDialect dialect = dravel::dvdStandard;
  bool quote = false;
  dravel::TDVFormatMode keywords = dravel::dvfmAsIs;
  dravel::TDVFormatMode functions = dravel::dvfmAsIs;
};

Settings DecodeSettings(uint8_t b) {
  Settings s;
  s.quote = (b & 1) != 0;
  s.keywords = static_cast<dravel::TDVFormatMode>((b >> 1) & 3);
  s.functions = static_cast<dravel::TDVFormatMode>((b >> 3) & 3);
  static const dravel::TDVDialect kDialects[] = {dravel::dvdStandard, dravel::dvdSQLite,
                                                 dravel::dvdStandard, dravel::dvdPostgreSQL};
  s.dialect = kDialects[(b >> 5) & 3];
  return s;
}

const char* ModeName(dravel::TDVFormatMode m) {
  switch (m) {
    case dravel::dvfmAsIs:
      return "dvfmAsIs";
    case dravel::dvfmUpperCase:
      return "dvfmUpperCase";
    case dravel::dvfmLowerCase:
      return "dvfmLowerCase";
    case dravel::dvfmFirstUpper:
      return "dvfmFirstUpper";
  }
  return "?";
}

struct Outcome {
  bool ok = false;
  std::string sql;    // GetSQL() when ok
  std::string error;  // first error message otherwise
  size_t comments = 0;  // the comments of the text
};

Outcome ParseOnce(const Settings& settings, const std::string& text) {
  dravel::TDVSelectParser p;
  p.SetDialect(settings.dialect);
  p.Scanner()->QuoteIdentifiers = settings.quote;
  p.ScriptFormat()->KeywordsFormat = settings.keywords;
  p.ScriptFormat()->FunctionsFormat = settings.functions;
  Outcome out;
  p.OnParserError = [&out](dravel::TDVSelectParser*, const std::string& msg, const std::string&,
                           int, int) {
    if (out.error.empty()) out.error = msg.empty() ? "(empty message)" : msg;
  };
  try {
    p.SetSQL(text);
  } catch (const dravel::EDVParserError& e) {
    out.error = e.what();
    return out;
  }
  if (!p.Success()) {
    if (out.error.empty()) out.error = "(Success() false without a message)";
    return out;
  }
  out.ok = true;
  out.sql = p.GetSQL();
  out.comments = p.Scanner()->CommentSpans.size();
  return out;
}

// Prints a text as a C string literal, so that it can be pasted into a test.
void PrintLiteral(const char* label, const std::string& s) {
  std::fprintf(stderr, "%s (%zu bytes): \"", label, s.size());
  for (unsigned char c : s) {
    switch (c) {
      case '\\':
        std::fputs("\\\\", stderr);
        break;
      case '"':
        std::fputs("\\\"", stderr);
        break;
      case '\n':
        std::fputs("\\n", stderr);
        break;
      case '\r':
        std::fputs("\\r", stderr);
        break;
      case '\t':
        std::fputs("\\t", stderr);
        break;
      default:
        if (c < 0x20 || c >= 0x7f)
          std::fprintf(stderr, "\\x%02x\"\"", c);  // "" ends the hex escape
        else
          std::fputc(c, stderr);
    }
  }
  std::fputs("\"\n", stderr);
}

[[noreturn]] void Fail(const char* what, uint8_t settingsByte, const Settings& settings,
                       const std::string& input, const std::string& s1, const std::string& s2) {
  std::fprintf(stderr, "\n==== SQL round trip failure: %s ====\n", what);
  std::fprintf(stderr,
               "settings byte 0x%02x: dialect=%d QuoteIdentifiers=%s KeywordsFormat=%s "
               "FunctionsFormat=%s\n",
               settingsByte, static_cast<int>(settings.dialect), settings.quote ? "true" : "false", ModeName(settings.keywords),
               ModeName(settings.functions));
  PrintLiteral("input", input);
  PrintLiteral("s1   ", s1);
  PrintLiteral("s2   ", s2);
  std::fflush(stderr);
  __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t settingsByte = data[0];
  const Settings settings = DecodeSettings(settingsByte);
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

  const Outcome first = ParseOnce(settings, input);
  if (!first.ok) return 0;

  const Outcome second = ParseOnce(settings, first.sql);
  if (!second.ok)
    Fail("the written SQL is not read back", settingsByte, settings, input, first.sql,
         "<error> " + second.error);
  if (second.sql != first.sql)
    Fail("the written SQL changes when read and written again", settingsByte, settings, input,
         first.sql, second.sql);
  if (second.comments != first.comments)
    Fail("a comment was lost or written twice", settingsByte, settings, input, first.sql,
         second.sql);
  return 0;
}
