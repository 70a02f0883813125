// The "Saving File" dialog's display and its worker off the screen: the
// file and count texts, the bar by the items' weights, the weights of the
// items, the half second the worker stays, and what ends a batch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/files/path_utils.h"
#include "dialogs/app/save_progress_display.h"
#include "dialogs/app/save_worker.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "samples/sample_block_cache.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

// Builds items by hand, with no project or sound behind them: path, kind, weight and progress are
// enough for the display. The items are owned by the returned list, and their kind is Sound until
// a test changes it.
SaveItems MakeItems(const std::vector<std::uint64_t>& weights) {
  SaveItems items;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    auto item = std::make_unique<SaveJob::Item>();
    item->path = L"C:\\Songs\\File" + std::to_wstring(i + 1) + L".wav";
    item->kind = SaveJob::Kind::Sound;
    item->weight = weights[i];
    items.push_back(std::move(item));
  }
  return items;
}

// Tick takes the total from its caller and gets it from here, so the sum must cover the same list
// that is passed beside it.
std::uint64_t Total(const SaveItems& items) {
  std::uint64_t total = 0;
  for (const auto& item : items) total += item->weight;
  return total;
}

TEST(SaveProgressDisplayTest, TheTextsFollowTheDoneCount) {
  SaveItems items = MakeItems({10, 10, 10});
  items[2]->kind = SaveJob::Kind::Export;
  SaveProgressDisplay display;
  struct Step {
    std::uint32_t done;
    bool changed;
    const wchar_t* file;
    const wchar_t* count;
  };
  // The steps share one display and must run in this order, since each tick is compared with the
  // one before. The count names the file being written, done + 1, held to the number of items:
  // done 2 gives 3, and done 3 stays at 3. The last step still reports a change, though its words
  // are the same, because the done count moved.
  const Step steps[] = {
      {0, true, L"File1.wav", L"Saving 1 of 3 files. "},
      {0, false, L"", L""},  // nothing new: the texts stay
      {2, true, L"C:\\Songs\\File3.wav", L"Saving 3 of 3 files. "},  // an export shows its path
      {3, true, L"C:\\Songs\\File3.wav", L"Saving 3 of 3 files. "},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.done);
    const SaveProgressLook look = display.Tick(items, s.done, Total(items), 100);
    EXPECT_EQ(look.textsChanged, s.changed);
    EXPECT_EQ(look.fileText, s.file);
    EXPECT_EQ(look.countText, s.count);
  }

  SaveItems one = MakeItems({0});
  display.Reset();
  const SaveProgressLook single = display.Tick(one, 0, 0, 100);
  EXPECT_EQ(single.fileText, L"File1.wav");
  EXPECT_EQ(single.countText, L"") << "no count for one file";
}

TEST(SaveProgressDisplayTest, TheBarFillsByWeightAndRepaintsOnlyWhenItsWidthChanges) {
  SaveItems items = MakeItems({100, 300, 600});
  SaveProgressDisplay display;
  struct Step {
    // The index of the item whose progress is stored before the tick. In the last step it points
    // at an item that is already done.
    std::uint32_t done;
    std::size_t writing;
    float progress;
    int width;
    bool changed;
  };
  // The width is the weight of the done items plus the current item's share, scaled to the bar. A
  // done item counts in full whatever its progress says: in the fourth step the first item still
  // holds 0.501 but adds 100, so (100 + 0.5 x 300) / 1000 x 200 = 50.
  const Step steps[] = {
      {0, 0, 0.0f, 0, false},    // nothing drawn yet
      {0, 0, 0.5f, 10, true},    // half of 100 of 1000 bytes on 200 pixels
      {0, 0, 0.501f, 10, false}, // the same pixel
      {1, 1, 0.5f, 50, true},    // 100 + 150
      {2, 2, 0.25f, 110, true},  // 400 + 150
      {3, 2, 1.0f, 200, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.done << " " << s.progress);
    items[s.writing]->progress.store(s.progress);
    const SaveProgressLook look = display.Tick(items, s.done, Total(items), 200);
    EXPECT_EQ(look.barWidth, s.width);
    EXPECT_EQ(look.barChanged, s.changed);
  }

  // Projects only: nothing to weigh, an empty bar until all are done.
  SaveItems projects = MakeItems({0, 0});
  // With a total weight of 0 there is no share to compute, so the done count decides: 1 of 2 gives
  // an empty bar, 2 of 2 the full 200 pixels.
  display.Reset();
  EXPECT_EQ(display.Tick(projects, 1, 0, 200).barWidth, 0);
  EXPECT_EQ(display.Tick(projects, 2, 0, 200).barWidth, 200);
}

class SaveWorkerTest : public ModelTest {
 protected:
  // Runs before the base fixture is torn down, so the token is still there for Delete. The jobs
  // are locals of the test bodies and are gone by then.
  ~SaveWorkerTest() override {
    for (Project* p : projects_) p->Delete(token);
  }
  // The project is marked modified so that a test can see whether it was saved. The fixture keeps
  // the pointer and deletes the project at the end; the caller must not.
  Project& AddProject(SaveJob& job, const std::wstring& path) {
    auto* project = new Project();
    project->SetFilePath(token, path);
    project->MarkModified(token, true);
    projects_.push_back(project);
    job.AddItem(token, *project, path);
    return *project;
  }
  // Runs the worker without the test's hold of the lock, on a clock that
  // advances by `step` ms at every look; the waits it asks for.
  FileStatus Run(SaveJob& job, std::uint32_t step, std::vector<std::uint32_t>& waits,
                 const std::atomic<bool>* stop = nullptr) {
    std::uint32_t now = 0xFFFFFF00u;  // across the clock's wrap-around
    // The clock moves on before it answers, so two looks in a row differ by exactly `step`.
    // Sleeping is replaced by noting the requested time, which keeps the test fast and lets it
    // check the wait.
    const SaveWorkerClock clock{[&now, step] { return now += step; },
                                [&waits](std::uint32_t ms) { waits.push_back(ms); }};
    // The worker runs on this same thread and is given no token, so the hold is dropped for the
    // call and taken again afterwards, because the tests and the destructor go on using the token.
    token.Release();
    const FileStatus status = RunSaveWorker(job, stop, clock);
    token.AcquireExclusive();
    return status;
  }

  SampleBlockCache cache_;
  TempFolder folder_;
  std::vector<Project*> projects_;
};

TEST_F(SaveWorkerTest, TheWorkerStaysHalfASecondAndTheFirstFailureEndsTheBatch) {
  SaveJob job;
  AddProject(job, folder_.Path(L"First.tvk"));
  // The folder "missing" is never created, so this save fails between one that works and one that
  // must not be reached.
  AddProject(job, JoinPath(folder_.Path(L"missing"), L"Second.tvk"));
  Project& third = AddProject(job, folder_.Path(L"Third.tvk"));
  std::vector<std::uint32_t> waits;
  const FileStatus status = Run(job, 120, waits);
  EXPECT_FALSE(Succeeded(status));
  EXPECT_NE(status, kFileCancelled);
  EXPECT_EQ(job.FailedPath(), JoinPath(folder_.Path(L"missing"), L"Second.tvk"));
  // The failed item is not counted as done; its path is kept in FailedPath instead.
  EXPECT_EQ(job.DoneCount(), 1u);
  EXPECT_TRUE(FileExists(folder_.Path(L"First.tvk")));
  EXPECT_FALSE(FileExists(folder_.Path(L"Third.tvk")));
  EXPECT_TRUE(third.IsModified());
  // A failed batch is held to the half second as well. The one wait of 380 shows that the worker
  // looked at the clock twice, 120 ms apart.
  EXPECT_EQ(waits, std::vector<std::uint32_t>{380});  // 500 - 120

  SaveJob slow;
  AddProject(slow, folder_.Path(L"Slow.tvk"));
  waits.clear();
  EXPECT_EQ(Run(slow, 600, waits), kFileOk);
  EXPECT_TRUE(waits.empty()) << "past half a second already";
}

TEST_F(SaveWorkerTest, AnAbortLeavesTheRestUnsavedWithTheCancelStatus) {
  SaveJob job;
  AddProject(job, folder_.Path(L"One.tvk"));
  AddProject(job, folder_.Path(L"Two.tvk"));
  // The flag is set before the worker starts, so not even the first project is written.
  const std::atomic<bool> stop{true};
  std::vector<std::uint32_t> waits;
  EXPECT_EQ(Run(job, 10, waits, &stop), kFileCancelled);
  EXPECT_EQ(job.DoneCount(), 0u);
  EXPECT_FALSE(FileExists(folder_.Path(L"One.tvk")));

  // Cancel marks the job itself, unlike the flag passed in above, and the mark holds until
  // ResetProgress. After that the same job runs again from its first item and saves both projects.
  job.Cancel();
  EXPECT_EQ(Run(job, 10, waits), kFileCancelled);
  job.ResetProgress();
  EXPECT_EQ(Run(job, 10, waits), kFileOk);
  EXPECT_EQ(job.DoneCount(), 2u);
  EXPECT_EQ(job.Items()[1]->progress.load(), 1.0f);
}

TEST_F(SaveWorkerTest, AnItemWeighsTheSampleBytesItWrites) {
  Owned<Sound> sound(new Sound(token));
  sound->SetFormat(token, channel_layout::kStereo, 16, 1000);
  // The range 100 to 400 is 300 frames, 300 x 2 channels x 2 bytes = 1200. It counts just where an
  // export asks for the selection; the plain item of the same sound still weighs all 1000 frames.
  sound->SetSelectionRange(token, 100, 400);
  Owned<Sound> unselected(new Sound(token));
  unselected->SetFormat(token, channel_layout::kStereo, 16, 50);
  SaveJob job;
  job.AddItem(token, *sound, L"C:\\a.wav");                   // 1000 frames x 2 x 2 bytes
  job.AddExportItem(token, *sound, true, L"C:\\b.wav");       // the 300 selected frames
  job.AddExportItem(token, *unselected, true, L"C:\\c.wav");  // no selection: all 50 frames x 2 x 2
  AddProject(job, folder_.Path(L"P.tvk"));
  ASSERT_EQ(job.Items().size(), 4u);
  EXPECT_EQ(job.Items()[0]->weight, 4000u);
  EXPECT_EQ(job.Items()[1]->weight, 1200u);
  EXPECT_EQ(job.Items()[2]->weight, 200u);
  // A project has no weight, so the total is 4000 + 1200 + 200 + 0 = 5400, and saving a project
  // does not move the bar by weight.
  EXPECT_EQ(job.Items()[3]->weight, 0u);
  EXPECT_EQ(job.TotalWeight(), 5400u);
}

}  // namespace
