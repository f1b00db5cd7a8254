#include "SqlEditor.h"

#include <Qsci/qscicommandset.h>

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

#include "DVColor.h"
#include "DemoFonts.h"
#include "SqlLexer.h"

namespace dravel::demo {

namespace {

// The lexer's styles that the page shows; the others belong to SQL dialects it never sees.
constexpr int kShownStyles[] = {
    QsciLexerSQL::Default,
    QsciLexerSQL::Comment,
    QsciLexerSQL::CommentLine,
    QsciLexerSQL::CommentDoc,
    QsciLexerSQL::Number,
    QsciLexerSQL::Keyword,
    QsciLexerSQL::DoubleQuotedString,
    QsciLexerSQL::SingleQuotedString,
    QsciLexerSQL::Operator,
    QsciLexerSQL::Identifier,
    QsciLexerSQL::CommentLineHash,
    QsciLexerSQL::QuotedIdentifier,
};

// The editor sizes its fonts in points only: the page's font in pixels, as points at the
// widget's resolution.
QFont InPoints(QFont font, const QWidget* widget) {
  if (font.pixelSize() > 0) font.setPointSizeF(font.pixelSize() * 72.0 / widget->logicalDpiY());
  return font;
}

}  // namespace

TSqlEditor::TSqlEditor(QWidget* parent) : QsciScintilla(parent) {
  setUtf8(true);
  setEolMode(EolUnix);
  setWrapMode(WrapNone);
  SendScintilla(SCI_SETSCROLLWIDTH, 1);
  SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  // Escape only closes lists the page never opens; the window's commands need the key.
  if (QsciCommand* cancel = standardCommands()->boundTo(Qt::Key_Escape)) cancel->setKey(0);

  lexer_ = new TSqlLexer(this);
  const QFont font = InPoints(EditorFont(), this);
  lexer_->setDefaultFont(font);
  lexer_->setFont(font);
  QFont bold = font;
  bold.setBold(true);
  lexer_->setFont(bold, QsciLexerSQL::Keyword);
  setLexer(lexer_);

  // A large text (a megabyte pasted) is coloured a piece at a time between the window's other
  // work, up to the lines shown first; colouring it whole before the next paint would hold the
  // window for as long as that takes.
  SendScintilla(SCI_SETIDLESTYLING, SC_IDLESTYLING_ALL);

  setMarginType(0, NumberMargin);
  setMarginLineNumbers(0, true);
  setMarginsFont(font);
  setMarginWidth(0, QStringLiteral("00000"));
  setMarginWidth(1, 0);
  SendScintilla(SCI_SETMARGINLEFT, 0, 3);

  // A red frame around the token's whole line height over a light red ground: it shows on the
  // selection that also covers the token, and stays after the selection has gone.
  indicatorDefine(FullBoxIndicator, kErrorIndicator);
  SendScintilla(SCI_INDICSETFORE, kErrorIndicator, QColor(255, 0, 0));
  SendScintilla(SCI_INDICSETALPHA, kErrorIndicator, 60);
  SendScintilla(SCI_INDICSETOUTLINEALPHA, kErrorIndicator, 255);
  SendScintilla(SCI_INDICSETUNDER, kErrorIndicator, 1);
  connect(this, &QsciScintilla::textChanged, this, [this] {
    SendScintilla(SCI_SETINDICATORCURRENT, kErrorIndicator);
    SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
    if (!replacingText_) emit Edited();
  });
  ApplyPalette();
}

QString TSqlEditor::toPlainText() const {
  if (Pasting()) const_cast<TSqlEditor*>(this)->FinishPaste();
  return text();
}

void TSqlEditor::paste() {
  if (Pasting() || isReadOnly()) return;
  QString pasted = QApplication::clipboard()->text();
  if (pasted.size() <= kPastePiece) {
    QsciScintilla::paste();
    return;
  }
  // As the editor's own paste does: the line breaks become the page's.
  pasted.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
  // One undo step for the whole paste, which replaces the selection.
  SendScintilla(SCI_BEGINUNDOACTION);
  removeSelectedText();
  pending_ = pasted;
  pasteAt_ = SendScintilla(SCI_GETCURRENTPOS);
  setReadOnly(true);
  if (!pasteTimer_) {
    pasteTimer_ = new QTimer(this);
    pasteTimer_->setInterval(0);
    connect(pasteTimer_, &QTimer::timeout, this, &TSqlEditor::PastePiece);
  }
  PastePiece();
  pasteTimer_->start();
}

void TSqlEditor::PastePiece() {
  if (!Pasting()) return;
  int size = std::min<int>(kPastePiece, int(pending_.size()));
  // A character of two UTF-16 units stays whole.
  if (size < pending_.size() && pending_.at(size - 1).isHighSurrogate()) --size;
  const QByteArray piece = pending_.left(size).toUtf8();
  pending_.remove(0, size);
  setReadOnly(false);
  // Put in after what went in before, without moving the caret or the view: the lines shown do
  // not change, so there is nothing to colour or paint until the paste is whole.
  SendScintilla(SCI_INSERTTEXT, pasteAt_, QByteArray(piece + '\0').constData());
  pasteAt_ += piece.size();
  if (!Pasting()) {
    pasteTimer_->stop();
    SendScintilla(SCI_ENDUNDOACTION);
    SendScintilla(SCI_GOTOPOS, pasteAt_);
    return;
  }
  setReadOnly(true);
}

void TSqlEditor::FinishPaste() {
  while (Pasting()) PastePiece();
}

void TSqlEditor::DropPaste() {
  if (!Pasting()) return;
  pending_.clear();
  pasteTimer_->stop();
  setReadOnly(false);
  SendScintilla(SCI_ENDUNDOACTION);
}

void TSqlEditor::keyPressEvent(QKeyEvent* event) {
  // The editor's own keys for pasting would bypass paste().
  if (event->matches(QKeySequence::Paste)) {
    paste();
    event->accept();
    return;
  }
  QsciScintilla::keyPressEvent(event);
}

void TSqlEditor::setPlainText(const QString& text) {
  // A new text replaces whatever a large paste has still to put in.
  DropPaste();
  replacingText_ = true;
  setText(text);
  replacingText_ = false;
  SendScintilla(SCI_EMPTYUNDOBUFFER);
  setModified(false);
  // The editor keeps its scroll position across a new text; a short statement shown from the
  // old one's far right looks blank.
  SendScintilla(SCI_SETXOFFSET, 0);
  SendScintilla(SCI_SETFIRSTVISIBLELINE, 0);
}

bool TSqlEditor::isModified() const {
  return forcedModified_ || QsciScintilla::isModified();
}

void TSqlEditor::setModified(bool modified) {
  forcedModified_ = modified;
  QsciScintilla::setModified(modified);
}

void TSqlEditor::MarkError(TEditorRange range) {
  const int start = BytePosition(range.Start);
  const int end = BytePosition(range.Start + range.Length);
  SendScintilla(SCI_SETSEL, start, end);
  SendScintilla(SCI_SETINDICATORCURRENT, kErrorIndicator);
  SendScintilla(SCI_INDICATORCLEARRANGE, 0, SendScintilla(SCI_GETLENGTH));
  SendScintilla(SCI_INDICATORFILLRANGE, start, end - start);
}

TEditorRange TSqlEditor::MarkedRange() const {
  const long length = SendScintilla(SCI_GETLENGTH);
  long start = 0;
  if (SendScintilla(SCI_INDICATORVALUEAT, kErrorIndicator, start) == 0)
    start = SendScintilla(SCI_INDICATOREND, kErrorIndicator, start);
  if (start >= length) return {CharOffset(static_cast<int>(length)), 0};
  const long end = SendScintilla(SCI_INDICATOREND, kErrorIndicator, start);
  return RangeOfBytes(static_cast<int>(start), static_cast<int>(end));
}

TEditorRange TSqlEditor::SelectedRange() const {
  return RangeOfBytes(static_cast<int>(SendScintilla(SCI_GETSELECTIONSTART)),
                      static_cast<int>(SendScintilla(SCI_GETSELECTIONEND)));
}

void TSqlEditor::changeEvent(QEvent* event) {
  QsciScintilla::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ApplyPalette();
}

void TSqlEditor::ApplyPalette() {
  const QPalette& look = palette();
  const QColor paper = look.color(QPalette::Base);
  const QColor text = look.color(QPalette::Text);
  // Quoted names are names, not strings: the generated statements quote every identifier.
  const QColor names = lexer_->defaultColor(QsciLexerSQL::Identifier);
  for (int style : kShownStyles) {
    const QColor wanted =
        style == QsciLexerSQL::DoubleQuotedString ? names : lexer_->defaultColor(style);
    // Coloured styles keep their hue; black and grey ones may take the theme's text colour.
    const bool neutral = wanted.hslSaturation() == 0;
    lexer_->setColor(ReadableOn(paper, wanted, neutral ? text : QColor()), style);
    lexer_->setPaper(paper, style);
  }
  lexer_->setDefaultPaper(paper);
  lexer_->setDefaultColor(text);
  setCaretForegroundColor(text);
  setMarginsBackgroundColor(look.color(QPalette::Window));
  setMarginsForegroundColor(look.color(QPalette::WindowText));
  setSelectionBackgroundColor(look.color(QPalette::Highlight));
  setSelectionForegroundColor(look.color(QPalette::HighlightedText));
}

int TSqlEditor::BytePosition(int offset) const {
  return static_cast<int>(text().left(offset).toUtf8().size());
}

int TSqlEditor::CharOffset(int position) const {
  return static_cast<int>(QString::fromUtf8(text().toUtf8().left(position)).size());
}

TEditorRange TSqlEditor::RangeOfBytes(int start, int end) const {
  const int first = CharOffset(start);
  return {first, CharOffset(end) - first};
}

}  // namespace dravel::demo
