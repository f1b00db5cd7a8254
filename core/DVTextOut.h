// The text a statement writer produces: pieces gathered in a buffer of the writer and appended
// to the text in a few large appends, with the letter case of keywords and the quote of names
// asked of the parser once per writer. Appending to a std::string piece by piece costs an
// out-of-line call per piece, and a statement is written from many short pieces.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "DVScanner.h"
#include "DVScriptFormat.h"
#include "DVSelectParser.h"

namespace dravel {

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
    if (s.size() > kRoom - used_) {
      Flush();
      if (s.size() > kRoom) {
        text_.append(s.data(), s.size());
        return;
      }
    }
    std::memcpy(room_ + used_, s.data(), s.size());
    used_ += s.size();
  }
  // TDVSelectParser::AppendKeyword and AppendFunctionName.
  void PutKeyword(std::string_view s) { PutFormatted(keywords_, s); }
  void PutFunctionName(std::string_view s) { PutFormatted(functions_, s); }
  // TDVSQLScanner::AppendSingleName.
  void PutName(std::string_view s) {
    if (!scanner_) {
      Put(s);
      return;
    }
    // A scanner that quotes every name quotes one without quotes inside between two quotes
    // (SingleNameForm): the name goes in at once, and is looked at while it is copied.
    if (quoteAll_ && !(s.size() == 1 && s[0] == '*') && PutInQuotesUnlessInside(s)) return;
    switch (scanner_->SingleNameForm(s)) {
      case TDVSQLScanner::dvnfAsIs:
        Put(s);
        break;
      case TDVSQLScanner::dvnfQuoted:
        PutInQuotes(s);
        break;
      default:
        scanner_->AppendSingleName(s, Text());
        break;
    }
  }
  // TDVSQLScanner::AppendQuoted.
  void PutQuoted(std::string_view s) {
    if (!PutInQuotesUnlessInside(s)) scanner_->AppendQuoted(s, Text());
  }
  // TDVSQLScanner::AppendPath.
  void PutPath(std::string_view s) {
    if (!scanner_) {
      Put(s);
      return;
    }
    const size_t room = 4 * s.size() + 2;
    if (room > kRoom - used_) {
      Flush();
      if (room > kRoom) {
        scanner_->AppendPath(s, text_);
        return;
      }
    }
    const size_t written = scanner_->WritePath(s, room_ + used_);
    if (written == std::string_view::npos)
      scanner_->AppendPath(s, Text());
    else
      used_ += written;
  }

  // The text as written so far, for writers that append to it themselves.
  std::string& Text() {
    Flush();
    return text_;
  }
  size_t Size() const { return text_.size() + used_; }
  // Takes the text back to an earlier size.
  void Truncate(size_t size) {
    if (size >= text_.size()) {
      used_ = size - text_.size();
    } else {
      used_ = 0;
      text_.resize(size);
    }
  }
  void Flush() {
    if (!used_) return;
    text_.append(room_, used_);
    used_ = 0;
  }

 private:
  static constexpr size_t kRoom = 256;
  void Load(const TDVSelectParser* parser) {
    parser_ = parser;
    scanner_ = parser ? parser->Scanner() : nullptr;
    keywords_ = parser ? parser->ScriptFormat()->KeywordsFormat : dvfmAsIs;
    functions_ = parser ? parser->ScriptFormat()->FunctionsFormat : dvfmAsIs;
    quote_ = scanner_ ? scanner_->IdentQuoteChar() : '"';
    quoteAll_ = scanner_ && scanner_->GetQuoteIdentifiers();
  }
  // Writes the name between two quotes, unless it holds the quote itself.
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
  void PutInQuotes(std::string_view s) {
    if (s.size() + 2 > kRoom - used_) {
      Put(quote_);
      Put(s);
      Put(quote_);
      return;
    }
    room_[used_] = quote_;
    std::memcpy(room_ + used_ + 1, s.data(), s.size());
    used_ += s.size() + 2;
    room_[used_ - 1] = quote_;
  }
  void PutFormatted(TDVFormatMode mode, std::string_view s) {
    if (mode == dvfmAsIs) {
      Put(s);
      return;
    }
    if (s.size() > kRoom - used_) {
      Flush();
      if (s.size() > kRoom) {
        AppendFormattedText(mode, s, text_);
        return;
      }
    }
    FormatInto(mode, s, room_ + used_);
    used_ += s.size();
  }

  std::string& text_;
  const TDVSelectParser* parser_ = nullptr;
  const TDVSQLScanner* scanner_ = nullptr;
  TDVFormatMode keywords_ = dvfmAsIs;
  TDVFormatMode functions_ = dvfmAsIs;
  char quote_ = '"';
  bool quoteAll_ = false;
  size_t used_ = 0;
  char room_[kRoom];
};

}  // namespace dravel
