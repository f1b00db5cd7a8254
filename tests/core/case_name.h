// Readable names for table-driven cases: ctest shows a parameterised case by what its PrintTo
// writes, so a case that prints nothing shows as the bytes of its object and cannot be named or
// chosen. CaseName turns a statement or text into a name of letters, digits and '_', short
// enough to read, with a few hex digits of the whole text so that two cases never share one.
#pragma once

#include <cctype>
#include <cstdio>
#include <functional>
#include <string>

namespace dravel::test {

inline std::string CaseName(const std::string& text) {
  constexpr std::size_t kLongest = 48;
  std::string name;
  for (const char c : text) {
    if (name.size() >= kLongest) break;
    if (std::isalnum(static_cast<unsigned char>(c)))
      name += c;
    else if (!name.empty() && name.back() != '_')
      name += '_';
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  char hash[8];
  std::snprintf(hash, sizeof hash, "%04zx", std::hash<std::string>{}(text) & 0xFFFF);
  return (name.empty() ? std::string("blank") : name) + "_" + hash;
}

}  // namespace dravel::test
