/*
 * Carries packets of timed MIDI messages from the ports to the devices. A submitted packet waits
 * on incoming_, a tick merges it into scheduled_, SendDue sends its messages one by one, and the
 * spent packet passes through finished_ to free_, where TakePacket finds it again. The tick lock
 * covers scheduled_, finished_ and inputPorts_, while incoming_ and free_ have short locks of
 * their own. SysEx data travels beside this: PrepareSysEx makes a buffer for a message to point
 * to, reusable once the device is done with it or its port is removed.
 */
#include "devices/midi/midi_output_sender.h"

#include <algorithm>
#include <utility>

#include "devices/midi/midi_driver.h"
#include "devices/midi/midi_error_log.h"
#include "devices/midi/mme_midi_port.h"

namespace {

// The tick looks at the schedule at least this often.
constexpr std::uint32_t kLongestWaitMs = 200;

std::mutex globalLock;
MidiOutputSender* sharedSender = nullptr;
std::int32_t userCount = 0;

// Serials wrap: the later one is ahead by a positive signed difference.
bool SerialLater(std::uint32_t a, std::uint32_t b) { return std::int32_t(a - b) > 0; }

void TickProc(void* sender) { static_cast<MidiOutputSender*>(sender)->OnTick(); }

}  // namespace

MidiOutputSender& MidiOutputSender::AddUser(MidiDriver& driver) {
  std::lock_guard<std::mutex> hold(globalLock);
  // The driver argument matters for the first user alone; later callers join the sender that
  // exists.
  if (userCount++ == 0) {
    sharedSender = new MidiOutputSender(driver);
    sharedSender->Start();
  }
  return *sharedSender;
}

void MidiOutputSender::RemoveUser() {
  std::lock_guard<std::mutex> hold(globalLock);
  if (--userCount == 0) {
    delete sharedSender;
    sharedSender = nullptr;
  }
}

MidiOutputSender::MidiOutputSender(MidiDriver& driver) : driver_(driver) {}

MidiOutputSender::~MidiOutputSender() {
  // Must come first: the lists below are emptied without locks, which requires that no tick can
  // run.
  driver_.StopTimer();
  DeleteAll(free_);
  DeleteAll(scheduled_);
  DeleteAll(finished_);
  DeleteAll(incoming_);
  while (SysExOutputBuffer* buffer = sysEx_.First()) {
    SysExList::Unlink(buffer);
    (void)buffer->Release(driver_);
    delete buffer;
  }
  inputPorts_.UnlinkAll();
}

void MidiOutputSender::DeleteAll(PacketList& list) {
  while (MidiOutputPacket* packet = list.First()) {
    PacketList::Unlink(packet);
    delete packet;
  }
}

void MidiOutputSender::Start() {
  // SendDue and OnTick divide by the period, so it is kept at 1 or more.
  period_ = std::max<std::uint32_t>(1, driver_.TimerResolution());
  driver_.StartTimer(period_, &TickProc, this);
}

MidiOutputPacket* MidiOutputSender::TakePacket() {
  MidiOutputPacket* packet = nullptr;
  {
    std::lock_guard<std::mutex> outer(outerLock_);
    std::lock_guard<std::mutex> pool(poolLock_);
    packet = free_.First();
    if (packet != nullptr) PacketList::Unlink(packet);
  }
  if (packet == nullptr) packet = new MidiOutputPacket;
  packet->port = nullptr;
  packet->serial = 0;
  // Old entries stay in messages; a zero count puts them out of use until the writer fills them
  // again.
  packet->count = 0;
  packet->next = 0;
  return packet;
}

void MidiOutputSender::SubmitPacket(MmeMidiPort& port, MidiOutputPacket* packet) {
  packet->port = &port;
  packet->next = 0;
  std::lock_guard<std::mutex> outer(outerLock_);
  if (packet->count == 0) {
    std::lock_guard<std::mutex> pool(poolLock_);
    free_.PushBack(packet);
    return;
  }
  // The serial and the place in incoming_ are given under one outer lock, so that list is in
  // serial order, which MergeIncoming relies on for equal due times.
  packet->serial = serial_++;
  std::lock_guard<std::mutex> incoming(incomingLock_);
  incoming_.PushBack(packet);
  incomingWaits_.store(true, std::memory_order_release);
}

void MidiOutputSender::DiscardPacket(MidiOutputPacket* packet) {
  std::lock_guard<std::mutex> outer(outerLock_);
  std::lock_guard<std::mutex> pool(poolLock_);
  free_.PushBack(packet);
}

SysExOutputBuffer* MidiOutputSender::PrepareSysEx(MmeMidiPort& port, std::unique_ptr<std::uint8_t[]> data,
                                                  std::uint32_t length) {
  std::lock_guard<std::mutex> outer(outerLock_);
  SysExOutputBuffer* buffer = sysEx_.First();
  // The head is the oldest buffer, as additions go to the back. If the device still has it, a new
  // one is allocated rather than waiting.
  if (buffer != nullptr && (buffer->port == nullptr || driver_.IsDone(buffer->header))) {
    SysExList::Unlink(buffer);
  } else {
    buffer = new SysExOutputBuffer;
  }
  ReleaseBuffer(*buffer);
  buffer->data = std::move(data);
  buffer->header = MidiBuffer{};
  buffer->header.data = buffer->data.get();
  buffer->header.length = length;
  if (driver_.Prepare(MidiDirection::Output, port.OutputHandle(), buffer->header) != kMidiNoError) {
    delete buffer;
    return nullptr;
  }
  buffer->port = &port;
  sysEx_.PushBack(buffer);
  return buffer;
}

void MidiOutputSender::AddInputPort(MmeMidiPort& port) {
  std::lock_guard<std::mutex> outer(outerLock_);
  std::lock_guard<std::mutex> tick(tickLock_);
  inputPorts_.PushBack(&port);
}

// Holding the tick lock keeps the timer away from the port, and a tick that comes meanwhile gives
// up. Packets on finished_ are left, being past sending. Released SysEx buffers stay in the list
// with a null port, ready for PrepareSysEx to reuse.
void MidiOutputSender::RemovePort(MmeMidiPort& port) {
  std::lock_guard<std::mutex> outer(outerLock_);
  std::lock_guard<std::mutex> tick(tickLock_);
  if (!port.IsOutput()) {
    PortList::Unlink(&port);
    return;
  }
  for (PacketList* list : {&incoming_, &scheduled_}) {
    std::unique_lock<std::mutex> incoming(incomingLock_, std::defer_lock);
    if (list == &incoming_) incoming.lock();
    for (MidiOutputPacket* packet = list->First(); packet != nullptr;) {
      MidiOutputPacket* next = list->Next(packet);
      if (packet->port == &port) {
        PacketList::Unlink(packet);
        std::lock_guard<std::mutex> pool(poolLock_);
        free_.PushBack(packet);
      }
      packet = next;
    }
  }
  for (SysExOutputBuffer* buffer = sysEx_.First(); buffer != nullptr; buffer = sysEx_.Next(buffer)) {
    if (buffer->port == &port) ReleaseBuffer(*buffer);
  }
}

// The three locks are held together so that a packet moving from incoming_ to scheduled_ can't be
// missed between the two walks.
bool MidiOutputSender::HasPacketsOf(const MmeMidiPort& port) {
  std::lock_guard<std::mutex> outer(outerLock_);
  std::lock_guard<std::mutex> tick(tickLock_);
  std::lock_guard<std::mutex> incoming(incomingLock_);
  for (const PacketList* list : {&incoming_, &scheduled_}) {
    for (MidiOutputPacket* packet = list->First(); packet != nullptr; packet = list->Next(packet)) {
      if (packet->port == &port) return true;
    }
  }
  return false;
}

std::size_t MidiOutputSender::FreePacketCount() {
  std::lock_guard<std::mutex> outer(outerLock_);
  std::lock_guard<std::mutex> pool(poolLock_);
  std::size_t n = 0;
  for (MidiOutputPacket* p = free_.First(); p != nullptr; p = free_.Next(p)) ++n;
  return n;
}

std::size_t MidiOutputSender::SysExBufferCount() {
  std::lock_guard<std::mutex> outer(outerLock_);
  std::size_t n = 0;
  for (SysExOutputBuffer* b = sysEx_.First(); b != nullptr; b = sysEx_.Next(b)) ++n;
  return n;
}

// Runs under the tick and incoming locks. A packet goes behind scheduled ones of equal due time,
// which were submitted earlier. If it becomes the first, skipTicks_ is cleared so that this same
// tick looks at it instead of sitting out a pause chosen for a later message.
void MidiOutputSender::MergeIncoming() {
  while (MidiOutputPacket* packet = incoming_.First()) {
    PacketList::Unlink(packet);
    const std::int64_t due = packet->NextDue();
    MidiOutputPacket* before = scheduled_.First();
    while (before != nullptr && before->NextDue() <= due) before = scheduled_.Next(before);
    scheduled_.Insert(packet, before);
    if (scheduled_.First() == packet) skipTicks_ = 0;
  }
}

// The walk passes packets due earlier, or at the same time with an earlier serial. A packet with
// serial 4 now due at 30000 goes behind one due at 20000 and before one due at 30000 with serial
// 7.
void MidiOutputSender::MoveLater(MidiOutputPacket* packet, MidiOutputPacket* from) {
  const std::int64_t due = packet->NextDue();
  MidiOutputPacket* before = from;
  while (before != nullptr &&
         !(before->NextDue() > due || (before->NextDue() == due && SerialLater(before->serial, packet->serial)))) {
    before = scheduled_.Next(before);
  }
  PacketList::Unlink(packet);
  scheduled_.Insert(packet, before);
}

void MidiOutputSender::SendDue(std::uint32_t nowMs) {
  const std::int64_t now = std::int64_t(nowMs) * 1000;
  while (MidiOutputPacket* packet = scheduled_.First()) {
    const MidiOutputMessage& message = packet->messages[packet->next];
    // The head has the earliest due time, so if it must wait, so must the rest. A due time of 0
    // goes straight to sending.
    if (message.due > now) {
      // The tick that skips none looks again one period later: a message
      // due in n periods is looked at on the n-th tick from here.
      const std::int64_t waitTicks = std::min<std::int64_t>(kLongestWaitMs, (message.due - now) / 1000) / period_;
      skipTicks_ = std::int32_t(std::max<std::int64_t>(0, waitTicks - 1));
      return;
    }
    const MidiHandle handle = packet->port->OutputHandle();
    if (message.kind == kMidiOutputSysEx) {
      const MidiResult r = driver_.SendLong(handle, message.sysEx->header);
      if (r == kMidiErrorNotReady) return;
      if (r != kMidiNoError) LogMidiError(L"midiOutLongMsg: %d", int(r));
    } else {
      const MidiResult r = driver_.SendShort(handle, message.Packed());
      if (r == kMidiErrorNotReady) return;
      if (r != kMidiNoError) LogMidiError(L"midiOutShortMsg: %d", int(r));
    }
    // Placing the packet anew after each message lets another packet go in between when its next
    // message is due sooner.
    if (++packet->next < packet->count) {
      MoveLater(packet, scheduled_.Next(packet));
    } else {
      PacketList::Unlink(packet);
      finished_.PushBack(packet);
    }
  }
}

void MidiOutputSender::OnTick() {
  std::unique_lock<std::mutex> tick(tickLock_, std::try_to_lock);
  if (!tick.owns_lock()) return;
  if (incomingWaits_.load(std::memory_order_acquire)) {
    std::unique_lock<std::mutex> incoming(incomingLock_, std::try_to_lock);
    if (incoming.owns_lock()) {
      // Cleared under the lock before merging, so a later submission sets it again; if the lock
      // was busy, the flag stays set for the next tick.
      incomingWaits_.store(false, std::memory_order_relaxed);
      MergeIncoming();
    }
  }
  if (skipTicks_ > 0) {
    --skipTicks_;
  } else {
    // The longest pause, left as it is when nothing is scheduled; SendDue shortens it for a
    // message due sooner.
    skipTicks_ = std::int32_t(kLongestWaitMs / period_);
    SendDue(driver_.Milliseconds());
  }
  if (!finished_.IsEmpty()) {
    std::unique_lock<std::mutex> pool(poolLock_, std::try_to_lock);
    if (pool.owns_lock()) {
      while (MidiOutputPacket* packet = finished_.First()) {
        PacketList::Unlink(packet);
        free_.PushBack(packet);
      }
    }
  }
  for (MmeMidiPort* port = inputPorts_.First(); port != nullptr; port = inputPorts_.Next(port)) {
    port->RequeueInputBuffers();
  }
}

std::unique_ptr<std::uint8_t[]> SysExOutputBuffer::Release(MidiDriver& driver) {
  // A device that keeps answering "still playing" is not waited on for
  // ever; its data is then left to it rather than freed under it.
  constexpr int kStillPlayingTries = 2000;
  std::unique_ptr<std::uint8_t[]> kept;
  if (port != nullptr) {
    int tries = 0;
    // Makes up to 2000 attempts with a 1 ms sleep between them, so roughly two seconds or more. On
    // giving up, the data moves to kept and the reset below frees nothing; an answer other than
    // "still playing" ends the loop and the data is freed here.
    while (driver.Unprepare(MidiDirection::Output, port->OutputHandle(), header) == kMidiErrorStillPlaying) {
      if (++tries == kStillPlayingTries) {
        kept = std::move(data);
        break;
      }
      driver.Sleep(1);
    }
    port = nullptr;
  }
  data.reset();
  return kept;
}

void MidiOutputSender::ReleaseBuffer(SysExOutputBuffer& buffer) {
  if (auto kept = buffer.Release(driver_)) abandoned_.push_back(std::move(kept));
}
