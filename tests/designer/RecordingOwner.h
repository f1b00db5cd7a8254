// A settings owner that counts the repaints it is asked for.
#pragma once

#include <functional>

#include "DVSettingsOwner.h"

namespace dravel::test {

enum class TView { WorkArea, CriteriaEditors };

class TRecordingOwner : public TDVSettingsOwner {
 public:
  bool designMode = false;
  int workAreaRepaints = 0;
  int criteriaRepaints = 0;
  // Called after each repaint has been counted, with the view that was repainted.
  std::function<void(TView)> onRepaint;

  int Repaints(TView view) const {
    return view == TView::WorkArea ? workAreaRepaints : criteriaRepaints;
  }
  int AllRepaints() const { return workAreaRepaints + criteriaRepaints; }

  bool IsDesignMode() const override { return designMode; }
  void RepaintWorkArea() override {
    ++workAreaRepaints;
    if (onRepaint) onRepaint(TView::WorkArea);
  }
  void RepaintCriteriaEditors() override {
    ++criteriaRepaints;
    if (onRepaint) onRepaint(TView::CriteriaEditors);
  }
};

}  // namespace dravel::test
