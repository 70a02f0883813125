#pragma once
// An object section of the track inspector: the Device, Preset, Parameter
// or Input panel. Its header strip shows "Device:" (and so on) with the
// object assigned to the inspected track, faded when the track only
// inherits it from a track up its chain; its body holds a menu button,
// the bypass button (Device and Input) and the list of the objects that can
// be assigned. Enter or a double click assigns the selected object to the
// track as one undo step.

#include <cstdint>
#include <string>

#include "core/refs/object_ref.h"
#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/dropdown/drop_down_selector.h"
#include "gui/views/object_list_view.h"
#include "pages/inspector/inspector_list_root.h"

class Track;
class TrackInspector;
class InspectorObjectPanel;

// The panel's list: the objects its kind accepts, the assigned one marked.
class InspectorObjectList : public ObjectListView {
 public:
  explicit InspectorObjectList(InspectorObjectPanel& panel) : panel_(panel) {}
  // Tells the panel (through the signal queue), for its pin.
  void OnCurrentObjectChanged() override;
  bool IncludeObject(const LockToken& token, DatabaseObject* object) override;
  // Presets and parameters by the names the track's plug-in gives them.
  std::wstring GetRowText(const LockToken& token, DatabaseObject* object) override;
  bool OnRowDoubleClick(ObjectRef& object, std::int32_t contentX) override;
  // The assign menu of the selected row; a choice goes to the panel, then
  // to the track menu's commands.
  bool ShowContextMenu(Point point) override;

 private:
  InspectorObjectPanel& panel_;
};

class InspectorObjectPanel : public DropDownSelector {
 public:
  static constexpr int kAssignCommand = 33039;      // cmd.track.assigndevice
  static constexpr int kAutoInputCommand = 33038;   // cmd.track.assigninputAuto
  static constexpr int kDeleteCommand = 32820;       // cmd.objectlist.delete
  static constexpr int kNewInstanceCommand = 32829;  // cmd.objectlist.cloneinstance
  static constexpr int kPropertiesCommand = 32843;   // cmd.objectlist.properties

  InspectorObjectPanel();
  ~InspectorObjectPanel() override;

  // The kind sets the ids, the label and the buttons.
  void Configure(InspectorPanelKind kind);
  InspectorPanelKind Kind() const { return kind_; }
  // The header's label: "Device:", "Preset:", "Param:" or "Input:".
  const wchar_t* Label() const;

  // Shows a track and the object assigned to it (either may be none).
  void SetTrack(LockToken& token, Track* track, DatabaseObject* assigned);
  Track* GetTrack() const;
  DatabaseObject* Assigned() const { return static_cast<DatabaseObject*>(assigned_.Get()); }
  // Whether the assigned object is not the track's own of this kind.
  bool IsInherited() const;
  DatabaseObject* ListRoot() const { return static_cast<DatabaseObject*>(root_.Get()); }
  // Where the list's root was narrowed from; a change below it narrows
  // again, keeping the list's selection and scroll position.
  DatabaseObject* WatchedRoot() const { return static_cast<DatabaseObject*>(watchedRoot_.Get()); }
  static constexpr std::int8_t kRootPriority = 11;

  // Assigns the list's current object to the track; `thisTrack` keeps it
  // on the track itself, `move` takes an input map from the other tracks.
  void Assign(bool thisTrack, bool move);
  // The selected input map becomes the arrangement's auto-assigned input,
  // or, when it is one already, stops being it; one undo step.
  void ToggleAutoInput();
  // One more instance of the selected mapping (or of a folder's first
  // mapping), selected in the list.
  void NewInstanceOfSelection();
  // The selected object's property dialog; a preset first takes the
  // running state of the device track's plug-in.
  void EditSelectionProperties();
  // The selected plug-in state presets, after the question.
  void DeleteSelectedPresets();

  // The panel's menu below its menu button; a choice runs as the track
  // menu's command (windows tree; nothing in the host tree).
  void ShowPanelMenu();

  // A command of the list's menu: the panel's own, else the track menu's.
  void RunListCommand(int commandId);

  // Device panel: the editor button is shown for a track whose own mapping
  // is a plug-in or ReWire device with a definition and an instance that
  // did not fail, lit while the instance's editor is open.
  void UpdateEditorButton(LockToken& token, Track* track);
  // The bypass and editor buttons take the mute and edit colours of the
  // colour setup.
  void ApplyColors();
  // Preset panel: Load and Name are shown while the device track's plug-in
  // runs a preset inside a plug-in state preset.
  void UpdatePresetButtons(LockToken& token, Track* track);
  // While the Preset panel's pin is on, each new selection in its list is
  // assigned at once.
  bool IsPinned() const { return pin_.IsHighlighted(); }
  // Parameter panel: the Device and Mixer toggles choose between the
  // device's and the mixer's parameters; the editor-parameters toggle shows
  // the rack and mixer marks of a plug-in's parameters.
  void UpdateParameterButtons(Track* track, const DatabaseObject* assigned);
  bool ListsDeviceParameters() const { return deviceMode_; }
  void ListDeviceParameters(bool deviceMode);
  void OnListSelectionChanged() { pinReceiver_.Post(); }

  InspectorObjectList& List() { return list_; }
  ButtonControl& MenuButton() { return menu_; }
  ButtonControl& BypassButton() { return bypass_; }
  ButtonControl& EditorButton() { return editor_; }
  ButtonControl& PinButton() { return pin_; }
  ButtonControl& LoadButton() { return load_; }
  ButtonControl& NameButton() { return name_; }
  ButtonControl& DeviceToggle() { return deviceToggle_; }
  ButtonControl& MixerToggle() { return mixerToggle_; }
  ButtonControl& EditorParametersToggle() { return editorParameters_; }

  // How far (0..255) the header's name is still faded in after the
  // assigned object's activity; 0 once the second is over.
  int NameFadeIn() const { return nameFadeIn_; }
  bool IsHeaderOnTick() const { return headerOnTick_; }
  // The name a row or the header shows: a preset's or parameter's through
  // the instance loader while the panel has a track (a loaded plug-in's
  // program name), else the object's own.
  std::wstring DisplayNameOf(const LockToken& token, DatabaseObject* object) const;

  void OnShown(bool shown) override;
  // Repaints the panel, for the frame around its focused list.
  void OnFocusChanged(bool focused) override;
  void OnResized() override { Layout(); }
  void Paint(Painter& painter, const Rect& clip) override;
  void PaintOverButton(Painter& painter, DropDownButton& button, const Rect& clip) override;
  bool OnKey(int virtualKey, int keyFlags) override;
  bool HandleEvent(WidgetEvent& event) override;
  bool HandleCommand(int commandId) override;

 private:
  TrackInspector* Inspector() const;
  void Layout();
  void ShowButton(ButtonControl& button, bool shown);
  // The track menu's command for the panel's track, through the editor.
  void RunTrackMenuCommand(int commandId);
  // The assignment itself; `missingReturn` gets a track that now sends to
  // a bus nothing returns.
  void AssignUnderLock(bool thisTrack, bool move, ObjectRef& missingReturn);
  static void PinThunk(void* self) { static_cast<InspectorObjectPanel*>(self)->AssignWhenPinned(); }
  void AssignWhenPinned();
  static void InUseThunk(void* self) { static_cast<InspectorObjectPanel*>(self)->UpdateInUse(); }
  static void RootThunk(void* self) { static_cast<InspectorObjectPanel*>(self)->NarrowRootAgain(); }
  // Follows a new list start: the narrowed root of the new one.
  void WatchRoot(DatabaseObject* root);
  void NarrowRootAgain();
  // The list marks the assigned object (dimmed when inherited) and what
  // else is in use.
  void UpdateMarker();
  // The list's marks of what else is in use, and the signals that change it.
  void UpdateInUse();
  void ConnectInUse(Track* track);
  static void HeaderThunk(void* self) { static_cast<InspectorObjectPanel*>(self)->OnHeaderSignal(); }
  // Repaints the header and steps the name's fade-in: the receiver follows
  // the heartbeat while the fade runs, and the object's mark is cleared
  // when it ends.
  void OnHeaderSignal();
  void UpdateNameFade();
  void LayoutParameterButtons(std::int32_t x, std::int32_t b, std::int32_t g, std::int32_t r);

  InspectorPanelKind kind_ = InspectorPanelKind::kDevice;
  ButtonControl menu_;
  ButtonControl bypass_;
  ButtonControl editor_;
  ButtonControl pin_;
  ButtonControl load_;
  ButtonControl name_;
  ButtonControl deviceToggle_;
  ButtonControl mixerToggle_;
  ButtonControl editorParameters_;
  bool deviceMode_ = true;
  InspectorObjectList list_{*this};
  ObjectRef track_;
  ObjectRef assigned_;
  ObjectRef root_;
  ObjectRef watchedRoot_;
  SignalCallback pinReceiver_{this, &PinThunk};
  SignalCallback rootReceiver_{this, &RootThunk};
  SignalCallback inUseReceiver_{this, &InUseThunk};
  SignalCallback headerReceiver_{this, &HeaderThunk};
  bool headerOnTick_ = false;
  int nameFadeIn_ = 0;
};
