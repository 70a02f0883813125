#pragma once
// The application's queue of messages for the user. Any thread may queue a
// text; the GUI thread shows the waiting ones one after another from its
// idle step. At most ten wait, and a text identical to a waiting one is
// dropped, which bounds the flood a failing device or a loop over many files
// can produce.

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct MessageQueueEntry {
  std::wstring text;
  bool error = false;  // the error icon, else the warning icon
};

class MessageQueue {
 public:
  static constexpr std::size_t kMaxWaiting = 10;

  // `post` asks for a showing pass (from any thread); it is called after
  // every Queue that was not a duplicate, also when the list was full.
  explicit MessageQueue(std::function<void()> post) : post_(std::move(post)) {}

  void Queue(std::wstring_view text, bool error);

  // Takes the entries one at a time, oldest first, and shows each with the
  // lock released; entries queued meanwhile are shown in the same pass. A
  // call from inside `show` (a nested idle step) returns at once.
  void ShowAll(const std::function<void(const MessageQueueEntry&)>& show);

  std::size_t WaitingCount();
  bool IsShowing() const noexcept { return showing_; }

 private:
  std::function<void()> post_;
  std::mutex lock_;
  std::vector<MessageQueueEntry> waiting_;
  bool showing_ = false;  // GUI thread only
};
