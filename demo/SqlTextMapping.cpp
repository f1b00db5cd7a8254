#include "SqlTextMapping.h"

namespace dravel::demo {

namespace {

// Bytes of one code point in UTF-8; a lone surrogate is written as U+FFFD, three bytes.
int Utf8Length(const QString& text, int i, int& units) {
  const char16_t c = text.at(i).unicode();
  units = 1;
  if (c < 0x80) return 1;
  if (c < 0x800) return 2;
  if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
    units = 2;
    return 4;
  }
  return 3;
}

}  // namespace

QString ParserTextOf(const QString& editorText) {
  QString out;
  out.reserve(editorText.size() + editorText.size() / 16);
  for (int i = 0; i < editorText.size(); ++i) {
    const QChar c = editorText.at(i);
    if (c == '\r') {
      if (i + 1 < editorText.size() && editorText.at(i + 1) == '\n') ++i;
      out += QLatin1String("\r\n");
    } else if (c == '\n') {
      out += QLatin1String("\r\n");
    } else {
      out += c;
    }
  }
  return out;
}

QString EditorTextOf(const QString& parserText) {
  QString out = parserText;
  out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  out.replace('\r', '\n');
  return out;
}

TEditorRange EditorRangeOfBytes(const QString& editorText, int byteStart, int byteLength) {
  // Walks the editor text, counting the bytes each character takes in the parser text.
  const int byteEnd = byteStart + std::max(0, byteLength);
  int bytes = 0;
  int start = -1;
  int i = 0;
  for (; i < editorText.size();) {
    if (start < 0 && bytes >= byteStart) start = i;
    if (bytes >= byteEnd) break;
    int units = 1;
    const QChar c = editorText.at(i);
    int width;
    if (c == '\r' && i + 1 < editorText.size() && editorText.at(i + 1) == '\n') {
      units = 2;
      width = 2;
    } else if (c == '\r' || c == '\n') {
      width = 2;
    } else {
      width = Utf8Length(editorText, i, units);
    }
    bytes += width;
    i += units;
  }
  if (start < 0) start = i;
  return {start, i - start};
}

}  // namespace dravel::demo
