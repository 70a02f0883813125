#pragma once

// EffectPlugin: the base of the effect plug-ins over N programs of P
// normalised parameters each. getParameter and setParameter work on the row
// of the current program; a change runs the change rule of EffectPluginBase.
// Values are atomics: the host writes them from its control threads while
// the audio thread reads them when it applies a pending update.

#include "plugins/base/effect_plugin_base.h"
#include "plugins/base/effect_text.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

template <int N, int P>
class EffectPlugin : public EffectPluginBase {
  static_assert(N >= 1 && P >= 1);

 public:
  static constexpr int kPrograms = N;
  static constexpr int kParameters = P;

  EffectPlugin(audioMasterCallback host, const EffectIdentity& identity)
      : EffectPluginBase(host, N, P, identity) {
    std::memset(names_, 0, sizeof names_);
    for (auto& row : values_)
      for (auto& value : row) value.store(0.0f, std::memory_order_relaxed);
  }

  void setProgram(VstInt32 program) override {
    if (program < 0 || program >= N || program == CurrentProgram()) return;
    curProgram_.store(program, std::memory_order_release);
    ApplyChangeRule();
  }

  void setProgramName(const char* name) override { CopyText(names_[CurrentProgram()], name, kProgramNameCapacity); }
  void getProgramName(char* name) override { CopyText(name, names_[CurrentProgram()], kProgramNameCapacity); }

  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override {
    if (index < 0 || index >= N) return false;
    CopyText(text, names_[index], kProgramNameCapacity);
    return true;
  }

  void setParameter(VstInt32 index, float value) override {
    if (index < 0 || index >= P) return;
    const float conditioned = ConditionParameter(index, value);
    std::atomic<float>& stored = values_[CurrentProgram()][index];
    if (conditioned == stored.load(std::memory_order_relaxed)) return;
    ParameterChanging(index);
    stored.store(conditioned, std::memory_order_relaxed);
    ApplyChangeRule();
  }

  float getParameter(VstInt32 index) override { return Parameter(index); }

  // The current program's value of a parameter; 0 out of range.
  float Parameter(VstInt32 index) const { return ProgramParameter(CurrentProgram(), index); }
  float ProgramParameter(VstInt32 program, VstInt32 index) const {
    if (program < 0 || program >= N || index < 0 || index >= P) return 0.0f;
    return values_[program][index].load(std::memory_order_relaxed);
  }
  VstInt32 CurrentProgram() const { return curProgram_.load(std::memory_order_acquire); }

 protected:
  // The effect's own conditioning of a value before it is compared and stored.
  virtual float ConditionParameter(VstInt32 index, float value) { return value; }
  // Called when a changed value is about to be stored.
  virtual void ParameterChanging(VstInt32 index) {}

  // Stores the raw value without conditioning or the change rule.
  void StoreProgramParameter(VstInt32 program, VstInt32 index, float value) {
    if (program < 0 || program >= N || index < 0 || index >= P) return;
    values_[program][index].store(value, std::memory_order_relaxed);
  }

  void SetFactoryProgram(VstInt32 program, const char* name, const float (&values)[P]) {
    if (program < 0 || program >= N) return;
    CopyText(names_[program], name, kProgramNameCapacity);
    for (int i = 0; i < P; ++i) values_[program][i].store(values[i], std::memory_order_relaxed);
  }

  // Loads the programs from an embedded image of a bank file: a 156-byte
  // bank header, then one record per program (name at 28, big-endian
  // numParams at 24, big-endian floats from 56). Records are read in order
  // while they fit into the image; a record never writes more than P values.
  // Returns the number of programs loaded.
  int LoadFactoryBank(const unsigned char* bank, std::size_t size) {
    constexpr std::size_t kBankHeader = 156, kRecordHeader = 56, kNameOffset = 28, kCountOffset = 24;
    std::size_t offset = kBankHeader;
    int program = 0;
    while (program < N && bank != nullptr && offset + kRecordHeader <= size) {
      const unsigned char* record = bank + offset;
      const std::int32_t count = static_cast<std::int32_t>(BigEndian32(record + kCountOffset));
      const std::size_t values = count > 0 ? static_cast<std::size_t>(count) : 0;
      // A record cut short by the end of the image changes nothing, not even its name.
      if (offset + kRecordHeader + 4 * values > size) break;
      char name[kProgramNameCapacity];
      std::memcpy(name, record + kNameOffset, kProgramNameCapacity - 1);
      name[kProgramNameCapacity - 1] = '\0';
      CopyText(names_[program], name, kProgramNameCapacity);
      for (std::size_t i = 0; i < values && i < static_cast<std::size_t>(P); ++i) {
        const std::uint32_t bits = BigEndian32(record + kRecordHeader + 4 * i);
        float v;
        std::memcpy(&v, &bits, sizeof v);
        values_[program][i].store(v, std::memory_order_relaxed);
      }
      offset += kRecordHeader + 4 * values;
      ++program;
    }
    return program;
  }

 private:
  static std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
  }

  char names_[N][kProgramNameCapacity];
  std::atomic<float> values_[N][P];
};
