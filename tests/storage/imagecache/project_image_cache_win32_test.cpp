// Picture files that others hold open for reading only are still shown.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/imagecache/project_image_cache.h"
#include "tests/gui/images/bmp_builder.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

TEST(ProjectImageCachePictures, APictureSharedForReadingOnlyIsRead) {
  tarvik_test::TempFolder folder;
  const std::wstring path = folder.Path(L"shared.bmp");
  const std::vector<std::uint8_t> bmp = MakeBmp({.width = 100, .height = 80, .fill = 5});
  tarvik_test::WriteFileBytes(path, std::string(bmp.begin(), bmp.end()));
  // Sharing for reading alone makes an open that asks for write access fail while this handle
  // lives, so LoadFullSize has to ask for reading only.
  HANDLE reader = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  // The cache is not opened here, as reading a picture file needs no database.
  ProjectImageCache cache;
  SharedBitmap image = cache.LoadFullSize(path);
  // Closed before the assertion, since a failed ASSERT_TRUE returns at once and would skip it.
  CloseHandle(reader);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->Size(), (PixelSize{100, 80}));
}
