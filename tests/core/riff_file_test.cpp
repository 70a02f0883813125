#include "core/riff/riff_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

using tarvik_test::TempFolder;
using tarvik_test::ReadFileBytes;
using tarvik_test::WriteFileBytes;

std::string IdText(std::uint32_t id) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) text[i] = static_cast<char>(id >> (8 * i));
  return text;
}

// Records every chunk the walk meets, as "parent/id:data".
class RecordingFile : public RiffFile {
 public:
  using RiffFile::RiffFile;
  FileStatus OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                            std::uint32_t size) override {
    EXPECT_EQ(data[size], 0) << "zero-terminated";
    seen.push_back(IdText(parentType) + "/" + IdText(id) + ":" + std::string(reinterpret_cast<const char*>(data), size));
    return kFileOk;
  }
  std::vector<std::string> seen;
};

class RecordingHandler : public ChunkHandler {
 public:
  RecordingHandler(RecordingFile& file, const char (&id)[5], std::uint32_t flags = 0)
      : ChunkHandler(file, FourCc(id), flags), file_(file) {}
  FileStatus Read() override {
    std::string data = Data() ? std::string(reinterpret_cast<const char*>(Data()), Size()) : "<" + std::to_string(Size()) + ">";
    file_.seen.push_back(IdText(ParentType()) + "/" + IdText(Id()) + "=" + data);
    return result;
  }
  FileStatus result = kFileOk;

 private:
  RecordingFile& file_;
};

std::string Le32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
  return s;
}
std::string Be32(std::uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (24 - 8 * i));
  return s;
}

class RiffFileTest : public ::testing::Test {
 protected:
  // A form with an odd chunk, a LIST of two chunks and an empty chunk.
  void WriteSample(const char (&formId)[5]) {
    RiffFile file(path);
    ASSERT_EQ(file.Create(0), kFileOk);
    ASSERT_EQ(file.BeginForm(FourCc(formId), FourCc("test")), kFileOk);
    ASSERT_EQ(file.WriteChunk(FourCc("odd "), "abc", 3), kFileOk);
    ASSERT_EQ(file.BeginList(FourCc("INFO")), kFileOk);
    ASSERT_EQ(file.WriteChunk(FourCc("INAM"), "name", 4), kFileOk);
    ASSERT_EQ(file.BeginChunk(FourCc("ISFT")), kFileOk);
    ASSERT_EQ(file.Write("Tarvik", 6), kFileOk);
    ASSERT_EQ(file.EndChunk(), kFileOk);
    EXPECT_EQ(file.LastEndedChunk().extent, 6u);
    ASSERT_EQ(file.EndChunk(), kFileOk);
    ASSERT_EQ(file.WriteChunk(FourCc("none"), nullptr, 0), kFileOk);
    ASSERT_EQ(file.Close(), kFileOk);
  }

  TempFolder folder;
  const std::wstring path = folder.Path(L"test.riff");
};

TEST_F(RiffFileTest, WritesPadsAndPatchesSizes) {
  WriteSample("RIFF");
  const std::string expected = "RIFF" + Le32(62) + "test" + "odd " + Le32(3) + "abc" + '\0' + "LIST" +
                               Le32(4 + 12 + 14) + "INFO" + "INAM" + Le32(4) + "name" + "ISFT" + Le32(6) + "Tarvik" +
                               "none" + Le32(0);
  EXPECT_EQ(ReadFileBytes(path), expected);

  WriteSample("FORM");
  const std::string bigEndian = "FORM" + Be32(62) + "test" + "odd " + Be32(3) + "abc" + '\0' + "LIST" + Be32(30) +
                                "INFO" + "INAM" + Be32(4) + "name" + "ISFT" + Be32(6) + "Tarvik" + "none" + Be32(0);
  EXPECT_EQ(ReadFileBytes(path), bigEndian);
}

TEST_F(RiffFileTest, ReadsBackEveryKindOfForm) {
  for (const char* formId : {"RIFF", "RF64", "FORM"}) {
    char id[5] = {formId[0], formId[1], formId[2], formId[3], 0};
    WriteSample(reinterpret_cast<const char(&)[5]>(id));
    RecordingFile file(path);
    RecordingHandler name(file, "INAM");
    RecordingHandler empty(file, "none");
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    EXPECT_EQ(file.PeekFormType(), FourCc("test"));
    EXPECT_EQ(file.ReadForm(FourCc("test")), kFileOk) << formId;
    EXPECT_EQ(file.seen, (std::vector<std::string>{"test/odd :abc", "INFO/INAM=name", "INFO/ISFT:Tarvik",
                                                   "test/none=<0>"}))
        << formId;
    EXPECT_EQ(name.HitCount(), 1);
    EXPECT_EQ(file.IsBigEndian(), std::string(formId) == "FORM");
    EXPECT_EQ(file.ReadForm(FourCc("othr")), kFileFailed) << "a form of another type";
  }
}

TEST_F(RiffFileTest, NewestHandlerWinsAndHandlersMayReadThemselves) {
  WriteSample("RIFF");
  RecordingFile file(path);
  RecordingHandler first(file, "odd ");
  RecordingHandler second(file, "odd ", ChunkHandler::ReadsItself);
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  ASSERT_EQ(file.ReadForm(FourCc("test")), kFileOk);
  EXPECT_EQ(first.HitCount(), 0);
  EXPECT_EQ(second.HitCount(), 1);
  EXPECT_EQ(file.seen.front(), "test/odd =<3>");

  second.result = kFileUnsupported;
  EXPECT_EQ(file.ReadForm(FourCc("test")), kFileUnsupported) << "a handler's failure ends the walk";
  EXPECT_EQ(second.HitCount(), 1) << "counted from the start of each walk";
}

TEST_F(RiffFileTest, TruncatedFilesAreCorrupt) {
  WriteSample("RIFF");
  const std::string whole = ReadFileBytes(path);
  // Cut at a chunk boundary (the empty chunk is gone), inside a chunk's
  // data, and inside a header.
  for (std::size_t length : {whole.size() - 8, std::size_t{22}, std::size_t{14}}) {
    WriteFileBytes(path, whole.substr(0, length));
    RecordingFile file(path);
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    EXPECT_EQ(file.ReadForm(FourCc("test")), kFileCorrupt) << length;
  }
  // A form that leaves its size open ends where the file ends.
  WriteFileBytes(path, "RIFF" + Le32(0xFFFFFFFF) + "test" + "abcd" + Le32(2) + "xy");
  RecordingFile file(path);
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  EXPECT_EQ(file.ReadForm(FourCc("test")), kFileOk);
  EXPECT_EQ(file.seen, std::vector<std::string>{"test/abcd:xy"});
}

// Files whose last chunk lacks its pad byte or that carry a few stray bytes
// after it: corrupt to a strict reader, whole to one that tolerates them.
TEST_F(RiffFileTest, RaggedEndsAreToleratedOnlyWhenAsked) {
  const std::string odd = "odd " + Le32(3) + "abc";
  struct Case {
    const char* what;
    std::string bytes;
    FileStatus strict;
  };
  const Case cases[] = {
      {"no pad byte, the form counting it", "RIFF" + Le32(4 + 12) + "test" + odd, kFileOk},
      {"no pad byte, the form counting it and more", "RIFF" + Le32(4 + 16) + "test" + odd, kFileCorrupt},
      {"three stray bytes inside the form", "RIFF" + Le32(4 + 12 + 3) + "test" + odd + '\0' + "xyz", kFileCorrupt},
      {"stray bytes after the form", "RIFF" + Le32(4 + 12) + "test" + odd + '\0' + "xyz", kFileOk},
      {"a last LIST whose chunk lacks its pad",
       "RIFF" + Le32(4 + 12 + 24) + "test" + odd + '\0' + "LIST" + Le32(4 + 11) + "INFO" + odd, kFileOk},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    for (bool tolerant : {false, true}) {
      RecordingFile file(path);
      file.SetToleratesRaggedEnd(tolerant);
      ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
      EXPECT_EQ(file.ReadForm(FourCc("test")), tolerant ? kFileOk : c.strict) << c.what << ", tolerant " << tolerant;
      EXPECT_EQ(file.seen.front(), "test/odd :abc") << c.what;
    }
  }
  // Tolerance ends where a chunk header would still fit: a chunk whose data
  // the file does not hold is damage, not a ragged end.
  WriteFileBytes(path, "RIFF" + Le32(4 + 12 + 16) + "test" + odd + '\0' + "tail" + Le32(8) + "ab");
  RecordingFile file(path);
  file.SetToleratesRaggedEnd(true);
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  EXPECT_EQ(file.ReadForm(FourCc("test")), kFileCorrupt);
}

// Writers that leave out the pad byte of an odd chunk in the middle of a
// form: when no chunk header stands after the pad position and one stands
// right after the data, the walk goes on from there.
TEST_F(RiffFileTest, AnOddChunkWithoutItsPadByteIsFollowedWhereTheNextHeaderStands) {
  const std::string odd = "odd " + Le32(3) + "abc";
  const std::string next = "next" + Le32(2) + "ok";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> seen;
  };
  const Case cases[] = {
      {"in the form", "RIFF" + Le32(4 + 11 + 10) + "test" + odd + next, {"test/odd :abc", "test/next:ok"}},
      {"in a LIST",
       "RIFF" + Le32(4 + 12 + 21 + 10) + "test" + "LIST" + Le32(4 + 11 + 10) + "INFO" + odd + next + next,
       {"INFO/odd :abc", "INFO/next:ok", "test/next:ok"}},
      {"the pad byte there", "RIFF" + Le32(4 + 12 + 10) + "test" + odd + '\0' + next,
       {"test/odd :abc", "test/next:ok"}},
      // A pad byte of "X" with "abc " and an empty size after it: a header
      // stands at both places, and the one after the pad wins.
      {"a header at both places",
       "RIFF" + Le32(4 + 11 + 9 + 10 + 22) + "test" + odd + "X" + "abc " + Le32(0) + next + "more" + Le32(14) +
           "0123456789abcd",
       {"test/odd :abc", "test/next:ok", "test/more:0123456789abcd"}},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    RecordingFile file(path);
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    EXPECT_EQ(file.ReadForm(FourCc("test")), kFileOk) << c.what;
    EXPECT_EQ(file.seen, c.seen) << c.what;
  }
}

TEST_F(RiffFileTest, ListLikeChunksInsideAListKeepTheirWholeData) {
  const std::string inner = "LIST" + Le32(4 + 10) + "deep" + "leaf" + Le32(2) + "hi";
  WriteFileBytes(path, "RIFF" + Le32(4 + 12 + inner.size() + 8 + 2) + "test" + "LIST" + Le32(4 + inner.size()) + "outr" +
                       inner + "tail" + Le32(2) + "ok");
  RecordingFile file(path);
  RecordingHandler nested(file, "LIST");
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  ASSERT_EQ(file.ReadForm(FourCc("test")), kFileOk);
  EXPECT_EQ(file.seen, (std::vector<std::string>{"outr/LIST=deepleaf" + Le32(2) + "hi", "test/tail:ok"}))
      << "a top-level LIST is walked, a nested one reaches its handler with all its bytes";
}

TEST_F(RiffFileTest, LoadLimitAndBounds) {
  // A header that claims more than the limit, and one that claims more than
  // the file holds, with the data never there.
  for (std::uint32_t size : {RiffFile::kLoadLimit + 1, 1000u}) {
    WriteFileBytes(path, "RIFF" + Le32(4 + 8 + size) + "test" + "huge" + Le32(size) + "abcd");
    RecordingFile file(path);
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    EXPECT_EQ(file.ReadForm(FourCc("test")), size > RiffFile::kLoadLimit ? kFileFailed : kFileCorrupt);
    RecordingHandler itself(file, "huge", ChunkHandler::ReadsItself);
    EXPECT_EQ(file.ReadForm(FourCc("test")), kFileCutShort)
        << "no limit for a handler that reads itself; the file ends inside its chunk";
    EXPECT_EQ(itself.HitCount(), 1);
  }
}

TEST_F(RiffFileTest, CutShortOnlyInsideAChunkThatReadsItself) {
  const std::string head = "RIFF" + Le32(4 + 8 + 8 + 16) + "test" + "head" + Le32(0) + "data" + Le32(16);
  struct Case {
    const char* what;
    std::string bytes;
    bool readsItself;
    FileStatus status;
  };
  const Case cases[] = {
      {"inside the data of a chunk read by its handler", head + "12345", true, kFileCutShort},
      {"inside the data of a loaded chunk", head + "12345", false, kFileCorrupt},
      {"the whole chunk there", head + "0123456789abcdef", true, kFileOk},
      {"a form whose size is left open", "RIFF" + Le32(0xFFFFFFFF) + head.substr(8) + "12345", true, kFileOk},
  };
  for (const Case& c : cases) {
    WriteFileBytes(path, c.bytes);
    RecordingFile file(path);
    RecordingHandler data(file, "data", c.readsItself ? ChunkHandler::ReadsItself : 0);
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    EXPECT_EQ(file.ReadForm(FourCc("test")), c.status) << c.what;
  }
}

// Takes the form's extent from its first chunk, as RF64 files keep it.
class ExtentHandler : public ChunkHandler {
 public:
  ExtentHandler(RiffFile& file, std::uint64_t extent) : ChunkHandler(file, FourCc("ds64")), extent_(extent) {}
  FileStatus Read() override {
    File()->SetFormExtent(extent_);
    return kFileOk;
  }

 private:
  std::uint64_t extent_;
};

TEST_F(RiffFileTest, TheFormExtentCanComeFromAChunk) {
  WriteFileBytes(path, "RF64" + Le32(0xFFFFFFFF) + "test" + "ds64" + Le32(4) + "xxxx" + "keep" + Le32(2) + "ab" +
                           "drop" + Le32(2) + "cd");
  for (std::uint64_t extent : {std::uint64_t{4 + 12 + 10}, std::uint64_t{4 + 12 + 10 + 10}}) {
    RecordingFile file(path);
    ExtentHandler ds64(file, extent);
    ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
    EXPECT_EQ(file.ReadForm(FourCc("test")), kFileOk);
    EXPECT_EQ(file.seen.size(), extent == 26 ? 1u : 2u) << extent;
  }
  RecordingFile file(path);
  ExtentHandler ds64(file, 1000);
  ASSERT_EQ(file.Open(kFileReadOnly), kFileOk);
  EXPECT_EQ(file.ReadForm(FourCc("test")), kFileCorrupt) << "the form no longer counts as open-ended";
}

TEST_F(RiffFileTest, WriterDepthRules) {
  RiffFile file(path);
  ASSERT_EQ(file.Create(0), kFileOk);
  EXPECT_EQ(file.BeginChunk(FourCc("data")), kFileFailed) << "no form yet";
  EXPECT_EQ(file.WriteChunk(FourCc("data"), "x", 1), kFileFailed);
  ASSERT_EQ(file.BeginForm(FourCc("RF64"), FourCc("WAVE")), kFileOk);
  EXPECT_EQ(file.BeginForm(FourCc("RIFF"), FourCc("WAVE")), kFileFailed);
  ASSERT_EQ(file.BeginList(FourCc("aaaa")), kFileOk);
  ASSERT_EQ(file.BeginChunk(FourCc("bbbb")), kFileOk);
  ASSERT_EQ(file.BeginChunk(FourCc("cccc")), kFileOk);
  EXPECT_EQ(file.Depth(), 4);
  std::uint64_t before = 0;
  file.GetPosition(&before);
  EXPECT_EQ(file.BeginChunk(FourCc("dddd")), kFileFailed);
  std::uint64_t after = 0;
  file.GetPosition(&after);
  EXPECT_EQ(after, before) << "a fifth level writes nothing";
  ASSERT_EQ(file.Write("x", 1), kFileOk);
  EXPECT_EQ(file.Close(), kFileOk) << "closing ends all four";
  EXPECT_EQ(file.Depth(), 0);
  EXPECT_EQ(ReadFileBytes(path), "RF64" + Le32(34) + "WAVE" + "LIST" + Le32(22) + "aaaa" + "bbbb" + Le32(10) + "cccc" +
                                 Le32(1) + "x" + '\0');
}

}  // namespace
