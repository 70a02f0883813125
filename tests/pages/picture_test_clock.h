#pragma once
// What the picture views' tests share: a clock and heartbeat of the test's
// own, a project image cache in a fresh folder with blank 1600 × 900
// snapshots stored for project paths, and the serving the worker and the GUI
// thread's idle step would do.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/signals/signal_queue.h"
#include "core/text/utf8.h"
#include "gui/widgets/window_application.h"
#include "storage/imagecache/project_image_cache.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

class PictureTestClock : public WindowApplication {
 public:
  Signal* TickSignal() override { return &tick; }
  std::uint32_t NowMs() override { return now; }
  Signal tick;
  std::uint32_t now = 100'000;
};

struct PictureCacheFixture {
  PictureCacheFixture() {
    SetCurrentWindowApplication(&clock);
    EXPECT_TRUE(cache.Open(ToUtf8(folder.Path(L"ProjectImageCache.db")), false));
  }
  ~PictureCacheFixture() { SetCurrentWindowApplication(nullptr); }
  void StoreBlank(const std::wstring& project) {
    Bitmap full;
    full.Create({1600, 900}, 24, false);
    full.Clear();
    EXPECT_TRUE(cache.Store(project, true, full));
  }
  void Serve() {
    while (std::optional<std::wstring> path = cache.TakeQueuedPath()) cache.ServePath(*path);
    SignalQueue::DeliverPending();
  }

  PictureTestClock clock;
  TempFolder folder;
  ProjectImageCache cache;
};

}  // namespace tarvik_test
