#include "engine/streams/engine_cycle.h"

void CycleWorkList::Append(CycleWork* work) noexcept {
  if (work->list_ != nullptr) work->list_->Remove(work);
  work->next_ = nullptr;
  work->previous_ = last_;
  if (last_ != nullptr)
    last_->next_ = work;
  else
    first_ = work;
  last_ = work;
  work->list_ = this;
  ++count_;
}

void CycleWorkList::Remove(CycleWork* work) noexcept {
  if (work->list_ != this) return;
  if (work->previous_ != nullptr)
    work->previous_->next_ = work->next_;
  else
    first_ = work->next_;
  if (work->next_ != nullptr)
    work->next_->previous_ = work->previous_;
  else
    last_ = work->previous_;
  work->next_ = nullptr;
  work->previous_ = nullptr;
  work->list_ = nullptr;
  --count_;
}

CycleWork* CycleWorkList::PopFront() noexcept {
  CycleWork* work = first_;
  if (work != nullptr) Remove(work);
  return work;
}

void CycleWorkList::Clear() noexcept {
  while (first_ != nullptr) Remove(first_);
}
