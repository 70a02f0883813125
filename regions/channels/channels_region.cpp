/*
 * Keeps the pane's lanes, value range and repaints in step with the edited sound. Zoom and scroll
 * changes go through SetValueRange, which stores range_, updates the scroll bar and posts a
 * rebuild, in which UpdateLanes hands the range to the lanes' painters. UpdateLanes also renews
 * the connection to the sound's DataChanged signal. Its handler invalidates the changed frames at
 * once on the GUI thread; on other threads it merges them into two atomic bounds and posts a
 * repaint.
 */
#include "regions/channels/channels_region.h"

#include <algorithm>

#include "editor/profiles/channels_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/timeline_services.h"
#include "gui/scrolling/scroll_bar.h"
#include "model/devices/channel_layout.h"
#include "model/sounds/sound.h"
#include "regions/channels/channel_lane.h"
#include "regions/channels/channel_lane_layout.h"

namespace {

// The front-left speaker bit of a channel layout.
constexpr std::uint32_t kFrontLeftSpeaker = 1u << 0;

}  // namespace

ChannelsRegion::ChannelsRegion(ChannelsRegionType& descriptor) : TimelineRegion(descriptor) {
  id = kRegionId;
  sampleData_.SetPriority(Signal::kImmediate);
  CreateVerticalScrollBar();
  CreateZoomSlider();
  // With a page of 1, the range of 101 leaves the positions 0 to 100. The slider starts at 100,
  // matching the full range that range_ begins with.
  if (ScrollBar* slider = ZoomSlider()) slider->SetRange(0, kZoomSteps + 1, 1, kZoomSteps);
  UpdateValueScrollBar();
}

ChannelsRegion::~ChannelsRegion() {
  // Disconnecting comes first: a sample signal arriving after CancelPending could post the repaint
  // again.
  sampleData_.DisconnectFromAll();
  pendingRepaint_.CancelPending();
  lanes_.clear();
}

Sound* ChannelsRegion::EditedSound(const LockToken& token) const {
  const EditorView* view = View();
  return view != nullptr ? view->GetEditedSound(token) : nullptr;
}

ChannelLane* ChannelsRegion::LaneAt(int y) const {
  for (const auto& lane : lanes_)
    if (y >= lane->RectRef().y && y < lane->RectRef().y + lane->RectRef().height) return lane.get();
  return nullptr;
}

void ChannelsRegion::OnShown(bool shown) {
  // A hidden pane stops listening for sample changes; UpdateLanes makes the connection again.
  if (!shown) {
    sampleData_.DisconnectFromAll();
    connectedSound_ = nullptr;
  }
  TimelineRegion::OnShown(shown);
}

void ChannelsRegion::OnResized() {
  TimelineRegion::OnResized();
  rebuildCallback.Post();
}

void ChannelsRegion::ConnectSignals(LockToken& token) {
  TimelineRegion::ConnectSignals(token);
  if (!IsShown()) return;
  if (Sound* sound = EditedSound(token)) rebuildCallback.ConnectTo(sound->FormatChanged);
}

void ChannelsRegion::OnObjectChanged(LockToken& /*token*/, DatabaseObject* /*object*/) { ResetVerticalZoom(); }

bool ChannelsRegion::TakeFocus() {
  if (IsFocused() || RectRef().height == 0) return false;
  SetFocus();
  return true;
}

void ChannelsRegion::Rebuild() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  UpdateLanes(token);
}

void ChannelsRegion::UpdateLanes(LockToken& token) {
  Sound* sound = EditedSound(token);
  const int height = RectRef().height;
  // The :: picks the free function, which the member LaneCount would otherwise hide. Without a
  // sound the count is 0 and the lanes are all removed.
  const int count = sound != nullptr ? ::LaneCount(sound->GetChannelCount(), height) : 0;
  while (static_cast<int>(lanes_.size()) > count) {
    // strokeLane_ is a plain pointer to a lane owned by lanes_, so it must be cleared before that
    // lane is destroyed. Lanes are taken from the end, so the ones above keep their weights.
    if (strokeLane_ == lanes_.back().get()) ForgetStroke();
    lanes_.pop_back();
  }
  while (static_cast<int>(lanes_.size()) < count) {
    lanes_.push_back(std::make_unique<ChannelLane>(*this));
    lanes_.back()->SetParent(this);
  }
  std::vector<int> weights;
  for (const auto& lane : lanes_) weights.push_back(lane->weight);
  const std::vector<LaneSpan> spans = LayOutLanes(weights, height);
  const EditorView* view = View();
  const int right = view != nullptr ? view->FirstColumn() + view->TimeAreaWidth() : RectRef().width;
  const int leftPane = view != nullptr ? view->LeftPaneWidth() : 0;
  const TimelineServices& services = GetTimelineServices();
  const int button = services.buttonSize ? services.buttonSize() : 21;
  // Integer arithmetic: a button of 21 gives 105 / 18 = 5.
  const int margin = button * 5 / 18;
  for (int i = 0; i < count; ++i) {
    ChannelLane& lane = *lanes_[std::size_t(i)];
    const Rect rect{0, spans[std::size_t(i)].y, right, spans[std::size_t(i)].height};
    if (lane.RectRef() != rect) {
      lane.SetRect(rect);
      lane.InvalidateAll();
    }
    SoundChannel* channel = sound->GetChannel(i);
    const bool stereo = sound->GetLayout() == channel_layout::kStereo;
    const bool mono = sound->GetLayout() == channel_layout::kMono;
    // Stereo lanes are labelled by speaker, a mono lane has no label, and other layouts use the
    // channel's name.
    std::wstring label;
    if (stereo)
      label = channel->Speaker() == kFrontLeftSpeaker ? L"L" : L"R";
    else if (!mono)
      label = channel->Name();
    lane.Bind(channel, std::move(label));
    lane.mapping.SetView(view);
    lane.painter.SetMapping(&lane.mapping);
    // A changed range reaches the painters here, which is why SetValueRange has to post a rebuild.
    lane.painter.SetValueRange(range_.top, range_.bottom);
    lane.Layout(leftPane, button, margin, stereo, mono);
  }
  sampleData_.DisconnectFromAll();
  // Set before ConnectTo, so that a signal from another thread finds the sound as soon as it can
  // arrive. Dropping the old connections first keeps repeated rebuilds from adding up.
  connectedSound_ = count > 0 ? sound : nullptr;
  if (count > 0) sampleData_.ConnectTo(sound->DataChanged);
  if (ScrollBar* slider = ZoomSlider()) slider->SetPosition(ZoomSliderPosition(range_.Size(), kZoomSteps, MinimumRange(token)));
  Invalidate({0, 0, right, height});
}

void ChannelsRegion::UpdateValueScrollBar() {
  ScrollBarBase* bar = VerticalScrollBar();
  if (bar == nullptr) return;
  const std::int64_t size = range_.Size();
  bar->SetRange(0, ChannelValueRange::kFullSize, std::min(size, ChannelValueRange::kFullSize),
                ValueScrollPosition(range_));
  // One line is a sixteenth of the shown range, 2^28 at full range. The floor of 1 keeps the step
  // from becoming 0 when fewer than 16 values show.
  bar->lineStep = std::max<std::int64_t>(size / 16, 1);
}

void ChannelsRegion::OnVerticalScroll() {
  if (const ScrollBarBase* bar = VerticalScrollBar()) SetValueRange(ScrolledValueRange(range_, bar->Position()));
}

void ChannelsRegion::OnZoomSliderMoved() {
  const ScrollBar* slider = ZoomSlider();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (slider == nullptr || EditedSound(token) == nullptr) return;
  SetValueRange(ZoomSliderRange(range_, static_cast<int>(slider->Position()), kZoomSteps, MinimumRange(token)));
}

std::int64_t ChannelsRegion::MinimumRange(LockToken& token) const {
  const Sound* sound = EditedSound(token);
  // Without a sound the minimum equals the full size, so ZoomSliderPosition has no spare range to
  // divide by and returns 0.
  return sound != nullptr ? MinimumValueRange(sound->GetBits()) : ChannelValueRange::kFullSize;
}

void ChannelsRegion::SetValueRange(const ChannelValueRange& range) {
  // Accepts the two ends in either order but does not clamp them to the 32-bit values; that is up
  // to the caller. An unchanged range then returns early and posts nothing.
  const ChannelValueRange ordered{std::max(range.top, range.bottom), std::min(range.top, range.bottom)};
  if (ordered == range_) return;
  range_ = ordered;
  UpdateValueScrollBar();
  rebuildCallback.Post();
}

void ChannelsRegion::ResetVerticalZoom() { SetValueRange(ChannelValueRange{}); }

void ChannelsRegion::ZoomInVertical() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  if (EditedSound(token) == nullptr) return;
  SetValueRange(ZoomValuesIn(range_, MinimumRange(token)));
}

// Takes no lock, since growing does not depend on the sound's minimum range.
void ChannelsRegion::ZoomOutVertical() { SetValueRange(ZoomValuesOut(range_)); }

void ChannelsRegion::OnSampleDataChanged() {
  if (std::this_thread::get_id() != guiThread_) {
    // Only note the frames here (the emitter holds the lock); the GUI
    // thread repaints them.
    const Sound* sound = connectedSound_.load();
    if (sound == nullptr) return;
    const std::int64_t first = sound->GetChangedFirst();
    const std::int64_t last = sound->GetChangedLast();
    std::int64_t seen = pendingFirst_.load();
    // Lowers the shared bound to the smallest frame noted so far. A failed exchange reloads seen,
    // so the loop also ends once another thread has stored a lower frame: with 200 pending, a
    // first of 300 changes nothing.
    while (first < seen && !pendingFirst_.compare_exchange_weak(seen, first)) {}
    seen = pendingLast_.load();
    while (last > seen && !pendingLast_.compare_exchange_weak(seen, last)) {}
    // Posted after both bounds are stored, so that the GUI thread finds them. The channel is not
    // noted, so the later repaint covers the lanes of all channels.
    pendingRepaint_.Post();
    return;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sound* sound = EditedSound(token);
  if (sound == nullptr) return;
  InvalidateFrames(token, sound->GetChangedChannel(), sound->GetChangedFirst(), sound->GetChangedLast());
}

void ChannelsRegion::RepaintPendingFrames() {
  const std::int64_t first = pendingFirst_.exchange(INT64_MAX);
  const std::int64_t last = pendingLast_.exchange(INT64_MIN);
  // With nothing noted the bounds are still INT64_MAX and INT64_MIN, so a repaint whose frames an
  // earlier one already took stops here.
  if (first > last) return;
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  InvalidateFrames(token, nullptr, first, last);
}

void ChannelsRegion::InvalidateFrames(LockToken& token, const SoundChannel* channel, std::int64_t first,
                                      std::int64_t last) {
  EditorView* view = View();
  if (view == nullptr || lanes_.empty()) return;
  if (last < view->GetObjectVisibleStart() || first >= view->GetObjectVisibleEnd()) return;
  // Widens the area by a small margin: columns 10 to 20 become 9 to 22, a rectangle 14 wide.
  const int x0 = view->ObjectTimeToXClamped(token, first) - 1;
  const int x1 = view->ObjectTimeToXClamped(token, last) + 2;
  for (const auto& lane : lanes_)
    if (channel == nullptr || lane->Channel() == channel)
      Invalidate({x0, lane->RectRef().y, x1 - x0 + 1, lane->RectRef().height});
}
