/*
 * Holds the before and after states of one step and puts either back through the restore callback.
 * The stack merges commands that follow each other, share an id and have equal merge keys.
 */
#include "DVDesignCommand.h"

namespace dravel {

namespace {

constexpr int kMergingStep = 1;

}  // namespace

TDVDesignCommand::TDVDesignCommand(const QString& name, TDVStatePtr before, TDVStatePtr after,
                                   const QString& mergeKey,
                                   std::function<void(const TDVStatePtr&)> restore)
    : QUndoCommand(name),
      before_(std::move(before)),
      after_(std::move(after)),
      mergeKey_(mergeKey),
      restore_(std::move(restore)) {}

void TDVDesignCommand::undo() {
  restore_(before_);
}

void TDVDesignCommand::redo() {
  // QUndoStack::push calls redo at once, after the change has already run, so the first call only
  // clears the flag.
  if (applied_) {
    applied_ = false;
    return;
  }
  restore_(after_);
}

int TDVDesignCommand::id() const {
  // Every command with a key shares one id, so keys are told apart in mergeWith.
  return mergeKey_.isEmpty() ? -1 : kMergingStep;
}

bool TDVDesignCommand::mergeWith(const QUndoCommand* other) {
  const auto* next = static_cast<const TDVDesignCommand*>(other);
  if (next->mergeKey_ != mergeKey_) return false;
  after_ = next->after_;
  // Moved back to where it started: no step is left.
  setObsolete(*after_ == *before_);
  return true;
}

}  // namespace dravel
