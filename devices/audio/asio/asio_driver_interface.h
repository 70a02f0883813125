#pragma once
// The program's own declarations of the ASIO driver interface: the
// COM-style driver object that an installed driver DLL creates, its calls,
// the records they exchange and the four callbacks a driver makes.
//
// The layouts follow the binary interface of 64-bit Windows drivers: every
// integer of the interface is 32 bits wide, rates are doubles, 64-bit
// positions and times travel as a high and a low 32-bit word, and the
// records are packed to 4 bytes (the time record is 148 bytes). The call
// order of the driver object is its slot order and must not change.

#include <cstdint>

using AsioBool = std::int32_t;
using AsioError = std::int32_t;

// Results of driver calls.
enum AsioResult : AsioError {
  kAsioOk = 0,
  kAsioSuccess = 0x3f4847a0,  // the answer of future() calls that were understood
  kAsioNotPresent = -1000,     // no driver, or a call made without one
  kAsioHardwareMalfunction = -999,
  kAsioInvalidParameter = -998,
  kAsioInvalidMode = -997,
  kAsioSampleClockLost = -996,
  kAsioNoClock = -995,
  kAsioNoMemory = -994,
};

// Sample types of driver buffers.
enum AsioSampleType : std::int32_t {
  kAsioInt16Msb = 0,
  kAsioInt24Msb = 1,
  kAsioInt32Msb = 2,
  kAsioFloat32Msb = 3,
  kAsioFloat64Msb = 4,
  kAsioInt32Msb16 = 8,
  kAsioInt32Msb18 = 9,
  kAsioInt32Msb20 = 10,
  kAsioInt32Msb24 = 11,
  kAsioInt16Lsb = 16,
  kAsioInt24Lsb = 17,
  kAsioInt32Lsb = 18,
  kAsioFloat32Lsb = 19,
  kAsioFloat64Lsb = 20,
  kAsioInt32Lsb16 = 24,
  kAsioInt32Lsb18 = 25,
  kAsioInt32Lsb20 = 26,
  kAsioInt32Lsb24 = 27,
};

// Selectors of the driver's message callback.
enum AsioMessageSelector : std::int32_t {
  kAsioSelectorSupported = 1,
  kAsioEngineVersion = 2,
  kAsioResetRequest = 3,
  kAsioBufferSizeChange = 4,
  kAsioResyncRequest = 5,
  kAsioLatenciesChanged = 6,
  kAsioSupportsTimeInfo = 7,
  kAsioSupportsTimeCode = 8,
  kAsioMmcCommand = 9,
  kAsioSupportsInputMonitor = 10,
};

// Flags of the time record's time info.
enum AsioTimeFlags : std::uint32_t {
  kAsioSystemTimeValid = 1,
  kAsioSamplePositionValid = 2,
  kAsioSampleRateValid = 4,
  kAsioSpeedValid = 8,
};

#pragma pack(push, 4)

// A 64-bit count (sample positions, nanoseconds) as two 32-bit words.
struct AsioWide {
  std::uint32_t high = 0;
  std::uint32_t low = 0;

  std::int64_t Value() const noexcept { return std::int64_t((std::uint64_t(high) << 32) | low); }
  static AsioWide Of(std::int64_t value) noexcept {
    return AsioWide{std::uint32_t(std::uint64_t(value) >> 32), std::uint32_t(std::uint64_t(value))};
  }
};

struct AsioClockSource {
  std::int32_t index = 0;
  std::int32_t associatedChannel = -1;
  std::int32_t associatedGroup = -1;
  AsioBool isCurrentSource = 0;
  char name[32] = {};
};

struct AsioChannelInfo {
  std::int32_t channel = 0;  // set by the program
  AsioBool isInput = 0;      // set by the program
  AsioBool isActive = 0;
  std::int32_t channelGroup = 0;
  std::int32_t sampleType = 0;
  char name[32] = {};
};

struct AsioBufferInfo {
  AsioBool isInput = 0;
  std::int32_t channelNumber = 0;
  void* buffers[2] = {nullptr, nullptr};  // the two halves, filled by the driver
};

struct AsioTimeInfo {
  double speed = 0.0;
  AsioWide systemTime;      // nanoseconds
  AsioWide samplePosition;  // frames
  double sampleRate = 0.0;
  std::uint32_t flags = 0;  // AsioTimeFlags
  char reserved[12] = {};
};

struct AsioTimeCode {
  double speed = 0.0;
  AsioWide timeCodeSamples;
  std::uint32_t flags = 0;
  char future[64] = {};
};

struct AsioTime {
  std::int32_t reserved[4] = {};
  AsioTimeInfo timeInfo;
  AsioTimeCode timeCode;
};

// The program's functions that the driver calls.
struct AsioCallbacks {
  void (*bufferSwitch)(std::int32_t half, AsioBool directProcess) = nullptr;
  void (*sampleRateDidChange)(double rate) = nullptr;
  std::int32_t (*asioMessage)(std::int32_t selector, std::int32_t value, void* message, double* option) = nullptr;
  AsioTime* (*bufferSwitchTimeInfo)(AsioTime* time, std::int32_t half, AsioBool directProcess) = nullptr;
};

#pragma pack(pop)

static_assert(sizeof(AsioClockSource) == 48);
static_assert(sizeof(AsioChannelInfo) == 52);
static_assert(sizeof(AsioTime) == 148);

// A class or interface id, laid out as the system's GUID.
struct AsioGuid {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};
};

// The driver object. It is reference-counted like every COM object; the
// program holds one reference from creation until it lets the driver go.
// Destroyed only through Release, so it has no public destructor.
class AsioDriver {
 public:
  virtual std::int32_t QueryInterface(const AsioGuid& id, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

  // Prepares the driver for the given system reference (the main window);
  // false when it cannot run (GetErrorMessage then says why).
  virtual AsioBool Init(void* systemReference) = 0;
  virtual void GetDriverName(char name[32]) = 0;
  virtual std::int32_t GetDriverVersion() = 0;
  virtual void GetErrorMessage(char message[124]) = 0;
  virtual AsioError Start() = 0;
  virtual AsioError Stop() = 0;
  virtual AsioError GetChannels(std::int32_t* inputs, std::int32_t* outputs) = 0;
  virtual AsioError GetLatencies(std::int32_t* input, std::int32_t* output) = 0;
  virtual AsioError GetBufferSize(std::int32_t* smallest, std::int32_t* largest, std::int32_t* preferred,
                                  std::int32_t* granularity) = 0;
  virtual AsioError CanSampleRate(double rate) = 0;
  virtual AsioError GetSampleRate(double* rate) = 0;
  // A rate of 0 selects the external clock's rate.
  virtual AsioError SetSampleRate(double rate) = 0;
  // On entry *count is the room of `sources`, on return the sources filled.
  virtual AsioError GetClockSources(AsioClockSource* sources, std::int32_t* count) = 0;
  virtual AsioError SetClockSource(std::int32_t reference) = 0;
  virtual AsioError GetSamplePosition(AsioWide* position, AsioWide* systemTime) = 0;
  virtual AsioError GetChannelInfo(AsioChannelInfo* info) = 0;
  virtual AsioError CreateBuffers(AsioBufferInfo* buffers, std::int32_t count, std::int32_t frames,
                                  AsioCallbacks* callbacks) = 0;
  virtual AsioError DisposeBuffers() = 0;
  virtual AsioError ControlPanel() = 0;
  virtual AsioError Future(std::int32_t selector, void* option) = 0;
  virtual AsioError OutputReady() = 0;

 protected:
  AsioDriver() = default;
  ~AsioDriver() = default;
  AsioDriver(const AsioDriver&) = default;
  AsioDriver& operator=(const AsioDriver&) = default;
};

// The most clock sources the program reads from a driver.
constexpr std::int32_t kMaxAsioClockSources = 64;
