// The text a statement writer produces: pieces gathered in a buffer of the writer and appended
// to the text in a few large appends, with the letter case of keywords and the quote of names
// asked of the parser once per writer. Appending to a std::string piece by piece costs an
// out-of-line call per piece, and a statement is written from many short pieces.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "DVComments.h"
#include "DVScanner.h"
#include "DVScriptFormat.h"

namespace dravel {

class TDVSelectParser;

// The line break of the text the writers produce.
inline constexpr char kCrLf[] = "\r\n";

// The short, common pieces are written inline; what needs room of its own, quotes inside a
// name or another letter case goes out of line.
class TDVTextOut {
 public:
  // Without a parser, keywords and names are written as they are.
  TDVTextOut(std::string& text, const TDVSelectParser* parser) : text_(text) { Load(parser); }
  ~TDVTextOut() { Flush(); }
  TDVTextOut(const TDVTextOut&) = delete;
  TDVTextOut& operator=(const TDVTextOut&) = delete;

  // Every object writes with the settings of its own parser.
  void SetParser(const TDVSelectParser* parser) {
    if (parser != parser_) Load(parser);
  }
  const TDVSQLScanner* Scanner() const { return scanner_; }

  void Put(char c) {
    if (used_ == kRoom) Flush();
    room_[used_++] = c;
  }
  void Put(std::string_view s) {
    // The writers start every line with a piece that begins with the line break; a nested
    // query's lines are indented one level deeper.
    if (indent_ && s.size() >= 2 && s[0] == '\r' && s[1] == '\n') {
      PutIndentedBreak(s);
      return;
    }
    if (s.size() > kRoom - used_) {
      PutLong(s);
      return;
    }
    std::memcpy(room_ + used_, s.data(), s.size());
    used_ += s.size();
  }
  // TDVSelectParser::FormatKeyword and FormatFunctionName, appended.
  void PutKeyword(std::string_view s) {
    if (keywords_ == dvfmAsIs)
      Put(s);
    else
      PutFormatted(keywords_, s);
  }
  void PutFunctionName(std::string_view s) {
    if (functions_ == dvfmAsIs)
      Put(s);
    else
      PutFormatted(functions_, s);
  }
  // TDVSQLScanner::AppendSingleName. A scanner that quotes every name quotes one without
  // quotes inside between two quotes (SingleNameForm).
  void PutName(std::string_view s) {
    if (!(quoteAll_ && !(s.size() == 1 && s[0] == '*') && PutInQuotesUnlessInside(s)))
      PutNameOtherwise(s);
  }
  // TDVSQLScanner::AppendQuoted; for writers with a parser.
  void PutQuoted(std::string_view s) {
    if (!PutInQuotesUnlessInside(s)) scanner_->AppendQuoted(s, Text());
  }
  // TDVSQLScanner::AppendPath.
  void PutPath(std::string_view s);

  // The comments of an item, written just before it: a comment in /* */ and a blank on the
  // item's line; a comment to the end of the line on a line of its own above the item, at the
  // item's indent. None for none.
  void PutCommentsBefore(const TDVComments* comments);
  // The comments of an item after it on its line, each after a blank; true when any was
  // written: whoever writes on then starts a new line first, so that the comments are read
  // back as standing after the item.
  bool PutCommentsAfter(const TDVComments* comments);
  // One comment as it is written: as it was read, or in /* */ for BlockComments.
  void PutComment(const std::string& comment);
  // One comment in /* */, a comment to the end of the line turned into one.
  void PutBlockComment(const std::string& comment);

  // The text as written so far, for writers that append to it themselves.
  std::string& Text() {
    Flush();
    return text_;
  }
  size_t Size() const { return text_.size() + used_; }
  // The blanks that start each line after the writers' own line breaks: a nested query is
  // written with more, and its writer puts them back afterwards.
  int Indent() const { return indent_; }
  void SetIndent(int indent) { indent_ = indent; }
  // Takes the text back to an earlier size.
  void Truncate(size_t size);
  void Flush() {
    if (used_) FlushRoom();
  }

 private:
  static constexpr size_t kRoom = 256;
  void Load(const TDVSelectParser* parser);
  void FlushRoom();
  void PutLong(std::string_view s);
  void PutFormatted(TDVFormatMode mode, std::string_view s);
  void PutNameOtherwise(std::string_view s);
  void PutIndentedBreak(std::string_view s);
  // Writes the name between two quotes, unless it holds the quote itself (or is longer than
  // the room).
  bool PutInQuotesUnlessInside(std::string_view s) {
    if (s.size() + 2 > kRoom - used_) {
      Flush();
      if (s.size() + 2 > kRoom) return false;
    }
    if (!s.empty() && std::memchr(s.data(), quote_, s.size())) return false;
    char* to = room_ + used_;
    to[0] = quote_;
    std::memcpy(to + 1, s.data(), s.size());
    to[s.size() + 1] = quote_;
    used_ += s.size() + 2;
    return true;
  }

  std::string& text_;
  const TDVSelectParser* parser_ = nullptr;
  const TDVSQLScanner* scanner_ = nullptr;
  TDVFormatMode keywords_ = dvfmAsIs;
  TDVFormatMode functions_ = dvfmAsIs;
  char quote_ = '"';
  bool quoteAll_ = false;
  bool blockComments_ = false;
  // The comment to the end of the line written last by PutCommentsAfter, and where it stands.
  const std::string* lineComment_ = nullptr;
  size_t lineCommentStart_ = 0;
  size_t lineCommentEnd_ = 0;
  size_t used_ = 0;
  int indent_ = 0;
  char room_[kRoom];
};

}  // namespace dravel
