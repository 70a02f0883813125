#pragma once
// One stroke of the velocity pen, a live action: the pen's height sets the
// attack (or release) velocity of every note it passes, with straight
// lines between successive pen positions; in relative mode three quarters
// of the pen's offset is added to each note's value from before the
// stroke.

#include <cstdint>
#include <limits>
#include <vector>

#include "actions/curves/touched_range.h"
#include "actions/edit_action.h"

struct Event;
struct NoteEvent;

// The pen value of a height in pixels in a region `height` pixels high:
// 127 at the top, 0 at the bottom. A region of 0 or 1 pixels gives 127.
std::int32_t VelocityPenValue(std::int32_t pixels, std::int32_t height) noexcept;
// The relative pen value: the height against the region's centre value.
std::int32_t RelativeVelocityPenValue(std::int32_t pixels, std::int32_t height, std::int32_t centre) noexcept;

class DrawVelocityAction : public EditAction {
 public:
  static constexpr std::int64_t kNoPenPosition = std::numeric_limits<std::int64_t>::max();

  DrawVelocityAction(bool attack, bool selectedOnly, bool relative);

  // One pen step at position with the pen value.
  void Draw(LockToken& token, Sequence& owner, std::int64_t position, std::int32_t value);

  bool DoRedo(LockToken& token, Sequence& owner) override;
  bool DoUndo(LockToken& token, Sequence& owner) override;

  bool Attack() const noexcept { return attack_; }
  bool SelectedOnly() const noexcept { return selectedOnly_; }

  struct Record {
    NoteEvent* note;
    std::uint8_t oldValue;
    std::uint8_t newValue;
  };
  const std::vector<Record>& Records() const noexcept { return records_; }

 private:
  bool Eligible(const Event& e) const noexcept;
  std::uint8_t& ValueOf(NoteEvent& note) const noexcept;
  void TakeNotes(const Sequence& owner, std::int64_t x);
  void Write(LockToken& token, Sequence& owner, bool redo);

  std::vector<Record> records_;  // in position order
  bool attack_, selectedOnly_, relative_;
  TouchedRange touched_;
  std::int64_t lastPen_ = kNoPenPosition;
  std::int32_t lastValue_ = 0;
};
