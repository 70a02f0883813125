// The compiled-in shortcut table: command id (the id of its cmd.* text),
// key code and modifier bits, one row per command.

#include "app/shortcuts/shortcut_map.h"

namespace {

constexpr std::uint32_t kShift = KeyCombination::kShift;
constexpr std::uint32_t kCtrl = KeyCombination::kCtrl;
constexpr std::uint32_t kAlt = KeyCombination::kAlt;

constexpr ShortcutRow kDefaultShortcuts[] = {
    {32775, 115, kAlt},  // cmd.tarvik.exit
    {32911, 'O', kCtrl},  // cmd.start.file.openproject
    {32912, 'S', kCtrl | kShift | kAlt},  // cmd.start.file.saveallchanges
    {32921, 'S', kCtrl},  // cmd.project.file.saveproject
    {32930, 'I', kCtrl},  // cmd.project.content.importmedia
    {32951, 'S', kCtrl | kShift},  // cmd.file.savesound
    {32949, 8, 0},  // cmd.file.closearrangementeditor
    {32955, 8, 0},  // cmd.file.closesoundeditor
    {32959, 8, 0},  // cmd.file.closesequenceeditor
    {32796, 120, 0},  // cmd.window.screen1
    {32797, 121, 0},  // cmd.window.screen2
    {32798, 122, 0},  // cmd.window.screen3
    {32799, 123, 0},  // cmd.window.screen4
    {32810, 8, kShift},  // cmd.objectbrowser.gotoparent
    {32846, 8, kShift},  // cmd.filebrowser.gotoparent
    {32812, 'A', kCtrl},  // cmd.objectbrowser.selectall
    {33169, 'A', kCtrl},  // cmd.edit.select.allaudio
    {33171, 'A', kCtrl},  // cmd.edit.select.allevents
    {32816, 13, kShift},  // cmd.objectlist.gotofolder
    {32860, 13, kShift},  // cmd.filelist.gotofolder
    {33267, 13, kShift},  // cmd.edit.soundeventproperties
    {32817, 'X', kCtrl},  // cmd.objectlist.cut
    {33181, 'X', kCtrl},  // cmd.clip.cuttrack
    {33182, 'X', kCtrl},  // cmd.clip.cuttracks
    {33193, 'X', kCtrl},  // cmd.clip.cutevent
    {33194, 'X', kCtrl},  // cmd.clip.cutevents
    {33201, 'X', kCtrl},  // cmd.clip.cutsegm
    {32818, 'C', kCtrl},  // cmd.objectlist.copy
    {33183, 'C', kCtrl},  // cmd.clip.copytrack
    {33184, 'C', kCtrl},  // cmd.clip.copytracks
    {33195, 'C', kCtrl},  // cmd.clip.copyevent
    {33196, 'C', kCtrl},  // cmd.clip.copyevents
    {33202, 'C', kCtrl},  // cmd.clip.copysegm
    {32819, 'V', kCtrl},  // cmd.objectlist.paste
    {33185, 'V', kCtrl},  // cmd.clip.inserttrack
    {33186, 'V', kCtrl},  // cmd.clip.inserttracks
    {33197, 'V', kCtrl},  // cmd.clip.insertevent
    {33198, 'V', kCtrl},  // cmd.clip.insertevents
    {33203, 'V', kCtrl},  // cmd.clip.insertsegm
    {32820, 46, 0},  // cmd.objectlist.delete
    {32863, 46, 0},  // cmd.filelist.delete
    {33206, 46, 0},  // cmd.edit.deleteevent
    {33207, 46, 0},  // cmd.edit.deleteevents
    {33208, 46, 0},  // cmd.edit.deletesegm
    {32841, 13, 0},  // cmd.objectlist.openeditorpage
    {32861, 13, 0},  // cmd.filelist.openproject
    {32858, 13, 0},  // cmd.filelist.startplay
    {33036, 13, 0},  // cmd.track.assigninput
    {33039, 13, 0},  // cmd.track.assigndevice
    {33040, 13, 0},  // cmd.track.assignpreset
    {33042, 13, 0},  // cmd.track.assignparnew
    {33263, 13, 0},  // cmd.edit.seqdisplay
    {33265, 13, 0},  // cmd.edit.snddisplay
    {32842, 13, kCtrl},  // cmd.objectlist.openeditorwindow
    {32843, 13, kAlt},  // cmd.objectlist.properties
    {32961, 13, kAlt},  // cmd.track.properties2
    {33264, 13, kAlt},  // cmd.edit.seqproperties
    {33266, 13, kAlt},  // cmd.edit.sndproperties
    {33268, 13, kAlt},  // cmd.edit.parameventproperties
    {32844, 'N', kAlt},  // cmd.objectlist.stickienote
    {32963, 'N', kAlt},  // cmd.track.stickienote
    {32859, 27, 0},  // cmd.filelist.stopplay
    {33294, 'M', kAlt},  // cmd.marker.newatcursor
    {33340, 'Q', kCtrl},  // cmd.time.CursorStart
    {33341, 'W', kCtrl},  // cmd.time.CursorTail
    {33344, 'J', kShift},  // cmd.time.SegmCursor
    {33345, 'J', kAlt},  // cmd.time.SegmSelection
    {33348, 'K', kShift},  // cmd.time.PunchCursor
    {33349, 'I', kShift},  // cmd.time.PunchInCursor
    {33350, 'O', kShift},  // cmd.time.PunchOutCursor
    {33351, 'K', kAlt},  // cmd.time.PunchSelection
    {33352, 'I', kAlt},  // cmd.time.PunchInSelection
    {33353, 'O', kAlt},  // cmd.time.PunchOutSelection
    {33356, 'L', kShift},  // cmd.time.LoopCursor
    {33357, 'L', kAlt},  // cmd.time.LoopSelection
    {33358, 36, kCtrl},  // cmd.time.ZoomFull
    {33359, 35, kCtrl},  // cmd.time.ZoomSelection
    {32992, 'G', 0},  // cmd.track.collapsegroup
    {32993, 'G', kCtrl},  // cmd.track.hidegroup
    {33010, 'B', 0},  // cmd.track.bouncerender
    {33013, 'B', 0},  // cmd.track.bounceplay
    {33011, 'B', kAlt},  // cmd.track.bouncepunch
    {33012, 'B', kCtrl},  // cmd.track.bouncerecord
    {33016, 'S', 0},  // cmd.track.solo
    {33017, 'S', kShift | kAlt},  // cmd.track.autosolo
    {33018, 'M', 0},  // cmd.track.mute
    {33019, 'R', 0},  // cmd.track.record
    {33170, 'A', kAlt},  // cmd.edit.select.allaudiofrom
    {33172, 'A', kAlt},  // cmd.edit.select.allfromcursor
    {33174, 'R', kCtrl},  // cmd.edit.select.reset
    {33188, 'V', kCtrl | kShift},  // cmd.clip.replaceeffectchain
    {33210, 'N', kCtrl},  // cmd.edit.bundleevents
    {33211, 'N', kCtrl},  // cmd.edit.unbundleevents
    {33212, 'M', kCtrl},  // cmd.edit.muteevent
    {33213, 'M', kCtrl},  // cmd.edit.muteevents
    {33214, 'M', kCtrl},  // cmd.edit.unmuteevent
    {33215, 'M', kCtrl},  // cmd.edit.unmuteevents
    {33230, 37, kShift},  // cmd.edit.snapleft
    {33231, 39, kShift},  // cmd.edit.snapright
    {33232, 37, kCtrl},  // cmd.edit.nudgeleft
    {33233, 39, kCtrl},  // cmd.edit.nudgeright
    {33234, 37, kAlt},  // cmd.edit.shuffleleft
    {33235, 39, kAlt},  // cmd.edit.shuffleright
    {33239, 'T', kCtrl},  // cmd.edit.split
    {33242, 'U', kCtrl},  // cmd.edit.clone
    {33280, 'E', kCtrl},  // cmd.editor.view.linkcursor
};

static_assert(std::size(kDefaultShortcuts) == 106);

}  // namespace

std::span<const ShortcutRow> DefaultShortcutRows() { return kDefaultShortcuts; }
