#include "DVTextOut.h"

#include "DVSelectParser.h"

namespace dravel {

void TDVTextOut::Load(const TDVSelectParser* parser) {
  parser_ = parser;
  scanner_ = parser ? parser->Scanner() : nullptr;
  keywords_ = parser ? parser->ScriptFormat()->KeywordsFormat : dvfmAsIs;
  functions_ = parser ? parser->ScriptFormat()->FunctionsFormat : dvfmAsIs;
  quote_ = scanner_ ? scanner_->IdentQuoteChar() : '"';
  quoteAll_ = scanner_ && scanner_->GetQuoteIdentifiers();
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

}  // namespace dravel
