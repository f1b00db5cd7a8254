// The fields a diagram table is made of: names and data types, independent of any database
// library. A host turns its own column descriptions into a TDVFieldList (see DVSqlFields.h for
// Qt SQL).
#pragma once

#include <QString>
#include <vector>

namespace dravel {

// Field data types, in the order of the classic data-access layer's enumeration; stored values
// keep their meaning only as long as this order is kept.
enum TDVFieldType : unsigned char {
  ftUnknown,
  ftString,
  ftSmallint,
  ftInteger,
  ftWord,
  ftBoolean,
  ftFloat,
  ftCurrency,
  ftBCD,
  ftDate,
  ftTime,
  ftDateTime,
  ftBytes,
  ftVarBytes,
  ftAutoInc,
  ftBlob,
  ftMemo,
  ftGraphic,
  ftFmtMemo,
  ftParadoxOle,
  ftDBaseOle,
  ftTypedBinary,
  ftCursor,
  ftFixedChar,
  ftWideString,
  ftLargeint,
  ftADT,
  ftArray,
  ftReference,
  ftDataSet,
  ftOraBlob,
  ftOraClob,
  ftVariant,
  ftInterface,
  ftIDispatch,
  ftGuid,
};

// The groups of types that can be joined with each other.
enum TDVTypeFamily : unsigned char {
  dvtfOther = 0,  // a type of its own: joins only the very same type
  dvtfInteger = 1,
  dvtfFloat = 2,
  dvtfString = 3,
};

struct TDVFieldInfo {
  QString Name;
  TDVFieldType DataType = ftUnknown;
};

// The fields of one table, in the order its rows are shown.
using TDVFieldList = std::vector<TDVFieldInfo>;

// The name shown in row hints and, with dvoShowFieldTypes, after the field name. An unknown type
// reads "String"; a value outside the enumeration has no name.
QString GetTypeName(TDVFieldType type);

// Integer: ftSmallint, ftInteger, ftWord, ftAutoInc, ftLargeint. Float: ftFloat, ftCurrency.
// String: ftString, ftMemo, ftFmtMemo, ftFixedChar, ftWideString. Everything else, ftUnknown
// included, is dvtfOther.
TDVTypeFamily TypeFamily(TDVFieldType type);

// Whether a field of type `dragged` may be linked to a field of type `target`: both of the same
// integer, float or string family, or otherwise exactly the same type.
bool TypesFit(TDVFieldType dragged, TDVFieldType target);

}  // namespace dravel
