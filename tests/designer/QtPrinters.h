// Readable gtest output for the Qt values the designer tests compare.
#pragma once

#include <QColor>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QColor& c, std::ostream* os) {
  *os << c.name(QColor::HexArgb).toStdString();
}
inline void PrintTo(const QSize& s, std::ostream* os) {
  *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QSizeF& s, std::ostream* os) {
  *os << s.width() << "x" << s.height();
}
