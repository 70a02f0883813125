#pragma once
// One loaded VST 2 plug-in library and the effect its entry point returned:
// the only place where the program talks to a plug-in through the VST 2
// interface. It also carries the two queues through which the plug-in's own
// reports reach the program (parameter changes and MIDI output) and three
// signals raised for the plug-in: the two the host callback raises may come
// from any thread (the audio thread among them), so they are deferred to the
// GUI thread's idle step.
//
// Every call into the plug-in (entry point, dispatcher, parameter and
// process functions) runs under a fault guard and a catch-all: a fault or an
// exception that escapes the plug-in marks the module faulted, and from then
// on it calls nothing in the plug-in and answers neutral values. The owning
// instance turns that into its failed state. Unloading closes and frees a
// plug-in that threw a C++ exception (it unwound in order); one that faulted
// is not called again and its library stays loaded until the process ends
// (its state is unknown, and its code may still be running or referenced).

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/platform/thread_services.h"
#include "core/signals/deferred_signal.h"
#include "core/signals/signal.h"
#include "devices/hosting/output_event_queue.h"
#include "devices/hosting/parameter_change_queue.h"
#include "devices/hosting/plugin_library.h"
#include "engine/streams/channel_layout.h"
#include "plugins/vst2/vst2.h"

class HostedEngine;
class PluginState;
class VstHost;

class VstModule {
 public:
  static constexpr std::int32_t kMaxParametersInEdit = 32;
  // The most pins a plug-in may report on either side: the channels of a
  // layout. A plug-in with more, or fewer than none, is refused.
  static constexpr std::int32_t kMaxPins = 255;
  // The programs used of a plug-in that reports more: the program-name
  // table and a bank of one parameter per program stay small.
  static constexpr std::int32_t kMaxPrograms = 65536;
  // The most parameters a plug-in may report: the plug-in database asks
  // the name of every one. A plug-in with more is refused.
  static constexpr std::int32_t kMaxParameters = 65536;
  // The longest latency a plug-in may report, in seconds at the module's
  // rate; a longer one is refused.
  static constexpr std::int32_t kMaxLatencySeconds = 10;

  VstModule();
  ~VstModule();
  VstModule(const VstModule&) = delete;
  VstModule& operator=(const VstModule&) = delete;

  // Loads the library and accepts its effect (entry point VSTPluginMain,
  // else main; magic 'VstP'; a dispatcher, parameter functions and the
  // process function it declares). False, with everything freed,
  // otherwise.
  bool Load(VstHost& host, const std::wstring& path, std::int32_t shellId);
  // Once after a successful load: rate, block size, precision, open, pins,
  // layouts, resume, latency. False when the plug-in faulted or reports pin
  // or parameter counts or a latency out of bounds.
  bool Open(double sampleRate, std::int32_t blockSize, std::int32_t precision, ChannelLayout wantedInput,
            ChannelLayout wantedOutput);
  void Unload();

  // A fault or an exception escaped a call into the plug-in: nothing is
  // called from now on.
  bool HasFaulted() const noexcept { return faults_.load(std::memory_order_acquire) != 0; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  // getParameter and setParameter, for indices 0..ParameterCount() - 1
  // only (0 for any other).
  float GetParameter(std::int32_t index);
  void SetParameter(std::int32_t index, float value);
  // One block through processReplacing, the accumulating process or
  // processDoubleReplacing.
  void ProcessReplacing(float** inputs, float** outputs, std::int32_t frames);
  void ProcessAccumulating(float** inputs, float** outputs, std::int32_t frames);
  void ProcessDouble(double** inputs, double** outputs, std::int32_t frames);
  // Dispatches and hands the answer to `read` inside the same guarded
  // call, so that the reader may follow what the plug-in points to: a fault
  // there marks the module faulted like one inside the plug-in.
  using AnswerReader = void (*)(VstIntPtr answer, void* context);
  void DispatchAndRead(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, AnswerReader read,
                       void* context);
  bool CanDo(const char* text) { return Dispatch(effCanDo, 0, 0, const_cast<char*>(text)) > 0; }

  // Stores both layouts (also when refused); true when the plug-in accepts.
  bool SetSpeakerArrangement(ChannelLayout input, ChannelLayout output);
  void SetResumed(bool on);
  void SetProcessing(bool on);
  void SetSampleRate(double rate);
  void SetBlockSize(std::int32_t blockSize);
  void SetPrecision(std::int32_t precision);

  void SetProgram(std::int32_t program);
  std::int32_t GetProgram();

  // Capture into `state`; `size` gets the bytes needed (a capacity of 0
  // probes). True when the state was filled.
  bool GetProgramState(PluginState& state, std::int64_t& size, std::int64_t capacity);
  bool GetBankState(PluginState& state, std::int64_t& size, std::int64_t capacity);
  // False for another plug-in's state. Programs and parameters beyond the
  // plug-in's own counts are not applied.
  bool ApplyState(const PluginState& state);

  bool OpenEditor(void* parentWindow);
  bool CloseEditor();
  void Idle();

  // Parameter reports (host callback and instance).
  void PushParameterChange(std::int32_t index, std::int32_t kind, float value);
  VstIntPtr BeginEdit(std::int32_t index);
  VstIntPtr EndEdit(std::int32_t index);
  bool IsParameterInEdit(std::int32_t index) const noexcept;
  void BumpChangeCounter() noexcept;
  std::int32_t ChangeCounter() const noexcept { return changeCounter_.load(std::memory_order_acquire); }

  AEffect* Effect() const noexcept { return effect_; }
  // The plug-in's counts as the program uses them: never negative, the
  // programs at most kMaxPrograms, the parameters at most kMaxParameters.
  std::int32_t ParameterCount() const noexcept;
  std::int32_t ProgramCount() const noexcept;
  // Whether the effect's pin counts lie within 0..kMaxPins.
  bool PinsSupported() const noexcept;
  // Whether the effect reports at most kMaxParameters parameters.
  bool ParametersSupported() const noexcept;
  // Takes the effect's initial delay as the latency (a negative one as 0);
  // false, with the latency left as it was, when it is longer than
  // kMaxLatencySeconds at the module's rate.
  bool TakeLatency() noexcept;
  const std::string& Directory() const noexcept { return directory_; }
  double SampleRate() const noexcept { return sampleRate_; }
  std::int32_t BlockSize() const noexcept { return blockSize_; }
  std::int32_t Precision() const noexcept { return precision_; }
  ChannelLayout InputLayout() const noexcept { return inputLayout_; }
  ChannelLayout OutputLayout() const noexcept { return outputLayout_; }
  std::int32_t Latency() const noexcept { return latency_; }
  void SetLatency(std::int32_t latency) noexcept { latency_ = latency; }
  bool IsBridged() const noexcept { return bridged_; }
  bool IsResumed() const noexcept { return resumed_.load(std::memory_order_acquire); }
  bool IsProcessing() const noexcept { return processing_.load(std::memory_order_acquire); }
  bool IsEditorOpen() const noexcept { return editorOpen_.load(std::memory_order_acquire); }
  void* EditorParent() const noexcept { return editorParent_; }

  // Host callback state.
  void SetNeedsIdle() noexcept { needsIdle_.store(true, std::memory_order_release); }
  // Sets the pins-changed flag; true when it was clear.
  bool MarkPinsChanged() noexcept { return !pinsChanged_.exchange(true, std::memory_order_acq_rel); }
  void ClearPinsChanged() noexcept { pinsChanged_.store(false, std::memory_order_release); }
  HostedEngine* Engine() const noexcept { return engine_.load(std::memory_order_acquire); }
  void SetEngine(HostedEngine* engine) noexcept { engine_.exchange(engine, std::memory_order_acq_rel); }
  std::int32_t TimeOffset() const noexcept { return timeOffset_.load(std::memory_order_acquire); }
  void SetTimeOffset(std::int32_t offset) noexcept { timeOffset_.exchange(offset, std::memory_order_acq_rel); }
  // The record a time request is answered in: the process call's own on
  // the thread that runs it, the other one on every other thread (an editor
  // asks on the GUI thread), so that neither writes the record the other
  // reads.
  VstTimeInfo& TimeInfoForCaller() noexcept {
    return processThread_.load(std::memory_order_acquire) == CurrentThreadId() ? processTimeInfo_ : timeInfo_;
  }

  // Names the calling thread as the one in the plug-in's process call while
  // it lives (audio side; takes no lock).
  class ProcessCallScope {
   public:
    explicit ProcessCallScope(VstModule& module) noexcept : module_(module) {
      module_.processThread_.store(CurrentThreadId(), std::memory_order_release);
    }
    ~ProcessCallScope() { module_.processThread_.store(0, std::memory_order_release); }
    ProcessCallScope(const ProcessCallScope&) = delete;
    ProcessCallScope& operator=(const ProcessCallScope&) = delete;

   private:
    VstModule& module_;
  };

  ParameterChangeQueue& ParameterChanges() noexcept { return *parameterChanges_; }
  OutputEventQueue& OutputEvents() noexcept { return *outputEvents_; }

  DeferredSignal IoChanged;
  Signal LatencyChanged;  // emitted on the GUI thread, by the instance's pins change
  DeferredSignal DisplayChanged;

 private:
  bool LoadEntryPoint(VstHost& host, const std::wstring& path, std::int32_t shellId);
  // Runs `call` (a call into the plug-in) under the fault guard and a
  // catch-all; false, with the module faulted, when it did not return.
  template <class Call>
  bool CallPlugin(Call&& call) noexcept;
  // Copies memory the plug-in handed over (a chunk) under the same guard;
  // false, with `size` 0, when reading it faulted.
  bool CopyFromPlugin(void* destination, const void* source, std::int64_t bytes, std::int64_t& size);
  void ApplyProgramValues(const float* values, std::int32_t parameters);
  void SetTimeInfoRate(double rate) noexcept {
    timeInfo_.sampleRate = rate;
    processTimeInfo_.sampleRate = rate;
  }

  std::string directory_;
  PluginLibrary library_;
  void* editorParent_ = nullptr;
  AEffect* effect_ = nullptr;
  double sampleRate_ = 0.0;
  std::int32_t blockSize_ = 0;
  std::int32_t precision_ = 0;
  ChannelLayout inputLayout_ = 0;
  ChannelLayout outputLayout_ = 0;
  std::int32_t latency_ = 0;
  bool bridged_ = false;
  // kThrew and kFaulted bits: how calls into the plug-in ended.
  static constexpr std::uint8_t kThrew = 1, kFaulted = 2;
  std::atomic<std::uint8_t> faults_{0};
  std::atomic<bool> needsIdle_{false};
  std::atomic<bool> pinsChanged_{false};
  std::atomic<bool> editorBusy_{false};
  std::atomic<bool> editorOpen_{false};
  std::atomic<bool> resumed_{false};
  std::atomic<bool> processing_{false};
  std::atomic<HostedEngine*> engine_{nullptr};
  std::atomic<std::int32_t> timeOffset_{0};
  VstTimeInfo timeInfo_{};
  VstTimeInfo processTimeInfo_{};
  std::atomic<std::uint32_t> processThread_{0};  // the operating system's id; 0 while none processes
  std::atomic<std::int32_t> parametersInEdit_[kMaxParametersInEdit] = {};
  std::atomic<std::int32_t> parametersInEditCount_{0};
  std::atomic<std::int32_t> changeCounter_{0};
  std::unique_ptr<ParameterChangeQueue> parameterChanges_;
  std::unique_ptr<OutputEventQueue> outputEvents_;
};
