// The project image cache against a real cache database file: stored and
// scaled images, shared records, replacement, picture files, the purge.
#include "storage/imagecache/project_image_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/file_handle.h"
#include "core/text/utf8.h"
#include "storage/databases/file_write_time.h"
#include "storage/imagecache/stored_pixels.h"
#include "tests/gui/images/bmp_builder.h"
#include "tests/storage/databases/sqlite_shell.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::SqliteShell;

// A 24-bit picture whose every pixel is blue, green, red = seed, x, y.
Bitmap Picture(PixelSize size, std::uint8_t seed) {
  Bitmap picture;
  picture.Create(size, 24, false);
  std::uint8_t* const* rows = picture.GetRows();
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      // The casts keep the low byte, so x = 300 gives 44 and wide pictures repeat every 256
      // pixels. Only the first byte is the same throughout, so it survives scaling and can tell
      // one picture from another.
      rows[y][x * 3] = seed;
      rows[y][x * 3 + 1] = static_cast<std::uint8_t>(x);
      rows[y][x * 3 + 2] = static_cast<std::uint8_t>(y);
    }
  return picture;
}

// Counts its deliveries; delivered at once on the emitting thread.
struct CountingListener : SignalCallback {
  CountingListener() : SignalCallback(this, [](void* self) { ++static_cast<CountingListener*>(self)->count; }) {
    SetPriority(kImmediate);
  }
  int count = 0;
};

// The fixture opens the cache without its worker. A test calls ServeAll where the worker would
// have run, so the steps happen on the test's own thread in a known order.
class ProjectImageCacheTest : public ::testing::Test {
 protected:
  ProjectImageCacheTest() { EXPECT_TRUE(cache_->Open(ToUtf8(dbPath_), false)); }

  void ServeAll() {
    while (std::optional<std::wstring> path = cache_->TakeQueuedPath()) cache_->ServePath(*path);
  }
  // Fields are joined by '|' with one line per row, the full-size image (IsResized 0) ahead of the
  // scaled ones. An empty table gives an empty string.
  std::string Rows() {
    return SqliteShell(dbPath_, "SELECT IsResized,Width,Height,BitsPerPixel FROM Images ORDER BY IsResized,Width;");
  }

  // Members are built top to bottom and destroyed in reverse: the folder exists before the paths
  // made from it, and the cache is gone before the folder is.
  tarvik_test::TempFolder folder_;
  std::wstring dbPath_ = folder_.Path(L"ProjectImageCache.db");
  std::wstring project_ = folder_.Path(L"Song.tvk");
  std::unique_ptr<ProjectImageCache> cache_ = std::make_unique<ProjectImageCache>();
  CountingListener listener_;
};

}  // namespace

TEST(ProjectImageCacheSizes, CoveringAndServing) {
  struct Cover {
    PixelSize source, request, scaled;
  };
  // The scaled image keeps the source's shape and covers the request on both sides. At width 200
  // the first source would be 112.5 high, short of 150, so the height leads: 150 x 1600 / 900 =
  // 266.7, rounded to 267. In the second case 113 already covers 100, so the width leads.
  const Cover covers[] = {{{1600, 900}, {200, 150}, {267, 150}},  // 113 high at full width: too low
                          {{1600, 900}, {200, 100}, {200, 113}},
                          {{900, 1600}, {150, 150}, {150, 267}}};
  for (const Cover& c : covers) EXPECT_EQ(ProjectImageCache::CoveringSize(c.source, c.request), c.scaled);
  // One side has to equal the request and the other be at least as large. 267 x 151 is larger on
  // both sides and 199 x 150 is smaller on both, so neither serves.
  EXPECT_TRUE(ProjectImageCache::Serves({267, 150}, {200, 150}));
  EXPECT_TRUE(ProjectImageCache::Serves({200, 300}, {200, 150}));
  EXPECT_FALSE(ProjectImageCache::Serves({267, 151}, {200, 150}));
  EXPECT_FALSE(ProjectImageCache::Serves({199, 150}, {200, 151}));
}

TEST(StoredPixels, RowsRoundTripAndBadFiguresGiveNothing) {
  Bitmap picture = Picture({5, 3}, 9);
  const std::optional<std::vector<std::uint8_t>> packed = PackPixelRows(picture);
  ASSERT_TRUE(packed);
  Bitmap back = UnpackPixelRows(5, 3, 24, *packed);
  ASSERT_EQ(back.Size(), (PixelSize{5, 3}));
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(std::vector<std::uint8_t>(back.GetRows()[y], back.GetRows()[y] + 15),
              std::vector<std::uint8_t>(picture.GetRows()[y], picture.GetRows()[y] + 15));
  struct Bad {
    std::int64_t width, height, bits;
  };
  // The picture has three rows of 15 pixel bytes, 45 in all. 16 x 1 at 24 bits and 4 x 3 at 32
  // bits both need 48, a near miss. -5 x -3 has a positive product, so checking the product alone
  // would let it through. The last two exceed what 32 bits can hold.
  const Bad bad[] = {{0, 3, 24}, {5, -3, 24}, {-5, -3, 24}, {5, 3, 16}, {16, 1, 24}, {5, 2, 24}, {4, 3, 32},
                     {100000, 100000, 24}, {std::int64_t(1) << 40, 1, 24}};
  for (const Bad& b : bad) EXPECT_TRUE(UnpackPixelRows(b.width, b.height, b.bits, *packed).IsEmpty()) << b.width;
  EXPECT_TRUE(UnpackPixelRows(5, 3, 24, {}).IsEmpty());
}

TEST_F(ProjectImageCacheTest, AViewGetsACoveringCopyThatIsStoredForTheNextTime) {
  Bitmap full = Picture({1600, 900}, 40);
  ASSERT_TRUE(cache_->Store(project_, true, full));
  ServeAll();
  std::unique_ptr<ImageRequest> request = cache_->Request(project_, {200, 150}, &listener_);
  ASSERT_TRUE(request);
  // Request only queues the work, and Lookup answers with what is ready without making anything.
  EXPECT_FALSE(cache_->Lookup(project_, {200, 150})) << "made by the worker";
  ServeAll();
  SharedBitmap image = cache_->Lookup(project_, {200, 150});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Size(), (PixelSize{267, 150}));
  EXPECT_EQ(listener_.count, 1);
  EXPECT_EQ(Rows(), "0|1600|900|24\n1|267|150|24\n");
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT name FROM sqlite_master WHERE type='index' AND name='ImagesIndex1';"),
            "ImagesIndex1\n");

  // A fresh cache finds the stored copy even without the full-size image.
  request.reset();
  cache_ = std::make_unique<ProjectImageCache>();
  ASSERT_TRUE(cache_->Open(ToUtf8(dbPath_), false));
  // With the full-size row gone there is nothing left to scale from, so the image found below can
  // only be the stored copy.
  SqliteShell(dbPath_, "DELETE FROM Images WHERE IsResized=0;");
  request = cache_->Request(project_, {200, 150}, nullptr);
  ServeAll();
  SharedBitmap again = cache_->Lookup(project_, {200, 150});
  ASSERT_TRUE(again);
  ASSERT_EQ(again->Size(), image->Size());
  for (int y : {0, 75, 149})
    EXPECT_EQ(std::vector<std::uint8_t>(again->GetRows()[y], again->GetRows()[y] + 267 * 3),
              std::vector<std::uint8_t>(image->GetRows()[y], image->GetRows()[y] + 267 * 3));
  // Starts as true so that the false seen afterwards must have been written by FindStored.
  bool full0 = true;
  EXPECT_TRUE(cache_->FindStored(project_, {267, 100}, full0)) << "width equal, height larger";
  EXPECT_FALSE(full0);
  EXPECT_FALSE(cache_->FindStored(project_, {268, 100}, full0));
}

// A record belongs to one path and size and counts the requests that hold it. When the last of
// those ImageRequest objects is destroyed, the image goes with the record.
TEST_F(ProjectImageCacheTest, RequestsOfOneSizeShareARecord) {
  Bitmap full = Picture({640, 480}, 1);
  ASSERT_TRUE(cache_->Store(project_, true, full));
  // A negative side is refused with a null request and adds no record, while {0, 0} further down
  // asks for the full-size image.
  EXPECT_FALSE(cache_->Request(project_, {-1, 5}, nullptr));
  std::unique_ptr<ImageRequest> first = cache_->Request(project_, {160, 120}, &listener_);
  std::unique_ptr<ImageRequest> second = cache_->Request(project_, {160, 120}, &listener_);
  std::unique_ptr<ImageRequest> whole = cache_->Request(project_, {0, 0}, nullptr);
  ServeAll();
  std::vector<ImageSizeRecord> records = cache_->RecordsOf(project_);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].useCount, 2);
  EXPECT_TRUE(records[0].done);
  EXPECT_FALSE(records[0].fullSize);
  EXPECT_TRUE(records[1].fullSize);
  ASSERT_TRUE(records[1].image);
  EXPECT_EQ(records[1].image->Size(), (PixelSize{640, 480}));
  EXPECT_EQ(cache_->Lookup(project_, {160, 120})->Size(), (PixelSize{160, 120}));
  first.reset();
  EXPECT_TRUE(cache_->Lookup(project_, {160, 120})) << "the other view still holds it";
  second.reset();
  EXPECT_FALSE(cache_->Lookup(project_, {160, 120}));
  whole.reset();
  EXPECT_TRUE(cache_->RecordsOf(project_).empty());
}

TEST_F(ProjectImageCacheTest, ANewFullSizeImageReplacesEveryStoredSize) {
  Bitmap old = Picture({1600, 900}, 10);
  ASSERT_TRUE(cache_->Store(project_, true, old));
  std::unique_ptr<ImageRequest> request = cache_->Request(project_, {200, 150}, &listener_);
  ServeAll();
  ASSERT_EQ(Rows(), "0|1600|900|24\n1|267|150|24\n");
  // The shape is 16:9 again, so the covering size is 267 x 150 as before and cannot tell a new
  // copy from an old one. The seed byte, 200 instead of 10, does.
  Bitmap replacement = Picture({800, 450}, 200);
  ASSERT_TRUE(cache_->Store(project_, true, replacement));
  EXPECT_EQ(Rows(), "0|800|450|24\n") << "the scaled copies went with the old image";
  EXPECT_FALSE(cache_->Lookup(project_, {200, 150})) << "made again";
  // The request held since before the replacement is enough to have the image made again, without
  // a new call of Request. The listener hears of both makings, hence the count of 2.
  ServeAll();
  SharedBitmap image = cache_->Lookup(project_, {200, 150});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetRows()[50][0], 200) << "from the new image";
  EXPECT_EQ(Rows(), "0|800|450|24\n1|267|150|24\n");
  EXPECT_EQ(listener_.count, 2);
}

TEST_F(ProjectImageCacheTest, OnlyTwentyFourAndThirtyTwoBitImagesAreStored) {
  Bitmap empty;
  EXPECT_FALSE(cache_->Store(project_, false, empty));
  Bitmap odd;
  odd.bitsPerPixel = 16;
  EXPECT_FALSE(cache_->Store(project_, false, odd));
  Bitmap alpha;
  alpha.Create({70, 70}, 32, true);
  alpha.Clear();
  // The second argument marks a full-size image: false is stored as IsResized 1, true as 0. The
  // single row below also shows that the two refused stores left nothing behind.
  EXPECT_TRUE(cache_->Store(project_, false, alpha));
  EXPECT_EQ(Rows(), "1|70|70|32\n");
}

TEST_F(ProjectImageCacheTest, PictureFilesWithinTheSizeAndShapeLimits) {
  struct Case {
    std::int32_t width, height;
    bool accepted;
  };
  // 63 x 100 has a shape that would pass (1.59), so its width is what refuses it. 600 x 100 is
  // refused at 6 times as wide as high, while 3 times passes. For tall pictures 108 / 64 = 1.6875
  // is still accepted and 109 / 64 = 1.703 is not.
  const Case cases[] = {{63, 100, false}, {600, 100, false}, {600, 200, true}, {64, 108, true}, {64, 109, false}};
  int n = 0;
  for (const Case& c : cases) {
    const std::wstring path = folder_.Path(L"picture" + std::to_wstring(n++) + L".bmp");
    const std::vector<std::uint8_t> bmp = MakeBmp({.width = c.width, .height = c.height, .fill = 77});
    tarvik_test::WriteFileBytes(path, std::string(bmp.begin(), bmp.end()));
    SharedBitmap image = cache_->LoadFullSize(path);
    EXPECT_EQ(static_cast<bool>(image), c.accepted) << c.width << " x " << c.height;
    if (image) EXPECT_EQ(image->Size(), (PixelSize{c.width, c.height}));
  }
  // A full-size request of a picture file is answered, never stored.
  const std::wstring picture = folder_.Path(L"picture2.bmp");
  // The path is that of the third case above, 600 x 200, since n counts from 0.
  std::unique_ptr<ImageRequest> request = cache_->Request(picture, {0, 0}, &listener_);
  ServeAll();
  ASSERT_TRUE(cache_->Lookup(picture, {0, 0}));
  EXPECT_EQ(Rows(), "");
  EXPECT_FALSE(cache_->LoadFullSize(folder_.Path(L"missing.bmp")));
}

TEST_F(ProjectImageCacheTest, StoredWriteTimeAndTheThirtyDayPurge) {
  // The file has to exist before Store so that there is a write time to record; the image stored
  // below for a path without a file reports 0.
  tarvik_test::WriteFileBytes(project_, "project");
  Bitmap full = Picture({100, 100}, 3);
  ASSERT_TRUE(cache_->Store(project_, true, full));
  EXPECT_EQ(cache_->GetStoredWriteTime(project_), std::int64_t(FileWriteTimeOrZero(project_)));
  EXPECT_NE(cache_->GetStoredWriteTime(project_), 0);
  const std::wstring gone = folder_.Path(L"gone.tvk");
  ASSERT_TRUE(cache_->Store(gone, true, full));
  EXPECT_EQ(cache_->GetStoredWriteTime(gone), 0) << "no file to ask";
  // AccessTime is in seconds, so the rows are set to 31 and 29 days ago, one day on either side of
  // the limit. Opening a fresh cache runs the purge, and only the older row goes.
  SqliteShell(dbPath_,
              "UPDATE Images SET AccessTime=strftime('%s','now')-31*86400 WHERE FilePath LIKE '%gone.tvk';"
              "UPDATE Images SET AccessTime=strftime('%s','now')-29*86400 WHERE FilePath LIKE '%Song.tvk';");
  cache_ = std::make_unique<ProjectImageCache>();
  ASSERT_TRUE(cache_->Open(ToUtf8(dbPath_), false));
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT count(*) FROM Images WHERE FilePath LIKE '%Song.tvk';"), "1\n");
  EXPECT_EQ(SqliteShell(dbPath_, "SELECT count(*) FROM Images WHERE FilePath LIKE '%gone.tvk';"), "0\n");
}

TEST_F(ProjectImageCacheTest, TheWorkerServesRequestsOnItsOwn) {
  Bitmap full = Picture({1600, 900}, 40);
  ASSERT_TRUE(cache_->Store(project_, true, full));
  // Opening again without the second argument starts the worker. The image was stored first, so
  // the worker has something to scale from.
  ASSERT_TRUE(cache_->Open(ToUtf8(dbPath_)));
  struct ReadyListener : SignalCallback {
    ReadyListener() : SignalCallback(this, [](void* self) { static_cast<ReadyListener*>(self)->ready.Set(); }) {
      // Immediate delivery sets the event on the worker's thread; this thread is blocked in Wait
      // and could not deliver it.
      SetPriority(kImmediate);
    }
    WaitableEvent ready{WaitableEvent::ResetMode::Manual};
  } listener;
  std::unique_ptr<ImageRequest> request = cache_->Request(project_, {320, 180}, &listener);
  ASSERT_TRUE(listener.ready.Wait(60'000));
  SharedBitmap image = cache_->Lookup(project_, {320, 180});
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Size(), (PixelSize{320, 180}));
  request.reset();
  cache_.reset();  // stops the worker
}

TEST(ProjectImageCacheOpen, AFileThatIsNoDatabaseIsNotOpened) {
  tarvik_test::TempFolder folder;
  const std::wstring path = folder.Path(L"ProjectImageCache.db");
  // SQLite takes an empty file for a new database, so the file needs content, and these bytes lack
  // the SQLite header.
  tarvik_test::WriteFileBytes(path, std::string(4096, 'x'));
  ProjectImageCache cache;
  EXPECT_FALSE(cache.Open(ToUtf8(path), false));
  Bitmap full = Picture({100, 100}, 3);
  // After a failed Open the cache can still be called: a store is refused and a write time reads
  // as 0.
  EXPECT_FALSE(cache.Store(L"x", true, full));
  EXPECT_EQ(cache.GetStoredWriteTime(L"x"), 0);
}

TEST_F(ProjectImageCacheTest, APictureOthersHoldOpenForReadingIsReadAllTheSame) {
  const std::wstring path = folder_.Path(L"shared.bmp");
  const std::vector<std::uint8_t> bmp = MakeBmp({.width = 100, .height = 80, .fill = 5});
  tarvik_test::WriteFileBytes(path, std::string(bmp.begin(), bmp.end()));
  // Held the way the program holds files it reads: others may read, not write.
  FileHandle holder(path);
  ASSERT_EQ(holder.Open(kFileReadOnly), kFileOk);
  SharedBitmap image = cache_->LoadFullSize(path);
  holder.Close();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Size(), (PixelSize{100, 80}));
}
