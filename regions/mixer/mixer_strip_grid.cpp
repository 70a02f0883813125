// The fader/meter grid box of a strip: one row a chain level (the strip's
// track at the bottom, its chain hosts above), a fader column and a meter
// column. A click moves the meter between pre-fader and post-fader; with
// Shift it puts the fader (left column) or the meter (right column) at the
// clicked row's track.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/tracks/track_assignment_commands.h"
#include "editor/view/editor_view_services.h"
#include "gui/hints/hint_bubble.h"
#include "gui/hints/hint_placement.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "regions/mixer/mixer_strip.h"
#include "regions/mixer/mixer_strip_panel.h"

namespace {

// The host above a track in its chain (none at the chain's top).
Track* HostOf(Track* track) noexcept { return track != nullptr && track->IsChainChild() ? track->GetChainHost() : nullptr; }

// A track without a device map gives false: the cast of a null pointer is null, just as for a map
// of another type.
bool IsBusReturnHost(const Track& track) noexcept {
  const auto* map = dynamic_cast<const DeviceMap*>(track.FindDeviceMap());
  return map != nullptr && map->IsBusWithAudioOutput();
}

constexpr int kHintWidth = 300;

}  // namespace

// Gathers the chain from the strip's track up to its top, then numbers a track by its distance
// from the vector's end. In a chain of three, the strip's own track is first and gets 3, the top
// host gets 1. A track outside the chain, or null, gives an empty line.
std::wstring MixerStrip::GridLevelLine(const Track* track) const {
  // Levels count from 1 at the chain's top.
  std::vector<const Track*> chain;
  for (const Track* t = GetTrack(); t != nullptr; t = HostOf(const_cast<Track*>(t))) chain.push_back(t);
  const auto at = std::find(chain.begin(), chain.end(), track);
  if (track == nullptr || at == chain.end()) return {};
  return std::to_wstring(chain.end() - at) + L": " + track->GetDisplayName();
}

std::vector<std::wstring> MixerStrip::GridHintLines() const {
  std::vector<std::wstring> lines;
  const Track* fader = GetFaderTrack();
  const Track* meter = GetMeterTrack();
  // Four pixels of the height are border and each row takes six. The quotient is the index of the
  // bottom row, not the row count: a height of 22 gives 3, so rows 0 to 3. At 0 there is a single
  // row, and the toggle line below is left out.
  const std::int32_t rows = (gridRect_.height - 4) / 6;
  if (fader != nullptr) {
    lines.push_back(L"Fader is set at:");
    lines.push_back(GridLevelLine(fader));
    lines.push_back(L"");
  }
  if (meter != nullptr) {
    // Pre or post comes from the track indices: a fader at index 2 with the meter at 5 reads as
    // pre-fader. Both on the same track counts as post-fader.
    lines.push_back(fader == nullptr                            ? L"Meter is set at:"
                    : fader->GetIndex() < meter->GetIndex() ? L"Meter is set pre-fader at:"
                                                             : L"Meter is set post-fader at:");
    lines.push_back(GridLevelLine(meter));
    lines.push_back(L"");
    if (rows != 0) {
      lines.push_back(L"Click to toggle meter pre/post-fader.");
      lines.push_back(L"");
    }
  }
  lines.push_back(gridColumn_ == 1 ? L"Shift+Click to set meter at:" : L"Shift+Click to set fader at:");
  lines.push_back(GridLevelLine(GridRowTrack(gridRow_)));
  return lines;
}

void MixerStrip::UpdateGridHint() {
  std::vector<std::wstring> lines;
  {
    // The lock covers only the reading of tracks and names; the bubble is built from the copied
    // strings after it is released.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (GetTrack() != nullptr && !gridRect_.IsEmpty()) lines = GridHintLines();
  }
  if (lines.empty()) return HideHint();
  ShowHint(lines, gridRect_);
}

void MixerStrip::ShowHint(const std::vector<std::wstring>& lines, const Rect& anchor) {
  // Mouse moves come in often, so a bubble that is still attached and has the same lines is not
  // rebuilt.
  if (hint_ != nullptr && hint_->Parent() != nullptr && lines == hintLines_) return;
  hintLines_ = lines;
  if (hint_ == nullptr) hint_ = std::make_unique<HintBubble>();
  const MixerMetrics& m = panel_.Metrics();
  hint_->Clear();
  hint_->SetLayout(static_cast<std::int32_t>(kHintWidth * m.uiScale), m.spacing, ThemeColorRef(3), ThemeColorRef(1));
  for (const std::wstring& line : lines) hint_->AddLine(line, GetEditorViewServices().normalFont);
  PlaceHintOverRoot(*hint_, *this, anchor, kHintAbove);
}

void MixerStrip::HideHint() {
  hintLines_.clear();
  if (hint_ != nullptr) hint_->Detach();
}

void MixerStrip::HoverGridBox(Point p) {
  const int column = p.x >= gridRect_.x + gridRect_.width / 2 ? 1 : 0;
  const int row = GridRowAt(p);
  // The cell alone is not enough to skip the update: after HideHint the same cell must bring the
  // bubble back. The new cell is stored before UpdateGridHint, since GridHintLines reads it from
  // the fields.
  if (column == gridColumn_ && row == gridRow_ && hint_ != nullptr && hint_->Parent() != nullptr) return;
  gridColumn_ = column;
  gridRow_ = row;
  UpdateGridHint();
}

std::int32_t MixerStrip::GridRowAt(Point p) const noexcept {
  const std::int32_t rows = (gridRect_.height - 4) / 6;
  // With a height of 22, offsets 3 to 6 fall in row 0, offset 7 starts row 1, and offset 21 is
  // held to row 3. The top border counts as row 0.
  return p.y > gridRect_.y + 2 ? std::min(rows, (p.y - gridRect_.y - 1) / 6) : 0;
}

Track* MixerStrip::GridRowTrack(std::int32_t row) const noexcept {
  Track* t = GetTrack();
  // Climbs one host for each row above the bottom one: with 3 as the bottom index, row 3 is the
  // strip's track and row 1 is two hosts up. A chain shorter than the box ends in null, which
  // callers must expect.
  for (int up = (gridRect_.height - 4) / 6 - row; up > 0 && t != nullptr; --up) t = HostOf(t);
  return t;
}

Track* MixerStrip::OtherMeterPlace() const noexcept {
  Track* track = GetTrack();
  Track* meter = GetMeterTrack();
  if (track == nullptr) return nullptr;
  // A meter anywhere else comes back to the strip's track first. Only from there does it go to a
  // fader on another track or, failing that, up the chain.
  if (meter != track) return track;
  Track* fader = GetFaderTrack();
  if (fader != nullptr && fader != meter) return fader;
  // Up to the bus return's host: the track just below it, else the top.
  Track* below = track;
  for (Track* host = HostOf(track); host != nullptr; below = host, host = HostOf(host))
    if (IsBusReturnHost(*host)) return below;
  return below;
}

void MixerStrip::PressGridBox(LockToken& token, Point p, bool shift) {
  Track* track = GetTrack();
  if (track == nullptr || gridRect_.IsEmpty()) return;
  if (shift) {
    Track* target = GridRowTrack(GridRowAt(p));
    if (target == nullptr) return;
    if (p.x >= gridRect_.x + gridRect_.width / 2)
      SetMeterTrack(token, *track, target);
    else
      SetFaderTrack(token, *track, target);
    return;
  }
  Track* meter = GetMeterTrack();
  Track* target = OtherMeterPlace();
  // Nothing is changed when the target is the present meter track or already reports a meter.
  if (target != nullptr && target != meter && !target->HasMeter()) SetMeterTrack(token, *track, target);
}
