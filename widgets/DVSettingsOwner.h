// What a settings object needs from the component that owns it: whether it is being laid out in
// a form designer, and the views to draw again after a setting changed.
#pragma once

namespace dravel {

class TDVSettingsOwner {
 public:
  virtual ~TDVSettingsOwner() = default;

  // While the component is edited in a form designer its views are not drawn live, so settings
  // changes skip their repaints.
  virtual bool IsDesignMode() const { return false; }
  // Each hook does nothing when the view does not exist (yet).
  virtual void RepaintWorkArea() = 0;
  virtual void RepaintCriteriaEditors() = 0;

 protected:
  TDVSettingsOwner() = default;
  TDVSettingsOwner(const TDVSettingsOwner&) = default;
  TDVSettingsOwner& operator=(const TDVSettingsOwner&) = default;
};

}  // namespace dravel
