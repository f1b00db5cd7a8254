/*
 * Builds and runs the dialog that edits one link. It fills its controls from the link's join and
 * from the host's other conditions for that join, and sizes itself so every text fits. On OK it
 * writes the chosen join kind into the diagram join and into each model join of the table pair,
 * and the operator into the link and its model join. Prepare or Execute sets the link and calls
 * FormShow, which must run before layout because ComputeMinWidth measures the texts FormShow sets.
 * Each resize re-centres the controls on the width, and the height follows only the conditions
 * label.
 */
#include "DVLinkProp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <stdexcept>

#include "DVWorkArea.h"
#include "DVTable.h"
#include "DVLink.h"
#include "DVResourceTexts.h"

namespace dravel {

namespace {

// A copy of the base font with a pixel size, so the labels keep the form's family while their size
// does not follow the point size.
QFont PixelFont(const QFont& base, int pixels, bool bold) {
  QFont font(base);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// Width in pixels of the text in the widget's own font; FitLabel and ComputeMinWidth use it to fit
// controls to their captions.
int TextWidth(const QWidget* widget, const QString& text) {
  return QFontMetrics(widget->font()).horizontalAdvance(text);
}

// A label sized to its text, as the dialog's labels grow and shrink with their captions.
void FitLabel(QLabel* label) {
  label->resize(TextWidth(label, label->text()), label->height());
}

}  // namespace

// Controls start at their design positions. FormShow and FormResize later move them horizontally
// and PlaceConditions vertically; the conditions label starts hidden and gets its geometry only in
// PlaceConditions.
TfmLinkProp::TfmLinkProp(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setObjectName(QStringLiteral("fmLinkProp"));
  setWindowTitle(TextOf(TDVText::LinkProperties));
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);
  QFont formFont(QStringLiteral("Sans Serif"), 8);
  formFont.setStyleHint(QFont::SansSerif);
  setFont(formFont);
  resize(kDesignWidth, kDesignHeight);
  setFixedHeight(kDesignHeight);

  laCaption = new QLabel(this);
  laCaption->setObjectName(QStringLiteral("laCaption"));
  laCaption->setFont(PixelFont(formFont, 13, true));
  laCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
  laCaption->setGeometry(0, 0, kDesignWidth, 25);

  laLeftField = new QLabel(this);
  laLeftField->setObjectName(QStringLiteral("laLeftField"));
  laLeftField->setFont(PixelFont(formFont, 13, false));
  laLeftField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  laLeftField->setGeometry(75, 32, 62, 16);

  laRightField = new QLabel(this);
  laRightField->setObjectName(QStringLiteral("laRightField"));
  laRightField->setFont(PixelFont(formFont, 13, false));
  laRightField->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  laRightField->setGeometry(200, 32, 72, 16);

  buOK = new QPushButton(TextOf(TDVText::Ok), this);
  buOK->setObjectName(QStringLiteral("buOK"));
  buOK->setGeometry(80, 96, 75, 25);
  buOK->setDefault(true);
  // OK goes through Accept so the choices are written before the dialog closes; Cancel only
  // rejects and leaves the link and the model untouched.
  connect(buOK, &QPushButton::clicked, this, &TfmLinkProp::Accept);

  buCancel = new QPushButton(TextOf(TDVText::Cancel), this);
  buCancel->setObjectName(QStringLiteral("buCancel"));
  buCancel->setGeometry(195, 96, 75, 25);
  connect(buCancel, &QPushButton::clicked, this, &QDialog::reject);

  cbConditions = new QComboBox(this);
  cbConditions->setObjectName(QStringLiteral("cbConditions"));
  cbConditions->setEditable(true);
  // Typed text is judged when OK is pressed; it never becomes a list item.
  cbConditions->setInsertPolicy(QComboBox::NoInsert);
  // List order is the operator index: item i is LinkOperatorText(i), so
  // setCurrentIndex(OperatorIndex) selects the link's operator and currentIndex maps straight
  // back.
  for (int i = 0; i < kLinkOperatorCount; ++i) cbConditions->addItem(LinkOperatorText(i));
  cbConditions->setGeometry(144, 32, 49, 21);

  chLeftOuter = new QCheckBox(this);
  chLeftOuter->setObjectName(QStringLiteral("chLeftOuter"));
  chLeftOuter->setGeometry(0, 64, 169, 17);

  chRightOuter = new QCheckBox(this);
  chRightOuter->setObjectName(QStringLiteral("chRightOuter"));
  chRightOuter->setGeometry(182, 64, 147, 17);

  laConditions = new QLabel(this);
  laConditions->setObjectName(QStringLiteral("laConditions"));
  laConditions->setFont(PixelFont(formFont, 13, false));
  laConditions->setWordWrap(true);
  laConditions->setTextInteractionFlags(Qt::TextSelectableByMouse);
  laConditions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  laConditions->hide();

  setTabOrder(buOK, buCancel);
  setTabOrder(buCancel, cbConditions);
  setTabOrder(cbConditions, chLeftOuter);
  setTabOrder(chLeftOuter, chRightOuter);
}

// A static wrapper, so the dialog's own checks use the same trimmed match as LinkOperatorIndex.
int TfmLinkProp::OperatorIndexOf(const QString& text) {
  return LinkOperatorIndex(text);
}

void TfmLinkProp::Prepare(TDVLink* link) {
  SetCurrentLink(link);
  FormShow();
}

// Returns true on OK even when a typed operator was refused, because Accept closes with OK after
// ApplyProperties returns.
bool TfmLinkProp::Execute(TDVLink* link) {
  Prepare(link);
  return exec() == QDialog::Accepted;
}

void TfmLinkProp::FormShow() {
  // Without a link or its join nothing can be shown, so this refuses before any control is
  // touched.
  if (!currentLink_ || !currentLink_->Join)
    throw std::invalid_argument(TextOf(TDVText::InvalidLink).toStdString());
  const TDVJoin* join = currentLink_->Join;
  // Table names, not aliases: the user thinks of the tables being joined.
  const QString name1 = join->GetTableName(0);
  const QString name2 = join->GetTableName(1);
  laCaption->setText(TextOf(TDVText::JoinTables) + name1 + " " + TextOf(TDVText::And) + " " +
                     name2);
  laLeftField->setText(currentLink_->Item1->Caption);
  laRightField->setText(currentLink_->Item2->Caption);
  FitLabel(laLeftField);
  FitLabel(laRightField);
  chLeftOuter->setText(TextOf(TDVText::IncludeAllFrom) + " " + name1);
  chRightOuter->setText(TextOf(TDVText::IncludeAllFrom) + " " + name2);
  // Join kind maps to the boxes: left outer checks the first, right outer the second, full outer
  // both, inner neither. ApplyProperties maps them back the same way.
  chLeftOuter->setChecked(join->JoinKind == dvjkLeftOuter || join->JoinKind == dvjkFullOuter);
  chRightOuter->setChecked(join->JoinKind == dvjkRightOuter || join->JoinKind == dvjkFullOuter);
  cbConditions->setCurrentIndex(currentLink_->OperatorIndex);
  // An empty list hides the label. Otherwise the label shows a heading line, then each condition
  // on its own line, every one after the first prefixed by the AND keyword and a blank.
  const QStringList conditions = currentLink_->WorkArea()->Host().JoinConditionsOf(currentLink_);
  laConditions->setText(conditions.isEmpty()
                            ? QString()
                            : TextOf(TDVText::OtherJoinConditions) + "\n" +
                                  conditions.join("\n" + TextOf(TDVText::AndKeyword) + " "));
  laConditions->setVisible(!conditions.isEmpty());
  // Order matters: the new texts must be in place before ComputeMinWidth measures them. FormResize
  // is called directly because resize() fires no resize event when the width already suffices.
  ComputeMinWidth();
  setMinimumWidth(minWidth_);
  if (width() < minWidth_) resize(minWidth_, height());
  FormResize();
}

void TfmLinkProp::ComputeMinWidth() {
  // Each box is widened to its text plus 20 pixels for the box itself. The boxes flank the centre,
  // so the dialog needs twice the wider one plus 28. Likewise, field labels of 62 and 72 around a
  // 49-pixel combo need 2*72+49+22 = 215, so kNarrowest's 360 wins there.
  chLeftOuter->resize(TextWidth(chLeftOuter, chLeftOuter->text()) + 20, chLeftOuter->height());
  chRightOuter->resize(TextWidth(chRightOuter, chRightOuter->text()) + 20, chRightOuter->height());
  const int captionNeeds = TextWidth(laCaption, laCaption->text()) + 22;
  const int fieldsNeed =
      2 * std::max(laLeftField->width(), laRightField->width()) + cbConditions->width() + 22;
  const int boxesNeed = 2 * std::max(chLeftOuter->width(), chRightOuter->width()) + 28;
  minWidth_ = std::max({captionNeeds, fieldsNeed, boxesNeed, kNarrowest});
  // The conditions' lines take what they need up to a limit, then wrap.
  if (!laConditions->isHidden()) {
    // The widest line, plus 22, capped at kWidestForConditions: a 700-pixel line gives min(722,
    // 640) = 640, and the label then wraps it.
    int widest = 0;
    for (const QString& line : laConditions->text().split('\n'))
      widest = std::max(widest, TextWidth(laConditions, line));
    minWidth_ = std::max(minWidth_, std::min(widest + 22, kWidestForConditions));
  }
}

void TfmLinkProp::FormResize() {
  // Everything centres on w. At w = 360 with a 49-pixel combo, the combo spans 155 to 203. The
  // left field ends at 153 and the right field starts at (49+360)/2+1 = 205, leaving a one-pixel
  // gap on each side.
  const int w = width();
  const int combo = cbConditions->width();
  laCaption->resize(w, laCaption->height());
  cbConditions->move((w - combo) / 2, cbConditions->y());
  laLeftField->move((w - combo) / 2 - laLeftField->width() - 1, laLeftField->y());
  laRightField->move((combo + w) / 2 + 1, laRightField->y());
  chLeftOuter->move(w / 2 - chLeftOuter->width() - 4, chLeftOuter->y());
  chRightOuter->move(w / 2 + 4, chRightOuter->y());
  buOK->move(w / 2 - buOK->width() - 20, buOK->y());
  buCancel->move(w / 2 + 20, buCancel->y());
  PlaceConditions();
}

void TfmLinkProp::PlaceConditions() {
  // The label starts at y 90 below the boxes. The buttons, designed at 96, move down by the
  // label's height plus 6, and the fixed height grows by the same amount: a 30-pixel label puts
  // them at 132 and makes the dialog 192 high. With the label hidden, grown is 0.
  constexpr int kConditionsTop = 90;
  constexpr int kButtonsTop = 96;
  int grown = 0;
  if (!laConditions->isHidden()) {
    const int labelWidth = width() - 22;
    const int labelHeight = laConditions->heightForWidth(labelWidth);
    laConditions->setGeometry(11, kConditionsTop, labelWidth, labelHeight);
    grown = labelHeight + 6;
  }
  buOK->move(buOK->x(), kButtonsTop + grown);
  buCancel->move(buCancel->x(), kButtonsTop + grown);
  // Only when different: setFixedHeight resizes the dialog, which runs resizeEvent, FormResize and
  // this method again, and the equal height then stops the round.
  if (height() != kDesignHeight + grown) setFixedHeight(kDesignHeight + grown);
}

// Every width change, whether from the user or from FormShow, re-centres the controls and refits
// the conditions label.
void TfmLinkProp::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

// Callers can test a proposed size against the same rules that setFixedHeight and setMinimumWidth
// impose.
bool TfmLinkProp::CanResize(QSize size) const {
  return size.height() == height() && size.width() >= minWidth_;
}

void TfmLinkProp::Accept() {
  // Writes first, then closes: accept() ends exec, and the link must already carry the new values
  // when Execute returns.
  buOKClick();
  accept();
}

void TfmLinkProp::buOKClick() {
  // Without a link there is nothing to write. Otherwise the whole write runs inside the host's
  // ApplyChange as one step named after both fields' qualified names.
  if (!currentLink_) return;
  TDVWorkArea* workArea = currentLink_->WorkArea();
  const QString step = StepText(TDVText::StepLinkProperties, currentLink_->Item1->QualifiedName(),
                                currentLink_->Item2->QualifiedName());
  workArea->Host().ApplyChange(step, [this] { ApplyProperties(); });
}

void TfmLinkProp::ApplyProperties() {
  TDVJoin* join = currentLink_->Join;
  TDVWorkArea* workArea = currentLink_->WorkArea();
  TDVDiagramHost& component = workArea->Host();
  const bool left = chLeftOuter->isChecked();
  const bool right = chRightOuter->isChecked();
  // Both boxes give full outer, only the first gives left outer, only the second gives right
  // outer, and neither gives inner.
  const TDVJoinKind kind = left && right ? dvjkFullOuter
                           : left        ? dvjkLeftOuter
                           : right       ? dvjkRightOuter
                                         : dvjkInner;
  join->JoinKind = kind;
  // Every link of the pair shares the diagram's join, so each of their model joins takes the
  // kind: the generated statement must show what the diagram shows.
  for (const auto& link : workArea->Links())
    if (link->Join == join)
      if (TDVJoinDef* def = component.JoinDefOf(link.get())) def->JoinKind = kind;

  // Only the six comparisons that the SQL reader takes back may reach the model; any other
  // typed text could change the statement's structure, so it is refused and the link keeps
  // its operator.
  const int index = OperatorIndexOf(cbConditions->currentText());
  // The join kind is already written here, so a refused operator still leaves the new outer
  // setting in place; only the combo goes back to the link's old operator.
  if (index < 0) {
    cbConditions->setCurrentIndex(currentLink_->OperatorIndex);
    return;
  }
  // The combo is reset to the list's text, so ' >= ' typed with blanks shows afterwards as '>='.
  currentLink_->OperatorIndex = index;
  cbConditions->setCurrentIndex(index);
  // A link whose model has no join definition still keeps its operator in the diagram.
  if (TDVJoinDef* def = component.JoinDefOf(currentLink_))
    def->Operator = LinkOperatorText(index).toStdString();
}

TfmLinkProp* LinkPropDialog(TDVWorkArea* workArea) {
  // Looked up among direct children only. The first call creates the dialog with the work area as
  // parent, so Qt deletes it along with the work area.
  auto* dialog = workArea->findChild<TfmLinkProp*>(QString(), Qt::FindDirectChildrenOnly);
  return dialog ? dialog : new TfmLinkProp(workArea);
}

void InstallLinkPropDialog(TDVWorkArea* workArea) {
  // The callback holds only the work-area pointer and finds or creates that area's dialog on each
  // call.
  workArea->ShowLinkProperties = [workArea](TDVLink* link) {
    return LinkPropDialog(workArea)->Execute(link);
  };
}

}  // namespace dravel
