// Field lists from Qt SQL: value types, declared column types and a table of a real SQLite
// database.
#include <gtest/gtest.h>

#include <QMetaType>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include "DVSqlFields.h"
#include "QtPrinters.h"

namespace dravel::test {
namespace {

// A Qt meta type id paired with the field type FieldTypeFromMetaType should give for it.
struct TMetaCase {
  int metaType;
  TDVFieldType type;
};

// Prints the meta type's name, so a failing case reads as the type it maps rather than as a bare
// number.
void PrintTo(const TMetaCase& c, std::ostream* os) {
  *os << QMetaType(c.metaType).name();
}

class MetaTypeMapping : public ::testing::TestWithParam<TMetaCase> {};

TEST_P(MetaTypeMapping, GivesTheFieldType) {
  EXPECT_EQ(FieldTypeFromMetaType(GetParam().metaType), GetParam().type);
}

// Every unsigned and 64-bit integer type lands on ftLargeint and both floating types on ftFloat; a
// type with no mapping, such as a variant map, or no type at all gives ftUnknown.
INSTANTIATE_TEST_SUITE_P(
    DVSqlFields, MetaTypeMapping,
    ::testing::Values(
        TMetaCase{QMetaType::Short, ftSmallint}, TMetaCase{QMetaType::UShort, ftWord},
        TMetaCase{QMetaType::Int, ftInteger}, TMetaCase{QMetaType::UInt, ftLargeint},
        TMetaCase{QMetaType::LongLong, ftLargeint}, TMetaCase{QMetaType::ULongLong, ftLargeint},
        TMetaCase{QMetaType::Double, ftFloat}, TMetaCase{QMetaType::Float, ftFloat},
        TMetaCase{QMetaType::QString, ftString}, TMetaCase{QMetaType::QByteArray, ftBlob},
        TMetaCase{QMetaType::QDate, ftDate}, TMetaCase{QMetaType::QTime, ftTime},
        TMetaCase{QMetaType::QDateTime, ftDateTime}, TMetaCase{QMetaType::Bool, ftBoolean},
        TMetaCase{QMetaType::QUuid, ftGuid}, TMetaCase{QMetaType::QVariantMap, ftUnknown},
        TMetaCase{QMetaType::UnknownType, ftUnknown}));

struct TDeclaredCase {
  const char* declared;
  TDVFieldType type;
};

// Quotes around the text keep the empty and all-blank cases visible in test names and failure
// output.
void PrintTo(const TDeclaredCase& c, std::ostream* os) {
  *os << '"' << c.declared << '"';
}

class DeclaredTypeMapping : public ::testing::TestWithParam<TDeclaredCase> {};

TEST_P(DeclaredTypeMapping, GivesTheFieldType) {
  EXPECT_EQ(FieldTypeFromDeclared(QString::fromLatin1(GetParam().declared)), GetParam().type);
}

// The cases show that letter case is ignored, blanks around and inside the parentheses do not
// matter, sizes and precisions are dropped, a trailing [] makes a type an array, and VARCHAR2 is
// not read as VARCHAR.
INSTANTIATE_TEST_SUITE_P(
    DVSqlFields, DeclaredTypeMapping,
    ::testing::Values(TDeclaredCase{"INTEGER", ftInteger}, TDeclaredCase{"int", ftInteger},
                      TDeclaredCase{"SmallInt", ftSmallint}, TDeclaredCase{"BIGINT", ftLargeint},
                      TDeclaredCase{"serial", ftAutoInc}, TDeclaredCase{"REAL", ftFloat},
                      TDeclaredCase{"DOUBLE", ftFloat}, TDeclaredCase{"double precision", ftFloat},
                      TDeclaredCase{"FLOAT", ftFloat}, TDeclaredCase{"NUMERIC(10, 2)", ftFloat},
                      TDeclaredCase{"decimal(8)", ftFloat}, TDeclaredCase{"MONEY", ftCurrency},
                      TDeclaredCase{"TEXT", ftString}, TDeclaredCase{"VARCHAR(20)", ftString},
                      TDeclaredCase{" varchar ( 20 ) ", ftString},
                      TDeclaredCase{"CHARACTER VARYING(40)", ftString},
                      TDeclaredCase{"CHAR(10)", ftFixedChar}, TDeclaredCase{"char", ftFixedChar},
                      TDeclaredCase{"BLOB", ftBlob}, TDeclaredCase{"bytea", ftBlob},
                      TDeclaredCase{"DATE", ftDate}, TDeclaredCase{"TIME", ftTime},
                      TDeclaredCase{"time(3) with time zone", ftTime},
                      TDeclaredCase{"TIMESTAMP", ftDateTime},
                      TDeclaredCase{"timestamp(6)  without  time zone", ftDateTime},
                      TDeclaredCase{"BOOLEAN", ftBoolean}, TDeclaredCase{"UUID", ftGuid},
                      TDeclaredCase{"integer[]", ftArray}, TDeclaredCase{"", ftUnknown},
                      TDeclaredCase{"   ", ftUnknown}, TDeclaredCase{"GEOMETRY", ftUnknown},
                      TDeclaredCase{"VARCHAR2(20)", ftUnknown}));

// Runs against a real in-memory SQLite table, so FieldListFromRecord maps the record the driver
// itself builds from the declared column types.
TEST(DVSqlFields, RecordOfASqliteTableKeepsOrderNamesAndTypes) {
  // A connection name of its own keeps this test away from Qt's default connection.
  const QString connection = QStringLiteral("dravel_sql_fields_test");
  {
    // The inner scope ends the life of db and the query before removeDatabase, because Qt expects
    // no QSqlDatabase or query of a connection to be alive when the connection is removed.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // Without the QSQLITE driver addDatabase gives an invalid database, and the test is skipped
    // rather than failed.
    if (!db.isValid()) GTEST_SKIP() << "the Qt SQLite driver is not installed";
    db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(db.open());
    QSqlQuery create(db);
    ASSERT_TRUE(create.exec(QStringLiteral(
        "CREATE TABLE orders (OrderNo INTEGER, Price REAL, Customer TEXT, Scan BLOB, "
        "Paid BOOLEAN)")));
    const TDVFieldList fields = FieldListFromRecord(db.record(QStringLiteral("orders")));
    // A fatal check, so the loop below never reads past the five expected entries.
    ASSERT_EQ(fields.size(), 5u);
    const TDVFieldInfo expected[] = {{QStringLiteral("OrderNo"), ftInteger},
                                     {QStringLiteral("Price"), ftFloat},
                                     {QStringLiteral("Customer"), ftString},
                                     {QStringLiteral("Scan"), ftBlob},
                                     {QStringLiteral("Paid"), ftBoolean}};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      EXPECT_EQ(fields[i].Name, expected[i].Name);
      // The field's name goes into the failure message, so a wrong type points at its column.
      EXPECT_EQ(fields[i].DataType, expected[i].DataType) << fields[i].Name.toStdString();
    }
  }
  QSqlDatabase::removeDatabase(connection);
}

}  // namespace
}  // namespace dravel::test
