#pragma once
// One controllable value of a device: a track's level, pan or send, a
// parameter of a plug-in, or a MIDI message (controller, RPN/NRPN, program
// change, pressure, pitch bend or a SysEx message built from a template).
//
// Values travel as fractions in units of 2^31: 0 is the bottom of the range
// and 0x80000000 the top (unity gain for level and send; 0x40000000 is the
// centre of pan).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/objects/database_object.h"

class DeviceMap;

namespace parameter_kind {
inline constexpr std::uint8_t kController14Bit = 0;
inline constexpr std::uint8_t kRpn = 1;
inline constexpr std::uint8_t kNrpn = 2;
inline constexpr std::uint8_t kPlugin = 3;
inline constexpr std::uint8_t kLevel = 4;
inline constexpr std::uint8_t kPan = 5;
inline constexpr std::uint8_t kSend = 6;
inline constexpr std::uint8_t kPolyPressure = 0xA0;
inline constexpr std::uint8_t kControlChange = 0xB0;
inline constexpr std::uint8_t kProgramChange = 0xC0;
inline constexpr std::uint8_t kChannelPressure = 0xD0;
inline constexpr std::uint8_t kPitchBend = 0xE0;
inline constexpr std::uint8_t kSysEx = 0xF0;
}  // namespace parameter_kind

// The kinds that MIDI messages carry: 14-bit controllers, RPN, NRPN and
// the channel messages.
inline bool IsMidiParameterKind(std::uint8_t kind) { return kind <= parameter_kind::kNrpn || kind >= 0x80; }

// Where a SysEx template variable takes its value from.
enum class SysExSource : std::uint8_t { None = 0, DeviceId = 1, Variable1 = 2, Variable2 = 3, Channel = 4, Note = 5, Value = 6 };

struct SysExVariable {
  std::int32_t position;  // message byte
  SysExSource source;
  std::uint8_t shift;
  std::uint8_t width;  // 0..7 bits
};

// The parsed form of a SysEx template: fixed bits per message byte, the mask
// of those bits and where the variables go.
struct SysExTemplate {
  std::vector<std::uint8_t> pattern;
  std::vector<std::uint8_t> mask;
  std::vector<SysExVariable> variables;
};
SysExTemplate ParseSysExTemplate(std::wstring_view text);

inline constexpr std::uint32_t kFractionOne = 0x80000000u;
inline constexpr std::uint32_t kFractionHalf = 0x40000000u;

class Parameter : public DatabaseObject {
 public:
  Parameter();
  Parameter(const Parameter& source) = default;

  void OnDelete(LockToken& token, DatabaseObject* projectRoot) override;
  // Mixer (level, pan, send), plug-in, else MIDI.
  const Bitmap* GetIcon(int variant) const override;

  // Setters: equal values return at once; a change marks the parameter
  // modified and emits Changed.
  void SetKind(LockToken& token, std::uint8_t kind);
  void SetMidiMessage(LockToken& token, std::uint8_t status, std::uint8_t number);
  void SetNoteNumber(LockToken& token, std::uint8_t value);
  void SetControllerNumber(LockToken& token, std::uint8_t value);
  void SetNumberMsb(LockToken& token, std::uint8_t value);
  void SetNumberLsb(LockToken& token, std::uint8_t value);
  void SetPluginParameterIndex(LockToken& token, std::int32_t index);
  void SetRecordAsCurve(LockToken& token, bool on);
  // With notify a change also emits ModifiedChanged and the enclosing device
  // definition's ParametersChanged; without, only flag and modified mark.
  void SetShowInRack(LockToken& token, bool on, bool notify);
  void SetShowInMixer(LockToken& token, bool on, bool notify);
  void SetRange(LockToken& token, std::int32_t from, std::int32_t to, std::int32_t defaultValue,
                std::int32_t zeroOffset);
  void SetSysExTemplate(LockToken& token, const std::wstring& text);
  // The RPN/NRPN flags have no setter of their own: the file reader and the
  // parameter dialog store them and notify themselves.
  void StoreRpnFlags(bool useNoteForLsb, bool dataMsbOnly) noexcept {
    useNoteForLsb_ = useNoteForLsb;
    dataMsbOnly_ = dataMsbOnly;
  }

  // Clamps the range of a kind in place; returns to.
  static std::int32_t ClampRange(std::uint8_t kind, std::int32_t& from, std::int32_t& to, std::int32_t& defaultValue,
                                 std::int32_t& zeroOffset);
  static std::int32_t MaxValueOf(std::uint8_t kind);

  // Default and origin of the value bar. `device` is the mapping that plays
  // the parameter (the track's device); it matters for plug-in parameters.
  std::uint32_t GetDefaultValue(const DeviceMap* device) const;
  std::uint32_t GetOriginValue(const DeviceMap* device) const;
  double GetDefaultFraction(const DeviceMap* device) const;
  double GetOriginFraction(const DeviceMap* device) const;

  // The integer value of a fraction and the fraction of an integer value.
  std::int32_t IntegerOf(std::uint32_t fraction) const;
  std::uint32_t FractionOf(std::int32_t value) const;

  // The text of a value; every text fits a buffer of 32 characters, longer
  // ones are cut to the buffer.
  void FormatValue(wchar_t* buffer, std::size_t bufferSize, std::uint32_t value, bool integerOnly,
                   bool threeDecimals) const;
  std::wstring FormatValueText(std::uint32_t value, bool integerOnly, bool threeDecimals) const;

  bool IsSameParameter(const Parameter& other) const;

  // The message of the template with the variables filled in.
  void BuildSysExMessage(std::vector<std::uint8_t>& out, std::int32_t deviceId, std::int32_t variable1,
                         std::int32_t variable2, std::int32_t channel, std::int32_t note, std::int32_t value) const;
  // The value bits of a received message; 0 when the template has no value
  // variable.
  std::int32_t ExtractSysExValue(std::span<const std::uint8_t> message) const;
  // The bits that the template's variables of `source` take from a received
  // message; none when no such variable lies inside the message.
  std::optional<std::uint32_t> ExtractSysExSource(std::span<const std::uint8_t> message, SysExSource source) const;

  // Getters.
  std::uint8_t GetKind() const noexcept { return kind_; }
  std::uint8_t GetNoteNumber() const noexcept { return noteNumber_; }
  std::uint8_t GetControllerNumber() const noexcept { return controllerNumber_; }
  std::uint8_t GetNumberMsb() const noexcept { return numberMsb_; }
  std::uint8_t GetNumberLsb() const noexcept { return numberLsb_; }
  std::int32_t GetPluginParameterIndex() const noexcept { return pluginIndex_; }
  const std::wstring& GetSysExTemplate() const noexcept { return sysExTemplate_; }
  const SysExTemplate& GetParsedTemplate() const noexcept { return parsed_; }
  std::int32_t GetFrom() const noexcept { return from_; }
  std::int32_t GetTo() const noexcept { return to_; }
  // The number of values from..to, held to the 32-bit maximum.
  std::int32_t GetCount() const noexcept {
    return static_cast<std::int32_t>(std::min<std::int64_t>(count_, std::numeric_limits<std::int32_t>::max()));
  }
  std::int32_t GetDefault() const noexcept { return default_; }
  std::int32_t GetZeroOffset() const noexcept { return zeroOffset_; }
  bool UsesNoteForLsb() const noexcept { return useNoteForLsb_; }
  bool IsDataMsbOnly() const noexcept { return dataMsbOnly_; }
  bool RecordsAsCurve() const noexcept { return recordAsCurve_; }
  bool IsShownInRack() const noexcept { return showInRack_; }
  bool IsShownInMixer() const noexcept { return showInMixer_; }
  bool IsStepped() const noexcept { return stepped_; }
  bool IsContinuous() const noexcept { return continuous_; }
  bool IsPluginParameter() const noexcept { return kind_ == parameter_kind::kPlugin; }
  bool IsLevel() const noexcept { return kind_ == parameter_kind::kLevel; }
  bool IsSend() const noexcept { return kind_ == parameter_kind::kSend; }
  bool IsPan() const noexcept { return kind_ == parameter_kind::kPan; }

 private:
  void UpdateDerived() noexcept;
  template <class T>
  void SetField(LockToken& token, T& field, T value);
  void SetShowFlag(LockToken& token, bool& flag, bool on, bool notify);
  // The plug-in id of a plug-in mapping that plays a plug-in parameter with
  // at most one step; 0 otherwise.
  std::int32_t OwnPluginIdFor(const DeviceMap* device) const;

  std::uint8_t kind_ = parameter_kind::kControlChange;
  std::uint8_t noteNumber_ = 0;
  std::uint8_t controllerNumber_ = 0;
  std::uint8_t numberMsb_ = 0;
  std::uint8_t numberLsb_ = 0;
  std::int32_t pluginIndex_ = 0;
  std::wstring sysExTemplate_;
  std::int32_t from_ = 0;
  std::int32_t to_ = 0;
  std::int64_t count_ = 1;  // up to 2^32: the range may span every 32-bit value
  std::int32_t default_ = 0;
  std::int32_t zeroOffset_ = 0;
  bool useNoteForLsb_ = false;
  bool dataMsbOnly_ = false;
  bool recordAsCurve_ = false;
  bool showInRack_ = false;
  bool showInMixer_ = false;
  bool stepped_ = false;
  bool continuous_ = false;
  SysExTemplate parsed_;
};

// Received MIDI back to parameters: the first Parameter below root (in
// FindFirst/FindNext order) of the message's kind that stands for the
// controller, note or number, or whose SysEx template matches the message.
Parameter* FindControllerParameter(const DatabaseObject& root, std::uint8_t status, std::uint8_t number);
Parameter* FindSysExParameter(const DatabaseObject& root, std::span<const std::uint8_t> message);

// 20 log10(x), as the mixer strips show gains.
double AmplitudeToDecibels(double x);
