#pragma once
// The pieces the track menu is built from, shared by its builder files.

#include <string>
#include <vector>

#include "core/project_lock.h"
#include "editor/trackmenu/track_menu.h"

class DeviceDefinition;
class EditorView;
class HostedDevice;
class MenuBuilder;
class ObjectRef;
class Track;

namespace track_menu_parts {

// Opens a block at the next free id; Close ends it after the items listed.
class BlockMaker {
 public:
  BlockMaker(std::vector<TrackMenuBlock>& blocks, int firstFree) : blocks_(blocks), next_(firstFree) {}
  // The block stays valid until the next Open.
  TrackMenuBlock& Open(TrackMenuBlock::Kind kind) {
    blocks_.push_back({kind, next_, next_, {}});
    return blocks_.back();
  }
  void Close(TrackMenuBlock& block) {
    block.end = block.first + int(block.ids.size());
    next_ = block.end;
  }

 private:
  std::vector<TrackMenuBlock>& blocks_;
  int next_;
};

// Where a chain's fader or meter can stand, seen from its chain end: after
// the sends (the bus tracks just above the end, if any) and after the
// effects (the topmost other track of the chain, or the end itself).
struct ChainStages {
  Track* sends = nullptr;
  Track* effects = nullptr;
};
ChainStages StagesOf(Track& chainEnd);

// The track `index` steps down the chain from the chain top; none past the
// chain end.
Track* ChainEntry(Track& track, int index);

// The Fader, Meter and Bounce sub-menus of a chain's end.
void AddFaderMeterAndBounce(MenuBuilder& menu, const LockToken& token, Track& track, BlockMaker& blocks);

// Rack menus: an effect track's places among its chain's effect tracks
// ("Above: {}", its own "Move: {}" greyed, "Below: {}"); the ids are the
// signed steps to each place.
void AddMoveInChain(MenuBuilder& menu, Track& track, BlockMaker& blocks);
// The full menu's "Move" sub-menu: the places among the siblings of the
// track's chain top ("Before: {}", "Move: {}" greyed, "After: {}", group
// and composite siblings marked) and, for a track that is no parameter
// track, "Move to Group" with the arrangement's group-like tracks.
void AddMoveItems(MenuBuilder& menu, Track& track, BlockMaker& blocks);
void AddMoveToNewGroup(MenuBuilder& menu, const std::vector<Track*>& siblings, int own, BlockMaker& blocks);
// Carries out a move block's item (its id from the block's list); takes
// the lock itself.
void ExecuteMoveChoice(ObjectRef& track, const TrackMenuBlock& block, std::int32_t id);
// Gathers the track's chain top and its siblings up to the one of the
// track index into a new group (asking for the group's properties).
void ExecuteMoveToNewGroup(ObjectRef& track, std::int32_t lastIndex);

// The "Clipboard" sub-menu (cut, copy, and what the clipboard's tracks
// can become here) and the "Templates" sub-menu (the track templates for
// a new track, a replaced or an inserted effect chain, and saving the
// track as a template), for a track that is neither a parameter track nor
// in the master output's chain.
void AddClipboardAndTemplates(MenuBuilder& menu, Track& track, BlockMaker& blocks);
// Applies the template at the list position as the block's list says;
// takes the lock itself.
void ExecuteTemplateChoice(ObjectRef& track, const TrackMenuBlock& block, std::int32_t position);
// 33025-33030: the track as a template of the command's kind.
void SaveAsTemplate(ObjectRef& track, int command);

// 33014: a new track beside the track's chain (under the chain end for a
// top-level chain) takes every event of the chain's bounce track, named
// after the first one's sound, as one undo step; it becomes the focus
// track. None without bounced events. The token holds the lock
// exclusively.
Track* MoveBouncedAudio(LockToken& token, Track& track);

// The device track of a track: the first one from it up through its chain
// hosts with a device mapping; the loaded plug-in of that track (none
// while it is not loaded), and the track when asked.
Track* DeviceTrackOf(Track& track);
HostedDevice* InstanceOf(LockToken& token, Track& track, Track** deviceTrack = nullptr);
// Queues an error message for the user (nothing without the program).
void QueueError(const std::wstring& text);

// 32981: a program or bank file into the track's plug-in, when the track
// plays a plug-in state preset; a file that is no valid preset file is
// reported. 32982, 32983: the plug-in's current program, or its bank,
// into a file. The caller holds no lock.
void LoadPluginPresetFile(ObjectRef& track);
void SavePluginPresetFile(ObjectRef& track, bool bank);
// 32985: the plug-in's current settings into the device track's preset.
// The token holds the lock exclusively.
void StorePluginSettings(LockToken& token, Track& track);

// 32986, 32987: the plug-in's current program, or its bank with an entry
// per program, as a new library preset of its definition, which the device
// track then plays. 32988: program and bank files the user picks as library
// presets, with one message for the files that are no valid preset files.
// 32989: a library preset of every program of the plug-in, its program
// selected again afterwards, under the busy cursor. 32990: the plug-in's
// program names read anew and the definition's program entries rebuilt
// from them. The caller holds no lock.
void NewLibraryPreset(ObjectRef& track, bool bank);
void ImportLibraryPresets(ObjectRef& track);
void CreatePresetsForAllPrograms(ObjectRef& track);
void UpdateProgramsList(ObjectRef& track);

// 32964, 32966, 32967: a new track after the arrangement's last, as the
// last child of the track's chain end, or before its chain top, added
// once the user confirmed its properties (at once without the program's
// properties dialog); 32964 without a track adds to the view's edited
// arrangement. The caller holds no lock.
void AddNewTrack(EditorView& view, ObjectRef& track, int command);

// The definition of the device track: the first track up the chain of
// hosts with a device mapping.
DeviceDefinition* DeviceDefinitionOf(Track& track);
// 33043-33046 and 33048-33167: a parameter of the command's MIDI message
// (controller number = command - 33048), or for polyphonic pressure a
// folder of one per note, at the end of the definition's "MIDI
// Parameters" folder. The token holds the lock exclusively.
void NewMidiParameter(LockToken& token, Track& track, int command);
// 33047: a SysEx parameter, added to that folder once the user confirmed
// its properties (at once without the program's dialog). The caller holds
// no lock.
void NewSysExParameter(ObjectRef& track);

}  // namespace track_menu_parts
