// The RIFF chunk reader on arbitrary files: every form type, chunks that
// load their data, chunks that read themselves, and unknown chunks.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/riff/riff_file.h"
#include "fuzz/support/fuzz_input_file.h"

namespace {

// Touches every byte it is given, so that reads past a chunk's end show.
std::uint32_t Sum(const std::uint8_t* data, std::uint32_t size) {
  std::uint32_t sum = 0;
  for (std::uint32_t i = 0; i <= size; ++i) sum += data[i];  // the zero after the data included
  return sum;
}

class WalkedFile : public RiffFile {
 public:
  using RiffFile::RiffFile;
  FileStatus OnUnknownChunk(std::uint32_t id, std::uint32_t parentType, const std::uint8_t* data,
                            std::uint32_t size) override {
    checksum += Sum(data, size);
    return kFileOk;
  }
  std::uint32_t checksum = 0;
};

class LoadingHandler : public ChunkHandler {
 public:
  LoadingHandler(WalkedFile& file, std::uint32_t id) : ChunkHandler(file, id), file_(file) {}
  FileStatus Read() override {
    if (Data() != nullptr) file_.checksum += Sum(Data(), Size());
    return kFileOk;
  }

 private:
  WalkedFile& file_;
};

// Reads a few bytes of its chunk itself and steps over a changed extent.
class SelfReadingHandler : public ChunkHandler {
 public:
  SelfReadingHandler(WalkedFile& file, std::uint32_t id) : ChunkHandler(file, id, ReadsItself) {}
  FileStatus Read() override {
    std::uint8_t head[8];
    const std::uint32_t count = Size() < sizeof head ? Size() : sizeof head;
    const FileStatus status = count > 0 ? File()->Read(head, count) : kFileOk;
    if (status < 0) return status;
    if (count > 0 && head[0] == 'X') SetExtent(Extent() + head[count - 1]);
    return kFileOk;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile input(".riff");
  WalkedFile file(input.Write(data, size));
  LoadingHandler fmt(file, FourCc("fmt "));
  LoadingHandler info(file, FourCc("INAM"));
  SelfReadingHandler audio(file, FourCc("data"));
  SelfReadingHandler list(file, FourCc("LIST"));
  const std::uint32_t type = file.PeekFormType();
  if (type != 0) file.ReadForm(type);
  file.Close();
  return 0;
}
