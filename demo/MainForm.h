// The demo's main window: databases and their tables on the left, and three pages: the
// designer ("Builder"), the SQL text ("SQL") and the rows of the last run ("Result").
#pragma once

#include <QMainWindow>
#include <QTreeWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "AtomicFile.h"
#include "DVFieldList.h"
#include "DemoEngine.h"
#include "RecentFiles.h"

class QAction;
class QComboBox;
class QFileSystemWatcher;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSettings;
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
class TRowCounter;
class TRecoveryFile;
class TSqlEditor;

// Where the window finds its databases.
struct TDemoSetup {
  QString SamplePath;       // the sample SQLite file; made from the bundled script if missing
  QString DataFolder;       // SQLite files listed by name
  QString ConnectionsFile;  // PostgreSQL servers
  QString RecoveryFile;     // where the work is kept against a crash; none when empty
};

// The table list: its drags carry the table name under a format of their own, which is how the
// designer tells them from other drags.
class TTableListView : public QTreeWidget {
  Q_OBJECT
 public:
  explicit TTableListView(QWidget* parent = nullptr);
  static QString MimeType() { return QStringLiteral("application/x-dravel-table-name"); }

 signals:
  // Enter on the current table: the keyboard's way to add it, as a double click does.
  void TableChosen();

 protected:
  QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;
  void keyPressEvent(QKeyEvent* event) override;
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
  // The diagram's commands for its selected table or link, filled each time it opens; its first
  // item adds the table chosen in the table list.
  QMenu* mnDiagram = nullptr;
  QAction* miAddTable = nullptr;
  // The designer's history, named after the step they take back or again; on the SQL page the
  // editor keeps its own.
  QAction *miUndo = nullptr, *miRedo = nullptr;
  // Exports: the result rows as CSV, the diagram as a picture; Copy works on the grid (Ctrl+C
  // and its context menu).
  QAction *miExportCsv = nullptr, *miExportImage = nullptr, *miCopy = nullptr;
  // Stops the running statement (Esc; in the Query menu and on the tool bar).
  QAction* tbCancel = nullptr;
  QWidget* paTables = nullptr;
  QLabel* laDatabase = nullptr;
  QComboBox* cbDatabase = nullptr;
  // Above the table list: narrows it to the tables whose text holds what is typed; Enter adds
  // the only or first match.
  QLineEdit* edTableFilter = nullptr;
  TTableListView* lvTables = nullptr;
  QSplitter* Splitter = nullptr;
  QTabWidget* Pages = nullptr;
  QWidget *tsBuilder = nullptr, *tsSQL = nullptr, *tsResult = nullptr;
  TSQLDravel* Dravel = nullptr;
  TSqlEditor* mmSQL = nullptr;
  TDBNavigator* DBNavigator = nullptr;
  QTableView* DBGrid = nullptr;
  // The File menu's numbered items, one per recent file; hidden when unused.
  std::array<QAction*, TRecentFiles::kMaxCount> miRecentFiles{};
  // Rows read and time taken by the last statement.
  QLabel* laRunStatus = nullptr;
  // Above the diagram while the designer does not hold the SQL page's statement: why it could
  // not read it.
  QLabel* laNotRead = nullptr;
  // In the status bar while the engine works on a thread of its own: what the window waits for,
  // a running bar and the button that gives up waiting.
  QWidget* paBusy = nullptr;
  QLabel* laBusy = nullptr;
  QProgressBar* BusyBar = nullptr;
  QPushButton* buBusyCancel = nullptr;

  TDemoEngine& Engine() { return *engine_; }
  TDemoQuery& Query() { return *query_; }
  TRowCounter& Counter() { return *counter_; }
  TDemoDialogs& Dialogs() { return *dialogs_; }
  // The file the SQL page was last loaded from or saved to.
  const QString& FileName() const { return fileName_; }

  // --- Commands ---
  void cbDatabaseChange();
  void RefreshTableList();
  // Lists the databases anew (the data folder's files as they are now), keeping the one chosen.
  void RefreshDatabaseList();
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
  // Shows only the tables whose text holds `text`, without regard to letter case; all for an
  // empty text.
  void FilterTables(const QString& text);
  // Adds the first table the filter leaves in the list, as a double click on it would.
  void AddFirstMatch();
  // The table of a list item, and the table a name of the designer's query stands for: the
  // listed table shown by that text, else a table of that one name.
  static TDemoTable TableOfItem(const QTreeWidgetItem* item);
  static QTreeWidgetItem* NewTableItem(const TDemoTable& table, const QIcon& icon);
  TDemoTable TableNamed(const QString& name) const;
  void miExportCsvClick();
  void miExportImageClick();
  void miCopyClick();
  // The result rows as a CSV file, the diagram as a PNG file; false (with the message shown)
  // when it failed.
  bool ExportCsv(const QString& fileName);
  // Reads the rows of the last statement that are not read yet, while the window goes on
  // answering; false when the result is not whole (stopped, failed or replaced meanwhile).
  bool ReadWholeResult();
  bool ExportDiagramImage(const QString& fileName);
  // Whether a table added from the list is linked to the diagram's tables by the database's
  // foreign keys; the options dialog changes it and keeps it in the settings.
  bool ForeignKeyLinks() const { return foreignKeyLinks_; }
  void SetForeignKeyLinks(bool on) { foreignKeyLinks_ = on; }
  // Loading and saving the SQL page; false (with the message shown) when it failed.
  bool LoadFile(const QString& fileName);
  bool SaveFile(const QString& fileName);
  // The call through which saves and exports write their bytes (write(2) unless set); tests put
  // in one that fails at a chosen byte.
  void SetWriteCall(TAtomicFile::TWriteCall call) { writeCall_ = std::move(call); }
  // Chooses a database by name, as the user would in the combo box.
  void ChooseDatabase(const QString& name);
  // Whether the combo box's entry can be chosen: one that cannot be read is listed, marked,
  // with the reason as its hint, and cannot.
  bool CanChooseDatabase(int index) const;

  // --- Kept between runs (QSettings of the application) ---
  // Takes back the options, window, splitters, check items and recent files of the last run.
  void RestoreSettings();
  // False (with the system's reason shown) when the settings file could not be written; the
  // file then keeps what the last save wrote.
  bool SaveSettings();
  // Saves the settings after a change the user made (a recent file, the database, an option), so
  // that a program that is killed forgets nothing of it; a file that cannot be written is
  // reported once, not at every change.
  void KeepSettings();
  // The switch for links from foreign keys as the last run left it; on unless turned off.
  static bool StoredForeignKeyLinks();
  // The database given on the command line; else the one of the last run when it is still
  // listed, or the first listed when it is not.
  void ChooseStartDatabase(const QString& given);
  const TRecentFiles& RecentFiles() const { return recent_; }
  void OpenRecentFile(int index);

  // --- Crash-safe work (MainFormRecovery.cpp) ---
  // When the last run left a recovery file: asks whether to restore its query and layout, and
  // does; then starts keeping this run's work. True when the query was restored.
  bool OfferRecovery();
  // A normal end: the recovery file goes.
  void EndRecovery();
  const TRecoveryFile* Recovery() const { return recovery_; }

  // --- Unsaved changes ---
  // Whether the SQL page was edited or the designer's query changed since the last load, save
  // or Clear.
  bool HasUnsavedChanges() const;
  // Saves the query to FileName(), or asks for a name when there is none; false when the user
  // cancels or the file cannot be written.
  bool SaveQuery();

  // The table name as the probe statement needs it: always in identifier quotes, inner quotes
  // doubled, whatever "Quote Identifiers" says, so that no table name can change the statement.
  QString QuoteTableName(const QString& name) const;
  // The probe statement that reads a table's fields; schema and name are quoted apart.
  QString FieldProbeOf(const QString& tableName) const;
  QString FieldProbeOf(const TDemoTable& table) const;

 protected:
  // Asks about unsaved changes, then keeps the settings.
  void closeEvent(QCloseEvent* event) override;
  // While the designer does not hold the SQL page's statement: notices the user's changes to it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateActions();
  void CreateExportActions();
  void CreateMenus();
  void CreateToolBar();
  QWidget* CreateTablesPanel();
  QWidget* CreatePages();
  void CreateDesigner();
  void FormCreate();
  // Lists the databases again whenever a file enters or leaves the data folder.
  void WatchDataFolder();
  // Once the window is up: what the connections file held that could not be used.
  void ShowConnectionProblems();

  // Before a page is left: the Builder page writes the SQL page, a changed SQL page is read
  // into the designer. False when the SQL text could not be read.
  bool PagesChanging(QWidget* leaving);
  void PageChanged(int index);
  void ShowResultTab(bool show);
  void ParserError(TDVSelectParser* sender, const QString& message, const QString& token);
  // The SQL page and the designer (MainFormSqlPage.cpp). Reads the page's statement into the
  // designer; one it cannot read leaves the designer empty and the page as it is, and shows why
  // on the Builder page (and, when `report`, in a message box). False when it was not read.
  // The diagram's layout comes from the block at the end of the page's text, or from `layout`
  // when given (a file whose block was split off before its statement went on the page); one
  // that cannot be used, in part or whole, is named in the status bar.
  bool ReadSqlPage(bool report, const std::optional<QString>& layout = std::nullopt);
  // Whether the designer's query is the query: it read the page's statement, or the user has
  // changed it since it could not.
  bool DesignerHasQuery() const;
  void SetDesignerHoldsText(bool holds);
  // The line above the diagram while the designer has no query of its own in place of the
  // statement it could not read.
  void ShowNotRead();
  // After the user worked in the designer: the line follows whether its query changed.
  void NoteDesignerChange();
  bool GetTableFields(const TDemoTable& table, TDVFieldList& fields);
  QWidget* CreateTableFilter(QWidget* parent);
  void ShowError(const QString& message);
  // A line in the status bar for a while.
  void ShowNotice(const QString& message);
  // An engine error in a message box; a wait the user cancelled only in the status bar.
  void ReportEngineError(const TDemoEngineError& error);
  // How long the status bar shows a notice.
  static constexpr int kNoticeMs = 10000;

  // Waiting for the engine (MainFormWait.cpp).
  void CreateBusyPanel();
  // Handles the window's events until the job has finished; false when the user cancelled.
  bool WaitFor(const QString& what, TBackgroundJob& job);
  // Gives up every wait, as Cancel does.
  void CancelWaits();
  void LinkByForeignKeys(const QString& tableName, const QString& alias);

  // Writes a file whole or not at all; false with the system's reason shown when it failed.
  bool WriteFile(const QString& fileName, const TAtomicFile::TProducer& produce);
  // Asks for a file name and saves the query to it; false when cancelled or failed.
  bool SaveQueryAs();
  // Everything SaveSettings keeps, into `settings`.
  void WriteSettings(QSettings& settings) const;
  void CreateRecentFileItems(QMenu* file);
  void KeepRecovery(const QString& path);
  // The query and layout as the recovery file keeps them: the text of a saved file.
  QString RecoveryText() const;
  void NoteChangeForRecovery();
  void CreateUndoActions();
  void WatchHistory();
  void UpdateUndoActions();
  void ShowRecentFiles();
  // The empty query of Clear and of another database.
  void ClearQuery();
  // Follows the user's edits of the SQL page; the query as it starts is unchanged.
  void WatchChanges();
  // Asks what to do with unsaved changes; false when the action that asked must stop.
  bool SettleChanges();
  // The query as it stands is the saved one.
  void MarkUnchanged();
  // After a load or save: the file is the query's and the latest of the recent files.
  void FileUsed(const QString& fileName);
  // The SQL page was read into the designer: what it said is the designer's query now, as the
  // designer writes it (`written`).
  void SqlPageRead(const QString& written);
  // Runs a change of how the query is written (quotes, letter case), which changes no query.
  void KeepingChangeState(const std::function<void()>& change);

  // Running statements (MainFormRun.cpp).
  void CreateRunControls();
  void StartRun(const QString& statement);
  void RunStarted();
  void UpdateRunStatus();
  // Sizes the grid's columns to the values of the first rows.
  void FitColumns();

  std::unique_ptr<TDemoDialogs> dialogs_;
  std::unique_ptr<TDemoEngine> engine_;
  TDemoQuery* query_ = nullptr;
  TDemoQuery* fieldQuery_ = nullptr;
  // The numbers on the diagram, counted while the user builds.
  TRowCounter* counter_ = nullptr;
  QString fileName_;
  QWidget* shownPage_ = nullptr;
  bool switchingPages_ = false;
  TRecentFiles recent_;
  QAction* recentSeparator_ = nullptr;
  bool sqlEdited_ = false;  // typed, pasted or dropped on the SQL page since the last save
  QString savedSQL_;        // the designer's query at the last load, save or Clear
  bool foreignKeyLinks_;
  QWidget* runFrom_ = nullptr;
  bool placeCursor_ = false;
  QTimer* runTicker_ = nullptr;
  TAtomicFile::TWriteCall writeCall_;
  QFileSystemWatcher* dataFolderWatcher_ = nullptr;
  bool designerHoldsText_ = true;
  QString notReadSQL_;  // the designer's query after it could not read the page
  QString parseError_;  // why it could not
  // The SQL page's statement as the designer last read or wrote it: while the page still says
  // this, the designer's layout belongs to it.
  QString designerPageText_;
  bool readingPage_ = false;
  bool reportParseError_ = true;
  int waiting_ = 0;
  bool keepSettingsFailed_ = false;
  TRecoveryFile* recovery_ = nullptr;
};

}  // namespace dravel::demo
