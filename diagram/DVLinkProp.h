// The link properties dialog: the comparison operator of one link and whether all rows of the
// first, the second or both tables are included (outer join). One instance per work area,
// reused for every link.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace dravel {

class TDVLink;
class TDVWorkArea;

class TfmLinkProp : public QDialog {
  Q_OBJECT
 public:
  // Designed size; the user never changes the height, which grows only by the join's other
  // conditions.
  static constexpr int kDesignWidth = 341;
  static constexpr int kDesignHeight = 156;
  static constexpr int kNarrowest = 360;
  // The widest the dialog makes itself for long conditions; their lines wrap beyond it.
  static constexpr int kWidestForConditions = 640;

  explicit TfmLinkProp(QWidget* parent = nullptr);

  // The link the dialog edits; set just before it is shown.
  TDVLink* CurrentLink() const { return currentLink_; }
  void SetCurrentLink(TDVLink* link) { currentLink_ = link; }

  // Fills the controls from the current link and fits the width to the texts. Throws
  // std::invalid_argument with "Invalid link" when there is no link.
  void FormShow();
  // SetCurrentLink, then FormShow: everything that showing does, without the modal loop.
  void Prepare(TDVLink* link);
  // Prepare, then the modal loop; true when the dialog was closed with OK.
  bool Execute(TDVLink* link);

  // Writes the choice into the link's join and into the model's join definition, then closes
  // with OK, as the OK button does.
  void Accept();

  // The narrowest width at which the texts fit, computed when the dialog is shown.
  int MinWidth() const { return minWidth_; }
  // A size the user may give the dialog: the same height, at least MinWidth wide.
  bool CanResize(QSize size) const;

  // The operators a link may carry, in list order; -1 for any other text. Blanks around the
  // text do not count.
  static int OperatorIndexOf(const QString& text);

  QLabel* laCaption;
  QLabel* laLeftField;
  QLabel* laRightField;
  QPushButton* buOK;
  QPushButton* buCancel;
  QComboBox* cbConditions;
  QCheckBox* chLeftOuter;
  QCheckBox* chRightOuter;
  // The join's conditions that are no comparison of two fields, as the statement wrote them;
  // shown only when there are any, between the boxes and the buttons.
  QLabel* laConditions;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buOKClick();
  // The dialog's choices into the link and the model.
  void ApplyProperties();
  void ComputeMinWidth();
  void FormResize();
  // The conditions' label fitted to the width, the buttons below it and the height around them.
  void PlaceConditions();

  TDVLink* currentLink_ = nullptr;
  int minWidth_ = 0;
};

// The work area's dialog, made on first use with the work area as its parent.
TfmLinkProp* LinkPropDialog(TDVWorkArea* workArea);
// Lets the work area open the dialog for a link (double click, "Property").
void InstallLinkPropDialog(TDVWorkArea* workArea);

}  // namespace dravel
