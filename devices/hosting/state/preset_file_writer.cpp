// Writing VST 2 program (.fxp) and bank (.fxb) files in the layout the
// reader takes: big-endian integers and floats, a 28-byte header, then the
// program or the bank.

#include <cstring>
#include <limits>

#include "core/files/file_status.h"
#include "core/files/temporary_save.h"
#include "devices/hosting/state/plugin_state.h"
#include "storage/soundfiles/byte_fields.h"

namespace {

constexpr std::int32_t kFormatVersion = 1;
constexpr std::size_t kPresetHeaderBytes = 28;
constexpr std::size_t kBankReservedBytes = 128;
constexpr std::size_t kProgramRecordBytes = kPresetHeaderBytes + PluginState::kNameSlotBytes;

// Appends big-endian fields to a buffer sized in advance.
class FxWriter {
 public:
  explicit FxWriter(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

  void Tag(const char* fourCc) { Raw(fourCc, 4); }
  void Int32(std::int32_t value) {
    std::uint8_t field[4];
    byte_fields::Store(std::uint32_t(value), field, 4, true);
    Raw(field, 4);
  }
  void Float(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Int32(std::int32_t(bits));
  }
  void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void Raw(const void* data, std::size_t count) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + count);
  }
  // "CcnK", the byte size of what follows the size field (from `end`, the
  // total the record will reach), the kind and the ids.
  void Header(const char* kind, std::size_t end, std::int32_t uniqueId, std::int32_t version, std::int32_t count) {
    const std::size_t start = bytes_.size();
    Tag("CcnK");
    Int32(std::int32_t(end - start - 8));
    Tag(kind);
    Int32(kFormatVersion);
    Int32(uniqueId);
    Int32(version);
    Int32(count);
  }
  // A name in its 28-byte field, zero padded; at most 24 characters.
  void Name(const char* name) {
    const std::size_t length = strnlen(name, PluginState::kMaxNameLength);
    Raw(name, length);
    Zeros(PluginState::kNameSlotBytes - length);
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

bool FitsFileSizes(std::uint64_t total) { return total - 8 <= std::uint64_t(std::numeric_limits<std::int32_t>::max()); }

}  // namespace

std::vector<std::uint8_t> PluginState::WritePresetData() const {
  std::vector<std::uint8_t> bytes;
  if (!IsUsable()) return bytes;
  const bool chunk = chunk_ != nullptr;
  const std::uint64_t valueBytes = 4 * std::uint64_t(parameterCount_);
  std::uint64_t total = 0;
  if (IsBank())
    total = chunk ? kPresetHeaderBytes + kBankReservedBytes + 4 + std::uint64_t(chunkSize_)
                  : kPresetHeaderBytes + kBankReservedBytes + std::uint64_t(programCount_) * (kProgramRecordBytes + valueBytes);
  else
    total = chunk ? kProgramRecordBytes + 4 + std::uint64_t(chunkSize_) : kProgramRecordBytes + valueBytes;
  if (!FitsFileSizes(total)) return bytes;
  bytes.reserve(std::size_t(total));

  FxWriter out(bytes);
  if (IsBank()) {
    out.Header(chunk ? "FBCh" : "FxBk", std::size_t(total), uniqueId_, version_, programCount_);
    out.Zeros(kBankReservedBytes);
    if (chunk) {
      out.Int32(std::int32_t(chunkSize_));
      out.Raw(chunk_.get(), std::size_t(chunkSize_));
      return bytes;
    }
    for (std::int32_t p = 0; p < programCount_; ++p) {
      out.Header("FxCk", bytes.size() + std::size_t(kProgramRecordBytes + valueBytes), uniqueId_, version_,
                 parameterCount_);
      out.Name(ProgramNameAt(p));
      const float* values = values_.get() + std::size_t(p) * std::size_t(parameterCount_);
      for (std::int32_t i = 0; i < parameterCount_; ++i) out.Float(values[i]);
    }
    return bytes;
  }
  out.Header(chunk ? "FPCh" : "FxCk", std::size_t(total), uniqueId_, version_, parameterCount_);
  out.Name(ProgramNameAt(0));
  if (chunk) {
    out.Int32(std::int32_t(chunkSize_));
    out.Raw(chunk_.get(), std::size_t(chunkSize_));
  } else {
    for (std::int32_t i = 0; i < parameterCount_; ++i) out.Float(values_[std::size_t(i)]);
  }
  return bytes;
}

FileStatus PluginState::WritePresetFile(const std::wstring& path) const {
  const std::vector<std::uint8_t> bytes = WritePresetData();
  if (bytes.empty()) return kFileUnsupported;
  return SaveBytesReplacing(path, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}
