#include "devices/surfaces/mackie_help_page.h"

#include <algorithm>
#include <mutex>
#include <string>

#include "devices/surfaces/mackie_output_state.h"
#include "devices/surfaces/surface_button_table.h"

namespace {

constexpr int kLine2 = MackieOutputState::kLcdLine;
constexpr int kScrolledMark = 53;
constexpr int kMoreMark = 54;
constexpr int kVisible = 55;

const std::string& HelpText(int note) {
  static const std::string unused = "<Currently unused>";
  const std::string& help = SurfaceButtonAt(note).help;
  return help.empty() ? unused : help;
}

}  // namespace

void MackieHelpPage::Show(int note, MackieOutputState& output) {
  note_ = note;
  offset_ = 0;
  limit_ = std::max(int(HelpText(note).size()) - kVisible, 0);
  std::lock_guard hold(output.LcdLock());
  output.ClearLcdLocked();
  output.WriteLcdTextLocked(0, "Help:");
  output.WriteLcdTextLocked(6, SurfaceButtonAt(note).name);
  DrawText(output);
  output.MarkLcdDirty();
}

void MackieHelpPage::Scroll(int steps, MackieOutputState& output) {
  if (note_ < 0) return;
  const int offset = std::clamp(offset_ + steps, 0, limit_);
  if (offset == offset_) return;
  offset_ = offset;
  std::lock_guard hold(output.LcdLock());
  DrawText(output);
  output.MarkLcdDirty();
}

void MackieHelpPage::DrawText(MackieOutputState& output) const {
  output.WriteLcdTextLocked(kLine2, std::string(MackieOutputState::kLcdChars - kLine2, ' '));
  output.WriteLcdTextLocked(kLine2, std::string_view(HelpText(note_)).substr(std::size_t(offset_)));
  output.PutLcdCharLocked(kScrolledMark, offset_ > 0 ? char(0x7F) : ' ');
  output.PutLcdCharLocked(kMoreMark, offset_ < limit_ ? char(0x7E) : ' ');
}
