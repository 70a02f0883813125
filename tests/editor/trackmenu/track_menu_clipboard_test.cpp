// The track menu's Clipboard and Templates sub-menus, what their template
// lists and save items carry out, and the bounced audio's commands: Move
// Bounced Audio to New Track, and the export that may render first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lists/template_lists.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/trackmenu/track_menu_parts.h"
#include "editor/tracks/bounce_track_commands.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "model/copying/object_clipboard.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"
#include "model/devices/channel_layout.h"
#include "actions/events/new_event_action.h"
#include "core/signals/signal_queue.h"
#include "actions/tracks/track_value_actions.h"
#include "editor/tracks/track_action_makers.h"
#include "model/objects/model_settings.h"
#include "samples/sample_block_cache.h"
#include "tests/actions/tracks/track_fixture.h"
#include "tests/gui/windows/recording_menu_sink.h"

using namespace tarvik_test;

namespace {

// Sounds with samples need a block cache that outlives the project.
struct ClipboardSoundCache {
  SampleBlockCache cache;
};

class TrackMenuClipboardTest : protected ClipboardSoundCache, public TrackActionTest {
 protected:
  // A group G holding A and B (B hosts the effect track E), and a lone C.
  TrackMenuClipboardTest() {
    Build("G0 A1 E1 B2 C0");
    Named('G')->SetGroupTrack(token, true);
    arrangement->RebuildTrackStructure(token);
    EditorCommandServices services;
    services.clipboard = [this] { return &clipboard; };
    SetEditorCommandServices(std::move(services));
    templates.entries = {L"t:\\Strings.tvk", L">", L"t:\\Pads\\Warm.tvk", L"<"};
    templates.names = {L"Strings", L"Pads", L"Warm", L""};
  }
  ~TrackMenuClipboardTest() override {
    clipboard.Clear(token);
    SetEditorCommandServices({});
    TheTrackMenuHooks() = {};
  }

  // The two sub-menus of the named track, their ids from 33456 on.
  std::wstring SubMenusOf(char name, std::vector<TrackMenuBlock>& blocks) {
    RecordingMenuSink sink;
    {
      MenuBuilder menu(sink);
      track_menu_parts::BlockMaker maker(blocks, TrackMenu::kFirstDynamicId);
      track_menu_parts::AddClipboardAndTemplates(menu, *Named(name), maker);
    }
    std::wstring out;
    for (const std::wstring& line : sink.log) out += line + L"\n";
    return out;
  }
  std::wstring SubMenusOf(char name) {
    std::vector<TrackMenuBlock> blocks;
    return SubMenusOf(name, blocks);
  }

  SourceEvent* EventOn(Track& track, std::int64_t position, EventKind kind, DatabaseObject* source) {
    auto* e = static_cast<SourceEvent*>(CreateEvent(kind));
    if (kind == EventKind::Sound)
      static_cast<SoundEvent*>(e)->Init(position, 100, 0, source, &track);
    else
      e->Set(position, 100, 0, 1.0, source, &track);
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.Insert(e, nullptr);
    scope.Commit();
    return e;
  }
  void Select(Event* e, bool on) {
    EventEditScope scope(token, *arrangement);
    scope.Begin();
    scope.SetSelected(e, on);
    scope.Commit();
  }
  static std::size_t CountOf(const Track& track) {
    std::size_t n = 0;
    for (Event* e = track.events.First(); e != nullptr; e = track.events.Next(e)) ++n;
    return n;
  }

  ObjectClipboard clipboard;
  TemplateList templates;
  EditorView view{false};
};

TEST_F(TrackMenuClipboardTest, TheSubMenusNameWhatTheyTakeAndWhatTheClipboardCanBecome) {
  TheTrackMenuHooks().trackTemplates = [this] { return &templates; };
  // The three template lists: a file, a folder with one, its end.
  auto list = [](int menu, int first) {
    std::wstring m = std::to_wstring(menu) + L":";
    return m + std::to_wstring(first) + L" Strings\n" + std::to_wstring(menu + 1) + L":" +
           std::to_wstring(first + 2) + L" Warm\n" + m + L"[" + std::to_wstring(menu + 1) + L"] Pads\n";
  };
  struct Case {
    char track;
    int clipboardFrom;  // 0: empty; else the track copied (an effect track alone when hidden)
    bool selectedEvents;
    std::wstring menu;
  };
  const Case cases[] = {
      // A lone track: the shortcuts, no insert, a new track or an inserted
      // chain from a template, both save kinds.
      {'C', 0, false,
       L"2:33181 Cu&t Track\tCtrl+X\n2:33183 &Copy Track\tCtrl+C\n1:[2] \n" + list(4, 33456) +
           L"3:[4] Insert New Track\n" + list(6, 33460) + L"3:[6] Insert Effect Chain\n3:---\n3:33027 \n3:33028 \n"
           L"3:---\n3:33031 \n3:33032 \n1:[3] \n"},
      // A group with a child: the items name the children; selected events
      // take the shortcuts; the copied chain of B can be inserted or replace
      // a chain.
      {'G', 'B', true,
       L"2:33182 Cu&t Group and Child Tracks\n2:33184 &Copy Group and Child Tracks\n2:---\n"
       L"2:33185 Insert Track\tCtrl+V\n2:33188 &Replace Effect Chain\n1:[2] \n" +
           list(4, 33456) + L"3:[4] Insert New Track\n" + list(6, 33460) +
           L"3:[6] Insert Effect Chain\n3:---\n3:33030 \n3:---\n3:33031 \n3:33032 \n1:[3] \n"},
      // An effect track: no new track from a template, no shortcuts.
      {'E', 0, false,
       L"2:33181 Cu&t Effect Track\n2:33183 &Copy Effect Track\n1:[2] \n" + list(4, 33456) +
           L"3:[4] Insert Effect Chain\n3:---\n3:33025 \n3:---\n3:33031 \n3:33032 \n1:[3] \n"},
      // A track in a chain: its chain replaced from a template too; a lone
      // copied effect track goes in as one.
      {'B', 'E', false,
       L"2:33181 Cu&t Track\tCtrl+X\n2:33183 &Copy Track\tCtrl+C\n2:---\n2:33185 Insert Effect Track\tCtrl+V\n"
       L"2:33188 &Replace Effect Chain\n1:[2] \n" +
           list(4, 33456) + L"3:[4] Insert New Track\n" + list(6, 33460) + L"3:[6] Replace Effect Chain\n" +
           list(8, 33464) + L"3:[8] Insert Effect Chain\n3:---\n3:33026 \n3:33027 \n3:33028 \n3:---\n3:33031 \n"
           L"3:33032 \n1:[3] \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.track));
    clipboard.Clear(token);
    if (c.clipboardFrom == 'B') clipboard.CopyTracks(token, *Named('E'), true, true);
    if (c.clipboardFrom == 'E') clipboard.CopyTracks(token, *Named('E'), false, false);
    Event* selected = c.selectedEvents ? EventOn(*Named('C'), 0, EventKind::Seq, nullptr) : nullptr;
    if (selected != nullptr) Select(selected, true);
    EXPECT_EQ(SubMenusOf(c.track), c.menu);
    if (selected != nullptr) Select(selected, false);
  }
  // Neither sub-menu for a parameter track.
  Named('A')->SetParameterTrack(token, true);
  EXPECT_EQ(SubMenusOf('A'), L"");
}

TEST_F(TrackMenuClipboardTest, TemplateChoicesApplyTheirListsEntryAndSaveItemsAskForTheirKind) {
  struct Applied {
    Track* track;
    std::wstring path;
    TemplateMode kind;
    bool replace;
  };
  std::vector<Applied> applied;
  std::vector<TemplateMode> saved;
  TrackMenuHooks& hooks = TheTrackMenuHooks();
  hooks.trackTemplates = [this] { return &templates; };
  hooks.insertTemplate = [&](LockToken&, Arrangement&, Track* track, const std::wstring& path, TemplateMode kind,
                             bool replace) { applied.push_back({track, path, kind, replace}); };
  hooks.saveTrackTemplate = [&](TemplateMode kind, const ObjectRef&) { saved.push_back(kind); };
  std::vector<TrackMenuBlock> blocks;
  SubMenusOf('B', blocks);
  ObjectRef link;
  link.SetTarget(token, Named('B'));
  const struct {
    TrackMenuBlock::Kind kind;
    TemplateMode mode;
    bool replace;
  } lists[] = {{TrackMenuBlock::kInsertTrackTemplate, TemplateMode::TrackAndEvents, false},
               {TrackMenuBlock::kReplaceChainTemplate, TemplateMode::EffectChain, true},
               {TrackMenuBlock::kInsertChainTemplate, TemplateMode::EffectChain, false}};
  ASSERT_EQ(blocks.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(blocks[i].kind, lists[i].kind);
    applied.clear();
    EXPECT_TRUE(TrackMenu::ExecuteBlockChoice(link, blocks[i].first + 2, blocks));
    ASSERT_EQ(applied.size(), 1u) << i;
    EXPECT_EQ(applied[0].track, Named('B'));
    EXPECT_EQ(applied[0].path, L"t:\\Pads\\Warm.tvk");
    EXPECT_EQ(applied[0].kind, lists[i].mode);
    EXPECT_EQ(applied[0].replace, lists[i].replace);
  }
  // A folder's marker, and an entry gone from a list read anew, apply
  // nothing.
  applied.clear();
  EXPECT_TRUE(TrackMenu::ExecuteBlockChoice(link, blocks[0].first + 1, blocks));
  templates.entries.resize(2);
  templates.names.resize(2);
  EXPECT_TRUE(TrackMenu::ExecuteBlockChoice(link, blocks[0].first + 2, blocks));
  EXPECT_TRUE(applied.empty());

  for (int id = 33025; id <= 33030; ++id) EXPECT_TRUE(TrackMenu::Execute(view, id, link));
  const std::vector<TemplateMode> kinds = {TemplateMode::EffectTrack, TemplateMode::EffectChain, TemplateMode::Track,
                                           TemplateMode::TrackAndEvents, TemplateMode::Track, TemplateMode::Track};
  EXPECT_EQ(saved, kinds);
}

TEST_F(TrackMenuClipboardTest, BouncedAudioMovesToANewTrackBesideTheChainInOneStep) {
  auto* sound = new Sound(token);
  sound->SetName(token, L"Take 1");
  sound->AttachChild(token, *project, nullptr);
  struct Case {
    char track;
    bool soundFirst;
    const char* before;  // once the bounce track is made
    const char* after;
    const wchar_t* name;
  };
  const Case cases[] = {
      // A top-level chain: the new track goes under the chain end.
      {'C', false, "G0 A1 E1 B2 B0 C1", "G0 A1 E1 B2 B0 C1 C2", L"C Bounce"},
      // Inside a group: beside the chain, named after the first sound.
      {'A', true, "G0 B1 A2 E1 B2 B0 C1", "G0 B1 A2 E1 B2 T1 B0 C1", L"Take 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.track));
    CreateBounceTrack(token, *Named(c.track), false);
    ASSERT_EQ(Layout(), c.before);
    Track* bounce = Named(c.track)->FindBounceTrack();
    ASSERT_NE(bounce, nullptr);
    ObjectRef link;
    link.SetTarget(token, Named(c.track));
    const std::int32_t steps = arrangement->History().Count();
    EXPECT_TRUE(TrackMenu::Execute(view, 33014, link));
    EXPECT_EQ(arrangement->History().Count(), steps) << "nothing without bounced audio";
    EventOn(*bounce, 0, c.soundFirst ? EventKind::Sound : EventKind::Seq, sound);
    EventOn(*bounce, 500, EventKind::Seq, nullptr);
    EXPECT_TRUE(TrackMenu::Execute(view, 33014, link));
    EXPECT_EQ(Layout(), c.after);
    Track* moved = arrangement->GetFocusTrack();
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetName(), c.name);
    EXPECT_EQ(CountOf(*moved), 2u);
    EXPECT_EQ(CountOf(*bounce), 0u);
    EXPECT_EQ(moved->HasFaderControl(), Named(c.track)->FindFaderTrack() != nullptr);
    ASSERT_EQ(arrangement->History().Count(), steps + 1);
    EXPECT_EQ(LastName(), L"Move bounced audio to new track");
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Layout(), c.before);
    EXPECT_EQ(CountOf(*bounce), 2u);
  }
}

TEST_F(TrackMenuClipboardTest, AnExportThatRendersFirstTakesBackTheRendersActionsButNoneOfTheUsers) {
  SetSeqUndoLevels(10);
  auto* sound = new Sound(token);
  sound->SetName(token, L"Take 1");
  sound->SetFormat(token, channel_layout::kStereo, 16, 100);  // the render's samples
  sound->AttachChild(token, *project, nullptr);
  Signal finished, cancelled;
  TrackMenuHooks& hooks = TheTrackMenuHooks();
  hooks.renderFinished = [&] { return &finished; };
  hooks.renderCancelled = [&] { return &cancelled; };
  std::vector<DatabaseObject*> exported;
  EditorCommandServices services;
  services.clipboard = [this] { return &clipboard; };
  services.exportSound = [&](const ObjectRef& s, bool) { exported.push_back(static_cast<DatabaseObject*>(s.Get())); };
  SetEditorCommandServices(std::move(services));
  // The render: five steps of its own and the bounced sound, so that the
  // history's limit drops two of the user's five edits before it.
  int renders = 0;
  TheBounceRenderRequest() = [&](LockToken& t, Arrangement& a, Track& bounce, bool) {
    ++renders;
    for (int i = 0; i < 5; ++i) a.PerformAction(t, MakeToggleGainControlAction(*Named('A')));
    auto* e = CreateEventOf<SoundEvent>();
    e->Init(0, 100, 0, sound, &bounce);
    a.PerformAction(t, std::make_unique<NewEventAction>(e, false, false));
  };
  ObjectRef link;
  link.SetTarget(token, Named('C'));
  for (Signal* end : {&finished, &cancelled}) {
    SCOPED_TRACE(end == &finished ? "finished" : "cancelled");
    exported.clear();
    const bool userGain = Named('C')->Properties().gainEnabled;
    const bool renderGain = Named('A')->Properties().gainEnabled;
    for (int i = 0; i < 5; ++i) Perform(MakeToggleGainControlAction(*Named('C')));
    ExportBouncedAudio(link, true);
    EXPECT_EQ(renders, end == &finished ? 1 : 2);
    ASSERT_EQ(arrangement->History().Count(), 10);
    end->Emit();
    SignalQueue::DeliverPending();
    EXPECT_EQ(exported, end == &finished ? std::vector<DatabaseObject*>{sound} : std::vector<DatabaseObject*>{});
    EXPECT_EQ(Layout(), "G0 A1 E1 B2 C0") << "the render's bounce track is gone";
    EXPECT_EQ(Named('A')->Properties().gainEnabled, renderGain);
    EXPECT_EQ(Named('C')->Properties().gainEnabled, !userGain) << "the user's edits stay";
    ASSERT_EQ(arrangement->History().Count(), 3);
    EXPECT_EQ(arrangement->History().FirstUndone(), nullptr);
  }

  // Without rendering first, the bounced sound there is exported at once.
  exported.clear();
  CreateBounceTrack(token, *Named('C'), true);
  EventOn(*Named('C')->FindBounceTrack(), 0, EventKind::Sound, sound);
  EXPECT_TRUE(TrackMenu::Execute(view, 33015, link));
  EXPECT_EQ(exported, std::vector<DatabaseObject*>{sound});
  EXPECT_EQ(renders, 2);
  TheBounceRenderRequest() = {};
}

// The render's steps are taken back, and with them the modified mark they
// set: a saved project counts as saved again, an edited one as edited.
// A render that holds no sound exports nothing and says so.
TEST_F(TrackMenuClipboardTest, AnExportThatRendersFirstLeavesTheProjectAsModifiedAsBefore) {
  auto* sound = new Sound(token);  // an empty arrangement renders no samples
  sound->AttachChild(token, *project, nullptr);
  arrangement->SetName(token, L"Song");
  Signal finished;
  std::vector<std::wstring> told;
  TheTrackMenuHooks().renderFinished = [&] { return &finished; };
  TheTrackMenuHooks().queueInformation = [&](std::wstring_view text) { told.emplace_back(text); };
  int exports = 0;
  EditorCommandServices services;
  services.clipboard = [this] { return &clipboard; };
  services.exportSound = [&](const ObjectRef& s, bool) { exports += s.Get() != nullptr; };
  SetEditorCommandServices(std::move(services));
  TheBounceRenderRequest() = [&](LockToken& t, Arrangement& a, Track& bounce, bool) {
    a.PerformAction(t, MakeToggleGainControlAction(*Named('A')));
    auto* e = CreateEventOf<SoundEvent>();
    e->Init(0, 100, 0, sound, &bounce);
    a.PerformAction(t, std::make_unique<NewEventAction>(e, false, false));
  };
  ObjectRef link;
  link.SetTarget(token, Named('C'));
  for (bool editedBefore : {false, true}) {
    SCOPED_TRACE(editedBefore ? "edited before" : "saved before");
    project->MarkModified(token, false);
    if (editedBefore) Perform(MakeToggleGainControlAction(*Named('C')));
    ExportBouncedAudio(link, true);
    EXPECT_TRUE(project->IsModified()) << "the render changes the project";
    finished.Emit();
    SignalQueue::DeliverPending();
    EXPECT_EQ(project->IsModified(), editedBefore);
    EXPECT_EQ(arrangement->IsModified(), editedBefore);
  }
  EXPECT_EQ(exports, 0);
  EXPECT_EQ(told, (std::vector<std::wstring>(2, L"'Song' plays no sound: nothing was exported.")));
  TheTrackMenuHooks().queueInformation = {};
  TheBounceRenderRequest() = {};
}

}  // namespace
