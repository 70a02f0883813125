// The track menu: its items for each placement, the commands a choice
// carries out, and nothing at all for a track that is gone.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/text/utf8.h"
#include "editor/trackmenu/track_menu.h"
#include "editor/tracks/track_windows.h"
#include "editor/view/commands/editor_command_services.h"
#include "editor/view/editor_view.h"
#include "model/copying/object_clipboard.h"
#include "tests/actions/tracks/track_fixture.h"
#include "model/objects/folder.h"
#include "tests/gui/windows/recording_menu_sink.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

class TrackMenuTest : public TrackActionTest {
 protected:
  // A group G holding A and B (B hosts the effect track E), and a lone C.
  TrackMenuTest() {
    Build("G0 A1 E1 B2 C0");
    Named('G')->SetGroupTrack(token, true);
    arrangement->RebuildTrackStructure(token);
  }

  // The menu of the named track as "menu:what" lines (item texts are the
  // program's resources, none here); the menu chooses
  // `choose` (0: dismissed).
  std::vector<std::wstring> MenuOf(char name, int placement, int choose = 0) {
    ObjectRef link;
    link.SetTarget(token, Named(name));
    RecordingMenuSink sink;
    MenuBuilder menu(sink);
    ran = false;
    TrackMenu::Run(view, menu, link, placement, [&] {
      ran = true;
      return choose;
    });
    return sink.log;
  }
  static std::wstring Joined(const std::vector<std::wstring>& lines) {
    std::wstring out;
    for (const std::wstring& line : lines) out += line + L"\n";
    return out;
  }

  EditorView view{false};
  bool ran = false;
};

TEST_F(TrackMenuTest, ItemsFollowThePlacementAndTheTrack) {
  struct Case {
    char track;
    int placement;
    const wchar_t* menu;
  };
  const Case cases[] = {
      // A plain track below a group in a project without mappings: the
      // Source, Input and Parameter selectors (greyed when empty), insert
      // and delete items, heights, the Fader and Meter sub-menus (greyed
      // stages outside a chain), the options with its states,
      // properties and the stickie note.
      {'A', TrackMenu::kTrackList,
       L"1:[2] Source (None) disabled\n3:33038 \n1:[3] Input (None)\n1:---\n1:[4] Automate Parameter disabled\n"
       L"1:---\n1:32967 \n1:32969 \n1:---\n"
       // The Move sub-menu: A before its sibling, the effect track E (its
       // name is its mapping's, none here).
       L"5:33456 Move: A\n5:grey 33456\n5:33457 After: \n5:---\n"
       // Move to New Group: the heading greyed, then A and E.
       L"6:33458 Select last track:\n6:grey 33458\n6:---\n6:33459 A\n6:33460 \n5:[6] Move to New Group\n"
       L"1:[5] Move\n1:---\n"
       // Cut and copy with their keys; the empty template lists.
       L"7:33181 Cu&t Track\tCtrl+X\n7:33183 &Copy Track\tCtrl+C\n1:[7] \n"
       L"8:[9] Insert New Track disabled\n8:[10] Insert Effect Chain disabled\n8:---\n8:33027 \n8:33028 \n8:---\n"
       L"8:33031 \n8:33032 \n1:[8] \n1:33020 \n1:---\n"
       L"11:32995 \n11:uncheck 32995\n11:32996 \n11:uncheck 32996\n11:---\n11:32997 \n11:32998 \n11:32999 \n"
       L"11:grey 32997\n11:grey 32998\n11:grey 32999\n1:[11] Fader (Disabled)\n"
       L"12:33001 \n12:uncheck 33001\n12:33002 \n12:uncheck 33002\n12:---\n12:33003 \n12:33004 \n12:33005 \n"
       L"12:grey 33003\n12:grey 33004\n12:grey 33005\n1:[12] Meter (Disabled)\n"
       L"13:33023 \n13:uncheck 33023\n13:33024 \n13:uncheck 33024\n13:---\n"
       L"13:33016 \n13:uncheck 33016\n13:33017 \n13:uncheck 33017\n13:33018 \n13:check 33018\n13:33019 \n13:uncheck 33019\n"
       L"1:[13] \n1:---\n1:32961 \n1:32963 \n"},
  };
  Named('A')->SetMute(token, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.track) + " at " + std::to_string(c.placement));
    EXPECT_EQ(Joined(MenuOf(c.track, c.placement)), c.menu);
  }
}

TEST_F(TrackMenuTest, TheToolbarsMenuStartsWithAGreyedTitle) {
  const std::vector<std::wstring> lines = MenuOf('C', TrackMenu::kToolbar);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], L"1:33456 C:");
  EXPECT_EQ(lines[1], L"1:grey 33456");
}

TEST_F(TrackMenuTest, AChoiceCarriesOutItsCommand) {
  MenuOf('C', TrackMenu::kTrackList, 33018);
  EXPECT_TRUE(Named('C')->Properties().mute);
  MenuOf('C', TrackMenu::kTrackList, 0);
  EXPECT_TRUE(Named('C')->Properties().mute) << "a dismissed menu changes nothing";
  MenuOf('C', TrackMenu::kTrackList, 33016);
  EXPECT_TRUE(Named('C')->Properties().solo);
}

TEST_F(TrackMenuTest, AChoiceInASelectorAssignsTheObject) {
  auto* synth = MakeObject<DeviceMap>();
  synth->SetName(token, L"Synth {0}");
  const std::vector<std::wstring> lines = MenuOf('A', TrackMenu::kTrackList);
  ASSERT_GE(lines.size(), 2u);
  // The caption names the mapping only as an argument of its format.
  EXPECT_EQ(lines[0], L"2:33456 Synth {0}");
  EXPECT_EQ(lines[1], L"1:[2] Source (None)");
  MenuOf('A', TrackMenu::kTrackList, 33456);
  EXPECT_EQ(Named('A')->GetDeviceMap(), synth);
  EXPECT_EQ(MenuOf('A', TrackMenu::kTrackList)[0].substr(0, 9), L"2:33456 S");
  EXPECT_NE(Joined(MenuOf('A', TrackMenu::kTrackList)).find(L"1:[2] Source (Synth {0})"), std::wstring::npos);
}

TEST_F(TrackMenuTest, TheFaderMenuNamesItsStageAndMovesTheFaderAlongTheChain) {
  Track* host = Named('E');
  host->SetFaderControls(token, true, false, 0, -4800, 0);
  const std::wstring menu = Joined(MenuOf('B', TrackMenu::kTrackList));
  EXPECT_NE(menu.find(L"[12] Fader (After Effects)"), std::wstring::npos) << menu;
  // Set Fader At lists the chain from its top: E (shown without a name,
  // having no mapping) with the fader, then B.
  const std::size_t at = menu.find(L"13:");
  ASSERT_NE(at, std::wstring::npos) << menu;
  const int first = std::stoi(menu.substr(at + 3, 5));
  EXPECT_NE(menu.find(L"13:" + std::to_wstring(first) + L" \n13:check " + std::to_wstring(first) + L"\n13:" +
                      std::to_wstring(first + 1) + L" B\n"),
            std::wstring::npos)
      << menu;
  MenuOf('B', TrackMenu::kTrackList, first + 1);
  EXPECT_TRUE(Named('B')->Properties().gainEnabled);
  EXPECT_FALSE(host->Properties().gainEnabled);
}

TEST_F(TrackMenuTest, TheTemplatesFolderIsExploredOnlyWhenItIsAFolder) {
  TempFolder folder;
  const std::wstring file = folder.Path(L"file.txt");
  WriteFileBytes(file, "x");
  struct Case {
    std::wstring root;
    bool explored;
  };
  const Case cases[] = {{folder.Path(L""), true}, {folder.Path(L"absent"), false}, {file, false}, {L"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.root));
    std::vector<std::wstring> explored, errors;
    TrackMenuHooks& hooks = TheTrackMenuHooks();
    hooks.trackTemplateFolder = [&] { return c.root; };
    hooks.exploreFolder = [&](const std::wstring& f) {
      explored.push_back(f);
      return true;
    };
    hooks.queueError = [&](std::wstring_view text) { errors.emplace_back(text); };
    ObjectRef link;
    link.SetTarget(token, Named('C'));
    EXPECT_TRUE(TrackMenu::Execute(view, 33031, link));
    hooks = {};
    EXPECT_EQ(explored.size(), c.explored ? 1u : 0u);
    ASSERT_EQ(errors.size(), c.explored ? 0u : 1u);
    if (!c.explored) {
      EXPECT_EQ(errors[0], L"The track templates folder '" + c.root + L"' could not be shown.");
    }
  }
}

TEST_F(TrackMenuTest, TurningAGroupPlainMovesItsChildrenOutInOneStep) {
  const std::string before = Layout();
  MenuOf('G', TrackMenu::kTrackList, 33023);
  EXPECT_FALSE(Named('G')->IsGroupTrack());
  EXPECT_EQ(Layout(), "G0 A0 E0 B1 C0");
  EXPECT_EQ(LastName(), L"Disable group track option");
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), before);
  EXPECT_TRUE(Named('G')->IsGroupTrack());
  // A plain track becomes a group by the switch alone.
  MenuOf('C', TrackMenu::kTrackList, 33023);
  EXPECT_TRUE(Named('C')->IsGroupTrack());
  EXPECT_EQ(LastName(), L"Enable group track option");
}

TEST_F(TrackMenuTest, NewMidiParametersGoIntoTheDefinitionsMidiFolder) {
  auto* definition = MakeObject<DeviceDefinition>();
  auto* map = MakeObject<DeviceMap>();
  map->SetDeviceDefinition(token, definition);
  Named('E')->SetDeviceMap(token, map);
  ObjectRef link;
  link.SetTarget(token, Named('B'));  // up the chain to E's mapping
  for (int command : {33043, 33044, 33046, 33048, 33055, 33167}) EXPECT_TRUE(TrackMenu::Execute(view, command, link));
  const DatabaseObject* folder = definition->GetMidiParametersFolder(token);
  std::vector<const Parameter*> made;
  for (const DatabaseObject* o = folder->GetFirstChild(); o != nullptr; o = o->NextSibling())
    made.push_back(static_cast<const Parameter*>(o));
  ASSERT_EQ(made.size(), 6u);
  // Pitch bend, channel pressure and program change are kinds of their own;
  // the controllers share theirs and carry the controller's number.
  const std::set<int> kinds = {made[0]->GetKind(), made[1]->GetKind(), made[2]->GetKind(), made[3]->GetKind()};
  EXPECT_EQ(kinds.size(), 4u);
  for (int i = 3; i < 6; ++i) EXPECT_EQ(made[i]->GetKind(), made[3]->GetKind());
  EXPECT_EQ(made[3]->GetControllerNumber(), 0);
  EXPECT_EQ(made[4]->GetControllerNumber(), 7);
  EXPECT_EQ(made[5]->GetControllerNumber(), 119);
}

TEST_F(TrackMenuTest, ASysExParameterJoinsTheMidiFolderOnlyOnceItsPropertiesAreConfirmed) {
  auto* definition = MakeObject<DeviceDefinition>();
  auto* map = MakeObject<DeviceMap>();
  map->SetDeviceDefinition(token, definition);
  map->EnableMidiOutput(token);
  Named('C')->SetDeviceMap(token, map);
  ObjectRef link;
  link.SetTarget(token, Named('C'));
  // The Parameter sub-menu offers the new MIDI parameters of C's device.
  const std::vector<std::wstring> lines = MenuOf('C', TrackMenu::kTrackList);
  EXPECT_NE(Joined(lines).find(L"] New MIDI Parameter\n"), std::wstring::npos) << Joined(lines);

  std::vector<std::pair<int, bool>> shown;  // kind and record-as-curve of each dialog's parameter
  bool confirm = false;
  TheTrackMenuHooks().editNewParameter = [&](Parameter& parameter) {
    EXPECT_EQ(parameter.GetParent(), nullptr) << "not attached while the dialog runs";
    shown.push_back({parameter.GetKind(), parameter.RecordsAsCurve()});
    parameter.SetName(token, L"Patch Dump");
    return confirm;
  };
  EXPECT_TRUE(TrackMenu::Execute(view, 33047, link));
  const DatabaseObject* folder = definition->GetMidiParametersFolder(token);
  EXPECT_EQ(folder->GetFirstChild(), nullptr) << "a cancelled dialog leaves no parameter";
  confirm = true;
  EXPECT_TRUE(TrackMenu::Execute(view, 33047, link));
  TheTrackMenuHooks().editNewParameter = {};
  ASSERT_NE(folder->GetFirstChild(), nullptr);
  EXPECT_EQ(folder->GetFirstChild()->GetName(), L"Patch Dump");
  EXPECT_EQ(folder->GetFirstChild()->NextSibling(), nullptr);
  EXPECT_EQ(shown, (std::vector<std::pair<int, bool>>{{0xF0, false}, {0xF0, false}}));
}

TEST_F(TrackMenuTest, AllRackParametersAskAboveSixtyFourAndStopAt1024) {
  struct Case {
    int parameters;
    bool answer;
    int asked;  // the count asked about, 0: not asked
    int shown;
  };
  const Case cases[] = {{64, false, 0, 64}, {65, false, 65, 0}, {65, true, 65, 65}, {1030, true, 1030, 1024}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameters);
    auto* definition = MakeObject<DeviceDefinition>();
    auto* map = MakeObject<DeviceMap>();
    map->SetDeviceDefinition(token, definition);
    Track* track = Named('C');
    track->SetDeviceMap(token, map);
    track->SetSelected(token, false);
    std::vector<Parameter*> parameters;
    for (int i = 0; i < c.parameters; ++i) {
      parameters.push_back(MakeObject<Parameter>(definition));
      parameters.back()->SetKind(token, parameter_kind::kPlugin);
    }
    int asked = 0;
    TheTrackMenuHooks().confirmAllRackParameters = [&](int count) {
      asked = count;
      return c.answer;
    };
    ObjectRef link;
    link.SetTarget(token, track);
    EXPECT_TRUE(TrackMenu::Execute(view, 33033, link));
    TheTrackMenuHooks() = {};
    EXPECT_EQ(asked, c.asked);
    int shown = 0;
    for (const Parameter* p : parameters) shown += p->IsShownInRack() ? 1 : 0;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(track->Properties().selected, c.shown > 0);
    if (c.shown > 0) {
      EXPECT_TRUE(parameters.front()->IsShownInRack()) << "in definition order";
    }
    EXPECT_TRUE(TrackMenu::Execute(view, 33034, link));
    for (const Parameter* p : parameters) EXPECT_FALSE(p->IsShownInRack());
  }
}

TEST_F(TrackMenuTest, AutoAssignMakesTheTracksInputTheAutomaticOne) {
  auto* keyboard = MakeObject<DeviceMap>();
  keyboard->SetMidiInputPort(token, L"Keys");
  Track* track = Named('C');
  track->SetInputMap(token, keyboard);
  ObjectRef link;
  link.SetTarget(token, track);
  EXPECT_TRUE(TrackMenu::Execute(view, 33038, link));
  EXPECT_EQ(arrangement->GetAutoMidiInputMap(), keyboard);
}

TEST_F(TrackMenuTest, CopyAndCutTakeTheChainTopWithItsSubtreeOntoTheClipboard) {
  ObjectClipboard clipboard;
  EditorCommandServices services;
  services.clipboard = [&] { return &clipboard; };
  SetEditorCommandServices(std::move(services));
  struct Case {
    char track;
    int command;
    std::size_t copied;
    std::string layout;  // after the command
  } cases[] = {
      {'C', 33183, 1, "G0 A1 E1 B2 C0"},  // copy: nothing changes
      {'B', 33184, 2, "G0 A1 E1 B2 C0"},  // B's chain top E with B
      {'C', 33182, 1, "G0 A1 E1 B2"},     // cut of a lone track
      {'B', 33181, 2, "G0 A1"},           // cut of a chain top with its child
  };
  for (const Case& c : cases) {
    ObjectRef link;
    link.SetTarget(token, Named(c.track));
    EXPECT_TRUE(TrackMenu::Execute(view, c.command, link));
    EXPECT_EQ(clipboard.Tracks().size(), c.copied) << c.command;
    EXPECT_EQ(Layout(), c.layout) << c.command;
  }
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "G0 A1 E1 B2") << "a cut is one undo step";
  clipboard.Clear(token);
  SetEditorCommandServices({});
}

TEST_F(TrackMenuTest, NewTracksJoinWhereTheCommandPutsThemOnceTheirPropertiesAreConfirmed) {
  int answer = 1;
  TheTrackWindowHooks().runPropertiesDialog = [&](TrackPropertiesDialogKind, ObjectRef& copy, int) {
    ProjectLockGuard lock(ProjectLockGuard::Mode::Exclusive);
    static_cast<Track*>(copy.Get())->SetName(lock, L"N");
    return answer;
  };
  Named('C')->SetFaderControls(token, true, false, 0, kMinLevel, 0);
  struct Case {
    char track;
    int command;
    std::string layout;
  } cases[] = {
      {'C', 32964, "G0 A1 E1 B2 C0 N0"},  // after the last track
      {'B', 32966, "G0 A1 E1 B2 N3 C0"},  // the last child of B's chain end
      {'B', 32967, "G0 A1 N1 E1 B2 C0"},  // before B's chain top E
  };
  for (const Case& c : cases) {
    ObjectRef link;
    link.SetTarget(token, Named(c.track));
    EXPECT_TRUE(TrackMenu::Execute(view, c.command, link));
    EXPECT_EQ(Layout(), c.layout) << c.command;
    EXPECT_EQ(arrangement->GetFocusTrack(), Named('N'));
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Layout(), "G0 A1 E1 B2 C0") << "one undo step";
  }
  // Below C (gain on, pan off) a new child takes C's fader switches and a peak meter.
  ObjectRef link;
  link.SetTarget(token, Named('C'));
  EXPECT_TRUE(TrackMenu::Execute(view, 32966, link));
  const Track* child = Named('N');
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(child->Properties().gainEnabled);
  EXPECT_FALSE(child->Properties().panEnabled);
  EXPECT_EQ(child->GetSend(), kMinLevel);
  EXPECT_TRUE(child->Properties().peakMeter);
  ASSERT_TRUE(Undo());
  // New Effect Track puts an effect track above the track in one step.
  link.SetTarget(token, Named('A'));
  EXPECT_TRUE(TrackMenu::Execute(view, 32968, link));
  EXPECT_EQ(Layout(), "G0 <1 A2 E1 B2 C0");  // an empty effect track, named "<...>"
  EXPECT_EQ(Named('A')->GetChainHost(), arrangement->GetFocusTrack());
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Layout(), "G0 A1 E1 B2 C0");
  // A cancelled dialog adds nothing.
  answer = 0;
  const std::string before = Layout();
  EXPECT_TRUE(TrackMenu::Execute(view, 32964, link));
  EXPECT_EQ(Layout(), before);
  // Without a dialog the track joins as made.
  TheTrackWindowHooks().runPropertiesDialog = {};
  EXPECT_TRUE(TrackMenu::Execute(view, 32964, link));
  EXPECT_EQ(arrangement->MasterTrack().LastChild()->GetLevel(), 0);
  EXPECT_NE(Layout(), before);
}

TEST_F(TrackMenuTest, RackMenusInsertANewEffectAndMoveAnEffectAlongItsChain) {
  // X plays out at the top and hosts F, which hosts H, which hosts S.
  Build("X0 F1 H2 S3");
  auto* reverb = MakeObject<DeviceMap>();
  reverb->SetName(token, L"Reverb");
  reverb->EnableAudio(token);
  reverb->SetAudioInputChannels(token, 0x2000003, 0);
  reverb->SetAudioOutputChannels(token, 0x2000003, 2);
  // Effect tracks show their device's name.
  Named('F')->SetDeviceMap(token, reverb);
  Named('H')->SetDeviceMap(token, reverb);
  Named('H')->SetUseDeviceName(token, false);
  const std::wstring menu = Joined(MenuOf('H', TrackMenu::kStripRack));
  EXPECT_NE(menu.find(L"1:[4] Insert New Effect"), std::wstring::npos) << menu;
  EXPECT_NE(menu.find(L":33458 Above: Reverb\n"), std::wstring::npos) << menu;
  EXPECT_NE(menu.find(L":33459 Move: Reverb\n"), std::wstring::npos) << menu;
  EXPECT_NE(menu.find(L":grey 33459\n"), std::wstring::npos) << menu;
  EXPECT_EQ(menu.find(L"32967"), std::wstring::npos) << "no Insert New Track in a rack menu";
  const std::wstring top = Joined(MenuOf('X', TrackMenu::kStripRack));
  EXPECT_EQ(top.find(L"Insert New Effect"), std::wstring::npos) << "none at the top level";
  EXPECT_EQ(top.find(L"Move"), std::wstring::npos);

  // "Above: F" moves H above F, as one step.
  MenuOf('H', TrackMenu::kStripRack, 33458);
  EXPECT_EQ(Named('F')->GetChainHost(), Named('H'));
  EXPECT_EQ(Named('H')->GetChainHost(), Named('X'));
  ASSERT_TRUE(Undo());
  EXPECT_EQ(Named('H')->GetChainHost(), Named('F'));

  // The first effect item inserts an effect track above S as the focus track.
  // The sub-menu's number is its caption's "[n]"; its items are "n:id text".
  const std::wstring sourceMenu = Joined(MenuOf('S', TrackMenu::kStripRack));
  const std::size_t caption = sourceMenu.find(L"] Insert New Effect");
  ASSERT_NE(caption, std::wstring::npos) << sourceMenu;
  const std::size_t open = sourceMenu.rfind(L'[', caption);
  const std::wstring prefix = sourceMenu.substr(open + 1, caption - open - 1) + L":";
  const std::size_t item = sourceMenu.find(L"\n" + prefix) + 1;
  const int id = std::stoi(sourceMenu.substr(item + prefix.size()));
  EXPECT_EQ(sourceMenu.substr(item + prefix.size() + 6, 6), L"Reverb") << sourceMenu;
  MenuOf('S', TrackMenu::kStripRack, id);
  Track* inserted = Named('S')->GetChainHost();
  ASSERT_NE(inserted, Named('H'));
  EXPECT_EQ(inserted->GetDeviceMap(), reverb);
  EXPECT_EQ(arrangement->GetFocusTrack(), inserted);
}

TEST_F(TrackMenuTest, TheFullMenuMovesATrackAmongItsSiblingsOrIntoAGroup) {
  const std::wstring menu = Joined(MenuOf('C', TrackMenu::kTrackList));
  EXPECT_NE(menu.find(L":33456 Before: G\t(Group)\n"), std::wstring::npos) << menu;
  EXPECT_NE(menu.find(L":33457 Move: C\n"), std::wstring::npos) << menu;
  EXPECT_NE(menu.find(L":33458 G\n"), std::wstring::npos) << "the group C can move into";
  EXPECT_NE(menu.find(L"] Move to Group\n"), std::wstring::npos) << menu;

  MenuOf('C', TrackMenu::kTrackList, 33456);
  EXPECT_EQ(Layout(), "C0 G0 A1 E1 B2") << "before G, as one step";
  ASSERT_TRUE(Undo());
  MenuOf('C', TrackMenu::kTrackList, 33458);
  EXPECT_EQ(Named('C')->GetParent(), Named('G'));
  // Inside G, G itself is greyed and nothing else is left: no Move to Group.
  EXPECT_EQ(Joined(MenuOf('C', TrackMenu::kTrackList)).find(L"Move to Group"), std::wstring::npos);
}

TEST_F(TrackMenuTest, MoveToNewGroupGathersTheTrackAndTheSiblingsUpToTheChosenOne) {
  int answer = 1;
  TheTrackWindowHooks().runPropertiesDialog = [&](TrackPropertiesDialogKind, ObjectRef&, int) { return answer; };
  // G's menu: G and C are the top level; the heading greyed, then one item
  // per sibling.
  const std::wstring menu = Joined(MenuOf('G', TrackMenu::kTrackList));
  EXPECT_NE(menu.find(L"6:33458 Select last track:\n6:grey 33458\n6:---\n6:33459 G\t(Group)\n6:33460 C\n"
                      L"5:[6] Move to New Group\n"),
            std::wstring::npos)
      << menu;
  // From C (whose Move to Group block comes first), G lies before it:
  // greyed, without its mark.
  const std::wstring fromC = Joined(MenuOf('C', TrackMenu::kTrackList));
  EXPECT_NE(fromC.find(L":33460 G\n7:grey 33460\n7:33461 C\n"), std::wstring::npos) << fromC;
  // A cancelled dialog changes nothing; confirmed, G and C go into a group.
  answer = 0;
  MenuOf('G', TrackMenu::kTrackList, 33460);
  EXPECT_EQ(Layout(), "G0 A1 E1 B2 C0");
  answer = 1;
  MenuOf('G', TrackMenu::kTrackList, 33458);
  EXPECT_EQ(Layout(), "G0 A1 E1 B2 C0") << "the heading does nothing";
  MenuOf('G', TrackMenu::kTrackList, 33460);
  EXPECT_EQ(Layout(), "G0 G1 A2 E2 B3 C1") << "under the new \"Group\"";
  EXPECT_EQ(arrangement->GetFocusTrack()->GetName(), L"Group");
  // The new group is the only track at the top: a single item.
  const std::wstring alone = Joined(MenuOf('G', TrackMenu::kTrackList));
  EXPECT_NE(alone.find(L":33456 Move to New Group\n"), std::wstring::npos) << alone;
  TheTrackWindowHooks().runPropertiesDialog = {};
}

TEST_F(TrackMenuTest, AddNewTrackWithoutATrackAddsItToTheEditedArrangement) {
  // As the press below the rows and the add-track button send it when
  // there is no focus track (an arrangement without tracks).
  TheTrackWindowHooks().runPropertiesDialog = {};
  ObjectRef none;
  const int tracks = arrangement->GetTrackCount();
  EXPECT_TRUE(TrackMenu::Execute(view, 32964, none));
  EXPECT_EQ(arrangement->GetTrackCount(), tracks) << "no edited arrangement: nothing";
  view.SetObject(token, arrangement);
  EXPECT_TRUE(TrackMenu::Execute(view, 32964, none));
  EXPECT_EQ(arrangement->GetTrackCount(), tracks + 1);
  EXPECT_EQ(arrangement->GetFocusTrack(), arrangement->MasterTrack().LastChild());
  EXPECT_TRUE(TrackMenu::Execute(view, 32966, none)) << "a child track needs its parent";
  EXPECT_EQ(arrangement->GetTrackCount(), tracks + 1);
}

TEST_F(TrackMenuTest, AGoneTrackGetsNoMenuAndNoCommand) {
  ObjectRef gone;
  RecordingMenuSink sink;
  MenuBuilder menu(sink);
  bool ran = false;
  EXPECT_EQ(TrackMenu::Run(view, menu, gone, TrackMenu::kTrackList, [&] {
    ran = true;
    return 33018;
  }),
            0);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(sink.log.empty());
  for (int id = 32960; id <= 33184; ++id) {
    const bool inTable = !(id == 32965 || id == 32980 || id == 33000 || id == 33006 || id == 33022 ||
                           (id >= 33036 && id <= 33037) || (id >= 33039 && id <= 33042) ||
                           (id >= 33168 && id <= 33180));
    EXPECT_EQ(TrackMenu::Execute(view, id, gone), inTable) << id;
  }
  EXPECT_FALSE(TrackMenu::Execute(view, 33185, gone));
}

}  // namespace
