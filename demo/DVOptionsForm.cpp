/*
 * Builds the options dialog of a TSQLDravel component from group boxes, check boxes, combos and
 * colour swatches at fixed pixel positions. SetTarget loads the controls from the component once;
 * when the dialog closes with OK, done writes every control back, and the foreign-key check box to
 * the bool the caller handed in. Combo positions map to component values through the
 * kButtonStyles, kBorderKinds and kFormats tables, read by IndexOf on load and by ValueAt on
 * write. Colour swatches ask the TDemoDialogs seam for a new colour, so a subclass can answer in
 * place of a person.
 */
#include "DVOptionsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <qdrawutil.h>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <memory>

#include "DemoDialogs.h"
#include "DemoFonts.h"

namespace dravel::demo {

namespace {

using Tabs = TSQLDravel::TDVVisibleTabFlag;
using OptionFlag = TSQLDravel::TDVOptionFlag;

// Combo item positions, in the order the items are listed, to the component's values.
constexpr TSQLDravel::TDVButtonStyleValue kButtonStyles[] = {
    TSQLDravel::dvs3DLook, TSQLDravel::dvsFlat, TSQLDravel::dvsRaise};
// The order must match the items of cbObjectBorderKind: index 2 is Raised both here and in the
// combo.
constexpr TSQLDravel::TDVBorderKindValue kBorderKinds[] = {
    TSQLDravel::dvkBump, TSQLDravel::dvkEtched, TSQLDravel::dvkRaised, TSQLDravel::dvkSunken};
// Shared by both format combos, whose items are listed in this same order.
constexpr TSQLDravel::TDVFormatModeValue kFormats[] = {
    TSQLDravel::dvfmAsIs, TSQLDravel::dvfmUpperCase, TSQLDravel::dvfmLowerCase,
    TSQLDravel::dvfmFirstUpper};

// Gives -1 for a value not in the table, which leaves the combo with no current item.
template <typename T, std::size_t N>
int IndexOf(const T (&values)[N], T value) {
  for (std::size_t i = 0; i < N; ++i)
    if (values[i] == value) return static_cast<int>(i);
  return -1;
}

// An index outside the table, such as the -1 of a combo with no current item, yields the fallback,
// so the component keeps the value it had.
template <typename T, std::size_t N>
T ValueAt(const T (&values)[N], int index, T fallback) {
  return index >= 0 && index < static_cast<int>(N) ? values[index] : fallback;
}

// The controls stand where the classic layout puts them, 15 pixels below a group's top. The
// group's etched frame runs through the middle of its title, as there, not below the title as
// the platform style draws it, where it would cut the first control of each group.
class TClassicGroupBox : public QGroupBox {
 public:
  using QGroupBox::QGroupBox;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // The frame starts half a text line down, so its top edge passes through the middle of the
    // title.
    const int top = metrics.height() / 2;
    qDrawShadeRect(&painter, QRect(0, top, width(), height() - top), palette(), true, 1);
    const QString caption = title();
    const QRect text(8, 0, metrics.horizontalAdvance(caption) + 2, metrics.height());
    // The window colour painted behind the title cuts the frame line there; the two extra pixels,
    // centred, leave a one-pixel gap on each side of the text.
    painter.fillRect(text, palette().window());
    // The title greys out along with the group.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::WindowText));
    painter.drawText(text, Qt::AlignCenter, caption);
  }
};

QGroupBox* Group(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
  auto* box = new TClassicGroupBox(caption, parent);
  box->setGeometry(x, y, w, h);
  return box;
}

QCheckBox* Check(QGroupBox* box, const QString& caption, int x, int y, int w) {
  auto* check = new QCheckBox(caption, box);
  // The platform's check mark may be wider than the classic one: a caption that would be cut
  // gets the room it needs, as far as the group allows.
  const int fit = std::min(check->sizeHint().width(), box->width() - x - 4);
  // Example: x 8 in a 185-wide group allows 173 at most; a hint of 190 gives 173, wider than the
  // asked 170, while a hint of 120 keeps 170.
  check->setGeometry(x, y, std::max(w, fit), 17);
  return check;
}

QComboBox* Combo(QGroupBox* box, const char* name, const QStringList& items, int x, int y) {
  auto* combo = new QComboBox(box);
  combo->setObjectName(name);
  combo->addItems(items);
  combo->setEditable(false);
  // The combo leaves x on both sides, so it is centred: 185 - 16 = 169 pixels in a 185-wide group.
  combo->setGeometry(x, y, box->width() - 2 * x, 21);
  return combo;
}

void Label(QGroupBox* box, const QString& caption, int x, int y) {
  auto* label = new QLabel(caption, box);
  label->move(x, y);
  // The label takes the size of its caption.
  label->adjustSize();
}

}  // namespace

TColorBox::TColorBox(TDemoDialogs* dialogs, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), color_(palette().color(QPalette::Button)) {
  setCursor(Qt::PointingHandCursor);
}

void TColorBox::SetColor(const QColor& color) {
  color_ = color;
  update();
}

void TColorBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), color_);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(color_);
  painter.drawRect(1, 1, width() - 3, height() - 3);
}

void TColorBox::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left-button release still inside the swatch counts, so dragging off it cancels the
  // click.
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  QColor chosen = color_;
  // chosen starts as the current colour, so the chooser opens on it; a cancelled chooser leaves
  // the swatch unchanged.
  if (dialogs_->ChooseColor(this, chosen)) SetColor(chosen);
}

TfmDVOptions::TfmDVOptions(TDemoDialogs* dialogs, QWidget* parent) : QDialog(parent) {
  setObjectName("fmDVOptions");
  setWindowTitle("Dravel Options");
  setFont(DialogFont());
  // The designer's settings fill 388 x 408; the demo's own switch takes a row of its own
  // between them and the buttons.
  setFixedSize(388, 408 + 22);
  // The fixed-size hint keeps the window frame from offering resizing on Windows.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  BuildGeneral(Group(this, " General Options ", 4, 4, 185, 100));
  BuildPalette(Group(this, " Color Palette", 196, 4, 185, 255), dialogs);
  BuildStyle(Group(this, " Style ", 4, 107, 185, 152));
  BuildTabs(Group(this, " Visible Tabs ", 4, 263, 185, 100));
  BuildFormat(Group(this, " Script Format ", 196, 263, 185, 100));
  chForeignKeyLinks = new QCheckBox("Link tables by foreign keys", this);
  chForeignKeyLinks->setObjectName("chForeignKeyLinks");
  // Sits at 367, between the lowest groups, which end at 363, and the button strip, which starts
  // at 430 - 44 = 386.
  chForeignKeyLinks->setGeometry(12, 367, 360, 17);
  // Stays disabled until SetForeignKeyLinks hands in a switch.
  chForeignKeyLinks->setEnabled(false);

  auto* bottom = new QWidget(this);
  // The strip is placed after setFixedSize, so height() is already 430.
  bottom->setGeometry(0, height() - 44, width(), 44);
  auto* buOk = new QPushButton("&OK", bottom);
  buOk->setObjectName("buOk");
  buOk->setGeometry(95, 10, 75, 25);
  auto* buCancel = new QPushButton("&Cancel", bottom);
  buCancel->setObjectName("buCancel");
  buCancel->setGeometry(211, 10, 75, 25);
  // Neither button answers Enter or Escape by itself.
  buOk->setAutoDefault(false);
  buCancel->setAutoDefault(false);
  // Both buttons end in done, which alone decides whether anything is written.
  connect(buOk, &QPushButton::clicked, this, &QDialog::accept);
  connect(buCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmDVOptions::BuildGeneral(QGroupBox* box) {
  chRowSelect = Check(box, "Select condition row", 8, 15, 170);
  chDragFieldName = Check(box, "Drag field name", 8, 35, 170);
  chHideSelection = Check(box, "Hide selection when inactive", 8, 55, 170);
  chShowFieldTypes = Check(box, "Show field types in hints", 8, 75, 170);
}

void TfmDVOptions::BuildPalette(QGroupBox* box, TDemoDialogs* dialogs) {
  const QString captions[] = {"Active condition row", "Condition text",
                              "Condition item text",  "Table client area",
                              "Active table caption", "Inactive table caption",
                              "Field text",           "Selected field text"};
  TColorBox** boxes[] = {&pbActiveCondition, &pbConditionText,    &pbConditionItemText,
                         &pbTableClient,     &pbActiveCaption,    &pbInactiveCaption,
                         &pbFieldText,       &pbSelectedFieldText};
  for (int i = 0; i < 8; ++i) {
    // Rows are 30 pixels apart: the eighth swatch starts at 225 and ends at 246, inside the
    // 255-pixel group.
    const int y = 15 + 30 * i;
    auto* swatch = new TColorBox(dialogs, box);
    swatch->setGeometry(112, y, 65, 21);
    *boxes[i] = swatch;
    Label(box, captions[i], 8, y + 4);
  }
}

void TfmDVOptions::BuildStyle(QGroupBox* box) {
  Label(box, "Condition button style", 8, 17);
  cbConditionButton = Combo(box, "cbConditionButton", {"3D-look", "Flat", "Raised"}, 8, 34);
  Label(box, "Object border kind", 8, 62);
  cbObjectBorderKind =
      Combo(box, "cbObjectBorderKind", {"Bump", "Etched", "Raised", "Sunken"}, 8, 79);
  chFlatObjects = Check(box, "Flat objects", 8, 108, 165);
  chFlatObjectButtons = Check(box, "Flat object's buttons", 8, 127, 165);
}

void TfmDVOptions::BuildTabs(QGroupBox* box) {
  chCriterions = Check(box, "Criterions", 8, 15, 97);
  chSelection = Check(box, "Selection", 8, 35, 97);
  chGroupCriterions = Check(box, "Group Criterions", 8, 55, 97);
  chSorting = Check(box, "Sorting", 8, 75, 97);
}

void TfmDVOptions::BuildFormat(QGroupBox* box) {
  const QStringList formats = {"As is", "Uppercase", "Lowercase", "First upper"};
  Label(box, "Keywords format", 8, 15);
  cbKeywordsFormat = Combo(box, "cbKeywordsFormat", formats, 8, 32);
  Label(box, "Functions format", 8, 57);
  cbFunctionsFormat = Combo(box, "cbFunctionsFormat", formats, 8, 74);
}

void TfmDVOptions::SetTarget(TSQLDravel* target) {
  // Handing in the same target again does not reload, so edits made in the dialog stay; a null
  // target leaves the controls as they are and turns off writing in done.
  if (target == target_) return;
  target_ = target;
  if (target_) LoadFromTarget();
}

void TfmDVOptions::SetForeignKeyLinks(bool* value) {
  foreignKeyLinks_ = value;
  chForeignKeyLinks->setEnabled(value != nullptr);
  // A null switch shows as unchecked.
  chForeignKeyLinks->setChecked(value && *value);
}

void TfmDVOptions::LoadFromTarget() {
  const auto options = target_->OptionFlags();
  chRowSelect->setChecked(options.testFlag(TSQLDravel::dvoRowSelect));
  chDragFieldName->setChecked(options.testFlag(TSQLDravel::dvoDragFieldName));
  chHideSelection->setChecked(options.testFlag(TSQLDravel::dvoHideSelection));
  chShowFieldTypes->setChecked(options.testFlag(TSQLDravel::dvoShowFieldTypes));

  pbActiveCondition->SetColor(target_->PaletteActiveCondition());
  pbConditionText->SetColor(target_->PaletteConditionText());
  pbConditionItemText->SetColor(target_->PaletteConditionItemText());
  pbTableClient->SetColor(target_->PaletteTableClient());
  pbActiveCaption->SetColor(target_->PaletteActiveCaption());
  pbInactiveCaption->SetColor(target_->PaletteInactiveCaption());
  pbFieldText->SetColor(target_->PaletteItemText());
  pbSelectedFieldText->SetColor(target_->PaletteSelectedItemText());

  // A style not in the table gives index -1 and an empty combo; ValueAt then keeps that style on
  // write.
  cbConditionButton->setCurrentIndex(IndexOf(kButtonStyles, target_->StyleButtonStyle()));
  cbObjectBorderKind->setCurrentIndex(IndexOf(kBorderKinds, target_->StyleObjectStyleBorderKind()));
  chFlatObjects->setChecked(target_->StyleObjectStyleFlat());
  chFlatObjectButtons->setChecked(target_->StyleObjectStyleFlatButtons());

  const auto tabs = target_->VisibleTabFlags();
  chCriterions->setChecked(tabs.testFlag(TSQLDravel::dvtCriterions));
  chSelection->setChecked(tabs.testFlag(TSQLDravel::dvtSelection));
  chGroupCriterions->setChecked(tabs.testFlag(TSQLDravel::dvtGroupCriterions));
  chSorting->setChecked(tabs.testFlag(TSQLDravel::dvtSorting));

  cbKeywordsFormat->setCurrentIndex(IndexOf(kFormats, target_->ScriptFormatKeywordsFormat()));
  cbFunctionsFormat->setCurrentIndex(IndexOf(kFormats, target_->ScriptFormatFunctionsFormat()));
}

void TfmDVOptions::done(int result) {
  // Writing happens before QDialog::done, while exec has not yet returned; any result other than
  // Accepted writes nothing.
  if (result == QDialog::Accepted && target_) WriteToTarget();
  if (result == QDialog::Accepted && foreignKeyLinks_)
    *foreignKeyLinks_ = chForeignKeyLinks->isChecked();
  QDialog::done(result);
}

void TfmDVOptions::WriteToTarget() {
  const std::pair<QCheckBox*, TSQLDravel::TDVOptionFlag> options[] = {
      {chRowSelect, TSQLDravel::dvoRowSelect},
      {chDragFieldName, TSQLDravel::dvoDragFieldName},
      {chHideSelection, TSQLDravel::dvoHideSelection},
      {chShowFieldTypes, TSQLDravel::dvoShowFieldTypes}};
  // Each flag is set on the flags read back from the target, so flags that have no box here keep
  // their values.
  for (const auto& [box, flag] : options)
    target_->setOptions(target_->OptionFlags().setFlag(flag, box->isChecked()));

  // A colour the user left alone is not written: the palette may hold a system colour, which
  // must stay one rather than become the value it shows today.
  const auto writeColor = [this](TColorBox* box, QColor (TSQLDravel::*get)() const,
                                 void (TSQLDravel::*set)(const QColor&)) {
    if (box->Color() != (target_->*get)()) (target_->*set)(box->Color());
  };
  writeColor(pbActiveCondition, &TSQLDravel::PaletteActiveCondition,
             &TSQLDravel::setPaletteActiveCondition);
  writeColor(pbConditionText, &TSQLDravel::PaletteConditionText,
             &TSQLDravel::setPaletteConditionText);
  writeColor(pbConditionItemText, &TSQLDravel::PaletteConditionItemText,
             &TSQLDravel::setPaletteConditionItemText);
  writeColor(pbTableClient, &TSQLDravel::PaletteTableClient, &TSQLDravel::setPaletteTableClient);
  writeColor(pbActiveCaption, &TSQLDravel::PaletteActiveCaption,
             &TSQLDravel::setPaletteActiveCaption);
  writeColor(pbInactiveCaption, &TSQLDravel::PaletteInactiveCaption,
             &TSQLDravel::setPaletteInactiveCaption);
  writeColor(pbFieldText, &TSQLDravel::PaletteItemText, &TSQLDravel::setPaletteItemText);
  writeColor(pbSelectedFieldText, &TSQLDravel::PaletteSelectedItemText,
             &TSQLDravel::setPaletteSelectedItemText);

  // The current value is the fallback for a combo left with no item.
  target_->setStyleButtonStyle(
      ValueAt(kButtonStyles, cbConditionButton->currentIndex(), target_->StyleButtonStyle()));
  target_->setStyleObjectStyleBorderKind(ValueAt(kBorderKinds, cbObjectBorderKind->currentIndex(),
                                                 target_->StyleObjectStyleBorderKind()));
  target_->setStyleObjectStyleFlat(chFlatObjects->isChecked());
  target_->setStyleObjectStyleFlatButtons(chFlatObjectButtons->isChecked());

  target_->setScriptFormatKeywordsFormat(
      ValueAt(kFormats, cbKeywordsFormat->currentIndex(), target_->ScriptFormatKeywordsFormat()));
  target_->setScriptFormatFunctionsFormat(
      ValueAt(kFormats, cbFunctionsFormat->currentIndex(), target_->ScriptFormatFunctionsFormat()));

  const std::pair<QCheckBox*, TSQLDravel::TDVVisibleTabFlag> tabs[] = {
      {chCriterions, TSQLDravel::dvtCriterions},
      {chSelection, TSQLDravel::dvtSelection},
      {chGroupCriterions, TSQLDravel::dvtGroupCriterions},
      {chSorting, TSQLDravel::dvtSorting}};
  // As with the options, each tab flag is merged, one at a time, into the flags read back from the
  // target.
  for (const auto& [box, flag] : tabs)
    target_->setVisibleTabs(target_->VisibleTabFlags().setFlag(flag, box->isChecked()));
}

bool ShowDravelOptions(TSQLDravel* component, TDemoDialogs* dialogs, bool* foreignKeyLinks) {
  // The dialog has no parent; the unique_ptr deletes it when the function returns.
  auto dialog = std::make_unique<TfmDVOptions>(dialogs);
  dialog->SetTarget(component);
  dialog->SetForeignKeyLinks(foreignKeyLinks);
  // The result comes from the seam; the write-back has already happened in done.
  return dialogs->Exec(dialog.get()) == QDialog::Accepted;
}

}  // namespace dravel::demo
