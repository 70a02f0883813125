/*
 * Builds the edit menu from facts gathered once under the caller's lock. ReadFacts collects the
 * selection, cursor and clipboard into MenuFacts, and the Add functions then append the selection
 * submenu, the clipboard group, the editing group and, if wanted, the tools. Sound editors have
 * groups of their own, in which events are called markers; the other kinds share theirs and add
 * items by kind. Many commands that cannot act are shown greyed rather than left out, and counts
 * choose between singular and plural ids. No command is carried out here.
 */
#include "regions/toolbar/edit_context_menu.h"

#include <cstdint>
#include <vector>

#include "editor/profiles/editor_profile.h"
#include "editor/profiles/toolbar_region_type.h"
#include "editor/view/editor_view.h"
#include "editor/view/region.h"
#include "gui/windows/menu_builder.h"
#include "model/arrangement/arrangement.h"
#include "model/copying/object_clipboard.h"
#include "model/devices/device_object_casts.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/sequences/sequence.h"
#include "model/sounds/sound.h"
#include "regions/toolbar/edit_selection_summary.h"
#include "regions/toolbar/toolbar_element_support.h"
#include "regions/toolbar/toolbar_region.h"
#include "regions/toolbar/toolbar_services.h"
#include "regions/toolbar/transport_buttons.h"

namespace {

constexpr int kSelectMenu = 33168;
// Tool n has the command 33366 + n - 1, so tool 3 is 33368. AddToolItems relies on this to check
// the active tool.
constexpr int kFirstToolCommand = 33366;
constexpr int kToolCount = 9;

// The edit menu's commands.
enum Command : int {
  kSelectAllAudio = 33169,
  kSelectAllAudioFromCursor = 33170,
  kSelectAllEvents = 33171,
  kSelectAllFromCursor = 33172,
  kSelectAllOnTrack = 33173,
  kDeselectAll = 33174,
  kInvertSelection = 33175,
  kSelectShorterThanGrid = 33176,
  kSelectLongerThanGrid = 33177,
  kSelectOverlapping = 33178,
  kSelectEventsInSegment = 33179,
  // Where an action has a singular and a plural wording, each has its own id, and the menu picks
  // one by count.
  kCutEvent = 33193,
  kCutEvents = 33194,
  kCopyEvent = 33195,
  kCopyEvents = 33196,
  kInsertMarker = 33197,
  kInsertMarkers = 33198,
  kPasteEvent = 33199,
  kPasteEvents = 33200,
  kCutSegment = 33201,
  kCopySegment = 33202,
  kInsertSegment = 33203,
  kPasteSegment = 33204,
  kInsertBlank = 33205,
  kDeleteEvent = 33206,
  kDeleteEvents = 33207,
  kDeleteSegment = 33208,
  kCropSegment = 33209,
  kBundleEvents = 33210,
  kUnbundleEvents = 33211,
  kMuteEvent = 33212,
  kMuteEvents = 33213,
  kUnmuteEvent = 33214,
  kUnmuteEvents = 33215,
  kQuantize = 33216,
  kAdjustTiming = 33218,
  kRevertTiming = 33219,
  kCommitTiming = 33220,
  kResetStretch = 33221,
  kAdjustSoundEvents = 33222,
  kAdjustTransposition = 33223,
  kAdjustVelocities = 33224,
  kAdjustPoints = 33225,
  kInvertNotes = 33226,
  kReverseNotes = 33227,
  kInvertVelocities = 33228,
  kReverseVelocities = 33229,
  kFindMatchingScale = 33236,
  kCrossfade = 33238,
  kSplit = 33239,
  kMerge = 33240,
  kBeatSlice = 33241,
  kClone = 33242,
  kCrop = 33243,
  kCloneCrop = 33244,
  kStreamToPreset = 33245,
  kStreamsToOnePreset = 33246,
  kStreamsToPresets = 33247,
  kParamBar = 33248,
  kParamBars = 33249,
  kParamLine = 33250,
  kParamLines = 33251,
  kParamSpline = 33252,
  kParamSplines = 33253,
  kResetSpline1 = 33254,
  kResetSpline2 = 33255,
  kInvertPoint = 33256,
  kInvertPoints = 33257,
  kReverseSpline = 33258,
  kReversePoints = 33259,
  kToSpline = 33260,
  kSplineToLine = 33261,
  kToGridPoints = 33262,
  kSeqDisplay = 33263,
  kSeqProperties = 33264,
  kSoundDisplay = 33265,
  kSoundProperties = 33266,
  kSoundEventProperties = 33267,
  kParamEventProperties = 33268,
  kZeroAudio = 33270,
  kNormalizeAudio = 33271,
  kFadeInAudio = 33272,
  kFadeOutAudio = 33273,
  kInvertAudio = 33274,
  kReverseAudio = 33275,
  kRotateChannels = 33276,
  kSelectAllMarkers = 33286,
};

// The editor kinds, as the profiles number them.
enum Kind : int { kGeneric = 0, kArrangement = 1, kNote = 2, kCurve = 3, kSound = 4 };

// What the clipboard holds, as far as the menu cares.
struct ClipboardFacts {
  // Chooses between the segment items and the event or marker items for pasting.
  bool range = false;
  std::int32_t markers = 0;
  std::size_t events = 0;
  std::size_t tracks = 0;
  std::size_t soundChannels = 0;
};

// Everything the menu is decided by, read once before building.
struct MenuFacts {
  int kind = kGeneric;
  // Null when nothing is edited. The menu is still built then, so each use of it needs a check.
  Sequence* object = nullptr;
  Sequence* top = nullptr;
  std::int64_t g = 0;  // selected events
  std::int64_t t = 0;  // selected time range
  std::int64_t n = 0;  // events
  std::int64_t p = 0;  // the cursor, in the object's time
  // Skips the summary and greys the plural cut, copy and delete items.
  bool away = false;
  // Keeps its defaults when the click was away or nothing is selected, which greys the items that
  // depend on its counts.
  EditSelectionSummary s;
  ClipboardFacts clip;
};

// AddItem gets nothing but the id, so the wording belongs to the id. AddText replaces it where the
// standard words do not fit, such as for markers.
void Add(MenuBuilder& menu, int command, bool grey = false) {
  menu.AddItem(command);
  if (grey) menu.EnableItem(command, false);
}

void AddText(MenuBuilder& menu, int command, const wchar_t* text, bool grey = false) {
  menu.AddItemText(command, text);
  if (grey) menu.EnableItem(command, false);
}

// The object's own kind decides. Only without an object does the profile's kind count, and its
// numbering must then agree with Kind.
int KindOf(EditorView& editor, const Sequence* object) {
  if (object == nullptr) {
    const EditorProfile* profile = editor.Profile();
    return profile != nullptr ? static_cast<int>(profile->Kind()) : kGeneric;
  }
  switch (object->GetKind()) {
    case SequenceKind::Arrangement: return kArrangement;
    case SequenceKind::Notes: return kNote;
    case SequenceKind::Curve: return kCurve;
    case SequenceKind::Sound: return kSound;
  }
  return kGeneric;
}

ClipboardFacts ReadClipboard() {
  ClipboardFacts facts;
  const ToolbarServices& services = GetToolbarServices();
  const ObjectClipboard* clipboard = services.clipboard ? services.clipboard() : nullptr;
  // Without a clipboard the facts stay at zero, which the menu treats like an empty one.
  if (clipboard == nullptr) return facts;
  facts.range = clipboard->IsRangeCopy();
  facts.markers = clipboard->GetMarkerCount();
  facts.events = clipboard->Events().size();
  facts.tracks = clipboard->Tracks().size();
  facts.soundChannels = clipboard->SoundData().size();
  return facts;
}

// The facts that do not depend on an object come first, so that the early return still leaves a
// kind, a cursor and the clipboard for the menu.
MenuFacts ReadFacts(EditorView& editor, LockToken& token, bool away) {
  MenuFacts f;
  f.object = editor.GetEditedObject(token);
  f.top = TopObject(editor, token);
  f.kind = KindOf(editor, f.object);
  f.away = away;
  f.clip = ReadClipboard();
  // The transport gives the cursor in the top object's time; FromViewTime turns it into the edited
  // object's time, to be compared with its events and selection.
  f.p = editor.FromViewTime(token, f.top != nullptr ? TransportCursorPosition(token, *f.top) : 0);
  if (f.object == nullptr) return f;
  f.g = f.object->GetSelectedEventCount();
  f.t = f.object->GetSelectionLength();
  f.n = f.object->GetEventCount();
  // Takes f.p, so the cursor must have been read before.
  if (!away && f.g > 0) f.s = SummarizeSelection(token, *f.object, f.p);
  return f;
}

// Greys a command when its result is already selected or when there is nothing to select.
void AddSelectMenu(MenuBuilder& menu, const MenuFacts& f) {
  const Sequence* object = f.object;
  const bool none = object == nullptr;
  menu.BeginSubMenu(kSelectMenu);
  if (f.kind == kSound) {
    const std::int64_t end = none ? 0 : object->GetEndPosition();
    const std::int64_t a = none ? 0 : object->GetSelectionStart();
    const std::int64_t b = none ? 0 : object->GetSelectionEnd();
    // With an end of 8000, a selection from 0 to 8000 already holds everything and greys the item.
    Add(menu, kSelectAllAudio, none || (a == 0 && b == end));
    // A cursor at or past the end leaves nothing to select after it.
    Add(menu, kSelectAllAudioFromCursor, none || f.p >= end || (a == f.p && b == end));
    Add(menu, kSelectAllMarkers, none || f.n == 0);
  } else {
    // Also true for an object without events, where both counts are 0.
    const bool all = none || f.g == f.n;
    Add(menu, kSelectAllEvents, all);
    Add(menu, kSelectAllFromCursor, all);
    if (f.kind == kArrangement) Add(menu, kSelectAllOnTrack, all);
    if (f.kind == kArrangement || f.kind == kNote) {
      Add(menu, kSelectShorterThanGrid, all);
      Add(menu, kSelectLongerThanGrid, all);
      Add(menu, kSelectOverlapping, all);
    }
    Add(menu, kSelectEventsInSegment, none || f.n == 0 || f.t == 0);
    // Inverting is offered only for a partial selection; with none or all selected the other
    // commands give the same result.
    Add(menu, kInvertSelection, none || f.g == 0 || f.g == f.n);
  }
  // The test of none comes first because object may be null. A selection that ends before 1 counts
  // as no range.
  Add(menu, kDeselectAll, none || (object->GetSelectionEnd() < 1 && f.g == 0));
  menu.EndSubMenu();
  menu.AddSeparator();
}

// Selected markers take precedence over the time range, and the range items appear only when no
// marker is selected.
void AddSoundClipboard(MenuBuilder& menu, const MenuFacts& f) {
  if (f.g == 1) {
    AddText(menu, kCutEvent, L"Cut Marker\tCtrl+X");
    AddText(menu, kCopyEvent, L"Copy Marker\tCtrl+C");
  } else if (f.g == 0) {
    Add(menu, kCutSegment, f.t < 1);
    Add(menu, kCopySegment, f.t < 1);
  } else {
    AddText(menu, kCutEvents, L"Cut Markers\tCtrl+X");
    AddText(menu, kCopyEvents, L"Copy Markers\tCtrl+C");
  }
  const ClipboardFacts& clip = f.clip;
  // Sound data on the clipboard wins, then markers copied with a range, then loose markers. An
  // empty clipboard shows the segment items greyed, so the menu keeps its shape.
  if (clip.soundChannels > 0) {
    Add(menu, kInsertSegment);
    Add(menu, kPasteSegment);
  } else if (clip.range) {
    if (clip.markers == 1) {
      AddText(menu, kInsertMarker, L"Insert Marker\tCtrl+V");
      AddText(menu, kPasteEvent, L"Paste Marker");
    } else {
      // Reached for zero as well as for several markers; zero greys the plural items.
      AddText(menu, kInsertMarkers, L"Insert Markers\tCtrl+V", clip.markers == 0);
      AddText(menu, kPasteEvents, L"Paste Markers", clip.markers == 0);
    }
  } else if (clip.markers == 1) {
    // Loose markers have no insert item, so paste carries Ctrl+V here, while above insert has it.
    AddText(menu, kPasteEvent, L"Paste Marker\tCtrl+V");
  } else if (clip.markers >= 2) {
    AddText(menu, kPasteEvents, L"Paste Markers\tCtrl+V");
  } else {
    Add(menu, kInsertSegment, true);
    Add(menu, kPasteSegment, true);
  }
}

// The other way round from the sound menu: a time range takes precedence over selected events.
void AddEventClipboard(MenuBuilder& menu, const MenuFacts& f) {
  if (f.t >= 1) {
    Add(menu, kCutSegment);
    Add(menu, kCopySegment);
  } else if (f.g == 1) {
    Add(menu, kCutEvent);
    Add(menu, kCopyEvent);
  } else {
    // Only zero or at least two selected events get here.
    const bool grey = f.g == 0 || f.away;
    Add(menu, kCutEvents, grey);
    Add(menu, kCopyEvents, grey);
  }
  const ClipboardFacts& clip = f.clip;
  // Nothing can be pasted without an object or without events, and an arrangement also refuses a
  // clipboard that holds tracks. The items stay visible but grey.
  const bool unusable = f.object == nullptr || (dynamic_cast<Arrangement*>(f.object) != nullptr && clip.tracks > 0) ||
                        clip.events == 0;
  if (clip.range) {
    Add(menu, kInsertSegment, unusable);
    Add(menu, kPasteSegment, unusable);
  } else if (clip.events == 1) {
    AddText(menu, kPasteEvent, L"Paste Event\tCtrl+V", unusable);
  } else {
    AddText(menu, kPasteEvents, L"Paste Events\tCtrl+V", unusable);
  }
}

void AddSoundEditGroup(MenuBuilder& menu, EditorView& editor, LockToken& token, const MenuFacts& f) {
  const Sound* sound = editor.GetEditedSound(token);
  const std::int32_t channels = sound != nullptr ? sound->GetChannelCount() : 0;
  // A missing sound gives 0 channels and so greys the range commands, just as a missing range
  // does.
  const bool noRange = channels == 0 || f.t < 1;
  if (f.g == 1) {
    AddText(menu, kDeleteEvent, L"Delete Marker\tDel");
    AddText(menu, kQuantize, L"Quantize Marker");
  } else if (f.g >= 2) {
    AddText(menu, kDeleteEvents, L"Delete Markers\tDel");
    // Unbundle needs the whole selection in one bundle. With three markers selected and two of
    // them bundled, 2 < 3 and Bundle is offered.
    if (f.s.bundleIdsDiffer || f.s.bundleMembers < f.g) AddText(menu, kBundleEvents, L"Bundle Markers\tCtrl+N");
    else AddText(menu, kUnbundleEvents, L"Unbundle Markers\tCtrl+N");
    AddText(menu, kQuantize, L"Quantize Markers");
  } else {
    Add(menu, kDeleteSegment, noRange);
    Add(menu, kCropSegment, noRange);
    AddText(menu, kInsertBlank, L"Insert Silence", noRange);
  }
  menu.AddSeparator();
  // These work on the time range, so selected markers do not grey them.
  for (const int command : {kZeroAudio, kNormalizeAudio, kFadeInAudio, kFadeOutAudio, kInvertAudio, kReverseAudio})
    Add(menu, command, noRange);
  // Rotating needs at least two channels to change anything.
  Add(menu, kRotateChannels, noRange || channels < 2);
}

// One of a singular and a plural item by count; none adds the plural greyed.
void AddByCount(MenuBuilder& menu, std::int32_t count, int one, int many) {
  if (count >= 2) Add(menu, many);
  else if (count == 1) Add(menu, one);
  else Add(menu, many, true);
}

void AddNoteItems(MenuBuilder& menu, const MenuFacts& f) {
  const EditSelectionSummary& s = f.s;
  Add(menu, kAdjustTransposition, s.notes == 0);
  Add(menu, kAdjustVelocities, s.notes == 0);
  // One pitch class alone is not enough to search for a scale.
  Add(menu, kFindMatchingScale, s.pitchClasses < 2);
  menu.AddSeparator();
  // Split needs the cursor inside a selected event.
  Add(menu, kSplit, s.cursorInside == 0);
  // Inverting and reversing act between notes, so they need at least two.
  for (const int command : {kInvertNotes, kReverseNotes, kInvertVelocities, kReverseVelocities})
    Add(menu, command, s.notes < 2);
}

void AddCurveItems(MenuBuilder& menu, const MenuFacts& f) {
  const EditSelectionSummary& s = f.s;
  // Counts the points of all three shapes; the items below use it when the shape does not matter.
  const std::int32_t points = s.barPoints + s.linePoints + s.splinePoints;
  Add(menu, kAdjustPoints, points == 0);
  // A time range is enough for the three conversions. Without one, a spline needs two selected
  // events, the line needs a spline point, and the grid needs one event.
  Add(menu, kToSpline, f.t == 0 && f.g <= 1);
  Add(menu, kSplineToLine, f.t == 0 && s.splinePoints == 0);
  Add(menu, kToGridPoints, f.t == 0 && f.g == 0);
  menu.AddSeparator();
  // Each item counts the points that do not have its shape yet. One line and two spline points
  // make 3 and offer kParamBars; three bar points alone make 0 and grey it.
  AddByCount(menu, s.linePoints + s.splinePoints, kParamBar, kParamBars);
  AddByCount(menu, s.barPoints + s.splinePoints, kParamLine, kParamLines);
  AddByCount(menu, s.barPoints + s.linePoints, kParamSpline, kParamSplines);
  Add(menu, kResetSpline1, s.splinePoints == 0);
  Add(menu, kResetSpline2, s.splinePoints == 0);
  AddByCount(menu, points, kInvertPoint, kInvertPoints);
  // A single bar or line point cannot be reversed.
  if (points >= 2) Add(menu, kReversePoints);
  else if (s.splinePoints > 0) Add(menu, kReverseSpline);
  else Add(menu, kReversePoints, true);
}

// A parameter whose range is empty, or an event without a parameter, has nothing to edit.
bool HasEditableRange(const ParamEvent& event) {
  const Parameter* parameter = AsParameter(event.GetParameter());
  return parameter != nullptr && parameter->GetTo() > parameter->GetFrom();
}

void AddArrangementItems(MenuBuilder& menu, const MenuFacts& f) {
  const EditSelectionSummary& s = f.s;
  Add(menu, kAdjustSoundEvents, s.soundEvents == 0);
  Add(menu, kBeatSlice, s.soundEvents == 0);
  Add(menu, kCrossfade, !s.overlapPair);
  Add(menu, kResetStretch, s.stretched == 0);
  menu.AddSeparator();
  Add(menu, kSplit, s.cursorInside == 0);
  // Merging needs a run of at least two events and no selected event that refuses it.
  Add(menu, kMerge, s.mergeRun < 2 || s.notMergeable);
  Add(menu, kCrop, s.croppable == 0);
  Add(menu, kClone, s.shared == 0);
  Add(menu, kCloneCrop, s.sharedPartial == 0);
  // These items are left out, not greyed, when no such event is selected. One offers a single
  // preset; several offer the choice between one joint preset and one for each.
  if (s.sysExPresets > 0) {
    menu.AddSeparator();
    if (s.sysExPresets == 1) {
      Add(menu, kStreamToPreset);
    } else {
      Add(menu, kStreamsToOnePreset);
      Add(menu, kStreamsToPresets);
    }
  }
  menu.AddSeparator();
  // The last event seen is the whole selection only when exactly one is selected, so the display
  // and properties items are limited to that case.
  if (f.g != 1) return;
  // The pointers come from the summary. They are all null after a click away from the selection,
  // and then nothing is added.
  if (s.lastSeq != nullptr) {
    Add(menu, kSeqDisplay);
    Add(menu, kSeqProperties);
  } else if (s.lastSound != nullptr) {
    Add(menu, kSoundDisplay);
    Add(menu, kSoundProperties);
    Add(menu, kSoundEventProperties);
  } else if (s.lastParam != nullptr) {
    Add(menu, kParamEventProperties, !HasEditableRange(*s.lastParam));
  }
}

void AddEditGroup(MenuBuilder& menu, const MenuFacts& f) {
  const EditSelectionSummary& s = f.s;
  // Remembers that the single event case has already added Bundle, so that it does not appear
  // twice.
  bool bundleAdded = false;
  if (f.t >= 1) {
    Add(menu, kDeleteSegment);
    Add(menu, kCropSegment);
    Add(menu, kInsertBlank);
  } else if (f.g == 1) {
    Add(menu, kDeleteEvent);
    Add(menu, kBundleEvents, true);
    bundleAdded = true;
  } else {
    Add(menu, kDeleteEvents, f.g == 0 || f.away);
  }
  if (!bundleAdded) {
    // One event cannot form a bundle; the item is kept but greyed.
    if (f.g <= 1) Add(menu, kBundleEvents, true);
    else if (s.bundleIdsDiffer || s.bundleMembers < f.g) Add(menu, kBundleEvents);
    else Add(menu, kUnbundleEvents);
  }
  if (f.kind == kArrangement || f.kind == kNote) {
    // Muting goes first in a mixed selection: one unmuted and three muted events offer kMuteEvent.
    // Unmute appears only when none is left to mute.
    if (s.unmuted > 0) Add(menu, s.unmuted == 1 ? kMuteEvent : kMuteEvents);
    else if (s.muted > 0) Add(menu, s.muted == 1 ? kUnmuteEvent : kUnmuteEvents);
    else Add(menu, kMuteEvents, true);
  }
  menu.AddSeparator();
  Add(menu, kQuantize, f.g == 0);
  // Left out altogether when the top object is not tick based; without a top object it is kept.
  if (f.top == nullptr || f.top->IsTickBased()) Add(menu, kAdjustTiming, f.g == 0);
  // Revert and commit appear only while the selection has adjusted timing to act on.
  if (s.timingAdjusted) {
    Add(menu, kRevertTiming);
    Add(menu, kCommitTiming);
  }
  if (f.kind == kNote) AddNoteItems(menu, f);
  else if (f.kind == kCurve) AddCurveItems(menu, f);
  else if (f.kind == kArrangement) AddArrangementItems(menu, f);
}

// A missing service counts as switched off.
bool ToolMenusOn() {
  const ToolbarServices& services = GetToolbarServices();
  return services.toolMenus && services.toolMenus();
}

// The tools of the editor's toolbars in their order, each once, the active
// one checked.
void AddToolItems(MenuBuilder& menu, EditorView& editor) {
  // Indexed by tool number minus one. It drops a tool found on a second toolbar and records which
  // ones may be checked.
  bool added[kToolCount] = {};
  for (const auto& region : editor.GetRegions()) {
    // Regions that are not toolbars fail the cast and are passed over.
    const auto* toolbar = dynamic_cast<const ToolbarRegionType*>(region->Descriptor());
    if (toolbar == nullptr) continue;
    for (const std::int32_t id : toolbar->elementIds) {
      int tool = 0;
      int command = 0;
      // The order matters: for an element that is no tool the call fails first, and added is not
      // read with an index of -1.
      if (!ToolbarRegion::ToolForElement(id, tool, command) || added[tool - 1]) continue;
      added[tool - 1] = true;
      Add(menu, command);
    }
  }
  const int active = editor.EffectiveTool();
  // Only a tool that was added can be checked; the active one may be on none of the toolbars.
  if (active >= 1 && active <= kToolCount && added[active - 1]) menu.CheckItem(kFirstToolCommand + active - 1, true);
}

}  // namespace

// The facts hold raw pointers into the project, so the token must stay locked until the menu is
// complete. They are local and do not outlive the call.
void BuildEditContextMenu(EditorView& editor, LockToken& token, bool withTools, bool awayFromSelection,
                          MenuBuilder& menu) {
  const MenuFacts facts = ReadFacts(editor, token, awayFromSelection);
  AddSelectMenu(menu, facts);
  if (facts.kind == kSound) AddSoundClipboard(menu, facts);
  else AddEventClipboard(menu, facts);
  menu.AddSeparator();
  if (facts.kind == kSound) AddSoundEditGroup(menu, editor, token, facts);
  else AddEditGroup(menu, facts);
  menu.AddSeparator();
  // The tools need both the caller's wish and the service's setting.
  if (withTools && ToolMenusOn()) AddToolItems(menu, editor);
}
