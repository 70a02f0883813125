/*
 * Plays the part of an ASIO device in software. Start launches a thread that, block after block,
 * writes a known signal into the input halves, calls the host's buffer switch and copies what the
 * host left in the output halves into a capture. A driver copies the shared settings when it is
 * constructed, so a test configures first and creates afterwards. Results go to one process-wide
 * state that outlives the drivers and is read through the control table. The host's order is
 * CreateBuffers, Start, Stop, DisposeBuffers.
 */
#include "tests/devices/asio/driver/test_asio_driver.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// What the control table reads: the settings for new drivers and what the
// drivers saw and played.
struct DriverState {
  // Held while the settings are copied or replaced and while the capture vectors are resized. The
  // switch thread does not take it: it writes into vectors sized beforehand.
  std::mutex lock;
  TestAsioDriverSettings settings;
  std::atomic<std::int32_t> live{0};
  std::atomic<std::int64_t> switched{0};
  // Frames complete in each output channel's capture. Stored after the bytes are copied, so a
  // reader that sees n finds n frames in place.
  std::atomic<std::int64_t> captured{0};
  std::vector<std::uint8_t> capture[kTestDriverMaxChannels];
  std::atomic<std::int32_t> selectedClock{-1};
  std::atomic<double> lastRate{-1.0};
  std::atomic<void*> systemReference{nullptr};
  std::atomic<std::int64_t> outputReadyCalls{0};
};

DriverState& State() {
  // Built on first use and shared by the drivers and the control table alike.
  static DriverState state;
  return state;
}

std::int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

bool SameGuid(const AsioGuid& a, const AsioGuid& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

constexpr AsioGuid kUnknownId = {0x00000000, 0x0000, 0x0000, {0xc0, 0, 0, 0, 0, 0, 0, 0x46}};

}  // namespace

TestAsioDriver::TestAsioDriver() {
  DriverState& state = State();
  {
    std::lock_guard<std::mutex> hold(state.lock);
    // A snapshot: a later Configure does not reach a driver that already exists.
    settings_ = state.settings;
  }
  rate_ = settings_.rateCount > 0 ? settings_.rates[0] : 48000.0;
  currentClock_ = settings_.currentClock;
  state.live.fetch_add(1);
}

TestAsioDriver::~TestAsioDriver() {
  // Joins the switch thread; destroying a std::thread that is still joinable ends the program.
  Stop();
  State().live.fetch_sub(1);
}

std::int32_t TestAsioDriver::QueryInterface(const AsioGuid& id, void** object) {
  if (object == nullptr) return std::int32_t(0x80004003);  // E_POINTER
  // The class id is accepted as an interface id because ASIO hosts ask for the driver interface by
  // its class id.
  if (!SameGuid(id, kTestAsioDriverClassId) && !SameGuid(id, kUnknownId)) {
    *object = nullptr;
    return std::int32_t(0x80004002);  // E_NOINTERFACE
  }
  AddRef();
  *object = static_cast<AsioDriver*>(this);
  return 0;
}

std::uint32_t TestAsioDriver::AddRef() { return references_.fetch_add(1) + 1; }

std::uint32_t TestAsioDriver::Release() {
  // fetch_sub gives the count before the subtraction. A new driver starts at 1, so QueryInterface
  // makes it 2 and the creator's Release leaves the caller's 1.
  const std::uint32_t left = references_.fetch_sub(1) - 1;
  if (left == 0) delete this;
  return left;
}

AsioBool TestAsioDriver::Init(void* systemReference) {
  State().systemReference.store(systemReference);
  return settings_.refuseInit ? 0 : 1;
}

void TestAsioDriver::GetDriverName(char name[32]) { std::snprintf(name, 32, "%s", "Tarvik Test"); }

void TestAsioDriver::GetErrorMessage(char message[124]) {
  std::snprintf(message, 124, "%s", settings_.refuseInit ? "init refused on request" : "");
}

AsioError TestAsioDriver::GetChannels(std::int32_t* inputs, std::int32_t* outputs) {
  if (settings_.channelsError != 0) return settings_.channelsError;
  *inputs = settings_.inputs;
  *outputs = settings_.outputs;
  return kAsioOk;
}

AsioError TestAsioDriver::GetLatencies(std::int32_t* input, std::int32_t* output) {
  *input = settings_.inputLatency;
  *output = settings_.outputLatency;
  return kAsioOk;
}

AsioError TestAsioDriver::GetBufferSize(std::int32_t* smallest, std::int32_t* largest, std::int32_t* preferred,
                                        std::int32_t* granularity) {
  *smallest = settings_.smallestBuffer;
  *largest = settings_.largestBuffer;
  *preferred = settings_.preferredBuffer;
  *granularity = settings_.granularity;
  return kAsioOk;
}

AsioError TestAsioDriver::CanSampleRate(double rate) {
  // Exact comparison: 44100.0 matches a listed 44100.0, 44100.5 does not.
  for (std::int32_t i = 0; i < settings_.rateCount; ++i)
    if (settings_.rates[i] == rate) return kAsioOk;
  return kAsioNoClock;
}

AsioError TestAsioDriver::GetSampleRate(double* rate) {
  if (settings_.getRateError != 0) return settings_.getRateError;
  *rate = settings_.reportedRate >= 0.0 ? settings_.reportedRate : rate_;
  return kAsioOk;
}

AsioError TestAsioDriver::SetSampleRate(double rate) {
  // Recorded before the checks, so a test also sees rates that are refused.
  State().lastRate.store(rate);
  // Rate 0 asks for the external clock; rate_ keeps its old value whatever the answer.
  if (rate == 0.0) return settings_.externalRateResult;
  if (settings_.setRateError != 0) return settings_.setRateError;
  if (CanSampleRate(rate) != kAsioOk) return kAsioNoClock;
  rate_ = rate;
  return kAsioOk;
}

AsioError TestAsioDriver::GetClockSources(AsioClockSource* sources, std::int32_t* count) {
  // The smallest of the configured count, the caller's room and the maximum: 12 clocks with room
  // for 10 gives 8.
  const std::int32_t n = std::min(std::min(settings_.clockCount, *count), kTestDriverMaxClocks);
  for (std::int32_t i = 0; i < n; ++i) {
    sources[i] = AsioClockSource{};
    // Added as unsigned because a large offset would overflow a signed sum, which is undefined.
    // With offset 10, source 2 gets index 12, while source 0 stays 0.
    sources[i].index = i > 0 ? std::int32_t(std::uint32_t(i) + std::uint32_t(settings_.clockIndexOffset)) : 0;
    sources[i].isCurrentSource = i == currentClock_ ? 1 : 0;
    // For source 0 the format has no conversion, and printf ignores the surplus argument.
    std::snprintf(sources[i].name, sizeof sources[i].name, i == 0 ? "Internal" : "External %d", int(i));
  }
  *count = n;
  return kAsioOk;
}

AsioError TestAsioDriver::SetClockSource(std::int32_t reference) {
  State().selectedClock.store(reference);
  if (settings_.clockSelectError != 0) return settings_.clockSelectError;
  if (reference < 0 || reference >= settings_.clockCount) return kAsioInvalidParameter;
  // When selection is not followed, the call still succeeds but the old source stays marked
  // current.
  if (settings_.clockFollowsSelection) currentClock_ = reference;
  return kAsioOk;
}

AsioError TestAsioDriver::GetSamplePosition(AsioWide* position, AsioWide* systemTime) {
  *position = AsioWide::Of(samplePosition_.load());
  *systemTime = AsioWide::Of(systemTime_.load());
  return kAsioOk;
}

// Does not check the channel: callers must first hold it below kTestDriverMaxChannels, the length
// of both arrays.
std::int32_t TestAsioDriver::TypeOf(bool input, std::int32_t channel) const {
  return input ? settings_.inputTypes[channel] : settings_.outputTypes[channel];
}

AsioError TestAsioDriver::GetChannelInfo(AsioChannelInfo* info) {
  const bool input = info->isInput != 0;
  const std::int32_t count = input ? settings_.inputs : settings_.outputs;
  // The settings may claim more channels than the type arrays hold: with 40 inputs, channel 32 is
  // still refused.
  if (info->channel < 0 || info->channel >= count || info->channel >= kTestDriverMaxChannels)
    return kAsioInvalidParameter;
  // Outputs are numbered after the inputs: with 2 inputs, a setting of 3 fails output channel 1.
  if (settings_.failingChannelInfo == (input ? info->channel : settings_.inputs + info->channel))
    return kAsioNotPresent;
  info->isActive = 0;
  for (const Buffer& b : buffers_)
    if (b.input == input && b.channel == info->channel) info->isActive = 1;
  info->channelGroup = 0;
  info->sampleType = TypeOf(input, info->channel);
  std::snprintf(info->name, sizeof info->name, "Test %s %d", input ? "In" : "Out", int(info->channel + 1));
  return kAsioOk;
}

AsioError TestAsioDriver::CreateBuffers(AsioBufferInfo* buffers, std::int32_t count, std::int32_t frames,
                                        AsioCallbacks* callbacks) {
  // Buffers that exist already must go through DisposeBuffers first, since the host still holds
  // pointers into them.
  if (!buffers_.empty() || callbacks == nullptr || frames <= 0 || count < 0) return kAsioInvalidMode;
  buffers_.resize(std::size_t(count));
  for (std::int32_t i = 0; i < count; ++i) {
    Buffer& b = buffers_[std::size_t(i)];
    b.input = buffers[i].isInput != 0;
    b.channel = buffers[i].channelNumber;
    const std::int32_t channels = b.input ? settings_.inputs : settings_.outputs;
    if (b.channel < 0 || b.channel >= channels || b.channel >= kTestDriverMaxChannels) {
      // Emptied again so that the next attempt is not refused as a second creation.
      buffers_.clear();
      return kAsioInvalidParameter;
    }
    b.type = TypeOf(b.input, b.channel);
    // Zeroed, so an output half the host leaves unwritten plays silence. 64 frames of a 3-byte
    // type take 192 bytes per half.
    for (auto& half : b.halves) half.assign(std::size_t(frames) * std::size_t(TestDriverSampleBytes(b.type)), 0);
    buffers[i].buffers[0] = b.halves[0].data();
    buffers[i].buffers[1] = b.halves[1].data();
  }
  frames_ = frames;
  callbacks_ = callbacks;
  // The host is asked first whether it knows the selector, then whether it wants the time record.
  // Any other answer than 1 selects the plain bufferSwitch.
  timeInfo_ = settings_.useTimeInfo && callbacks->asioMessage != nullptr &&
              callbacks->asioMessage(kAsioSelectorSupported, kAsioSupportsTimeInfo, nullptr, nullptr) == 1 &&
              callbacks->asioMessage(kAsioSupportsTimeInfo, 0, nullptr, nullptr) == 1;
  DriverState& state = State();
  // The capture gets its full size here, so the switch thread can copy into it without allocating.
  std::lock_guard<std::mutex> hold(state.lock);
  for (auto& channel : state.capture) channel.clear();
  for (const Buffer& b : buffers_)
    if (!b.input)
      state.capture[b.channel].assign(
          std::size_t(settings_.captureFrames) * std::size_t(TestDriverSampleBytes(b.type)), 0);
  state.captured.store(0);
  return kAsioOk;
}

AsioError TestAsioDriver::DisposeBuffers() {
  // The thread uses both the halves and the callbacks, so it must have ended before either goes.
  Stop();
  buffers_.clear();
  callbacks_ = nullptr;
  return kAsioOk;
}

AsioError TestAsioDriver::OutputReady() {
  if (!settings_.outputReady) return kAsioNotPresent;
  State().outputReadyCalls.fetch_add(1);
  return kAsioOk;
}

AsioError TestAsioDriver::Start() {
  // A thread that ended by itself through stopAfterBuffers is still joinable, so Stop is needed
  // before another Start.
  if (callbacks_ == nullptr || thread_.joinable()) return kAsioInvalidMode;
  // Cleared before the thread exists; a flag left from an earlier Stop would end the loop at once.
  stop_.store(false);
  State().switched.store(0);
  thread_ = std::thread([this] { RunSwitches(); });
  return kAsioOk;
}

AsioError TestAsioDriver::Stop() {
  stop_.store(true);
  // Waits for the current block to finish, as the flag is read once per block. Not to be called
  // from a host callback, which runs on the very thread being joined.
  if (thread_.joinable()) thread_.join();
  return kAsioOk;
}

// The signal depends only on stream frame and channel, so a test can work out the expected input
// from the position alone.
void TestAsioDriver::FillInputs(std::int32_t half, std::int64_t position) {
  for (Buffer& b : buffers_) {
    if (!b.input) continue;
    const std::int32_t bytes = TestDriverSampleBytes(b.type);
    for (std::int32_t f = 0; f < frames_; ++f)
      EncodeTestDriverSample(b.type, TestDriverInputSample(position + f, b.channel),
                             b.halves[half].data() + std::size_t(f) * std::size_t(bytes));
  }
}

void TestAsioDriver::CaptureOutputs(std::int32_t half) {
  DriverState& state = State();
  const std::int64_t done = state.captured.load();
  // A block is kept whole or dropped: with room for 100 frames and blocks of 64, the second would
  // reach 128 and the count stays at 64.
  if (done + frames_ > settings_.captureFrames) return;
  for (const Buffer& b : buffers_) {
    if (b.input) continue;
    const std::size_t bytes = std::size_t(TestDriverSampleBytes(b.type));
    std::memcpy(state.capture[b.channel].data() + std::size_t(done) * bytes, b.halves[half].data(),
                std::size_t(frames_) * bytes);
  }
  state.captured.store(done + frames_);
}

void TestAsioDriver::RunSwitches() {
  DriverState& state = State();
  // 64 frames at 48000 Hz give 1333333 ns. Worked out once, so a rate set while running does not
  // change the pace.
  const auto period = std::chrono::nanoseconds(std::int64_t(1e9 * double(frames_) / rate_));
  auto next = std::chrono::steady_clock::now();
  // Counts blocks of the stream, while k counts switches delivered; a stall makes the two differ.
  std::int64_t hardwareBuffer = 0;
  for (std::int32_t k = 0; !stop_.load(); ++k) {
    if (settings_.stopAfterBuffers >= 0 && k >= settings_.stopAfterBuffers) break;
    if (k == settings_.stallAt) {
      // With stallAt 5 and stallBuffers 3, switch 5 carries block 8: at 64 frames its position is
      // 512 instead of 320, and its half 0 instead of 1.
      hardwareBuffer += settings_.stallBuffers;
      if (settings_.realTime) next += period * settings_.stallBuffers;
    }
    const std::int32_t half = std::int32_t(hardwareBuffer & 1);
    const std::int64_t position = hardwareBuffer * frames_;
    // Position and time are published before the callbacks, so GetSamplePosition called from
    // within one answers for this block.
    samplePosition_.store(position);
    systemTime_.store(NowNanoseconds());
    FillInputs(half, position);
    AsioCallbacks* c = callbacks_;
    // Notifications come on the switch thread, ahead of the switch of the same block. The rate
    // change only tells the host; rate_ stays as it was.
    if (k == settings_.resetRequestAt) c->asioMessage(kAsioResetRequest, 0, nullptr, nullptr);
    if (k == settings_.latencyChangeAt) c->asioMessage(kAsioLatenciesChanged, 0, nullptr, nullptr);
    if (k == settings_.resyncRequestAt) c->asioMessage(kAsioResyncRequest, 0, nullptr, nullptr);
    if (k == settings_.rateChangeAt) c->sampleRateDidChange(settings_.changedRate);
    if (timeInfo_) {
      AsioTime time;
      time.timeInfo.flags = kAsioSystemTimeValid | kAsioSamplePositionValid | kAsioSampleRateValid;
      time.timeInfo.samplePosition = AsioWide::Of(position);
      time.timeInfo.systemTime = AsioWide::Of(systemTime_.load());
      time.timeInfo.sampleRate = rate_;
      time.timeInfo.speed = 1.0;
      c->bufferSwitchTimeInfo(&time, half, 1);
    } else {
      c->bufferSwitch(half, 1);
    }
    // Taken as soon as the callback returns, so the host must have filled the outputs by then.
    CaptureOutputs(half);
    // Counted after the capture, so a test that waits for this count finds the block already
    // handled.
    state.switched.fetch_add(1);
    ++hardwareBuffer;
    if (settings_.realTime) {
      // Steps from the previous deadline, not from the present time, so lateness does not add up;
      // after a late block the next follows sooner.
      next += period;
      std::this_thread::sleep_until(next);
    }
  }
}

namespace {

// Null restores the defaults. Call it while no driver is switching, because it empties the vectors
// that CaptureOutputs writes into.
void Configure(const TestAsioDriverSettings* settings) {
  DriverState& state = State();
  std::lock_guard<std::mutex> hold(state.lock);
  state.settings = settings != nullptr ? *settings : TestAsioDriverSettings{};
  for (auto& channel : state.capture) channel.clear();
  state.captured.store(0);
  state.switched.store(0);
  state.selectedClock.store(-1);
  state.lastRate.store(-1.0);
  state.systemReference.store(nullptr);
  state.outputReadyCalls.store(0);
}

// The pointer holds until the next Configure or CreateBuffers. The bytes span the whole capture;
// those past the captured frame count are still zero.
const std::uint8_t* Captured(std::int32_t channel) {
  if (channel < 0 || channel >= kTestDriverMaxChannels) return nullptr;
  const auto& bytes = State().capture[channel];
  return bytes.empty() ? nullptr : bytes.data();
}

}  // namespace

extern "C" const TestAsioDriverControl* TestAsioDriverControlTable() {
  // The entries must stay in the order of the struct's fields. Lambdas without captures convert to
  // plain function pointers.
  static const TestAsioDriverControl table = {
      &Configure,
      [] { return State().live.load(); },
      [] { return State().switched.load(); },
      [] { return State().captured.load(); },
      &Captured,
      [] { return State().selectedClock.load(); },
      [] { return State().lastRate.load(); },
      [] { return State().systemReference.load(); },
      [] { return State().outputReadyCalls.load(); },
  };
  return &table;
}
