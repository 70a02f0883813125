// The three LCD modes of a Mackie surface: the mixer, the arrangement
// selection and help.

#include <algorithm>
#include <mutex>
#include <string>

#include "core/text/utf8.h"
#include "devices/surfaces/mackie_control_surface.h"
#include "devices/surfaces/surface_button_table.h"
#include "devices/surfaces/surface_engine_link.h"
#include "model/arrangement/arrangement.h"

namespace {

constexpr int kLine2 = MackieOutputState::kLcdLine;
constexpr int kLcdEnd = MackieOutputState::kLcdChars;

}  // namespace

void MackieControlSurface::SetDisplayMode(int mode) {
  if (mode == kMixerMode && CurrentArrangement() == nullptr) mode = kArrangementMode;
  if (mode == displayMode_) return;
  if (mode == kMixerMode || displayMode_ == kMixerMode) output_.MarkAllMeterModes();
  displayMode_ = mode;
  output_.ClearLcd();
  output_.SetLed(surface_note::kHelpSetup, mode == kHelpMode ? 1 : 0);
  switch (mode) {
    case kMixerMode:
      output_.SetLed(surface_note::kPower, 127);
      UpdateBank();
      break;
    case kArrangementMode:
      output_.SetLed(surface_note::kPower, 1);
      output_.WriteLcdText(0, "Select arrangement:");
      ShowArrangementList();
      break;
    case kHelpMode:
      help_.Clear();
      output_.WriteLcdText(0, "Help: Press button again to exit help mode.");
      output_.WriteLcdText(kLine2, "Press any button to show help. Use V-Pots to scroll.");
      break;
  }
  output_.MarkLcdDirty();
  SetOutputPending();
}

void MackieControlSurface::ShowArrangementList() {
  if (displayMode_ != kArrangementMode) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const std::vector<Arrangement*> arrangements = engine_.ShownArrangements();
  arrangementCount_ = int(arrangements.size());
  arrangementIndex_ = arrangementCount_ == 0 ? 0 : std::clamp(arrangementIndex_, 0, arrangementCount_ - 1);
  {
    std::lock_guard hold(output_.LcdLock());
    output_.WriteLcdTextLocked(kLine2, std::string(std::size_t(kLcdEnd - kLine2), ' '));
    if (arrangements.empty()) {
      output_.WriteLcdTextLocked(kLine2, "<No arrangements available>");
    } else {
      output_.WriteLcdTextLocked(kLine2, ToUtf8(arrangements[std::size_t(arrangementIndex_)]->GetName()));
      const std::string count = " " + std::to_string(arrangementIndex_ + 1) + "/" + std::to_string(arrangementCount_);
      output_.WriteLcdTextLocked(kLcdEnd - int(count.size()), count);
    }
  }
  output_.MarkLcdDirty();
  SetOutputPending();
}

void MackieControlSurface::MoveArrangementSelection(int steps) {
  if (arrangementCount_ > 0)
    arrangementIndex_ = std::clamp(arrangementIndex_ + steps, 0, arrangementCount_ - 1);
  ShowArrangementList();
}

void MackieControlSurface::ShowHelpFor(int note) {
  help_.Show(note, output_);
  SetOutputPending();
}
