#include "model/devices/sysex_data.h"

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/compression/zlib_compressor.h"
#include "core/files/file_handle.h"

std::size_t SysExRunLength(std::span<const std::uint8_t> bytes) {
  const std::size_t n = bytes.size();
  std::size_t at = 0;
  // Every step is bounded by the buffer: a message that runs to the end
  // without its F7 ends the run there.
  while (at < n && bytes[at] == 0xF0) {
    ++at;
    while (at < n && bytes[at] < 0x80) ++at;
    if (at < n && bytes[at] == 0xF7) ++at;
  }
  return at > 0 && bytes[at - 1] == 0xF7 ? at : 0;
}

PresetData MakeSysExData(std::span<const std::uint8_t> bytes) {
  if (bytes.empty() || bytes.size() > kMaxSysExDataSize) return {};
  const std::size_t run = SysExRunLength(bytes);
  if (run == 0) return {};
  ZlibCompressor compressor;
  if (!compressor.Compress(bytes.data(), run)) return {};
  PresetData blob;
  blob.size = compressor.CompressedSize() + 4;
  blob.bytes = std::make_unique<std::uint8_t[]>(blob.size);
  for (int i = 0; i < 4; ++i) blob.bytes[i] = static_cast<std::uint8_t>(run >> (8 * i));
  std::memcpy(blob.bytes.get() + 4, compressor.Output(), compressor.CompressedSize());
  return blob;
}

PresetData LoadSysExFile(const std::wstring& path) {
  FileHandle file(path);
  if (!Succeeded(file.Open(kFileReadOnly))) return {};
  std::uint64_t size = 0;
  if (!Succeeded(file.GetSize(&size)) || size == 0 || size > kMaxSysExFileSize) {
    file.Close();
    return {};
  }
  std::vector<std::uint8_t> bytes(size);
  const FileStatus status = file.Close(file.Read(bytes.data(), static_cast<std::uint32_t>(size)));
  if (!Succeeded(status)) return {};
  return MakeSysExData(bytes);
}

PresetData InflateSysExData(std::span<const std::uint8_t> stored) {
  if (stored.size() <= 4) return {};
  const std::uint8_t* d = stored.data();
  const std::uint32_t raw = d[0] | (d[1] << 8) | (d[2] << 16) | (static_cast<std::uint32_t>(d[3]) << 24);
  if (raw == 0 || raw > kMaxSysExDataSize || stored.size() - 4 > std::numeric_limits<std::uint32_t>::max()) return {};
  PresetData out;
  out.bytes = std::make_unique<std::uint8_t[]>(raw);
  std::uint32_t produced = raw;
  if (!ZlibDecompress(d + 4, static_cast<std::uint32_t>(stored.size() - 4), out.bytes.get(), &produced) ||
      produced != raw)
    return {};
  out.size = raw;
  return out;
}
