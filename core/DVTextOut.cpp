#include "DVTextOut.h"

#include <algorithm>

#include "DVSelectParser.h"

namespace dravel {

void TDVTextOut::Load(const TDVSelectParser* parser) {
  parser_ = parser;
  scanner_ = parser ? parser->Scanner() : nullptr;
  keywords_ = parser ? parser->ScriptFormat()->KeywordsFormat : dvfmAsIs;
  functions_ = parser ? parser->ScriptFormat()->FunctionsFormat : dvfmAsIs;
  quote_ = scanner_ ? scanner_->IdentQuoteChar() : '"';
  quoteAll_ = scanner_ && scanner_->GetQuoteIdentifiers();
  blockComments_ = parser && parser->ScriptFormat()->BlockComments;
}

void TDVTextOut::FlushRoom() {
  text_.append(room_, used_);
  used_ = 0;
}

void TDVTextOut::PutLong(std::string_view s) {
  Flush();
  if (s.size() > kRoom) {
    text_.append(s.data(), s.size());
    return;
  }
  std::memcpy(room_, s.data(), s.size());
  used_ = s.size();
}

void TDVTextOut::Truncate(size_t size) {
  if (size >= text_.size()) {
    used_ = size - text_.size();
  } else {
    used_ = 0;
    text_.resize(size);
  }
}

void TDVTextOut::PutFormatted(TDVFormatMode mode, std::string_view s) {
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

void TDVTextOut::PutNameOtherwise(std::string_view s) {
  if (!scanner_) {
    Put(s);
    return;
  }
  switch (scanner_->SingleNameForm(s)) {
    case TDVSQLScanner::dvnfAsIs:
      Put(s);
      break;
    case TDVSQLScanner::dvnfQuoted:
      Put(quote_);
      Put(s);
      Put(quote_);
      break;
    default:
      scanner_->AppendSingleName(s, Text());
      break;
  }
}

void TDVTextOut::PutPath(std::string_view s) {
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

void TDVTextOut::PutIndentedBreak(std::string_view s) {
  const int indent = indent_;
  indent_ = 0;
  Put(s.substr(0, 2));
  for (int i = 0; i < indent; ++i) Put(' ');
  Put(s.substr(2));
  indent_ = indent;
}

void TDVTextOut::PutCommentsBefore(const TDVComments* comments) {
  if (!comments) return;
  for (const std::string& comment : comments->Before) {
    if (!IsLineComment(comment) || blockComments_) {
      PutComment(comment);
      Put(' ');
      continue;
    }
    // The line so far: blanks only (the indent of the item) or text before the item.
    Flush();
    const size_t lineStart = text_.rfind('\n') == std::string::npos ? 0 : text_.rfind('\n') + 1;
    const bool blank = text_.find_first_not_of(' ', lineStart) == std::string::npos;
    // The blanks of a nested query's indent come with each line break.
    const size_t own = std::min(text_.size(), lineStart + static_cast<size_t>(indent_));
    std::string indent = blank ? text_.substr(own) : std::string("  ");
    if (!blank) {
      Put(kCrLf);
      Put(indent);
    }
    Put(comment);
    Put(kCrLf);
    Put(indent);
  }
}

bool TDVTextOut::PutCommentsAfter(const TDVComments* comments) {
  if (!comments || comments->After.empty()) return false;
  // A comment to the end of the line can only come last on its line: the one written just
  // before these (by another item) and all but the last of these are written in /* */, and
  // the comments in /* */ go first.
  if (lineComment_ && Size() == lineCommentEnd_) {
    Truncate(lineCommentStart_);
    PutBlockComment(*lineComment_);
  }
  lineComment_ = nullptr;
  const std::string* last = nullptr;
  for (const std::string& comment : comments->After)
    if (IsLineComment(comment)) last = &comment;
  const auto blank = [this] {
    Flush();
    if (!text_.empty() && text_.back() != ' ') Put(' ');
  };
  for (const std::string& comment : comments->After) {
    if (IsLineComment(comment)) continue;
    blank();
    Put(comment);
  }
  for (const std::string& comment : comments->After) {
    if (!IsLineComment(comment)) continue;
    blank();
    if (&comment != last || blockComments_) {
      PutBlockComment(comment);
      continue;
    }
    lineCommentStart_ = Size();
    Put(comment);
    lineCommentEnd_ = Size();
    lineComment_ = &comment;
  }
  return true;
}

void TDVTextOut::PutComment(const std::string& comment) {
  if (!blockComments_ || !IsLineComment(comment))
    Put(comment);
  else
    PutBlockComment(comment);
}

void TDVTextOut::PutBlockComment(const std::string& comment) {
  if (!IsLineComment(comment)) {
    Put(comment);
    return;
  }
  // The text of the comment between /* and */; a */ inside it would end the comment early, and
  // a /* would open another where comments nest.
  Put("/*");
  for (size_t i = 2; i < comment.size(); ++i) {
    Put(comment[i]);
    const bool pair = i + 1 < comment.size() && ((comment[i] == '*' && comment[i + 1] == '/') ||
                                                 (comment[i] == '/' && comment[i + 1] == '*'));
    if (pair) Put(' ');
  }
  Put(" */");
}

}  // namespace dravel
