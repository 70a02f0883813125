/*
 * Keeps the choices behind the velocity bars: attack or release, and whether only selected notes
 * count. Buttons and commands both end in SetOnlySelected or SetAttack, which store the choice in
 * the pane and its descriptor, update the buttons and ask for a repaint or a rebuild. Rebuild lays
 * out the buttons and makes the scale again, while OnEventsChanged turns an edit of the sequence
 * into a repaint.
 */
#include "regions/velocity/velocity_region.h"

#include <algorithm>

#include "editor/profiles/velocity_region_type.h"
#include "editor/view/editor_view.h"
#include "gui/skin/skin_bitmaps.h"
#include "gui/windows/menu_builder.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "regions/toolbar/pane_edit_menu.h"
#include "regions/toolbar/toolbar_services.h"
#include "regions/velocity/velocity_rows.h"

namespace {

// The header needs 20 pixels more than the group to lay it across.
constexpr int kHorizontalSlack = 20;
// The change flag of a sequence whose many events changed.
constexpr std::uint32_t kManyEventsChanged = 0x40;

// The order must match the button ids given to the constructor, the flags in ShowChoices and the
// cases in HandleEvent: selected, attack, release.
std::array<Bitmap*, 3> ButtonIcons() {
  SkinBitmaps& skin = ProgramSkin();
  return {&skin.noteTools[0], &skin.velocityTools[0], &skin.velocityTools[2]};
}

}  // namespace

VelocityRegion::VelocityRegion(VelocityRegionType& descriptor)
    : ScalePane(descriptor, {kSelectedButtonId, kAttackButtonId, kReleaseButtonId}, ButtonIcons(), kHorizontalSlack),
      onlySelected_(descriptor.lastEditOnlySelected),
      attack_(descriptor.lastEditAttack) {
  id = kRegionId;
}

VelocityRegion::~VelocityRegion() = default;

VelocityRegionType* VelocityRegion::Settings() const noexcept {
  return static_cast<VelocityRegionType*>(Descriptor());
}

// Gives null without a view as well as without an object, so a non-null result also proves that
// View() is there.
Sequence* VelocityRegion::EditedObject(const LockToken& token) const {
  const EditorView* view = View();
  return view != nullptr ? view->GetEditedObject(token) : nullptr;
}

int VelocityRegion::BarVelocity(const NoteEvent& note) const noexcept {
  return attack_ ? note.velocity : note.releaseVelocity;
}

// Attack and release share one flag, so exactly one of their buttons shows as pressed.
void VelocityRegion::ShowChoices() { Buttons().ShowPressed({onlySelected_, attack_, !attack_}); }

void VelocityRegion::SetOnlySelected(bool on) {
  onlySelected_ = on;
  if (VelocityRegionType* settings = Settings()) settings->lastEditOnlySelected = on;
  ShowChoices();
  // This choice changes bar colours but not the scale, so repainting the time area is enough.
  Invalidate(TimeArea());
}

void VelocityRegion::SetAttack(bool on) {
  attack_ = on;
  if (VelocityRegionType* settings = Settings()) settings->lastEditAttack = on;
  ShowChoices();
  // The highlighted row of the scale depends on this choice, so a repaint alone would leave the
  // old scale standing.
  rebuildCallback.Post();
}

void VelocityRegion::OnShown(bool shown) {
  // Drops action pointers left from an earlier showing, so the next stroke starts its own history
  // step.
  if (shown) ForgetActions();
  TimelineRegion::OnShown(shown);
}

int VelocityRegion::ClampHeight(const TimelineView& host, int height) const {
  const auto* view = dynamic_cast<const EditorView*>(&host);
  // Height 0 hides the pane while the view's velocity toggle is off; a host of another type gets
  // the base limits.
  if (view != nullptr && !view->toggleVelocity) return 0;
  return TimelineRegion::ClampHeight(host, height);
}

void VelocityRegion::Rebuild() {
  const int h = RectRef().height;
  LayOutButtons();
  ShowChoices();
  // Cleared first, so a pane with no object or no height keeps no stale lines.
  scale_.Clear();
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    if (EditedObject(token) != nullptr && h > 0) scale_ = BuildVelocityScale(h, h, attack_);
  }
  InvalidateAll();
}

bool VelocityRegion::HandleCommand(int commandId) {
  switch (commandId) {
    case kSelectedCommand: SetOnlySelected(!onlySelected_); return true;
    case kAttackCommand: SetAttack(true); return true;
    case kReleaseCommand: SetAttack(false); return true;
    default: return false;
  }
}

bool VelocityRegion::HandleEvent(WidgetEvent& event) {
  // The press is claimed but does nothing; the choice changes on the click that follows.
  if (event.code == kEventControlPressed) return true;
  if (event.code != kEventControlClicked) return TimelineRegion::HandleEvent(event);
  switch (Buttons().IndexOf(event.data1)) {
    case 0: SetOnlySelected(!onlySelected_); return true;
    case 1: SetAttack(true); return true;
    case 2: SetAttack(false); return true;
    default: return TimelineRegion::HandleEvent(event);
  }
}

void VelocityRegion::BuildContextMenu(LockToken& /*token*/, MenuBuilder& menu) {
  const ToolbarServices& services = GetToolbarServices();
  if (!services.toolMenus || !services.toolMenus()) return;
  menu.AddSeparator();
  menu.AddItem(kSelectedCommand);
  menu.CheckItem(kSelectedCommand, onlySelected_);
  menu.AddSeparator();
  menu.AddItem(kAttackCommand);
  menu.AddItem(kReleaseCommand);
  menu.CheckItem(attack_ ? kAttackCommand : kReleaseCommand, true);
}

void VelocityRegion::ShowContextMenu(Point point) {
  ShowPaneEditMenu(*this, point, [this](LockToken& token, MenuBuilder& menu) { BuildContextMenu(token, menu); });
}

void VelocityRegion::OnEventsChanged() {
  // The writer holds the lock: only invalidate here.
  const EditorView* view = View();
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  const Sequence* object = EditedObject(token);
  if (view == nullptr || object == nullptr) return;
  const Event* changed = object->GetChangeEvent();
  // With many changes, or no single event named, there is no one span to invalidate.
  if ((static_cast<std::uint32_t>(object->GetChangeFlags()) & kManyEventsChanged) != 0 || changed == nullptr) {
    repaintListener.Post();
    return;
  }
  // The same half-open test as in Paint: a note ending exactly at the visible start, or starting
  // at the visible end, is not drawn.
  if (!changed->IsNote() || changed->End() <= view->GetObjectVisibleStart() ||
      changed->position >= view->GetObjectVisibleEnd())
    return;
  const int x0 = view->ObjectTimeToXClamped(token, changed->position);
  const int x1 = view->ObjectTimeToXClamped(token, changed->End());
  // Both end columns belong to the bar, hence the extra 1: columns 10 to 14 make a width of 5, as
  // in PaintBar.
  Invalidate({x0, 0, x1 - x0 + 1, RectRef().height});
}
