// The arrangement the user gave the diagram, out to a layout text and back, by table aliases.
#include <QScrollBar>
#include <QStringList>
#include <QTabWidget>

#include "DVCustomDravel.h"
#include "DVLayout.h"
#include "DVLink.h"
#include "DVResourceTexts.h"
#include "DVTable.h"
#include "DVWorkArea.h"

namespace dravel {

namespace {

// Matches both ends in the saved order, by alias and caption, and returns the first link that
// matches. A link whose ends are stored the other way round is not found.
TDVLink* FindLink(const TDVWorkArea& area, const TDVLinkLayout& wanted) {
  for (const auto& link : area.Links()) {
    const TDVListItem* one = link->Item1;
    const TDVListItem* two = link->Item2;
    if (one->Table()->GetAliasOrName() == wanted.Table1 && one->Caption == wanted.Field1 &&
        two->Table()->GetAliasOrName() == wanted.Table2 && two->Caption == wanted.Field2)
      return link.get();
  }
  return nullptr;
}

}  // namespace

// Tables are written in the work area's order, with Collapsed saved as the opposite of Expanded.
// Each link is written by the aliases and captions of its two ends. A current index of -1, which
// means no tab, is written as 0.
QString TCustomDravel::LayoutJson() const {
  TDVLayout layout;
  if (workArea_) {
    for (const auto& table : workArea_->Tables())
      layout.Tables.push_back({table->GetAliasOrName(), table->Left(), table->Top(), table->Width(),
                               table->Height(), !table->Expanded(), table->TopRow()});
    for (const auto& link : workArea_->Links())
      layout.Links.push_back({link->Item1->Table()->GetAliasOrName(), link->Item1->Caption,
                              link->Item2->Table()->GetAliasOrName(), link->Item2->Caption,
                              link->BendPoints()});
    layout.Scroll = workArea_->ScrollPos();
  }
  layout.ActiveTab = std::max(0, pageCtrl_->currentIndex());
  return QString::fromUtf8(layout.ToJson());
}

// Returns a message for the host, or an empty string when everything was applied. Unreadable JSON
// changes nothing. The table moves form one history step, while scroll and tab are set after it
// and are not recorded.
QString TCustomDravel::ApplyLayoutJson(const QString& json) {
  QString problem;
  const std::optional<TDVLayout> layout = TDVLayout::FromJson(json, problem);
  if (!layout) return QString("The diagram's layout was not used: %1.").arg(problem);
  if (!workArea_) return QString();
  QStringList missing;
  ApplyChange(TextOf(TDVText::StepArrangeTables), [&] {
    // The back-most first to the front, so that the order front to back comes out as saved.
    for (auto it = layout->Tables.rbegin(); it != layout->Tables.rend(); ++it) {
      TDVTable* table = workArea_->FindTable(it->Alias);
      // A table that FindTable returns under some other alias counts as missing. Prepending while
      // walking backwards keeps the names in their saved order.
      if (!table || table->GetAliasOrName() != it->Alias) {
        missing.prepend(it->Alias);
        continue;
      }
      table->SetLeft(it->Left);
      table->SetTop(it->Top);
      table->SetWidth(it->Width);
      // The table is expanded first, so the saved height is set on its expanded size. After that
      // the saved collapsed state is applied.
      table->SetExpanded(true);
      table->SetHeight(it->Height);
      table->SetExpanded(!it->Collapsed);
      table->ScrollTo(it->TopRow);
      workArea_->BringToFront(table);
      workArea_->SendMessage(DVM_TABLECHANGED, table, nullptr);
    }
    for (const TDVLinkLayout& wanted : layout->Links)
      if (TDVLink* link = FindLink(*workArea_, wanted)) link->SetBendPoints(wanted.BendPoints);
  });
  // Scroll positions and the tab are set after the step, outside the history.
  workArea_->horizontalScrollBar()->setValue(layout->Scroll.x());
  workArea_->verticalScrollBar()->setValue(layout->Scroll.y());
  // A tab that is hidden now, or an index out of range, leaves the current tab as it is.
  if (pageCtrl_->isTabVisible(layout->ActiveTab)) pageCtrl_->setCurrentIndex(layout->ActiveTab);
  workArea_->viewport()->update();
  // Example: if tables "a" and "c" are not found, the message ends with "a, c.".
  if (missing.isEmpty()) return QString();
  return QString("The diagram's layout names tables the statement does not have: %1.")
      .arg(missing.join(", "));
}

}  // namespace dravel
