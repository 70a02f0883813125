// Tarvik.exe's Channels pane as a user meets it (run by run_channels.sh in
// a fresh Wine prefix): the setup reopens the editor demo project with its
// sound (named after its file) in a sound editor, the Pencil Tool command and an X
// pointer stroke across the pane's first lane draw into the sound, Save All
// Changes writes the changed samples into its WAVE file, and one Ctrl+Z
// and another save bring the file's samples back as they were.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/setup/ini_file.h"
#include "core/text/utf8.h"
#include "tests/program/application/dialog_clicker_win32.h"
#include "tests/program/application/program_process_win32.h"
#include "tests/program/application/tone_project_win32.h"
#include "tests/gui/images/screen_shots_win32.h"
#include "tests/program/application/program_shots_win32.h"
#include "tests/gui/windows/xdotool_win32.h"

namespace {

using namespace tarvik_test;

constexpr int kPencilToolCommand = 0x8258;
constexpr int kSaveAllChangesCommand = 0x8090;

// The bytes of a WAVE file's "data" chunk.
std::vector<char> WaveData(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::uint32_t size = std::uint8_t(bytes[at + 4]) | std::uint8_t(bytes[at + 5]) << 8 |
                               std::uint8_t(bytes[at + 6]) << 16 | std::uint32_t(std::uint8_t(bytes[at + 7])) << 24;
    if (std::string(bytes.data() + at, 4) == "data" && at + 8 + size <= bytes.size())
      return std::vector<char>(bytes.begin() + std::ptrdiff_t(at + 8), bytes.begin() + std::ptrdiff_t(at + 8 + size));
    at += 8 + size + (size & 1);
  }
  return {};
}

std::size_t DifferingBytes(const std::vector<char>& a, const std::vector<char>& b) {
  std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

// The setup reopens the project with the sound in its editor.
void ReopenWithTheSound(const std::wstring& project) {
  IniFile setup(ProgramSetupFile());
  setup.SetValue("OpenProjects", "File1", ToUtf8(project));
  setup.SetValue("OpenProjects", "Editor1", "tarvik-channels-voice");
  setup.SetValue("OpenProjects", "CurrentFile", ToUtf8(project));
  ASSERT_TRUE(setup.Save());
}

// Saves every change and waits until the file's samples are not `before`
// (or `until` says so), and the save's dialog is gone; the samples then.
template <class Until>
std::vector<char> SaveAndRead(HWND window, const std::wstring& wave, Until until) {
  PostMessageW(window, WM_COMMAND, kSaveAllChangesCommand, 0);
  std::vector<char> data;
  for (int i = 0; i < 80; ++i) {
    Sleep(250);
    data = WaveData(wave);
    if (until(data)) break;
  }
  EXPECT_TRUE(WaitUntilSavingEnds(window)) << "the save's dialog goes";
  return data;
}

TEST(ChannelsInProgram, APencilStrokeChangesTheSoundInOneUndoStep) {
  const char* project = std::getenv("TARVIK_CHANNELS_PROJECT");
  const char* wave = std::getenv("TARVIK_CHANNELS_WAVE");
  if (project == nullptr || wave == nullptr) GTEST_SKIP() << "runs in a fresh prefix (run_channels.sh)";
  ASSERT_TRUE(XdotoolInstalled()) << "xdotool is missing (tools/setup installs it)";
  ASSERT_TRUE(StartOnceForTheDocumentsFolder()) << "a first start makes the documents folder and the setup";
  ReopenWithTheSound(FromUtf8(project));
  const std::wstring wavePath = FromUtf8(wave);
  const std::vector<char> original = WaveData(wavePath);
  ASSERT_FALSE(original.empty());

  PROCESS_INFORMATION process{};
  ASSERT_TRUE(StartProgram({}, process));
  HWND window = WaitForMainWindow(process.dwProcessId);
  ASSERT_NE(window, nullptr);
  Sleep(6000);  // the project, the sound editor and its first paint
  RECT client{};
  GetClientRect(window, &client);
  if (ShotsCaptureFolder() != nullptr) {
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, "channels_window");
  }

  PostMessageW(window, WM_COMMAND, kPencilToolCommand, 0);
  Sleep(500);
  // Across the upper lane of the Channels pane, which fills the editor's
  // lower half.
  const int y = int(client.bottom) * 60 / 100;
  POINT from{int(client.right) * 30 / 100, y}, to{int(client.right) * 45 / 100, y - 40};
  ClientToScreen(window, &from);
  ClientToScreen(window, &to);
  std::wstring stroke = L"mousemove " + XdotoolPoint(from) + L" sleep 0.4 mousedown 1";
  for (int step = 1; step <= 10; ++step)
    stroke += L" sleep 0.05 mousemove " + std::to_wstring(from.x + (to.x - from.x) * step / 10) + L" " +
              std::to_wstring(from.y + (to.y - from.y) * step / 10);
  stroke += L" sleep 0.3 mouseup 1";
  ASSERT_TRUE(Xdotool(stroke));
  Sleep(3000);
  if (ShotsCaptureFolder() != nullptr) {
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, "channels_window_drawn");
  }

  const std::vector<char> drawn = SaveAndRead(window, wavePath, [&](const std::vector<char>& d) { return d != original; });
  ASSERT_EQ(drawn.size(), original.size()) << "the sound keeps its length";
  EXPECT_TRUE(drawn != original) << "the stroke changed the saved samples";

  // The toolbar's Undo button, right of the File, Edit and View menus.
  POINT undo{192, 63};
  ClientToScreen(window, &undo);
  ASSERT_TRUE(ClickAt(undo));
  Sleep(1500);
  if (ShotsCaptureFolder() != nullptr) {
    const Rect all{0, 0, int(client.right), int(client.bottom)};
    CheckReferenceShot(CaptureRect(window, all), {all.width, all.height}, "channels_window_undone");
  }
  const std::vector<char> undone = SaveAndRead(window, wavePath, [&](const std::vector<char>& d) { return d == original; });
  EXPECT_TRUE(undone == original) << "one undo takes the whole stroke back: " << DifferingBytes(undone, original)
                                  << " bytes differ, " << DifferingBytes(drawn, original) << " after the stroke";

  // The zoom tool dragged 40 pixels straight up over the lane shows a
  // quarter of the values there: the waveforms grow, the zoom slider and
  // the scales follow, the time stays.
  // The toolbar's zoom tool, right of the hand.
  POINT zoomTool{405, 63};
  ClientToScreen(window, &zoomTool);
  ASSERT_TRUE(ClickAt(zoomTool));
  Sleep(500);
  ASSERT_TRUE(StrokeInWindow(window, {int(client.right) * 60 / 100, y}, {int(client.right) * 60 / 100, y - 40}));
  Sleep(1500);
  // The lanes' scales in the left pane tell the values shown (the waveform's
  // peaks may come from the samples or from the computed overview).
  const Rect scales{0, int(client.bottom) / 2, 50, int(client.bottom) - int(client.bottom) / 2};
  ExpectShotMatches(window, scales, "channels_window_zoomed_scales");

  {
    DialogClicker keep(L"Exit Tarvik", L"&No", nullptr, process.dwProcessId);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForExitCode(process, 60000), 0);
  }
}

}  // namespace
