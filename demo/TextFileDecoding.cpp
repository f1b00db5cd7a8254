#include "TextFileDecoding.h"

#include <QStringDecoder>

namespace dravel::demo {

TDecodedText DecodeTextFile(const QByteArray& bytes) {
  TDecodedText result;
  // Only a byte-order mark names UTF-16 or UTF-32: guessing them from the bytes alone would
  // take some Latin-1 and binary files for text.
  if (const auto marked = QStringConverter::encodingForData(bytes); marked) {
    QStringDecoder decode(*marked);  // skips the mark
    result.Text = decode(bytes);
    if (decode.hasError()) return TDecodedText();
    switch (*marked) {
      case QStringConverter::Utf16:
      case QStringConverter::Utf16LE:
      case QStringConverter::Utf16BE:
        result.Encoding = TDecodedText::Utf16;
        return result;
      case QStringConverter::Utf32:
      case QStringConverter::Utf32LE:
      case QStringConverter::Utf32BE:
        result.Encoding = TDecodedText::Utf32;
        return result;
      default:
        break;
    }
  }
  if (bytes.contains('\0')) return TDecodedText();
  QStringDecoder utf8(QStringDecoder::Utf8);
  result.Text = utf8(bytes);
  result.Encoding = TDecodedText::Utf8;
  if (!utf8.hasError()) return result;
  result.Text = QString::fromLatin1(bytes);
  result.Encoding = TDecodedText::Latin1;
  return result;
}

}  // namespace dravel::demo
