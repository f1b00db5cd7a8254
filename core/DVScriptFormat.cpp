/*
 * Applies a letter-case mode to a text in three forms: FormatText returns a new string,
 * AppendFormattedText appends to one, and FormatInto writes into a buffer the caller sized,
 * changing only ASCII letters byte by byte.
 */
#include "DVScriptFormat.h"

#include <cstring>

#include "DVScanner.h"

namespace dravel {

void FormatInto(TDVFormatMode mode, std::string_view s, char* out) {
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  switch (mode) {
    case dvfmUpperCase:
      for (size_t i = 0; i < s.size(); ++i) out[i] = upper(s[i]);
      break;
    case dvfmLowerCase:
      for (size_t i = 0; i < s.size(); ++i) out[i] = lower(s[i]);
      break;
    case dvfmFirstUpper:
      for (size_t i = 0; i < s.size(); ++i)
        out[i] = (i == 0 || s[i - 1] == '_') ? upper(lower(s[i])) : lower(s[i]);
      break;
    default:
      // An empty view may have a null data pointer, which memcpy must not get.
      if (!s.empty()) std::memcpy(out, s.data(), s.size());
      break;
  }
}

void AppendFormattedText(TDVFormatMode mode, std::string_view s, std::string& out) {
  if (mode == dvfmAsIs) {
    out += s;
    return;
  }
  const size_t start = out.size();
  // The string is grown first so that FormatInto has room for exactly s.size() characters at the
  // old end.
  out.resize(start + s.size());
  FormatInto(mode, s, &out[start]);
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
