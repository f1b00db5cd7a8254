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

// Both ways written straight into room taken once: a statement of a million lines is a million
// line breaks.
QString ParserTextOf(const QString& editorText) {
  const QChar* from = editorText.constData();
  const QChar* const end = from + editorText.size();
  // The room is counted first rather than taken twice as large: at a million columns the text
  // is tens of megabytes, and room that large is fresh memory for every copy.
  qsizetype lone = 0;
  for (const QChar* c = from; c < end; ++c)
    if ((*c == u'\n' && (c == from || c[-1] != u'\r')) ||
        (*c == u'\r' && (c + 1 == end || c[1] != u'\n')))
      ++lone;
  QString out(editorText.size() + lone, Qt::Uninitialized);
  QChar* to = out.data();
  for (; from < end; ++from) {
    if (*from == u'\r' || *from == u'\n') {
      if (*from == u'\r' && from + 1 < end && from[1] == u'\n') ++from;
      *to++ = u'\r';
      *to++ = u'\n';
    } else {
      *to++ = *from;
    }
  }
  out.truncate(to - out.constData());
  return out;
}

QString EditorTextOf(const QString& parserText) {
  QString out(parserText.size(), Qt::Uninitialized);
  QChar* to = out.data();
  const QChar* from = parserText.constData();
  const QChar* const end = from + parserText.size();
  for (; from < end; ++from) {
    if (*from == u'\r') {
      if (from + 1 < end && from[1] == u'\n') ++from;
      *to++ = u'\n';
    } else {
      *to++ = *from;
    }
  }
  out.truncate(to - out.constData());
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
