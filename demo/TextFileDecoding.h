// The text of an SQL file as a user's editor may have written it: UTF-8 (with or without a
// byte-order mark), UTF-16 or UTF-32 behind their byte-order mark, or, where the bytes are not
// UTF-8, Latin-1 (every byte is a Latin-1 letter, so nothing is lost and the user is told).
#pragma once

#include <QByteArray>
#include <QString>

namespace dravel::demo {

struct TDecodedText {
  enum TEncoding { Utf8, Utf16, Utf32, Latin1, NotText };
  TEncoding Encoding = NotText;
  QString Text;
};

// NotText only for bytes holding NUL outside a byte-order-marked UTF-16 or UTF-32 text.
TDecodedText DecodeTextFile(const QByteArray& bytes);

}  // namespace dravel::demo
