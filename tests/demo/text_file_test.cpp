// SQL files as editors write them: UTF-8 with or without a byte-order mark, UTF-16 and UTF-32
// behind their mark, Latin-1 (read with a word in the status bar), and only files with NUL
// bytes and no mark refused as not text.
#include <QAction>
#include <QFile>
#include <QStatusBar>
#include <QStringEncoder>

#include "TextFileDecoding.h"
#include "WindowScene.h"

using namespace dravel::demo;
using testing::Scene;

namespace {

const QString kStatement = QString::fromUtf8("SELECT City FROM customer WHERE City = 'Zürich'");

QByteArray Encoded(const QString& text, QStringConverter::Encoding encoding, bool mark) {
  QStringEncoder encode(encoding, mark ? QStringConverter::Flag::WriteBom
                                       : QStringConverter::Flag::Default);
  return encode(text);
}

}  // namespace

Q_DECLARE_METATYPE(TDecodedText::TEncoding)

class TextFileTest : public QObject {
  Q_OBJECT

 private slots:
  void decodes_data();
  void decodes();
  void latin1FileLoadsWithANotice();
  void binaryFileIsRefused();
};

void TextFileTest::decodes_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<TDecodedText::TEncoding>("encoding");
  QTest::addColumn<QString>("text");
  using E = TDecodedText;
  QTest::newRow("UTF-8") << Encoded(kStatement, QStringConverter::Utf8, false) << E::Utf8
                         << kStatement;
  QTest::newRow("UTF-8 with mark") << Encoded(kStatement, QStringConverter::Utf8, true) << E::Utf8
                                   << kStatement;
  QTest::newRow("UTF-16LE with mark")
      << Encoded(kStatement, QStringConverter::Utf16LE, true) << E::Utf16 << kStatement;
  QTest::newRow("UTF-16BE with mark")
      << Encoded(kStatement, QStringConverter::Utf16BE, true) << E::Utf16 << kStatement;
  QTest::newRow("UTF-32LE with mark")
      << Encoded(kStatement, QStringConverter::Utf32LE, true) << E::Utf32 << kStatement;
  QTest::newRow("Latin-1") << Encoded(kStatement, QStringConverter::Latin1, false) << E::Latin1
                           << kStatement;
  QTest::newRow("UTF-16 without mark")
      << Encoded(kStatement, QStringConverter::Utf16LE, false) << E::NotText << QString();
  QTest::newRow("NUL in UTF-8") << QByteArray("SELECT 1\0", 9) << E::NotText << QString();
  QTest::newRow("empty") << QByteArray() << E::Utf8 << QString();
}

void TextFileTest::decodes() {
  QFETCH(QByteArray, bytes);
  QFETCH(TDecodedText::TEncoding, encoding);
  QFETCH(QString, text);
  const TDecodedText decoded = DecodeTextFile(bytes);
  QCOMPARE(decoded.Encoding, encoding);
  QCOMPARE(decoded.Text, text);
}

void TextFileTest::latin1FileLoadsWithANotice() {
  Scene scene;
  TfmMain& w = *scene.window;
  scene.ChooseDatabase("Sample");
  const QString name = scene.folder.filePath("latin1.sql");
  QFile file(name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(Encoded(kStatement, QStringConverter::Latin1, false));
  file.close();
  scene.dialogs->NextFile = name;
  w.miLoad->trigger();
  QCOMPARE(scene.dialogs->Errors, QStringList());
  QCOMPARE(w.mmSQL->toPlainText(), kStatement);
  QVERIFY2(w.statusBar()->currentMessage().contains("Latin-1"),
           qPrintable(w.statusBar()->currentMessage()));
}

void TextFileTest::binaryFileIsRefused() {
  Scene scene;
  TfmMain& w = *scene.window;
  const QString name = scene.folder.filePath("binary.sql");
  QFile file(name);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray("SQLite format 3\0\x10\0", 18));
  file.close();
  scene.dialogs->NextFile = name;
  w.miLoad->trigger();
  QCOMPARE(scene.dialogs->Errors, QStringList{name + " is not a text file."});
  QCOMPARE(w.mmSQL->toPlainText(), QString());
}

int RunTextFileTests(int argc, char** argv) {
  TextFileTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "text_file_test.moc"
