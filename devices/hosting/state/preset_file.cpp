// Reading VST 2 program (.fxp) and bank (.fxb) files: big-endian integers
// and floats, a 28-byte header, then the program or the bank.

#include <cstring>
#include <memory>
#include <new>

#include "core/files/file_handle.h"
#include "devices/hosting/state/plugin_state.h"
#include "storage/soundfiles/byte_fields.h"

namespace {

constexpr std::uint64_t kSmallestFile = 57;
constexpr std::uint64_t kProgramNameAt = 28;
constexpr std::uint64_t kProgramValuesAt = 56;  // also the record size before the values
constexpr std::uint64_t kBankProgramsAt = 156;
constexpr std::uint64_t kBankChunkAt = 160;
// The name field of a program record is cut here, leaving 24 characters.
constexpr std::uint64_t kProgramNameEnd = 52;

std::int32_t BigEndianInt32At(const std::uint8_t* bytes) { return std::int32_t(byte_fields::Be32(bytes)); }

bool KindIs(const std::uint8_t* data, const char* fourCc) { return std::memcmp(data + 8, fourCc, 4) == 0; }

std::string_view NameAt(const std::uint8_t* record) {
  const auto* name = reinterpret_cast<const char*>(record + kProgramNameAt);
  return std::string_view(name, strnlen(name, kProgramNameEnd - kProgramNameAt));
}

void ConvertValues(const std::uint8_t* source, std::int32_t count, float* values) {
  for (std::int32_t i = 0; i < count; ++i) {
    const std::uint32_t bits = byte_fields::Be32(source + 4 * std::size_t(i));
    std::memcpy(values + i, &bits, 4);
  }
}

// True when n bytes from offset `at` on end exactly where the file ends.
bool FillsFile(std::int32_t n, std::uint64_t at, std::uint64_t size) {
  return n > 0 && size > at && std::uint64_t(n) == size - at;
}

}  // namespace

bool PluginState::ReadPresetData(const std::uint8_t* data, std::uint64_t size) {
  Clear();
  if (data == nullptr || size < kSmallestFile || size > std::uint64_t(kMaxStateBytes)) return false;
  if (std::memcmp(data, "CcnK", 4) != 0) return false;
  const std::int32_t uniqueId = BigEndianInt32At(data + 16);
  const std::int32_t version = BigEndianInt32At(data + 20);
  const std::int32_t count = BigEndianInt32At(data + 24);
  uniqueId_ = uniqueId;
  version_ = version;

  if (KindIs(data, "FxBk") || KindIs(data, "FBCh")) {
    isBank_ = 1;
    programCount_ = count;
    if (KindIs(data, "FBCh")) {
      if (size < kBankChunkAt) return false;
      const std::int32_t chunkSize = BigEndianInt32At(data + kBankProgramsAt);
      if (!FillsFile(chunkSize, kBankChunkAt, size) || !InitBankChunk(uniqueId, version, count, 0, chunkSize)) return false;
      std::memcpy(chunk_.get(), data + kBankChunkAt, std::size_t(chunkSize));
      return true;
    }
    // The first program record's parameter count stands for every record.
    if (size < kBankProgramsAt + kProgramValuesAt) return false;
    const std::int32_t parameterCount = BigEndianInt32At(data + kBankProgramsAt + 24);
    if (count < 1 || parameterCount < 1) return false;
    const std::uint64_t recordBytes = kProgramValuesAt + 4 * std::uint64_t(parameterCount);
    const std::uint64_t programBytes = size - kBankProgramsAt;
    if (programBytes % recordBytes != 0 || programBytes / recordBytes != std::uint64_t(count)) return false;
    if (!InitBankParameters(uniqueId, version, count, parameterCount)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
      const std::uint8_t* record = data + kBankProgramsAt + std::uint64_t(i) * recordBytes;
      ConvertValues(record + kProgramValuesAt, parameterCount, values_.get() + std::size_t(i) * parameterCount);
      SetProgramName(i, NameAt(record));
    }
    return true;
  }

  if (KindIs(data, "FxCk") || KindIs(data, "FPCh")) {
    programCount_ = 1;
    parameterCount_ = count;
    if (KindIs(data, "FPCh")) {
      if (size < kProgramValuesAt + 4) return false;
      const std::int32_t chunkSize = BigEndianInt32At(data + kProgramValuesAt);
      if (!FillsFile(chunkSize, kProgramValuesAt + 4, size) ||
          !InitProgramChunk(uniqueId, version, NameAt(data), count, chunkSize))
        return false;
      std::memcpy(chunk_.get(), data + kProgramValuesAt + 4, std::size_t(chunkSize));
      return true;
    }
    if (count < 1 || (size - kProgramValuesAt) % 4 != 0 || (size - kProgramValuesAt) / 4 != std::uint64_t(count))
      return false;
    if (!InitProgramParameters(uniqueId, version, NameAt(data), count)) return false;
    ConvertValues(data + kProgramValuesAt, count, values_.get());
    return true;
  }
  return false;
}

bool PluginState::ReadPresetFile(const std::wstring& path) {
  Clear();
  FileHandle file(path);
  if (file.Open(kFileReadOnly) != kFileOk) return false;
  std::uint64_t size = 0;
  if (file.GetSize(&size) != kFileOk || size < kSmallestFile || size > std::uint64_t(kMaxStateBytes)) {
    file.Close();
    return false;
  }
  std::unique_ptr<std::uint8_t[]> data(new (std::nothrow) std::uint8_t[std::size_t(size)]);
  const bool read = data && file.Read(data.get(), static_cast<std::uint32_t>(size)) == kFileOk;
  file.Close();
  return read && ReadPresetData(data.get(), size);
}
