// The stored blob of a plug-in state: Serialize and Parse.

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <new>

#include "core/compression/zlib_compressor.h"
#include "core/text/utf8.h"
#include "devices/hosting/state/plugin_state.h"
#include "storage/soundfiles/byte_fields.h"

// Values are stored as little-endian float32, the order of every machine
// this program is built for, so they are copied as they are.
static_assert(std::endian::native == std::endian::little);

namespace {

enum BlobKindBits : std::uint32_t { kChunkBit = 1, kCompressedBit = 2, kBankBit = 4, kUnknownBit = 8 };
constexpr std::uint64_t kHeaderBytes = 16;

// Deflate turns one byte of stream into at most 1032 bytes: a stream
// cannot promise more than that, whatever size its header states.
constexpr std::uint64_t kMostInflatedPerByte = 1032;

std::uint64_t InflateLimit(std::uint64_t streamBytes) {
  if (streamBytes > std::numeric_limits<std::uint32_t>::max()) return 0;
  return std::min<std::uint64_t>(std::uint64_t(PluginState::kMaxStateBytes), streamBytes * kMostInflatedPerByte);
}

std::int32_t Int32At(const std::uint8_t* bytes) { return std::int32_t(byte_fields::Le32(bytes)); }

// A stored size that a stream of streamBytes bytes may really inflate to.
bool PlausibleInflatedSize(std::int64_t size, std::uint64_t streamBytes) {
  return size > 0 && std::uint64_t(size) <= InflateLimit(streamBytes);
}

// Inflates exactly size bytes; anything else is a failure.
bool InflateExactly(const std::uint8_t* stream, std::uint64_t streamBytes, void* destination, std::uint64_t size) {
  auto produced = static_cast<std::uint32_t>(size);
  return ZlibDecompress(stream, static_cast<std::uint32_t>(streamBytes), destination, &produced) &&
         produced == size;
}

// The UTF-8 form of a wide program name, cut to the name length without
// splitting a character.
std::string ProgramNameFrom(std::wstring_view name) {
  std::string text = ToUtf8(name);
  text.resize(std::min(text.size(), text.find('\0')));
  if (text.size() > std::size_t(PluginState::kMaxNameLength)) {
    std::size_t length = PluginState::kMaxNameLength;
    while (length > 0 && (std::uint8_t(text[length]) & 0xC0) == 0x80) --length;
    text.resize(length);
  }
  return text;
}

class BlobWriter {
 public:
  void Int32(std::int32_t value) {
    std::uint8_t bytes[4];
    byte_fields::Store(std::uint32_t(value), bytes, 4, false);
    Bytes(bytes, 4);
  }
  void Bytes(const void* data, std::uint64_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), begin, begin + size);
  }
  void Reserve(std::uint64_t size) { out_.reserve(size); }
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

}  // namespace

std::vector<std::uint8_t> PluginState::Serialize() const {
  if (!IsUsable()) return {};
  ZlibCompressor compressor;
  BlobWriter out;
  const auto header = [&](std::uint32_t kind) {
    out.Int32(std::int32_t(kind | (IsBank() ? std::uint32_t(kBankBit) : 0u)));
    out.Int32(uniqueId_);
    out.Int32(version_);
    out.Int32(parameterCount_);
    if (IsBank()) out.Int32(programCount_);
  };
  const auto size = std::uint64_t(chunkSize_);
  if (chunk_) {
    // The compressed form stores the chunk size besides the stream.
    if (compressor.Compress(chunk_.get(), size) && compressor.CompressedSize() + 4 < size) {
      out.Reserve(compressor.CompressedSize() + 24);
      header(kChunkBit | kCompressedBit);
      out.Int32(std::int32_t(chunkSize_));
      out.Bytes(compressor.Output(), compressor.CompressedSize());
    } else {
      out.Reserve(size + 20);
      header(kChunkBit);
      out.Bytes(chunk_.get(), size);
    }
    return out.Take();
  }
  const std::uint64_t valueBytes = 4 * std::uint64_t(programCount_) * std::uint64_t(parameterCount_);
  if (IsBank()) {
    BlobWriter body;
    body.Bytes(values_.get(), valueBytes);
    for (std::int32_t i = 0; i < programCount_; ++i) body.Bytes(ProgramNameAt(i), std::strlen(ProgramNameAt(i)) + 1);
    const std::vector<std::uint8_t> bytes = body.Take();
    if (compressor.Compress(bytes.data(), bytes.size()) && compressor.CompressedSize() + 4 < bytes.size()) {
      header(kCompressedBit);
      out.Int32(std::int32_t(bytes.size()));
      out.Bytes(compressor.Output(), compressor.CompressedSize());
    } else {
      header(0);
      out.Bytes(bytes.data(), bytes.size());
    }
    return out.Take();
  }
  if (compressor.Compress(values_.get(), valueBytes) && compressor.CompressedSize() < valueBytes) {
    header(kCompressedBit);
    out.Bytes(compressor.Output(), compressor.CompressedSize());
  } else {
    header(0);
    out.Bytes(values_.get(), valueBytes);
  }
  return out.Take();
}

namespace {

// The values and names of a bank (the body of kind 4), all within bytes.
bool FillBank(PluginState& state, std::int32_t uniqueId, std::int32_t version, std::int32_t programCount,
              std::int32_t parameterCount, const std::uint8_t* body, std::uint64_t bytes) {
  if (programCount < 1 || parameterCount < 1) return false;
  if (std::uint64_t(parameterCount) > bytes / 4 / std::uint64_t(programCount)) return false;
  const std::uint64_t valueBytes = 4 * std::uint64_t(programCount) * std::uint64_t(parameterCount);
  // Every name has at least its terminator.
  if (std::uint64_t(programCount) > bytes - valueBytes) return false;
  if (!state.InitBankParameters(uniqueId, version, programCount, parameterCount)) return false;
  std::memcpy(state.Values(), body, valueBytes);
  const std::uint8_t* name = body + valueBytes;
  const std::uint8_t* end = body + bytes;
  for (std::int32_t i = 0; i < programCount; ++i) {
    const auto* terminator = static_cast<const std::uint8_t*>(std::memchr(name, 0, std::size_t(end - name)));
    if (terminator == nullptr) return false;
    state.SetProgramName(i, std::string_view(reinterpret_cast<const char*>(name), std::size_t(terminator - name)));
    name = terminator + 1;
  }
  return true;
}

}  // namespace

void PluginState::Parse(const std::uint8_t* blob, std::uint64_t size, std::wstring_view name) {
  Clear();
  if (blob == nullptr || size <= kHeaderBytes) return;
  const std::uint32_t kind = byte_fields::Le32(blob) & 0xF;
  if (kind & kUnknownBit) return;
  const std::int32_t uniqueId = Int32At(blob + 4);
  const std::int32_t version = Int32At(blob + 8);
  const std::int32_t parameterCount = Int32At(blob + 12);
  const std::uint8_t* body = blob + kHeaderBytes;
  const std::uint64_t bodyBytes = size - kHeaderBytes;
  bool filled = false;
  switch (kind) {
    case 0:
      filled = parameterCount > 0 && bodyBytes == 4 * std::uint64_t(parameterCount) &&
               InitProgramParameters(uniqueId, version, ProgramNameFrom(name), parameterCount);
      if (filled) std::memcpy(values_.get(), body, bodyBytes);
      break;
    case kChunkBit:
      filled = InitProgramChunk(uniqueId, version, ProgramNameFrom(name), parameterCount, std::int64_t(bodyBytes));
      if (filled) std::memcpy(chunk_.get(), body, bodyBytes);
      break;
    case kCompressedBit:
      filled = parameterCount > 0 && PlausibleInflatedSize(4 * std::int64_t(parameterCount), bodyBytes) &&
               InitProgramParameters(uniqueId, version, ProgramNameFrom(name), parameterCount) &&
               InflateExactly(body, bodyBytes, values_.get(), 4 * std::uint64_t(parameterCount));
      break;
    case kChunkBit | kCompressedBit: {
      if (bodyBytes < 4) break;
      const std::int32_t chunkSize = Int32At(body);
      filled = PlausibleInflatedSize(chunkSize, bodyBytes - 4) &&
               InitProgramChunk(uniqueId, version, ProgramNameFrom(name), parameterCount, chunkSize) &&
               InflateExactly(body + 4, bodyBytes - 4, chunk_.get(), std::uint64_t(chunkSize));
      break;
    }
    case kBankBit:
      filled = bodyBytes >= 4 && FillBank(*this, uniqueId, version, Int32At(body), parameterCount, body + 4, bodyBytes - 4);
      break;
    case kBankBit | kChunkBit:
      filled = bodyBytes > 4 && InitBankChunk(uniqueId, version, Int32At(body), parameterCount, std::int64_t(bodyBytes - 4));
      if (filled) std::memcpy(chunk_.get(), body + 4, bodyBytes - 4);
      break;
    case kBankBit | kCompressedBit: {
      if (bodyBytes < 8) break;
      const std::int32_t bankBytes = Int32At(body + 4);
      if (!PlausibleInflatedSize(bankBytes, bodyBytes - 8)) break;
      std::unique_ptr<std::uint8_t[]> bank(new (std::nothrow) std::uint8_t[std::size_t(bankBytes)]);
      auto produced = static_cast<std::uint32_t>(bankBytes);
      filled = bank && ZlibDecompress(body + 8, static_cast<std::uint32_t>(bodyBytes - 8), bank.get(), &produced) &&
               FillBank(*this, uniqueId, version, Int32At(body), parameterCount, bank.get(), produced);
      break;
    }
    case kBankBit | kChunkBit | kCompressedBit: {
      if (bodyBytes < 8) break;
      const std::int32_t chunkSize = Int32At(body + 4);
      filled = PlausibleInflatedSize(chunkSize, bodyBytes - 8) &&
               InitBankChunk(uniqueId, version, Int32At(body), parameterCount, chunkSize) &&
               InflateExactly(body + 8, bodyBytes - 8, chunk_.get(), std::uint64_t(chunkSize));
      break;
    }
    default:
      break;
  }
  if (!filled) Clear();
}
