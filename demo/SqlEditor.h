// The SQL page: an SQL source editor with colouring, line numbers and the offending token of a
// parse error marked until the text changes. Its text holds LF line breaks (SqlTextMapping.h).
#pragma once

#include <Qsci/qsciscintilla.h>

#include "SqlTextMapping.h"

class QsciLexerSQL;
class QTimer;

namespace dravel::demo {

class TSqlEditor : public QsciScintilla {
  Q_OBJECT
 public:
  explicit TSqlEditor(QWidget* parent = nullptr);

  // The names the window has always used for the page's text; a paste still going in is
  // finished first.
  QString toPlainText() const;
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
  // A pasted text longer than this goes in a piece of this size at a time, between the window's
  // other work, so that a megabyte pasted does not hold the window.
  static constexpr int kPastePiece = 32 * 1024;
  // Whether a large paste is still going in; the editor takes no typing meanwhile.
  bool Pasting() const { return !pending_.isEmpty(); }

 public slots:
  void paste() override;

 signals:
  // The user changed the text: typing, pasting, dropping. A new text from setPlainText is no
  // edit.
  void Edited();

 protected:
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Colours follow the widget's palette, so that the page stays readable on dark desktops.
  void ApplyPalette();
  int BytePosition(int offset) const;
  int CharOffset(int position) const;
  TEditorRange RangeOfBytes(int start, int end) const;

  // Puts the next piece of a large paste in; the last one ends its undo step.
  void PastePiece();
  void FinishPaste();
  void DropPaste();

  QsciLexerSQL* lexer_ = nullptr;
  QString pending_;   // what a large paste has still to put in
  long pasteAt_ = 0;  // where, in bytes
  QTimer* pasteTimer_ = nullptr;
  bool forcedModified_ = false;
  bool replacingText_ = false;
};

}  // namespace dravel::demo
