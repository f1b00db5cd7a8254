/*
 * Turns result values into text for display, CSV files and clipboard blocks. CellText sets how one
 * value reads; CsvField quotes it when needed, CsvRecord joins fields, and WriteCsv streams a
 * header record and then every row of a model to a device. TabSeparatedText lays out selected
 * cells as a rectangle with the same cell text and quoting.
 */
#include "TableText.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace dravel::demo {

namespace {

// Inner quotes are doubled, so a"b becomes "a""b".
QString Quoted(QString text) {
  text.replace('"', QStringLiteral("\"\""));
  return '"' + text + '"';
}

bool HasAny(const QString& text, const char* characters) {
  return std::any_of(text.begin(), text.end(), [characters](QChar c) {
    // The zero test is needed because strchr also matches the terminating NUL of `characters`.
    // Only ASCII characters are compared.
    return c.unicode() != 0 && c.unicode() < 128 && std::strchr(characters, char(c.unicode()));
  });
}

// A device may take fewer bytes than it was given (a full disk); that is a failed write too.
bool WriteAll(QIODevice& device, const QByteArray& bytes) {
  return device.write(bytes) == bytes.size();
}

QString TimeText(const QTime& time) {
  // Milliseconds appear only when nonzero: 12:00:00, but 12:00:00.250.
  return time.toString(time.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
}

}  // namespace

QString FloatText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value))
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
  // Gives the fewest digits that read back to the same double, so 0.1 becomes "0.1" and not
  // 0.10000000000000001.
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString SqliteRealText(double value) {
  if (std::isnan(value)) return QString();  // SQLite has no NaN: it stores NULL
  if (std::isinf(value)) return value > 0 ? QStringLiteral("Inf") : QStringLiteral("-Inf");
  constexpr int kDigits = 15;
  QString text = QString::number(value, 'g', kDigits);
  const qsizetype exponent = text.indexOf('e');
  const QString mantissa = exponent < 0 ? text : text.left(exponent);
  // The point is added before any exponent: 733908 becomes 733908.0 and 1e+20 becomes 1.0e+20.
  if (!mantissa.contains('.')) text.insert(exponent < 0 ? text.size() : exponent, ".0");
  return text;
}

QString CellText(const QVariant& value) {
  // NULL is checked first, so a null value of any type gives an empty text.
  if (value.isNull()) return QString();
  if (value.typeId() == QMetaType::QByteArray) {
    const QByteArray bytes = value.toByteArray();
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(bytes);
    // If the bytes are not valid UTF-8, they are shown as hexadecimal: bytes ff 00 become
    // "0xff00".
    return decode.hasError() ? "0x" + QString::fromLatin1(bytes.toHex()) : text;
  }
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return FloatText(value.toDouble());
    case QMetaType::QDate:
      return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
      return TimeText(value.toTime());
    case QMetaType::QDateTime: {
      const QDateTime moment = value.toDateTime();
      return moment.date().toString(Qt::ISODate) + ' ' + TimeText(moment.time());
    }
    default:
      return value.toString();
  }
}

QString CsvField(const QVariant& value) {
  // NULL returns early and stays an unquoted empty field, while an empty text below becomes "".
  if (value.isNull()) return QString();
  const QString text = CellText(value);
  if (text.isEmpty() || HasAny(text, ",\"\r\n")) return Quoted(text);
  return text;
}

QString CsvRecord(const QVariantList& values) {
  QStringList fields;
  fields.reserve(values.size());
  for (const QVariant& value : values) fields << CsvField(value);
  return fields.join(',') + QStringLiteral("\r\n");
}

bool WriteCsv(QAbstractItemModel& model, QIODevice& device) {
  const int columns = model.columnCount();
  QVariantList values;
  for (int c = 0; c < columns; ++c) values << model.headerData(c, Qt::Horizontal, Qt::DisplayRole);
  if (!WriteAll(device, CsvRecord(values).toUtf8())) return false;
  // Each record goes to the device as it is made, so the text of a large result is never held
  // whole.
  for (int row = 0;; ++row) {
    // When the model has run out of loaded rows, it is asked for more. The loop ends when it
    // cannot fetch more or a fetch adds no rows.
    if (row >= model.rowCount()) {
      if (!model.canFetchMore(QModelIndex())) break;
      model.fetchMore(QModelIndex());
      if (row >= model.rowCount()) break;
    }
    values.clear();
    for (int c = 0; c < columns; ++c) values << model.data(model.index(row, c), Qt::DisplayRole);
    if (!WriteAll(device, CsvRecord(values).toUtf8())) return false;
  }
  return true;
}

QString TabSeparatedText(const QAbstractItemModel& model, const QModelIndexList& cells) {
  if (cells.isEmpty()) return QString();
  // Works out the bounding rows and columns of the cells. For example, cells (2,1) and (3,3) give
  // rows 2 to 3 and columns 1 to 3, so the block is 3 wide and has 6 entries.
  int top = cells.first().row(), bottom = top;
  int left = cells.first().column(), right = left;
  for (const QModelIndex& cell : cells) {
    top = std::min(top, cell.row());
    bottom = std::max(bottom, cell.row());
    left = std::min(left, cell.column());
    right = std::max(right, cell.column());
  }
  const int width = right - left + 1;
  std::vector<QString> block(size_t(bottom - top + 1) * size_t(width));
  for (const QModelIndex& cell : cells) {
    QString text = CellText(model.data(cell, Qt::DisplayRole));
    if (HasAny(text, "\t\r\n") || text.startsWith('"')) text = Quoted(text);
    // The block is stored row by row, so cell (3,3) in that example goes to index 1*3+2 = 5. If a
    // cell is listed twice, the later text is the one kept.
    block[size_t(cell.row() - top) * size_t(width) + size_t(cell.column() - left)] = text;
  }
  QString result;
  for (int row = 0; row <= bottom - top; ++row) {
    if (row > 0) result += '\n';
    for (int c = 0; c < width; ++c) {
      if (c > 0) result += '\t';
      result += block[size_t(row) * size_t(width) + size_t(c)];
    }
  }
  return result;
}

}  // namespace dravel::demo
