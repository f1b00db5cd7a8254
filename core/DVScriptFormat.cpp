#include "DVScriptFormat.h"

#include "DVScanner.h"

namespace dravel {

void AppendFormattedText(TDVFormatMode mode, std::string_view s, std::string& out) {
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  switch (mode) {
    case dvfmUpperCase:
      for (char c : s) out += upper(c);
      break;
    case dvfmLowerCase:
      for (char c : s) out += lower(c);
      break;
    case dvfmFirstUpper:
      for (size_t i = 0; i < s.size(); ++i)
        out += (i == 0 || s[i - 1] == '_') ? upper(lower(s[i])) : lower(s[i]);
      break;
    default:
      out += s;
      break;
  }
}

std::string FormatText(TDVFormatMode mode, const std::string& s) {
  switch (mode) {
    case dvfmUpperCase:
      return UpperCase(s);
    case dvfmLowerCase:
      return LowerCase(s);
    case dvfmFirstUpper: {
      std::string r = LowerCase(s);
      for (size_t i = 0; i < r.size(); ++i)
        if (i == 0 || s[i - 1] == '_') r[i] = UpperCase(std::string(1, r[i]))[0];
      return r;
    }
    default:
      return s;
  }
}

}  // namespace dravel
