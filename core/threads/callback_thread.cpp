#include "core/threads/callback_thread.h"

CallbackThread::CallbackThread(Function function, void* user, std::unique_ptr<Signal> completion) noexcept
    : function_(function), user_(user), completion_(std::move(completion)) {}

CallbackThread::~CallbackThread() {
  Stop();
  completion_.reset();
}

void CallbackThread::Run() {
  if (function_ != nullptr) function_(user_, *this);
  if (completion_ != nullptr) completion_->Post();
}
