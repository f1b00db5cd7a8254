// dravel-sql: reads SELECT statements with the SQL Dravel core and writes them back in the
// designer's layout (format) or prints the query model they give as JSON (model).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "DVResource.h"
#include "DVSelectParser.h"
#include "model_json.h"
#include "text_input.h"

namespace {

// Exit statuses as the usage text lists them; a failed write to standard output also ends with
// kExitUsageOrInput.
constexpr int kExitOk = 0;
constexpr int kExitParseError = 1;
constexpr int kExitUsageOrInput = 2;
constexpr int kExitInternal = 3;

// Printed on standard output both for --help, with status 0, and when no command is given, with
// status 2.
const char kUsage[] =
    "Usage: dravel-sql format [OPTIONS] [FILE]\n"
    "       dravel-sql model [OPTIONS] [FILE]\n"
    "       dravel-sql --help\n"
    "\n"
    "Reads one SELECT statement from FILE (or standard input when FILE is missing or -).\n"
    "  format   writes the statement as the designer generates it (CR LF line breaks)\n"
    "  model    prints the query model of the statement as JSON\n"
    "\n"
    "Options:\n"
    "  --no-quote              do not quote names that need no quotes\n"
    "  --keywords MODE         letter case of keywords: asis, upper, lower, first\n"
    "  --functions MODE        letter case of function names: asis, upper, lower, first\n"
    "  --dialect NAME          the SQL the statement is written in: sqlite, postgresql or\n"
    "                          standard (the default); decides how names without quotes\n"
    "                          fold and which names need quotes\n"
    "  --lf                    (format) write LF line breaks instead of CR LF\n"
    "  --lines                 (format) every input line is one statement; one output line\n"
    "                          per input line, either the statement on one line, nothing\n"
    "                          for a line without statement, or 'error: LINE:COLUMN: MESSAGE'\n"
    "  --tsv                   (format) as --lines, the statement being the first column of\n"
    "                          tab-separated lines (the text before the first TAB)\n"
    "\n"
    "Only one statement is read: after it come blanks, comments and one ';' at most.\n"
    "Exit status: 0 done, 1 the statement has an error or there is none (FILE:LINE:COLUMN:\n"
    "MESSAGE on standard error), 2 bad usage or unreadable input, 3 internal error.\n";

enum class Command { Format, Model };

// The defaults give format with quoted names, keyword and function case kept, the standard
// dialect, CR LF line breaks, one statement for the whole input, read from standard input.
struct Options {
  Command command = Command::Format;
  bool quote = true;
  dravel::TDVFormatMode keywords = dravel::dvfmAsIs;
  dravel::TDVFormatMode functions = dravel::dvfmAsIs;
  dravel::TDVDialect dialect = dravel::dvdStandard;
  bool lf = false;
  bool lines = false;
  bool tsv = false;  // with lines: the statement is the text before the first TAB
  // "-" stands for standard input, as the usage text says.
  std::string file = "-";
};

// Filled either by the OnParserError callback set up in Run or by the exception caught in Parse;
// `set` tells whether the last parse failed.
struct ParseError {
  bool set = false;
  std::string message;
  int line = 0;
  int column = 0;
};

// Leaves `mode` untouched and returns false for any word other than the four listed, so the caller
// can report the bad value.
bool ParseMode(const std::string& s, dravel::TDVFormatMode& mode) {
  if (s == "asis") mode = dravel::dvfmAsIs;
  else if (s == "upper") mode = dravel::dvfmUpperCase;
  else if (s == "lower") mode = dravel::dvfmLowerCase;
  else if (s == "first") mode = dravel::dvfmFirstUpper;
  else return false;
  return true;
}

int UsageError(const std::string& message) {
  std::fprintf(stderr, "dravel-sql: %s\nTry 'dravel-sql --help'.\n", message.c_str());
  return kExitUsageOrInput;
}

// Reads the command line. Returns -1 when the command should run, an exit status otherwise.
int ParseArguments(int argc, char** argv, Options& options) {
  // With no command the usage is still printed, but the run counts as bad usage.
  if (argc < 2) {
    std::fputs(kUsage, stdout);
    return kExitUsageOrInput;
  }
  const std::string command = argv[1];
  if (command == "--help" || command == "-h") {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  // The command must be the first argument; options and FILE come only after it.
  if (command == "format") options.command = Command::Format;
  else if (command == "model") options.command = Command::Model;
  else return UsageError("unknown command '" + command + "'");

  bool haveFile = false;
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    // A lone "-" is longer than nothing but not than one character, so it is taken as FILE,
    // meaning standard input; after "--" every argument is FILE.
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--") {
        optionsEnded = true;
        continue;
      }
      std::string value;
      bool hasValue = false;
      const size_t eq = arg.find('=');
      // Only long options split at '=': "--keywords=upper" becomes arg "--keywords" with value
      // "upper", while "-h=x" stays whole and is an unknown option.
      if (arg.compare(0, 2, "--") == 0 && eq != std::string::npos) {
        value = arg.substr(eq + 1);
        arg.resize(eq);
        hasValue = true;
      }
      // Help given among the options wins, but only when every earlier option was valid.
      if (arg == "--help" || arg == "-h") {
        std::fputs(kUsage, stdout);
        return kExitOk;
      }
      if (arg == "--keywords" || arg == "--functions") {
        if (!hasValue) {
          // Without '=' the value is the next argument, which is consumed by the ++i, as in
          // "--dialect sqlite".
          if (i + 1 >= argc) return UsageError(arg + " needs a value: asis, upper, lower or first");
          value = argv[++i];
        }
        // Picks which field the parsed mode is written into, so both options share one parsing
        // path.
        dravel::TDVFormatMode& mode = arg == "--keywords" ? options.keywords : options.functions;
        if (!ParseMode(value, mode))
          return UsageError("bad value '" + value + "' for " + arg + " (asis, upper, lower, first)");
        continue;
      }
      if (arg == "--dialect") {
        if (!hasValue) {
          if (i + 1 >= argc)
            return UsageError(arg + " needs a value: sqlite, postgresql or standard");
          value = argv[++i];
        }
        if (!dravel::DialectFromName(value, options.dialect))
          return UsageError("bad value '" + value + "' for " + arg +
                            " (sqlite, postgresql, standard)");
        continue;
      }
      // The remaining options are flags, so "--lf=1" or "--no-quote=yes" is rejected.
      if (hasValue) return UsageError("option " + arg + " takes no value");
      if (arg == "--no-quote") {
        options.quote = false;
      } else if (arg == "--lf" || arg == "--lines" || arg == "--tsv") {
        // The command is already known here because argv[1] is read before the loop.
        if (options.command != Command::Format)
          return UsageError("option " + arg + " is for format only");
        if (arg == "--lf") {
          options.lf = true;
        } else {
          options.lines = true;
          // --tsv implies --lines, and once set tsv stays set, so "--tsv --lines" still reads the
          // first column only.
          options.tsv = options.tsv || arg == "--tsv";
        }
      } else {
        return UsageError("unknown option '" + arg + "'");
      }
      continue;
    }
    // A second argument that is not an option is an error rather than replacing the first FILE.
    if (haveFile) return UsageError("more than one FILE given");
    options.file = arg;
    haveFile = true;
  }
  return -1;
}

// Parses `sql` into the parser's model. Returns false with `error` set when it has an error.
bool Parse(dravel::TDVSelectParser& parser, const std::string& sql, ParseError& error) {
  // Cleared first so an error from the previous line in --lines mode does not carry over, and so
  // the callback can record this parse's first error.
  error.set = false;
  try {
    parser.SetSQL(sql);
  } catch (const dravel::EDVParserError& e) {
    error.set = true;
    error.message = e.what();
    error.line = e.LineNo;
    error.column = e.LinePos;
  }
  if (!error.set && !parser.Success()) {
    error.set = true;
    error.message = "Unknown error.";
    error.line = 1;
    error.column = 1;
  }
  return !error.set;
}

// An empty write succeeds without calling fwrite; a short write counts as failure.
bool Write(const char* data, size_t size) {
  return size == 0 || std::fwrite(data, 1, size, stdout) == size;
}

bool Write(const std::string& s) { return Write(s.data(), s.size()); }

// errno holds the reason left by the stdio call that failed just before.
int OutputFailed() {
  std::fprintf(stderr, "dravel-sql: cannot write standard output: %s\n", std::strerror(errno));
  return kExitUsageOrInput;
}

int Finish() {
  // Flushing here catches errors of buffered output that the earlier fwrite calls could not yet
  // report.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) return OutputFailed();
  return kExitOk;
}

// Returns `text` itself when it already uses CR LF only, avoiding a copy; otherwise fills `buffer`
// and returns it, so the result refers to one of the two arguments and must not outlive them.
const std::string& WithCrLf(const std::string& text, std::string& buffer) {
  if (dravel_sql::HasOnlyCrLf(text)) return text;
  dravel_sql::ToCrLf(text, buffer);
  return buffer;
}

int RunSingle(const Options& options, dravel::TDVSelectParser& parser, ParseError& error) {
  std::string raw;
  std::string message;
  if (!dravel_sql::ReadInput(options.file, raw, message)) {
    std::fprintf(stderr, "dravel-sql: %s\n", message.c_str());
    return kExitUsageOrInput;
  }
  std::string converted;
  // The input is brought to CR LF before parsing, the line break the designer itself produces.
  const std::string& sql = WithCrLf(raw, converted);
  // The file's name as the messages show it: bytes that are not UTF-8 escaped.
  const std::string file = dravel::EscapedText(options.file);
  if (!Parse(parser, sql, error)) {
    std::fprintf(stderr, "%s:%d:%d: %s\n", file.c_str(), error.line, error.column,
                 error.message.c_str());
    return kExitParseError;
  }
  // A statement that parses but holds only blanks and comments is an error too, always reported at
  // 1:1.
  if (parser.NoStatement()) {
    std::fprintf(stderr, "%s:1:1: %s\n", file.c_str(),
                 dravel::MessageText(dravel::TDVMessage::NoStatement));
    return kExitParseError;
  }
  if (options.command == Command::Model) {
    // Indented by two blanks, non-ASCII text kept as it is, and invalid UTF-8 replaced rather than
    // making dump throw.
    const std::string json = dravel_sql::ModelToJson(parser).dump(
        2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (!Write(json) || !Write("\n", 1)) return OutputFailed();
    return Finish();
  }
  std::string out;
  parser.GetSQL(out);
  // GetSQL writes CR LF breaks; --lf turns them into LF after generation.
  if (options.lf) {
    std::string lf;
    dravel_sql::CrLfToLf(out, lf);
    out.swap(lf);
  }
  if (!Write(out)) return OutputFailed();
  return Finish();
}

// Appends the generated statement with its CR LF pairs as single blanks and without the
// final line break.
void AppendOneLine(const std::string& sql, std::string& out) {
  // For "SELECT a\r\nFROM t\r\n" the final pair is dropped and the inner one becomes a blank,
  // giving "SELECT a FROM t".
  size_t end = sql.size();
  if (end >= 2 && sql[end - 2] == '\r' && sql[end - 1] == '\n') end -= 2;
  size_t start = 0;
  while (start < end) {
    const void* hit = std::memchr(sql.data() + start, '\r', end - start);
    // With no CR left, cr is set to end so the rest is copied and the loop stops.
    const size_t cr = hit ? static_cast<size_t>(static_cast<const char*>(hit) - sql.data()) : end;
    out.append(sql, start, cr - start);
    if (cr >= end) break;
    // Only a CR directly followed by LF becomes a blank; a lone CR is copied as it is.
    if (cr + 1 < end && sql[cr + 1] == '\n') {
      out += ' ';
      start = cr + 2;
    } else {
      out += '\r';
      start = cr + 1;
    }
  }
}

// Output holds exactly one line per input line, even for a last line without a break, so results
// line up with the input; empty input writes nothing.
int RunLines(const Options& options, dravel::TDVSelectParser& parser, ParseError& error) {
  std::string text;
  std::string message;
  if (!dravel_sql::ReadInput(options.file, text, message)) {
    std::fprintf(stderr, "dravel-sql: %s\n", message.c_str());
    return kExitUsageOrInput;
  }
  // Output is collected and written in pieces of about 1 MiB, so large inputs need neither one
  // write per line nor the whole result in memory.
  constexpr size_t kFlushSize = 1 << 20;
  std::string out;
  out.reserve(kFlushSize + 4096);
  std::string statement;
  std::string sql;
  char number[64];

  const char* p = text.data();
  const char* const end = p + text.size();
  long lineNo = 0;
  while (p < end) {
    ++lineNo;
    // The line runs to the next CR or LF; CR LF, LF and CR each end one line.
    const char* eol = p;
    while (eol < end && *eol != '\n' && *eol != '\r') ++eol;
    const char* next = eol;
    if (next < end) {
      // CR LF counts as one line end, so "a\r\nb" is two lines, while "a\r\rb" is three lines with
      // an empty one between.
      if (*next == '\r' && next + 1 < end && next[1] == '\n') next += 2;
      else ++next;
    }
    // In TSV mode the statement ends at the first TAB, and only that statement, not the other
    // columns, goes to the output.
    const void* tab = options.tsv ? std::memchr(p, '\t', static_cast<size_t>(eol - p)) : nullptr;
    const char* stop = tab ? static_cast<const char*>(tab) : eol;
    // An empty line, or one starting with a TAB, is not parsed and gives an empty output line.
    if (stop > p) {
      statement.assign(p, static_cast<size_t>(stop - p));
      // The line and column of messages are the input's own.
      parser.Scanner()->FirstLineNo = static_cast<int>(lineNo);
      if (!Parse(parser, statement, error)) {
        // Errors go into the output line itself, not to standard error, so the line count stays
        // aligned and the run still ends with status 0.
        const int n =
            std::snprintf(number, sizeof number, "error: %d:%d: ", error.line, error.column);
        out.append(number, static_cast<size_t>(n));
        out += error.message;
      } else if (!parser.NoStatement()) {
        parser.GetSQL(sql);
        AppendOneLine(sql, out);
      }
    }
    out += '\n';
    if (out.size() >= kFlushSize) {
      if (!Write(out)) return OutputFailed();
      out.clear();
    }
    p = next;
  }
  if (!Write(out)) return OutputFailed();
  return Finish();
}

// One parser is configured once and reused for the single statement or for every line.
int Run(int argc, char** argv) {
  Options options;
  const int status = ParseArguments(argc, argv, options);
  if (status >= 0) return status;

  dravel::TDVSelectParser parser;
  parser.Scanner()->QuoteIdentifiers = options.quote;
  parser.SetDialect(options.dialect);
  parser.ScriptFormat()->KeywordsFormat = options.keywords;
  parser.ScriptFormat()->FunctionsFormat = options.functions;
  // A statement on one line keeps its comments to the end of the line in /* */.
  parser.ScriptFormat()->BlockComments = options.lines;
  ParseError error;
  // Keeps only the first error of a parse; later callbacks are ignored until Parse clears `set`.
  parser.OnParserError = [&error](dravel::TDVSelectParser*, const std::string& errorMsg,
                                  const std::string&, int lineNo, int linePos) {
    if (error.set) return;
    error.set = true;
    error.message = errorMsg;
    error.line = lineNo;
    error.column = linePos;
  };
  // --tsv always comes with --lines, so lines alone chooses between the two runs.
  return options.lines ? RunLines(options, parser, error) : RunSingle(options, parser, error);
}

}  // namespace

int main(int argc, char** argv) {
  // Any exception escaping the run is reported on standard error and gives status 3.
  try {
    return Run(argc, argv);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "dravel-sql: internal error: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "dravel-sql: internal error\n");
  }
  return kExitInternal;
}
