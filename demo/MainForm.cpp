/*
 * Builds the main window: its actions, menus and tool bar, the tables panel and the three pages,
 * all wired to TfmMain's command handlers. There are two TDemoQuery objects over one engine.
 * query_ feeds the result grid, the navigator's refresh and the row counter's database name;
 * fieldQuery_ is a second query that leaves query_'s result alone. The build steps must run in
 * order, because later steps use the actions and widgets that earlier ones made.
 */
#include "MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "DBNavigator.h"
#include "DVSQLDravel.h"
#include "DemoDialogs.h"
#include "DemoFonts.h"
#include "DemoQuery.h"
#include "ResultModel.h"
#include "RowCounter.h"
#include "SqlEditor.h"
#include "ToolIcons.h"

namespace dravel::demo {

// One column with no edits and a single selection. Drags copy the item and accept no drops.
TTableListView::TTableListView(QWidget* parent) : QTreeWidget(parent) {
  setColumnCount(1);
  setHeaderLabels({"Tables"});
  header()->setStretchLastSection(true);
  setRootIsDecorated(false);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragOnly);
  setDefaultDropAction(Qt::CopyAction);
}

// Return and Enter on a visible current item select it and emit TableChosen instead of the default
// handling. An item the filter has hidden falls through to QTreeWidget.
void TTableListView::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() &&
      !currentItem()->isHidden()) {
    currentItem()->setSelected(true);
    emit TableChosen();
    return;
  }
  QTreeWidget::keyPressEvent(event);
}

// Only the first item is carried, which is all a single selection gives. The name goes both under
// MimeType() and as plain text. An empty list gives empty data.
QMimeData* TTableListView::mimeData(const QList<QTreeWidgetItem*>& items) const {
  auto* data = new QMimeData;
  if (!items.isEmpty()) {
    data->setData(MimeType(), items.first()->text(0).toUtf8());
    data->setText(items.first()->text(0));
  }
  return data;
}

TfmMain::TfmMain(const TDemoSetup& setup, std::unique_ptr<TDemoDialogs> dialogs, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(std::move(dialogs)),
      engine_(std::make_unique<TDemoEngine>(setup.SamplePath, setup.DataFolder,
                                            setup.ConnectionsFile)) {
  // A missing dialogs object is replaced by a default one, so dialogs_ is never null afterwards.
  if (!dialogs_) dialogs_ = std::make_unique<TDemoDialogs>();
  setObjectName("fmMain");
  setWindowTitle("Tarnvik SQL Dravel demo application");
  setFont(DialogFont());
  resize(696, 480);
  // The engine asks for passwords through dialogs_, with this window as the parent.
  engine_->OnPassword = [this](const QString& name) { return dialogs_->AskPassword(this, name); };
  query_ = new TDemoQuery(engine_.get(), this);
  fieldQuery_ = new TDemoQuery(engine_.get(), this);
  foreignKeyLinks_ = StoredForeignKeyLinks();

  // The actions must exist before the menus and the tool bar add them. CreateRunControls comes
  // before CreateMenus, which adds tbCancel. CreateActions also makes miCopy, which CreatePages
  // puts on the grid.
  CreateActions();
  CreateRunControls();
  CreateBusyPanel();
  CreateMenus();
  CreateToolBar();
  Splitter = new QSplitter(Qt::Horizontal, this);
  Splitter->setHandleWidth(3);
  Splitter->setChildrenCollapsible(false);
  Splitter->addWidget(CreateTablesPanel());
  Splitter->addWidget(CreatePages());
  Splitter->setStretchFactor(1, 1);
  // The two widths add up to the window's starting width of 696.
  Splitter->setSizes({185, 696 - 185});
  setCentralWidget(Splitter);
  statusBar()->setSizeGripEnabled(true);
  FormCreate();
  // The lambdas are read at each count, so the counter follows the current database name and sees
  // any wait in progress (waiting_ above 0).
  counter_ = new TRowCounter(
      *engine_, *Dravel, [this] { return query_->DatabaseName; }, [this] { return waiting_ > 0; },
      this);
  connect(Dravel, &TCustomDravel::QueryChanged, counter_, &TRowCounter::Schedule);
  WatchChanges();
  WatchHistory();
  KeepRecovery(setup.RecoveryFile);
  // Said when the event loop first runs, over the window rather than before it.
  if (!engine_->ConnectionProblems().isEmpty())
    QTimer::singleShot(0, this, &TfmMain::ShowConnectionProblems);
}

// Members are destroyed after this body, and QObject children only later, in ~QObject. Without
// these deletes the queries and the counter would outlive engine_.
TfmMain::~TfmMain() {
  // The window goes without a crash: nothing is left to recover.
  EndRecovery();
  // Removing the filter means no event reaches eventFilter while the window is torn down.
  qApp->removeEventFilter(this);
  // The queries let go of their connections before the engine closes them.
  delete counter_;
  counter_ = nullptr;
  delete query_;
  delete fieldQuery_;
  query_ = fieldQuery_ = nullptr;
}

void TfmMain::CreateActions() {
  QStyle* look = style();
  // An empty key sets no shortcut. A null handler connects nothing, as for miExit, which is
  // connected to close() on its own.
  const auto make = [this](const QString& text, QKeySequence key, const QIcon& icon,
                           void (TfmMain::*handler)()) {
    auto* action = new QAction(icon, text, this);
    if (!key.isEmpty()) action->setShortcut(key);
    if (handler) connect(action, &QAction::triggered, this, handler);
    return action;
  };
  const QIcon load = look->standardIcon(QStyle::SP_DialogOpenButton);
  const QIcon save = look->standardIcon(QStyle::SP_DialogSaveButton);
  const QIcon execute = look->standardIcon(QStyle::SP_MediaPlay);
  const QIcon clear = look->standardIcon(QStyle::SP_DialogDiscardButton);
  miLoad = make("&Load...", QKeySequence(Qt::Key_F3), load, &TfmMain::tbLoadClick);
  miSave = make("&Save", QKeySequence(Qt::Key_F2), save, &TfmMain::miSaveClick);
  miSaveAs =
      make("Save &As...", QKeySequence(Qt::CTRL | Qt::Key_F2), QIcon(), &TfmMain::tbSaveClick);
  miExit = make("Exit", QKeySequence(Qt::ALT | Qt::Key_X), QIcon(), nullptr);
  connect(miExit, &QAction::triggered, this, &QWidget::close);
  miExecute = make("&Execute", QKeySequence(Qt::Key_F9), execute, &TfmMain::tbExecuteClick);
  miClear = make("&Clear", QKeySequence(), clear, &TfmMain::tbClearClick);
  miDVOptions = make("&Dravel Options...", QKeySequence(), QIcon(), &TfmMain::miDVOptionsClick);
  miShowSystem = make("&Show System Tables", QKeySequence(), QIcon(), &TfmMain::miShowSystemClick);
  miShowSystem->setCheckable(true);
  miQuoteIdents = make("&Quote Identifiers", QKeySequence(), QIcon(), &TfmMain::miQuoteIdentsClick);
  miQuoteIdents->setCheckable(true);
  miAbout = make("&About...", QKeySequence(Qt::Key_F1), QIcon(), &TfmMain::miAboutClick);
  // The text after the tab shows as the menu's shortcut label without binding Enter; the table
  // list handles Enter itself.
  miAddTable = make("&Add Table\tEnter", QKeySequence(), QIcon(), &TfmMain::lvTablesDblClick);
  CreateUndoActions();

  // The tool buttons are actions of their own: the menu's shortcuts stay with the menu.
  tbLoad = make("Load", QKeySequence(), load, &TfmMain::tbLoadClick);
  tbSave = make("Save", QKeySequence(), save, &TfmMain::tbSaveClick);
  tbExecute = make("Execute", QKeySequence(), execute, &TfmMain::tbExecuteClick);
  tbClear = make("Clear", QKeySequence(), clear, &TfmMain::tbClearClick);
  CreateExportActions();

  // From here on the icons follow the screen's pixel ratio and the desktop's palette.
  auto* icons = new TToolIcons(this);
  // Each menu item and its tool button get the same standard icon.
  for (QAction* action : {miLoad, tbLoad}) icons->Add(action, QStyle::SP_DialogOpenButton);
  for (QAction* action : {miSave, tbSave}) icons->Add(action, QStyle::SP_DialogSaveButton);
  for (QAction* action : {miExecute, tbExecute}) icons->Add(action, QStyle::SP_MediaPlay);
  for (QAction* action : {miClear, tbClear}) icons->Add(action, QStyle::SP_DialogDiscardButton);
}

void TfmMain::CreateMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  file->addActions({miLoad, miSave, miSaveAs});
  file->addSeparator();
  file->addActions({miExportCsv, miExportImage});
  file->addSeparator();
  CreateRecentFileItems(file);
  file->addAction(miExit);
  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->addActions({miUndo, miRedo});
  QMenu* query = menuBar()->addMenu("&Query");
  query->addAction(miExecute);
  query->addAction(tbCancel);
  query->addSeparator();
  query->addAction(miClear);
  mnDiagram = menuBar()->addMenu("&Diagram");
  // The menu is rebuilt each time it opens, so it follows the current selection. When the diagram
  // adds no items, first is null and the insert appends.
  connect(mnDiagram, &QMenu::aboutToShow, this, [this] {
    Dravel->FillDiagramMenu(mnDiagram);
    QAction* first = mnDiagram->actions().value(0);
    mnDiagram->insertAction(first, miAddTable);
    mnDiagram->insertSeparator(first);
  });
  QMenu* view = menuBar()->addMenu("&View");
  view->addAction(miDVOptions);
  view->addSeparator();
  view->addActions({miShowSystem, miQuoteIdents});
  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction(miAbout);
}

void TfmMain::CreateToolBar() {
  ToolBar = addToolBar("ToolBar");
  ToolBar->setObjectName("ToolBar");
  ToolBar->setMovable(false);
  ToolBar->setIconSize(QSize(16, 16));
  ToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar->addActions({tbLoad, tbSave});
  ToolBar->addSeparator();
  ToolBar->addActions({tbExecute, tbCancel});
  ToolBar->addSeparator();
  ToolBar->addAction(tbClear);
}

QWidget* TfmMain::CreateTablesPanel() {
  paTables = new QFrame(this);
  paTables->setObjectName("paTables");
  // paTables is declared as a QWidget, so the cast is needed to reach setFrameStyle.
  static_cast<QFrame*>(paTables)->setFrameStyle(QFrame::Panel | QFrame::Raised);
  paTables->setMinimumWidth(100);
  auto* layout = new QVBoxLayout(paTables);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(0);

  auto* paDatabases = new QWidget(paTables);
  paDatabases->setObjectName("paDatabases");
  // The fixed height holds the label and the combo box, so the table list gets the rest.
  paDatabases->setFixedHeight(45);
  auto* top = new QVBoxLayout(paDatabases);
  top->setContentsMargins(4, 3, 4, 3);
  top->setSpacing(2);
  laDatabase = new QLabel("Database", paDatabases);
  cbDatabase = new QComboBox(paDatabases);
  cbDatabase->setObjectName("cbDatabase");
  laDatabase->setBuddy(cbDatabase);
  top->addWidget(laDatabase);
  top->addWidget(cbDatabase);
  layout->addWidget(paDatabases);

  lvTables = new TTableListView(paTables);
  lvTables->setObjectName("lvTables");
  layout->addWidget(CreateTableFilter(paTables));
  layout->addWidget(lvTables, 1);
  // textActivated comes only from the user's choice. FormCreate's setCurrentIndex(-1) therefore
  // opens no database.
  connect(cbDatabase, &QComboBox::textActivated, this, [this] { cbDatabaseChange(); });
  connect(lvTables, &QTreeWidget::itemDoubleClicked, this, [this] { lvTablesDblClick(); });
  connect(lvTables, &TTableListView::TableChosen, this, [this] { lvTablesDblClick(); });
  return paTables;
}

QWidget* TfmMain::CreatePages() {
  Pages = new QTabWidget(this);
  Pages->setObjectName("Pages");
  tsBuilder = new QWidget(Pages);
  tsBuilder->setObjectName("tsBuilder");
  tsSQL = new QWidget(Pages);
  tsSQL->setObjectName("tsSQL");
  tsResult = new QWidget(Pages);
  tsResult->setObjectName("tsResult");
  Pages->addTab(tsBuilder, "Builder");
  Pages->addTab(tsSQL, "SQL");
  Pages->addTab(tsResult, "Result");

  CreateDesigner();

  auto* sqlLayout = new QVBoxLayout(tsSQL);
  sqlLayout->setContentsMargins(0, 0, 0, 0);
  mmSQL = new TSqlEditor(tsSQL);
  mmSQL->setObjectName("mmSQL");
  sqlLayout->addWidget(mmSQL);

  auto* resultLayout = new QVBoxLayout(tsResult);
  resultLayout->setContentsMargins(0, 0, 0, 0);
  resultLayout->setSpacing(0);
  // The grid is bound once to query_'s model and is read-only. Its context menu lists its actions,
  // here miCopy.
  DBGrid = new QTableView(tsResult);
  DBGrid->setObjectName("DBGrid");
  DBGrid->setModel(query_->Model());
  DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGrid->verticalHeader()->setDefaultSectionSize(18);
  DBGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
  DBGrid->addAction(miCopy);
  DBNavigator = new TDBNavigator(DBGrid, tsResult);
  DBNavigator->setObjectName("DBNavigator");
  // Refresh runs query_'s last SQL again on the worker thread.
  DBNavigator->OnRefresh = [this] { StartRun(query_->SQL); };
  // The selection model exists only after setModel, so this connect must follow it.
  connect(DBGrid->selectionModel(), &QItemSelectionModel::currentChanged, DBNavigator,
          &TDBNavigator::UpdateButtons);
  resultLayout->addWidget(DBNavigator);
  resultLayout->addWidget(DBGrid, 1);

  connect(Pages, &QTabWidget::currentChanged, this, &TfmMain::PageChanged);
  return Pages;
}

// The result tab stays hidden until a run shows it. With no database chosen, the table list stays
// empty until the user picks one.
void TfmMain::FormCreate() {
  ShowResultTab(false);
  cbDatabase->clear();
  RefreshDatabaseList();
  cbDatabase->setCurrentIndex(-1);
  WatchDataFolder();
  miQuoteIdents->setChecked(Dravel->QuoteIdentifiers());
  Pages->setCurrentWidget(tsBuilder);
  // PageChanged needs the page being left, so the start page is recorded here.
  shownPage_ = tsBuilder;
}

}  // namespace dravel::demo
