// The SQL page's colouring: the editor's SQL lexer with the words the designer writes and reads
// that its own list lacks (OFFSET, NULLS, BETWEEN, EXISTS, window and dialect words).
#pragma once

#include <Qsci/qscilexersql.h>

namespace dravel::demo {

class TSqlLexer : public QsciLexerSQL {
  Q_OBJECT
 public:
  explicit TSqlLexer(QObject* parent = nullptr) : QsciLexerSQL(parent) {}
  const char* keywords(int set) const override;
};

}  // namespace dravel::demo
