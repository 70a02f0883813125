/*
 * Shows the response curve with a handle for each enabled band and turns mouse actions into
 * parameter changes. Refresh is the centre: it reads the snapshot, recomputes the plot when the
 * serial changes and places the handles, and the mouse handlers call it after setting parameters.
 * It takes no lock itself, so the caller must hold the shared project lock. StartDrag opens the
 * parameter edits and OnCaptureLost closes them. hovered_, the band whose handle is nearest,
 * decides what a press, the hint and the type menu act on.
 */
#include "fxeditors/eq_response_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/project_lock.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"
#include "fxeditors/editor_text.h"
#include "fxeditors/effect_editor_services.h"
#include "gui/hints/hint_placement.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/widgets/widget_event.h"
#include "gui/widgets/widget_window.h"

namespace {

constexpr std::int32_t kBandEnable = 0;
constexpr std::int32_t kBandFrequency = 2;
constexpr std::int32_t kBandGain = 3;
constexpr std::int32_t kBandQ = 4;
constexpr std::int32_t kBandType = 1;
constexpr std::int32_t kHintWidth = 300;

// The last band's Q is 5 * 5 + 4 = 29, the highest index in use.
std::int32_t Param(std::int32_t band, std::int32_t field) { return 5 * band + field; }

// The plug-in's value text without its unit.
std::wstring DisplayText(HostedDevice& instance, std::int32_t parameter) {
  std::wstring value;
  std::wstring unit;
  instance.GetParameterText(parameter, value, unit);
  return value;
}

std::wstring BandHintText(HostedDevice& instance, std::int32_t band) {
  return L"Band " + std::to_wstring(band + 1) + L":  " + DisplayText(instance, Param(band, kBandType)) + L",  " +
         DisplayText(instance, Param(band, kBandFrequency)) + L" Hz,  " + DisplayText(instance, Param(band, kBandGain)) +
         L" dB,  " + ParameterValueText(instance, Param(band, kBandQ));
}

}  // namespace

EqResponseView::EqResponseView(EffectEditor& owner) : owner_(owner), snapshot_(std::make_unique<EqResponseSnapshot>()) {
  poll_.SetPriority(0);
  handles_.fill({-1, -1});
}

EqResponseView::~EqResponseView() {
  DeleteHint();
  poll_.Close();
  DragChanged.Close();
}

void EqResponseView::PollThunk(void* owner) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  static_cast<EqResponseView*>(owner)->Refresh();
}

HostedDevice* EqResponseView::Instance() const {
  HostedDevice* instance = owner_.Instance();
  // A failed device counts as none, so callers need a single null test.
  return instance != nullptr && !instance->IsFailed() ? instance : nullptr;
}

void EqResponseView::Refresh() {
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  EqResponseSnapshot& s = *snapshot_;
  if (ReadEqResponse(*instance, phaseShown_, s)) {
    Signal* tick = TheEffectEditorServices().tick;
    if (tick != nullptr) {
      // Ticks are followed only while the record reports changed parameters, so an idle equaliser
      // is not polled.
      if (s.parametersChanged)
        poll_.ConnectTo(*tick);
      else
        poll_.DisconnectFromAll();
    }
    if (s.magnitudeDirty || (phaseShown_ && s.phaseDirty)) {
      instance->VendorSpecific(phaseShown_ ? kEqRequestMagnitudeAndPhase : kEqRequestMagnitude, 0, nullptr);
      // The first copy predates the request, so the record is read again. If that fails, a count
      // of 0 skips the plot and the previous curve stays.
      if (!ReadEqResponse(*instance, phaseShown_, s)) s.pointCount = 0;
    }
    if (s.pointCount > 0 && s.serial != lastSerial_) {
      lastSerial_ = s.serial;
      const float rate = instance->SampleRate() > 0 ? static_cast<float>(instance->SampleRate()) : 44100.0f;
      plot_.Compute(EqCurvePlot::kLowestFrequency, rate * 0.5f, EqCurvePlot::kLowestLevel, EqCurvePlot::kHighestLevel,
                    s.pointCount, s.magnitude.data(), s.hasPhase ? s.phase.data() : nullptr);
      InvalidateAll();
    }
  }
  // Without a computed curve the handles still need a frequency axis. A rate of 48000 puts its
  // upper end at 24000 Hz.
  if (plot_.logSpan <= 0.0f || lastSerial_ == 0) {
    const float rate = instance->SampleRate() > 0 ? static_cast<float>(instance->SampleRate()) : 44100.0f;
    plot_.SetFrequencyRange(EqCurvePlot::kLowestFrequency, rate * 0.5f);
  }
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    Point handle{-1, -1};
    if (instance->GetParameter(Param(b, kBandEnable)) >= 0.5f)
      handle = {plot_.ColumnOfFrequency(EqFrequencyOfValue(instance->GetParameter(Param(b, kBandFrequency)))),
                plot_.RowOfLevel(EqGainOfValue(instance->GetParameter(Param(b, kBandGain))))};
    // Repaints only when a handle moves by a whole pixel or appears or disappears.
    if (handle.x != handles_[std::size_t(b)].x || handle.y != handles_[std::size_t(b)].y) {
      handles_[std::size_t(b)] = handle;
      InvalidateAll();
    }
  }
  const std::int32_t before = hovered_;
  FollowPointer();
  // If the hovered band changed, SetHovered has already renewed the hint. If not, its values may
  // still have changed under an unmoved pointer.
  if (hint_ && hovered_ == before) UpdateInfo();
}

bool EqResponseView::FollowPointer() {
  // During a drag the hovered band stays put, even when another handle comes nearer to the
  // pointer.
  if (Hovered() != this || handleDrag_ || qDrag_ || Window() == nullptr) return false;
  Point at;
  if (!Window()->CursorClientPosition(at)) return false;
  OnMouseEnter({at.x - AbsolutePosition().x, at.y - AbsolutePosition().y});
  return true;
}

void EqResponseView::UpdateInfo() {
  if (owner_.Mode() == EffectEditorMode::PluginWindow) return;
  if (hovered_ < 0) return DeleteHint();
  HostedDevice* instance = Instance();
  if (instance == nullptr) return;
  std::wstring text = BandHintText(*instance, hovered_);
  // An unchanged text keeps the existing bubble instead of laying it out again.
  if (hint_ && text == hintText_) return;
  hintText_ = std::move(text);
  if (!hint_) hint_ = std::make_unique<HintBubble>();
  const EffectEditorServices& services = TheEffectEditorServices();
  hint_->SetLayout(static_cast<std::int32_t>(float(kHintWidth) * services.textScale), services.Spacing(),
                   ThemeColorRef(3), ThemeColorRef(1));
  hint_->AddLine(hintText_, nullptr);
  hint_->AddHeight(LineHeightOf(services.normalFont) / 2);
  // Beside the whole view rather than the handle, so the bubble does not
  // cover the curve being edited.
  if (!PlaceHintOverRoot(*hint_, *this, {0, 0, RectRef().width, RectRef().height}, kHintAbove)) DeleteHint();
}

void EqResponseView::DeleteHint() {
  hint_.reset();
  hintText_.clear();
}

void EqResponseView::OnShown(bool shown) {
  if (shown) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    Refresh();
    return;
  }
  poll_.DisconnectFromAll();
  poll_.CancelPending();
  DeleteHint();
}

void EqResponseView::OnResized() {
  // SetSize clears the computed rows, so it runs only for a real change of size.
  if (RectRef().width != plot_.columns || RectRef().height != plot_.rows)
    plot_.SetSize(RectRef().width, RectRef().height);
  // Makes the stored serial differ from the plug-in's, so the curve is recomputed for the new size
  // though the response itself is the same.
  lastSerial_ = 0;
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Refresh();
}

void EqResponseView::SetHovered(std::int32_t band) {
  if (band == hovered_) return;
  hovered_ = band;
  InvalidateAll();
  if (band < 0) return DeleteHint();
  // Can run with the lock already held, as when Refresh follows the pointer, so the shared guard
  // is taken nested.
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  UpdateInfo();
}

// Picks the nearest handle by squared distance, with no limit on how far away it is, so a band is
// hovered whenever one has a handle. From (10, 10), a handle at (13, 14) scores 25 and beats one
// at (10, 16) with 36. A tie goes to the lower band.
void EqResponseView::OnMouseEnter(Point point) {
  std::int32_t nearest = -1;
  double best = std::numeric_limits<double>::infinity();
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    const Point h = handles_[std::size_t(b)];
    if (h.x < 0) continue;
    const double dx = double(h.x) - point.x;
    const double dy = double(h.y) - point.y;
    const double d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      nearest = b;
    }
  }
  SetHovered(nearest);
}

void EqResponseView::OnMouseLeave() {
  hovered_ = -1;
  InvalidateAll();
  DeleteHint();
}

// Switches on the first disabled band at the point and leaves its type and Q as they were. Returns
// false when all bands are in use.
bool EqResponseView::AddBandAt(HostedDevice& instance, Point point) {
  for (std::int32_t b = 0; b < kBandCount; ++b) {
    if (instance.GetParameter(Param(b, kBandEnable)) >= 0.5f) continue;
    instance.SetParameter(Param(b, kBandEnable), 1.0f);
    // The axis runs from 15 Hz to half the sample rate, wider than the 20 Hz..20 kHz a band
    // covers, hence the clamp.
    instance.SetParameter(Param(b, kBandFrequency),
                          std::clamp(EqValueOfFrequency(plot_.FrequencyOfColumn(float(point.x))), 0.0f, 1.0f));
    instance.SetParameter(Param(b, kBandGain), EqValueOfGain(plot_.LevelOfRow(float(point.y))));
    // Refresh has to place the new handle before OnMouseEnter can find it as the nearest.
    Refresh();
    OnMouseEnter(point);
    return true;
  }
  return false;
}

void EqResponseView::StartDrag(HostedDevice& instance, std::int32_t band, Point point, bool qDrag) {
  dragBand_ = band;
  qDrag_ = qDrag;
  handleDrag_ = !qDrag;
  dragFirst_ = Param(band, qDrag ? kBandQ : kBandFrequency);
  dragSecond_ = qDrag ? -1 : Param(band, kBandGain);
  // The values at the press serve a right-click cancel and, for Q, as the base of the whole drag.
  firstAtPress_ = instance.GetParameter(dragFirst_);
  secondAtPress_ = dragSecond_ >= 0 ? instance.GetParameter(dragSecond_) : 0.0f;
  const Point handle = handles_[std::size_t(band)];
  // For a handle this is the pointer's offset from it, so it does not jump: pressed at 103 with
  // the handle at 100, a move to 110 gives column 107. A Q drag stores the press point itself.
  grip_ = qDrag ? point : Point{point.x - handle.x, point.y - handle.y};
  instance.BeginParameterEdit(dragFirst_);
  if (dragSecond_ >= 0) instance.BeginParameterEdit(dragSecond_);
  SetCapture();
  InvalidateAll();
  // Sent once the drag fields are set, because the editor's highlights are read from them.
  DragChanged.Emit();
}

bool EqResponseView::OnLeftDown(WidgetEvent& event) {
  const Point point{event.x, event.y};
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  if ((event.flags & kEventCtrl) != 0) {
    phaseShown_ = !phaseShown_;
    // The serial may be unchanged when the phase is switched, so it is cleared to force a new
    // Compute.
    lastSerial_ = 0;
    Refresh();
    InvalidateAll();
    return true;
  }
  HostedDevice* instance = Instance();
  if (instance == nullptr) return true;
  if ((event.flags & kEventDoubleClick) != 0) {
    if (hovered_ >= 0) {
      const Point h = handles_[std::size_t(hovered_)];
      if (std::abs(point.x - h.x) <= 4 && std::abs(point.y - h.y) <= 4) {
        instance->SetParameter(Param(hovered_, kBandEnable), 0.0f);
        Refresh();
        OnMouseEnter(point);
        return true;
      }
    }
    // The press then goes on to the drag below, so a new band can be moved while the button is
    // still down. With all bands in use nothing is added and the hovered one is dragged.
    AddBandAt(*instance, point);
  }
  if (hovered_ < 0) OnMouseEnter(point);
  if (hovered_ >= 0) StartDrag(*instance, hovered_, point, (event.flags & kEventAlt) != 0);
  return true;
}

bool EqResponseView::OnMouseMove(WidgetEvent& event) {
  const Point point{event.x, event.y};
  if (!handleDrag_ && !qDrag_) {
    OnMouseEnter(point);
    return true;
  }
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  HostedDevice* instance = Instance();
  if (instance == nullptr) return true;
  if (handleDrag_) {
    const float hz = plot_.FrequencyOfColumn(float(point.x - grip_.x));
    instance->SetParameter(dragFirst_, std::clamp(EqValueOfFrequency(hz), 0.0f, 1.0f));
    instance->SetParameter(dragSecond_, EqValueOfGain(plot_.LevelOfRow(float(point.y - grip_.y))));
  } else {
    // Right and up both raise Q: 10 pixels right and 5 up count as 10 + 5 = 15. Measuring from the
    // press rather than the last move keeps rounding and clamping from adding up.
    const float moved = float((point.x - grip_.x) - (point.y - grip_.y)) / float(kQDragPixels);
    instance->SetParameter(dragFirst_, std::clamp(firstAtPress_ + moved, 0.0f, 1.0f));
  }
  Refresh();
  return true;
}

bool EqResponseView::OnLeftUp(WidgetEvent& /*event*/) {
  EndDrag();
  return true;
}

void EqResponseView::EndDrag() {
  if (!handleDrag_ && !qDrag_) return;
  if (Captured() == this)
    ReleaseCapture();
  else
    OnCaptureLost();
}

void EqResponseView::OnCaptureLost() {
  // Makes a second call do nothing, so each edit is ended once.
  if (!handleDrag_ && !qDrag_) return;
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) {
      instance->EndParameterEdit(dragFirst_);
      if (handleDrag_ && dragSecond_ >= 0) instance->EndParameterEdit(dragSecond_);
    }
  }
  // Cleared only after the edits are ended, which needs the indices, and before DragChanged, so
  // the editor finds no dragged parameter and drops its highlights.
  handleDrag_ = qDrag_ = false;
  dragFirst_ = dragSecond_ = -1;
  dragBand_ = -1;
  InvalidateAll();
  DragChanged.Emit();
}

bool EqResponseView::OnRightDown(WidgetEvent& /*event*/) {
  if (!handleDrag_ && !qDrag_) {
    rightPressed_ = true;
    return true;
  }
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    if (HostedDevice* instance = Instance()) {
      // Restores the values while the edit is still open; EndDrag comes afterwards because it
      // resets the parameter indices.
      instance->SetParameter(dragFirst_, firstAtPress_);
      if (dragSecond_ >= 0) instance->SetParameter(dragSecond_, secondAtPress_);
    }
  }
  EndDrag();
  // The release that follows a cancelled drag must not open the type menu.
  rightPressed_ = false;
  DiscardPendingClicks();
  return true;
}

bool EqResponseView::OnRightUp(WidgetEvent& event) {
  // Reads and clears the flag in one step, so the menu needs a press that began in this view and
  // each press opens it at most once.
  const bool pressedHere = std::exchange(rightPressed_, false);
  if (pressedHere && hovered_ >= 0) RunTypeMenu(hovered_, {event.x, event.y});
  return true;
}
