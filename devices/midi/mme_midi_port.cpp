/*
 * Finds a multimedia MIDI device by its exact name, opens it, carries input from the driver's
 * callback to a reader and winds either direction down. Input runs from InputCallback through
 * OnInput, which stamps it and puts it into the rings, to ReadInput. SysEx buffers make a round
 * trip: the callback only flags their return, and RequeueInputBuffers hands them back later.
 * Callback and other threads share the rings and a few atomics instead of a lock. The constructor
 * registers with the shared sender and Close undoes that, so a port serves for one lifetime.
 */
#include "devices/midi/mme_midi_port.h"

#include <algorithm>
#include <utility>

#include "devices/midi/midi_error_log.h"
#include "devices/midi/midi_output_packet.h"

namespace {

MidiDirection DirectionOf(bool isOutput) { return isOutput ? MidiDirection::Output : MidiDirection::Input; }

// A start stands when midiInStart returned within this many microseconds.
constexpr std::int64_t kStartWithinMicros = 2000;
constexpr std::uint32_t kLastStartAttempt = 10;
constexpr std::uint32_t kStartRetrySleepMs = 5;
constexpr std::uint32_t kDrainStepMs = 100;

}  // namespace

MmeMidiPort::MmeMidiPort(MidiDriver& driver, std::int32_t direction, std::wstring name)
    : driver_(driver),
      sender_(MidiOutputSender::AddUser(driver)),
      direction_(direction),
      name_(std::move(name)),
      rateWindowStart_(driver.Milliseconds()) {
  std::uint32_t index = 0;
  std::wstring found;
  while (GetDeviceName(driver_, IsOutput(), index, found, deviceName_)) {
    if (found == name_) return;
  }
  // The list ran out, and the last GetDeviceName call emptied deviceName_, so the wanted name
  // stands in for it.
  deviceName_ = name_;
}

MmeMidiPort::~MmeMidiPort() { Close(); }

bool MmeMidiPort::GetDeviceName(MidiDriver& driver, bool isOutput, std::uint32_t& index, std::wstring& name,
                                std::wstring& deviceName, bool* isSoftwareSynth) {
  MidiCaps caps;
  // On failure index, name and the software synth flag are left untouched; only deviceName
  // changes.
  if (driver.Capabilities(DirectionOf(isOutput), index, caps) != kMidiNoError) {
    deviceName.clear();
    return false;
  }
  name = caps.name;
  deviceName = caps.name;
  if (isSoftwareSynth != nullptr) *isSoftwareSynth = isOutput && caps.technology == kMidiTechnologySoftwareSynth;
  ++index;
  return true;
}

bool MmeMidiPort::Open() {
  if (direction_ != kInput && direction_ != kOutput) return false;
  if ((IsOutput() ? output_ : input_) != nullptr) return true;
  // Close has already given up this port's use of the sender, so a closed port cannot be opened
  // again.
  if (closed_) return false;
  const MidiDirection direction = DirectionOf(IsOutput());
  const std::uint32_t count = driver_.DeviceCount(direction);
  for (std::uint32_t device = 0; device < count; ++device) {
    MidiCaps caps;
    if (const MidiResult r = driver_.Capabilities(direction, device, caps); r != kMidiNoError) {
      LogMidiError(IsOutput() ? L"midiOutGetDevCaps: %d" : L"midiInGetDevCaps: %d", int(r));
      // One unreadable device does not end the search, as a later index may still match.
      continue;
    }
    // The first match decides: of two devices with the same name only the lower index is tried,
    // even when opening it fails.
    if (caps.name == name_) return IsOutput() ? OpenOutput(device) : OpenInput(device);
  }
  return false;
}

bool MmeMidiPort::OpenOutput(std::uint32_t device) {
  if (const MidiResult r = driver_.OpenOutput(device, output_); r != kMidiNoError) {
    output_ = nullptr;
    LogMidiError(L"midiOutOpen: %d", int(r));
    return false;
  }
  return true;
}

bool MmeMidiPort::OpenInput(std::uint32_t device) {
  // The driver keeps the port's address for the callback, so the port must stay in place until the
  // input is closed.
  if (const MidiResult r = driver_.OpenInput(device, &MmeMidiPort::InputCallback,
                                             reinterpret_cast<std::uintptr_t>(this), input_);
      r != kMidiNoError) {
    input_ = nullptr;
    LogMidiError(L"midiInOpen: %d", int(r));
    return false;
  }
  // The buffers are queued before the start so that SysEx arriving at once has somewhere to go.
  for (std::uint32_t i = 0; i < kInputBuffers; ++i) {
    MidiBuffer& header = inputHeaders_[i];
    header = MidiBuffer{};
    header.data = inputBuffers_[i];
    header.length = kInputBufferBytes;
    if (const MidiResult r = driver_.Prepare(MidiDirection::Input, input_, header); r != kMidiNoError) {
      LogMidiError(L"midiInPrepareHeader: %d, %d", int(r), int(i));
      CloseInputDevice();
      return false;
    }
    if (const MidiResult r = driver_.AddInputBuffer(input_, header); r != kMidiNoError) {
      LogMidiError(L"midiInAddBuffer: %d, %d", int(r), int(i));
      CloseInputDevice();
      return false;
    }
  }
  if (!StartInput()) {
    CloseInputDevice();
    return false;
  }
  // Only a fully started input joins the sender. Buffers returned before this point stay flagged
  // and wait for the first requeue.
  sender_.AddInputPort(*this);
  return true;
}

bool MmeMidiPort::StartInput() {
  for (std::uint32_t attempt = 0;; ++attempt) {
    const std::int64_t startTime = std::int64_t(driver_.Milliseconds()) * 1000;
    // Stored before the start because the callback may run, and read it, before midiInStart
    // returns.
    startTime_.store(startTime, std::memory_order_relaxed);
    if (const MidiResult r = driver_.StartInput(input_); r != kMidiNoError) {
      LogMidiError(L"midiInStart: %d, %d", int(r), int(attempt));
      return false;
    }
    const std::int64_t took = std::int64_t(driver_.Milliseconds()) * 1000 - startTime;
    // Driver stamps count from some moment inside the call, so a slow call makes the stored base
    // inexact. The clock moves in 1000 us steps: a difference of 0 or 1000 passes, 2000 is
    // retried. Attempts run from 0 to 10, and the eleventh stands however long it took.
    if (took < kStartWithinMicros || attempt == kLastStartAttempt) return true;
    if (const MidiResult r = driver_.StopInput(input_); r != kMidiNoError) {
      LogMidiError(L"midiInStop: %d, %d", int(r), int(attempt));
      return false;
    }
    driver_.Sleep(kStartRetrySleepMs);
  }
}

void MmeMidiPort::InputCallback(MidiHandle, std::uint32_t message, std::uintptr_t instance, std::uintptr_t param1,
                                std::uintptr_t param2) {
  reinterpret_cast<MmeMidiPort*>(instance)->OnInput(message, param1, param2);
}

std::int64_t MmeMidiPort::StampOf(std::uint32_t length, std::uint32_t driverMs) const noexcept {
  if (ignoreDriverStamps_.load(std::memory_order_relaxed)) {
    // When the first byte arrived: a byte takes 320 us on the cable.
    return std::int64_t(driver_.Milliseconds()) * 1000 - std::int64_t(length) * 1000000 / kWireRate;
  }
  // The driver's stamp is in milliseconds since the start: 250 with a start time of 5,000,000 us
  // gives 5,250,000 us.
  return std::int64_t(driverMs) * 1000 + startTime_.load(std::memory_order_relaxed);
}

void MmeMidiPort::OnInput(std::uint32_t message, std::uintptr_t param1, std::uintptr_t param2) noexcept {
  if (message == kMidiInputData) {
    const auto packed = std::uint32_t(param1);
    // The status byte is the lowest byte of the packed message and decides how many of its bytes
    // count.
    const std::uint32_t length = MidiInputMessageLength(std::uint8_t(packed));
    rings_.PushShort(StampOf(length, std::uint32_t(param2)), packed, length);
  } else if (message == kMidiInputLongData) {
    const auto* header = reinterpret_cast<const MidiBuffer*>(param1);
    if (header != nullptr) {
      // A driver's count beyond the buffer is not believed.
      const std::uint32_t length = std::min(driver_.BytesRecorded(*header), header->length);
      // A reset returns unused buffers with no bytes recorded; these give the reader no message
      // but are still flagged below.
      if (length > 0) rings_.PushLong(StampOf(length, std::uint32_t(param2)), header->data, length);
    }
    // The buffer is not requeued here, since multimedia calls from inside the callback can
    // deadlock.
    buffersReturned_.store(true, std::memory_order_release);
  } else if (message == kMidiInputLongError) {
    buffersReturned_.store(true, std::memory_order_release);
  }
}

std::uint32_t MmeMidiPort::ReadInput(std::int64_t& stamp, std::uint8_t* buffer) {
  if (IsOutput()) return 0;
  return rings_.Read(stamp, buffer);
}

void MmeMidiPort::RequeueInputBuffers() {
  // The flag is cleared before the scan, so a buffer returned while the loop runs sets it again
  // and is found on the next call.
  if (input_ == nullptr || !buffersReturned_.exchange(false, std::memory_order_acq_rel)) return;
  for (MidiBuffer& header : inputHeaders_) {
    if (driver_.IsDone(header)) driver_.AddInputBuffer(input_, header);
  }
}

void MmeMidiPort::Close() {
  if (closed_) return;
  closed_ = true;
  // The packet still being collected was never committed, so it is dropped and not waited for;
  // only submitted packets are drained.
  if (currentPacket_ != nullptr) {
    sender_.DiscardPacket(currentPacket_);
    currentPacket_ = nullptr;
    bytesPending_ = 0;
  }
  if (output_ != nullptr) DrainOutput();
  // The sender lets go of the port while the handles are still valid; they are closed only after
  // this.
  sender_.RemovePort(*this);
  if (input_ != nullptr) CloseInputDevice();
  if (output_ != nullptr) {
    driver_.Reset(MidiDirection::Output, output_);
    driver_.Close(MidiDirection::Output, output_);
    output_ = nullptr;
  }
  MidiOutputSender::RemoveUser();
  ListNode<MidiSenderLinkTag>::UnlinkLinks();
}

void MmeMidiPort::CloseInputDevice() {
  driver_.StopInput(input_);
  // The reset makes the driver give up the buffers it still holds; a queued buffer cannot be
  // unprepared.
  driver_.Reset(MidiDirection::Input, input_);
  for (MidiBuffer& header : inputHeaders_) {
    // A header without data was never filled in by OpenInput, which may have failed partway
    // through its loop.
    if (header.data != nullptr) driver_.Unprepare(MidiDirection::Input, input_, header);
  }
  driver_.Close(MidiDirection::Input, input_);
  input_ = nullptr;
}

void MmeMidiPort::DrainOutput() {
  // A device that never takes its output must not hold the closing thread
  // for ever: after the bound, the sender drops what is left.
  const std::uint32_t start = driver_.Milliseconds();
  // The unsigned difference stays right when the millisecond counter wraps. The wait is checked
  // every 100 ms, so it takes about twenty sleeps at most.
  while (sender_.HasPacketsOf(*this) && driver_.Milliseconds() - start < kCloseDrainMs) {
    driver_.Sleep(kDrainStepMs);
  }
}
