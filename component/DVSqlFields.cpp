/*
 * Maps column types reported by Qt SQL to the designer's field types in two ways: from the
 * QMetaType id a driver gives a field's values, and from a column type as written in DDL.
 * FieldListFromRecord walks a QSqlRecord in order and types each field through the meta-type
 * mapping. A declared type is first normalised to lower case, with parameters removed and blanks
 * collapsed. It is then matched exactly against a fixed table, and a trailing [] makes it an array
 * whatever the element type.
 */
#include "DVSqlFields.h"

#include <QMetaType>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlRecord>

namespace dravel {

TDVFieldType FieldTypeFromMetaType(int metaTypeId) {
  switch (metaTypeId) {
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
      return ftSmallint;
    case QMetaType::UShort:
      return ftWord;
    case QMetaType::Int:
      return ftInteger;
    // An unsigned 32-bit value does not fit a signed 32-bit field.
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return ftLargeint;
    case QMetaType::Float:
    case QMetaType::Double:
      return ftFloat;
    case QMetaType::Bool:
      return ftBoolean;
    case QMetaType::QString:
    case QMetaType::QChar:
      return ftString;
    case QMetaType::QByteArray:
      return ftBlob;
    case QMetaType::QDate:
      return ftDate;
    case QMetaType::QTime:
      return ftTime;
    case QMetaType::QDateTime:
      return ftDateTime;
    case QMetaType::QUuid:
      return ftGuid;
    // Any id not listed falls here, including QMetaType::UnknownType, so the caller always gets a
    // value and never an error.
    default:
      return ftUnknown;
  }
}

namespace {

struct TDeclaredType {
  const char* name;  // lower case, without parameters, blanks collapsed
  TDVFieldType type;
};

// Each name is compared by exact equality with the normalised text, so names of several words must
// hold single spaces. The first matching entry wins.
constexpr TDeclaredType kDeclaredTypes[] = {
    {"smallint", ftSmallint},
    {"int2", ftSmallint},
    {"tinyint", ftSmallint},
    {"integer", ftInteger},
    {"int", ftInteger},
    {"int4", ftInteger},
    {"mediumint", ftInteger},
    {"bigint", ftLargeint},
    {"int8", ftLargeint},
    {"serial", ftAutoInc},
    {"serial4", ftAutoInc},
    {"smallserial", ftAutoInc},
    {"serial2", ftAutoInc},
    {"bigserial", ftAutoInc},
    {"serial8", ftAutoInc},
    {"real", ftFloat},
    {"float", ftFloat},
    {"float4", ftFloat},
    {"float8", ftFloat},
    {"double", ftFloat},
    {"double precision", ftFloat},
    {"numeric", ftFloat},
    {"decimal", ftFloat},
    {"money", ftCurrency},
    {"text", ftString},
    {"varchar", ftString},
    {"character varying", ftString},
    {"char varying", ftString},
    {"clob", ftString},
    {"char", ftFixedChar},
    {"character", ftFixedChar},
    {"bpchar", ftFixedChar},
    {"nchar", ftFixedChar},
    {"nvarchar", ftWideString},
    {"blob", ftBlob},
    {"bytea", ftBlob},
    {"date", ftDate},
    {"time", ftTime},
    {"timetz", ftTime},
    {"time with time zone", ftTime},
    {"time without time zone", ftTime},
    {"timestamp", ftDateTime},
    {"timestamptz", ftDateTime},
    {"timestamp with time zone", ftDateTime},
    {"timestamp without time zone", ftDateTime},
    {"datetime", ftDateTime},
    {"boolean", ftBoolean},
    {"bool", ftBoolean},
    {"uuid", ftGuid},
};

// "TIMESTAMP(3)  WITH TIME ZONE" -> "timestamp with time zone"
QString NormalisedTypeName(const QString& declaredType) {
  // Removes every parenthesised group, because [^)]* stops at the first closing bracket:
  // "NUMERIC(10, 2)" gives "numeric". Being static, it is compiled only once.
  static const QRegularExpression parameters(QStringLiteral("\\([^)]*\\)"));
  QString name = declaredType.toLower();
  name.remove(parameters);
  // For "TIMESTAMP(3)  WITH TIME ZONE", lowering and removing "(3)" leaves "timestamp  with time
  // zone", and simplified() trims and collapses that to "timestamp with time zone".
  return name.simplified();
}

}  // namespace

TDVFieldType FieldTypeFromDeclared(const QString& declaredType) {
  const QString name = NormalisedTypeName(declaredType);
  // Checked before the table, so "int4[]" and "varchar(20)[]" (which becomes "varchar[]") both
  // give ftArray.
  if (name.endsWith(QLatin1String("[]"))) return ftArray;
  for (const TDeclaredType& entry : kDeclaredTypes) {
    if (name == QLatin1String(entry.name)) return entry.type;
  }
  // An empty or blank declaration normalises to an empty name, matches no entry and ends here.
  return ftUnknown;
}

TDVFieldList FieldListFromRecord(const QSqlRecord& record) {
  TDVFieldList fields;
  // Reserves one slot per field, since the loop pushes exactly record.count() entries.
  fields.reserve(static_cast<std::size_t>(record.count()));
  for (int i = 0; i < record.count(); ++i) {
    const QSqlField field = record.field(i);
    fields.push_back({field.name(), FieldTypeFromMetaType(field.metaType().id())});
  }
  return fields;
}

}  // namespace dravel
