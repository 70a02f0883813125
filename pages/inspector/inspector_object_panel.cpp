#include "pages/inspector/inspector_object_panel.h"

#include <algorithm>
#include <array>

#include "actions/tracks/track_assignment_actions.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_action_makers.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_state_commands.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "pages/inspector/inspector_panel_menu.h"
#include "pages/inspector/track_inspector.h"
#include "pages/project/page_context_menu.h"

namespace {

constexpr int kEnterKey = 0x0D;
constexpr int kPropertiesCommand = 32843;
// Assign to the track (input maps moved), copy an input map, parameter on
// this track.
constexpr std::array<int, 4> kAssignMoveCommands = {33036, 33039, 33040, 33042};
constexpr int kAssignInputCopyCommand = 33037;
constexpr int kAssignParameterHereCommand = 33041;

struct PanelIds {
  std::int32_t panel;
  std::int32_t menu;
  std::int32_t bypass;  // 0: none
  const wchar_t* label;
};
// inspector.devicepanel, .presetpanel, .parampanel, .inputpanel with their
// menu buttons; track.bypassdevice and track.bypassinput.
constexpr std::array<PanelIds, 4> kIds = {{
    {0x1002B, 0x1002C, 0x1008A, L"Device:"},
    {0x1002D, 0x1002E, 0, L"Preset:"},
    {0x10032, 0x10033, 0, L"Param:"},
    {0x10037, 0x10038, 0x10089, L"Input:"},
}};

const PanelIds& IdsOf(InspectorPanelKind kind) { return kIds[static_cast<std::size_t>(kind)]; }

DatabaseObject* OwnAssignment(InspectorPanelKind kind, const Track& track) {
  switch (kind) {
    case InspectorPanelKind::kDevice: return track.GetDeviceMap();
    case InspectorPanelKind::kPreset: return track.GetPreset();
    case InspectorPanelKind::kParameter: return track.GetParameter();
    case InspectorPanelKind::kInput: return track.GetInputMap();
  }
  return nullptr;
}

// The top of the track's parent chain, below the arrangement's master.
Track* TopmostTrack(Track& track) {
  const Arrangement* arrangement = track.GetArrangement();
  const Track* master = arrangement != nullptr ? &arrangement->MasterTrack() : nullptr;
  Track* t = &track;
  while (t->GetParent() != nullptr && t->GetParent() != master) t = t->GetParent();
  return t;
}

}  // namespace

bool InspectorObjectList::IncludeObject(const LockToken& /*token*/, DatabaseObject* object) {
  return object != nullptr && IsListedInPanel(panel_.Kind(), *object);
}

bool InspectorObjectList::OnRowDoubleClick(ObjectRef& /*object*/, std::int32_t /*contentX*/) {
  panel_.Assign(false, true);
  return true;
}

bool InspectorObjectList::ShowContextMenu(Point point) {
  const int chosen = ShowPageMenuAt(*this, point, [this](MenuBuilder& menu) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const Track* track = panel_.GetTrack();
    if (track != nullptr && CurrentObject() != nullptr) BuildObjectListMenu(menu, panel_.Kind(), *track, *CurrentObject());
  });
  if (chosen != 0) panel_.RunListCommand(chosen);
  return true;
}

void InspectorObjectPanel::RunListCommand(int commandId) {
  if (HandleCommand(commandId)) return;
  TrackInspector* inspector = Inspector();
  if (inspector != nullptr && inspector->Editor() != nullptr) TrackMenu::Execute(*inspector->Editor(), commandId, track_);
}

InspectorObjectPanel::InspectorObjectPanel() {
  menu_.SetFaceKind(0);
  menu_.SetParent(this);
  bypass_.SetLabel(L"Bypass");
  list_.SetParent(this);
  SetFocusChild(&list_);
}

InspectorObjectPanel::~InspectorObjectPanel() {
  track_.Reset();
  assigned_.Reset();
  root_.Reset();
  list_.Detach();
  bypass_.Detach();
  menu_.Detach();
}

void InspectorObjectPanel::Configure(InspectorPanelKind kind) {
  kind_ = kind;
  const PanelIds& ids = IdsOf(kind);
  id = ids.panel;
  Button().id = ids.panel;
  menu_.id = ids.menu;
  bypass_.id = ids.bypass;
  if (ids.bypass == 0 && bypass_.Parent() != nullptr) bypass_.Detach();
  list_.typeMask = 1u << static_cast<std::uint32_t>(ListedTypeOf(kind));
}

const wchar_t* InspectorObjectPanel::Label() const { return IdsOf(kind_).label; }

TrackInspector* InspectorObjectPanel::Inspector() const {
  return FindTrackInspector(const_cast<InspectorObjectPanel*>(this));
}

Track* InspectorObjectPanel::GetTrack() const { return static_cast<Track*>(track_.Get()); }

bool InspectorObjectPanel::IsInherited() const {
  const Track* track = GetTrack();
  return track == nullptr || OwnAssignment(kind_, *track) != Assigned();
}

void InspectorObjectPanel::SetTrack(LockToken& token, Track* track, DatabaseObject* assigned) {
  track_.Set(track);
  assigned_.Set(assigned);
  DatabaseObject* root = FindListRoot(PanelListRoot(kind_, track, assigned), kind_);
  root_.Set(root);
  const bool bypassShown = track != nullptr && IdsOf(kind_).bypass != 0;
  if (bypassShown) {
    if (bypass_.Parent() != this) bypass_.SetParent(this);
    bypass_.SetHighlighted(kind_ == InspectorPanelKind::kInput ? track->Properties().inputMapBypass
                                                               : track->Properties().deviceMapBypass);
  } else if (bypass_.Parent() != nullptr) {
    bypass_.Detach();
  }
  if (list_.GetSubject(token) != root) list_.SetObject(token, root);
  list_.activeObject.Set(assigned);
  list_.dimActiveMark = IsInherited();
  if (assigned != nullptr) list_.SelectObject(assigned);
  Layout();
  Button().InvalidateAll();
}

void InspectorObjectPanel::Layout() {
  const TrackInspector* inspector = Inspector();
  const std::int32_t b = inspector != nullptr ? inspector->ButtonSize() : 21;
  const std::int32_t g = b * 5 / 18;
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  const std::int32_t r = b * 20 / 700;
  const auto place = [](ButtonControl& button, const Rect& face) {
    if (button.GetRect() != face || button.RectRef().height == 0)
      button.SetFaceRect(face, {face.x - 1, face.y - 1, face.width + 2, face.height + 2});
  };
  place(menu_, {g, g + 1, b, b});
  if (bypass_.Parent() == this) {
    if (inspector != nullptr) bypass_.font = inspector->TextFont();
    const std::int32_t width = (inspector != nullptr ? inspector->TextWidth(L"Bypass") : 42) + b + 2 * r;
    place(bypass_, {std::max(3 * g + b, w - g - width), g + 1, width, b});
  }
  const Rect listRect{g, 2 * g + b + 1, w - 2 * g, h - g - (2 * g + b + 1)};
  if (list_.GetRect() != listRect) list_.SetRect(listRect);
  InvalidateAll();
}

void InspectorObjectPanel::Assign(bool thisTrack, bool move) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = GetTrack();
  DatabaseObject* object = list_.CurrentObject();
  if (track == nullptr || object == nullptr || object->GetType() != ListedTypeOf(kind_)) return;
  switch (kind_) {
    case InspectorPanelKind::kInput: AssignTrackInput(token, *track, object, move); return;
    case InspectorPanelKind::kDevice: {
      const auto* map = static_cast<const DeviceMap*>(object);
      // An output mapping goes to the chain's top; an effect or a bus to
      // the track itself.
      Track* target = thisTrack || !map->IsAudioOutputMap() ? track : TopmostTrack(*track);
      AssignTrackDevice(token, *target, object);
      return;
    }
    case InspectorPanelKind::kPreset: {
      Track* target = track;
      if (!thisTrack)
        for (Track* t = track; t != nullptr; t = t->GetChainHost())
          if (t->GetDeviceMap() != nullptr) {
            target = t;
            break;
          }
      AssignTrackPreset(token, *target, object);
      return;
    }
    case InspectorPanelKind::kParameter:
      if (track->IsParameterTrack() && (thisTrack || track->GetParameter() == nullptr)) {
        AssignTrackParameter(token, *track, object);
      } else if (Track* made = NewParameterTrack(token, *track, object)) {
        if (Arrangement* arrangement = track->GetArrangement()) arrangement->SetFocusTrack(token, made);
      }
      return;
  }
}

void InspectorObjectPanel::ToggleAutoInput() {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = GetTrack();
  DatabaseObject* map = list_.CurrentObject();
  Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
  if (arrangement == nullptr || map == nullptr || map->GetType() != ObjectType::DeviceMap) return;
  if (map != arrangement->GetAutoMidiInputMap() && map != arrangement->GetAutoAudioInputMap())
    arrangement->PerformAction(token, MakeSelectAutoInputMapAction(token, *arrangement, map));
  else
    arrangement->PerformAction(token, std::make_unique<DeselectAutoInputMapAction>(*arrangement, map));
}

bool InspectorObjectPanel::OnKey(int virtualKey, int keyFlags) {
  if (virtualKey != kEnterKey || (keyFlags & (kKeyRepeat | kKeyReleased | kKeyCtrl | kKeyShift)) != 0) return false;
  return HandleCommand((keyFlags & kKeyAlt) != 0 ? kPropertiesCommand : kAssignCommand);
}

bool InspectorObjectPanel::HandleCommand(int commandId) {
  for (const int command : kAssignMoveCommands)
    if (command == commandId) {
      Assign(false, true);
      return true;
    }
  if (commandId == kAssignInputCopyCommand) {
    Assign(false, false);
    return true;
  }
  if (commandId == kAutoInputCommand) {
    ToggleAutoInput();
    return true;
  }
  if (commandId == kAssignParameterHereCommand) {
    Assign(true, true);
    return true;
  }
  return false;
}

bool InspectorObjectPanel::HandleEvent(WidgetEvent& event) {
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  const bool ours = sender == &menu_ || sender == &bypass_;
  if (event.code == kEventControlPressed || event.code == kEventControlRightPressed) return ours;
  if (event.code != kEventControlClicked || !ours) return false;
  if (sender == &menu_) ShowPanelMenu();
  if (sender == &bypass_) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Track* track = GetTrack()) {
      if (kind_ == InspectorPanelKind::kInput)
        ToggleInputMapBypass(token, *track);
      else
        ToggleDeviceMapBypass(token, *track);
      bypass_.SetHighlighted(kind_ == InspectorPanelKind::kInput ? track->Properties().inputMapBypass
                                                                 : track->Properties().deviceMapBypass);
    }
  }
  return true;
}
