/*
 * Lays out and runs the reverb's editor: a room display, a column of knobs and, given enough
 * width, a second column with the delay knobs and a tuning pad. Layout picks one of three
 * arrangements and PlaceChildren attaches or detaches the optional controls to match. Refresh
 * compares the plug-in's values with cache_ and derives repaints, dimming and display updates from
 * the differences. The buttons and the pad also work from cache_, so it has to follow the plug-in
 * for them to act on current values.
 */
#include "fxeditors/reverb_editor.h"

#include <algorithm>
#include <string>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/platform/clock.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/delay_tuning.h"
#include "fxeditors/edited_parameters_follower.h"
#include "fxeditors/effect_editor_services.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_window.h"

namespace {

// The knobs' element ids (their catalogue texts name the parameters in
// full) and the short labels the narrow column shows.
struct KnobEntry {
  std::uint32_t id;
  const wchar_t* label;
};

// The position in this table is the parameter index. The index tests below, OriginOf and
// UpdateDimming rely on the same order, so moving an entry means changing them all.
constexpr KnobEntry kColumnKnobs[ReverbEditor::kColumnKnobCount] = {
    {text_id::ambrel_roomsize, L"Size"},
    {text_id::ambrel_roomwidthlength, L"Width:Length"},
    {text_id::ambrel_roomheight, L"Height"},
    {text_id::ambrel_wallreflection, L"Wall Reflection"},
    {text_id::ambrel_source1x, L"Src1"},
    {text_id::ambrel_source1y, L"Source1 Y"},
    {text_id::ambrel_source2x, L"Src2"},
    {text_id::ambrel_source2y, L"Source2 Y"},
    {text_id::ambrel_micx, L"Mic"},
    {text_id::ambrel_micy, L"Mic Y"},
    {text_id::ambrel_micangle, L"Mic Angle"},
    {text_id::ambrel_threshold, L"Threshold"},
    {text_id::ambrel_hidecaytime, L"Hi-Decay"},
    {text_id::ambrel_stereowidth, L"Stereowidth"},
    {text_id::ambrel_locut, L"Locut"},
    {text_id::ambrel_hicut, L"Hicut"},
    {text_id::ambrel_reflectionslevel, L"Reflections"},
    {text_id::ambrel_diffusionlevel, L"Diffusion"},
    {text_id::ambrel_drylevel, L"Dry"},
};

constexpr wchar_t kDelayLabel[] = L"Delay";

// The pairs 4/5, 6/7 and 8/9 each share one row: the x knob carries the label and the y knob
// beside it shows none.
bool IsXKnob(std::int32_t i) { return i == 4 || i == 6 || i == 8; }
bool IsYKnob(std::int32_t i) { return i == 5 || i == 7 || i == 9; }
// The last knobs of the groups 0..3, 4..10, 11..13 and 14..15; the fifth group simply runs to the
// end of the column.
bool EndsGroup(std::int32_t i) { return i == 3 || i == 10 || i == 13 || i == 15; }

// The x positions and the angle are drawn from the middle of the dial, knob 15 from its upper end
// and the others from 0.
std::int32_t OriginOf(std::int32_t i) {
  if (i == 4 || i == 6 || i == 8 || i == 10) return KnobControl::kDialMaximum / 2;
  if (i == 15) return KnobControl::kDialMaximum;
  return 0;
}

std::int32_t KnobColumnWidth() { return static_cast<std::int32_t>(TheEffectEditorServices().textScale * 160.0f); }

// Layouts 1 and 2 need this height.
std::int32_t ColumnsHeight() {
  const EffectEditorServices& services = TheEffectEditorServices();
  // The 19 column knobs fill 16 rows because three pairs share one, and each of the five groups
  // has a free row above it, which makes 21. The seven spacings are the top margin, four group
  // gaps and one on either side of the buttons.
  return 21 * (services.RowHeight() + 1) + services.buttonSize + 7 * services.Spacing();
}

}  // namespace

ReverbValues& TheReverbClipboard() {
  // One clipboard serves all reverb editors, so settings can be carried from one to another. A
  // negative first entry marks it as unfilled; the first editor built then loads the defaults, so
  // pasting before any copy applies those.
  static ReverbValues clipboard = [] {
    ReverbValues values{};
    values[0] = -1.0f;
    return values;
  }();
  return clipboard;
}

ReverbEditor::ReverbEditor(HostedDevice* instance, Track& track, EffectEditorMode mode)
    : EffectEditor(instance, &track, mode) {
  id = kElementId;
  // No 0..1 value equals -1, so the first Refresh treats each parameter as changed and sets up the
  // dimming and the display as well.
  cache_.fill(-1.0f);
  ReverbValues& clipboard = TheReverbClipboard();
  if (clipboard[0] < 0.0f)
    for (std::int32_t i = 0; i < kKnobCount; ++i) clipboard[std::size_t(i)] = GetParameterDefault(kOwnReverbId, i);
  for (std::int32_t i = 0; i < kKnobCount; ++i) {
    KnobControl& knob = knobs_[std::size_t(i)];
    const float preset = GetParameterDefault(kOwnReverbId, i);
    if (i < kColumnKnobCount) {
      const KnobEntry& entry = kColumnKnobs[i];
      knob.Setup(this, i, entry.label, preset, OriginOf(i));
      knob.id = static_cast<std::int32_t>(entry.id);
      knob.showLabel = !IsYKnob(i);
      knob.SetParent(this);
    } else {
      // The delay knobs get no parent here; PlaceDelays attaches them when the widest layout is
      // chosen. Their numbering starts at 1 for kFirstDelay.
      knob.Setup(this, i, std::wstring(kDelayLabel) + L" " + std::to_wstring(i - kFirstDelay + 1), preset);
      knob.id = static_cast<std::int32_t>(text_id::ambrel_delaylinetime);
    }
    knob.compact = false;
    knob.showKnob = true;
  }
  display_.SetParent(this);
  pad_.id = kPadId;
  copy_.id = static_cast<std::int32_t>(text_id::ambrel_copy);
  paste_.id = static_cast<std::int32_t>(text_id::ambrel_paste);
  swap_.id = static_cast<std::int32_t>(text_id::ambrel_swap);
  copy_.SetLabel(GetText(text_id::ambrel_copy));
  paste_.SetLabel(GetText(text_id::ambrel_paste));
  swap_.SetLabel(GetText(text_id::ambrel_swap));
  highlight_.ConnectTo(display_.DragChanged);
  const EffectEditorServices& services = TheEffectEditorServices();
  SetSize(static_cast<std::int32_t>(services.textScale * 600.0f),
          7 * services.Spacing() + 21 * (services.RowHeight() + 1) + services.buttonSize);
}

ReverbEditor::~ReverbEditor() {
  headerImage_ = {};
  // Both callbacks are closed before the children go, so no signal can reach controls that are
  // being detached.
  highlight_.Close();
  refresh_.Close();
  // The buttons, the pad and the delay knobs have a parent in some layouts only, hence the test
  // before each Detach.
  for (Widget* w : {static_cast<Widget*>(&copy_), static_cast<Widget*>(&paste_), static_cast<Widget*>(&swap_), &pad_,
                    static_cast<Widget*>(&display_)})
    if (w->Parent() != nullptr) w->Detach();
  for (KnobControl& knob : knobs_)
    if (knob.Parent() != nullptr) knob.Detach();
}

void ReverbEditor::Layout(PixelSize available, bool fill, PixelSize fallback) {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t s = services.Spacing();
  const std::int32_t f = KnobColumnWidth();
  const std::int32_t tall = ColumnsHeight();
  // Width needed by layout 2, then by layout 1, with 180 pixels kept for the display. A spacing of
  // 4 and columns of 160 give 516 and 352.
  const std::int32_t widths[2] = {4 * s + 2 * f + 180, 3 * s + f + 180};
  // Tries the wider layout first. If the width fits but the height does not, the fallback size is
  // used when it is wide enough, otherwise the next layout is tried. With 600 by 300 available and
  // a column height above 300, layout 2 is kept only for a fallback width of at least 516.
  for (std::int32_t mode = 2; mode >= 1; --mode) {
    const std::int32_t needed = widths[2 - mode];
    if (available.width < needed) continue;
    if (tall <= available.height) {
      // Set before the size is applied, because PlaceChildren, run by the resize handler, reads
      // it.
      layoutMode_ = mode;
      ApplySize({available.width, std::max(tall, fill ? available.height : 0)});
      return;
    }
    if (fallback.width >= needed) {
      layoutMode_ = mode;
      ApplySize({fallback.width, std::max(tall, fallback.height)});
      return;
    }
  }
  // Neither column layout fits, so the knobs go below the display across the full width.
  layoutMode_ = 0;
  std::int32_t low = 16 * services.RowHeight() + static_cast<std::int32_t>(services.textScale * 135.0f) + 17 + 2 * s;
  if (Mode() != EffectEditorMode::PluginWindow) low += s;
  ApplySize(SizeForMinimum(available, fill, fallback, low, s));
}

void ReverbEditor::OnResized() { PlaceChildren(); }

void ReverbEditor::PlaceChildren() {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t s = services.Spacing();
  const std::int32_t f = KnobColumnWidth();
  const std::int32_t r = services.RowHeight();
  const std::int32_t W = RectRef().width;
  const std::int32_t H = RectRef().height;
  const bool window = Mode() == EffectEditorMode::PluginWindow;
  const std::int32_t rackGap = window ? 0 : s;
  Rect display;
  std::int32_t columnX = W - s - f;
  std::int32_t columnWidth = f;
  std::int32_t y = s + r + 1;
  if (layoutMode_ == 2) {
    display = {s, s, W - 4 * s - 2 * f, H - 2 * s};
    columnX = W - 2 * s - 2 * f;
  } else if (layoutMode_ == 1) {
    display = {s, s, W - 3 * s - f, H - 2 * s};
  } else {
    const std::int32_t y0 = H - 16 * r - 29 - rackGap;
    // The 29 pixels are the leading one, 12 row gaps of one pixel and four group gaps of 4. The
    // display gets what remains above the 16 rows.
    display = {s, s, W - 2 * s, H - 16 * r - 29 - 2 * s - rackGap};
    // In a plug-in window the column starts one pixel outside on both sides, so after the inset
    // below the knobs span exactly 0..W.
    columnX = window ? -1 : s;
    columnWidth = window ? W + 2 : W - 2 * s;
    y = y0 + 1;
  }
  const std::int32_t x = columnX + 1;
  const std::int32_t width = columnWidth - 2;
  const float scale = services.textScale;
  // At text scale 1 and width 158 the x knob gets 108 pixels and the y knob 49, which leaves a
  // one-pixel gap.
  const std::int32_t xWidth = static_cast<std::int32_t>(width - scale * 50.0f);
  const std::int32_t yWidth = static_cast<std::int32_t>(scale * 50.0f) - 1;
  for (std::int32_t i = 0; i < kColumnKnobCount; ++i) {
    KnobControl& knob = knobs_[std::size_t(i)];
    if (IsXKnob(i)) {
      knob.SetRect({x, y, xWidth, r});
    } else if (IsYKnob(i)) {
      knob.SetRect({x + width - yWidth, y, yWidth, r});
    } else {
      knob.SetRect({x, y, width, r});
    }
    knob.PlaceDial();
    // An x knob does not move y on, so the y knob after it lands in the same row.
    if (IsXKnob(i)) continue;
    // The stacked layout separates groups by 4 pixels; the column layouts leave a spacing and a
    // free row instead.
    if (EndsGroup(i))
      y += layoutMode_ == 0 ? r + 4 : r + s + 2 + r;
    else
      y += r + 1;
  }
  const std::int32_t knobsEnd = knobs_[kColumnKnobCount - 1].RectRef().Bottom();
  if (layoutMode_ == 0) {
    // The stacked layout has no room reserved for the buttons, so copy, paste and swap are
    // unavailable there.
    for (Widget* w : {static_cast<Widget*>(&copy_), static_cast<Widget*>(&paste_), static_cast<Widget*>(&swap_)})
      if (w->Parent() != nullptr) w->Detach();
  } else if (layoutMode_ == 1) {
    PlaceButtons(columnX, f, knobsEnd + 1 + s);
  } else {
    PlaceButtons(W - s - f, f, knobsEnd + 1 + s);
  }
  if (layoutMode_ == 2)
    PlaceDelays(W - s - f);
  else
    DetachDelays();
  const Rect old = display_.RectRef();
  // Skipped when nothing moved. Otherwise the old area is invalidated before the move, or the
  // vacated pixels would keep the old picture, and the new area after it.
  if (old.x != display.x || old.y != display.y || old.width != display.width || old.height != display.height) {
    if (display_.Parent() != nullptr) display_.InvalidateAll();
    display_.SetRect(display);
    display_.InvalidateAll();
    display_.OnResized();
  }
}

void ReverbEditor::PlaceButtons(std::int32_t columnX, std::int32_t columnWidth, std::int32_t y) {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t s = services.Spacing();
  std::int32_t widest = 0;
  // All three buttons take the width of the longest text, so they stay equal in any language.
  for (std::uint32_t text : {text_id::ambrel_copy, text_id::ambrel_paste, text_id::ambrel_swap})
    widest = std::max(widest, MeasureWrappedTextIn(services.normalFont, GetText(text).c_str(), 0).width);
  const std::int32_t width = services.buttonSize + 2 * services.buttonInset + widest;
  // Centres the row: in a column of 160, three buttons of 48 with gaps of 4 take 152 and start 4
  // pixels in.
  std::int32_t x = columnX + (columnWidth - (3 * width + 2 * s)) / 2;
  for (ButtonControl* button : {&copy_, &paste_, &swap_}) {
    if (button->Parent() != this) button->SetParent(this);
    button->SetRect({x, y, width, services.buttonSize});
    x += width + s;
  }
}

void ReverbEditor::PlaceDelays(std::int32_t columnX) {
  const EffectEditorServices& services = TheEffectEditorServices();
  const std::int32_t s = services.Spacing();
  const std::int32_t r = services.RowHeight();
  const std::int32_t f = KnobColumnWidth();
  std::int32_t y = s + r + 1;
  for (std::int32_t i = kFirstDelay; i < kKnobCount; ++i) {
    KnobControl& knob = knobs_[std::size_t(i)];
    if (knob.Parent() != this) knob.SetParent(this);
    knob.SetRect({columnX + 1, y, f - 2, r});
    knob.PlaceDial();
    y += r + 1;
  }
  const std::int32_t padY = knobs_[kKnobCount - 1].RectRef().Bottom() + r + s + 2;
  // Makes the pad end level with the last knob of the first column, so those knobs must already be
  // placed when this runs.
  const std::int32_t padHeight = knobs_[kColumnKnobCount - 1].RectRef().Bottom() + 1 - padY - 1;
  if (pad_.Parent() != this) pad_.SetParent(this);
  pad_.SetRect({columnX + 1, padY, f - 2, padHeight});
}

void ReverbEditor::DetachDelays() {
  for (std::int32_t i = kFirstDelay; i < kKnobCount; ++i)
    if (knobs_[std::size_t(i)].Parent() != nullptr) knobs_[std::size_t(i)].Detach();
  if (pad_.Parent() != nullptr) pad_.Detach();
}

void ReverbEditor::RefreshThunk(void* owner) {
  // Refresh takes no lock itself; this callback and OnShown hold it around the call.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  static_cast<ReverbEditor*>(owner)->Refresh();
}

void ReverbEditor::Refresh() {
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  bool geometry = false;
  bool dimming = false;
  for (std::int32_t i = 0; i < kKnobCount; ++i) {
    const float value = instance->GetParameter(i);
    float& cached = cache_[std::size_t(i)];
    if (value == cached) continue;
    knobs_[std::size_t(i)].InvalidateAll();
    if (i == kReflectionsLevel || i == kDiffusionLevel) {
      dimming = true;
    } else {
      // The delays' value texts depend on the room size.
      if ((i == 0 || i >= kFirstDelay) && DelaysShown())
        for (std::int32_t d = kFirstDelay; d < kKnobCount; ++d) knobs_[std::size_t(d)].InvalidateAll();
      // The parameters up to the angle shape what the room display draws, so a change there has it
      // recompute its geometry once, after the loop.
      if (i <= ReverbRoomDisplay::kAngleParameter) geometry = true;
    }
    cached = value;
  }
  // A change in the input count affects the second source, so it updates dimming and geometry even
  // when no parameter moved.
  const bool mono = instance->InputCount() == 1;
  if (mono != monoInput_) {
    monoInput_ = mono;
    geometry = true;
    dimming = true;
  }
  // Runs after the loop because UpdateDimming reads both levels from cache_, which must hold the
  // new values by then.
  if (dimming) UpdateDimming();
  if (geometry) display_.UpdateGeometry();
}

void ReverbEditor::UpdateDimming() {
  const bool reflections = cache_[kReflectionsLevel] > 0.0f;
  const bool diffusion = cache_[kDiffusionLevel] > 0.0f;
  for (std::int32_t i = 0; i < kKnobCount; ++i) {
    bool dimmed = false;
    // Knobs 0..3 and 11 serve both parts of the sound and fade only when both levels are 0. The
    // second source, 6 and 7, also fades with a mono input. Knobs from 14 up to the first delay
    // match no case and stay normal.
    if (i <= 3 || i == 11)
      dimmed = !reflections && !diffusion;
    else if (i == 6 || i == 7)
      dimmed = !reflections || monoInput_;
    else if (i <= 10)
      dimmed = !reflections;
    else if (i == 12 || i == 13 || i >= kFirstDelay)
      dimmed = !diffusion;
    knobs_[std::size_t(i)].SetDimmed(dimmed);
  }
}

void ReverbEditor::UpdateHighlights() {
  const std::int32_t x = display_.DragXIndex();
  const std::int32_t y = display_.DragYIndex();
  // At most one x knob and one y knob light up. The angle is no y knob, so it is compared with the
  // x index.
  for (std::int32_t i = 4; i <= ReverbRoomDisplay::kAngleParameter; ++i)
    knobs_[std::size_t(i)].SetActive(i == (IsYKnob(i) ? y : x));
}

void ReverbEditor::OnShown(bool shown) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if (FollowEditedParameters(*this, refresh_, shown) == nullptr) return;
  PlaceChildren();
  Refresh();
}

bool ReverbEditor::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return false;
  ReverbValues& clipboard = TheReverbClipboard();
  // The event carries the sender's address, which is compared with the address of each button.
  const auto from = [&event](const ButtonControl& button) {
    return event.data1 == reinterpret_cast<std::uintptr_t>(&button);
  };
  if (from(copy_)) {
    // Copies the values last seen by Refresh rather than asking the plug-in again.
    clipboard = cache_;
    return true;
  }
  const bool swap = from(swap_);
  if (!swap && !from(paste_)) return true;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return true;
  // Swapping goes entry by entry: the plug-in gets the clipboard's value, then the entry takes the
  // cached one. This relies on cache_ still holding the value from before the write.
  for (std::int32_t i = 0; i < kKnobCount; ++i) {
    instance->SetParameter(i, clipboard[std::size_t(i)]);
    if (swap) clipboard[std::size_t(i)] = cache_[std::size_t(i)];
  }
  return true;
}

bool ReverbEditor::OnLeftDown(WidgetEvent& event) {
  // The pad has a parent only in layout 2; elsewhere its old rectangle must not catch presses.
  if (pad_.Parent() != this) return false;
  const Rect pad = pad_.RectRef();
  const Point point{event.x, event.y};
  if (point.x < pad.x || point.x >= pad.Right() || point.y < pad.y || point.y >= pad.Bottom()) return false;
  PressPad(point);
  return true;
}

void ReverbEditor::PressPad(Point point) {
  const std::int32_t s = TheEffectEditorServices().Spacing();
  const Rect pad = pad_.RectRef();
  const std::int32_t iw = pad.width - 2 * s;
  const std::int32_t ih = pad.height - 2 * s;
  // Presses in the margin count as the nearest inner edge. With an inner width of 101, an offset
  // of 50 gives 0.5; the vertical value is turned round so that the top gives 1.
  const std::int32_t hx = std::clamp(point.x, pad.x + s, pad.x + s + std::max(iw - 1, 0));
  const std::int32_t hy = std::clamp(point.y, pad.y + s, pad.y + s + std::max(ih - 1, 0));
  // A pad too small for an inner area gives the middle of either range.
  const float a = iw > 1 ? float(hx - (pad.x + s)) / float(iw - 1) : 0.5f;
  const float b = ih > 1 ? 1.0f - float(hy - (pad.y + s)) / float(ih - 1) : 0.5f;
  padPressed_ = true;
  pad_.InvalidateAll();
  // The lit pad shows while the search runs.
  if (WidgetWindow* window = Window()) window->UpdateNow();
  TuneDelays(a, b);
  padPressed_ = false;
  pad_.InvalidateAll();
}

void ReverbEditor::TuneDelays(float a, float b) {
  double sampleRate = 0.0;
  {
    // Held just to read the sample rate. The search then runs without the lock, so the instance is
    // looked up again afterwards, as it may have gone meanwhile.
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    HostedDevice* instance = Instance();
    if (instance == nullptr) return;
    sampleRate = instance->SampleRate();
  }
  DelayValues current{};
  std::copy_n(cache_.begin() + kFirstDelay, kTunedDelayCount, current.begin());
  // The leading :: is needed, since the member of the same name would otherwise hide the free
  // function. The current delays and the room size come from cache_.
  const DelayValues tuned = ::TuneDelays(a, b, cache_[0], current, sampleRate, MillisecondTime());
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  for (std::size_t i = 0; i < kTunedDelayCount; ++i) {
    float& cached = cache_[kFirstDelay + i];
    if (tuned[i] == cached) continue;
    // Stored before the plug-in is told, so a later Refresh that reads back the same value finds
    // no difference; the knob is therefore invalidated here.
    cached = tuned[i];
    instance->SetParameter(static_cast<std::int32_t>(kFirstDelay + i), tuned[i]);
    knobs_[kFirstDelay + i].InvalidateAll();
  }
}
