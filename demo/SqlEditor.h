// The SQL page: an SQL source editor with colouring, line numbers and the offending token of a
// parse error marked until the text changes. Its text holds LF line breaks (SqlTextMapping.h).
#pragma once

#include <Qsci/qsciscintilla.h>

#include "SqlTextMapping.h"

class QsciLexerSQL;

namespace dravel::demo {

class TSqlEditor : public QsciScintilla {
  Q_OBJECT
 public:
  explicit TSqlEditor(QWidget* parent = nullptr);

  // The names the window has always used for the page's text.
  QString toPlainText() const { return text(); }
  // A new text: it cannot be undone back to the old one and is not modified.
  void setPlainText(const QString& text);

  // The editor itself can only clear its modified flag; the page also sets it, so that a text
  // that failed to parse is parsed again at the next attempt to leave the page.
  bool isModified() const;
  void setModified(bool modified) override;

  // Selects the range and marks it as the offending token of a parse error; any change of the
  // text removes the mark. Ranges count characters of toPlainText().
  void MarkError(TEditorRange range);
  // The marked range; empty when nothing is marked.
  TEditorRange MarkedRange() const;
  TEditorRange SelectedRange() const;

  // The number of the error indicator; the ones below are the editor's own.
  static constexpr int kErrorIndicator = 8;

 signals:
  // The user changed the text: typing, pasting, dropping. A new text from setPlainText is no
  // edit.
  void Edited();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Colours follow the widget's palette, so that the page stays readable on dark desktops.
  void ApplyPalette();
  int BytePosition(int offset) const;
  int CharOffset(int position) const;
  TEditorRange RangeOfBytes(int start, int end) const;

  QsciLexerSQL* lexer_ = nullptr;
  bool forcedModified_ = false;
  bool replacingText_ = false;
};

}  // namespace dravel::demo
