// Field lists from Qt SQL: the one place where the designer meets a database library. Tables
// of the diagram are made from the TDVFieldList these functions return.
#pragma once

#include <QString>

#include "DVFieldList.h"

class QSqlRecord;

namespace dravel {

// The field type for a value type reported by a Qt SQL driver (a QMetaType id).
TDVFieldType FieldTypeFromMetaType(int metaTypeId);

// The field type for a column type as declared in SQLite or PostgreSQL DDL, for example
// "INTEGER", "varchar(20)", "NUMERIC(10, 2)", "character varying", "timestamp with time zone",
// "int4[]". Letter case and length or precision parameters do not matter; an empty or unknown
// declaration gives ftUnknown.
TDVFieldType FieldTypeFromDeclared(const QString& declaredType);

// One entry per field of the record, in record order, typed from the driver's value types.
TDVFieldList FieldListFromRecord(const QSqlRecord& record);

}  // namespace dravel
