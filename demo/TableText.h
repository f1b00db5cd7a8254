// The rows of a result as text: CSV files (RFC 4180, UTF-8 without byte order mark) and the
// tab-separated block that spreadsheets paste. Knows item models and devices, no widgets.
#pragma once

#include <QModelIndexList>
#include <QString>
#include <QVariant>

class QAbstractItemModel;
class QIODevice;

namespace dravel::demo {

// A value as the text of one cell, as the database gives it: integers and exact numerics (which
// arrive as text) exactly, floating-point values as FloatText, dates and times in ISO order,
// never in the locale's format. NULL gives an empty text; bytes that are not UTF-8 are written
// in hexadecimal after "0x".
QString CellText(const QVariant& value);

// The shortest text that reads back to the same double, as PostgreSQL writes its floating-point
// values (and psql shows them).
QString FloatText(double value);

// SQLite's own text of a REAL, as its shell shows it: at most 15 significant digits (so that the
// rounding noise of a sum of prices, 308621.83999999997, reads 308621.84), and a point in every
// number (733908.0, 1.0e+20).
QString SqliteRealText(double value);

// One CSV field. A field holding a comma, a double quote, CR or LF is put in double quotes with
// inner quotes doubled. NULL is the empty field; an empty text is written as "" so that a
// reader can tell the two apart.
QString CsvField(const QVariant& value);
// Fields joined by commas and ended by CR LF.
QString CsvRecord(const QVariantList& values);

// Writes the column names and then every row of the model, fetching the rows the model has not
// read yet, as UTF-8. False when the device refused a write.
bool WriteCsv(QAbstractItemModel& model, QIODevice& device);

// The cells as a rectangular block over their rows and columns: cells by tabs, rows by LF
// (none after the last).
// Cells of the block that are not among `cells` stay empty. A value holding a tab, a line
// break or a leading double quote is quoted as in CSV, which spreadsheets read back whole.
QString TabSeparatedText(const QAbstractItemModel& model, const QModelIndexList& cells);

}  // namespace dravel::demo
