/*
 * Copies names and values out of a bank image in two passes over the same walk: ReadBankPrograms
 * first lets WalkRecords check the records, then runs it again to write. A bad record late in the
 * image therefore leaves both outputs untouched.
 */
#include "plugins/ambrel/dsp/bank_reader.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kBankHeaderSize = 156;
constexpr std::size_t kRecordHeaderSize = 56;
constexpr std::size_t kValueCountOffset = 24;
constexpr std::size_t kNameOffset = 28;

// Each byte is widened before shifting, so a high first byte cannot run into a sign bit; 00 00 01
// 02 gives 258.
std::uint32_t ReadBigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

float ReadBigEndianFloat(const unsigned char* p) {
  const std::uint32_t bits = ReadBigEndian(p);
  float value;
  // The bits are copied, not converted: 3F 80 00 00 gives 1.0.
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Walks the records once; with `names` null it only checks them.
bool WalkRecords(const unsigned char* image, std::size_t size, int programCount, int parameterCount,
                 char* names, float* values) {
  std::size_t offset = kBankHeaderSize;
  for (int program = 0; program < programCount; ++program) {
    // The first test keeps the unsigned subtraction from wrapping.
    if (offset > size || size - offset < kRecordHeaderSize) return false;
    const unsigned char* record = image + offset;
    const auto count = static_cast<std::int32_t>(ReadBigEndian(record + kValueCountOffset));
    // A negative count is taken as no values.
    const std::size_t valueCount = count > 0 ? static_cast<std::size_t>(count) : 0;
    if (valueCount > static_cast<std::size_t>(parameterCount)) return false;
    // Dividing avoids an overflowing product: 43 bytes left hold 10 values.
    if ((size - offset - kRecordHeaderSize) / 4 < valueCount) return false;
    if (names != nullptr) {
      char* name = names + program * kProgramNameSize;
      std::memcpy(name, record + kNameOffset, kProgramNameSize - 1);
      name[kProgramNameSize - 1] = 0;
      float* row = values + program * parameterCount;
      for (std::size_t i = 0; i < valueCount; ++i) row[i] = ReadBigEndianFloat(record + kRecordHeaderSize + 4 * i);
    }
    // Records vary in length: 10 values make 56 + 40 = 96 bytes.
    offset += kRecordHeaderSize + 4 * valueCount;
  }
  return true;
}

}  // namespace

bool ReadBankPrograms(const unsigned char* image, std::size_t size, int programCount, int parameterCount,
                      char* names, float* values) {
  if (image == nullptr || names == nullptr || values == nullptr || programCount < 0 || parameterCount < 0) {
    return false;
  }
  if (!WalkRecords(image, size, programCount, parameterCount, nullptr, nullptr)) return false;
  return WalkRecords(image, size, programCount, parameterCount, names, values);
}
