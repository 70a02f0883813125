/*
 * Drives one inspector section that lists the objects a track can be given and assigns the chosen
 * one. Configure fixes the kind first; SetTrack then stores the track and its assigned object,
 * finds the list's root, chooses the buttons for that kind, marks the rows and lays everything
 * out. Clicks, keys, the list's menu and the pin lead to Assign, which changes the project under
 * an exclusive lock. Between calls to SetTrack, four receivers keep the panel current: for the
 * pin, the watched root, the in-use marks and the header's fade.
 */
#include "pages/inspector/inspector_object_panel.h"

#include <algorithm>
#include <array>
#include <cwchar>

#include "actions/tracks/track_assignment_actions.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_loader.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/tracks/plugin_editor_command.h"
#include "core/catalogue/text_ids.h"
#include "gui/controls/color_setup.h"
#include "gui/skin/skin_bitmaps.h"
#include "model/devices/preset.h"
#include "editor/tracks/bus_return_tracks.h"
#include "editor/tracks/parameter_tracks.h"
#include "editor/tracks/track_action_makers.h"
#include "editor/tracks/track_assignment_commands.h"
#include "editor/tracks/track_state_commands.h"
#include "editor/view/timeline_services.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "pages/inspector/inspector_device_assign.h"
#include "pages/inspector/inspector_in_use.h"
#include "pages/inspector/inspector_name_fade.h"
#include "pages/inspector/inspector_panel_menu.h"
#include "pages/inspector/track_inspector.h"
#include "pages/project/page_context_menu.h"

namespace {

constexpr int kEnterKey = 0x0D;
constexpr int kDeleteKey = 0x2E;
constexpr std::int32_t kEditorButtonId = 0x1008B;  // track.plugineditor
// inspector.presetpin, .presetload, .presetname
constexpr std::int32_t kPinButtonId = 0x1002F;
constexpr std::int32_t kLoadButtonId = 0x10030;
constexpr std::int32_t kNameButtonId = 0x10031;
// inspector.paramdevice, .parammixer, .parameditor
constexpr std::int32_t kDeviceToggleId = 0x10034;
constexpr std::int32_t kMixerToggleId = 0x10035;
constexpr std::int32_t kEditorParametersToggleId = 0x10036;
constexpr std::int32_t kStandAloneFace = 0;
constexpr std::int32_t kLeftEndFace = 1;
constexpr std::int32_t kRightEndFace = 2;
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

// The object set on this very track, with no walk up its chain. IsInherited compares it with the
// object the panel shows.
DatabaseObject* OwnAssignment(InspectorPanelKind kind, const Track& track) {
  switch (kind) {
    case InspectorPanelKind::kDevice: return track.GetDeviceMap();
    case InspectorPanelKind::kPreset: return track.GetPreset();
    case InspectorPanelKind::kParameter: return track.GetParameter();
    case InspectorPanelKind::kInput: return track.GetInputMap();
  }
  return nullptr;
}

// The type is checked before the cast, so null and objects of other types both come back as null
// and callers need a single test.
const DeviceMap* AsObjectDeviceMap(const DatabaseObject* object) {
  return object != nullptr && object->GetType() == ObjectType::DeviceMap ? static_cast<const DeviceMap*>(object)
                                                                         : nullptr;
}

}  // namespace

bool InspectorObjectList::IncludeObject(const LockToken& /*token*/, DatabaseObject* object) {
  return object != nullptr && IsListedInPanel(panel_.Kind(), *object);
}

// Assigns the list's current object, not the `object` passed in, so it relies on the
// double-clicked row being the current one.
bool InspectorObjectList::OnRowDoubleClick(ObjectRef& /*object*/, std::int32_t /*contentX*/) {
  panel_.Assign(false, true);
  return true;
}

bool InspectorObjectList::ShowContextMenu(Point point) {
  // The shared hold lasts only while the menu is being filled. The chosen command runs after that,
  // without a hold, because Assign and ToggleAutoInput take the lock exclusively. Without a track
  // or a selected row the menu gets no entries; a result of 0 means nothing was chosen.
  const int chosen = ShowPageMenuAt(*this, point, [this](MenuBuilder& menu) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    const Track* track = panel_.GetTrack();
    if (track != nullptr && CurrentObject() != nullptr) BuildObjectListMenu(menu, panel_.Kind(), *track, *CurrentObject());
  });
  if (chosen != 0) panel_.RunListCommand(chosen);
  return true;
}

void InspectorObjectList::OnCurrentObjectChanged() { panel_.OnListSelectionChanged(); }

std::wstring InspectorObjectList::GetRowText(const LockToken& token, DatabaseObject* object) {
  return panel_.DisplayNameOf(token, object);
}

// Only presets and parameters go through the loader, and only when both a track and a loader
// exist; everything else shows its own name. A null object gives an empty string.
std::wstring InspectorObjectPanel::DisplayNameOf(const LockToken& token, DatabaseObject* object) const {
  if (object == nullptr) return std::wstring();
  Track* track = GetTrack();
  const ObjectType type = object->GetType();
  InstanceLoader* loader = InstanceLoader::Current();
  if (track == nullptr || loader == nullptr || (type != ObjectType::Preset && type != ObjectType::Parameter))
    return object->GetName();
  // The loader's look-up only reads under the caller's hold.
  return loader->GetObjectDisplayName(const_cast<LockToken&>(token), *track, object);
}

// HandleCommand returns false for a command that is not the panel's own, and just those go on to
// the track menu.
void InspectorObjectPanel::RunListCommand(int commandId) {
  if (!HandleCommand(commandId)) RunTrackMenuCommand(commandId);
}

void InspectorObjectPanel::RunTrackMenuCommand(int commandId) {
  TrackInspector* inspector = Inspector();
  if (inspector != nullptr && inspector->Editor() != nullptr) TrackMenu::Execute(*inspector->Editor(), commandId, track_);
}

// Runs from the signal queue after a selection change. The test against Assigned() matters because
// SetTrack selects the assigned object itself: without it, merely showing another track with the
// pin on would assign that object again, even where it is inherited.
void InspectorObjectPanel::AssignWhenPinned() {
  if (kind_ != InspectorPanelKind::kPreset || !IsPinned()) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const DatabaseObject* current = list_.CurrentObject();
    if (current == nullptr || current == Assigned()) return;
  }
  Assign(false, true);
}

// Only the menu button and the list get their parent here. The other buttons stay detached until
// ShowButton attaches them, since having a parent is what counts as being shown. The lit Device
// toggle matches deviceMode_, which starts as true.
InspectorObjectPanel::InspectorObjectPanel() {
  menu_.SetFaceKind(0);
  menu_.SetParent(this);
  bypass_.SetLabel(L"Bypass");
  editor_.id = kEditorButtonId;
  editor_.SetLabel(L"Editor");
  pin_.id = kPinButtonId;
  pin_.image = &ProgramSkin().pin[0];
  pin_.highlightImage = &ProgramSkin().pin[1];
  load_.id = kLoadButtonId;
  load_.SetLabel(L"Load...");
  name_.id = kNameButtonId;
  name_.SetLabel(L"Name...");
  deviceToggle_.id = kDeviceToggleId;
  deviceToggle_.SetLabel(L"Device");
  deviceToggle_.SetHighlighted(true);
  mixerToggle_.id = kMixerToggleId;
  mixerToggle_.SetLabel(L"Mixer");
  editorParameters_.id = kEditorParametersToggleId;
  editorParameters_.image = &ProgramSkin().eyeIcon;
  editorParameters_.highlightImage = &ProgramSkin().eyeIcon;
  ApplyColors();
  list_.SetParent(this);
  SetFocusChild(&list_);
  rootReceiver_.SetPriority(kRootPriority);
}

// The receivers call back through a plain pointer to this panel, so they are closed while all its
// members still exist; the child controls are detached after that.
InspectorObjectPanel::~InspectorObjectPanel() {
  track_.Reset();
  assigned_.Reset();
  root_.Reset();
  watchedRoot_.Reset();
  pinReceiver_.Close();
  rootReceiver_.Close();
  inUseReceiver_.Close();
  headerReceiver_.Close();
  list_.Detach();
  editorParameters_.Detach();
  mixerToggle_.Detach();
  deviceToggle_.Detach();
  name_.Detach();
  load_.Detach();
  pin_.Detach();
  editor_.Detach();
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
  // Only hides the button. Whether it is shown also depends on there being a track, so SetTrack
  // attaches it.
  if (ids.bypass == 0 && bypass_.Parent() != nullptr) bypass_.Detach();
  ShowButton(pin_, kind == InspectorPanelKind::kPreset);
  // One bit per object type: a type with value 3 gives the mask 8. The type's value must therefore
  // stay below 32.
  list_.typeMask = 1u << static_cast<std::uint32_t>(ListedTypeOf(kind));
}

const wchar_t* InspectorObjectPanel::Label() const { return IdsOf(kind_).label; }

TrackInspector* InspectorObjectPanel::Inspector() const {
  return FindTrackInspector(const_cast<InspectorObjectPanel*>(this));
}

Track* InspectorObjectPanel::GetTrack() const { return static_cast<Track*>(track_.Get()); }

// Compares object identity. A track without an object of its own that shows one from its host
// counts as inherited; if both are null it does not. Without a track the answer is true.
bool InspectorObjectPanel::IsInherited() const {
  const Track* track = GetTrack();
  return track == nullptr || OwnAssignment(kind_, *track) != Assigned();
}

// The caller holds the project lock through `token`, and UpdateInUse and UpdateNameFade take a
// shared hold again inside it. The order matters: track_ and assigned_ are set before the marks
// and the fade are worked out, and the kind's buttons are updated before UpdateMarker because that
// step reads deviceMode_.
void InspectorObjectPanel::SetTrack(LockToken& token, Track* track, DatabaseObject* assigned) {
  // Done before assigned_ is overwritten, while the previous object can still be reached. Only
  // that object's signal is dropped, so a connection to the tick for a running fade survives.
  if (assigned != Assigned()) {
    if (DatabaseObject* previous = Assigned()) headerReceiver_.DisconnectFrom(previous->ModifiedChanged);
    if (assigned != nullptr) headerReceiver_.ConnectTo(assigned->ModifiedChanged);
  }
  track_.Set(track);
  assigned_.Set(assigned);
  DatabaseObject* start = PanelListRoot(kind_, track, assigned);
  // Watches the start, not the narrowed root, so that a change elsewhere below the start can lead
  // to a different narrowing.
  WatchRoot(start);
  DatabaseObject* root = FindListRoot(start, kind_);
  root_.Set(root);
  const bool bypassShown = track != nullptr && IdsOf(kind_).bypass != 0;
  ShowButton(bypass_, bypassShown);
  if (bypassShown)
    bypass_.SetHighlighted(kind_ == InspectorPanelKind::kInput ? track->Properties().inputMapBypass
                                                               : track->Properties().deviceMapBypass);
  if (kind_ == InspectorPanelKind::kDevice) UpdateEditorButton(token, track);
  if (kind_ == InspectorPanelKind::kPreset) UpdatePresetButtons(token, track);
  if (kind_ == InspectorPanelKind::kParameter) UpdateParameterButtons(track, assigned);
  // Setting the list's object is skipped when the root is unchanged, as when moving between tracks
  // that share a root.
  if (list_.GetSubject(token) != root) list_.SetObject(token, root);
  UpdateMarker();
  ConnectInUse(track);
  if (assigned != nullptr) list_.SelectObject(assigned);
  Layout();
  OnHeaderSignal();
}

void InspectorObjectPanel::OnHeaderSignal() {
  Button().InvalidateAll();
  UpdateNameFade();
}

// Each step works out the fade from the time since the object's activity, then makes the tick
// connection match: connected while the amount is not 0, disconnected once it is. headerOnTick_
// records that state, so the receiver is connected once per fade and not again at every tick.
void InspectorObjectPanel::UpdateNameFade() {
  const TrackInspector* inspector = Inspector();
  const TrackInspectorServices* services = inspector != nullptr ? &inspector->Services() : nullptr;
  Signal* tick = services != nullptr ? services->tick : nullptr;
  int amount = 0;
  if (tick != nullptr && services->milliseconds) {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    DatabaseObject* object = Assigned();
    if (GetTrack() != nullptr && object != nullptr && object->IsActive()) {
      const std::uint32_t elapsed = services->milliseconds() - object->GetActivityTime();
      amount = NameFadeInAmount(elapsed);
      // The fade has run out, so the mark is removed; otherwise every later header signal would
      // find the object active and do the sum again.
      if (amount == 0) object->ClearActive();
    }
  }
  // The amount can only differ from 0 when a tick exists, so the dereference needs no test of its
  // own.
  if (amount != 0 && !headerOnTick_) headerReceiver_.ConnectTo(*tick);
  if (amount == 0 && headerOnTick_ && tick != nullptr) headerReceiver_.DisconnectFrom(*tick);
  headerOnTick_ = amount != 0;
  nameFadeIn_ = amount;
}

void InspectorObjectPanel::OnShown(bool shown) {
  if (shown || !headerOnTick_) return;
  const TrackInspector* inspector = Inspector();
  if (Signal* tick = inspector != nullptr ? inspector->Services().tick : nullptr) headerReceiver_.DisconnectFrom(*tick);
  // A tick already queued would still run OnHeaderSignal, which could connect the receiver again
  // for a hidden panel. The object's activity mark is left alone here.
  headerReceiver_.CancelPending();
  headerOnTick_ = false;
  nameFadeIn_ = 0;
}

void InspectorObjectPanel::OnFocusChanged(bool /*focused*/) { InvalidateAll(); }

// Moves the receiver to a new start. Dropping the pending call keeps a change below the old start
// from causing another narrowing; a null root leaves nothing watched.
void InspectorObjectPanel::WatchRoot(DatabaseObject* root) {
  watchedRoot_.Set(root);
  rootReceiver_.DisconnectFromAll();
  rootReceiver_.CancelPending();
  if (root != nullptr) rootReceiver_.ConnectTo(root->SubtreeChanged);
}

// Answers a change below the watched start. If narrowing gives the root already listed, nothing is
// touched; otherwise the list gets the new root and its former selection.
void InspectorObjectPanel::NarrowRootAgain() {
  DatabaseObject* kept = nullptr;
  std::int32_t scroll = 0;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    DatabaseObject* root = WatchedRoot() != nullptr ? FindListRoot(WatchedRoot(), kind_) : nullptr;
    if (root == list_.GetSubject(token)) return;
    kept = list_.CurrentObject();
    scroll = list_.list.ScrollPosition();
    root_.Set(root);
    list_.SetObject(token, root);
  }
  if (kept != nullptr) list_.SelectObject(kept);
  UpdateMarker();
  // Comes last so that it overrides any scrolling done by setting the object or selecting the row.
  list_.list.SetScrollPosition(scroll);
}

void InspectorObjectPanel::UpdateMarker() {
  list_.activeObject.Set(Assigned());
  list_.dimActiveMark = IsInherited();
  UpdateInUse();
}

// A button is shown exactly when its parent is this panel, and the layout and update methods test
// Parent() for that. A button already in the wanted state is left untouched, so repeated calls do
// no harm.
void InspectorObjectPanel::ShowButton(ButtonControl& button, bool shown) {
  if (shown && button.Parent() != this) button.SetParent(this);
  if (!shown && button.Parent() != nullptr) button.Detach();
}

// An instance is not required: if the look-up hook is unset or finds none, the button is shown
// unlit. Only an instance that reports failure hides it. A mapping inherited from a host does not
// count, as just the track's own is read.
void InspectorObjectPanel::UpdateEditorButton(LockToken& token, Track* track) {
  const DeviceMap* map = track != nullptr ? AsObjectDeviceMap(track->GetDeviceMap()) : nullptr;
  HostedDevice* instance = nullptr;
  bool shown = map != nullptr && map->IsPluginOrReWire() && map->GetDeviceDefinition() != nullptr;
  if (shown) {
    if (const auto& find = TheTrackMenuHooks().findInstance) instance = find(token, *track);
    shown = instance == nullptr || !instance->IsFailed();
  }
  const bool wasShown = editor_.Parent() == this;
  ShowButton(editor_, shown);
  editor_.SetHighlighted(shown && instance != nullptr && instance->IsEditorOpen());
  // Layout places the bypass button differently when the editor button is there, so it must run
  // whenever that changes, and only then, because it also repaints the whole panel.
  if (shown != wasShown) Layout();
}

void InspectorObjectPanel::UpdatePresetButtons(LockToken& token, Track* track) {
  // The track whose mapping plays the preset: the nearest up the chain
  // with a mapping or a preset.
  Track* presetTrack = track;
  while (presetTrack != nullptr && presetTrack->GetDeviceMap() == nullptr && presetTrack->GetPreset() == nullptr)
    presetTrack = presetTrack->GetChainHost();
  const DeviceMap* map = presetTrack != nullptr ? AsObjectDeviceMap(presetTrack->GetDeviceMap()) : nullptr;
  // The tests run from left to right: a non-null map proves that presetTrack is not null before
  // its preset is read. A track that stopped the walk with a preset but no mapping gives a null
  // map, which hides both buttons.
  bool shown = map != nullptr && map->IsPluginOrReWire() && map->GetDeviceDefinition() != nullptr &&
               FindEnclosingPreset(presetTrack->GetPreset()) != nullptr;
  if (shown) {
    const auto& find = TheTrackMenuHooks().findInstance;
    // Stricter than the editor button: with no hook or no instance, Load and Name stay hidden.
    shown = find && find(token, *presetTrack) != nullptr;
  }
  // Load and Name are always switched together, so the state of one stands for both.
  const bool wasShown = load_.Parent() == this;
  ShowButton(load_, shown);
  ShowButton(name_, shown);
  if (shown != wasShown) Layout();
}

// The Device toggle needs a device root that differs from the mixer root; the Mixer toggle needs
// only the mixer root. With the mixer root alone, deviceMode_ becomes false; without it,
// deviceMode_ keeps its value. The toggles are compared before the change, so the layout runs only
// if one appears or disappears.
void InspectorObjectPanel::UpdateParameterButtons(Track* track, const DatabaseObject* assigned) {
  const ParameterRoots roots = track != nullptr ? ParameterRootsOf(*track) : ParameterRoots{};
  const bool withMixer = roots.mixer != nullptr;
  const bool deviceShown = withMixer && roots.device != nullptr && roots.device != roots.mixer;
  const bool editorShown = withMixer && roots.pluginDevice;
  const bool changed = (deviceToggle_.Parent() == this) != deviceShown || (mixerToggle_.Parent() == this) != withMixer ||
                       (editorParameters_.Parent() == this) != editorShown;
  ShowButton(deviceToggle_, deviceShown);
  ShowButton(mixerToggle_, withMixer);
  ShowButton(editorParameters_, editorShown);
  list_.SetShowParameterStates(editorShown && editorParameters_.IsHighlighted());
  if (withMixer) {
    deviceMode_ = deviceShown && StartsWithDeviceParameters(roots, assigned);
    deviceToggle_.SetHighlighted(deviceMode_);
    mixerToggle_.SetHighlighted(!deviceMode_);
  }
  if (changed) Layout();
}

// Clicking the toggle that is already lit does nothing. If the wanted root does not exist, the
// method leaves before changing any state, so deviceMode_, the lit toggle and the listed root stay
// in step.
void InspectorObjectPanel::ListDeviceParameters(bool deviceMode) {
  if (kind_ != InspectorPanelKind::kParameter || deviceMode == deviceMode_) return;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Track* track = GetTrack();
    if (track == nullptr) return;
    const ParameterRoots roots = ParameterRootsOf(*track);
    DatabaseObject* root = deviceMode ? roots.device : roots.mixer;
    if (root == nullptr) return;
    deviceMode_ = deviceMode;
    deviceToggle_.SetHighlighted(deviceMode);
    mixerToggle_.SetHighlighted(!deviceMode);
    WatchRoot(root);
    root = FindListRoot(root, kind_);
    root_.Set(root);
    list_.SetObject(token, root);
  }
  // Needs the new deviceMode_ and root_, both of which the in-use look-up reads. The assigned
  // object is then selected in the new list.
  UpdateInUse();
  if (DatabaseObject* assigned = Assigned()) list_.SelectObject(assigned);
}

// Places the shown toggles from left to right, `x` moving on past each. With b = 21, g = 5, r = 0,
// x = 36 and 7 pixels per letter, Device is 42 + 21 = 63 wide at 36, Mixer starts at 100 and is 56
// wide, and the editor-parameters button starts at 161.
void InspectorObjectPanel::LayoutParameterButtons(std::int32_t x, std::int32_t b, std::int32_t g, std::int32_t r) {
  const TrackInspector* inspector = Inspector();
  const auto labelWidth = [inspector](ButtonControl& button, const wchar_t* label) {
    if (inspector != nullptr) button.font = inspector->TextFont();
    return inspector != nullptr ? inspector->TextWidth(label) : 7 * static_cast<std::int32_t>(wcslen(label));
  };
  const auto place = [g](ButtonControl& button, std::int32_t left, std::int32_t width, std::int32_t b) {
    const Rect face{left, g + 1, width, b};
    if (button.GetRect() != face || button.RectRef().height == 0)
      button.SetFaceRect(face, {face.x - 1, face.y - 1, face.width + 2, face.height + 2});
  };
  const bool pair = deviceToggle_.Parent() == this && mixerToggle_.Parent() == this;
  for (ButtonControl* toggle : {&deviceToggle_, &mixerToggle_}) {
    if (toggle->Parent() != this) continue;
    const std::int32_t label = labelWidth(*toggle, toggle == &deviceToggle_ ? L"Device" : L"Mixer");
    if (pair) {
      // A joined pair: rounded outer corners, 1 pixel apart.
      const bool left = toggle == &deviceToggle_;
      toggle->SetFaceKind(left ? kLeftEndFace : kRightEndFace);
      // Only the outer side of each half is padded by r, so a half is label + b + r wide, where a
      // button standing alone has r on both sides and takes 2 * r.
      toggle->SetHorizontalPadding(left ? r : 0, left ? 0 : r);
      place(*toggle, x, label + b + r, b);
      x += label + b + r + (left ? 1 : g);
    } else {
      toggle->SetFaceKind(kStandAloneFace);
      toggle->SetHorizontalPadding(0, 0);
      place(*toggle, x, label + b + 2 * r, b);
      x += label + b + 2 * r + g;
    }
  }
  if (editorParameters_.Parent() == this) place(editorParameters_, x, b + b / 7 + 2 * r, b);
}

// Dropping all connections first keeps the receiver off the previous track's arrangement. Only the
// Input and Parameter panels connect to anything; for the other kinds the marks change just when
// UpdateInUse is called directly.
void InspectorObjectPanel::ConnectInUse(Track* track) {
  inUseReceiver_.DisconnectFromAll();
  Arrangement* arrangement = track != nullptr ? track->GetArrangement() : nullptr;
  if (arrangement == nullptr) return;
  if (kind_ == InspectorPanelKind::kInput) inUseReceiver_.ConnectTo(arrangement->InputMapsChanged);
  if (kind_ == InspectorPanelKind::kParameter) inUseReceiver_.ConnectTo(arrangement->StructureChanged);
}

// Rebuilds the whole set of marked ids under a shared hold; without a track it becomes empty. The
// repaint is requested even when the set comes out the same.
void InspectorObjectPanel::UpdateInUse() {
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    const Track* track = GetTrack();
    list_.markedIds = track != nullptr ? InUseIds(kind_, *track, ListRoot(), deviceMode_) : std::unordered_set<std::int32_t>{};
  }
  list_.InvalidateAll();
}

void InspectorObjectPanel::ApplyColors() {
  const auto apply = [](ButtonControl& button, ColorValue face) {
    // A button that already has this face colour is skipped, which saves a repaint.
    if (button.highlightFaceColor == face) return;
    button.SetHighlightColor(face, ThemeColorRef(ThemePalette::kSelectionText));
    button.InvalidateAll();
  };
  apply(bypass_, ShadeOf(ColorSetup::kMuteShades, 0));
  apply(editor_, ShadeOf(ColorSetup::kEditShades, 0));
}

// All sizes follow from the button size b, in whole pixels. With b = 21 the gap g is 105 / 18 = 5
// and r is 420 / 700 = 0; r reaches 1 only at b = 35. Without an inspector, b is 21 and a letter
// counts as 7 pixels.
void InspectorObjectPanel::Layout() {
  const TrackInspector* inspector = Inspector();
  const std::int32_t b = inspector != nullptr ? inspector->ButtonSize() : 21;
  const std::int32_t g = b * 5 / 18;
  const std::int32_t w = RectRef().width;
  const std::int32_t h = RectRef().height;
  const std::int32_t r = b * 20 / 700;
  const auto place = [](ButtonControl& button, const Rect& face) {
    // An unchanged button is left alone, but one whose height is still 0 is placed in any case.
    // The control's own rectangle is 1 pixel larger than the face on each side.
    if (button.GetRect() != face || button.RectRef().height == 0)
      button.SetFaceRect(face, {face.x - 1, face.y - 1, face.width + 2, face.height + 2});
  };
  place(menu_, {g, g + 1, b, b});
  const auto widthOf = [&](ButtonControl& button, const wchar_t* label) {
    if (inspector != nullptr) button.font = inspector->TextFont();
    return (inspector != nullptr ? inspector->TextWidth(label) : 7 * static_cast<std::int32_t>(wcslen(label))) + b + 2 * r;
  };
  const std::int32_t x = 3 * g + b;
  if (bypass_.Parent() == this) {
    const std::int32_t bypass = widthOf(bypass_, L"Bypass");
    if (editor_.Parent() == this) {
      // The editor button first, then the bypass button, right-aligned.
      const std::int32_t editor = widthOf(editor_, L"Editor");
      // With w = 200, g = 5 and both buttons 63 wide, left is 200 - 10 - 63 - 63 = 64. Bypass then
      // starts at 132 and ends at 195, one gap from the edge. In a narrow panel std::max keeps the
      // buttons clear of the menu button, and they run past the right edge instead.
      const std::int32_t left = std::max(x, w - 2 * g - editor - bypass);
      place(editor_, {left, g + 1, editor, b});
      place(bypass_, {left + editor + g, g + 1, bypass, b});
    } else {
      place(bypass_, {std::max(x, w - g - bypass), g + 1, bypass, b});
    }
  }
  if (kind_ == InspectorPanelKind::kPreset) {
    std::int32_t left = x;
    for (ButtonControl* button : {&load_, &name_}) {
      if (button->Parent() != this) continue;
      const std::int32_t width = widthOf(*button, button == &load_ ? L"Load..." : L"Name...");
      place(*button, {left, g + 1, width, b});
      left += width + g;
    }
    place(pin_, {left, g + 1, b + b / 7 + 2 * r, b});
  }
  if (kind_ == InspectorPanelKind::kParameter) LayoutParameterButtons(x, b, g, r);
  // The list starts below the button row, at 32 for b = 21, and leaves a gap of g at the left,
  // right and bottom.
  const Rect listRect{g, 2 * g + b + 1, w - 2 * g, h - g - (2 * g + b + 1)};
  if (list_.GetRect() != listRect) list_.SetRect(listRect);
  InvalidateAll();
}

void InspectorObjectPanel::Assign(bool thisTrack, bool move) {
  ObjectRef missingReturn;
  AssignUnderLock(thisTrack, move, missingReturn);
  // The question waits for the lock to be free.
  if (missingReturn.Get() != nullptr) OfferBusReturnTrack(missingReturn);
}

// The exclusive guard lasts for this call only, which is why a missing return is handed back
// through `missingReturn` and not asked about here. The type test comes before the switch, so a
// selected row of another type, such as a folder, assigns nothing.
void InspectorObjectPanel::AssignUnderLock(bool thisTrack, bool move, ObjectRef& missingReturn) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  Track* track = GetTrack();
  DatabaseObject* object = list_.CurrentObject();
  if (track == nullptr || object == nullptr || object->GetType() != ListedTypeOf(kind_)) return;
  switch (kind_) {
    case InspectorPanelKind::kInput: AssignTrackInput(token, *track, object, move); return;
    case InspectorPanelKind::kDevice:
      missingReturn.SetTarget(token, AssignInspectorDevice(token, *track, *object, thisTrack));
      return;
    case InspectorPanelKind::kPreset: {
      // A preset of the device goes to the device's track; a plain one
      // (kind 0) stays on the track itself.
      Track* target = track;
      // Walks up from the track itself to the nearest one with a mapping. If none has one, the
      // target stays the inspected track.
      if (!thisTrack && static_cast<const Preset*>(object)->GetKind() != preset_kind::kNone)
        for (Track* t = track; t != nullptr; t = t->GetChainHost())
          if (t->GetDeviceMap() != nullptr) {
            target = t;
            break;
          }
      // Assigning the preset the target already has is skipped, so no needless action is made.
      if (target->GetPreset() != object) AssignTrackPreset(token, *target, object);
      return;
    }
    case InspectorPanelKind::kParameter:
      // A parameter track takes the parameter itself if it has none yet or if `thisTrack` is set.
      // In the remaining cases a new parameter track is made and given the focus, even with
      // `thisTrack` set when the inspected track is not a parameter track.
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
  // The arrangement keeps one automatic map for MIDI and one for audio. A map that is neither gets
  // selected; a map that is either one gets deselected.
  if (map != arrangement->GetAutoMidiInputMap() && map != arrangement->GetAutoAudioInputMap())
    arrangement->PerformAction(token, MakeSelectAutoInputMapAction(token, *arrangement, map));
  else
    arrangement->PerformAction(token, std::make_unique<DeselectAutoInputMapAction>(*arrangement, map));
}

// Repeats and releases are refused first, so holding Enter assigns once. Delete works only without
// modifiers. Enter assigns and Alt+Enter opens the properties, while Ctrl, Shift or the keypad's
// Enter leave the key unhandled.
bool InspectorObjectPanel::OnKey(int virtualKey, int keyFlags) {
  if ((keyFlags & (kKeyRepeat | kKeyReleased)) != 0) return false;
  if (virtualKey == kDeleteKey && (keyFlags & (kKeyCtrl | kKeyShift | kKeyAlt)) == 0) return HandleCommand(kDeleteCommand);
  if (virtualKey != kEnterKey || (keyFlags & (kKeyCtrl | kKeyShift | kKeyKeypad)) != 0) return false;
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
  switch (commandId) {
    case kNewInstanceCommand: NewInstanceOfSelection(); return true;
    case kPropertiesCommand: EditSelectionProperties(); return true;
    case kDeleteCommand: DeleteSelectedPresets(); return true;
    default: return false;
  }
}

// The sender's address is only compared with the panel's own buttons. Presses on them are reported
// as handled without doing anything; the work happens on the click. Events from other widgets
// return false.
bool InspectorObjectPanel::HandleEvent(WidgetEvent& event) {
  const auto* sender = reinterpret_cast<const Widget*>(event.data1);
  const bool ours = sender == &menu_ || sender == &bypass_ || sender == &editor_ || sender == &pin_ ||
                    sender == &load_ || sender == &name_ || sender == &deviceToggle_ || sender == &mixerToggle_ ||
                    sender == &editorParameters_;
  if (event.code == kEventControlPressed || event.code == kEventControlRightPressed) return ours;
  if (event.code != kEventControlClicked || !ours) return false;
  if (sender == &menu_) ShowPanelMenu();
  if (sender == &pin_) {
    pin_.SetHighlighted(!pin_.IsHighlighted());
    // Switching the pin on assigns the current selection at once; switching it off changes nothing
    // in the project.
    if (pin_.IsHighlighted()) Assign(false, true);
  }
  if (sender == &deviceToggle_) ListDeviceParameters(true);
  if (sender == &mixerToggle_) ListDeviceParameters(false);
  if (sender == &editorParameters_) {
    editorParameters_.SetHighlighted(!editorParameters_.IsHighlighted());
    list_.SetShowParameterStates(editorParameters_.IsHighlighted());
  }
  if (sender == &load_) RunTrackMenuCommand(static_cast<int>(text_id::cmd_track_loadpluginpreset));
  if (sender == &name_) RunTrackMenuCommand(static_cast<int>(text_id::cmd_track_namepluginpreset));
  if (sender == &editor_) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Track* track = GetTrack()) {
      TogglePluginEditor(token, *track);
      // Read back right after the toggle, under the same lock, so the button's light shows the
      // state that was actually reached.
      UpdateEditorButton(token, track);
    }
  }
  if (sender == &bypass_) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    if (Track* track = GetTrack()) {
      if (kind_ == InspectorPanelKind::kInput)
        ToggleInputMapBypass(token, *track);
      else
        ToggleDeviceMapBypass(token, *track);
      // Takes the light from the track's properties after the toggle instead of flipping it, so
      // button and track agree even if the toggle changed nothing.
      bypass_.SetHighlighted(kind_ == InspectorPanelKind::kInput ? track->Properties().inputMapBypass
                                                                 : track->Properties().deviceMapBypass);
    }
  }
  return true;
}
