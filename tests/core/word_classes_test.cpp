/*
 * Checks two places where words are looked up: a TDVWordClasses table built from word lists, and
 * the scanner, which sorts tokens by its own lists. Each AddList call tags its words with a class
 * value, and Finish is called before any Find. A word in several lists gets all their values
 * combined, as "SUM" in lists 1 and 2 gives 3. The scanner test changes its Keywords, Functions
 * and ArithmeticSigns between scans and expects the next token's kind to follow each change with
 * no other call in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DVScanner.h"
#include "DVWordClasses.h"

namespace dravel {
namespace {

TEST(WordClasses, FindsWordsOfEveryLengthInAnyLetterCase) {
  TDVWordClasses classes;
  // The words span lengths from one byte to seventeen, including both eight and nine letters and a
  // word of multi-byte characters.
  classes.AddList({"SUM", "CURRENT_TIMESTAMP", "+", "abcdefgh", "ABCDEFGHI", "\xc3\xa9t\xc3\xa9"},
                  1);
  // "sum" repeats "SUM" in another letter case, so matching ignores ASCII case and the two lists'
  // classes add up to 3.
  classes.AddList({"sum", "Or", "-", "x"}, 2);
  classes.Finish();
  struct Case {
    std::string text;
    unsigned char expected;
  };
  // 0 means no list holds the text. Near misses one letter off, short or long all give 0. '{' and
  // '`' sit next to the ASCII letters and must not fold into them, and a byte above 0x7F after
  // "OR" spoils the match.
  const Case kCases[] = {{"SUM", 3},
                         {"sUm", 3},
                         {"SUMS", 0},
                         {"SU", 0},
                         {"current_Timestamp", 1},
                         {"CURRENT_TIMESTAMQ", 0},
                         {"CURRENT_TIMESTAM", 0},
                         {"+", 1},
                         {"-", 2},
                         {"*", 0},
                         {"x", 2},
                         {"X", 2},
                         {"ABCDEFGH", 1},
                         {"abcdefgi", 0},
                         {"abcdefghi", 1},
                         {"abcdefghj", 0},
                         {"or", 2},
                         {"\xc3\xa9T\xc3\xa9", 1},
                         {"\xc3\x89t\xc3\xa9", 0},  // only ASCII letters change case
                         {"{UM", 0},
                         {"`UM", 0},
                         {"OR\x80", 0}};
  for (const Case& c : kCases) {
    // At the end of the text (nothing may be read past the word) and inside a longer one.
    EXPECT_EQ(classes.Find(c.text.data(), c.text.size(), c.text.size()), c.expected) << c.text;
    const std::string longer = c.text + " and more text";
    // The length passed stays the word's own, so the text after it must not change the class
    // found.
    EXPECT_EQ(classes.Find(longer.data(), c.text.size(), longer.size()), c.expected) << c.text;
  }
}

TEST(WordClasses, ScannerSeesEveryChangeOfItsWordLists) {
  // Each call resets the scanner's text, so every check reads afresh from one scanner whose lists
  // change between calls.
  auto kindOf = [](TDVSQLScanner& scanner, const std::string& word) {
    scanner.SetText("x " + word);
    scanner.ReadNextPlainToken();
    return scanner.TokenKind;
  };
  TDVSQLScanner scanner;
  EXPECT_EQ(kindOf(scanner, "Total"), dvtkIdentifier);
  scanner.Keywords.Add("TOTAL");
  EXPECT_EQ(kindOf(scanner, "Total"), dvtkKeyword);
  scanner.Functions.SetCommaText("TOTAL");
  // TOTAL is still a keyword here, so the Functions list takes priority over Keywords.
  EXPECT_EQ(kindOf(scanner, "Total"), dvtkFunction);
  // After SetCommaText the Functions list holds only TOTAL, so "sum" falls back to an identifier.
  EXPECT_EQ(kindOf(scanner, "sum"), dvtkIdentifier);
  // An assigned list is new to the scanner even when its own count of changes is lower.
  TDVWordList signs;
  signs.SetCommaText("TOTAL");
  scanner.ArithmeticSigns = signs;
  // The arithmetic signs take priority over both the functions and the keywords that also hold
  // TOTAL.
  EXPECT_EQ(kindOf(scanner, "Total"), dvtkArithmetic);
  // The assigned list replaced the signs, so "+" is no longer one of them and reads as a
  // delimiter.
  EXPECT_EQ(kindOf(scanner, "+"), dvtkDelimiter);
  scanner.ArithmeticSigns = TDVWordList();
  // Emptying the signs lets the Functions list decide again.
  EXPECT_EQ(kindOf(scanner, "Total"), dvtkFunction);
}

}  // namespace
}  // namespace dravel
