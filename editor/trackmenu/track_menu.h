#pragma once
// The context menu of one track and the commands it carries out. Every
// place that shows a track opens it: the Tracks pane's headers, the track
// strips, the inspector, the mixer strips, the racks and the toolbar's
// track element (the placement says which). The commands run on behalf of
// an editor view and act on the track of a watched reference, doing
// nothing once it is gone.
//
// GUI thread only. The menu is built under the shared project lock and
// shown with no lock held; commands take the lock themselves.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "actions/tracks/track_templates.h"
#include "core/project_lock.h"
#include "gui/geometry/rect.h"

class Arrangement;
class ButtonControl;
class DeviceDefinition;
class EditorView;
class HostedDevice;
class MenuBuilder;
class ObjectRef;
class Preset;
class Parameter;
class Signal;
class Track;
struct TemplateList;

// The menu's own items: each list of objects takes a block of consecutive
// ids [first, end) from kFirstDynamicId on, in the order the menu is built,
// with the object id of each item.
struct TrackMenuBlock {
  enum Kind { kFirstSelector, kPreset, kInput, kParameter, kInsertNewEffect, kMoveInChain, kMoveAmongSiblings, kMoveToGroup, kMoveToNewGroup,
              kInsertTrackTemplate, kReplaceChainTemplate, kInsertChainTemplate, kSetFaderAt, kSetMeterAt, kBounceOutputOf };
  Kind kind;
  int first;
  int end;
  std::vector<std::int32_t> ids;
};

// What the menu asks of the program. Each may be empty (then its item
// does nothing).
struct TrackMenuHooks {
  // Whether the plug-in of a track's device mapping is loaded (the preset
  // commands are greyed without).
  std::function<bool(const Track& track)> instanceLoaded;
  // The track templates' root folder, its placeholders expanded.
  std::function<std::wstring()> trackTemplateFolder;
  // Shows a folder in the system's file explorer; false when it could not.
  std::function<bool(const std::wstring& folder)> exploreFolder;
  // Reads the template folders anew.
  std::function<void()> updateTemplateList;
  // Asks whether all of a plug-in's many parameters should go into the
  // rack (the count given); true for yes.
  std::function<bool(int count)> confirmAllRackParameters;
  // Queues an error message for the user.
  std::function<void(std::wstring_view text)> queueError;
  // The application's track templates (the template items of a block are
  // the list's positions).
  std::function<const TemplateList*()> trackTemplates;
  // Applies the template file to the arrangement at the track; the token
  // holds the lock exclusively.
  std::function<void(LockToken& token, Arrangement& arrangement, Track* track, const std::wstring& path,
                     TemplateMode kind, bool replace)>
      insertTemplate;
  // Saves what the kind says of the track as a template, asking for the
  // file (no lock held).
  std::function<void(TemplateMode kind, const ObjectRef& track)> saveTrackTemplate;
  // The transport's signals for the end of an offline render, finished
  // or cancelled (none without a transport).
  std::function<Signal*()> renderFinished;
  std::function<Signal*()> renderCancelled;
  // The loaded plug-in of a device track (none while it is not loaded).
  std::function<HostedDevice*(LockToken& token, const Track& deviceTrack)> findInstance;
  // Asks for a plug-in preset file: one to load, or a program (bank) file
  // to save, suggested by name; empty when cancelled.
  std::function<std::wstring(bool save, bool bank, const std::wstring& suggestion)> choosePresetFile;
  // Runs the Edit Program Name dialog for the track's plug-in (no lock
  // held).
  std::function<void(ObjectRef& track)> editProgramName;
  // Runs the Parameter Properties dialog of a new parameter that is not
  // attached yet (no lock held); true for OK.
  std::function<bool(Parameter& parameter)> editNewParameter;
  // Queues an information message for the user.
  std::function<void(std::wstring_view text)> queueInformation;
  // Asks for plug-in program and bank files to import; empty when
  // cancelled.
  std::function<std::vector<std::wstring>()> choosePresetFilesToImport;
  // Reads a program or bank file, bounded, into a new unattached library
  // preset (a bank with an entry per program); none for a file that is no
  // valid preset file. The token holds the lock exclusively.
  std::function<Preset*(LockToken& token, const std::wstring& path)> importPresetFile;
  // A bank preset's entries, one per program of the plug-in (exclusive
  // lock).
  std::function<void(LockToken& token, HostedDevice& instance, Preset& bank)> addInstanceProgramEntries;
  // The definition's program entries rebuilt from the plug-in's programs
  // (exclusive lock).
  std::function<void(LockToken& token, HostedDevice& instance, DeviceDefinition& definition)> updateProgramList;
  // A plug-in took a new state from a file.
  std::function<void(HostedDevice& instance)> instanceChanged;
};
TrackMenuHooks& TheTrackMenuHooks() noexcept;
// The program's question for confirmAllRackParameters: a message dialog
// with Yes and No (windows tree; no in the host tree).
bool ConfirmAllRackParameters(int count);

// Export Bounced Audio to Sound File: the sound of the first event on the
// bounce track of the referenced track's chain, into a file the user
// picks (through the editor commands' sound export). With renderFirst, a
// chain without a rendered offline bounce track that plays back is
// rendered first and exported once the render finished; the render then
// leaves no trace in the undo history. GUI thread, no lock held.
void ExportBouncedAudio(const ObjectRef& track, bool renderFirst);

class TrackMenu {
 public:
  // Where the menu is shown.
  enum Placement : int {
    kToolbar = 0,         // a greyed title line first, otherwise as kMixerStrip
    kTrackList = 1,       // Tracks pane, inspector button, track strip, effect editor
    kMixerStrip = 2,
    kStripRack = 3,       // rack rows of a track strip
    kMixerRackEditor = 4, // rack rows of a mixer strip with editor parameters
    kMixerRack = 5,
    kInspectorRackEditor = 6,
    kInspectorRack = 7,
  };
  // The first id of the menu's own items (one above the last command id).
  static constexpr int kFirstDynamicId = 33456;
  // The id of a greyed heading.
  static constexpr int kNoCommand = 0;

  // Shows the menu of the referenced track at the point of the view's
  // window, or below the button when one is given, and carries out the
  // choice (windows tree; nothing in the host tree).
  static void Show(EditorView& view, Point point, ButtonControl* button, ObjectRef& track, int placement);

  // Builds the menu into `menu` under a shared hold, runs it with no lock
  // held (runMenu returns the chosen id, 0 when dismissed) and carries out
  // the choice. A reference without a track builds and runs nothing.
  // Returns the chosen id.
  static int Run(EditorView& view, MenuBuilder& menu, ObjectRef& track, int placement,
                 const std::function<int()>& runMenu);

  // The items of the track's menu for the placement, and the blocks of its
  // own items.
  static void Build(MenuBuilder& menu, const LockToken& token, Track& track, int placement,
                    std::vector<TrackMenuBlock>& blocks);
  // The bounce switches, render and playback items and the bounced audio's
  // commands for the chain's bounce track (none: the items that make one).
  static void AddBounceItems(MenuBuilder& menu, const LockToken& token, const Arrangement* arrangement,
                             const Track* bounce);

  // Carries out a choice of one of the blocks (no lock held); false for an
  // id outside them.
  static bool ExecuteBlockChoice(ObjectRef& track, int chosen, const std::vector<TrackMenuBlock>& blocks);

  // Carries out a command id of the track menu for the referenced track.
  // True for every id of the menu's commands (also when the track is gone
  // and nothing happens), false for any other id.
  static bool Execute(EditorView& view, int command, ObjectRef& track);

  static bool IsRackPlacement(int placement) noexcept { return placement >= kStripRack && placement <= kInspectorRack; }
};
