#pragma once
// A hosted device that answers like a plug-in instance of a chosen shape:
// pins, MIDI channels, category flags, programs, MIDI programs and
// parameters, and which channel layouts it takes (every test recorded).

#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/catalogue/text_catalogue.h"
#include "devices/hosting/hosted_device.h"
#include "model/objects/model_signals.h"
#include "tests/support/model_fixtures.h"

namespace tarvik_test {

struct FakeMidiProgram {
  std::wstring name;
  std::int32_t category = -1;
  std::int32_t msb = -1;
  std::int32_t lsb = -1;
  std::int32_t program = 0;
};

class FakePluginDevice : public HostedDevice {
 public:
  FakePluginDevice(std::int32_t ins, std::int32_t outs) : HostedDevice(kHostedVstPlugin) {
    inputCount_ = ins;
    outputCount_ = outs;
    vendorName_ = L"Vendor";
    productName_ = L"Product";
    path_ = L"C:\\Plugins\\Product.dll";
  }
  void Process(const AudioBlock&) override {}

  FakePluginDevice& Instrument(std::int32_t midiChannels = 0) {
    wantsMidi_ = true;
    midiInputChannels_ = midiChannels;
    return *this;
  }
  FakePluginDevice& SurroundEffect() {
    surround_ = true;
    return *this;
  }
  FakePluginDevice& Names(std::wstring vendor, std::wstring product, std::wstring path) {
    vendorName_ = std::move(vendor);
    productName_ = std::move(product);
    path_ = std::move(path);
    return *this;
  }

  std::int32_t GetUniqueId() override { return uniqueId; }
  std::int32_t GetVersion() override { return version; }
  bool IsInputMono(std::int32_t pin) override { return monoInputs.count(pin) != 0; }
  bool IsOutputMono(std::int32_t pin) override { return monoOutputs.count(pin) != 0; }
  bool SetChannelLayouts(ChannelLayout input, ChannelLayout output) override {
    tested.emplace_back(input, output);
    return accepts && accepts(input, output);
  }
  void SetResumed(bool on) override { resumed = on; }

  std::int32_t GetProgramCount() override { return std::int32_t(programs.size()); }
  void GetProgramName(std::wstring& name) override { name = programName; }
  void SetProgramName(const std::wstring& name) override {
    programName = name;
    ++programRenames;
  }
  std::wstring GetProgramNameAt(std::int32_t index) override { return programs.at(std::size_t(index)); }
  std::int32_t GetMidiProgramCategoryCount() override { return std::int32_t(categories.size()); }
  std::int32_t GetMidiProgramCount() override { return std::int32_t(midiPrograms.size()); }
  void GetMidiProgramCategory(std::int32_t index, std::wstring& name, std::int32_t& parent) override {
    name = categories.at(std::size_t(index));
    parent = -1;
  }
  void GetMidiProgramName(std::int32_t index, std::wstring& name, std::int32_t& category, std::int32_t& msb,
                          std::int32_t& lsb, std::int32_t& program) override {
    const FakeMidiProgram& p = midiPrograms.at(std::size_t(index));
    name = p.name;
    category = p.category;
    msb = p.msb;
    lsb = p.lsb;
    program = p.program;
  }
  std::int32_t GetParameterCount() override { return std::int32_t(parameters.size()); }
  void GetParameterName(std::int32_t index, std::wstring& name) override { name = parameters.at(std::size_t(index)); }

  // Parameter values, texts, edit brackets and vendor requests: every call
  // that changes something is logged ("set 3 0.5", "begin 3", "end 3").
  float GetParameter(std::int32_t index) override {
    return index >= 0 && std::size_t(index) < values.size() ? values[std::size_t(index)] : 0.0f;
  }
  void SetParameter(std::int32_t index, float value) override {
    if (index >= 0 && std::size_t(index) < values.size()) values[std::size_t(index)] = value;
    calls.push_back("set " + std::to_string(index) + " " + FormatValue(value));
  }
  void BeginParameterEdit(std::int32_t index) override { calls.push_back("begin " + std::to_string(index)); }
  void EndParameterEdit(std::int32_t index) override { calls.push_back("end " + std::to_string(index)); }
  void GetParameterText(std::int32_t index, std::wstring& display, std::wstring& label) override {
    display = L"v" + std::to_wstring(index);
    label = index >= 0 && std::size_t(index) < units.size() ? units[std::size_t(index)] : L"";
  }
  VstIntPtr VendorSpecific(VstInt32 index, VstIntPtr value, void* pointer) override {
    return vendor ? vendor(index, value, pointer) : 0;
  }
  static std::string FormatValue(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
  }

  std::int32_t uniqueId = 0x50726f64;
  std::int32_t version = 1;
  std::vector<float> values;
  std::vector<std::wstring> units;
  std::vector<std::string> calls;
  std::function<VstIntPtr(VstInt32, VstIntPtr, void*)> vendor;
  std::set<std::int32_t> monoInputs;
  std::set<std::int32_t> monoOutputs;
  std::function<bool(ChannelLayout, ChannelLayout)> accepts;
  std::vector<std::pair<ChannelLayout, ChannelLayout>> tested;
  bool resumed = true;
  std::vector<std::wstring> programs;
  std::wstring programName;  // the current program's
  int programRenames = 0;
  std::vector<std::wstring> categories;
  std::vector<FakeMidiProgram> midiPrograms;
  std::vector<std::wstring> parameters;
};

// The names of parent's children of one type, in order.
inline std::vector<std::wstring> ChildNamesOfType(const DatabaseObject& parent, ObjectType type) {
  std::vector<std::wstring> names;
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetType() == type) names.push_back(c->GetName());
  return names;
}

// The first child of parent with that name, or null.
inline DatabaseObject* ChildNamed(const DatabaseObject& parent, const std::wstring& name) {
  for (DatabaseObject* c = parent.GetFirstChild(); c != nullptr; c = c->NextSibling())
    if (c->GetName() == name) return c;
  return nullptr;
}

// An exclusive hold of the project lock with the program's texts in place.
class PluginModelTest : public ModelTest {
 protected:
  PluginModelTest() {
    ModelSignals::Create();
    catalogue_.LoadDefaults();
    SetTextCatalogue(&catalogue_);
  }
  ~PluginModelTest() override {
    SetTextCatalogue(nullptr);
    ModelSignals::Destroy();
  }

 private:
  TextCatalogue catalogue_;
};

}  // namespace tarvik_test
