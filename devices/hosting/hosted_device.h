#pragma once
// The base of every processing device the engine hosts (VST plug-in
// instances, ReWire devices): one interface of operations for identity,
// pins, latency, editor, programs, state, parameters, processing and idle;
// the device's sample buffers, its port, its pending program and state, and
// six signals.
//
// Locks: the instance lock is held by everything that reconfigures the
// device or applies state; the buffer lock guards the buffer block and is
// taken inside the instance lock. The audio side holds the buffer lock and
// only tries the instance lock (silence when busy), so the two never wait on
// each other in a cycle.
//
// Once failed (a call into foreign code faulted or threw) a device stays
// failed: operations that would call into it return their neutral result
// and Process produces silence.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "core/refs/object_ref.h"
#include "core/signals/deferred_signal.h"
#include "core/signals/signal.h"
#include "engine/streams/aligned_memory.h"
#include "engine/streams/audio_block.h"
#include "engine/streams/channel_layout.h"
#include "plugins/vst2/vst2.h"

class DevicePort;
class HostedEngine;
class PluginState;
class StreamBuffer;
class VstModule;
struct OutputEvent;
struct ParameterChange;

enum HostedDeviceKind : std::int32_t {
  kHostedVstPlugin = 0,
  kHostedReWireDevice = 1,
};

// The event list handed to effProcessEvents: the VstEvents record with room
// for 512 event pointers.
struct HostedEventList {
  static constexpr std::int32_t kCapacity = 512;
  VstInt32 numEvents = 0;
  VstIntPtr reserved = 0;
  VstEvent* events[kCapacity] = {};

  VstEvents* AsVstEvents() noexcept { return reinterpret_cast<VstEvents*>(this); }
};

class HostedDevice : public RefTarget {
 public:
  // The vendor name of the program's own plug-ins.
  static constexpr const wchar_t* kOwnVendor = L"Morbrix";

  explicit HostedDevice(std::int32_t kind);
  virtual ~HostedDevice();
  HostedDevice(const HostedDevice&) = delete;
  HostedDevice& operator=(const HostedDevice&) = delete;

  virtual void Unload();
  virtual std::int32_t GetUniqueId() { return 0; }
  virtual std::int32_t GetVersion() { return 0; }
  virtual std::wstring GetVendorName() { return vendorName_; }
  virtual std::wstring GetProductName() { return productName_; }
  virtual bool IsInputMono(std::int32_t /*pin*/) { return false; }
  virtual bool IsOutputMono(std::int32_t /*pin*/) { return false; }
  virtual std::int32_t GetLatency() { return 0; }
  virtual std::int32_t GetNextShellPlugin() { return 0; }
  virtual void SetResumed(bool /*on*/) {}
  virtual void SetProcessing(bool /*on*/) {}
  virtual bool HasEditor() { return false; }
  virtual bool IsEditorOpen() { return false; }
  virtual void SetEditorWindow(void* /*window*/, bool /*fit*/) {}
  virtual bool OpenEditor() { return false; }
  virtual bool CloseEditor() { return false; }
  virtual bool SendKey(std::int32_t /*keyCode*/, std::int32_t /*keyFlags*/) { return false; }
  virtual VstIntPtr VendorSpecific(VstInt32 /*index*/, VstIntPtr /*value*/, void* /*pointer*/) { return 0; }
  // A vendor request whose answer `read` takes apart inside the same guarded
  // call (a fault while following the plug-in's pointers fails the device
  // instead of the program); false when the device could not be asked.
  using VendorAnswerReader = void (*)(VstIntPtr answer, void* context);
  virtual bool ReadVendorAnswer(VstInt32 index, VstIntPtr value, void* pointer, VendorAnswerReader read,
                                void* context) {
    read(VendorSpecific(index, value, pointer), context);
    return true;
  }
  virtual std::int32_t GetProgramCount() { return 0; }
  virtual std::int32_t GetProgram() { return 0; }
  virtual void GetProgramName(std::wstring& /*name*/) {}
  virtual void UpdateProgramNames() {}
  virtual std::wstring GetProgramNameAt(std::int32_t /*index*/) { return std::wstring(); }
  virtual std::int32_t GetMidiProgramCategoryCount() { return 0; }
  virtual std::int32_t GetMidiProgramCount() { return 0; }
  virtual void GetMidiProgramCategory(std::int32_t /*index*/, std::wstring& /*name*/, std::int32_t& /*parent*/) {}
  virtual void GetMidiProgramName(std::int32_t /*index*/, std::wstring& /*name*/, std::int32_t& /*parentCategory*/,
                                  std::int32_t& /*bankMsb*/, std::int32_t& /*bankLsb*/, std::int32_t& /*program*/) {}
  virtual bool GetMidiKeyName(std::int32_t /*program*/, std::int32_t /*key*/, std::wstring& /*name*/) { return false; }
  virtual void SetProgram(std::int32_t /*program*/) {}
  virtual void RequestProgram(std::int32_t /*program*/) {}
  virtual void SetProgramName(const std::wstring& /*name*/) {}
  virtual bool GetProgramState(PluginState& /*state*/, std::int64_t& size, std::int64_t /*capacity*/) {
    size = 0;
    return false;
  }
  virtual bool GetBankState(PluginState& /*state*/, std::int64_t& size, std::int64_t /*capacity*/) {
    size = 0;
    return false;
  }
  virtual bool RequestState(const PluginState& /*state*/) { return false; }
  virtual void ApplyPendingChanges() {}
  virtual std::int32_t GetParameterCount() { return 0; }
  virtual void GetParameterName(std::int32_t /*index*/, std::wstring& /*name*/) {}
  virtual void BeginParameterEdit(std::int32_t /*index*/) {}
  virtual void EndParameterEdit(std::int32_t /*index*/) {}
  virtual float GetParameter(std::int32_t /*index*/) { return 0.0f; }
  virtual void GetParameterText(std::int32_t /*index*/, std::wstring& /*display*/, std::wstring& /*label*/) {}
  virtual void SetParameter(std::int32_t /*index*/, float /*value*/) {}
  virtual void SetTimeOffset() {}
  virtual void Configure(HostedEngine* /*engine*/, std::int32_t /*format*/, ChannelLayout /*input*/,
                         ChannelLayout /*output*/) {}
  virtual bool SetChannelLayouts(ChannelLayout /*input*/, ChannelLayout /*output*/) { return false; }
  // The caller holds the buffer lock.
  virtual void Process(const AudioBlock& input) = 0;
  virtual bool PopParameterChange(ParameterChange& /*change*/) { return false; }
  virtual bool PopOutputEvent(OutputEvent& /*event*/) { return false; }
  virtual void Idle() {}

  // (Re)builds the buffer block from the input and output counts, block
  // size and format. The caller holds the buffer lock.
  void AllocateBuffers();
  void ZeroOutputs() noexcept;

  std::int32_t Kind() const noexcept { return kind_; }
  const std::wstring& Path() const noexcept { return path_; }
  std::int32_t Key() const noexcept { return key_; }
  std::int32_t& UseCount() noexcept { return useCount_; }
  VstModule* Module() const noexcept { return module_.get(); }
  // The node through which the device joins the routing graph.
  DevicePort* Port() const noexcept { return port_.get(); }
  void* EditorWindow() const noexcept { return editorWindow_; }

  bool IsFailed() const noexcept { return failed_.load(std::memory_order_acquire); }
  bool IsOwnPlugin() const noexcept { return ownPlugin_; }
  bool CanReplace() const noexcept { return canReplace_; }
  bool CanProcessDouble() const noexcept { return canProcessDouble_; }
  bool WantsMidi() const noexcept { return wantsMidi_; }
  bool IsShell() const noexcept { return shell_; }
  bool IsSurround() const noexcept { return surround_; }
  bool IsBridged() const noexcept { return bridged_; }
  bool Accepts1In1Out() const noexcept { return accepts1In1Out_; }
  bool Accepts1In2Out() const noexcept { return accepts1In2Out_; }

  // Transport-reset requests, consumed by the port when it prepares a block.
  std::atomic<bool> notesOffRequest{false};
  std::atomic<bool> controllersResetRequest{false};
  std::atomic<bool> soundOffRequest{false};

  std::int32_t SampleRate() const noexcept { return sampleRate_; }
  std::int32_t BlockSize() const noexcept { return blockSize_; }
  std::int32_t InputCount() const noexcept { return inputCount_; }
  std::int32_t OutputCount() const noexcept { return outputCount_; }
  std::int32_t MidiInputChannels() const noexcept { return midiInputChannels_; }
  std::int32_t MidiOutputChannels() const noexcept { return midiOutputChannels_; }
  std::int32_t Format() const noexcept { return format_; }
  std::uint32_t ChannelStride() const noexcept { return channelStride_; }
  std::uint8_t* BufferBlock() const noexcept { return buffers_.get(); }
  std::uint8_t* InputSamples() const noexcept { return inputSamples_; }
  std::uint8_t* OutputSamples() const noexcept { return outputSamples_; }
  void** InputPointers() const noexcept { return inputPointers_; }
  void** OutputPointers() const noexcept { return outputPointers_; }
  void** DirectInputPointers() const noexcept { return directInputPointers_; }

  // Written by the render core's latency compensation, published by SetTimeOffset.
  std::atomic<std::int32_t> timeOffset{0};
  HostedEventList& Events() noexcept { return events_; }

  std::int32_t PendingProgram() const noexcept { return pendingProgram_; }
  const PluginState* PendingState() const noexcept { return pendingState_.get(); }

  // Render-state bookkeeping of the engine and the instance loader.
  std::uint32_t transportSequenceSeen = 0;
  std::int32_t lastPresetId = 0;
  std::int32_t lastPresetStamp = 0;
  std::int32_t lastProgramRequested = -1;
  std::array<std::int32_t, 16> channelPrograms;
  std::array<std::int16_t, 32> channelEntries;

  std::recursive_mutex& InstanceLock() noexcept { return instanceLock_; }
  std::recursive_mutex& BufferLock() noexcept { return bufferLock_; }

  DeferredSignal Failed;
  Signal LatencyChanged;
  Signal EditorChanged;
  Signal ProgramNamesChanged;
  Signal DisplayChanged;
  Signal ParameterEdited;

 protected:
  // Sets the failed flag for good and raises Failed (only when it was clear);
  // any thread may call it.
  void MarkFailed() noexcept;
  void ResetChannelPrograms() noexcept { channelPrograms.fill(-1); }

  std::int32_t kind_;
  std::wstring path_;
  std::int32_t key_ = 0;
  std::int32_t useCount_ = 0;
  std::unique_ptr<VstModule> module_;
  std::unique_ptr<DevicePort> port_;
  std::wstring vendorName_;
  std::wstring productName_;
  void* editorWindow_ = nullptr;

  bool editorInHostWindow_ = false;
  bool canReplace_ = true;
  bool canProcessDouble_ = false;
  bool accepts1In1Out_ = false;
  bool accepts1In2Out_ = false;
  bool hasMidiProgramNames_ = false;
  bool programNamesByIndex_ = false;
  bool wantsMidi_ = false;
  bool surround_ = false;
  bool shell_ = false;
  bool ownPlugin_ = false;
  bool bridged_ = false;
  std::atomic<bool> failed_{false};

  std::recursive_mutex instanceLock_;
  std::recursive_mutex bufferLock_;

  std::int32_t sampleRate_ = 0;
  std::int32_t blockSize_ = 0;
  std::int32_t inputCount_ = 0;
  std::int32_t outputCount_ = 0;
  std::int32_t midiInputChannels_ = 0;
  std::int32_t midiOutputChannels_ = 0;
  std::int32_t format_ = kFloat32;
  std::uint32_t channelStride_ = 0;
  AlignedMemory buffers_;
  std::uint8_t* inputSamples_ = nullptr;
  std::uint8_t* outputSamples_ = nullptr;
  void** inputPointers_ = nullptr;
  void** outputPointers_ = nullptr;
  void** directInputPointers_ = nullptr;

  HostedEventList events_;
  std::int32_t pendingProgram_ = -1;
  std::unique_ptr<PluginState> pendingState_;
  std::int32_t parameterChangeStamp_ = 0;
};

// A scoped hold of a device's instance lock.
class HostedDeviceLock {
 public:
  explicit HostedDeviceLock(HostedDevice& device) : device_(device) { Lock(); }
  ~HostedDeviceLock() { Unlock(); }
  HostedDeviceLock(const HostedDeviceLock&) = delete;
  HostedDeviceLock& operator=(const HostedDeviceLock&) = delete;
  void Lock() {
    if (!held_) device_.InstanceLock().lock();
    held_ = true;
  }
  void Unlock() {
    if (held_) device_.InstanceLock().unlock();
    held_ = false;
  }

 private:
  HostedDevice& device_;
  bool held_ = false;
};
