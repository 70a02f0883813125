#pragma once
// A thread that runs one stored function and then posts its completion
// signal, so that its owner learns on the GUI thread that the work is done.

#include <memory>

#include "core/signals/signal.h"
#include "core/threads/thread.h"

class CallbackThread : public Thread {
 public:
  using Function = void (*)(void* user, Thread& thread);

  CallbackThread(Function function, void* user, std::unique_ptr<Signal> completion = nullptr) noexcept;
  // Stops and joins the thread before the completion signal goes.
  ~CallbackThread() override;

  // Null when the thread was made without one.
  Signal* Completion() const noexcept { return completion_.get(); }

 protected:
  void Run() override;

 private:
  Function function_;
  void* user_;
  std::unique_ptr<Signal> completion_;
};
