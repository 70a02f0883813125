// Program and bank capture and the application of a stored state.
#include <algorithm>

#include "devices/hosting/plugin_text.h"
#include "devices/hosting/state/plugin_state.h"
#include "devices/hosting/vst_module.h"

namespace {

std::string ProgramNameOf(VstModule& module) {
  PluginTextBuffer name;
  module.Dispatch(effGetProgramName, 0, 0, name.Data());
  return std::string(name.View());
}

}  // namespace

bool VstModule::GetProgramState(PluginState& state, std::int64_t& size, std::int64_t capacity) {
  size = 0;
  if (effect_ == nullptr) return false;
  if ((effect_->flags & effFlagsProgramChunks) != 0) {
    void* chunk = nullptr;
    const VstIntPtr bytes = Dispatch(effGetChunk, 1, 0, &chunk);
    if (HasFaulted()) return false;
    if (chunk != nullptr && bytes >= 1) {
      size = bytes;
      if (capacity < size) return false;
      if (!state.InitProgramChunk(effect_->uniqueID, effect_->version, ProgramNameOf(*this), ParameterCount(), bytes))
        return false;
      return CopyFromPlugin(state.Chunk(), chunk, bytes, size);
    }
  }
  const std::int32_t parameters = ParameterCount();
  if (parameters < 1) return false;
  size = std::int64_t(parameters) * 4;
  if (capacity < size) return false;
  if (!state.InitProgramParameters(effect_->uniqueID, effect_->version, ProgramNameOf(*this), parameters))
    return false;
  float* values = state.Values();
  for (std::int32_t i = 0; i < parameters; ++i) values[i] = GetParameter(i);
  return !HasFaulted();
}

bool VstModule::GetBankState(PluginState& state, std::int64_t& size, std::int64_t capacity) {
  size = 0;
  if (effect_ == nullptr) return false;
  const std::int32_t programs = ProgramCount();
  const std::int32_t parameters = ParameterCount();
  if ((effect_->flags & effFlagsProgramChunks) != 0) {
    void* chunk = nullptr;
    const VstIntPtr bytes = Dispatch(effGetChunk, 0, 0, &chunk);
    if (HasFaulted()) return false;
    if (chunk != nullptr && bytes > 0) {
      size = bytes;
      if (capacity < size) return false;
      if (!state.InitBankChunk(effect_->uniqueID, effect_->version, programs, parameters, bytes)) return false;
      return CopyFromPlugin(state.Chunk(), chunk, bytes, size);
    }
  }
  if (programs < 1 || parameters < 1) return false;
  size = std::int64_t(programs) * parameters * 4;
  if (capacity < size) return false;
  if (!state.InitBankParameters(effect_->uniqueID, effect_->version, programs, parameters)) return false;
  const std::int32_t current = GetProgram();
  float* values = state.Values();
  for (std::int32_t p = 0; p < programs; ++p) {
    SetProgram(p);
    state.SetProgramName(p, ProgramNameOf(*this));
    for (std::int32_t i = 0; i < parameters; ++i)
      values[std::size_t(p) * std::size_t(parameters) + std::size_t(i)] = GetParameter(i);
  }
  SetProgram(current);
  return !HasFaulted();
}

void VstModule::ApplyProgramValues(const float* values, std::int32_t parameters) {
  for (std::int32_t i = 0; i < parameters; ++i) SetParameter(i, values[i]);
}

bool VstModule::ApplyState(const PluginState& state) {
  if (effect_ == nullptr || state.UniqueId() != effect_->uniqueID) return false;
  // A state may come from a file or another version of the plug-in: never
  // drive a program or parameter index past the plug-in's own counts.
  const std::int32_t parameters = std::min(state.ParameterCount(), ParameterCount());
  Dispatch(effBeginSetProgram);
  if (state.Chunk() != nullptr) {
    Dispatch(effSetChunk, state.IsBank() ? 0 : 1, static_cast<VstIntPtr>(state.ChunkSize()),
             const_cast<std::uint8_t*>(state.Chunk()));
    if (!state.IsBank()) Dispatch(effSetProgramName, 0, 0, const_cast<char*>(state.ProgramNameAt(0)));
  } else if (state.Values() != nullptr && state.IsBank()) {
    const std::int32_t programs = std::min(state.ProgramCount(), ProgramCount());
    const std::int32_t current = GetProgram();
    for (std::int32_t p = 0; p < programs; ++p) {
      SetProgram(p);
      ApplyProgramValues(state.Values() + std::size_t(p) * std::size_t(state.ParameterCount()), parameters);
      Dispatch(effSetProgramName, 0, 0, const_cast<char*>(state.ProgramNameAt(p)));
    }
    SetProgram(current);
  } else if (state.Values() != nullptr) {
    ApplyProgramValues(state.Values(), parameters);
    Dispatch(effSetProgramName, 0, 0, const_cast<char*>(state.ProgramNameAt(0)));
  }
  Dispatch(effEndSetProgram);
  BumpChangeCounter();
  return true;
}
