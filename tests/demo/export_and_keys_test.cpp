// Result rows as CSV and as a tab-separated block; the engine's foreign keys and the links the
// demo makes from them, on a bare designer.
#include <QAbstractTableModel>
#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVSQLDravel.h"
#include "DemoEngine.h"
#include "DemoTestSupport.h"
#include "ForeignKeyLinks.h"
#include "TableText.h"

using namespace dravel;
using namespace dravel::demo;

namespace {

// Rows that arrive two at a time, as a query model fetches them on demand.
class TFetchingModel : public QAbstractTableModel {
 public:
  // Rows are held whole in rows_, but fetched_ starts at zero, so the model shows no rows until
  // fetchMore runs. Five rows come in as 2, 2 and then 1.
  explicit TFetchingModel(std::vector<QVariantList> rows) : rows_(std::move(rows)) {}
  // Only fetched rows count here. A CSV writer that reads rowCount without calling fetchMore would
  // see an empty model, and csvFileHoldsEveryFetchedRow expects all five rows.
  int rowCount(const QModelIndex& = {}) const override { return fetched_; }
  int columnCount(const QModelIndex& = {}) const override { return 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole ? rows_[index.row()][index.column()] : QVariant();
  }
  QVariant headerData(int section, Qt::Orientation, int role) const override {
    // The second header holds a comma and quotes, so the CSV header must come out as "Note,
    // ""quoted""" in quotes, with each inner quote doubled.
    return role == Qt::DisplayRole ? QVariant(section == 0 ? "Name" : "Note, \"quoted\"")
                                   : QVariant();
  }
  bool canFetchMore(const QModelIndex&) const override { return fetched_ < int(rows_.size()); }
  void fetchMore(const QModelIndex&) override {
    // The min keeps the last batch inside rows_. With five rows, fetched_ goes 0, 2, 4, 5, and the
    // third call adds one row.
    const int more = std::min(2, int(rows_.size()) - fetched_);
    // The inserted range is inclusive: with fetched_ at 4 and more at 1, rows 4 to 4 are
    // announced.
    beginInsertRows({}, fetched_, fetched_ + more - 1);
    fetched_ += more;
    endInsertRows();
  }

 private:
  std::vector<QVariantList> rows_;
  int fetched_ = 0;
};

// A key as text: "orders(CustNo)->customer(CustNo)".
QString KeyText(const TDemoForeignKey& key) {
  // Fields on each side are joined by commas, so a two-field key reads
  // "visit(SiteArea,SiteNo)->site(Area,No)".
  return QString("%1(%2)->%3(%4)")
      .arg(key.Table, key.Fields.join(','), key.RefTable, key.RefFields.join(','));
}

QStringList KeyTexts(const std::vector<TDemoForeignKey>& keys) {
  QStringList texts;
  for (const TDemoForeignKey& key : keys) texts << KeyText(key);
  // Sorting makes the comparison ignore the order ForeignKeys returns. The expected lists in the
  // data rows are written already sorted: "order notes(" comes before "orders(" because a blank
  // sorts below a letter.
  texts.sort();
  return texts;
}

// "name:Field,Field:Other" lists a table and its fields; a field name starting with "$" is a
// text field, the others are integers.
TDVFieldList FieldsOf(const QStringList& names) {
  TDVFieldList fields;
  for (const QString& name : names) {
    // The "$" is dropped from the stored name, so "$Company" becomes a text field named Company.
    if (name.startsWith('$'))
      fields.push_back({name.mid(1), ftString});
    else
      fields.push_back({name, ftInteger});
  }
  return fields;
}

// Parses the text form KeyText writes. The text must hold one "->" and a parenthesised field list
// on each side; nothing here checks that.
TDemoForeignKey Key(const QString& text) {
  // "table(a,b)->other(c,d)"
  const QStringList sides = text.split("->");
  const auto side = [](const QString& s, QString& table, QStringList& fields) {
    const int open = s.indexOf('(');
    table = s.left(open);
    // The field list is taken between the parentheses: for "site(Area,No)" open is 4 and the size
    // is 13, so 7 characters from index 5 give "Area,No".
    fields = s.mid(open + 1, s.size() - open - 2).split(',');
  };
  TDemoForeignKey key;
  side(sides[0], key.Table, key.Fields);
  side(sides[1], key.RefTable, key.RefFields);
  return key;
}

}  // namespace

class ExportAndKeysTest : public QObject {
  Q_OBJECT
 private slots:
  void csvFields_data();
  void csvFields();
  void csvFileHoldsEveryFetchedRow();
  void tabSeparatedBlocks_data();
  void tabSeparatedBlocks();
  void foreignKeysOfTheSample_data();
  void foreignKeysOfTheSample();
  void foreignKeysWithoutReferredFields();
  void linksFromForeignKeys_data();
  void linksFromForeignKeys();
};

// These rows pin the quoting rules. A field gets quotes only for a comma, double quote, CR or LF,
// or when it is empty text. Empty text ("") stays apart from NULL, which writes nothing. Leading
// blanks and a single quote stay plain.
void ExportAndKeysTest::csvFields_data() {
  QTest::addColumn<QVariant>("value");
  QTest::addColumn<QString>("field");
  QTest::newRow("plain") << QVariant("Reef Centre") << "Reef Centre";
  QTest::newRow("spaces kept, not quoted") << QVariant(" a b ") << " a b ";
  QTest::newRow("comma") << QVariant("Nassau, FL") << "\"Nassau, FL\"";
  QTest::newRow("quotes doubled") << QVariant("say \"hi\"") << "\"say \"\"hi\"\"\"";
  QTest::newRow("single quote is plain") << QVariant("Customer's own") << "Customer's own";
  QTest::newRow("line feed") << QVariant("a\nb") << "\"a\nb\"";
  QTest::newRow("carriage return") << QVariant("a\rb") << "\"a\rb\"";
  QTest::newRow("CR LF") << QVariant("a\r\nb") << "\"a\r\nb\"";
  QTest::newRow("NULL") << QVariant() << "";
  // A null variant that carries a string type writes nothing as well, like an untyped NULL.
  QTest::newRow("typed NULL") << QVariant(QMetaType(QMetaType::QString)) << "";
  QTest::newRow("empty text") << QVariant(QString("")) << "\"\"";
  QTest::newRow("non-ASCII") << QVariant("Grüße, 東京 😀") << "\"Grüße, 東京 😀\"";
  QTest::newRow("integer") << QVariant(-42) << "-42";
  QTest::newRow("decimal") << QVariant(17403.98) << "17403.98";
  QTest::newRow("UTF-8 bytes") << QVariant(QByteArray("Malmö")) << "Malmö";
  // Bytes that are not text come out as "0x" and hex digits, while bytes that are valid UTF-8 come
  // out as text.
  QTest::newRow("binary bytes") << QVariant(QByteArray("\xff\x00\x41", 3)) << "0xff0041";
}

void ExportAndKeysTest::csvFields() {
  QFETCH(QVariant, value);
  QFETCH(QString, field);
  QCOMPARE(CsvField(value), field);
  // A record joins fields with commas and ends with CR LF. Each value is written twice so the
  // separator is checked too.
  QCOMPARE(CsvRecord({value, value}), field + "," + field + "\r\n");
}

void ExportAndKeysTest::csvFileHoldsEveryFetchedRow() {
  TFetchingModel model({{"Anna", "line one\nline two"},
                        {"Björn", QVariant()},
                        {"Cé", "a,b"},
                        {"D", ""},
                        {"E", "x"}});
  QBuffer file;
  file.open(QIODevice::WriteOnly);
  QVERIFY(WriteCsv(model, file));
  // The header row comes first, then every row the model can fetch, each ending in CR LF. A NULL
  // cell gives nothing after the comma, and empty text gives "".
  QCOMPARE(file.data(), QByteArray("Name,\"Note, \"\"quoted\"\"\"\r\n"
                                   "Anna,\"line one\nline two\"\r\n"
                                   "Bj\xc3\xb6rn,\r\n"
                                   "C\xc3\xa9,\"a,b\"\r\n"
                                   "D,\"\"\r\n"
                                   "E,x\r\n"));
  // A device that takes nothing makes the export fail instead of leaving a short file.
  QBuffer closed;
  // The buffer is never opened, so every write fails, and WriteCsv must report false.
  QVERIFY(!WriteCsv(model, closed));
}

void ExportAndKeysTest::tabSeparatedBlocks_data() {
  // A QPoint is read as (column, row). The loop below swaps it into index(row, column).
  QTest::addColumn<QList<QPoint>>("cells");  // (column, row)
  QTest::addColumn<QString>("text");
  QTest::newRow("one cell") << QList<QPoint>{{1, 0}} << "b0";
  QTest::newRow("block") << QList<QPoint>{{0, 1}, {1, 1}, {0, 2}, {1, 2}} << "a1\tb1\na2\tb2";
  QTest::newRow("given in any order")
      << QList<QPoint>{{1, 2}, {0, 1}, {1, 1}, {0, 2}} << "a1\tb1\na2\tb2";
  // The block spans from the smallest to the largest selected row and column. Unselected cells
  // inside it stay empty: here 3 by 3, with two tabs on each line.
  QTest::newRow("holes stay empty") << QList<QPoint>{{0, 0}, {2, 2}} << "a0\t\t\n\t\t\n\t\tc2";
  // Cell (2,0) is never set, so the first line is empty. A cell holding a tab is quoted.
  QTest::newRow("NULL and a tab") << QList<QPoint>{{2, 0}, {2, 1}} << "\n\"tab\there\"";
  QTest::newRow("quotes and a line break")
      << QList<QPoint>{{0, 3}, {1, 3}} << "\"\"\"quoted\"\"\"\t\"two\nlines\"";
}

void ExportAndKeysTest::tabSeparatedBlocks() {
  QFETCH(QList<QPoint>, cells);
  QFETCH(QString, text);
  // Four rows by three columns. Rows 0 to 2 of columns 0 and 1 hold "a0", "b0" and so on; column 2
  // and row 3 are filled one by one below.
  QStandardItemModel model(4, 3);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column)
      model.setData(model.index(row, column), QString("%1%2").arg(QChar('a' + column)).arg(row));
  model.setData(model.index(2, 2), "c2");
  model.setData(model.index(1, 2), "tab\there");
  model.setData(model.index(3, 0), "\"quoted\"");
  model.setData(model.index(3, 1), "two\nlines");
  QModelIndexList indexes;
  for (QPoint cell : cells) indexes << model.index(cell.y(), cell.x());
  QCOMPARE(TabSeparatedText(model, indexes), text);
}

void ExportAndKeysTest::foreignKeysOfTheSample_data() {
  QTest::addColumn<QString>("table");
  QTest::addColumn<QStringList>("keys");
  // ForeignKeys gives keys on either side of the table: customer only has keys that refer to it,
  // while orders both refers and is referred to.
  QTest::newRow("referred only") << "customer" << QStringList{"orders(CustNo)->customer(CustNo)"};
  QTest::newRow("both ways") << "orders"
                             << QStringList{"items(OrderNo)->orders(OrderNo)",
                                            "order notes(OrderNo)->orders(OrderNo)",
                                            "orders(CustNo)->customer(CustNo)",
                                            "orders(EmpNo)->employee(EmpNo)"};
  QTest::newRow("name with a blank")
      << "order notes" << QStringList{"order notes(OrderNo)->orders(OrderNo)"};
  // The table is found in any letter case, but the key text keeps the names the database stores.
  QTest::newRow("letter case") << "VENDORS" << QStringList{"parts(VendorNo)->vendors(VendorNo)"};
  QTest::newRow("view") << "big_orders" << QStringList{};
  QTest::newRow("unknown") << "nothing" << QStringList{};
  QTest::newRow("hostile name") << "orders'); DROP TABLE orders; --" << QStringList{};
}

void ExportAndKeysTest::foreignKeysOfTheSample() {
  QFETCH(QString, table);
  QFETCH(QStringList, keys);
  TDemoEngine engine(testing::SampleDatabasePath(), QString(), QString());
  QCOMPARE(KeyTexts(engine.ForeignKeys(TDemoEngine::SampleName(), table)), keys);
  // Checked after every row, the hostile name included: the sample must still list eight tables.
  QCOMPARE(engine.TableNames(TDemoEngine::SampleName(), false).size(), 8);
}

void ExportAndKeysTest::foreignKeysWithoutReferredFields() {
  // A key may name only the table it refers to; it then refers to the primary key, which may
  // span several fields.
  QTemporaryDir folder;
  {
    // A named connection keeps the default connection out of this setup.
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "keys-fixture");
    db.setDatabaseName(folder.filePath("keys.db"));
    QVERIFY(db.open());
    QSqlQuery query(db);
    for (const char* sql : {"CREATE TABLE site (Area TEXT, No INTEGER, PRIMARY KEY (Area, No))",
                            "CREATE TABLE visit (Id INTEGER, SiteArea TEXT, SiteNo INTEGER, "
                            "FOREIGN KEY (SiteArea, SiteNo) REFERENCES site)"})
      QVERIFY2(query.exec(sql), qPrintable(query.lastError().text()));
    // The query gives up its hold on the connection so it can close. removeDatabase below needs
    // both objects gone, hence the inner scope.
    query = QSqlQuery();
    db.close();
  }
  QSqlDatabase::removeDatabase("keys-fixture");
  // The engine is pointed at the folder and opens the file by its name, "keys.db".
  TDemoEngine engine(QString(), folder.path(), QString());
  // The key names only site, so the referred fields must come from site's primary key, both
  // fields, in order.
  QCOMPARE(KeyTexts(engine.ForeignKeys("keys.db", "site")),
           QStringList{"visit(SiteArea,SiteNo)->site(Area,No)"});
}

void ExportAndKeysTest::linksFromForeignKeys_data() {
  // The diagram's tables, added in this order; the last one is the table just added.
  QTest::addColumn<QStringList>("tables");
  QTest::addColumn<QStringList>("keys");
  QTest::addColumn<bool>("hostAgrees");
  QTest::addColumn<QStringList>("links");
  QTest::newRow("added table declares the key")
      << QStringList{"customer:CustNo:$Company", "orders:OrderNo:CustNo"}
      << QStringList{"orders(CustNo)->customer(CustNo)"} << true
      << QStringList{"orders.CustNo->customer.CustNo"};
  QTest::newRow("added table is referred to")
      << QStringList{"orders:OrderNo:CustNo", "customer:CustNo:$Company"}
      << QStringList{"orders(CustNo)->customer(CustNo)"} << true
      << QStringList{"orders.CustNo->customer.CustNo"};
  // Tables and fields are matched in any letter case, but the links carry the names as they stand
  // on the diagram.
  QTest::newRow("names in another letter case")
      << QStringList{"Customer:custno", "orders:OrderNo:CustNo"}
      << QStringList{"ORDERS(CUSTNO)->customer(CustNo)"} << true
      << QStringList{"orders.CustNo->Customer.custno"};
  QTest::newRow("one link per field of a key")
      << QStringList{"site:$Area:No", "visit:Id:$SiteArea:SiteNo"}
      << QStringList{"visit(SiteArea,SiteNo)->site(Area,No)"} << true
      << QStringList{"visit.SiteArea->site.Area", "visit.SiteNo->site.No"};
  QTest::newRow("each table a key joins")
      << QStringList{"customer:CustNo", "employee:EmpNo", "orders:CustNo:EmpNo"}
      << QStringList{"orders(CustNo)->customer(CustNo)", "orders(EmpNo)->employee(EmpNo)"} << true
      << QStringList{"orders.CustNo->customer.CustNo", "orders.EmpNo->employee.EmpNo"};
  // A key whose other table is not on the diagram makes no link.
  QTest::newRow("keys of tables not on the diagram")
      << QStringList{"customer:CustNo", "orders:CustNo:EmpNo"}
      << QStringList{"orders(EmpNo)->employee(EmpNo)", "items(OrderNo)->orders(OrderNo)"} << true
      << QStringList{};
  // When the host refuses, no link is made, and the check below expects exactly one question.
  QTest::newRow("host refuses") << QStringList{"customer:CustNo", "orders:CustNo"}
                                << QStringList{"orders(CustNo)->customer(CustNo)"} << false
                                << QStringList{};
  // Each row from here on expects no link: two keys between one pair of tables, a table twice on
  // the diagram, a field that is missing, or field types that differ.
  QTest::newRow("two keys between the same tables")
      << QStringList{"airport:Code", "flight:From:To"}
      << QStringList{"flight(From)->airport(Code)", "flight(To)->airport(Code)"} << true
      << QStringList{};
  QTest::newRow("referred table twice on the diagram")
      << QStringList{"customer:CustNo", "customer:CustNo", "orders:CustNo"}
      << QStringList{"orders(CustNo)->customer(CustNo)"} << true << QStringList{};
  QTest::newRow("table that refers to itself")
      << QStringList{"employee:EmpNo:Boss", "employee:EmpNo:Boss"}
      << QStringList{"employee(Boss)->employee(EmpNo)"} << true << QStringList{};
  QTest::newRow("field missing from the diagram")
      << QStringList{"site:$Area", "visit:$SiteArea:SiteNo"}
      << QStringList{"visit(SiteArea,SiteNo)->site(Area,No)"} << true << QStringList{};
  QTest::newRow("types a user could not link")
      << QStringList{"customer:$CustNo", "orders:CustNo"}
      << QStringList{"orders(CustNo)->customer(CustNo)"} << true << QStringList{};
}

void ExportAndKeysTest::linksFromForeignKeys() {
  QFETCH(QStringList, tables);
  QFETCH(QStringList, keys);
  QFETCH(bool, hostAgrees);
  QFETCH(QStringList, links);
  TSQLDravel dravel;
  dravel.resize(800, 600);
  TDVWorkArea& area = *dravel.WorkArea();
  TDVTable* added = nullptr;
  // Each entry is split on ':'. The first part is the name, the rest are fields, and added ends as
  // the last table.
  for (const QString& table : tables) {
    QStringList parts = table.split(':');
    const QString name = parts.takeFirst();
    added = dravel.TableList()->Add(name, FieldsOf(parts));
    QVERIFY(added);
  }
  int asked = 0;
  // Every request must be an add. Each one is counted and answered with the row's hostAgrees.
  dravel.OnAddRemoveLink = [&](TCustomDravel*, TDVLink*, TDVAction action, bool& accept) {
    QCOMPARE(action, dvaAdd);
    ++asked;
    accept = hostAgrees;
  };
  std::vector<TDemoForeignKey> foreignKeys;
  for (const QString& key : keys) foreignKeys.push_back(Key(key));
  // The call returns how many links it made for the table just added, which is passed by alias or
  // name.
  const int made = LinkByForeignKeys(dravel, added->GetAliasOrName(), foreignKeys);
  QCOMPARE(testing::LinkTexts(area), links);
  QCOMPARE(made, int(links.size()));
  QCOMPARE(asked, hostAgrees ? int(links.size()) : 1);
  // Each link is a join of the model, as a dragged one is.
  for (const auto& link : area.Links()) QVERIFY(dravel.JoinDefOf(link.get()));
  // Made again, nothing is doubled.
  QCOMPARE(LinkByForeignKeys(dravel, added->GetAliasOrName(), foreignKeys), 0);
  QCOMPARE(testing::LinkTexts(area), links);
}

// Runs every slot of the test object and returns QTest's exit code.
int RunExportAndKeysTests(int argc, char** argv) {
  ExportAndKeysTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "export_and_keys_test.moc"
