/*
 * Lays out a row of menu buttons in the toolbar and runs the menu of the one clicked. Measure must
 * come before SetRect: it stores the button widths and decides whether the Track button takes
 * part, and SetRect places the buttons from those results. A click goes through HandleEvent to
 * ShowMenu, which finds the editor and calls the method for that menu. The File, Edit and View
 * menus return a choice that is then routed to the editor or the toolbar, while the Track menu is
 * handed a track and left to TrackMenu.
 */
#include "regions/toolbar/local_menu_bar.h"

#include <string>

#include "core/refs/object_ref.h"
#include "editor/profiles/editor_profile.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "regions/toolbar/edit_context_menu.h"
#include "regions/toolbar/editor_menus.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_layout.h"
#include "regions/toolbar/toolbar_menu.h"
#include "regions/toolbar/toolbar_region.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

// These positions index kIds, kLabels, buttons_ and widths_ alike, and are also the order from
// left to right, so a change of order has to be made in all of them.
constexpr std::size_t kFile = 0, kTrack = 1, kEdit = 2, kView = 3;
constexpr std::int32_t kIds[4] = {LocalMenuBarElement::kFileMenu, LocalMenuBarElement::kTrackMenu,
                                  LocalMenuBarElement::kEditMenu, LocalMenuBarElement::kViewMenu};
constexpr const wchar_t* kLabels[4] = {L"File", L"Track", L"Edit", L"View"};

bool HasMenuBar(const EditorProfile& profile) {
  const RegionTypeList& regions = profile.Regions();
  // The type id is tested before the cast, which is unchecked and holds for toolbar regions alone.
  for (const RegionType* region = regions.First(); region != nullptr; region = regions.Next(region))
    if (region->TypeId() == RegionKind::kToolbar &&
        static_cast<const ToolbarRegionType&>(*region).Holds(LocalMenuBarElement::kElementId))
      return true;
  return false;
}

bool IsArrangementEditor(const EditorView& editor) { return editor.GetProfileKind() == 1; }

// The arrangement editor an embedded editor sits in; null otherwise.
EditorView* HostEditor(const EditorView& editor) {
  if (!editor.IsEmbedded()) return nullptr;
  return EditorView::Of(editor.Parent());
}

// The last non-parameter track below the track along the chain links.
Track* InnermostChainTrack(Track* track) {
  // For a chain A, B, P where P is a parameter track, the walk from A ends at B. A null track
  // comes back as null.
  while (track != nullptr && track->GetChainChild() != nullptr && !track->GetChainChild()->IsParameterTrack())
    track = track->GetChainChild();
  return track;
}

}  // namespace

LocalMenuBarElement::LocalMenuBarElement() {
  id = kElementId;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    ButtonControl& button = buttons_[i];
    // The Track button starts without a parent; Measure attaches it once the editor turns out to
    // offer a track menu.
    button.Init(kIds[i], i == kTrack ? nullptr : this);
    button.image = nullptr;
    button.highlightImage = nullptr;
    button.ClearImages();
    button.label = kLabels[i];
    button.SetFaceKind(kFaceFlat);
  }
}

ButtonControl& LocalMenuBarElement::Button(std::int32_t menuId) noexcept {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (kIds[i] == menuId) return buttons_[i];
  // An unknown id yields the File button, so the returned reference is valid for any argument.
  return buttons_[kFile];
}

bool LocalMenuBarElement::OffersTrackMenu(const EditorView* editor) {
  if (editor == nullptr) return false;
  if (IsArrangementEditor(*editor)) return true;
  const EditorView* host = HostEditor(*editor);
  // An embedded editor offers the track menu on behalf of its arrangement editor, and just when
  // that one's profile has no menu bar to offer it itself.
  return host != nullptr && IsArrangementEditor(*host) && (host->Profile() == nullptr || !HasMenuBar(*host->Profile()));
}

std::int32_t LocalMenuBarElement::Measure(std::int32_t h) {
  const std::int32_t p = ToolbarSpacingUnit();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // The text gets the spacing unit and half the height on either side: a text 30 wide with p = 4
    // and h = 20 makes a button of 54.
    widths_[i] = ToolbarTextWidth(kLabels[i]) + p + h;
    buttons_[i].SetHorizontalPadding(h / 2, h / 2);
  }
  // The 2 stands for the gaps between three buttons, and the Track button brings one more. Four
  // buttons of 54 thus need 162 + 2 + 54 + 1 = 219.
  std::int32_t total = widths_[kFile] + widths_[kEdit] + widths_[kView] + 2;
  trackShown_ = OffersTrackMenu(ElementEditor(*this));
  ButtonControl& track = buttons_[kTrack];
  if (trackShown_) {
    total += widths_[kTrack] + 1;
    if (track.Parent() != this) track.SetParent(this);
  } else if (track.Parent() == this) {
    track.SetParent(nullptr);
  }
  return total;
}

void LocalMenuBarElement::SetRect(const Rect& slot) {
  const std::int32_t s = ToolbarSpacingUnit();
  Widget::SetRect({slot.x - s, slot.y - s, slot.width + 2 * s, slot.height + 2 * s});
  const std::int32_t all = RectRef().height;
  std::int32_t x = s;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    if (i == kTrack && !trackShown_) continue;
    const std::int32_t w = widths_[i];
    // The second rectangle given to the button reaches beyond its face: by the spacing unit at the
    // outer ends of the bar, by 1 towards a neighbour. Together they cover the grown element
    // without holes between the buttons.
    const std::int32_t left = i == kFile ? s : 1;
    const std::int32_t right = i == kView ? s : 1;
    buttons_[i].SetFaceRect({x, s, w, slot.height}, {x - left, 0, w + left + right, all});
    x += w + 1;
  }
}

bool LocalMenuBarElement::HandleEvent(WidgetEvent& event) {
  if (IsButtonPress(event)) return true;
  if (!IsButtonClick(event) && !IsButtonRightClick(event)) return false;
  // The event carries the address of the button that sent it, so the buttons must stay where they
  // are in memory while events can arrive.
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (event.data1 == reinterpret_cast<std::uintptr_t>(&buttons_[i])) {
      ShowMenu(kIds[i]);
      return true;
    }
  return false;
}

void LocalMenuBarElement::ShowMenu(std::int32_t menuId) {
  EditorView* editor = ElementEditor(*this);
  if (editor == nullptr) return;
  switch (menuId) {
    case kFileMenu: ShowFileMenu(*editor); break;
    case kTrackMenu: ShowTrackMenu(*editor); break;
    case kEditMenu: ShowEditMenu(*editor); break;
    case kViewMenu: ShowViewMenu(*editor); break;
    default: break;
  }
}

void LocalMenuBarElement::ShowFileMenu(EditorView& editor) {
  // The shared lock lives inside the builder and is gone before the chosen command is routed, so a
  // command that needs the exclusive lock does not meet this one. A result of 0 routes nothing.
  const int chosen = RunMenuBelow(buttons_[kFile], [&editor](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    BuildEditorFileMenu(menu, token, editor);
    return true;
  });
  if (chosen != 0) editor.RouteCommand(chosen);
}

void LocalMenuBarElement::ShowTrackMenu(EditorView& editor) {
  ObjectRef track;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    EditorView* owner = &editor;
    Track* outer = editor.GetOuterEventTrack();
    // In an embedded editor the arrangement is taken from the host, while the outer event track
    // still comes from the embedded editor itself.
    if (!IsArrangementEditor(editor))
      if (EditorView* host = HostEditor(editor)) owner = host;
    Arrangement* arrangement = owner->GetEditedArrangement(token);
    if (outer != nullptr) {
      // An outer track of another arrangement leaves the reference empty, and no menu opens; the
      // focus track is not used in its place.
      if (arrangement != nullptr && outer->GetArrangement() == arrangement) track.SetTarget(token, outer);
    } else if (arrangement != nullptr) {
      track.SetTarget(token, InnermostChainTrack(arrangement->GetFocusTrack()));
    }
  }
  // The reference carries the track out of the locked block, so the menu runs without the project
  // lock.
  if (track.Get() == nullptr || !trackShown_) return;
  TrackMenu::Show(editor, {}, &buttons_[kTrack], track, TrackMenu::kToolbar);
}

void LocalMenuBarElement::ShowEditMenu(EditorView& editor) {
  const int chosen = RunMenuBelow(buttons_[kEdit], [&editor](MenuBuilder& menu) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    BuildEditContextMenu(editor, token, false, false, menu);
    return true;
  });
  if (chosen != 0) editor.RouteCommand(chosen);
}

void LocalMenuBarElement::ShowViewMenu(EditorView& editor) {
  const int chosen = RunMenuBelow(buttons_[kView], [&editor](MenuBuilder& menu) {
    BuildEditorViewMenu(menu, editor);
    return true;
  });
  // The result is resolved even when it is 0, since the kinds of choice include kNothing, and with
  // the same editor the menu was built for.
  const ViewMenuChoice choice = ResolveViewMenuChoice(editor, chosen);
  switch (choice.kind) {
    case ViewMenuChoice::kSwitchProfile: editor.QueueProfileAction(1, choice.profile); break;
    case ViewMenuChoice::kRegionProperties:
      // With a parent other than a ToolbarRegion the cast gives null and the choice has no effect.
      if (auto* toolbar = dynamic_cast<ToolbarRegion*>(Parent())) toolbar->QueueRegionProperties(*choice.region);
      break;
    case ViewMenuChoice::kCommand: editor.RouteCommand(choice.command); break;
    case ViewMenuChoice::kNothing: break;
  }
}
