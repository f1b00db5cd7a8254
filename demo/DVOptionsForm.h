// The options dialog: the designer's options, eight palette colours, styles, visible tabs and
// script format, written back to the component when the user confirms.
#pragma once

#include <QDialog>
#include <QWidget>

#include "DVSQLDravel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace dravel::demo {

class TDemoDialogs;

// A colour swatch: its colour, framed in black one pixel inside its edge. A click lets the
// user choose another colour.
class TColorBox : public QWidget {
  Q_OBJECT
 public:
  TColorBox(TDemoDialogs* dialogs, QWidget* parent);
  QColor Color() const { return color_; }
  void SetColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TDemoDialogs* dialogs_;
  QColor color_;
};

class TfmDVOptions : public QDialog {
  Q_OBJECT
 public:
  TfmDVOptions(TDemoDialogs* dialogs, QWidget* parent = nullptr);

  TSQLDravel* Target() const { return target_; }
  void SetTarget(TSQLDravel* target);
  // The demo's own switch for links made from foreign keys: the check box shows it, and OK
  // writes the box back to it. Without one the box is disabled.
  void SetForeignKeyLinks(bool* value);

  // Closing with OK writes every setting back to the target, in a fixed order.
  void done(int result) override;

  QCheckBox *chRowSelect, *chDragFieldName, *chHideSelection, *chShowFieldTypes;
  TColorBox *pbActiveCondition, *pbConditionText, *pbConditionItemText, *pbTableClient,
      *pbActiveCaption, *pbInactiveCaption, *pbFieldText, *pbSelectedFieldText;
  QComboBox *cbConditionButton, *cbObjectBorderKind;
  QCheckBox *chFlatObjects, *chFlatObjectButtons;
  QCheckBox *chCriterions, *chSelection, *chGroupCriterions, *chSorting;
  QComboBox *cbKeywordsFormat, *cbFunctionsFormat;
  QCheckBox* chForeignKeyLinks;

 private:
  void BuildGeneral(QGroupBox* box);
  void BuildPalette(QGroupBox* box, TDemoDialogs* dialogs);
  void BuildStyle(QGroupBox* box);
  void BuildTabs(QGroupBox* box);
  void BuildFormat(QGroupBox* box);
  void LoadFromTarget();
  void WriteToTarget();

  TSQLDravel* target_ = nullptr;
  bool* foreignKeyLinks_ = nullptr;
};

// Creates the dialog without owner, loads it from the component (and the switch for links from
// foreign keys, when given), shows it modally and releases it. True when the user confirmed.
bool ShowDravelOptions(TSQLDravel* component, TDemoDialogs* dialogs,
                       bool* foreignKeyLinks = nullptr);

}  // namespace dravel::demo
