// The SQL page's editor on its own: its text and modified flag as the window uses them, the
// mark of a parse error's token, its font and its colours on light and dark palettes.
#include <Qsci/qscilexersql.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMainWindow>
#include <QTest>
#include <climits>

#include "../diagram/DarkPalette.h"
#include "DVColor.h"
#include "DemoFonts.h"
#include "SqlEditor.h"

using namespace dravel;
using namespace dravel::demo;

namespace {

bool IsRed(QRgb pixel) {
  return qRed(pixel) >= 200 && qGreen(pixel) <= 80 && qBlue(pixel) <= 80;
}

// The rectangle a range of the text takes in the viewport.
QRect RangeRect(TSqlEditor& editor, TEditorRange range) {
  const QString text = editor.toPlainText();
  const long start = text.left(range.Start).toUtf8().size();
  const long end = text.left(range.Start + range.Length).toUtf8().size();
  const int x0 = int(editor.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, start));
  const int x1 = int(editor.SendScintilla(QsciScintilla::SCI_POINTXFROMPOSITION, 0, end));
  const int y = int(editor.SendScintilla(QsciScintilla::SCI_POINTYFROMPOSITION, 0, start));
  const int line = int(editor.SendScintilla(QsciScintilla::SCI_LINEFROMPOSITION, start));
  const int height = int(editor.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, line));
  return QRect(x0, y, x1 - x0, height);
}

// The red pixels of the viewport inside an area (or outside it), and how far they reach left and
// right, in viewport coordinates.
struct TRed {
  int Count = 0;
  int Left = INT_MAX;
  int Right = INT_MIN;
};
TRed RedPixels(TSqlEditor& editor, const QRect& area, bool inside) {
  const QImage image = editor.viewport()->grab().toImage();
  const qreal ratio = image.devicePixelRatio();
  TRed red;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QPoint at(int(x / ratio), int(y / ratio));
      if (area.contains(at) != inside || !IsRed(image.pixel(x, y))) continue;
      ++red.Count;
      red.Left = std::min(red.Left, at.x());
      red.Right = std::max(red.Right, at.x());
    }
  }
  return red;
}

const int kShownStyles[] = {
    QsciLexerSQL::Default,
    QsciLexerSQL::Comment,
    QsciLexerSQL::CommentLine,
    QsciLexerSQL::Number,
    QsciLexerSQL::Keyword,
    QsciLexerSQL::SingleQuotedString,
    QsciLexerSQL::DoubleQuotedString,
    QsciLexerSQL::Operator,
    QsciLexerSQL::Identifier,
};

}  // namespace

class SqlEditorTest : public QObject {
  Q_OBJECT
 private slots:
  void newTextIsUnmodifiedAndCannotBeUndone();
  void newTextIsShownFromItsStart();
  void modifiedFlagCanBeSetAndCleared();
  void pastedLineBreaksBecomeLineFeeds();
  void errorTokenIsSelectedAndMarked_data();
  void errorTokenIsSelectedAndMarked();
  void showsTheEditorFontAtItsPixelSize();
  void coloursStayReadableOnLightAndDarkPalettes();
  void everyWordTheDesignerWritesIsAKeyword();
  void windowShortcutsWorkWhileEditing();
};

void SqlEditorTest::newTextIsUnmodifiedAndCannotBeUndone() {
  TSqlEditor editor;
  editor.setPlainText("SELECT 1");
  editor.setPlainText("SELECT 2\nFROM t");
  QVERIFY(!editor.isModified());
  editor.undo();
  QCOMPARE(editor.toPlainText(), QString("SELECT 2\nFROM t"));
  editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
  QTest::keyClicks(&editor, " x");
  QVERIFY(editor.isModified());
  QCOMPARE(editor.toPlainText(), QString("SELECT 2\nFROM t x"));
}

// A text put in place of another shows from its first column and line, wherever the old one was
// scrolled to: a short statement must not look blank or cut.
void SqlEditorTest::newTextIsShownFromItsStart() {
  TSqlEditor editor;
  editor.resize(300, 120);
  editor.show();
  QVERIFY(QTest::qWaitForWindowExposed(&editor));
  QString longText;
  for (int i = 0; i < 40; ++i) longText += "SELECT " + QString(200, 'x') + "\n";
  editor.setPlainText(longText);
  editor.SendScintilla(QsciScintilla::SCI_SETXOFFSET, 600);
  editor.SendScintilla(QsciScintilla::SCI_SETFIRSTVISIBLELINE, 20);
  QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 600);
  editor.setPlainText("SELECT a FROM t");
  QCoreApplication::processEvents();
  QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_GETXOFFSET), 0);
  QCOMPARE(editor.SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE), 0);
}

// The window marks a text that failed to parse as modified without changing it, and a text it
// wrote itself as not modified.
void SqlEditorTest::modifiedFlagCanBeSetAndCleared() {
  TSqlEditor editor;
  editor.setPlainText("SELECT 1");
  editor.setModified(true);
  QVERIFY(editor.isModified());
  editor.setModified(false);
  QVERIFY(!editor.isModified());
  QTest::keyClicks(&editor, "x");
  QVERIFY(editor.isModified());
  editor.setModified(false);
  QVERIFY(!editor.isModified());
  editor.clear();
  editor.setModified(false);
  QVERIFY(editor.toPlainText().isEmpty());
  QVERIFY(!editor.isModified());
}

void SqlEditorTest::pastedLineBreaksBecomeLineFeeds() {
  TSqlEditor editor;
  QGuiApplication::clipboard()->setText("SELECT a,\r\n  b\rFROM t\n");
  if (QGuiApplication::clipboard()->text() != "SELECT a,\r\n  b\rFROM t\n")
    QSKIP("this platform has no clipboard");
  editor.paste();
  QCOMPARE(editor.toPlainText(), QString("SELECT a,\n  b\nFROM t\n"));
}

void SqlEditorTest::errorTokenIsSelectedAndMarked_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("token");
  QTest::newRow("one line") << "SELECT x FROM t WHERE a ~ 1"
                            << "~";
  QTest::newRow("after non-ASCII") << "SELECT 'Grüße 😀', ~x\nFROM t"
                                   << "~";
  QTest::newRow("end of the last line") << "SELECT a\nFROM t\nWHERE 'Malmö' >>"
                                        << ">>";
  QTest::newRow("non-ASCII token") << "SELECT\n  \"Straße\" \"Ærø\"\nFROM t"
                                   << "\"Ærø\"";
}

void SqlEditorTest::errorTokenIsSelectedAndMarked() {
  QFETCH(QString, text);
  QFETCH(QString, token);
  TSqlEditor editor;
  editor.resize(520, 160);
  editor.show();
  QVERIFY(QTest::qWaitForWindowExposed(&editor));
  editor.setPlainText(text);
  QCOMPARE(editor.MarkedRange().Length, 0);
  const TEditorRange range{int(text.lastIndexOf(token)), int(token.size())};

  editor.MarkError(range);
  QCOMPARE(editor.selectedText(), token);
  QCOMPARE(editor.SelectedRange().Start, range.Start);
  QCOMPARE(editor.SelectedRange().Length, range.Length);
  QCOMPARE(editor.MarkedRange().Start, range.Start);
  QCOMPARE(editor.MarkedRange().Length, range.Length);
  // The mark is a red frame around the token and nowhere else (on a high-DPI screen its edges
  // may lie a pixel or two further out).
  const QRect tokenRect = RangeRect(editor, range);
  const QRect around = tokenRect.adjusted(-1, -1, 2, 1);
  const TRed frame = RedPixels(editor, around, true);
  QVERIFY(frame.Count >= tokenRect.width());
  QVERIFY(frame.Left <= tokenRect.left());
  QVERIFY(frame.Right >= tokenRect.right());
  QCOMPARE(RedPixels(editor, around, false).Count, 0);

  // Any change of the text takes the mark away.
  editor.SendScintilla(QsciScintilla::SCI_DOCUMENTEND);
  QTest::keyClicks(&editor, " ");
  QCOMPARE(editor.MarkedRange().Length, 0);
  QCOMPARE(RedPixels(editor, tokenRect, true).Count, 0);
}

// A line is as high as the page's font, 13 pixels, takes at its normal spacing.
void SqlEditorTest::showsTheEditorFontAtItsPixelSize() {
  TSqlEditor editor;
  editor.setPlainText("SELECT \"a\" FROM t");
  const int lineHeight = int(editor.SendScintilla(QsciScintilla::SCI_TEXTHEIGHT, 0));
  const QFontMetrics metrics(EditorFont());
  QVERIFY2(std::abs(lineHeight - metrics.height()) <= 1,
           qPrintable(QString("line %1, font %2").arg(lineHeight).arg(metrics.height())));
}

// On the light palette the colouring is the lexer's own; on a dark one every colour changes
// as far as it must to stay readable on the dark paper.
void SqlEditorTest::coloursStayReadableOnLightAndDarkPalettes() {
  TSqlEditor editor;
  QsciLexerSQL reference;
  auto* lexer = qobject_cast<QsciLexerSQL*>(editor.lexer());
  QVERIFY(lexer);
  QCOMPARE(lexer->color(QsciLexerSQL::Keyword), reference.defaultColor(QsciLexerSQL::Keyword));
  QCOMPARE(lexer->color(QsciLexerSQL::Comment), reference.defaultColor(QsciLexerSQL::Comment));
  editor.setPalette(test::DarkPalette());
  const QColor paper = test::DarkPalette().color(QPalette::Base);
  for (int style : kShownStyles) {
    QCOMPARE(lexer->paper(style), paper);
    QVERIFY2(ContrastRatio(lexer->color(style), paper) >= kReadableContrast,
             qPrintable(lexer->description(style)));
  }
  // Keywords keep a colour of their own.
  QVERIFY(lexer->color(QsciLexerSQL::Keyword) != lexer->color(QsciLexerSQL::Identifier));
}

// The words of the statements the designer writes and reads are coloured as keywords, also
// those the editor's own SQL list lacks.
void SqlEditorTest::everyWordTheDesignerWritesIsAKeyword() {
  TSqlEditor editor;
  const QStringList words = {"SELECT", "DISTINCT", "FROM",  "INNER",   "LEFT",   "CROSS",
                             "JOIN",   "ON",       "WHERE", "BETWEEN", "EXISTS", "GROUP",
                             "HAVING", "ORDER",    "DESC",  "NULLS",   "LIMIT",  "OFFSET",
                             "GLOB",   "OVER",     "PARTITION", "FILTER"};
  const QString text = words.join(' ');
  editor.setPlainText(text);
  editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0, -1);
  int at = 0;
  for (const QString& word : words) {
    const int style = int(editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, at));
    QVERIFY2(style == QsciLexerSQL::Keyword, qPrintable(word));
    at += word.size() + 1;
  }
}

// The editor takes no key that the window's commands have, so F9 runs the statement, F2 saves
// and Escape reaches the window while the user is typing.
void SqlEditorTest::windowShortcutsWorkWhileEditing() {
  QMainWindow window;
  auto* editor = new TSqlEditor(&window);
  window.setCentralWidget(editor);
  const QKeySequence keys[] = {Qt::Key_F1,
                               Qt::Key_F2,
                               Qt::Key_F3,
                               Qt::Key_F9,
                               QKeySequence(Qt::CTRL | Qt::Key_F2),
                               QKeySequence(Qt::ALT | Qt::Key_X),
                               Qt::Key_Escape};
  QStringList triggered;
  for (const QKeySequence& key : keys) {
    auto* action = window.addAction(key.toString());
    action->setShortcut(key);
    connect(action, &QAction::triggered, [&triggered, key] { triggered << key.toString(); });
  }
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  editor->setFocus();
  QTest::keyClicks(editor, "SELECT 1");
  QStringList expected;
  for (const QKeySequence& key : keys) {
    QTest::keySequence(editor, key);
    expected << key.toString();
  }
  QCOMPARE(triggered, expected);
  QCOMPARE(editor->toPlainText(), QString("SELECT 1"));
}

int RunSqlEditorTests(int argc, char** argv) {
  SqlEditorTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "sql_editor_test.moc"
