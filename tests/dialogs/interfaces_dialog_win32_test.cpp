// The Interfaces dialog on a virtual display over a scripted machine (MME
// devices "Mic" and "Out"): what it loads, the refusal of audio input
// without output, the store of every apply and the mapping offer only for
// new interfaces or channels, and the report file.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "core/files/file_status.h"
#include "core/log/log_file.h"
#include "devices/audio/asio/asio_driver_registry.h"
#include "devices/audio/asio/asio_host.h"
#include "devices/audio/audio_manager.h"
#include "dialogs/app/interfaces_dialog.h"
#include "tests/devices/audio/fake_wave_driver.h"
#include "tests/dialogs/scripted_dialog_win32.h"

using namespace tarvik_test;

// Named, so that a unity batch's neighbours keep their own names.
namespace interfaces_dialog_test {

using Scripted = ScriptedDialog<InterfacesDialog>;

// Stored entries are the device name plus its direction in brackets, so these two match the
// scripted devices "Mic" and "Out" of the fixture.
const std::wstring kStoredInput = L"Mic [Input]";
const std::wstring kStoredOutput = L"Out [Output]";

// GetTempPathW ends its result with a backslash, so the name is appended as it is. Nothing is
// created here; a name with a subfolder gives a path whose folder need not exist.
std::wstring TempPath(const wchar_t* name) {
  wchar_t folder[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}

// Binary mode keeps line ends and a possible byte-order mark as they are on disk. A file that
// cannot be opened gives an empty string, which the caller has to check for.
std::string FileBytes(const std::wstring& path) {
  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A control that does not exist reads as an empty string, so a wrong id shows up as a failed
// comparison. Text beyond 255 characters is cut.
std::wstring Text(HWND control) {
  wchar_t text[256] = {};
  if (control != nullptr) GetWindowTextW(control, text, 256);
  return text;
}

// The dialog reaches the application only through the callbacks of Services(), and these write
// into the members below. A test therefore runs the dialog to its end and then reads what was
// stored, offered or reported. Members are destroyed in reverse order, so audio_ goes before the
// driver and the ASIO host it was initialised with.
class InterfacesDialogTest : public DialogTest {
 protected:
  InterfacesDialogTest() {
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
    driver_.inputs = {FakeWaveDriver::Device{L"Mic", 2, false, nullptr}};
    driver_.outputs = {FakeWaveDriver::Device{L"Out", 2, false, nullptr}};
    audio_.Init(kInitMmeDevices, nullptr, nullptr, driver_, &asioHost_);
    stored_.audioInterfaces = {kStoredInput, kStoredOutput};
    stored_.waveBufferSize = 1024;
  }
  // The catalogue pointer is global. The destructor's body runs before the members are destroyed,
  // so the pointer is cleared while catalogue_ still exists.
  ~InterfacesDialogTest() override { SetTextCatalogue(nullptr); }

  // The callbacks capture this, so the fixture has to outlive each dialog that gets them. Settings
  // are read from stored_ at every call, which lets a dialog that reloads after a store see the
  // new values.
  InterfacesDialogServices Services() {
    InterfacesDialogServices s;
    s.audio = &audio_;
    s.settings = [this] { return stored_; };
    s.store = [this](const InterfaceSettings& settings) {
      stored_ = settings;
      ++stores_;
    };
    s.offerMappingUpdate = [this] { ++offers_; };
    s.showError = [this](std::wstring_view text) { errors_.emplace_back(text); };
    s.queueError = [this](const std::wstring& text) { queued_.push_back(text); };
    // Answers in place of a file dialog: the proposed path is kept for checking and reportPath_ is
    // returned as the user's choice. A test sets reportPath_ before it clicks the report button.
    s.chooseReportFile = [this](const std::wstring& proposed) {
      proposed_ = proposed;
      return std::optional<std::wstring>(reportPath_);
    };
    s.documentsFolder = L"C:\\Docs";
    return s;
  }

  // Runs the dialog with the script, then OK.
  void Run(const std::function<void(Scripted&)>& script) {
    // An empty script is allowed and leaves just the click on OK. The script is captured by
    // reference, which holds because RunModalDialog returns only after the dialog has ended.
    Scripted dialog(
        [&](Scripted& d) {
          if (script) script(d);
          d.Click(IDOK);
        },
        Services());
    RunModalDialog(dialog);
  }

  TextCatalogue catalogue_;
  FakeWaveDriver driver_;
  AsioHost asioHost_{NoAsioDriverRegistry()};
  AudioManager audio_;
  InterfaceSettings stored_;
  int stores_ = 0;
  int offers_ = 0;
  std::vector<std::wstring> errors_;
  std::vector<std::wstring> queued_;
  std::wstring proposed_;
  std::wstring reportPath_;
};

// Control texts are copied inside the script, as the windows are gone once Run returns; the copies
// are compared afterwards.
TEST_F(InterfacesDialogTest, LoadsTheStoredWaveDevicesWithTheirChannelsAndBuffer) {
  std::wstring first, second, buffer, latency;
  int rows = 0;
  ShotComparison shot;
  Run([&](Scripted& d) {
    EXPECT_EQ(d.DriverKind(), AudioDriverKind::kMme);
    first = Text(d.Control(InterfacesDialog::kFirstId));
    second = Text(d.Control(InterfacesDialog::kSecondId));
    buffer = Text(d.Control(InterfacesDialog::kBufferId));
    latency = Text(d.Control(InterfacesDialog::kLatencyId));
    rows = static_cast<int>(SendMessageW(d.Control(InterfacesDialog::kChannelsId), LB_GETCOUNT, 0, 0));
    EXPECT_FALSE(IsWindowEnabled(d.Control(InterfacesDialog::kApplyId))) << "nothing changed yet";
    shot = d.Shot("interfaces_audio_wave");
  });
  ASSERT_TRUE(shot.referenceMatchesSize);
  EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
  EXPECT_EQ(first, L"Mic  (2 in, 0 out)");
  EXPECT_EQ(second, L"Out  (0 in, 2 out)");
  EXPECT_EQ(buffer, L"1024");
  // 1024 samples at 44100 per second last 23.2 ms, shown as 23.
  EXPECT_EQ(latency, L"23 ms (44.1 kHz)");
  // The list holds one row per channel: two inputs of "Mic", then two outputs of "Out".
  EXPECT_EQ(rows, 4);
}

TEST_F(InterfacesDialogTest, AudioInputWithoutOutputIsRefusedAndNothingStored) {
  Run([&](Scripted& d) {
    // The user unchecks both output rows (rows 2 and 3 after the inputs).
    auto& list = *static_cast<OwnerDrawnControl*>(ControlWrapper::FromHandle(d.Control(InterfacesDialog::kChannelsId)));
    for (int row : {2, 3}) {
      // SetCheck changes just the list. OnChannelChecked then tells the dialog, which is what
      // enables Apply, so both calls are needed to stand for a click.
      list.SetCheck(row, 0);
      d.OnChannelChecked(row);
    }
    EXPECT_TRUE(IsWindowEnabled(d.Control(InterfacesDialog::kApplyId)));
  });  // OK is refused, the script's end closes the dialog
  ASSERT_EQ(errors_.size(), 1u);
  // The 59 characters are the first sentence with its line break; whatever text follows is not
  // compared.
  EXPECT_EQ(errors_[0].substr(0, 59), L"Audio input can only be used when audio output is enabled.\n");
  EXPECT_EQ(stores_, 0);
}

// Each case runs a dialog of its own from the same stored settings. The last case unchecks one of
// the two "Mic" channels: the interface list stays the same, yet new mappings are offered, so
// comparing interface names alone would not be enough.
TEST_F(InterfacesDialogTest, EveryApplyStoresButOnlyNewInterfacesOrChannelsOfferNewMappings) {
  struct Case {
    const char* what;
    // Null means that OK is clicked with nothing changed.
    std::function<void(Scripted&)> change;
    bool offered;
    std::vector<std::wstring> interfaces;
  } cases[] = {
      {"nothing", nullptr, false, {kStoredInput, kStoredOutput}},
      {"the buffer",
       [](Scripted& d) { SetWindowTextW(d.Control(InterfacesDialog::kBufferId), L"4096"); },
       false,
       {kStoredInput, kStoredOutput}},
      {"no input device", [](Scripted& d) { d.Choose(InterfacesDialog::kFirstId, 0, true); }, true, {kStoredOutput}},
      {"a channel",
       [](Scripted& d) {
         auto& list =
             *static_cast<OwnerDrawnControl*>(ControlWrapper::FromHandle(d.Control(InterfacesDialog::kChannelsId)));
         list.SetCheck(0, 0);
         d.OnChannelChecked(0);
       },
       true,
       {kStoredInput, kStoredOutput}},
  };
  for (const Case& c : cases) {
    // The store callback replaces stored_ whole, so it is put back at the end of the round;
    // otherwise a case would start from the result of the one before.
    const InterfaceSettings before = stored_;
    stores_ = offers_ = 0;
    Run(c.change);
    EXPECT_EQ(stores_, 1) << c.what << ": the devices reopen on every apply";
    EXPECT_EQ(offers_, c.offered ? 1 : 0) << c.what;
    EXPECT_EQ(stored_.audioInterfaces, c.interfaces) << c.what;
    stored_ = before;
  }
}

TEST_F(InterfacesDialogTest, ApplyStoresAndKeepsTheDialogOpenWithTheStoredValues) {
  Run([&](Scripted& d) {
    // 100 lies below the lower limit, so 128 is stored and shown again.
    SetWindowTextW(d.Control(InterfacesDialog::kBufferId), L"100");
    d.Click(InterfacesDialog::kApplyId);
    // Checked while the dialog is still open, since Run's closing OK stores once more and would
    // hide what Apply did by itself.
    EXPECT_EQ(stores_, 1);
    EXPECT_EQ(stored_.waveBufferSize, 128) << "held to 128..16384";
    EXPECT_EQ(Text(d.Control(InterfacesDialog::kBufferId)), L"128") << "reloaded from what was stored";
    EXPECT_FALSE(IsWindowEnabled(d.Control(InterfacesDialog::kApplyId)));
  });
  // One store from Apply and one from OK, although nothing changed between them.
  EXPECT_EQ(stores_, 2);
}

TEST_F(InterfacesDialogTest, TheReportIsSavedAsUtf8WithoutAMarkAndAnUnwritablePlaceIsReported) {
  reportPath_ = TempPath(L"tarvik-interfaces-report.txt");
  // A report left by an earlier run would satisfy the checks below even if nothing were written
  // now.
  DeleteFileW(reportPath_.c_str());
  Run([&](Scripted& d) { d.Click(InterfacesDialog::kSaveReportId); });
  EXPECT_EQ(proposed_, L"C:\\Docs\\TarvikReport.txt");
  const std::string bytes = FileBytes(reportPath_);
  // "End of report" has 13 characters. With fewer bytes the subtraction below would wrap around
  // and substr would throw, so the test stops here instead.
  ASSERT_GE(bytes.size(), 13u);
  EXPECT_NE(bytes.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
  EXPECT_EQ(bytes.substr(bytes.size() - 13), "End of report");
  EXPECT_TRUE(queued_.empty());
  DeleteFileW(reportPath_.c_str());

  // The folder is missing, so the file cannot be created. The queue was empty after the first run,
  // so exactly one message has to come from this one.
  reportPath_ = TempPath(L"no-such-folder\\TarvikReport.txt");
  Run([&](Scripted& d) { d.Click(InterfacesDialog::kSaveReportId); });
  ASSERT_EQ(queued_.size(), 1u) << "the failure is not silent";
  // The message has to hold both the full path and the text of the file status; its other wording
  // is left open.
  EXPECT_NE(queued_[0].find(reportPath_), std::wstring::npos) << queued_[0];
  EXPECT_NE(queued_[0].find(FileStatusText(kFileFolderNotFound)), std::wstring::npos) << queued_[0];
}

TEST_F(InterfacesDialogTest, DriverSetupWithoutALoadedDriverLogsItsAnswer) {
  const std::wstring logPath = TempPath(L"tarvik-interfaces-debug.log");
  // The fixture's audio_ is initialised for MME devices alone, so this test needs a manager that
  // also has the ASIO flag and a log file.
  AudioManager logging;
  logging.Init(kInitAsioDrivers | kInitMmeDevices, nullptr, std::make_shared<LogFile>(logPath, 1000), driver_,
               &asioHost_);
  std::vector<std::wstring> lines;
  // Starts from the fixture's callbacks and replaces the manager, then adds the two that
  // Services() leaves unset: the control panel call and the log.
  InterfacesDialogServices s = Services();
  s.audio = &logging;
  s.driverControlPanel = [this] { return asioHost_.ControlPanel(); };
  s.log = [&lines](const std::wstring& line) { lines.push_back(line); };
  // Built directly instead of through Run, so OK is not clicked and the logged line comes from the
  // setup button alone.
  Scripted dialog([](Scripted& d) { d.Click(InterfacesDialog::kDriverSetupId); }, std::move(s));
  RunModalDialog(dialog);
  EXPECT_EQ(lines, (std::vector<std::wstring>{L"ASIOControlPanel() -> -1000"}));
  DeleteFileW(logPath.c_str());
}

}  // namespace interfaces_dialog_test
