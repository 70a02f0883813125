#include "devices/hosting/state/plugin_state.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/text/utf8.h"

PluginState& PluginState::operator=(const PluginState& source) {
  if (this != &source) Copy(source);
  return *this;
}

void PluginState::Clear() noexcept {
  uniqueId_ = 0;
  version_ = 0;
  isBank_ = 0;
  programCount_ = 0;
  parameterCount_ = 0;
  names_.reset();
  values_.reset();
  chunk_.reset();
  chunkSize_ = 0;
}

bool PluginState::Shape(std::int32_t uniqueId, std::int32_t version, bool isBank, std::int32_t programCount,
                        std::int32_t parameterCount, bool withNames, std::int64_t chunkSize) {
  Clear();
  const bool chunk = chunkSize != 0;
  // A bank chunk may come from a plug-in without programs; values need both counts.
  if (programCount < (chunk ? 0 : 1) || parameterCount < (chunk ? 0 : 1)) return false;
  if (chunk && (chunkSize < 1 || chunkSize > kMaxStateBytes)) return false;
  if (!chunk && parameterCount > kMaxStateBytes / 4 / programCount) return false;
  // A bank's stored body, its values and then names of up to 25 bytes each,
  // stays within the limit too, so that every bank written reads back.
  if (!chunk && isBank && 4 * std::int64_t(parameterCount) + kMaxNameLength + 1 > kMaxStateBytes / programCount)
    return false;
  if (withNames && programCount > kMaxStateBytes / kNameSlotBytes) return false;
  std::unique_ptr<char[]> names;
  std::unique_ptr<float[]> values;
  std::unique_ptr<std::uint8_t[]> bytes;
  if (withNames) names.reset(new (std::nothrow) char[std::size_t(programCount) * kNameSlotBytes]());
  if (chunk) {
    bytes.reset(new (std::nothrow) std::uint8_t[std::size_t(chunkSize)]);
  } else {
    values.reset(new (std::nothrow) float[std::size_t(programCount) * std::size_t(parameterCount)]);
  }
  if ((withNames && !names) || (chunk ? !bytes : !values)) return false;
  uniqueId_ = uniqueId;
  version_ = version;
  isBank_ = isBank ? 1 : 0;
  programCount_ = programCount;
  parameterCount_ = parameterCount;
  names_ = std::move(names);
  values_ = std::move(values);
  chunk_ = std::move(bytes);
  chunkSize_ = chunk ? chunkSize : 0;
  return true;
}

bool PluginState::InitProgramParameters(std::int32_t uniqueId, std::int32_t version, std::string_view name,
                                        std::int32_t parameterCount) {
  if (!Shape(uniqueId, version, false, 1, parameterCount, true, 0)) return false;
  SetProgramName(0, name);
  return true;
}

bool PluginState::InitProgramChunk(std::int32_t uniqueId, std::int32_t version, std::string_view name,
                                   std::int32_t parameterCount, std::int64_t chunkSize) {
  if (chunkSize < 1 || !Shape(uniqueId, version, false, 1, parameterCount, true, chunkSize)) {
    Clear();
    return false;
  }
  SetProgramName(0, name);
  return true;
}

bool PluginState::InitBankParameters(std::int32_t uniqueId, std::int32_t version, std::int32_t programCount,
                                     std::int32_t parameterCount) {
  return Shape(uniqueId, version, true, programCount, parameterCount, true, 0);
}

bool PluginState::InitBankChunk(std::int32_t uniqueId, std::int32_t version, std::int32_t programCount,
                                std::int32_t parameterCount, std::int64_t chunkSize) {
  if (chunkSize < 1) {
    Clear();
    return false;
  }
  return Shape(uniqueId, version, true, programCount, parameterCount, false, chunkSize);
}

void PluginState::Copy(const PluginState& source) {
  if (this == &source) return;
  Clear();
  std::unique_ptr<char[]> names;
  std::unique_ptr<float[]> values;
  std::unique_ptr<std::uint8_t[]> chunk;
  if (source.names_) {
    const std::size_t bytes = std::size_t(source.programCount_) * kNameSlotBytes;
    names.reset(new char[bytes]);
    std::memcpy(names.get(), source.names_.get(), bytes);
  }
  if (source.values_) {
    const std::size_t count = std::size_t(source.programCount_) * std::size_t(source.parameterCount_);
    values.reset(new float[count]);
    std::copy_n(source.values_.get(), count, values.get());
  }
  if (source.chunk_) {
    chunk.reset(new std::uint8_t[std::size_t(source.chunkSize_)]);
    std::memcpy(chunk.get(), source.chunk_.get(), std::size_t(source.chunkSize_));
  }
  uniqueId_ = source.uniqueId_;
  version_ = source.version_;
  isBank_ = source.isBank_;
  programCount_ = source.programCount_;
  parameterCount_ = source.parameterCount_;
  names_ = std::move(names);
  values_ = std::move(values);
  chunk_ = std::move(chunk);
  chunkSize_ = source.chunkSize_;
}

char* PluginState::NameSlot(std::int32_t index) noexcept {
  if (!names_ || index < 0 || index >= programCount_) return nullptr;
  return names_.get() + std::size_t(index) * kNameSlotBytes;
}

const char* PluginState::ProgramNameAt(std::int32_t index) const noexcept {
  const char* slot = const_cast<PluginState*>(this)->NameSlot(index);
  return slot != nullptr ? slot : "";
}

void PluginState::SetProgramName(std::int32_t index, std::string_view name) noexcept {
  char* slot = NameSlot(index);
  if (slot == nullptr) return;
  const std::size_t length = std::min<std::size_t>(std::min(name.size(), name.find('\0')), kMaxNameLength);
  std::memset(slot, 0, kNameSlotBytes);
  std::memcpy(slot, name.data(), length);
}

std::wstring PluginState::GetProgramName() const { return FromUtf8(ProgramNameAt(0)); }
