/*
 * Runs the inspector page: a top bar with an options button and four toggles, a colour picker, the
 * rack in a scroll pane, and nested sections of which one is expanded. The edited arrangement's
 * focus track arrives through SetTrack, which passes it on and posts a panel refresh and a layout.
 * Setting changes go through setters that bring the toggles and the rack options in line. Layout
 * stores its plan in layout_ and attaches or detaches the parts by it; ExpandSection and
 * SelectSection read that stored plan, so it has to be current when they run.
 */
#include "pages/inspector/track_inspector.h"

#include <algorithm>

#include "core/catalogue/text_ids.h"
#include "core/project_lock.h"
#include "devices/hosting/hosted_device.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/skin/skin_image_ids.h"
#include "gui/views/list_metrics.h"
#include "gui/widgets/widget_event.h"
#include "model/arrangement/arrangement.h"
#include "model/tracks/track.h"
#include "pages/inspector/inspector_options_menu.h"
#include "pages/inspector/inspector_panel_menu.h"

namespace {

constexpr std::int32_t kStandAloneFace = 0;
constexpr std::int32_t kLeftEndFace = 1;
constexpr std::int32_t kRightEndFace = 2;
constexpr std::int32_t kMiddleFace = 5;
constexpr std::uint32_t kButtonClick = 0x80000016u;
constexpr std::uint32_t kButtonPress = 0x80000015u;
constexpr std::uint32_t kButtonRightPress = 0x80000017u;
constexpr std::uint32_t kButtonRightClick = 0x80000018u;

// inspector.menu and the four toggles, inspector.showcolorpicker on.
constexpr std::int32_t kOptionsButtonId = 0x10020;
// The order is shared by the label and face tables, the flags in UpdateToggles and the command ids
// computed in HandleEvent, so all of them must change together. The first toggle has no label and
// gets an image instead.
constexpr std::array<std::int32_t, 4> kToggleIds = {0x10021, 0x10022, 0x10023, 0x10024};
constexpr std::array<const wchar_t*, 4> kToggleLabels = {L"", L"Rack", L"Editors", L"Lists"};
constexpr std::array<std::int32_t, 4> kToggleFaces = {kLeftEndFace, kMiddleFace, kMiddleFace, kRightEndFace};

}  // namespace

// Climbs from a parameter track to the nearest ancestor that is not one. A parameter track without
// a parent is returned itself, and null stays null.
Track* InspectorMainTrack(Track* track) {
  while (track != nullptr && track->IsParameterTrack() && track->GetParent() != nullptr) track = track->GetParent();
  return track;
}

// The search starts at the widget itself. The cast relies on the page's id alone, so no other kind
// of widget in the parent chain may use that id.
TrackInspector* FindTrackInspector(Widget* widget) {
  for (Widget* w = widget; w != nullptr; w = w->Parent())
    if (w->id == TrackInspector::kElementId) return static_cast<TrackInspector*>(w);
  return nullptr;
}

// The picker copies its services from services_, since the parameter has been moved from by then;
// services_ therefore has to be declared before picker_.
TrackInspector::TrackInspector(TrackInspectorServices services)
    : services_(std::move(services)),
      picker_(ColorPickerServices{services_.buttonSize, services_.colors, services_.colorsChanged, services_.font}) {
  id = kElementId;
  focusReceiver_.SetPriority(kFocusPriority);
  layoutReceiver_.SetPriority(kLayoutPriority);
  topBar_.SetParent(this);
  options_.Init(kOptionsButtonId, &topBar_);
  options_.SetFaceKind(kStandAloneFace);
  options_.acceptsRightClick = false;
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    ButtonControl& toggle = toggles_[i];
    toggle.id = kToggleIds[i];
    toggle.SetFaceKind(kToggleFaces[i]);
    toggle.SetLabel(kToggleLabels[i]);
    toggle.font = services_.font;
    toggle.SetParent(&topBar_);
  }
  picker_.id = 0x10025;  // inspector.colorpicker
  trackPanel_.Events().dragHelper = services_.drag;
  for (InspectorObjectPanel& panel : objectPanels_) panel.List().dragHelper = services_.drag;
  rackPane_.id = 0x10026;  // inspector.rack
  rackPane_.shadeSides = 0;
  rack_.SetParent(&rackPane_.Content());
  rack_.sizeChanged = [this] { layoutReceiver_.Post(); };
  panelReceiver_.SetPriority(kPanelPriority);
  // Each section view holds its panel and, painted after it, the next
  // section view.
  const ColorValue header = ThemeColorRef(ThemePalette::kPanelBackground);
  // Section 0 gets no parent here. LayoutSections attaches it when the lists are shown, and the
  // others come along as its descendants.
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    DropDownSelector& panel = SectionPanel(i);
    if (i > 0) objectPanels_[i - 1].Configure(static_cast<InspectorPanelKind>(i - 1));
    panel.Init(panel.id, L"", header, &sections_[i]);
    panel.Button().rightButton = true;
    panel.SetVisible(true);
    if (i + 1 < sections_.size()) sections_[i + 1].SetParent(&sections_[i]);
  }
  sections_[0].SetFocusChild(&trackPanel_);
  ApplyRackOptions();
  UpdateToggles();
}

// The object panels are shifted by one against the sections: section 1 is objectPanels_[0]. The
// index is not checked, so callers keep it below sections_.size().
DropDownSelector& TrackInspector::SectionPanel(std::size_t index) {
  if (index == kTrackSection) return trackPanel_;
  return objectPanels_[index - 1];
}

// The receivers are closed first, so that no posted refresh runs on a half dismantled page. The
// widgets are then detached from their parents before the members are destroyed.
TrackInspector::~TrackInspector() {
  focusReceiver_.Close();
  layoutReceiver_.Close();
  panelReceiver_.Close();
  editorChangedReceiver_.Close();
  programNamesReceiver_.Close();
  colorReceiver_.Close();
  // Innermost first: each section view holds the next.
  for (std::size_t i = sections_.size(); i-- > 0;) {
    DropDownSelector& panel = SectionPanel(i);
    panel.Button().Detach();
    panel.Detach();
    sections_[i].Detach();
  }
  // The callback posts to the layout receiver, which is already closed.
  rack_.sizeChanged = nullptr;
  // Has to come before scrollTrack_ is reset and the pane detached, because it writes the pane's
  // offset to that track.
  StoreRackScroll();
  track_.Reset();
  scrollTrack_.Reset();
  arrangement_.Reset();
  rack_.Detach();
  rackPane_.Detach();
  picker_.Detach();
  for (ButtonControl& toggle : toggles_) toggle.Detach();
  options_.Detach();
  topBar_.Detach();
}

std::int32_t TrackInspector::ButtonSize() const { return services_.buttonSize ? services_.buttonSize() : 21; }

std::int32_t TrackInspector::RowHeight() const { return ProgramListMetrics().rowHeight; }

// The label column is as wide as its reference label plus the usual gap, which is 5 pixels for a
// 21 pixel button.
std::int32_t TrackInspector::LabelColumnWidth() const { return TextWidth(L"Device:") + ButtonSize() * 5 / 18; }

std::int32_t TrackInspector::TextWidth(std::wstring_view text) const {
  if (services_.textWidth) return services_.textWidth(text);
  return MeasureWrappedTextIn(services_.font, std::wstring(text), 0).width;
}

// Only the width gets the 6 extra pixels; the height is the text's own.
PixelSize TrackInspector::KnobTextSize(std::wstring_view text) const {
  PixelSize size = services_.smallTextSize ? services_.smallTextSize(text)
                                           : MeasureWrappedTextIn(nullptr, std::wstring(text), 0);
  size.width += 6;
  return size;
}

// The setters compare with settings_, so they must run before the whole struct is assigned;
// otherwise they would see no change and leave the toggles and the track panel's layout as they
// were. The assignment then brings in the rack options that have no setter, and ApplyRackOptions
// hands them over.
void TrackInspector::LoadSettings(IniFile& setup, std::string_view section) {
  TrackInspectorSettings read = settings_;
  LoadTrackInspectorSettings(setup, section, read);
  SetShowColorPicker(read.showColorPicker);
  SetShowRack(read.showRack);
  SetShowEditors(read.showEditors);
  SetShowLists(read.showLists);
  SetControlType(read.controlType);
  settings_ = read;
  ApplyRackOptions();
  layoutReceiver_.Post();
}

void TrackInspector::SaveSettings(IniFile& setup, std::string_view section) const {
  SaveTrackInspectorSettings(setup, section, settings_);
}

void TrackInspector::UpdateToggles() {
  const std::array<bool, 4> on = {settings_.showColorPicker, settings_.showRack, settings_.showEditors,
                                  settings_.showLists};
  for (std::size_t i = 0; i < toggles_.size(); ++i) toggles_[i].SetHighlighted(on[i]);
}

// Copies the settings into the rack's options and refreshes the rack if it is shown. A hidden rack
// just keeps the new options.
void TrackInspector::ApplyRackOptions() {
  RackOptions& options = rack_.Options();
  options.smallSize = settings_.smallSizeRack;
  options.showEditors = settings_.showEditors;
  options.showSelectColumn = settings_.showLists;
  options.showNewEffectButtons = settings_.showNewEffectButtons;
  options.showGain = settings_.showGain;
  options.showPan = settings_.showPan;
  options.showSend = settings_.showSend;
  // Compared before the option is overwritten, because a changed master option needs a full
  // rebuild below while the other options need only a rebind.
  const bool chainChanged = options.showMaster != settings_.showMaster;
  options.showMaster = settings_.showMaster;
  options.controlType = static_cast<int>(settings_.controlType);
  // Sliders show their values beside them in the widths of the widest
  // values, the slider with a readout on a knob as large as the widest
  // value in the small font, the popup slider in a bubble (a dial keeps
  // what it had).
  if (settings_.controlType != RackControlType::kDial) {
    // Each type fills only its own fields and zeroes the rest: a plain slider gets text widths
    // with 5 pixels added and empty knob sizes, the slider with a readout gets knob sizes and zero
    // widths, and any other type gets zeros throughout.
    const bool beside = settings_.controlType == RackControlType::kSlider;
    const bool onKnob = settings_.controlType == RackControlType::kSliderReadout;
    options.gainTextWidth = beside ? TextWidth(L"+99.99") + 5 : 0;
    options.panTextWidth = beside ? TextWidth(L"R99") + 5 : 0;
    options.gainKnobText = onKnob ? KnobTextSize(L"+99.99") : PixelSize{};
    options.panKnobText = onKnob ? KnobTextSize(L"R99") : PixelSize{};
  }
  if (!rack_.IsShown()) return;
  if (chainChanged) rack_.Rebuild();
  else rack_.Rebind();
}

namespace {

// Reports whether the value changed, so the setters below skip the toggle update and the posted
// layout when it did not.
bool Store(bool& member, bool value) {
  if (member == value) return false;
  member = value;
  return true;
}

}  // namespace

void TrackInspector::SetShowColorPicker(bool on) {
  if (!Store(settings_.showColorPicker, on)) return;
  UpdateToggles();
  layoutReceiver_.Post();
}

void TrackInspector::SetShowRack(bool on) {
  if (!Store(settings_.showRack, on)) return;
  UpdateToggles();
  layoutReceiver_.Post();
}

void TrackInspector::SetShowEditors(bool on) {
  if (!Store(settings_.showEditors, on)) return;
  UpdateToggles();
  ApplyRackOptions();
  layoutReceiver_.Post();
}

void TrackInspector::SetShowLists(bool on) {
  if (!Store(settings_.showLists, on)) return;
  UpdateToggles();
  ApplyRackOptions();
  layoutReceiver_.Post();
}

// Both the rack and the track panel's readouts depend on the control type, so the panel is laid
// out anew as well.
void TrackInspector::SetControlType(RackControlType type) {
  if (settings_.controlType == type) return;
  settings_.controlType = type;
  ApplyRackOptions();
  trackPanel_.PostLayout();
}

// The command is applied to a copy, leaving settings_ at the old values for the setters to compare
// with. A page flag or control type goes through its setter; rack options have none and are stored
// directly.
void TrackInspector::ApplyOption(int commandId) {
  TrackInspectorSettings changed = settings_;
  switch (ApplyInspectorOption(commandId, changed)) {
    case InspectorOptionChange::kNone: return;
    case InspectorOptionChange::kPageFlag:
      SetShowColorPicker(changed.showColorPicker);
      SetShowRack(changed.showRack);
      SetShowEditors(changed.showEditors);
      SetShowLists(changed.showLists);
      return;
    case InspectorOptionChange::kControlType: SetControlType(changed.controlType); return;
    case InspectorOptionChange::kRackOption:
    case InspectorOptionChange::kRackChain:
      settings_ = changed;
      ApplyRackOptions();
      layoutReceiver_.Post();
      return;
  }
}

void TrackInspector::SetEditor(EditorView* view) {
  // A shown rack lets go of the old editor's signals and rows before it
  // follows the new one.
  if (rack_.IsShown()) rack_.OnShown(false);
  editor_ = view;
  rack_.SetView(view);
  if (rack_.IsShown() && view != nullptr) rack_.OnShown(true);
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    Arrangement* arrangement = view != nullptr ? view->GetEditedArrangement(hold) : nullptr;
    arrangement_.Set(arrangement);
    // A hidden inspector takes no track here. The arrangement is remembered all the same, and
    // OnShown fetches its focus track later.
    if (IsShown()) SetTrack(arrangement != nullptr ? arrangement->GetFocusTrack() : nullptr);
  }
  ConnectEditorSignals();
  layoutReceiver_.Post();
}

// Disconnecting first keeps repeated calls from stacking connections. A hidden inspector or one
// without an editor ends up connected to nothing.
void TrackInspector::ConnectEditorSignals() {
  focusReceiver_.DisconnectFromAll();
  if (IsShown() && editor_ != nullptr) focusReceiver_.ConnectTo(editor_->FocusTrackChanged);
}

void TrackInspector::FollowFocusTrack() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  auto* arrangement = static_cast<Arrangement*>(arrangement_.Get());
  SetTrack(arrangement != nullptr ? arrangement->GetFocusTrack() : nullptr);
}

// track_ keeps the track as given, which may be a parameter track, while the picker and the track
// panel get its main track. The object panels and the layout follow through posts, so several
// changes in a row need not each refresh them at once.
void TrackInspector::SetTrack(Track* track) {
  if (track == GetTrack()) return;
  StoreRackScroll();
  track_.Set(track);
  picker_.SetTrack(InspectorMainTrack(track));
  // Drops the former track and its chain host together, before the new ones are connected.
  panelReceiver_.DisconnectFromAll();
  if (track != nullptr) {
    panelReceiver_.ConnectTo(track->Changed);
    // The track whose mapping or preset the panels show may be up the chain.
    for (Track* t = track->GetChainHost(); t != nullptr; t = t->GetChainHost())
      if (t->GetDeviceMap() != nullptr || t->GetPreset() != nullptr) {
        // Only the nearest host with a map or preset is followed; the walk stops there.
        panelReceiver_.ConnectTo(t->Changed);
        break;
      }
  }
  trackPanel_.SetTrack(InspectorMainTrack(track));
  panelReceiver_.Post();
  layoutReceiver_.Post();
}

// Gives each object panel the track and the object found for it, or null for both when there is no
// track. One shared lock spans all the lookups, so the four panels show the same state of the
// project.
void TrackInspector::RefreshPanels() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Track* t = GetTrack();
  ConnectInstanceSignals(hold, t);
  ObjectPanel(InspectorPanelKind::kDevice).SetTrack(hold, t, t != nullptr ? t->FindDeviceMap() : nullptr);
  ObjectPanel(InspectorPanelKind::kPreset).SetTrack(hold, t, t != nullptr ? t->FindPreset() : nullptr);
  ObjectPanel(InspectorPanelKind::kParameter).SetTrack(hold, t, t != nullptr ? t->GetParameter() : nullptr);
  ObjectPanel(InspectorPanelKind::kInput).SetTrack(hold, t, t != nullptr ? t->FindInputMap() : nullptr);
}

// Pending posts are cancelled along with the connections, so a signal from the former instance
// cannot arrive after the switch. Both receivers stay unconnected when the track has no device
// map, the lookup hook is not set or no instance is found.
void TrackInspector::ConnectInstanceSignals(LockToken& token, Track* track) {
  for (SignalCallback* receiver : {&editorChangedReceiver_, &programNamesReceiver_}) {
    receiver->DisconnectFromAll();
    receiver->CancelPending();
  }
  const DatabaseObject* map = track != nullptr ? track->GetDeviceMap() : nullptr;
  const auto& find = TheTrackMenuHooks().findInstance;
  if (map == nullptr || map->GetType() != ObjectType::DeviceMap || !find) return;
  if (HostedDevice* instance = find(token, *track)) {
    editorChangedReceiver_.ConnectTo(instance->EditorChanged);
    programNamesReceiver_.ConnectTo(instance->ProgramNamesChanged);
  }
}

void TrackInspector::RefreshEditorButton() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  ObjectPanel(InspectorPanelKind::kDevice).UpdateEditorButton(hold, GetTrack());
}

bool TrackInspector::BuildPanelMenu(MenuBuilder& menu, InspectorPanelKind kind) const {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  return BuildInspectorPanelMenu(menu, hold, kind, GetTrack());
}

// Choosing the section that is already expanded closes it by expanding the input section instead;
// if that is the input section itself, it stays open. An index past the end is ignored.
void TrackInspector::ExpandSection(std::size_t index) {
  if (index >= sections_.size()) return;
  if (index == expanded_) index = kInputSection;
  SectionPanel(index).SetVisible(true);
  const Rect page = RectRef();
  const InspectorSectionPlan plan = PlanInspectorSections(page.width, page.height, layout_.listsTop, RowHeight(),
                                                          ButtonSize() * 5 / 18, index);
  // Without the callback, movement is animated.
  const bool animate = !services_.animations || services_.animations();
  // Section 0 is left where it is, and of the others only those whose top edge changes are moved.
  for (std::size_t i = 1; i < sections_.size(); ++i) {
    if (sections_[i].GetRect().y == plan.views[i].y) continue;
    if (animate)
      sections_[i].AnimateRect(plan.views[i], kExpandMs);
    else
      sections_[i].SetRect(plan.views[i]);
  }
  // Stored before the focus moves, and read by the next LayoutSections, which plans with the same
  // expanded section.
  expanded_ = index;
  FocusSection(index);
}

// With the focus inside the inspector, the keyboard focus goes to the innermost focus child of the
// panel. Otherwise only the focus chain is prepared and the focus is not taken from elsewhere.
void TrackInspector::FocusSection(std::size_t index) {
  Widget* panel = &SectionPanel(index);
  if (!IsFocused()) {
    // The panel becomes the focus child along the chain, for when the
    // inspector gets the focus.
    for (Widget* w = panel; w != this && w->Parent() != nullptr; w = w->Parent()) w->Parent()->SetFocusChild(w);
    return;
  }
  Widget* deepest = panel;
  while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
  deepest->SetFocus();
}

// Returns false when the lists are hidden, or when the section was already expanded with the focus
// in the inspector; the caller can tell from this that nothing new was selected. An index outside
// the sections just puts the focus back on the innermost focus child and returns true.
bool TrackInspector::SelectSection(int index) {
  // Queued work is done now, panels before layout, because the checks below read layout_ and the
  // focus goes to panels that have to be up to date.
  if (panelReceiver_.IsQueued()) {
    panelReceiver_.CancelPending();
    RefreshPanels();
  }
  if (layoutReceiver_.IsQueued()) {
    layoutReceiver_.CancelPending();
    LayoutAndRepaint();
  }
  if (!layout_.listsShown) return false;
  if (index < 0 || index >= static_cast<int>(sections_.size())) {
    Widget* deepest = this;
    while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
    deepest->SetFocus();
    return true;
  }
  const auto section = static_cast<std::size_t>(index);
  // Taken before expanding and focusing, since those change both conditions.
  const bool again = section == expanded_ && IsFocused();
  // ExpandSection is not called for the expanded section, as it would close it.
  if (section != expanded_) ExpandSection(section);
  Widget* deepest = &SectionPanel(section);
  while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
  deepest->SetFocus();
  return !again;
}

// Showing fetches the current focus track and connects the signals. Hiding lets go of the track,
// then disconnects everything, so a hidden inspector neither holds the track nor reacts to it.
void TrackInspector::OnShown(bool shown) {
  if (shown) {
    FollowFocusTrack();
    ConnectEditorSignals();
    if (services_.appearanceChanged != nullptr) {
      layoutReceiver_.ConnectTo(*services_.appearanceChanged);
      colorReceiver_.ConnectTo(*services_.appearanceChanged);
    }
    colorReceiver_.Post();
    layoutReceiver_.Post();
    return;
  }
  const bool hadTrack = GetTrack() != nullptr;
  SetTrack(nullptr);
  // The object panels let go of the track and its objects at once.
  if (hadTrack) RefreshPanels();
  // Comes after SetTrack(nullptr), which posts to the panel and layout receivers; these posts have
  // to be cancelled as well.
  for (SignalCallback* receiver : {&panelReceiver_, &editorChangedReceiver_, &programNamesReceiver_, &colorReceiver_}) {
    receiver->DisconnectFromAll();
    receiver->CancelPending();
  }
  focusReceiver_.DisconnectFromAll();
  focusReceiver_.CancelPending();
  layoutReceiver_.DisconnectFromAll();
  layoutReceiver_.CancelPending();
}

void TrackInspector::UpdatePickerToggleImages() {
  // The image is a square as high as a line of the toggle font, at least 1 pixel.
  const std::int32_t size = std::max<std::int32_t>(MeasureWrappedTextIn(services_.font, L"Ag", 0).height, 1);
  if (size == pickerToggleSize_) return;
  pickerToggleSize_ = size;
  const ColorValue text = ResolveThemeColor(ThemeColorRef(ThemePalette::kText));
  // A fade of 128 scales the alpha by 127/256.
  pickerToggleOn_.SetSource(kImageColorPickerToggle, {size, size}, 1.0f, 0, text);
  pickerToggleOff_.SetSource(kImageColorPickerToggle, {size, size}, 1.0f, 128, text);
  ButtonControl& toggle = toggles_[0];
  toggle.image = &pickerToggleOff_;
  toggle.highlightImage = &pickerToggleOn_;
  toggle.ClearImages();
}

void TrackInspector::LayoutAndRepaint() {
  Layout();
  InvalidateAll();
}

// The rack and the object panels take the new colours at once; the track panel's buttons get
// theirs by a posted refresh, and only if the panel is shown.
void TrackInspector::ApplyColorSetup() {
  rackPane_.InvalidateAll();
  {
    ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
    rack_.ApplyColorSetup(hold);
  }
  for (InspectorObjectPanel& panel : objectPanels_) panel.ApplyColors();
  if (trackPanel_.IsShown()) trackPanel_.PostButtonRefresh();
}

// Measures first, plans the whole page, then places the parts. The picker, the rack pane and the
// sections are hidden by detaching them from the page and shown by attaching them again, so a
// layout may run in any state.
void TrackInspector::Layout() {
  const std::int32_t b = ButtonSize();
  std::array<std::int32_t, 4> labels{};
  for (std::size_t i = 1; i < labels.size(); ++i) labels[i] = TextWidth(kToggleLabels[i]);
  const bool hasTrack = GetTrack() != nullptr;
  const Rect page = RectRef();
  // The rack lays its rows out for the page's width first: its height
  // follows from them.
  if (hasTrack && settings_.showRack && rack_.View() != nullptr) {
    // The pane's bar, when it shows one, takes its width from the rack.
    const std::int32_t bar = rackPane_.ScrollFlags() != 0 ? rackPane_.RectRef().width - rackPane_.Viewport().RectRef().width : 0;
    // With a pane 300 wide and a viewport of 284 the bar takes 16, so on a page of 300 the rack is
    // laid out for 284. An unchanged width needs no new layout.
    if (rack_.RectRef().width != page.width - bar) LayOutRack(page.width - bar);
  }
  UpdatePickerToggleImages();
  layout_ = PlanTrackInspector({page.width, page.height}, b, labels, hasTrack, rack_.ContentHeight(), settings_);
  topBar_.SetRect(layout_.topBar);
  const std::int32_t g = b * 5 / 18;
  // The second rectangle reaches from the bar's left edge to one gap past the button, over the
  // bar's full height.
  options_.SetFaceRect(layout_.optionsButton, {0, 0, layout_.optionsButton.Right() + g, layout_.topBar.height});
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    // The second rectangle is one pixel wider on each side: a face at x 40 with width 50 gives x
    // 39 and width 52.
    const Rect face = layout_.toggles[i];
    toggles_[i].SetFaceRect(face, {face.x - 1, 0, face.width + 2, layout_.topBar.height});
  }
  if (layout_.pickerShown) {
    if (picker_.Parent() != this) picker_.SetParent(this);
    picker_.SetRect(layout_.picker);
  } else if (picker_.Parent() != nullptr) {
    picker_.Detach();
  }
  if (layout_.rackShown) {
    if (rackPane_.Parent() != this) rackPane_.SetParent(this);
    rackPane_.SetRect(layout_.rack);
    // A bar only while the rack is taller than its place.
    const std::int32_t content = rack_.ContentHeight();
    // Set before the viewport is measured, because the bar appearing or going away changes the
    // width left for the rack, which is then laid out again below.
    rackPane_.SetScrollDirections(content > layout_.rack.height ? ScrollPane::kScrollVertically : 0);
    const std::int32_t width = rackPane_.Viewport().RectRef().width;
    if (width > 0 && rack_.RectRef().width != width && rack_.View() != nullptr) LayOutRack(width);
    // The rack grows with its rows and embedded editors.
    rack_.SetSize(rack_.RectRef().width, rack_.ContentHeight());
    rackPane_.SetContentSize(rack_.RectRef().width, rack_.ContentHeight());
    // Follows SetContentSize, so that the offset is applied to the rack's final height.
    RestoreRackScroll();
  } else if (rackPane_.Parent() != nullptr) {
    rackPane_.Detach();
  }
  LayoutSections();
}

// The metrics must be in place before the layout, and the height is read after it, as it results
// from the rows.
void TrackInspector::LayOutRack(std::int32_t width) {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  RackMetrics metrics;
  metrics.buttonSize = ButtonSize();
  rack_.SetMetrics(metrics);
  rack_.Layout(hold, width);
  rack_.SetSize(width, rack_.ContentHeight());
}

// Writes to the track whose offset the pane is showing, which is scrollTrack_ and not necessarily
// the current track_. The lock is exclusive because the track is changed.
void TrackInspector::StoreRackScroll() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Exclusive);
  if (auto* kept = static_cast<Track*>(scrollTrack_.Get())) kept->SetRackScrollOffset(hold, rackPane_.ScrollOffset().y);
}

// Acts only when the main track differs from the one the pane shows, so repeated layouts keep the
// user's scroll position. Moving between a track and its parameter tracks keeps it too, and
// without a track the offset becomes 0.
void TrackInspector::RestoreRackScroll() {
  ProjectLockGuard hold(ProjectLockGuard::Mode::Shared);
  Track* main = InspectorMainTrack(GetTrack());
  if (main == scrollTrack_.Get()) return;
  scrollTrack_.Set(main);
  rackPane_.SetScrollOffset(0, main != nullptr ? main->RackScrollOffset() : 0);
}

void TrackInspector::LayoutSections() {
  if (!layout_.listsShown) {
    // The other sections are nested in this one, so detaching it removes them all.
    if (sections_[0].Parent() != nullptr) sections_[0].Detach();
    return;
  }
  if (sections_[0].Parent() != this) {
    sections_[0].SetParent(this);
    // Done only on attaching, so a plain layout does not touch the page's focus child.
    SetFocusChild(&sections_[0]);
  }
  const Rect page = RectRef();
  const std::int32_t r = RowHeight();
  const std::int32_t g = ButtonSize() * 5 / 18;
  const InspectorSectionPlan plan = PlanInspectorSections(page.width, page.height, layout_.listsTop, r, g, expanded_);
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    InspectorSectionView& view = sections_[i];
    view.SetMetrics(r, g);
    if (view.GetRect() != plan.views[i]) {
      view.SetRect(plan.views[i]);
      view.InvalidateAll();
    }
    // The panels all get the same two rectangles, since each lies within its own section view. The
    // first runs from the top of the header to the bottom of the content: with the header at 0 and
    // the content ending at 400, it is 400 high.
    SectionPanel(i).SetRects({plan.header.x, plan.header.y, plan.header.width, plan.content.Bottom() - plan.header.y},
                             plan.content);
  }
}

bool TrackInspector::HandleEvent(WidgetEvent& event) {
  if (event.code == kEventMetricsChanged) {
    // The button size or the fonts changed: everything moves; the
    // children hear of it too.
    layoutReceiver_.Post();
    return false;
  }
  // Presses are consumed without any effect; the action waits for the click.
  if (event.code == kButtonPress || event.code == kButtonRightPress) return true;
  if (event.code != kButtonClick && event.code != kButtonRightClick) return false;
  auto* sender = reinterpret_cast<Widget*>(event.data1);
  if (sender == nullptr) return false;
  if (event.code == kButtonClick && sender == &options_) {
    ShowOptionsMenu();
    return true;
  }
  for (std::size_t i = 0; i < toggles_.size(); ++i) {
    if (sender != &toggles_[i]) continue;
    // Requires the four command ids to be consecutive and in the order of the toggles: the third
    // toggle sends the first id plus 2. A right click on a toggle is consumed and does nothing.
    if (event.code == kButtonClick) ApplyOption(static_cast<int>(text_id::cmd_inspector_showcolorpicker + i));
    return true;
  }
  for (std::size_t i = 0; i < sections_.size(); ++i) {
    // A left click expands the section, a right click opens its menu. For the track section that
    // needs an editor and a track, but the click counts as handled even without them.
    if (sender != &SectionPanel(i).Button()) continue;
    if (event.code == kButtonClick)
      ExpandSection(i);
    else if (i != kTrackSection)
      objectPanels_[i - 1].ShowPanelMenu();
    else if (editor_ != nullptr && GetTrack() != nullptr)
      TrackMenu::Show(*editor_, {event.x, event.y}, nullptr, track_, TrackMenu::kTrackList);
    return true;
  }
  return false;
}

Track* TrackInspector::GetTrack() const { return static_cast<Track*>(track_.Get()); }

// Tab moves the focus to the editor, backwards with Shift. Combinations with Ctrl or Alt, repeats
// and releases are not treated as Tab and go on to the editor like other keys.
bool TrackInspector::OnKey(int virtualKey, int keyFlags) {
  constexpr int kTabKey = 0x09;
  if (virtualKey == kTabKey && (keyFlags & (kKeyCtrl | kKeyAlt | kKeyRepeat | kKeyReleased)) == 0) {
    FocusEditor((keyFlags & kKeyShift) == 0);
    return true;
  }
  if (editor_ == nullptr) return false;
  // The editor's focused pane first, then the widgets above it up to the
  // editor itself, as if the editor had the keyboard focus.
  Widget* focused = editor_;
  while (focused->FocusChild() != nullptr) focused = focused->FocusChild();
  for (Widget* w = focused; w != nullptr; w = w->Parent()) {
    if (w->OnKey(virtualKey, keyFlags)) return true;
    // The walk ends at the editor, so the key does not reach the widgets above it.
    if (w == editor_) break;
  }
  return false;
}

// Without an editor the focus goes to the innermost focus child of the frame's current page, or
// stays where it is if there is no page.
void TrackInspector::FocusEditor(bool forward) {
  if (editor_ == nullptr) {
    // The frame's current page takes it back.
    Widget* deepest = services_.currentPage ? services_.currentPage() : nullptr;
    if (deepest == nullptr) return;
    while (deepest->FocusChild() != nullptr) deepest = deepest->FocusChild();
    deepest->SetFocus();
    return;
  }
  // The editor's regions are offered the focus from the first (backwards:
  // from the last) until one takes it.
  const auto& regions = editor_->GetRegions();
  const auto count = static_cast<std::ptrdiff_t>(regions.size());
  // With three regions the order is 0, 1, 2 forwards and 2, 1, 0 backwards.
  for (std::ptrdiff_t i = 0; i < count; ++i)
    if (regions[static_cast<std::size_t>(forward ? i : count - 1 - i)]->TakeFocus()) return;
  // Reached when no region took the focus, or there are none.
  editor_->SetFocus();
}
