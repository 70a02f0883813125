// The Colors dialog on a virtual display over the start-up colour setup: it
// shows the colours, a chosen "Button" colour reaches the palette and the
// application on Apply, which then starts disabled again, and a typed
// opacity outside its range is held to it when the field is left.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/app/colors_dialog.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

// Named, so that a unity batch's neighbours keep their own names.
namespace colors_dialog_test {

using Scripted = ScriptedDialog<ColorsDialog>;

// Runs the dialog modally with a script that clicks and types in it, while its services are
// lambdas over the fixture: the colour chooser gives a prepared answer and records what it was
// offered, and apply copies the colours back and counts the calls. The dialog is gone when Run
// returns, so scripts copy what they see into locals and the checks come afterwards. Apply also
// writes the process-wide palette, which the fixture saves and restores.
constexpr int kButtonFieldId = 2101;
constexpr int kButtonChooseId = 2102;
constexpr ColorValue kChosen = 0x00336699;

// Holds 63 characters and the closing null; a longer text is cut, which the short numbers read
// here never reach.
std::wstring Text(HWND control) {
  wchar_t text[64] = {};
  GetWindowTextW(control, text, 64);
  return text;
}

class ColorsDialogTest : public DialogTest {
 protected:
  ColorsDialogTest() {
    for (int i = 0; i < ThemePalette::kSize; ++i) saved_[static_cast<std::size_t>(i)] = CurrentThemePalette().Get(i);
    colors_.SetStartupDefaults();
  }
  ~ColorsDialogTest() override {
    for (int i = 0; i < ThemePalette::kSize; ++i) CurrentThemePalette().Set(i, saved_[static_cast<std::size_t>(i)]);
  }

  // The services point at the fixture's members, so a dialog that uses them must end before the
  // fixture does.
  ColorsDialogServices Services() {
    ColorsDialogServices s;
    s.colors = &colors_;
    s.chooseColor = [this](WindowBase&, ColorValue& color) {
      // Recorded before the answer is looked at, so a cancelled choice is counted as well; the
      // test with two clicks relies on finding two entries.
      offered_.push_back(color);
      // No answer set stands for a cancelled chooser: the colour stays untouched.
      if (!answer_) return false;
      color = *answer_;
      return true;
    };
    s.apply = [this](const ColorSetup& colors) {
      // The dialog was given the address of this same setup, so what it applied is also what its
      // services now point at.
      colors_ = colors;
      ++applies_;
    };
    return s;
  }

  void Run(std::function<void(Scripted&)> script) {
    Scripted dialog(std::move(script), Services());
    RunModalDialog(dialog);
  }

  ColorSetup colors_;
  std::optional<ColorValue> answer_;
  std::vector<ColorValue> offered_;
  int applies_ = 0;

 private:
  std::array<ColorValue, ThemePalette::kSize> saved_{};
};

TEST_F(ColorsDialogTest, ShowsTheColoursWithApplyDisabled) {
  ShotComparison shot;
  // Starts as the opposite of what is expected, so the test fails if the script never runs.
  bool applyEnabled = true;
  Run([&](Scripted& d) {
    applyEnabled = IsWindowEnabled(d.Control(ColorsDialog::kApplyId)) != FALSE;
    shot = d.Shot("colors_dialog");
  });
  EXPECT_FALSE(applyEnabled);
  // A pixel count means nothing for pictures of different sizes, so the test stops here if they
  // differ.
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
}

TEST_F(ColorsDialogTest, AChosenButtonColourReachesThePaletteOnApplyAndApplyIsDisabledAgain) {
  // Read before the dialog runs, because Apply replaces this entry.
  const ColorValue button = CurrentThemePalette().Get(ThemePalette::kButtonFace);
  bool enabledAfterChoice = false, enabledAfterApply = true;
  ColorValue paletteAfterApply = 0;
  // A value no count can have, so that the expected 0 must come from the script.
  int appliesAfterCancelledChoice = -1;
  Run([&](Scripted& d) {
    d.Click(kButtonChooseId);  // the chooser is cancelled: nothing changes
    appliesAfterCancelledChoice = applies_;
    answer_ = kChosen;
    d.Click(kButtonChooseId);
    enabledAfterChoice = IsWindowEnabled(d.Control(ColorsDialog::kApplyId)) != FALSE;
    d.Click(ColorsDialog::kApplyId);
    paletteAfterApply = CurrentThemePalette().Get(ThemePalette::kButtonFace);
    enabledAfterApply = IsWindowEnabled(d.Control(ColorsDialog::kApplyId)) != FALSE;
  });
  ASSERT_EQ(offered_.size(), 2u);
  EXPECT_EQ(offered_[0], button) << "the chooser starts from the field's colour";
  EXPECT_EQ(appliesAfterCancelledChoice, 0);
  EXPECT_TRUE(enabledAfterChoice);
  EXPECT_EQ(paletteAfterApply, kChosen);
  EXPECT_FALSE(enabledAfterApply);
  // Asks for one call or more and leaves the exact number open.
  EXPECT_GE(applies_, 1);
  // Reading the applied setup again must show the new colour in the Button row, the third one.
  EXPECT_EQ(ReadColorDialogValues(colors_).rows[2], kChosen);
}

TEST_F(ColorsDialogTest, NumberFieldsAreHeldToTheirRangesWhenLeft) {
  struct Case {
    int id;
    const wchar_t* typed;
    const wchar_t* shown;
  } cases[] = {{ColorsDialog::kTrackOpacityId, L"300", L"100"},
               {ColorsDialog::kLaneOpacityId, L"-5", L"0"},
               {ColorsDialog::kGroupLuminanceId, L"-400", L"-255"},
               {ColorsDialog::kParamLuminanceId, L"40", L"40"}};
  std::vector<std::wstring> shown;
  bool applyEnabled = false;
  Run([&](Scripted& d) {
    for (const Case& c : cases) {
      // Setting the text from outside does not move the focus, so the notification for leaving the
      // field is sent by hand, in the form Windows uses: the id in the low word, the code in the
      // high word, and the control's handle beside them.
      SetWindowTextW(d.Control(c.id), c.typed);
      SendMessageW(static_cast<HWND>(d.Hwnd()), WM_COMMAND, MAKEWPARAM(c.id, EN_KILLFOCUS),
                   reinterpret_cast<LPARAM>(d.Control(c.id)));
      // Read after the notification, when the field holds the corrected text: 300 has become 100,
      // while 40 lies within its range and stays.
      shown.push_back(Text(d.Control(c.id)));
    }
    applyEnabled = IsWindowEnabled(d.Control(ColorsDialog::kApplyId)) != FALSE;
    d.Click(ColorsDialog::kApplyId);
  });
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(shown[i], cases[i].shown) << i;
  EXPECT_TRUE(applyEnabled) << "typing enables Apply";
  EXPECT_EQ(colors_.TrackColorOpacity, 100) << "Apply takes the held values";
  EXPECT_EQ(colors_.GroupTrackLumOffset, -255);
  EXPECT_EQ(colors_.ParamTrackLumOffset, 40);
}

}  // namespace colors_dialog_test
