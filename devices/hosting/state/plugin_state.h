#pragma once
// What a plug-in needs to get a sound back: the parameter values of one
// program or of a whole bank (with the program names), or the opaque chunk
// the plug-in produced for a program or a bank.
//
// States are captured from running plug-ins, applied to them, read from
// program and bank files (.fxp, .fxb) and kept in presets and tracks as a
// compact little-endian blob (Serialize / Parse). The blob is a stored
// format:
//
//   0  int32 kind (bit 0 chunk, bit 1 compressed, bit 2 bank; 0..7)
//   4  int32 unique id
//   8  int32 version
//  12  int32 parameter count
//  16  body:
//      0 program values      parameter count float32
//      1 program chunk       the chunk (size = blob size - 16)
//      2 program values, z   zlib stream of the values
//      3 program chunk, z    int32 chunk size, zlib stream of the chunk
//      4 bank values         int32 program count, the values program after
//                            program, then every name zero-terminated
//      5 bank chunk          int32 program count, the chunk
//      6 bank values, z      int32 program count, int32 body size, zlib
//                            stream of the body of kind 4 after its count
//      7 bank chunk, z       int32 program count, int32 chunk size, zlib
//                            stream of the chunk
//
// Counts and sizes read from outside are never trusted: a negative count,
// a size that does not fit the bytes present or a stored size above
// kMaxStateBytes gives an empty state.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_status.h"

class PluginState {
 public:
  // One name slot: at most kMaxNameLength bytes and a terminator, padded.
  static constexpr int kNameSlotBytes = 28;
  static constexpr int kMaxNameLength = 24;
  // The largest chunk, value array or inflated body a state holds.
  static constexpr std::int64_t kMaxStateBytes = std::int64_t(256) << 20;

  PluginState() = default;
  PluginState(const PluginState& source) { Copy(source); }
  PluginState& operator=(const PluginState& source);
  PluginState(PluginState&&) noexcept = default;
  PluginState& operator=(PluginState&&) noexcept = default;
  ~PluginState() = default;

  // Ids, flags and counts to 0, every buffer freed.
  void Clear() noexcept;

  // Each Init clears the state first, then shapes it; the values or chunk
  // buffers are left for the caller to fill, name slots are zeroed. They
  // return false (and leave the state empty) for a count below 1 (chunk
  // states: a negative count), a chunk size below 1, or a chunk, value
  // array or bank body (values and names) above kMaxStateBytes.
  //   A program (program count 1) with its name cut to kMaxNameLength.
  bool InitProgramParameters(std::int32_t uniqueId, std::int32_t version, std::string_view name,
                             std::int32_t parameterCount);
  bool InitProgramChunk(std::int32_t uniqueId, std::int32_t version, std::string_view name,
                        std::int32_t parameterCount, std::int64_t chunkSize);
  //   A bank of program count programs with an empty name table.
  bool InitBankParameters(std::int32_t uniqueId, std::int32_t version, std::int32_t programCount,
                          std::int32_t parameterCount);
  //   A bank chunk carries no name table.
  bool InitBankChunk(std::int32_t uniqueId, std::int32_t version, std::int32_t programCount,
                     std::int32_t parameterCount, std::int64_t chunkSize);

  // A deep copy of the source's fields and buffers.
  void Copy(const PluginState& source);

  // True when the state has values or a chunk.
  bool IsUsable() const noexcept { return values_ != nullptr || chunk_ != nullptr; }

  std::int32_t UniqueId() const noexcept { return uniqueId_; }
  std::int32_t Version() const noexcept { return version_; }
  bool IsBank() const noexcept { return isBank_ != 0; }
  std::int32_t ProgramCount() const noexcept { return programCount_; }
  std::int32_t ParameterCount() const noexcept { return parameterCount_; }

  // The zero-terminated name of a program (empty without a name table or
  // for an index out of range); a program's own name is the first.
  const char* ProgramNameAt(std::int32_t index) const noexcept;
  // Sets a program's name slot, cut to kMaxNameLength bytes; nothing
  // without a name table or for an index out of range.
  void SetProgramName(std::int32_t index, std::string_view name) noexcept;
  // The first name as a wide string.
  std::wstring GetProgramName() const;
  bool HasNames() const noexcept { return names_ != nullptr; }

  // Program count x parameter count values, program after program; null
  // for chunk states.
  float* Values() noexcept { return values_.get(); }
  const float* Values() const noexcept { return values_.get(); }
  // The chunk; null for value states.
  std::uint8_t* Chunk() noexcept { return chunk_.get(); }
  const std::uint8_t* Chunk() const noexcept { return chunk_.get(); }
  std::int64_t ChunkSize() const noexcept { return chunkSize_; }

  // The stored blob of the state (empty for a state that is not usable).
  // Compressed forms are chosen only where they are smaller.
  std::vector<std::uint8_t> Serialize() const;

  // Fills the state from a blob; name (converted to UTF-8) becomes the
  // program name of program blobs, which carry none. Never reports an
  // error: a blob that is damaged, short or lying leaves the state empty
  // (test IsUsable).
  void Parse(const std::uint8_t* blob, std::uint64_t size, std::wstring_view name);

  // Reads a VST 2 program (.fxp) or bank (.fxb) file, kinds "FxCk",
  // "FPCh", "FxBk" and "FBCh". True when the state received values or a
  // chunk. A file that cannot be read, is shorter than 57 bytes or longer
  // than kMaxStateBytes, or whose size does not match what it declares
  // gives false; ids and counts read before the mismatch may remain.
  bool ReadPresetFile(const std::wstring& path);
  // The same for the file's bytes already in memory.
  bool ReadPresetData(const std::uint8_t* data, std::uint64_t size);

  // The state as a VST 2 program or bank file, the kind chosen by the
  // state: "FxCk" (program values), "FPCh" (program chunk), "FxBk" (bank
  // values, every program a full program record) or "FBCh" (bank chunk),
  // format version 1, 128 zero bytes reserved in bank headers. Empty for a
  // state that is not usable or would not fit a file's 32-bit sizes.
  std::vector<std::uint8_t> WritePresetData() const;
  // Writes that to path, replacing a file there only once the new one is
  // complete. kFileUnsupported for a state WritePresetData cannot write.
  FileStatus WritePresetFile(const std::wstring& path) const;

 private:
  bool Shape(std::int32_t uniqueId, std::int32_t version, bool isBank, std::int32_t programCount,
             std::int32_t parameterCount, bool withNames, std::int64_t chunkSize);
  char* NameSlot(std::int32_t index) noexcept;

  std::int32_t uniqueId_ = 0;
  std::int32_t version_ = 0;
  std::uint8_t isBank_ = 0;
  std::int32_t programCount_ = 0;
  std::int32_t parameterCount_ = 0;
  std::unique_ptr<char[]> names_;
  std::unique_ptr<float[]> values_;
  std::unique_ptr<std::uint8_t[]> chunk_;
  std::int64_t chunkSize_ = 0;
};
