// Letter-case settings for generated SQL text.
#pragma once

#include <string>
#include <string_view>

namespace dravel {

enum TDVFormatMode : unsigned char {
  dvfmAsIs = 0,
  dvfmUpperCase = 1,
  dvfmLowerCase = 2,
  dvfmFirstUpper = 3,
};

class TDVScriptFormat {
 public:
  TDVFormatMode FunctionsFormat = dvfmAsIs;
  TDVFormatMode KeywordsFormat = dvfmAsIs;
  // Comments to the end of the line are written in /* */, for a statement whose line breaks
  // are to become blanks (one statement on one line).
  bool BlockComments = false;
  void Assign(const TDVScriptFormat& source) {
    FunctionsFormat = source.FunctionsFormat;
    KeywordsFormat = source.KeywordsFormat;
    BlockComments = source.BlockComments;
  }
};

// Applies a letter-case mode to a text.
std::string FormatText(TDVFormatMode mode, const std::string& s);
// The same, appended to `out`.
void AppendFormattedText(TDVFormatMode mode, std::string_view s, std::string& out);
// The same, written to `out`, which has room for s.size() characters.
void FormatInto(TDVFormatMode mode, std::string_view s, char* out);

}  // namespace dravel
