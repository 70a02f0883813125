#pragma once
// What the plug-in targets share: a host callback that answers like a plain
// host, and a reader that takes the host's calls from the fuzz input.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "plugins/vst2/vst2.h"

namespace tarvik_fuzz {

inline VstIntPtr VSTCALLBACK HostCallback(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case audioMasterVersion: return 2400;
    case audioMasterCanDo: {
      const char* text = static_cast<const char*>(ptr);
      return text != nullptr && (std::strcmp(text, kHostCanDoStartStopProcess) == 0 ||
                                 std::strcmp(text, kHostCanDoAcceptIOChanges) == 0);
    }
    case audioMasterIOChanged: return 1;
    default: return 0;
  }
}

// Consumes the input from the front; past its end every read gives zeros.
class InputReader {
 public:
  InputReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Done() const { return at_ >= size_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::uint32_t Word() {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) word |= std::uint32_t{Byte()} << (8 * i);
    return word;
  }
  template <class T, std::size_t N>
  T Pick(const T (&choices)[N]) { return choices[Byte() % N]; }
  // A parameter value: mostly inside 0..1 in steps of 1/255, sometimes any float at all.
  float Value() {
    const std::uint8_t kind = Byte();
    if (kind < 0xF0) return static_cast<float>(Byte()) / 255.0f;
    const std::uint32_t bits = Word();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Up to capacity - 1 bytes, zero-terminated.
  void Text(char* out, std::size_t capacity) {
    const std::size_t length = Byte() % capacity;
    for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>(Byte());
    out[length] = '\0';
  }
  // The rest of the input, at most limit bytes.
  const std::uint8_t* Rest(std::size_t limit, std::size_t* count) {
    const std::size_t left = at_ < size_ ? size_ - at_ : 0;
    *count = left < limit ? left : limit;
    const std::uint8_t* rest = data_ + at_;
    at_ += *count;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace tarvik_fuzz
