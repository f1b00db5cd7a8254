// The demo's main window: databases and their tables on the left, and three pages: the
// designer ("Builder"), the SQL text ("SQL") and the rows of the last run ("Result").
#pragma once

#include <QMainWindow>
#include <QTreeWidget>
#include <memory>

#include "DVFieldList.h"
#include "DemoEngine.h"

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTimer;
class QTableView;
class QToolBar;
class QToolButton;

namespace dravel {
class TSQLDravel;
class TDVSelectParser;
}  // namespace dravel

namespace dravel::demo {

class TDBNavigator;
class TDemoDialogs;
class TDemoQuery;

// Where the window finds its databases.
struct TDemoSetup {
  QString SamplePath;       // the sample SQLite file; made from the bundled script if missing
  QString DataFolder;       // SQLite files listed by name
  QString ConnectionsFile;  // PostgreSQL servers
};

// The table list: its drags carry the table name under a format of their own, which is how the
// designer tells them from other drags.
class TTableListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TTableListView(QWidget* parent = nullptr);
  static QString MimeType() { return QStringLiteral("application/x-dravel-table-name"); }

 protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
};

class TfmMain : public QMainWindow {
  Q_OBJECT
 public:
  TfmMain(const TDemoSetup& setup, std::unique_ptr<TDemoDialogs> dialogs,
          QWidget* parent = nullptr);
  ~TfmMain() override;

  static QString FileFilter() {
    return QStringLiteral("SQL Files (*.sql);;Text Files (*.txt);;All Files (*.*)");
  }

  // --- Controls, by the names the window has always used ---
  QToolBar* ToolBar = nullptr;
  QAction *tbLoad = nullptr, *tbSave = nullptr, *tbExecute = nullptr, *tbClear = nullptr;
  QAction *miLoad = nullptr, *miSave = nullptr, *miSaveAs = nullptr, *miExit = nullptr;
  QAction *miExecute = nullptr, *miClear = nullptr, *miDVOptions = nullptr;
  QAction *miShowSystem = nullptr, *miQuoteIdents = nullptr, *miAbout = nullptr;
  // Stops the running statement (Esc; in the Query menu and on the tool bar).
  QAction* tbCancel = nullptr;
  QWidget* paTables = nullptr;
  QLabel* laDatabase = nullptr;
  QComboBox* cbDatabase = nullptr;
  TTableListView* lvTables = nullptr;
  QSplitter* Splitter = nullptr;
  QTabWidget* Pages = nullptr;
  QWidget *tsBuilder = nullptr, *tsSQL = nullptr, *tsResult = nullptr;
  TSQLDravel* Dravel = nullptr;
  QPlainTextEdit* mmSQL = nullptr;
  TDBNavigator* DBNavigator = nullptr;
  QTableView* DBGrid = nullptr;
  // Rows read and time taken by the last statement.
  QLabel* laRunStatus = nullptr;

  TDemoEngine& Engine() { return *engine_; }
  TDemoQuery& Query() { return *query_; }
  TDemoDialogs& Dialogs() { return *dialogs_; }
  // The file the SQL page was last loaded from or saved to.
  const QString& FileName() const { return fileName_; }

  // --- Commands ---
  void cbDatabaseChange();
  void RefreshTableList();
  void tbLoadClick();
  void tbSaveClick();
  void miSaveClick();
  void tbExecuteClick();
  void tbCancelClick();
  void tbClearClick();
  void miShowSystemClick();
  void miQuoteIdentsClick();
  void miDVOptionsClick();
  void miAboutClick();
  // Adds the table selected in the list; at the point when both coordinates are not 0,
  // else where the work area places it.
  void AddSelectedTable(QPoint at);
  void lvTablesDblClick();
  // Loading and saving the SQL page; false (with the message shown) when it failed.
  bool LoadFile(const QString& fileName);
  bool SaveFile(const QString& fileName);
  // Chooses a database by name, as the user would in the combo box.
  void ChooseDatabase(const QString& name);

  // The table name as the probe statement needs it: always in identifier quotes, inner quotes
  // doubled, whatever "Quote Identifiers" says, so that no table name can change the statement.
  QString QuoteTableName(const QString& name) const;
  // The probe statement that reads a table's fields.
  QString FieldProbeOf(const QString& tableName) const;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  QWidget* CreateTablesPanel();
  QWidget* CreatePages();
  void CreateDesigner();
  void FormCreate();

  // Before a page is left: the Builder page writes the SQL page, a changed SQL page is read
  // into the designer. False when the SQL text could not be read.
  bool PagesChanging(QWidget* leaving);
  void PageChanged(int index);
  void ShowResultTab(bool show);
  void ParserError(TDVSelectParser* sender, const QString& message, const QString& token);
  bool GetTableFields(const QString& tableName, TDVFieldList& fields);
  void ShowError(const QString& message);
  // Running statements (MainFormRun.cpp).
  void CreateRunControls();
  void StartRun(const QString& statement);
  void RunStarted();
  void UpdateRunStatus();

  std::unique_ptr<TDemoDialogs> dialogs_;
  std::unique_ptr<TDemoEngine> engine_;
  TDemoQuery* query_ = nullptr;
  TDemoQuery* fieldQuery_ = nullptr;
  QString fileName_;
  QWidget* shownPage_ = nullptr;
  bool switchingPages_ = false;
  QWidget* runFrom_ = nullptr;
  bool placeCursor_ = false;
  QTimer* runTicker_ = nullptr;
};

}  // namespace dravel::demo
