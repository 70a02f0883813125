// Drags in the racks as a user makes them (run by run_inspector.sh in a
// fresh prefix of its own). In the Tracks pane, Lead's mapping dragged
// with the X pointer from its header's rack onto Pad's source selector
// becomes Pad's too; Lead's input mapping dragged with Ctrl onto Pad's
// input selector is copied; Fx's bus mapping dragged onto Lead's rack
// becomes an effect track over Lead, with the offer of the bus's return
// track; and a bounce row's selector opens the bounce menu. With the
// Inspector page open, an output mapping dragged from its Device section
// onto a header's top row is assigned there, and a preset dragged from
// its Preset section onto a header's rack becomes that track's preset.
// In the Inspector page, a project whose output track "Out" hosts the
// effects "A" and "B" above the source "S" shows the four rows in the
// rack; a drag from A's selector down below B's row moves A after B; Enter
// on a bus mapping in the Device section puts it on a new effect track
// over the focus track. In the Mixer profile a drag across Tone's gain
// readout in the Inspector page's rack raises its gain, the mixer strip
// following, as one undo step. The marks on the way, the racks after the
// release and the saved projects show each.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "core/project_lock.h"
#include "core/setup/ini_file.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/preset.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "storage/projectfile/project_save.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/main_window_points_win32.h"
#include "tests/program/application/mixer_profile_win32.h"
#include "tests/program/application/popup_menus_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/program/application/save_all_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// A project of one arrangement "Song" with a mapping of the speakers,
// written and deleted by Save.
struct SongProject {
  explicit SongProject(LockToken& token, const std::wstring& path) : token(token), path(path) {
    project->SetFilePath(token, path);
    arrangement->AttachChild(token, *project, nullptr);
    arrangement->SetName(token, L"Song");
    speakers->EnableAudio(token);
    speakers->SetAudioOutputChannels(token, 0x2000003, 0);
  }
  DeviceMap* NewMap(const wchar_t* name) {
    auto* map = new DeviceMap();
    map->AttachChild(token, *project, nullptr);
    map->SetName(token, name);
    return map;
  }
  Track* NewTrack(const wchar_t* name, int level, DeviceMap* map) {
    auto* track = new Track(token);
    track->SetName(token, name);
    track->SetLevel(token, level);
    if (map != nullptr) track->SetDeviceMap(token, map);
    arrangement->AddTrack(token, track, nullptr);
    return track;
  }
  bool Save() {
    const bool saved = Succeeded(SaveProjectFile(token, *project, path));
    project->Delete(token);
    return saved;
  }

  LockToken& token;
  std::wstring path;
  Project* project = new Project();
  Arrangement* arrangement = new Arrangement(token);
  DeviceMap* speakers = NewMap(L"");
};

// "Out" on the speakers, hosting "A", which hosts "B", which hosts "S";
// the effects play mappings of their own names.
bool WriteChainProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  song.NewTrack(L"Out", 0, song.speakers);
  for (const wchar_t* name : {L"A", L"B"}) {
    DeviceMap* effect = song.NewMap(name);
    effect->EnableAudio(token);
    effect->SetAudioInputChannels(token, 0x2000003, 0);
    effect->SetAudioOutputChannels(token, 0x2000003, 0);
    song.NewTrack(name, name[0] == L'A' ? 1 : 2, effect);
  }
  song.NewTrack(L"S", 3, nullptr);
  return song.Save();
}

// The group "Out" on the speakers holding "Lead", which plays "Synth",
// and "Pad", which plays nothing yet.
bool WriteTwoSourcesProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  DeviceMap* synth = song.NewMap(L"Synth");
  synth->EnableMidiOutput(token);
  song.NewTrack(L"Out", 0, song.speakers)->SetGroupTrack(token, true);
  song.NewTrack(L"Lead", 1, synth);
  song.NewTrack(L"Pad", 1, nullptr);
  return song.Save();
}

// The group "Out" on the speakers holding "Take", a bounce track that
// plays no device.
bool WriteBounceProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  song.NewTrack(L"Out", 0, song.speakers)->SetGroupTrack(token, true);
  song.NewTrack(L"Take", 1, nullptr)->SetBounceEnabled(token, true);
  return song.Save();
}

// The group "Out" on the speakers holding "Lead" and "Pad", both playing
// "Synth"; Lead's notes come from the MIDI input "Keys", Pad has no input.
bool WriteTwoInputsProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  DeviceMap* synth = song.NewMap(L"Synth");
  synth->EnableMidiOutput(token);
  DeviceMap* keys = song.NewMap(L"Keys");
  keys->EnableMidiInput(token);
  song.NewTrack(L"Out", 0, song.speakers)->SetGroupTrack(token, true);
  song.NewTrack(L"Lead", 1, synth)->SetInputMap(token, keys);
  song.NewTrack(L"Pad", 1, synth);
  return song.Save();
}

// The group "Out" on the speakers holding "Lead", which plays "Synth", and
// "Fx", which plays the bus mapping "Send 1" (to bus 1); "Return 1" plays
// bus 1 back, and no track uses it yet.
bool WriteBusSendProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  DeviceMap* synth = song.NewMap(L"Synth");
  synth->EnableMidiOutput(token);
  DeviceMap* send = song.NewMap(L"Send 1");
  send->SetBusIndex(token, 1);
  send->EnableAudio(token);
  send->SetAudioOutputChannels(token, 0x2000003, 0);
  DeviceMap* back = song.NewMap(L"Return 1");
  back->SetBusIndex(token, 1);
  back->EnableAudio(token);
  back->SetAudioInputChannels(token, 0x2000003, 0);
  song.NewTrack(L"Out", 0, song.speakers)->SetGroupTrack(token, true);
  song.NewTrack(L"Lead", 1, synth);
  song.NewTrack(L"Fx", 1, send);
  return song.Save();
}

// "Lead", the focus track, playing nothing, and "Out" on the speakers, both
// at the top; the mapping "Send 1" sends to bus 1, which nothing returns.
bool WriteSendProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  DeviceMap* send = song.NewMap(L"Send 1");
  send->SetBusIndex(token, 1);
  send->EnableAudio(token);
  send->SetAudioOutputChannels(token, 0x2000003, 0);
  Track* lead = song.NewTrack(L"Lead", 0, nullptr);
  song.NewTrack(L"Out", 0, song.speakers);
  song.arrangement->SetFocusTrack(token, lead);
  return song.Save();
}

// "Out", the focus track, at the top on the speakers; the mapping
// "Phones" is another audio output.
bool WriteTwoOutputsProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  DeviceMap* phones = song.NewMap(L"Phones");
  phones->EnableAudio(token);
  phones->SetAudioOutputChannels(token, 0x2000003, 2);
  Track* out = song.NewTrack(L"Out", 0, song.speakers);
  song.arrangement->SetFocusTrack(token, out);
  return song.Save();
}

// The group "Out" on the speakers holding "Lead", the focus track, which
// plays "Synth", a mapping of the definition "Organ" with its preset
// "Drawbars".
bool WritePresetProject(const std::wstring& path) {
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
  SongProject song(token, path);
  auto* organ = new DeviceDefinition();
  organ->AttachChild(token, *song.project, nullptr);
  organ->SetName(token, L"Organ");
  auto* drawbars = new Preset();
  drawbars->AttachChild(token, *organ, nullptr);
  drawbars->SetName(token, L"Drawbars");
  DeviceMap* synth = song.NewMap(L"Synth");
  synth->EnableMidiOutput(token);
  synth->SetDeviceDefinition(token, organ);
  song.NewTrack(L"Out", 0, song.speakers)->SetGroupTrack(token, true);
  song.arrangement->SetFocusTrack(token, song.NewTrack(L"Lead", 1, synth));
  return song.Save();
}

// The project NAME.tvk in the folder NAME of the documents folder.
std::wstring ProjectInDocuments(const std::wstring& name) {
  const std::wstring folder = UserDocumentsFolder() + L"\\" + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder + L"\\" + name + L".tvk";
}

// A left press at `from` dragged to `to` in small steps with the X
// pointer: the pictures of the area before, while the button is still
// held (of markArea) and after the release. A `heldKey` (xdotool's name)
// goes down once the drag is on its way and up after the release; with
// `away` the pointer moves there after the release, leaving no hover behind.
void DragWithMarks(HWND window, POINT from, POINT to, const Rect& area, const Rect& markArea, const char* before,
                   const char* mark, const char* after, const wchar_t* heldKey = nullptr,
                   const POINT* away = nullptr) {
  ExpectShotMatches(window, area, before, 10000);
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  std::wstring drag = L"mousemove " + XdotoolPoint(from) + L" sleep 0.4 mousedown 1 sleep 0.3";
  for (int step = 1; step <= 8; ++step) {
    drag += L" mousemove " + XdotoolPoint({from.x + (to.x - from.x) * step / 8, from.y + (to.y - from.y) * step / 8}) +
            L" sleep 0.1";
    if (step == 4 && heldKey != nullptr) drag += std::wstring(L" keydown ") + heldKey + L" sleep 0.1";
  }
  ASSERT_TRUE(Xdotool(drag));
  Sleep(3500);  // xdotool runs on its own for about 1.8 s
  ExpectShotMatches(window, markArea, mark, 10000);
  ASSERT_TRUE(Xdotool(heldKey != nullptr ? std::wstring(L"mouseup 1 sleep 0.3 keyup ") + heldKey : L"mouseup 1"));
  if (away != nullptr) {
    POINT point = *away;
    ClientToScreen(window, &point);
    ASSERT_TRUE(Xdotool(L"sleep 0.3 mousemove " + XdotoolPoint(point)));
  }
  Sleep(1500);
  ExpectShotMatches(window, area, after, 10000);
}

// Starts the program with the project open and the Inspector page open,
// whatever the earlier runs left; the main window, or none.
HWND StartWithInspectorPage(PROCESS_INFORMATION& process, const std::wstring& project, const char* windowShot) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("AppWindowInspector", "PageOpen", "1");
  return setup.Save() ? StartWithProjectOpen(process, project, windowShot) : nullptr;
}

// Closes the program, which has nothing left to save.
void CloseProgram(HWND window, PROCESS_INFORMATION& process) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
}

std::wstring Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::wstring(value, value + std::strlen(value)) : std::wstring();
}

// At B = 21, 1600 x 1000: the rack's part of the Inspector page; in it,
// A's selector and a point in B's row below B's selector's top.
constexpr Rect kRackArea{0, 48, 300, 300};
constexpr POINT kASelector{100, 249};
constexpr POINT kInBsRow{100, 275};
// The track headers' racks in the Tracks pane, without the Inspector page;
// in them Lead's and Pad's source selectors.
constexpr Rect kHeaderRacks{0, 240, 250, 320};
// Their left end, which the drag's label beside the pointer leaves free.
constexpr Rect kHeaderRacksLeftEnd{0, 240, 78, 320};
constexpr POINT kLeadSelector{69, 396};
constexpr POINT kPadSelector{69, 500};
// The one track of the bounce project has its selector where Lead has.
constexpr POINT kTakeSelector = kLeadSelector;
// Fx's source selector, where Pad's is in the project of Lead and Pad.
constexpr POINT kFxSelector = kPadSelector;
// Lead's and Pad's input selectors, a line below their source selectors.
constexpr POINT kLeadInput{69, 413};
constexpr POINT kPadInput{69, 517};
// With the Inspector page open and its Device section showing: Phones's
// row in the list, and Out's header in the Tracks pane with its rack's
// output selector.
constexpr POINT kPhonesRow{50, 352};
constexpr Rect kOutHeaderRack{310, 240, 240, 105};
constexpr POINT kOutOutputSelector{348, 278};
// The rack's left end, which the drag's label beside the pointer leaves
// free, and a point in the empty timeline below the track.
constexpr Rect kOutHeaderRackLeftEnd{310, 240, 36, 105};
constexpr POINT kInTimeline{800, 600};
// With the Preset section showing: Drawbars's row, and Lead's header below
// Out's with its rack's source selector.
constexpr POINT kDrawbarsRow{58, 450};
constexpr Rect kLeadHeaderRack{320, 346, 230, 104};
constexpr Rect kLeadHeaderRackLeftEnd{320, 346, 46, 104};
constexpr POINT kLeadSelectorBesidePage{369, 397};
// In the Mixer profile with the Inspector page open: the page's rack (Out
// above Tone) and the mixer strips of Out and Tone right of the page;
// Tone's strip's name and, with Tone the focus track, the knob of its gain
// slider in the rack at 0 dB.
constexpr Rect kInspectorRack{0, 176, 300, 170};
constexpr Rect kMixerStrips{305, 468, 300, 420};
constexpr POINT kToneStripName{539, 502};
constexpr POINT kToneGainReadout{160, 300};

}  // namespace

// Runs first: the Inspector page is closed in the fresh prefix. The
// mapping leaves Lead's rack as a drag once the pointer leaves the
// selector's drag rectangle, and Pad's selector is marked while the button
// is held.
TEST(RackDragsInProgram, ASourcesMappingDraggedOntoAnotherHeadersRackIsAssignedThere) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Sources");
  ASSERT_TRUE(WriteTwoSourcesProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "rack_drop_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  DragWithMarks(window, kLeadSelector, kPadSelector, kHeaderRacks, kHeaderRacksLeftEnd, "rack_drop_before",
                "rack_drop_mark", "rack_drop_after");
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_NE(tracks.find("track 1 level 1 \"Lead\" map \"Synth\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 2 level 1 \"Pad\" map \"Synth\""), std::string::npos) << tracks;
  CloseProgram(window, process);
}

// Lead's input mapping dragged onto Pad's input selector with Ctrl held
// is copied: Pad's input selector is marked while the button is held, and
// both tracks take their notes from Keys (a drag without Ctrl would move
// it, Lead giving it up).
TEST(RackDragsInProgram, AnInputMappingDraggedWithCtrlOntoAnotherHeadersRackIsCopiedThere) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Inputs");
  ASSERT_TRUE(WriteTwoInputsProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "rack_input_drop_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  DragWithMarks(window, kLeadInput, kPadInput, kHeaderRacks, kHeaderRacksLeftEnd, "rack_input_drop_before",
                "rack_input_drop_mark", "rack_input_drop_after", L"ctrl");
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_NE(tracks.find("track 1 level 1 \"Lead\" map \"Synth\" input \"Keys\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 2 level 1 \"Pad\" map \"Synth\" input \"Keys\""), std::string::npos) << tracks;
  CloseProgram(window, process);
}

// Fx's bus mapping dragged up onto Lead's rack goes in as a new effect
// track over Lead (the insertion mark before Lead's row while the button
// is held), and the question whether bus 1 gets its return track, answered
// yes, adds the track that plays Return 1.
TEST(RackDragsInProgram, ABusMappingDroppedOnAHeadersRackBecomesAnEffectAndOffersTheReturnTrack) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Busses");
  ASSERT_TRUE(WriteBusSendProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "rack_bus_drop_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  {
    DialogClicker yes(L"Create Bus Return Track", L"&Yes", nullptr, process.dwProcessId);
    DragWithMarks(window, kFxSelector, kLeadSelector, kHeaderRacks, kHeaderRacksLeftEnd, "rack_bus_drop_before",
                  "rack_bus_drop_mark", "rack_bus_drop_after");
    EXPECT_TRUE(WaitUntil([&] { return yes.Found(); }, 30000)) << "the drop asks for the return track";
  }
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  // The effect track, named after its mapping, holds Lead right below it.
  const std::size_t effect = tracks.find(" level 1 \"Send 1\" ");
  ASSERT_NE(effect, std::string::npos) << "the new effect track\n" << tracks;
  const std::size_t next = tracks.find('\n', effect) + 1;
  EXPECT_NE(tracks.substr(effect, next - effect).find(" map \"Send 1\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.substr(next, tracks.find('\n', next) - next).find(" level 2 \"Lead\" map \"Synth\""),
            std::string::npos)
      << tracks;
  EXPECT_NE(tracks.find(" map \"Return 1\""), std::string::npos) << "the return track\n" << tracks;
  CloseProgram(window, process);
}

// A click on the selector of a bounce row in a header's rack opens the
// bounce menu below it (before the Inspector page opens).
TEST(RackDragsInProgram, ABounceRowsSelectorOpensTheBounceMenu) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Bounce");
  ASSERT_TRUE(WriteBounceProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "rack_bounce_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ExpectShotMatches(window, kHeaderRacks, "rack_bounce_before", 10000);
  ASSERT_TRUE(ClickInWindow(window, kTakeSelector));
  ASSERT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) != nullptr; }, 15000))
      << "the bounce menu opens below the selector";
  Sleep(500);
  ExpectMenuShot(process.dwProcessId, "rack_bounce_menu");
  ASSERT_TRUE(Xdotool(L"key Escape"));
  EXPECT_TRUE(WaitUntil([&] { return ShownPopupMenu(process.dwProcessId) == nullptr; }, 10000));
  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  CloseProgram(window, process);
}

// The move starts once the pointer leaves A's selector's drag rectangle,
// and the insertion mark shows below B while the button is held; the
// saved project has A below B, one level deeper.
TEST(RackDragsInProgram, ADragFromAnEffectsSelectorMovesTheEffectBelowTheNextRow) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Chain");
  ASSERT_TRUE(WriteChainProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "rack_row_move_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  DragWithMarks(window, kASelector, kInBsRow, kRackArea, kRackArea, "rack_row_move_before", "rack_row_move_mark",
                "rack_row_move_after");
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_NE(tracks.find("track 1 level 1 \"B\" map \"B\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 2 level 2 \"A\" map \"A\""), std::string::npos) << tracks;
  EXPECT_NE(tracks.find("track 3 level 3 \"S\""), std::string::npos) << tracks;
  CloseProgram(window, process);
}

// In the Inspector page's Device section, Enter on a bus mapping puts it
// on a new effect track over the focus track rather than on the track.
TEST(RackDragsInProgram, ABusAssignedInTheDeviceSectionGetsAnEffectTrack) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Send");
  ASSERT_TRUE(WriteSendProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithProjectOpen(process, project, "rack_send_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(ClickInWindow(window, kInspectorTab));
  Sleep(1500);
  // F3 opens the Device section with its list focused; End picks the last
  // mapping, Send 1, and Enter assigns it.
  ASSERT_TRUE(Xdotool(L"key F3"));
  Sleep(1200);
  ASSERT_TRUE(Xdotool(L"key --delay 300 End Return"));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_EQ(ProbedTrackCount(tracks), 3) << tracks;
  const std::size_t effect = tracks.find("track 0 level 0 ");
  ASSERT_NE(effect, std::string::npos) << tracks;
  EXPECT_NE(tracks.substr(effect, tracks.find('\n', effect) - effect).find(" map \"Send 1\""), std::string::npos)
      << "the new effect track plays the bus\n" << tracks;
  EXPECT_NE(tracks.find("track 1 level 1 \"Lead\"\n"), std::string::npos) << "Lead plays nothing itself\n" << tracks;
  CloseProgram(window, process);
}

// With the Inspector page open, F3 opens its Device section; Phones's row
// dragged from the list onto the output selector of Out's header rack in
// the Tracks pane (marked while the button is held) makes Out play into
// Phones.
TEST(RackDragsInProgram, AnOutputMappingDraggedFromTheDeviceListOntoAHeadersTopRowIsAssigned) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Outputs");
  ASSERT_TRUE(WriteTwoOutputsProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithInspectorPage(process, project, "rack_output_drop_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(Xdotool(L"key F3"));
  Sleep(1500);
  DragWithMarks(window, kPhonesRow, kOutOutputSelector, kOutHeaderRack, kOutHeaderRackLeftEnd,
                "rack_output_drop_before", "rack_output_drop_mark", "rack_output_drop_after", nullptr, &kInTimeline);
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_NE(tracks.find("track 0 level 0 \"Out\" map \"Phones\""), std::string::npos) << tracks;
  CloseProgram(window, process);
}

// F4 opens the Inspector page's Preset section with the presets of Lead's
// definition; Drawbars's row dragged onto Lead's source selector in its
// header rack (marked while the button is held) becomes Lead's preset.
TEST(RackDragsInProgram, APresetDraggedFromThePresetListOntoAHeadersRackIsAssigned) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = ProjectInDocuments(L"Presets");
  ASSERT_TRUE(WritePresetProject(project));

  PROCESS_INFORMATION process{};
  HWND window = StartWithInspectorPage(process, project, "rack_preset_drop_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(Xdotool(L"key F4"));
  Sleep(1500);
  DragWithMarks(window, kDrawbarsRow, kLeadSelectorBesidePage, kLeadHeaderRack, kLeadHeaderRackLeftEnd,
                "rack_preset_drop_before", "rack_preset_drop_mark", "rack_preset_drop_after", nullptr, &kInTimeline);
  ASSERT_TRUE(SaveAll(window, project));
  const std::string tracks = ProbeTracks(probe, project);
  EXPECT_NE(tracks.find("\"Lead\" map \"Synth\" preset \"Drawbars\""), std::string::npos) << tracks;
  CloseProgram(window, process);
}

// In the Mixer profile, with Tone's mixer strip right of the Inspector page,
// a drag to the right across Tone's gain readout in the page's rack raises
// Tone's gain as one step of the history: the mixer strip's fader follows,
// and one Ctrl+Z takes the whole drag back.
TEST(RackDragsInProgram, AGainReadoutDraggedInTheInspectorsRackIsOneUndoStep) {
  const std::wstring probe = Env("TARVIK_PROBE");
  if (probe.empty()) GTEST_SKIP() << "runs in a fresh prefix (run_inspector.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  const std::wstring project = WriteToneProjectNamed(L"Readout");
  ASSERT_FALSE(project.empty());

  PROCESS_INFORMATION process{};
  HWND window = StartWithInspectorPage(process, project, "rack_readout_window");
  ASSERT_NE(window, nullptr) << "the program opens the project";
  ASSERT_TRUE(SwitchToMixerProfile(process.dwProcessId, window)) << "the View menu switches to the Mixer profile";
  Sleep(2000);
  ASSERT_TRUE(ClickInWindow(window, kToneStripName)) << "Tone's strip makes Tone the focus track";
  Sleep(1500);
  ExpectShotMatches(window, kInspectorRack, "rack_readout_before", 10000);
  POINT from = kToneGainReadout;
  ClientToScreen(window, &from);
  std::wstring drag = L"mousemove " + XdotoolPoint(from) + L" sleep 0.4 mousedown 1 sleep 0.3";
  for (LONG right = 5; right <= 40; right += 5) drag += L" mousemove " + XdotoolPoint({from.x + right, from.y}) + L" sleep 0.1";
  ASSERT_TRUE(Xdotool(drag + L" sleep 0.3 mouseup 1 mousemove " + XdotoolPoint({from.x + 400, from.y + 400})));
  Sleep(2000);
  // The rack's slider and the strip's fader and value show the new gain.
  ExpectShotMatches(window, kInspectorRack, "rack_readout_dragged", 10000);
  ExpectShotMatches(window, kMixerStrips, "rack_readout_dragged_strips", 10000);
  ASSERT_TRUE(SaveAll(window, project));
  std::string tracks = ProbeTracks(probe, project);
  EXPECT_GT(ProbedTrackGain(tracks, "Tone"), 0) << tracks;

  ASSERT_TRUE(PressKeys(window, L"ctrl+z"));
  Sleep(1000);
  ASSERT_TRUE(SaveAll(window, project));
  tracks = ProbeTracks(probe, project);
  EXPECT_EQ(ProbedTrackGain(tracks, "Tone"), 0) << "one undo step takes the whole drag back\n" << tracks;
  CloseProgram(window, process);
}
