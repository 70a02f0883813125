/*
 * Plays the host for one effect: requests go out through the function pointers of the effect
 * record, and the effect's own callbacks are answered from fixed settings or recorded. The
 * record's user field leads a callback back to its host object. Calls run in the order Create,
 * Start, processing, Stop or Restart, Close. After Close, Dispatch returns 0, but the parameter
 * and process calls must no longer be used, as they read the record without a check.
 */
#include "tests/plugins/host/lib/hosted_plugin.h"

#include <cstring>

namespace {

// Answers callbacks that arrive before the effect record exists (the
// version query of the entry point).
HostedPlugin* creating = nullptr;

}  // namespace

std::unique_ptr<HostedPlugin> HostedPlugin::Create(VstPluginMainProc entry, const HostAnswers& answers,
                                                   std::string* error) {
  if (entry == nullptr) {
    if (error) *error = "no entry point";
    return nullptr;
  }
  std::unique_ptr<HostedPlugin> host(new HostedPlugin(answers));
  // Holds only while the entry point runs. There is one such pointer for the whole program, so two
  // Create calls must not overlap.
  creating = host.get();
  AEffect* effect = entry(&Callback);
  creating = nullptr;
  if (effect == nullptr) {
    if (error) *error = "the entry point created no effect";
    return nullptr;
  }
  // effect_ is still null here, so dropping the host sends nothing to a record that failed this
  // test.
  if (effect->magic != kEffectMagic) {
    if (error) *error = "the effect record has no VstP magic";
    return nullptr;
  }
  effect->user = host.get();
  host->effect_ = effect;
  return host;
}

HostedPlugin::~HostedPlugin() { Close(); }

VstIntPtr HostedPlugin::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return effect_ != nullptr ? effect_->dispatcher(effect_, opcode, index, value, ptr, opt) : 0;
}

// The buffer is cleared first, so an opcode the effect ignores yields an empty string, and the
// last byte is set to zero so that reading ends inside the buffer.
std::string HostedPlugin::Text(VstInt32 opcode, VstInt32 index) {
  char text[256];
  std::memset(text, 0, sizeof text);
  Dispatch(opcode, index, 0, text);
  text[sizeof text - 1] = '\0';
  return text;
}

// Rate and block size are stored before the first request, so an effect that asks the host for
// them during these calls gets the new figures.
void HostedPlugin::Start(float sampleRate, VstInt32 blockSize, bool doublePrecision) {
  sampleRate_ = sampleRate;
  blockSize_ = blockSize;
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effSetProcessPrecision, 0, doublePrecision ? kVstProcessPrecision64 : kVstProcessPrecision32);
  Dispatch(effMainsChanged, 0, 1);
  if (answers_.startStopProcess) Dispatch(effStartProcess);
  running_ = true;
}

// Undoes Start in reverse order. Without a running effect it does nothing, so Restart and Close
// can call it freely.
void HostedPlugin::Stop() {
  if (!running_) return;
  if (answers_.startStopProcess) Dispatch(effStopProcess);
  Dispatch(effMainsChanged, 0, 0);
  running_ = false;
}

void HostedPlugin::Restart(VstInt32 blockSize) {
  Stop();
  blockSize_ = blockSize;
  // Rate and precision are not sent again; the effect is expected to keep those from Start.
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
  if (answers_.startStopProcess) Dispatch(effStartProcess);
  running_ = true;
}

void HostedPlugin::Close() {
  if (effect_ == nullptr) return;
  Stop();
  Dispatch(effClose);
  // Makes a second Close, such as the destructor's after an explicit one, do nothing.
  effect_ = nullptr;
}

VstIntPtr VSTCALLBACK HostedPlugin::Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                                             void* ptr, float opt) {
  // user is null until Create has set it, so callbacks made inside the entry point go to the host
  // being created.
  HostedPlugin* host = effect != nullptr && effect->user != nullptr ? static_cast<HostedPlugin*>(effect->user)
                                                                    : creating;
  if (host == nullptr) return opcode == audioMasterVersion ? 2400 : 0;
  return host->Answer(opcode, index, value, ptr, opt);
}

VstIntPtr HostedPlugin::Answer(VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr, float opt) {
  switch (opcode) {
    case audioMasterVersion:
      return answers_.version;
    case audioMasterAutomate:
      automated_.emplace_back(index, opt);
      return 0;
    case audioMasterIOChanged:
      ++ioChanged_;
      return 1;
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(sampleRate_);
    case audioMasterGetBlockSize:
      return blockSize_;
    case audioMasterGetCurrentProcessLevel:
      return answers_.processLevel;
    case audioMasterCanDo: {
      if (ptr == nullptr) return 0;
      const char* text = static_cast<const char*>(ptr);
      // In canDo answers 1 means yes, -1 no and 0 don't know.
      if (std::strcmp(text, kHostCanDoStartStopProcess) == 0) return answers_.startStopProcess ? 1 : -1;
      if (std::strcmp(text, kHostCanDoAcceptIOChanges) == 0) return answers_.acceptIOChanges ? 1 : -1;
      return 0;
    }
    case audioMasterGetVendorString:
      if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), "Morbrix");
      return 1;
    case audioMasterGetProductString:
      if (ptr != nullptr) std::strcpy(static_cast<char*>(ptr), "Plug-in test host");
      return 1;
    default:
      return 0;
  }
}
