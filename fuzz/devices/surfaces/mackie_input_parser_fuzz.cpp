// Arbitrary bytes from a Mackie-protocol device, split into pieces at the
// positions the first byte chooses, through the surface's input parser:
// every message it hands on is well formed, a SysEx runs from F0 to F7
// within the kept length, and splitting the input never changes what
// comes out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "devices/surfaces/mackie_input_parser.h"

namespace {

class ParserCheckSink final : public MackieInputSink {
 public:
  void OnNote(std::uint8_t note, std::uint8_t velocity) override { Put(0x90, note, velocity); }
  void OnControl(std::uint8_t controller, std::uint8_t value) override { Put(0xB0, controller, value); }
  void OnPitchBend(std::uint8_t channel, std::uint8_t lsb, std::uint8_t msb) override {
    if (channel > 15) std::abort();
    Put(std::uint8_t(0xE0 | channel), lsb, msb);
  }
  void OnSysEx(const std::uint8_t* data, std::size_t length) override {
    if (length < 2 || length > MackieInputParser::kMaxSysEx || data[0] != 0xF0 || data[length - 1] != 0xF7)
      std::abort();
    for (std::size_t i = 1; i + 1 < length; ++i)
      if (data[i] > 0x7F) std::abort();
    seen.insert(seen.end(), data, data + length);
  }
  std::vector<std::uint8_t> seen;

 private:
  void Put(std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
    if (d1 > 0x7F || d2 > 0x7F) std::abort();
    seen.insert(seen.end(), {status, d1, d2});
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t step = std::size_t(data[0] % 7) + 1;
  ++data;
  --size;
  MackieInputParser whole;
  ParserCheckSink all;
  whole.Parse(data, size, all);
  MackieInputParser pieces;
  ParserCheckSink split;
  for (std::size_t at = 0; at < size; at += step)
    pieces.Parse(data + at, size - at < step ? size - at : step, split);
  if (split.seen != all.seen) std::abort();
  return 0;
}
