#include "DVScriptFormat.h"

#include "DVScanner.h"

namespace dravel {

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
