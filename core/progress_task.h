#pragma once
// The progress record of one long operation, made on the operation's stack.
// It stays invisible for a short operation: once the operation has run over
// 100 ms and its projected total exceeds 500 ms it takes a level of the busy
// cursor, and once the projected total exceeds 2000 ms it opens the Progress
// dialog. Both come from the record's observer (the program installs one for
// the whole process; without an observer nothing is shown and no clock is
// read). Nested steps map their own 0..1 into a share of the enclosing step
// through the range stack. A record belongs to the thread that made it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Something a record holds while it shows: a level of the busy cursor, or
// the dialog. Destroying it gives it back.
class ProgressHold {
 public:
  virtual ~ProgressHold() = default;
};

// The dialog of a record: its description and how far the whole has come.
class ProgressView : public ProgressHold {
 public:
  virtual void ShowText(const std::wstring& text) = 0;
  // Only growing fractions arrive; the view repaints when its bar changes.
  virtual void ShowFraction(double fraction) = 0;
};

// Where records take their clock, busy cursor and dialog from.
class ProgressObserver {
 public:
  virtual ~ProgressObserver() = default;
  // A millisecond count that may wrap around.
  virtual std::uint32_t NowMs() = 0;
  // One level of the busy cursor; null when none can be taken.
  virtual std::unique_ptr<ProgressHold> TakeBusyCursor() = 0;
  // The dialog, showing the text; null when it cannot be shown.
  virtual std::unique_ptr<ProgressView> OpenDialog(const std::wstring& text) = 0;

  // The observer new records use (null: none).
  static ProgressObserver* Installed() noexcept { return installed_.load(std::memory_order_acquire); }
  static void Install(ProgressObserver* observer) noexcept { installed_.store(observer, std::memory_order_release); }

 private:
  static inline std::atomic<ProgressObserver*> installed_{nullptr};
};

class ProgressTask {
 public:
  // When the projected total takes the busy cursor and opens the dialog.
  static constexpr double kQuietMs = 100.0;
  static constexpr double kBusyCursorTotalMs = 500.0;
  static constexpr double kDialogTotalMs = 2000.0;

  struct Range {
    double offset;
    double scale;
  };

  // The text as it stands (SetText adds the three full stops).
  explicit ProgressTask(std::wstring_view text = {}, ProgressObserver* observer = ProgressObserver::Installed())
      : text_(text), observer_(observer), startTime_(observer != nullptr ? observer->NowMs() : 0) {}
  ~ProgressTask() {
    // The dialog goes before the busy cursor's level.
    dialog_.reset();
    busyCursor_.reset();
  }
  ProgressTask(const ProgressTask&) = delete;
  ProgressTask& operator=(const ProgressTask&) = delete;

  // The bare description; the record shows it followed by "...".
  void SetText(std::wstring_view description) {
    text_.assign(description);
    text_ += L"...";
    if (dialog_) dialog_->ShowText(text_);
  }

  // Keeps the current range for PopRange.
  void PushRange() { stack_.push_back({offset_, scale_}); }
  // Back to the range kept last; nothing on an empty stack.
  void PopRange() {
    if (stack_.empty()) return;
    offset_ = stack_.back().offset;
    scale_ = stack_.back().scale;
    stack_.pop_back();
  }
  // The share from..to (0 <= from <= to <= 1) of the range kept last, or of
  // the whole when nothing is kept.
  void SetSubRange(double from, double to) {
    if (stack_.empty()) {
      offset_ = from;
      scale_ = to - from;
      return;
    }
    const Range& outer = stack_.back();
    offset_ = from * outer.scale + outer.offset;
    scale_ = (to - from) * outer.scale;
  }

  // The fraction 0..1 of the current range that is done. The overall value
  // never goes back: anything not above the highest so far costs one
  // comparison.
  void SetProgress(double fraction) {
    const double value = fraction * scale_ + offset_;
    if (!(value > lastValue_)) return;
    lastValue_ = value;
    if (observer_ != nullptr && !(busyCursorTaken_ && dialogOpened_)) CheckTime(value);
    if (dialog_) dialog_->ShowFraction(value);
  }

  // A view that follows the record from now on, in place of the dialog the
  // observer would open.
  void AttachView(std::unique_ptr<ProgressView> view) {
    dialog_ = std::move(view);
    dialogOpened_ = true;
    if (dialog_) dialog_->ShowText(text_);
  }

  const std::wstring& Text() const { return text_; }
  double Offset() const { return offset_; }
  double Scale() const { return scale_; }
  std::size_t Depth() const { return stack_.size(); }
  // The highest overall progress so far.
  double Value() const { return lastValue_; }
  bool HoldsBusyCursor() const { return busyCursor_ != nullptr; }
  bool ShowsDialog() const { return dialog_ != nullptr; }
  ProgressObserver* Observer() const { return observer_; }

 private:
  void CheckTime(double value) {
    const double elapsed = static_cast<double>(static_cast<std::uint32_t>(observer_->NowMs() - startTime_));
    if (!(elapsed > kQuietMs && elapsed / value > kBusyCursorTotalMs)) return;
    if (!busyCursorTaken_) {
      busyCursorTaken_ = true;
      busyCursor_ = observer_->TakeBusyCursor();
    }
    if (elapsed / value > kDialogTotalMs && !dialogOpened_) {
      dialogOpened_ = true;
      dialog_ = observer_->OpenDialog(text_);
    }
  }

  std::wstring text_;
  std::unique_ptr<ProgressHold> busyCursor_;
  std::unique_ptr<ProgressView> dialog_;
  std::vector<Range> stack_;
  double offset_ = 0.0;
  double scale_ = 1.0;
  ProgressObserver* observer_;
  std::uint32_t startTime_;
  double lastValue_ = 0.0;
  bool busyCursorTaken_ = false;
  bool dialogOpened_ = false;
};
