/*
 * Builds the edit context menu for an editor in a given state and compares it, as one line of
 * text, with what that state should offer. A test fills notes, sound, arrangement or a curve,
 * shows it with Edit and calls Menu, which records the menu in a sink and hands the log to
 * Describe. Selection, segment, play position, clipboard and active tool are the inputs that vary.
 * Services and the modifier tool are shared beyond a single menu, so cases set them before each
 * build, and the fixture clears the modifier in its destructor.
 */
#include "regions/toolbar/edit_context_menu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "editor/profiles/plain_region_type.h"
#include "editor/view/modifier_tool.h"
#include "model/copying/object_clipboard.h"
#include "model/devices/channel_layout.h"
#include "model/events/event.h"
#include "model/sounds/sound.h"
#include "model/tracks/track.h"
#include "samples/sample_block_cache.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/regions/toolbar/toolbar_fixture.h"
#include "tests/support/event_edits.h"

namespace {

using tarvik_test::Owned;
using tarvik_test::ToolbarTest;
using namespace tarvik_test::toolbar_id;

// The id of a toolbar button; with it on the toolbar the tool items of the menu include 33374.
constexpr std::int32_t kZoomXY = 65742;

// The menu as one line: an item is its id, with its text when it was
// given one, "-" when greyed and "*" when checked; "|" is a separator and
// "]" closes the Select sub-menu, whose items come first.
std::wstring Describe(const RecordingMenuSink& sink) {
  // Both lists grow together, one entry each per item, separator or sub-menu end, so that an index
  // found in ids is valid in items. Entries that are no items get an empty id.
  std::vector<std::wstring> items;
  std::vector<std::wstring> ids;
  for (const std::wstring& line : sink.log) {
    const std::wstring what = line.substr(line.find(L':') + 1);
    auto mark = [&](const std::wstring& id, wchar_t sign) {
      // Searches from the end, so a mark goes to the latest item with that id. A mark for an id
      // not built yet is dropped, so the item's line must come before its grey or check line.
      for (std::size_t i = ids.size(); i-- > 0;)
        if (ids[i] == id) return void(items[i] += sign);
    };
    if (what == L"---") {
      items.push_back(L"|");
      ids.emplace_back();
    } else if (what.starts_with(L"grey ")) {
      mark(what.substr(5), L'-');
    } else if (what.starts_with(L"check ")) {
      mark(what.substr(6), L'*');
    } else if (what.starts_with(L"[")) {
      items.push_back(L"]");
      ids.emplace_back();
    } else {
      const std::size_t space = what.find(L' ');
      // An item line is the id, a space and the text; with nothing after the space the item is
      // written as its bare id.
      const std::wstring text = what.substr(space + 1);
      ids.push_back(what.substr(0, space));
      // Uses the id pushed on the line before, so the two pushes must stay in this order.
      items.push_back(ids.back() + (text.empty() ? L"" : L"'" + text + L"'"));
    }
  }
  std::wstring joined;
  for (const std::wstring& item : items) joined += (joined.empty() ? L"" : L" ") + item;
  return joined;
}

class EditContextMenuTest : public ToolbarTest {
 protected:
  // A quarter of a bar, the usual length and spacing of the events below.
  static constexpr std::int64_t kBeat = kBar / 4;

  EditContextMenuTest() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    notes.reset(new Sequence(token));
    notes->SetKind(SequenceKind::Notes);
    notes->SetEndPosition(token, 8 * kBar);
    sound.reset(new Sound(token));
    sound->SetKind(SequenceKind::Sound);
    // One channel, which the sound editor test relies on for its greyed last item.
    sound->SetFormat(token, channel_layout::kMono, 16, 48000);
  }
  ~EditContextMenuTest() override {
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      // The view lets go of the object first, under a shared lock that ends before the exclusive
      // one is taken.
      view.SetObject(token, nullptr);
    }
    UpdateModifierTool(0);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    clipboard.Clear(token);
    // Its events refer to sound and notes. Those are members of this class and so die before what
    // the base class holds, so the arrangement has to go here.
    arrangement.reset();
  }

  // The editor shows the object (none: nothing) below a toolbar of the ids.
  void Edit(Sequence* object, std::vector<std::int32_t> toolbarIds = {kSelect}) {
    // The toolbar is shown before the object is set; its ids matter to the tests of the tool
    // items.
    Show(std::move(toolbarIds));
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    view.SetObject(token, object);
  }

  template <class T>
  T* Insert(Sequence& owner, std::int64_t position, std::int64_t length, bool selected,
            std::function<void(T&)> fill = {}) {
    // Builds the event completely before it goes into its owner: fill runs after position and
    // length and may replace them. The selection is set after the insert, within the same edit.
    T* event = CreateEventOf<T>();
    event->position = position;
    if (event->IsRanged()) event->length = length;
    if (fill) fill(*event);
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    tarvik_test::EditEvents(token, owner, [&](EventEditScope& scope) {
      scope.Insert(event, nullptr);
      if (selected) scope.SetSelected(event, true);
    });
    return event;
  }
  void Clear(Sequence& owner) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // Removes the first event until none is left, so it never steps on from an event it has just
    // removed.
    tarvik_test::EditEvents(token, owner, [&](EventEditScope& scope) {
      while (Event* e = owner.FirstEvent()) scope.Remove(e);
    });
  }
  NoteEvent* Note(std::int64_t position, std::uint8_t pitch, bool selected = true) {
    return Insert<NoteEvent>(*notes, position, kBeat, selected, [&](NoteEvent& note) { note.note = pitch; });
  }
  SoundEvent* SoundOn(Track& track, std::int64_t position, std::int64_t length, bool selected = true) {
    // Every event made here plays the same sound, so two of them make it a sound that is used
    // twice.
    return Insert<SoundEvent>(*arrangement, position, length, selected, [&](SoundEvent& event) {
      event.Init(position, length, 0, sound.get(), &track);
    });
  }
  Track& NewTrack() {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    auto* track = new Track(token);
    arrangement->AddTrack(token, track, nullptr);
    return *track;
  }
  void Segment(Sequence& object, std::int64_t a, std::int64_t b) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    object.SetSelectionRange(token, a, b);
  }

  std::wstring Menu(bool withTools = true, bool away = false) {
    RecordingMenuSink sink;
    {
      // The builder lives in an inner block and is finished before the log is read.
      MenuBuilder menu(sink);
      ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
      BuildEditContextMenu(view, token, withTools, away, menu);
    }
    return Describe(sink);
  }

  void UseClipboard(bool toolMenus = false) {
    // Starts from the services in place and replaces two of them, so the rest of the toolbar
    // set-up stays as it was.
    ToolbarServices services = GetToolbarServices();
    services.clipboard = [this] { return &clipboard; };
    services.toolMenus = [toolMenus] { return toolMenus; };
    SetToolbarServices(std::move(services));
  }

  // Declared before the sound and so destroyed after it, because the sound's blocks go back to it.
  SampleBlockCache cache;  // frees the sound's blocks
  Owned<Sequence> notes;
  Owned<Sound> sound;
  ObjectClipboard clipboard;
};

TEST_F(EditContextMenuTest, AnEditorWithoutObjectGreysWhatNeedsOne) {
  // Without an object no item stays live; the text of the paste item is there even so.
  Edit(nullptr);
  EXPECT_EQ(Menu(), L"33171- 33172- 33179- 33175- 33174- ] | 33194- 33196- 33200'Paste Events\tCtrl+V'- | "
                    L"33207- 33210- | 33216- 33218-");
}

struct NoteCase {
  const char* name;
  std::vector<std::uint8_t> selected;  // the pitches of selected notes, one a beat from 0
  bool unselectedToo;  // and an unselected note after them
  std::int64_t cursor;
  std::wstring expected;
};

TEST_F(EditContextMenuTest, NoteEditorFollowsTheSelectedNotes) {
  const NoteCase cases[] = {
      {"the only note, under the cursor", {48}, false, kBeat / 2,
       L"33171- 33172- 33176- 33177- 33178- 33179- 33175- 33174 ] | 33193 33195 33200'Paste Events\tCtrl+V'- | "
       L"33206 33210- 33212 | 33216 33218 33223 33224 33236- | 33239 33226- 33227- 33228- 33229-"},
      {"an octave apart, cursor outside", {48, 60}, true, 4 * kBeat,
       L"33171 33172 33176 33177 33178 33179- 33175 33174 ] | 33194 33196 33200'Paste Events\tCtrl+V'- | "
       L"33207 33210 33213 | 33216 33218 33223 33224 33236- | 33239- 33226 33227 33228 33229"},
      {"two pitch classes", {48, 50}, true, 0,
       L"33171 33172 33176 33177 33178 33179- 33175 33174 ] | 33194 33196 33200'Paste Events\tCtrl+V'- | "
       L"33207 33210 33213 | 33216 33218 33223 33224 33236 | 33239- 33226 33227 33228 33229"},
  };
  for (const NoteCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(*notes);
    // Pitches 48 and 60 are both 0 modulo 12, one pitch class, and leave 33236 grey; 48 and 50
    // give 0 and 2 and make it live.
    for (std::size_t i = 0; i < c.selected.size(); ++i) Note(std::int64_t(i) * kBeat, c.selected[i]);
    if (c.unselectedToo) Note(6 * kBeat, 40, false);
    // 33239 is live with the cursor half a beat into the only note. In the last case the cursor is
    // at 0, right on a note's start, and that does not count as inside.
    notes->playPosition = c.cursor;
    Edit(notes.get());
    EXPECT_EQ(Menu(false), c.expected);
  }
}

TEST_F(EditContextMenuTest, ASegmentWithoutSelectionOffersTheSegmentItemsAndTheClipboardsEvent) {
  Note(0, 48);
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    // The copy takes the selected note, so it has to come before the selection is dropped. After
    // that just the segment and the clipboard are left to shape the menu, and one copied event
    // gives the singular paste text.
    clipboard.CopySelectedEvents(token, *notes, 0);
    tarvik_test::EditEvents(token, *notes, [](EventEditScope& scope) { scope.DeselectAll(); });
  }
  UseClipboard();
  Segment(*notes, kBeat, 2 * kBeat);
  Edit(notes.get());
  EXPECT_EQ(Menu(), L"33171 33172 33176 33177 33178 33179 33175- 33174 ] | 33201 33202 33199'Paste Event\tCtrl+V' | "
                    L"33208 33209 33205 33210- 33213- | 33216- 33218- 33223- 33224- 33236- | 33239- 33226- 33227- "
                    L"33228- 33229-");
}

TEST_F(EditContextMenuTest, SoundEditorWithASegmentOffersTheSampleOperations) {
  // The segment alone, with nothing selected, brings the items from 33270 on.
  Segment(*sound, 100, 200);
  Edit(sound.get());
  // A mono sound cannot rotate its channels.
  EXPECT_EQ(Menu(), L"33169 33170 33286- 33174 ] | 33201 33202 33203- 33204- | 33208 33209 33205'Insert Silence' | "
                    L"33270 33271 33272 33273 33274 33275 33276-");
}

struct MarkerCase {
  const char* name;
  // 0 means in no bundle. Three markers of bundle 5 can be unbundled; a marker with 0 among them,
  // or a second bundle, makes the menu offer bundling instead.
  std::vector<std::int32_t> bundles;  // of the selected markers
  bool copy;                          // copied to the clipboard as single events
  std::vector<std::wstring> shown;
};

TEST_F(EditContextMenuTest, SoundEditorWordsTheMarkerItems) {
  const MarkerCase cases[] = {
      {"one", {0}, false, {L"33193'Cut Marker\tCtrl+X' 33195'Copy Marker\tCtrl+C'", L"33206'Delete Marker\tDel' "
                                                                                     L"33216'Quantize Marker' |"}},
      {"one bundle", {5, 5, 5}, false, {L"33194'Cut Markers\tCtrl+X'", L"33211'Unbundle Markers\tCtrl+N'"}},
      {"one outside the bundle", {5, 0, 5}, false, {L"33210'Bundle Markers\tCtrl+N'"}},
      {"two bundles", {5, 6}, false, {L"33210'Bundle Markers\tCtrl+N'"}},
      {"two copied", {0, 0}, true, {L"33196'Copy Markers\tCtrl+C' 33200'Paste Markers\tCtrl+V' |"}},
  };
  UseClipboard();
  Edit(sound.get());
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
      tarvik_test::EditEvents(token, *sound, [&](EventEditScope& scope) {
        while (Event* e = sound->FirstEvent()) scope.Remove(e);  // the last case's markers
        for (std::size_t i = 0; i < c.bundles.size(); ++i) {
          Event* marker = CreateEvent(EventKind::Marker);
          marker->position = std::int64_t(i) * 1000;
          marker->length = 1;
          marker->bundle = c.bundles[i];
          scope.Insert(marker, nullptr);
          scope.SetSelected(marker, true);
        }
      });
      // The copying case comes last, as the clipboard is not emptied between cases and would
      // change the paste item of those after it.
      if (c.copy) clipboard.CopySelectedEvents(token, *sound, 0);
    }
    const std::wstring menu = Menu();
    for (const std::wstring& part : c.shown) EXPECT_NE(menu.find(part), std::wstring::npos) << menu;
  }
}

struct MergeCase {
  const char* name;
  std::function<void(Track& first, Track& second)> add;  // after two selected sound events at 0 and 1 beat
  bool merges;
};

TEST_F(EditContextMenuTest, MergeNeedsOneUnbrokenRunOfOneKindOnOneTrack) {
  // The tracks are made once; Clear removes the events between cases and leaves the tracks.
  Track& first = NewTrack();
  Track& second = NewTrack();
  const MergeCase cases[] = {
      {"adjacent", [](Track&, Track&) {}, true},
      {"an unselected event between",
       [this](Track& track, Track&) { SoundOn(track, kBeat / 2, kBeat / 4, false); }, false},
      {"a selected event on another track", [this](Track&, Track& other) { SoundOn(other, 0, kBeat); }, false},
      {"a selected sequence event in the run",
       [this](Track& track, Track&) {
         Insert<SourceEvent>(*arrangement, 2 * kBeat, kBeat, true, [&](SourceEvent& event) {
           event.Set(2 * kBeat, kBeat, 0, 1.0, notes.get(), &track);
         });
       },
       false},
  };
  Edit(arrangement.get());
  for (const MergeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(*arrangement);
    // This event covers beat 0 to 1 and the one below beat 1 to 2, so they touch and can be merged
    // unless the case adds something that breaks the run.
    SoundOn(first, 0, kBeat);
    c.add(first, second);
    SoundOn(first, kBeat, kBeat);
    const std::wstring menu = Menu();
    // The trailing space tells a live item from a greyed one, whose id is followed by a minus
    // sign.
    EXPECT_NE(menu.find(c.merges ? L"33240 " : L"33240-"), std::wstring::npos) << menu;
  }
}

TEST_F(EditContextMenuTest, OneSelectedSoundEventOffersItsSoundAndProperties) {
  Track& track = NewTrack();
  SoundOn(track, 0, kBeat);
  SoundOn(track, 4 * kBeat, kBeat, false);
  arrangement->playPosition = kBeat / 2;
  Edit(arrangement.get());
  // The sound is used twice and each event plays a part of it: clone and
  // clone-crop, not crop; the cursor lies in the event.
  EXPECT_EQ(Menu(), L"33171 33172 33173 33176 33177 33178 33179- 33175 33174 ] | 33193 33195 "
                    L"33200'Paste Events\tCtrl+V'- | 33206 33210- 33212 | 33216 33218 33222 33241 33238- 33221- | "
                    L"33239 33240- 33243- 33242 33244 | 33265 33266 33267");
  // With a second event selected, the group that begins at 33265 is gone: it is meant for exactly
  // one.
  SoundOn(track, 2 * kBeat, kBeat);
  EXPECT_EQ(Menu().find(L"33265"), std::wstring::npos);
}

TEST_F(EditContextMenuTest, AClickAwayFromTheSelectionMakesNoSummary) {
  Track& track = NewTrack();
  for (int i = 0; i < 3; ++i) SoundOn(track, i * kBeat, kBeat);
  Edit(arrangement.get());
  // The second argument says that the click was away from the selection. Three touching events are
  // selected, yet the items that need a look at the selection are grey, while 33210 stays live.
  const std::wstring menu = Menu(true, true);
  for (const wchar_t* part : {L"33194- 33196-", L"33207- 33210 33213- |", L"33222- 33241- 33238- 33221-"})
    EXPECT_NE(menu.find(part), std::wstring::npos) << part << " in " << menu;
}

struct ToolCase {
  const char* name;
  bool toolMenus;
  bool withTools;
  std::uint32_t modifierKeys;
  std::wstring tail;
};

TEST_F(EditContextMenuTest, ToolItemsFollowTheToolbarsAndTheActiveTool) {
  const ToolCase cases[] = {
      {"on", true, true, 0, L"33216- 33218- | 33368* 33366 33374"},
      {"off", false, true, 0, L"33216- 33218-"},
      {"from the menu bar", true, false, 0, L"33216- 33218-"},
      {"the modifier's zoom X/Y", true, true, 7, L"33216- 33218- | 33368 33366 33374*"},
      {"the modifier's tool missing", true, true, 1 | 4, L"33216- 33218- | 33368 33366 33374"},
  };
  // The pencil is on the toolbar twice but gives one item, and the separator gives none.
  Edit(nullptr, {kPencil, kSelect, kSeparator, kPencil, kZoomXY});
  view.SetTool(3);
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.name);
    UseClipboard(c.toolMenus);
    // Keys 7 select the tool of 33374, which takes the check mark from 33368. Keys 1 | 4 select a
    // tool that is not on this toolbar, so no item is checked.
    UpdateModifierTool(c.modifierKeys);
    const std::wstring menu = Menu(c.withTools);
    // The tool items come last, so comparing the end of the line also shows that nothing follows
    // where they are switched off.
    EXPECT_TRUE(menu.ends_with(c.tail)) << menu;
  }
}

TEST_F(EditContextMenuTest, CurveEditorWordsThePointItemsByShape) {
  struct Case {
    const char* name;
    std::uint8_t shape;  // of the one selected point: 0 bar, 1 line, 2 spline
    std::wstring shown;
  };
  const Case cases[] = {
      // A single bar point can be neither made a bar nor reversed.
      {"a bar", 0, L"33225 33260- 33261- 33262 | 33249- 33250 33252 33254- 33255- 33256 33259-"},
      {"a spline", 2, L"33225 33260- 33261 33262 | 33248 33250 33253- 33254 33255 33256 33258"},
  };
  Owned<Sequence> curve;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    curve.reset(new Sequence(token));
    curve->SetKind(SequenceKind::Curve);
  }
  Edit(curve.get());
  // The shape picks ids as well as grey marks: a bar has 33249 and 33252 where a spline has 33248
  // and 33253.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(*curve);
    // The shape is or-ed into the flags, which keeps whatever other bits a new point has.
    Insert<PointEvent>(*curve, 0, 0, true, [&](PointEvent& point) { point.flags |= c.shape; });
    const std::wstring menu = Menu();
    EXPECT_NE(menu.find(c.shown), std::wstring::npos) << menu;
  }
  ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
  // The curve is local and dies before the fixture's destructor runs, so the view must let go of
  // it here.
  view.SetObject(token, nullptr);
}

}  // namespace
