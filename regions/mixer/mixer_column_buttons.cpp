/*
 * Sets up the options button and the toggle group, places them, and translates between them and
 * the strip sections. The constructor gives ids, faces and images; Attach sets the parent, and
 * Layout sets rectangles and the toggles' font. ShowPressed and CommandOf pair toggles with
 * kToggleSections by index, so labels, toggles and sections must keep the same order.
 */
#include "regions/mixer/mixer_column_buttons.h"

#include "gui/skin/skin_bitmaps.h"
#include "regions/mixer/mixer_options.h"

namespace {

constexpr std::int32_t kFirstToggleId = 65693;
// Face kinds: the options button alone, the group's top, middle and bottom
// pieces.
constexpr std::int32_t kSingleFace = 0, kTopPiece = 3, kBottomPiece = 4, kMiddlePiece = 5;
constexpr const wchar_t* kToggleLabels[MixerColumnButtons::kToggleCount] = {L"Ed", L"Fx", L"", L"So", L"In"};
// Must match the place of kShowNewEffect in kToggleSections, as this toggle gets the plus images.
constexpr std::size_t kNewEffectToggle = 2;

}  // namespace

MixerColumnButtons::MixerColumnButtons() {
  options_.id = kOptionsButtonId;
  options_.SetFaceKind(kSingleFace);
  options_.acceptsRightClick = true;
  SkinBitmaps& skin = ProgramSkin();
  options_.image = &skin.dropArrow[0];
  options_.highlightImage = &skin.dropArrow[0];
  for (std::size_t i = 0; i < kToggleCount; ++i) {
    ButtonControl& toggle = toggles_[i];
    toggle.id = kFirstToggleId + static_cast<std::int32_t>(i);
    toggle.SetFaceKind(i == 0 ? kTopPiece : i + 1 == kToggleCount ? kBottomPiece : kMiddlePiece);
    toggle.label = kToggleLabels[i];
  }
  toggles_[kNewEffectToggle].image = &skin.plusCircle[0];
  toggles_[kNewEffectToggle].highlightImage = &skin.plusCircle[1];
}

void MixerColumnButtons::Attach(Widget* parent) {
  options_.SetParent(parent);
  for (ButtonControl& toggle : toggles_) toggle.SetParent(parent);
}

std::int32_t MixerColumnButtons::Layout(std::int32_t top, std::int32_t buttonSize, std::int32_t spacing,
                                        std::int32_t corner, const Font* font) {
  const std::int32_t b = buttonSize, s = spacing;
  const std::int32_t columnWidth = b + 2 * s;
  // Integer division: a button size of 21 gives a toggle height of 24.
  const std::int32_t h0 = b + b / 7;
  options_.SetFaceRect({s, top + s, b, b}, {0, top, columnWidth, b + 2 * s});
  std::int32_t y = top + s + b + s;
  for (std::size_t i = 0; i < kToggleCount; ++i) {
    const bool end = i == 0 || i + 1 == kToggleCount;
    const std::int32_t height = end ? h0 + corner : h0;
    // Inner toggles reach one pixel above and below their faces, so neighbours' outer rectangles
    // both take in the gap between them.
    const std::int32_t above = i == 0 ? s : 1;
    const std::int32_t below = i + 1 == kToggleCount ? s : 1;
    toggles_[i].font = font;
    toggles_[i].SetFaceRect({s, y, b, height}, {0, y - above, columnWidth, height + above + below});
    y += height + 1;
  }
  // Takes back the gap added after the last toggle. With top 0, size 21, spacing 4 and corner 3,
  // the group starts at 29, its heights are 27, 24, 24, 24 and 27, and the result is 159.
  return y - 1;
}

void MixerColumnButtons::ShowPressed(const MixerStripFlags& flags) {
  for (std::size_t i = 0; i < kToggleCount; ++i) {
    const bool on = flags[SectionFlag(kToggleSections[i])];
    if (toggles_[i].IsHighlighted() != on) toggles_[i].SetHighlighted(on);
  }
}

int MixerColumnButtons::CommandOf(std::uintptr_t sender) const noexcept {
  // Senders are compared as addresses, so these buttons must stay in place while their events are
  // handled.
  if (sender == reinterpret_cast<std::uintptr_t>(&options_)) return 0;
  for (std::size_t i = 0; i < kToggleCount; ++i)
    if (sender == reinterpret_cast<std::uintptr_t>(&toggles_[i])) return MixerCommandOfSection(kToggleSections[i]);
  return -1;
}
