// Note editing in Tarvik.exe's Notes editor (run by run_notes_mouse.sh in
// a fresh Wine prefix): a double click on the editor demo's first
// "Melody" box opens the sequence's Notes editor; the X pointer picks the
// pencil from the toolbar and clicks an empty place of the note area,
// Insert then duplicates the new note after itself, and a click on a key
// of the keyboard enters a note at the play position. The saved project's
// Melody holds its four notes and the three new ones; one Ctrl+Z takes the
// entered note back. A right click on the keyboard opens the Note Map
// dialog on the clicked note, where the typed names go to that note and,
// after Return, the next lower one; the saved project's "Keys" track
// holds both names.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <regex>
#include <string>

#include "tests/app/application/dialog_clicker_win32.h"
#include "tests/app/application/probe_run_win32.h"
#include "tests/app/application/program_process_win32.h"
#include "tests/app/application/program_shots_win32.h"
#include "tests/app/application/save_all_win32.h"
#include "tests/app/application/tone_project_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

// The first row's first "Melody" box in the main window's Tracks pane.
constexpr POINT kMelodyBox{330, 280};
// In the Notes editor's client area: the toolbar's pencil, and an empty
// place of the note area between the demo's second and third notes, two
// rows above the third, and a key of the keyboard below the notes.
constexpr POINT kPencilTool{307, 15};
constexpr POINT kEmptyPlace{420, 240};
constexpr POINT kLowKey{120, 330};
// The Note Map dialog's name field.
constexpr int kNoteNameField = 2408;

// How many events `probe project dump` counts in the Melody sequence; -1
// when it lists none.
int MelodyEvents(const std::wstring& probe, const std::wstring& project) {
  const std::string dump = RunProbe(probe, L"project dump \"" + project + L"\"");
  std::smatch match;
  static const std::regex melody("\"Melody\"[^\\n]* events (\\d+)");
  return std::regex_search(dump, match, melody) ? std::stoi(match[1]) : -1;
}

bool ClickAt(HWND window, POINT at) {
  ClientToScreen(window, &at);
  return Xdotool(L"mousemove " + XdotoolPoint(at) + L" sleep 0.4 click 1");
}

// Types the name into the focused field, one key at a time; a key lost on
// a loaded display is typed again.
bool TypeName(HWND dialog, HWND field, const std::wstring& name) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::wstring shown = ForeignControlText(field);
    if (shown == name) return true;
    if (name.compare(0, shown.size(), shown) != 0) return false;
    std::wstring keys;
    for (wchar_t c : name.substr(shown.size())) keys += std::wstring(keys.empty() ? L"" : L" ") + c;
    if (!PressKeys(dialog, keys)) return false;
    WaitUntil([&] { return ForeignControlText(field) == name; }, 3000);
  }
  return ForeignControlText(field) == name;
}

struct DemoRun {
  std::wstring probe, project;
};

// The run's probe and editor demo; none outside run_notes_mouse.sh.
std::optional<DemoRun> Demo() {
  const char* demo = std::getenv("TARVIK_NOTES_MOUSE_DEMO");
  const char* probe = std::getenv("TARVIK_PROBE");
  if (demo == nullptr || probe == nullptr) return std::nullopt;
  return DemoRun{std::wstring(probe, probe + std::strlen(probe)), std::wstring(demo, demo + std::strlen(demo))};
}

// Starts the program on the demo and opens the Melody sequence's Notes
// editor by a double click on its first box; null when it did not open.
HWND OpenMelodyEditor(PROCESS_INFORMATION& process, const DemoRun& run, HWND& window) {
  window = StartProgramWithProject(process, run.project);
  if (window == nullptr) return nullptr;
  POINT box = kMelodyBox;
  ClientToScreen(window, &box);
  if (!Xdotool(L"mousemove " + XdotoolPoint(box) + L" sleep 0.5 click --repeat 2 --delay 120 1")) return nullptr;
  HWND editor = WaitForProcessWindowTitled(process.dwProcessId, L"Melody", 15000);
  if (editor == nullptr) return nullptr;
  SetForegroundWindow(editor);
  Sleep(2500);
  return editor;
}

void CloseWithoutSaving(PROCESS_INFORMATION& process, HWND window) {
  DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForExitCode(process, 60000), 0);
}

TEST(NotesMouseInProgram, APencilClickAndInsertAddNotesToTheSequence) {
  const std::optional<DemoRun> run = Demo();
  if (!run) GTEST_SKIP() << "runs in a fresh prefix (run_notes_mouse.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  const std::wstring& probe = run->probe;
  const std::wstring& project = run->project;
  ASSERT_EQ(MelodyEvents(probe, project), 4) << RunProbe(probe, L"project dump \"" + project + L"\"");
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";

  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  HWND editor = OpenMelodyEditor(process, *run, window);
  ASSERT_NE(editor, nullptr) << "the program opens the demo and the sequence's editor window";

  ASSERT_TRUE(ClickAt(editor, kPencilTool));
  Sleep(800);
  ASSERT_TRUE(ClickAt(editor, kEmptyPlace));
  Sleep(1200);
  ASSERT_TRUE(Xdotool(L"key Insert"));
  Sleep(1500);
  // The pencil's click on a key enters a note there at the play position.
  ASSERT_TRUE(ClickAt(editor, kLowKey));
  Sleep(1500);
  // Away from the notes, so that no hover light shows in the picture.
  POINT rest{700, 450};
  ClientToScreen(editor, &rest);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(rest)));
  Sleep(1000);
  RECT client{};
  GetClientRect(editor, &client);
  ExpectShotMatches(editor, {0, 0, int(client.right), int(client.bottom)}, "notes_mouse_pencilled");

  ASSERT_TRUE(SaveAll(window, project));
  EXPECT_EQ(MelodyEvents(probe, project), 7) << "the pencilled note, its duplicate and the entered one";
  SetForegroundWindow(editor);
  ASSERT_TRUE(Xdotool(L"key ctrl+z"));
  Sleep(1500);
  ASSERT_TRUE(SaveAll(window, project));
  EXPECT_EQ(MelodyEvents(probe, project), 6) << "one undo takes the entered note back";
  CloseWithoutSaving(process, window);
}

TEST(NoteMapInProgram, NamesTypedInTheNoteMapDialogAreSavedWithTheTrack) {
  const std::optional<DemoRun> run = Demo();
  if (!run) GTEST_SKIP() << "runs in a fresh prefix (run_notes_mouse.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder";
  PROCESS_INFORMATION process{};
  HWND window = nullptr;
  HWND editor = OpenMelodyEditor(process, *run, window);
  ASSERT_NE(editor, nullptr) << "the program opens the demo and the sequence's editor window";

  POINT key = kLowKey;
  ClientToScreen(editor, &key);
  ASSERT_TRUE(Xdotool(L"mousemove " + XdotoolPoint(key) + L" sleep 0.4 click 3"));
  HWND dialog = WaitForProcessWindowTitled(process.dwProcessId, L"Note Map for Track: Keys", 15000);
  ASSERT_NE(dialog, nullptr) << "a right click on the keyboard opens the track's note map";
  // The name field has the focus; Return names the next lower note.
  HWND name = GetDlgItem(dialog, kNoteNameField);
  ASSERT_TRUE(TypeName(dialog, name, L"Kick"));
  ASSERT_TRUE(PressKeys(dialog, L"Return"));
  ASSERT_TRUE(WaitUntil([&] { return ForeignControlText(name) != L"Kick"; }, 10000)) << "Return moves to the next note";
  ASSERT_TRUE(TypeName(dialog, name, L"Snare"));
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }, 10000)) << "OK closes the dialog";

  ASSERT_TRUE(SaveAll(window, run->project));
  const std::string tracks = RunProbe(run->probe, L"project tracks \"" + run->project + L"\"");
  std::smatch match;
  static const std::regex named("\"Keys\"[^\\n]* note (\\d+) \"Kick\" note (\\d+) \"Snare\"");
  ASSERT_TRUE(std::regex_search(tracks, match, named)) << tracks;
  EXPECT_EQ(std::stoi(match[2]), std::stoi(match[1]) - 1) << "Snare names the note below Kick";
  CloseWithoutSaving(process, window);
}

}  // namespace
