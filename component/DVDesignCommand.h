// A step of the designer's history: the states before and after one change a user made. The
// change itself has run when the command is pushed; undoing and redoing put back one state or
// the other through the component.
#pragma once

#include <QUndoCommand>
#include <functional>
#include <memory>

#include "DVDesignState.h"

namespace dravel {

using TDVStatePtr = std::shared_ptr<const TDVDesignState>;

class TDVDesignCommand : public QUndoCommand {
 public:
  // Steps with the same non-empty merge key that follow each other become one (the moves of
  // one table).
  TDVDesignCommand(const QString& name, TDVStatePtr before, TDVStatePtr after,
                   const QString& mergeKey, std::function<void(const TDVStatePtr&)> restore);

  void undo() override;
  void redo() override;
  int id() const override;
  bool mergeWith(const QUndoCommand* other) override;

  const TDVStatePtr& Before() const { return before_; }
  const TDVStatePtr& After() const { return after_; }
  const QString& MergeKey() const { return mergeKey_; }

 private:
  TDVStatePtr before_;
  TDVStatePtr after_;
  QString mergeKey_;
  std::function<void(const TDVStatePtr&)> restore_;
  // The change has already been made when the stack first asks for redo.
  bool applied_ = true;
};

}  // namespace dravel
