// Chunks beyond 4 GiB, written sparsely (host file systems only).
#include <gtest/gtest.h>

#include "core/riff/riff_file.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(RiffFileLarge, SizeFieldsOfHugeChunksAreClampedAndTheirLengthKept) {
  tarvik_test::TempFolder folder;
  RiffFile file(folder.Path(L"large.rf64"));
  ASSERT_EQ(file.Create(0), kFileOk);
  ASSERT_EQ(file.BeginForm(FourCc("RF64"), FourCc("WAVE")), kFileOk);
  ASSERT_EQ(file.BeginChunk(FourCc("data")), kFileOk);
  const std::uint64_t length = (5ull << 30) + 1;
  ASSERT_EQ(file.Seek(20 + length - 1), kFileOk);
  ASSERT_EQ(file.Write("x", 1), kFileOk);
  ASSERT_EQ(file.EndChunk(), kFileOk);
  EXPECT_EQ(file.LastEndedChunk().size, 0xFFFFFFFFu);
  EXPECT_EQ(file.LastEndedChunk().extent, length);
  ASSERT_EQ(file.EndChunk(), kFileOk);
  EXPECT_EQ(file.LastEndedChunk().extent, 4 + 8 + length + 1) << "the pad byte counts in the form";
  ASSERT_EQ(file.Close(), kFileOk);

  // The open-ended form is walked as far as its 32-bit size reaches.
  RiffFile reader(folder.Path(L"large.rf64"));
  ASSERT_EQ(reader.Open(kFileReadOnly), kFileOk);
  class Skip : public ChunkHandler {
   public:
    using ChunkHandler::ChunkHandler;
    FileStatus Read() override { return kFileOk; }
  } data(reader, FourCc("data"), ChunkHandler::ReadsItself);
  EXPECT_EQ(reader.ReadForm(FourCc("WAVE")), kFileOk);
  EXPECT_EQ(data.HitCount(), 1);
}

}  // namespace
