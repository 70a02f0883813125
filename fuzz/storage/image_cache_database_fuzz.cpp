// Opens the bytes as a project image cache database and reads the stored
// pictures of one path back at a few sizes: whatever the file holds, the
// cache either opens and finds images of exactly their stored size, or stays
// silent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "core/text/utf8.h"
#include "fuzz/support/fuzz_input_file.h"
#include "storage/imagecache/project_image_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile file(".db", "image-cache");
  const std::wstring& path = file.Write(data, size);
  std::error_code ignored;
  std::filesystem::remove(ToUtf8(path) + "-journal", ignored);
  ProjectImageCache cache;
  if (!cache.Open(ToUtf8(path), false)) return 0;
  for (PixelSize request : {PixelSize{1, 1}, PixelSize{4, 3}, PixelSize{200, 150}}) {
    bool fullSize = false;
    SharedBitmap image = cache.FindStored(L"p", request, fullSize);
    if (image && !ProjectImageCache::Serves(image->Size(), request)) std::abort();
  }
  cache.LoadFullSize(L"p");
  cache.GetStoredWriteTime(L"p");
  return 0;
}
