// The Preferences dialog on a virtual display over the records' start
// values: its seven pages, an apply that hands back typed values in their
// kept forms with Apply disabled again, the multiprocessing box with one
// processor, the metronome interface that is no longer there, and the
// start page an opener asks for.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/signals/signal.h"
#include "dialogs/app/preferences_dialog.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

// Named, so that a unity batch's neighbours keep their own names.
namespace preferences_dialog_test {

using Scripted = ScriptedDialog<PreferencesDialog>;

// The only folder that pathExists accepts. The three root folders start with it, so any other path
// a test sets counts as missing.
const std::wstring kRoot = L"C:\\windows";

// A control that does not exist gives an empty text, and a text longer than 255 characters is cut
// to fit the buffer with its end mark.
std::wstring Text(HWND control) {
  wchar_t text[256] = {};
  if (control != nullptr) GetWindowTextW(control, text, 256);
  return text;
}

class PreferencesDialogTest : public DialogTest {
 protected:
  // The catalogue is filled and installed before a dialog is built, because the tests compare
  // captions with the default texts.
  PreferencesDialogTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
    values_.projectRoot = values_.projectTemplateRoot = values_.trackTemplateRoot = kRoot;
    values_.recentMaxCount = 19;
    values_.cacheMaxMemMB = 512;
    values_.reWire = values_.jBridge = values_.pluginAutoSearch = true;
    values_.autoPower = values_.animations = true;
    values_.dragScrollWidth = 14;
    values_.dragScrollPixPerSec = 500;
    values_.undoLevels = 30;
    values_.buttonSize = 21;
    values_.scrollbarSize = 14;
    values_.fontScale = 30;
    values_.buttonRoundness = 20;
    values_.sliderKnobRoundness = 100;
  }
  // The catalogue was installed by its address. This body runs before the members are destroyed,
  // so the address is withdrawn while catalogue_ still exists.
  ~PreferencesDialogTest() override { SetTextCatalogue(nullptr); }

  // The callbacks capture the fixture and read its members when called. A test can therefore
  // change an answer before Run or from within the script, while bridgeDetected and windows64 are
  // fixed once the services are built.
  PreferencesDialogServices Services() {
    PreferencesDialogServices s;
    s.current = [this] { return values_; };
    s.midiOutputInterfaces = [this] { return interfaces_; };
    s.midiOutputDevices = [this] { return devices_; };
    s.affinityMask = [this] { return affinity_; };
    s.bridgeDetected = false;
    s.windows64 = true;
    s.pathExists = [](const std::wstring& path) { return path == kRoot; };
    // Title and start folder are noted before the answer is given. While folderAnswer_ is empty,
    // the call stands for a folder choice that was cancelled.
    s.browseFolder = [this](WindowBase&, const std::wstring& title, const std::wstring& start) {
      browsed_.push_back(title + L" from " + start);
      return folderAnswer_;
    };
    // The plan is kept for the checks, and its values become the current ones, so a call of
    // current after Apply returns what was applied.
    s.apply = [this](const PreferencesPlan& plan, const PreferencesValues&) {
      plans_.push_back(plan);
      values_ = plan.values;
    };
    return s;
  }

  // The dialog lives only within this call. A script has to copy what it needs into locals of the
  // test, as the controls are gone when Run returns.
  void Run(std::function<void(Scripted&)> script, PreferencesStart start = PreferencesStart::kDefault) {
    Scripted dialog(std::move(script), Services(), start);
    RunModalDialog(dialog);
  }

  TextCatalogue catalogue_;
  PreferencesValues values_;
  std::vector<std::wstring> interfaces_;
  std::vector<std::wstring> devices_;
  // Each set bit stands for one processor, so 0x3 offers two and the multiprocessing box is
  // enabled unless a test changes the mask.
  std::optional<std::uint64_t> affinity_ = 0x3;
  std::vector<PreferencesPlan> plans_;
  std::vector<std::wstring> browsed_;
  std::optional<std::wstring> folderAnswer_;
};

TEST_F(PreferencesDialogTest, ShowsItsSevenPages) {
  // The order has to match the page indexes 0 to 6, as the loop uses one number for both the page
  // and its picture.
  const char* names[] = {"preferences_projects", "preferences_engine",  "preferences_playrecord",
                         "preferences_metronome", "preferences_plugins", "preferences_editors",
                         "preferences_appearance"};
  std::vector<ShotComparison> shots;
  std::vector<int> shown;
  Run([&](Scripted& d) {
    for (int page = 0; page < 7; ++page) {
      d.ShowPage(page);
      shown.push_back(d.ShownPage());
      shots.push_back(d.Shot(names[page]));
    }
  });
  // ShownPage returns the page's id and not its index: index 0 gives 1048 and index 3 gives 1018.
  EXPECT_EQ(shown, (std::vector<int>{1048, 1029, 1040, 1018, 1065, 1028, 1078}));
  // A fatal check, since the loop below uses the same index for shots and names and would run past
  // the names if there were more pictures.
  ASSERT_EQ(shots.size(), 7u);
  for (std::size_t i = 0; i < shots.size(); ++i) {
    EXPECT_TRUE(shots[i].referenceMatchesSize) << names[i];
    EXPECT_EQ(shots[i].differingPixels, 0) << names[i] << " first at " << shots[i].firstDifference.x << ", "
                                           << shots[i].firstDifference.y;
  }
}

TEST_F(PreferencesDialogTest, ApplyHandsBackTypedValuesInTheirKeptFormsAndIsDisabledAgain) {
  bool enabledAfterTyping = false, enabledAfterApply = true;
  std::wstring gainShown, takesShown;
  Run([&](Scripted& d) {
    HWND dialog = static_cast<HWND>(d.Hwnd());
    // SetWindowTextW does not move the focus, so the notice of a field being left is sent by hand.
    // A field puts a typed value into its kept form on that notice.
    auto type = [&](int id, const wchar_t* text) {
      SetWindowTextW(d.Control(id), text);
      SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), reinterpret_cast<LPARAM>(d.Control(id)));
    };
    type(PreferencesDialog::kTakeCountId, L"150");
    type(PreferencesDialog::kGainBarId, L"-60");
    type(PreferencesDialog::kKeyBarId, L"A#4");
    type(PreferencesDialog::kUndoLevelsId, L"5");
    // The gain is read before Apply, so "Off" has to come from leaving the field. The take count
    // is read only after Apply.
    gainShown = Text(d.Control(PreferencesDialog::kGainBarId));
    enabledAfterTyping = IsWindowEnabled(d.Control(PreferencesDialog::kApplyId)) != FALSE;
    d.Click(PreferencesDialog::kApplyId);
    enabledAfterApply = IsWindowEnabled(d.Control(PreferencesDialog::kApplyId)) != FALSE;
    takesShown = Text(d.Control(PreferencesDialog::kTakeCountId));
  });
  EXPECT_TRUE(enabledAfterTyping);
  EXPECT_FALSE(enabledAfterApply);
  EXPECT_EQ(gainShown, L"Off");
  EXPECT_EQ(takesShown, L"99");
  ASSERT_EQ(plans_.size(), 1u);
  const PreferencesValues& applied = plans_[0].values;
  EXPECT_EQ(applied.engine.maxCompTakes, 99);
  // -60 is cut to the lowest gain of -48 and stored in hundredths as -4800, the value that the
  // field shows as "Off".
  EXPECT_EQ(applied.metronome.gainBar, -4800);
  // With C3 as 60, C4 is 72, and A# lies ten semitones above it, which gives 82.
  EXPECT_EQ(applied.metronome.noteBar, 82);
  EXPECT_EQ(applied.undoLevels, 5);
  EXPECT_TRUE(plans_[0].notices.empty());
}

TEST_F(PreferencesDialogTest, OneProcessorDisablesMultiprocessingAndApplyStoresItOff) {
  // 0x4 has a single bit set, so it is one processor although the number is greater than 1. The
  // stored setting is on, which lets the test see Apply turn it off.
  affinity_ = 0x4;
  values_.engine.multiprocessing = true;
  bool enabled = true;
  Run([&](Scripted& d) {
    enabled = IsWindowEnabled(d.Control(PreferencesDialog::kMultiprocessingId)) != FALSE;
    d.Click(PreferencesDialog::kApplyId);
  });
  EXPECT_FALSE(enabled);
  ASSERT_EQ(plans_.size(), 1u);
  EXPECT_FALSE(plans_[0].values.engine.multiprocessing);
}

TEST_F(PreferencesDialogTest, TheBridgeCaptionSaysWhyItIsDisabled) {
  std::wstring caption;
  bool enabled = true;
  Run([&](Scripted& d) {
    caption = Text(d.Control(PreferencesDialog::kBridgeId));
    enabled = IsWindowEnabled(d.Control(PreferencesDialog::kBridgeId)) != FALSE;
    d.Click(PreferencesDialog::kApplyId);
    // The second reading replaces the first, so the check covers the caption after Apply has run
    // and the reason must not have been added twice.
    caption = Text(d.Control(PreferencesDialog::kBridgeId));
  });
  EXPECT_EQ(caption, L"Enable jBridge x86/x64 VST plugin wrapping (jBridge not detected)") << "once, after Apply too";
  EXPECT_FALSE(enabled);
}

TEST_F(PreferencesDialogTest, AGoneMetronomeInterfaceStaysWhenAnotherPageIsApplied) {
  // Synth A is configured but not among the devices present, and it is the stored choice. The list
  // therefore has to show it as unavailable.
  interfaces_ = {L"Synth A", L"Synth B"};
  devices_ = {L"Synth B"};
  values_.metronome.midiInterfaceId = L"Synth A";
  std::wstring shown;
  Run([&](Scripted& d) {
    HWND list = d.Control(PreferencesDialog::kMidiInterfaceId);
    const int item = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
    wchar_t text[64] = {};
    // CB_GETLBTEXT takes no buffer size, so the array must be large enough for the item; the
    // expected text has 22 characters.
    SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    shown = text;
    // Changing a box that has nothing to do with the metronome gives Apply something to store,
    // while the interface list is left alone.
    d.Click(PreferencesDialog::kAnimationsId);
    d.Click(PreferencesDialog::kApplyId);
  });
  EXPECT_EQ(shown, L"<Unavailable: Synth A>");
  ASSERT_EQ(plans_.size(), 1u);
  EXPECT_EQ(plans_[0].values.metronome.midiInterfaceId, L"Synth A");
}

TEST_F(PreferencesDialogTest, OpensOnTheAskedPageElseOnTheFirstWithAMissingFolder) {
  // The missing sound folder lies on the metronome page, so the first default opening lands there,
  // on 1018. A page that is asked for wins over this, as 1040 shows.
  values_.metronome.soundFolder = L"C:\\no such folder";
  std::vector<int> shown;
  auto record = [&](Scripted& d) { shown.push_back(d.ShownPage()); };
  Run(record);
  Run(record, PreferencesStart::kPlayRecord);
  // An empty project root counts as missing too. It is on the first page, ahead of the metronome's
  // folder, so the default opening now gives 1048.
  values_.projectRoot.clear();
  Run(record);
  Run(record, PreferencesStart::kMetronome);
  Run(record, PreferencesStart::kPlugins);
  EXPECT_EQ(shown, (std::vector<int>{1018, 1040, 1048, 1018, 1065}));
}

// The window's guide page follows the page shown, told once per change.
TEST_F(PreferencesDialogTest, TheGuidePageFollowsTheShownPage) {
  // The callback keeps the address of this object, which Hit gets back as an untyped pointer, so
  // the counter must stay where it was built while connected.
  struct Counter {
    static void Hit(void* self) { ++static_cast<Counter*>(self)->count; }
    int count = 0;
    SignalCallback callback{this, &Hit};
  } changes;
  std::vector<int> helpIds;
  Run(
      [&](Scripted& d) {
        helpIds.push_back(d.HelpId());
        // The priority is set before the connection is made, and immediate delivery lets the hits
        // arrive before the disconnect at the end of the script.
        changes.callback.SetPriority(Signal::kImmediate);
        changes.callback.ConnectTo(d.helpIdChanged);
        d.ShowPage(0);
        // Asking for the page already shown must not signal again. The count of 2 is made up of
        // the change from the metronome page to page 0 and the one to page 6.
        d.ShowPage(0);
        helpIds.push_back(d.HelpId());
        d.ShowPage(6);
        helpIds.push_back(d.HelpId());
        // The counter outlives the dialog, so the connection is ended while the dialog's signal
        // still exists.
        changes.callback.DisconnectFromAll();
      },
      PreferencesStart::kMetronome);
  EXPECT_EQ(helpIds, (std::vector<int>{1018, 1048, 1078}));
  EXPECT_EQ(changes.count, 2);
}

TEST_F(PreferencesDialogTest, AFolderButtonFillsItsFieldOnlyWhenAFolderIsChosen) {
  values_.cachePath = L"C:\\old cache";
  // This differs from kRoot, so the folder chosen later is a real change and enables Apply.
  values_.projectTemplateRoot = L"C:\\elsewhere";
  std::wstring afterCancel, afterChoice;
  bool enabledAfterCancel = true, enabledAfterChoice = false;
  Run([&](Scripted& d) {
    d.Click(PreferencesDialog::kCachePathButtonId);
    afterCancel = Text(d.Control(PreferencesDialog::kCachePathId));
    enabledAfterCancel = IsWindowEnabled(d.Control(PreferencesDialog::kApplyId)) != FALSE;
    // The first button has been clicked with no answer set, which leaves its field and Apply as
    // they were. From here on the same service returns a folder.
    folderAnswer_ = kRoot;
    d.Click(PreferencesDialog::kProjectTemplateRootButtonId);
    afterChoice = Text(d.Control(PreferencesDialog::kProjectTemplateRootId));
    enabledAfterChoice = IsWindowEnabled(d.Control(PreferencesDialog::kApplyId)) != FALSE;
  });
  // Each button passes its own title and starts from the folder in its own field, including the
  // one whose choice was cancelled.
  EXPECT_EQ(browsed_, (std::vector<std::wstring>{L"Sound File Cache Folder from C:\\old cache",
                                                 L"Project Template Root Folder from C:\\elsewhere"}));
  EXPECT_EQ(afterCancel, L"C:\\old cache");
  EXPECT_FALSE(enabledAfterCancel);
  EXPECT_EQ(afterChoice, kRoot);
  EXPECT_TRUE(enabledAfterChoice);
}

}  // namespace preferences_dialog_test
