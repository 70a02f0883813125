// Standard MIDI File export of arbitrary model content: notes of any
// position, length, key and velocities (tick- or sample-based, selected or
// not) and parameter values of every kind, range and flag. Whatever the
// content, the file must be well formed: a header, chunks whose lengths
// match their bytes, every event complete, data bytes below 0x80, and an
// end-of-track event closing every chunk.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "core/project_lock.h"
#include "core/text/utf8.h"
#include "fuzz/support/fuzz_input_file.h"
#include "model/devices/parameter.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sequences/sequence.h"
#include "storage/midifiles/midi_file_export.h"

namespace {

class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Word() { return Byte() | Byte() << 8 | Byte() << 16 | std::uint32_t(Byte()) << 24; }
  bool Done() const { return at_ >= size_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> ReadAll(const std::wstring& path) {
  std::ifstream in(ToUtf8(path), std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

#define Check(ok) \
  do {                                                    \
    if (!(ok)) {                                          \
      std::fprintf(stderr, "check failed at line %d\n", __LINE__); \
      std::abort();                                       \
    }                                                     \
  } while (false)

// A strict reader of what the export writes.
void CheckFile(const std::vector<std::uint8_t>& f, int expectedChunks) {
  Check(f.size() >= 14 && f[0] == 'M' && f[1] == 'T' && f[2] == 'h' && f[3] == 'd');
  Check(((f[10] << 8) | f[11]) == expectedChunks);
  std::size_t p = 14;
  int chunks = 0;
  while (p < f.size()) {
    Check(p + 8 <= f.size() && f[p] == 'M' && f[p + 1] == 'T' && f[p + 2] == 'r' && f[p + 3] == 'k');
    const std::size_t end = p + 8 + (std::size_t(f[p + 4]) << 24 | f[p + 5] << 16 | f[p + 6] << 8 | f[p + 7]);
    Check(end <= f.size());
    p += 8;
    auto number = [&] {
      std::uint32_t value = 0;
      for (int i = 0; i < 4; ++i) {
        Check(p < end);
        const std::uint8_t b = f[p++];
        value = value << 7 | (b & 0x7F);
        if ((b & 0x80) == 0) return value;
      }
      std::abort();
    };
    std::uint8_t running = 0;
    bool ended = false;
    while (p < end) {
      Check(!ended);
      number();
      Check(p < end);
      const std::uint8_t status = f[p];
      if (status == 0xFF) {
        Check(p + 1 < end);
        const std::uint8_t type = f[p + 1];
        p += 2;
        const std::uint32_t count = number();
        Check(p + count <= end);
        p += count;
        ended = type == 0x2F;
        running = 0;
      } else if (status == 0xF0 || status == 0xF7) {
        ++p;
        const std::uint32_t count = number();
        Check(p + count <= end);
        p += count;
        running = 0;
      } else {
        if (status & 0x80) {
          running = status;
          ++p;
        }
        Check(running != 0);
        const int data = (running & 0xF0) == 0xC0 || (running & 0xF0) == 0xD0 ? 1 : 2;
        for (int i = 0; i < data; ++i) Check(p < end && f[p++] < 0x80);
      }
    }
    Check(ended && p == end);
    ++chunks;
  }
  Check(chunks == expectedChunks);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static tarvik_fuzz::FuzzInputFile output(".mid");
  const std::wstring path = output.Write(nullptr, 0);
  Input in(data, size);
  const std::uint8_t mode = in.Byte();
  ProjectLockGuard token(ProjectLockGuard::Mode::Exclusive);

  auto* sequence = new Sequence(token);
  if (mode & 1) {
    sequence->SetTickBased(token, false);
    sequence->SetSampleRate(token, 8000 + in.Word() % 192000);
  }
  {
    EventEditScope scope(token, *sequence);
    scope.Begin();
    for (int i = 0; i < 64 && !in.Done(); ++i) {
      auto* note = CreateEventOf<NoteEvent>();
      note->position = in.Word() % (1 << 26);
      note->length = in.Word() % (1 << 24);
      note->note = in.Byte();
      note->velocity = in.Byte();
      note->releaseVelocity = in.Byte();
      if (in.Byte() & 1) note->flags |= event_flags::kSelected;
      scope.Insert(note, nullptr);
    }
    scope.Commit();
  }
  sequence->SetEndPosition(token, in.Word() % (1 << 27));

  {
    MidiFile file(path);
    Check(Succeeded(file.Create(0)));
    Check(Succeeded(MidiFileExport(file).ExportSequence(token, *sequence, nullptr, (mode & 2) != 0)));
  }
  CheckFile(ReadAll(path), 1);

  // Parameter values of any kind and range, written as one chunk.
  Parameter parameter;
  parameter.SetKind(token, in.Byte());
  const std::int32_t from = static_cast<std::int32_t>(in.Word() % 40000) - 20000;
  parameter.SetRange(token, from, from + static_cast<std::int32_t>(in.Word() % 40000), from, from);
  parameter.SetControllerNumber(token, in.Byte());
  parameter.SetNumberMsb(token, in.Byte());
  parameter.SetNumberLsb(token, in.Byte());
  parameter.StoreRpnFlags((mode & 4) != 0, (mode & 8) != 0);
  {
    MidiFile file(path);
    Check(Succeeded(file.Create(0)));
    MidiFileExport exporter(file);
    for (int i = 0; i < 32 && !in.Done(); ++i) {
      exporter.MakeParameterMessage(mode & 16 ? nullptr : &parameter, in.Word(), in.Word() % (1 << 24));
    }
    Check(Succeeded(exporter.WriteTrackChunk(in.Byte() & 0x0F)));
    Check(Succeeded(file.Close()));
  }
  // The chunk alone is in the file; a header goes in front for the check.
  std::vector<std::uint8_t> bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0x80};
  const std::vector<std::uint8_t> chunk = ReadAll(path);
  bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  CheckFile(bytes, 1);

  sequence->Delete(token);
  return 0;
}
