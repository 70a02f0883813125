// The third-party libraries link and answer in both build trees.
#include <gtest/gtest.h>

#include <cstdio>
#include <fmt/format.h>
#include <fmt/xchar.h>
#include <gif_lib.h>
#include <png.h>
#include <sqlite3.h>
#include <zlib.h>

#include <string>
#include <vector>

extern "C" {
#include <jpeglib.h>
}

namespace {

TEST(Dependencies, ZlibCompressesAndRestores) {
  const std::string text(1000, 'x');
  std::vector<Bytef> packed(compressBound(text.size()));
  uLongf packedSize = packed.size();
  ASSERT_EQ(compress(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()), text.size()), Z_OK);
  std::string restored(text.size(), '\0');
  uLongf restoredSize = restored.size();
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(restored.data()), &restoredSize, packed.data(), packedSize), Z_OK);
  EXPECT_EQ(restored, text);
}

TEST(Dependencies, SqliteRunsAStatement) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT 6 * 7", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), 42);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  EXPECT_EQ(sqlite3_threadsafe(), 1);
}

TEST(Dependencies, FmtFormatsNarrowAndWide) {
  EXPECT_EQ(fmt::format("{}Temp{:03d}", "Song", 7), "SongTemp007");
  EXPECT_EQ(fmt::format(L"{:+.1f}", 1.25), L"+1.2");
  EXPECT_EQ(fmt::format("{:08X}", 0xFF8000u), "00FF8000");
}

TEST(Dependencies, ImageLibrariesStart) {
  EXPECT_GE(png_access_version_number(), 10600u);
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  ASSERT_NE(png, nullptr);
  png_destroy_read_struct(&png, nullptr, nullptr);

  jpeg_decompress_struct jpeg{};
  jpeg_error_mgr errors{};
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&jpeg);
  jpeg_destroy_decompress(&jpeg);

  EXPECT_NE(GifErrorString(D_GIF_ERR_NOT_GIF_FILE), nullptr);
}

}  // namespace
