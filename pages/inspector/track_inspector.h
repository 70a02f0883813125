#pragma once
// The track inspector of a project window's Inspector page and of the
// floating inspector windows: the focus track of the linked editor with its
// colour and its rack. From the top: a bar with the options button and four
// show/hide toggles, the colour picker and the rack. It keeps its keys in
// the page's section.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "editor/objects/object_commands.h"
#include "gui/controls/button_control.h"
#include "gui/geometry/rect.h"
#include "gui/scrolling/scroll_pane.h"
#include "gui/widgets/widget.h"
#include "pages/inspector/color_picker.h"
#include "pages/inspector/inspector_object_panel.h"
#include "pages/inspector/inspector_sections.h"
#include "pages/inspector/inspector_track_panel.h"
#include "pages/inspector/track_inspector_settings.h"
#include "regions/rack/inspector_rack_view.h"

class DragHelper;
class EditorView;
class Font;
class IniFile;
class MenuBuilder;
class Track;
struct ColorSetup;

// What an inspector reaches of the program.
struct TrackInspectorServices {
  std::function<std::int32_t()> buttonSize;
  // The normal font and text widths in it (none: the toolkit's default and
  // an estimate).
  const Font* font = nullptr;
  std::function<std::int32_t(std::wstring_view text)> textWidth;
  // A text's width and height in the small font (none: an estimate).
  std::function<PixelSize(std::wstring_view text)> smallTextSize;
  // The colour setup the picker's setup targets change, and what re-applies
  // the appearance afterwards.
  ColorSetup* colors = nullptr;
  std::function<void()> colorsChanged;
  // Emitted after the colours or the button size changed.
  Signal* appearanceChanged = nullptr;
  // Whether the sections move to their places in 300 ms (none: they do).
  std::function<bool()> animations;
  // The question before the object lists delete, and the objects' property
  // dialogs (none: those commands do nothing).
  ObjectQuestion askDelete;
  ObjectPropertiesEditor editProperties;
  // What the frame shows in its centre, which Tab gives the focus to while
  // no editor is attached (none: Tab does nothing then).
  std::function<Widget*()> currentPage;
  // What carries objects dragged out of the lists (none: no drags out).
  DragHelper* drag = nullptr;
  // The application's heartbeat and the milliseconds of the system timer,
  // for the fade-in of a header's name after its object's activity (none:
  // names do not fade).
  Signal* tick = nullptr;
  std::function<std::uint32_t()> milliseconds;
};

// The inspected track's main track: a parameter track's owner, then the
// topmost of its lane parents.
Track* InspectorMainTrack(Track* track);

// The inspector's parts as one layout pass places them.
struct TrackInspectorLayout {
  Rect topBar, optionsButton;
  std::array<Rect, 4> toggles{};  // face rectangles: picker, rack, editors, lists
  bool pickerShown = false;
  Rect picker;
  bool rackShown = false;
  Rect rack;
  // The accordion of sections, from listsTop to the page's bottom.
  bool listsShown = false;
  std::int32_t listsTop = 0;
};

// The layout for a page of the size: B the button size, the toggles' label
// widths, whether a track is set and the rack's content height.
TrackInspectorLayout PlanTrackInspector(PixelSize page, std::int32_t buttonSize,
                                        const std::array<std::int32_t, 4>& labelWidths, bool hasTrack,
                                        std::int32_t rackContentHeight, const TrackInspectorSettings& settings);

class TrackInspector : public Widget {
 public:
  static constexpr std::int32_t kElementId = 0x1001F;  // inspector.page
  static constexpr std::int8_t kFocusPriority = 13;
  static constexpr std::int8_t kLayoutPriority = 11;
  static constexpr std::int8_t kPanelPriority = 12;
  static constexpr int kExpandMs = 300;
  // The sections of the accordion, top to bottom.
  enum Section : std::size_t { kTrackSection = 0, kDeviceSection, kPresetSection, kParameterSection, kInputSection };

  explicit TrackInspector(TrackInspectorServices services = {});
  ~TrackInspector() override;

  void LoadSettings(IniFile& setup, std::string_view section);
  void SaveSettings(IniFile& setup, std::string_view section) const;
  const TrackInspectorSettings& Settings() const { return settings_; }

  // Attaches the editor whose arrangement's focus track the inspector shows
  // (none: no track). The caller detaches an editor before it goes.
  void SetEditor(EditorView* view);
  EditorView* Editor() const { return editor_; }
  void SetTrack(Track* track);
  Track* GetTrack() const;

  void SetShowColorPicker(bool on);
  void SetShowRack(bool on);
  void SetShowEditors(bool on);
  void SetShowLists(bool on);
  void SetControlType(RackControlType type);
  // Runs an options-menu command.
  void ApplyOption(int commandId);

  // Expands the section; the expanded one's header closes it by opening
  // the Input section instead.
  void ExpandSection(std::size_t index);
  // Expands section 0..4 and gives the inspector the keyboard focus (any
  // other index only focuses it). False when the sections are not on show,
  // or when the section was already expanded and the inspector had the
  // focus (the frame then closes the Inspector page).
  bool SelectSection(int index);
  std::size_t ExpandedSection() const { return expanded_; }
  // Shows the current track in the four object panels.
  void RefreshPanels();
  // The menu of an object panel for the current track; false (nothing
  // built) without a track.
  bool BuildPanelMenu(MenuBuilder& menu, InspectorPanelKind kind) const;

  std::int32_t ButtonSize() const;
  std::int32_t TextWidth(std::wstring_view text) const;
  // A knob that shows the text in the small font.
  PixelSize KnobTextSize(std::wstring_view text) const;
  const ::Font* TextFont() const { return services_.font; }
  const TrackInspectorServices& Services() const { return services_; }
  // Where the section headers show their object: the width of "Device:"
  // and a gap.
  std::int32_t LabelColumnWidth() const;

  InspectorSectionView& SectionView(std::size_t index) { return sections_[index]; }
  DropDownSelector& SectionPanel(std::size_t index);
  InspectorTrackPanel& TrackPanel() { return trackPanel_; }
  InspectorObjectPanel& ObjectPanel(InspectorPanelKind kind) { return objectPanels_[static_cast<std::size_t>(kind)]; }
  ColorPicker& Picker() { return picker_; }
  InspectorRackView& Rack() { return rack_; }
  const InspectorRackView& Rack() const { return rack_; }
  // The pane the rack scrolls in; each main track keeps its own position.
  ScrollPane& RackPane() { return rackPane_; }
  ButtonControl& OptionsButton() { return options_; }
  ButtonControl& Toggle(int index) { return toggles_[static_cast<std::size_t>(index)]; }
  const TrackInspectorLayout& Placed() const { return layout_; }

  // The band below the rack while the lists are shown: a drag there sets
  // RackHeight (at least 50), a right press during it puts it back.
  Rect RackGrip() const;
  bool IsDraggingRackHeight() const { return rackDrag_.active; }

  void OnShown(bool shown) override;
  void OnResized() override { Layout(); }
  bool OnLeftDown(WidgetEvent& event) override;
  // The up-down cursor over the rack's grip and during its drag, the arrow
  // elsewhere.
  bool UpdateCursor(Point point) override;
  bool OnMouseMove(WidgetEvent& event) override;
  bool OnLeftUp(WidgetEvent& event) override;
  bool OnRightDown(WidgetEvent& event) override;
  void OnCaptureLost() override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;
  // Tab gives the keyboard focus to the attached editor; every other key
  // goes to the editor's focused pane and the widgets above it up to the
  // editor (none handled without an editor).
  bool OnKey(int virtualKey, int keyFlags) override;

 private:
  static void FocusThunk(void* self) { static_cast<TrackInspector*>(self)->FollowFocusTrack(); }
  static void LayoutThunk(void* self) { static_cast<TrackInspector*>(self)->LayoutAndRepaint(); }
  static void RackSizeThunk(void* self) { static_cast<TrackInspector*>(self)->layoutReceiver_.Post(); }
  static void PanelThunk(void* self) { static_cast<TrackInspector*>(self)->RefreshPanels(); }
  static void ColorThunk(void* self) { static_cast<TrackInspector*>(self)->ApplyColorSetup(); }
  static void EditorChangedThunk(void* self) { static_cast<TrackInspector*>(self)->RefreshEditorButton(); }
  static void ProgramNamesThunk(void* self) {
    InspectorObjectPanel& presets = static_cast<TrackInspector*>(self)->ObjectPanel(InspectorPanelKind::kPreset);
    presets.List().InvalidateAll();
    presets.Button().InvalidateAll();
  }

  void Layout();
  void LayoutSections();
  std::int32_t RowHeight() const;
  // Gives the panel's deepest focus child the keyboard focus.
  void FocusSection(std::size_t index);
  void LayoutAndRepaint();
  // The rack and the panels' buttons take the colour setup again.
  void ApplyColorSetup();
  void FollowFocusTrack();
  // Tab: the editor's first region that takes the focus (Shift: its last);
  // without an editor, the frame's current page.
  void FocusEditor(bool forward);
  void RefreshEditorButton();
  // Follows the editor and the program names of the track's plug-in.
  void ConnectInstanceSignals(LockToken& token, Track* track);
  void ConnectEditorSignals();
  void UpdateToggles();
  void ApplyRackOptions();
  void ShowOptionsMenu();
  // The colour-picker toggle's two images at the text height: half
  // transparent while off, opaque while on.
  void UpdatePickerToggleImages();
  // The rack pane's position for the main track on show, kept in that
  // track for when it comes back; then the pane shows the new main track's.
  void StoreRackScroll();
  void RestoreRackScroll();
  // The rack's rows for the width, at the inspector's button size.
  void LayOutRack(std::int32_t width);

  TrackInspectorServices services_;
  TrackInspectorSettings settings_;
  Widget topBar_;
  ButtonControl options_;
  std::array<ButtonControl, 4> toggles_;
  Bitmap pickerToggleOff_;
  Bitmap pickerToggleOn_;
  std::int32_t pickerToggleSize_ = 0;
  ColorPicker picker_;
  ScrollPane rackPane_;
  InspectorRackView rack_;
  std::array<InspectorSectionView, kInspectorSectionCount> sections_;
  InspectorTrackPanel trackPanel_;
  std::array<InspectorObjectPanel, 4> objectPanels_;
  std::size_t expanded_ = kTrackSection;
  struct RackHeightDrag {
    bool active = false;
    std::int32_t pressY = 0;
    std::int32_t heightAtPress = 0;
    std::int32_t paneAtPress = 0;
  };
  RackHeightDrag rackDrag_;
  TrackInspectorLayout layout_;
  EditorView* editor_ = nullptr;
  ObjectRef arrangement_;
  ObjectRef track_;
  ObjectRef scrollTrack_;
  SignalCallback focusReceiver_{this, &FocusThunk};
  SignalCallback layoutReceiver_{this, &LayoutThunk};
  SignalCallback panelReceiver_{this, &PanelThunk};
  SignalCallback editorChangedReceiver_{this, &EditorChangedThunk};
  SignalCallback programNamesReceiver_{this, &ProgramNamesThunk};
  SignalCallback colorReceiver_{this, &ColorThunk};
};

// The inspector above a widget (the widget itself included); none without one.
TrackInspector* FindTrackInspector(Widget* widget);
