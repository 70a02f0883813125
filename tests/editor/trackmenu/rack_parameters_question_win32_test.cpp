// The question before all of a plug-in's parameters go into the rack: its
// text names the count, No (or closing it) answers no, Yes answers yes.
#include <windows.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "editor/trackmenu/track_menu.h"
#include "tests/gui/images/screen_shots_win32.h"

namespace {


// Answers the question once it shows, after capturing it.
struct Answerer {
  explicit Answerer(int answer) : thread([this, answer] { Run(answer); }) {}
  void Run(int answer) {
    HWND dialog = nullptr;
    for (int i = 0; i < 200 && dialog == nullptr; ++i) {
      dialog = FindWindowW(nullptr, L"Add All Rack Editor Parameters");
      if (dialog == nullptr) Sleep(50);
    }
    if (dialog == nullptr) return;
    Sleep(500);  // its first paint
    RECT client{};
    GetClientRect(dialog, &client);
    size = {int(client.right), int(client.bottom)};
    shot = CaptureRect(dialog, {0, 0, size.width, size.height});
    PostMessageW(dialog, WM_COMMAND, answer, 0);
  }
  PixelSize size{};
  std::vector<std::uint8_t> shot;
  std::thread thread;
};

TEST(RackParametersQuestion, NamesTheCountAndAnswersAsPressed) {
  {
    Answerer no(IDNO);
    EXPECT_FALSE(ConfirmAllRackParameters(70));
    no.thread.join();
    ASSERT_FALSE(no.shot.empty()) << "the question showed";
    const ShotComparison picture = CheckReferenceShot(no.shot, no.size, "rack_parameters_question");
    EXPECT_TRUE(picture.referenceMatchesSize);
    EXPECT_EQ(picture.differingPixels, 0) << "first at " << picture.firstDifference.x << ","
                                          << picture.firstDifference.y;
  }
  Answerer yes(IDYES);
  EXPECT_TRUE(ConfirmAllRackParameters(70));
  yes.thread.join();
}

}  // namespace
