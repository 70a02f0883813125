// The "Saving File" dialog on the virtual display with real files: its
// worker writes a project and its sounds while the dialog shows the count
// and the bar on the heartbeat, it stays at least half a second and ends
// itself; Abort stops a sound's writer and leaves the rest unsaved. Its
// picture is compared with a reference.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "core/signals/signal_queue.h"
#include "dialogs/app/save_progress_dialog.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/dialogs/dialog_test_window_win32.h"
#include "tests/gui/windows/dialog_steps_win32.h"
#include "tests/support/sound_samples.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// The application's heartbeat: a tick every 25 ms, delivered at once,
// then a look at the dialog.
class Heartbeat {
 public:
  Heartbeat(Signal& tick, std::function<void()> look) {
    current_ = &tick;
    look_ = std::move(look);
    timer_ = SetTimer(nullptr, 0, 25, &Beat);
  }
  ~Heartbeat() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
    look_ = nullptr;
  }

 private:
  static void CALLBACK Beat(HWND, UINT, UINT_PTR, DWORD) {
    if (current_ != nullptr) current_->Emit();
    SignalQueue::DeliverPending();
    if (look_) look_();
  }
  static inline Signal* current_ = nullptr;
  static inline std::function<void()> look_;
  UINT_PTR timer_ = 0;
};

class SaveProgressDialogTest : public DialogWindowTest {
 protected:
  SaveProgressDialogTest() {
    InstallStandardSoundFormats();
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    project = new Project();
    project->SetFilePath(token, folder.Path(L"Song.tvk"));
    project->MarkModified(token, true);
    for (int i = 0; i < 2; ++i) {
      sounds.push_back(CountingStereoSound(token, cache, 20000));
      sounds.back()->SetSampleRate(token, 44100);
    }
  }
  ~SaveProgressDialogTest() override {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    sounds.clear();
    project->Delete(token);
    SignalQueue::DeliverPending();
  }
  void Fill(SaveJob& job) {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (std::size_t i = 0; i < sounds.size(); ++i)
      job.AddExportItem(token, *sounds[i], false, folder.Path(L"Take" + std::to_wstring(i + 1) + L".wav"));
    job.AddItem(token, *project, project->GetFilePath());
  }

  SampleBlockCache cache;
  TempFolder folder;
  Project* project = nullptr;
  std::vector<Owned<Sound>> sounds;
  Signal tick;
};

TEST_F(SaveProgressDialogTest, TheWorkerWritesEveryFileWhileTheDialogCountsThem) {
  SaveJob job;
  Fill(job);
  SaveProgressDialog dialog(job, &tick);
  // The count at the first beat and at the last one the dialog saw.
  std::vector<std::wstring> counts;
  Heartbeat beat(tick, [&] {
    if (dialog.Hwnd() == nullptr) return;
    if (counts.size() < 2) counts.resize(counts.size() + 1);
    counts.back() = dialog.CountText().GetText();
  });
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(RunModalDialog(dialog, main.get()), IDOK);
  const ULONGLONG took = GetTickCount64() - start;
  EXPECT_EQ(dialog.Status(), kFileOk);
  EXPECT_GE(took, 490u) << "the dialog stays half a second";
  for (const wchar_t* name : {L"Take1.wav", L"Take2.wav", L"Song.tvk"}) EXPECT_TRUE(FileExists(folder.Path(name))) << name;
  EXPECT_FALSE(project->IsModified());
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_TRUE(counts[0].starts_with(L"Saving ") && counts[0].ends_with(L" of 3 files. ")) << counts[0];
  EXPECT_EQ(counts[1], L"Saving 3 of 3 files. ");
  EXPECT_EQ(dialog.DrawnWidth(), dialog.BarRect().width) << "a full bar at the end";
  EXPECT_GT(dialog.BarRect().width, 300);
}

TEST_F(SaveProgressDialogTest, AbortStopsTheSoundBeingWrittenAndLeavesTheRest) {
  SaveJob job;
  Fill(job);
  SaveProgressDialog dialog(job, &tick);
  // The worker waits for the lock the test holds, then meets the abort.
  auto* hold = new ProjectLockGuard(ProjectLockGuard::Mode::Exclusive);
  DialogSteps steps({[&] {
    job.Cancel();
    delete hold;
    hold = nullptr;
    SendMessageW(H(dialog), WM_COMMAND, MAKEWPARAM(SaveProgressDialog::kAbortId, BN_CLICKED), 0);
  }});
  EXPECT_EQ(RunModalDialog(dialog, main.get()), SaveProgressDialog::kAbortId);
  delete hold;
  EXPECT_EQ(dialog.Status(), kFileCancelled);
  for (const wchar_t* name : {L"Take1.wav", L"Take2.wav", L"Song.tvk"}) EXPECT_FALSE(FileExists(folder.Path(name))) << name;
  EXPECT_TRUE(project->IsModified());
}

TEST_F(SaveProgressDialogTest, ItLooksAsItsReferencePicture) {
  // Items whose objects are gone are skipped at once: the dialog shows the
  // end of the batch until its half second is over.
  SaveJob job;
  {
    ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);
    for (const wchar_t* name : {L"C:\\Songs\\Verse.wav", L"C:\\Songs\\Chorus.wav"}) {
      Owned<Sound> gone(new Sound(token));
      gone->SetFormat(token, channel_layout::kStereo, 16, 1000);
      job.AddExportItem(token, *gone, false, name);
    }
  }
  ScriptedDialog<SaveProgressDialog> dialog(
      [&](ScriptedDialog<SaveProgressDialog>& d) {
        for (int i = 0; i < 400 && d.DrawnWidth() < d.BarRect().width; ++i) {
          Sleep(5);
          tick.Emit();
          SignalQueue::DeliverPending();
        }
        const ShotComparison shot = d.Shot("save_progress_dialog");
        EXPECT_TRUE(shot.referenceMatchesSize);
        EXPECT_EQ(shot.differingPixels, 0) << "first at " << shot.firstDifference.x << ", " << shot.firstDifference.y;
        EXPECT_EQ(d.FileText().GetText(), L"C:\\Songs\\Chorus.wav");
      },
      job, &tick);
  RunModalDialog(dialog, main.get());
  EXPECT_EQ(dialog.Status(), kFileOk);
}

}  // namespace
