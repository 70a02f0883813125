// The para chunk: one record per Parameter, its MIDI numbers, plug-in
// index, range and SysEx template, each present only when it differs from
// what the kind implies.

#include "model/devices/parameter.h"
#include "storage/projectfile/project_file.h"

namespace {

namespace flag {
// Bits of the stored flag word. Some announce an optional field in the record; kNoteForLsb,
// kDataMsbOnly, kRecordAsCurve, kShowInRack and kShowInMixer are themselves the value. Files hold
// these bits, so changing one changes how existing files are read.
constexpr std::uint16_t kNote = 0x0001;
constexpr std::uint16_t kController = 0x0002;
// Covers two bytes, MSB and LSB: if either is not 0, both are stored.
constexpr std::uint16_t kNumber = 0x0004;
constexpr std::uint16_t kNoteForLsb = 0x0008;
constexpr std::uint16_t kDataMsbOnly = 0x0010;
constexpr std::uint16_t kRecordAsCurve = 0x0020;
constexpr std::uint16_t kFrom = 0x0040;
constexpr std::uint16_t kTo = 0x0080;
constexpr std::uint16_t kDefault = 0x0100;
constexpr std::uint16_t kZeroOffset = 0x0200;
constexpr std::uint16_t kTemplate = 0x0400;
constexpr std::uint16_t kPluginIndex = 0x0800;
constexpr std::uint16_t kShowInRack = 0x1000;
constexpr std::uint16_t kShowInMixer = 0x2000;
}  // namespace flag

// Part of the format, like DefaultTo: a bound equal to the default is left out of the file, so a
// changed default would alter the range of parameters already stored.
std::int32_t DefaultFrom(std::uint8_t kind) { return kind == parameter_kind::kPitchBend ? -8192 : 0; }

// The upper end is 16383 for 14-bit values and 127 for 7-bit ones. Other kinds give 0, so any
// other upper bound is stored for them.
std::int32_t DefaultTo(std::uint8_t kind) {
  switch (kind) {
    case parameter_kind::kController14Bit:
    case parameter_kind::kRpn:
    case parameter_kind::kNrpn: return 16383;
    case parameter_kind::kPolyPressure:
    case parameter_kind::kControlChange:
    case parameter_kind::kProgramChange:
    case parameter_kind::kChannelPressure: return 127;
    case parameter_kind::kPitchBend: return 8191;
    default: return 0;
  }
}

// Collects what has to be stored. A control change with controller 7, range 0 to 127 and nothing
// else set gives 0x0002; with an upper bound of 100 it gives 0x0082.
std::uint16_t FlagWord(const Parameter& p) {
  std::uint16_t flags = 0;
  auto set = [&flags](bool on, std::uint16_t bit) {
    if (on) flags |= bit;
  };
  set(p.GetNoteNumber() != 0, flag::kNote);
  set(p.GetControllerNumber() != 0, flag::kController);
  set(p.GetNumberMsb() != 0 || p.GetNumberLsb() != 0, flag::kNumber);
  set(p.UsesNoteForLsb(), flag::kNoteForLsb);
  set(p.IsDataMsbOnly(), flag::kDataMsbOnly);
  set(p.RecordsAsCurve(), flag::kRecordAsCurve);
  set(p.GetFrom() != DefaultFrom(p.GetKind()), flag::kFrom);
  set(p.GetTo() != DefaultTo(p.GetKind()), flag::kTo);
  set(p.GetDefault() != 0, flag::kDefault);
  set(p.GetZeroOffset() != 0, flag::kZeroOffset);
  set(!p.GetSysExTemplate().empty(), flag::kTemplate);
  set(p.GetPluginParameterIndex() != 0, flag::kPluginIndex);
  set(p.IsShownInRack(), flag::kShowInRack);
  set(p.IsShownInMixer(), flag::kShowInMixer);
  return flags;
}

}  // namespace

// Needs the object table numbered beforehand, because a parameter with index 0 would make
// ReadParameters report a corrupt file.
FileStatus ProjectFile::WriteParameters(LockToken&, DatabaseObject& root) {
  for (DatabaseObject* o = root.FindFirst(ObjectType::Parameter); o != nullptr && Succeeded(out_.Status());
       o = DatabaseObject::FindNext(&root, o)) {
    const auto& p = static_cast<const Parameter&>(*o);
    const std::uint16_t flags = FlagWord(p);
    out_.Varint(objects_.IndexOf(o));
    out_.U16BigEndian(flags);
    out_.Byte(p.GetKind());
    // The optional fields carry no tags, so their order here must stay the same as in
    // ReadParameters.
    if ((flags & flag::kNote) != 0) out_.Byte(p.GetNoteNumber());
    if ((flags & flag::kController) != 0) out_.Byte(p.GetControllerNumber());
    if ((flags & flag::kNumber) != 0) {
      out_.Byte(p.GetNumberMsb());
      out_.Byte(p.GetNumberLsb());
    }
    if ((flags & flag::kPluginIndex) != 0) out_.Varint(static_cast<std::uint32_t>(p.GetPluginParameterIndex()));
    // Signed, since bounds can lie below 0, as the pitch bend default does.
    if ((flags & flag::kFrom) != 0) out_.SignedVarint(p.GetFrom());
    if ((flags & flag::kTo) != 0) out_.SignedVarint(p.GetTo());
    if ((flags & flag::kDefault) != 0) out_.SignedVarint(p.GetDefault());
    if ((flags & flag::kZeroOffset) != 0) out_.SignedVarint(p.GetZeroOffset());
    if ((flags & flag::kTemplate) != 0) out_.Text(p.GetSysExTemplate());
  }
  return out_.Status();
}

// Applies the records to Parameter objects that are already in the table; it creates none. A
// failure returns at once, and parameters from earlier records keep their new values.
FileStatus ProjectFile::ReadParameters(ChunkReader& in) {
  LockToken& token = *read_.token;
  while (in.HasMore()) {
    auto* p = objects_.FindAs<Parameter>(in.Varint64(), ObjectType::Parameter);
    if (p == nullptr) return kFileCorrupt;
    const std::uint16_t flags = in.U16BigEndian();
    const std::uint8_t kind = in.Byte();
    const std::uint8_t note = (flags & flag::kNote) != 0 ? in.Byte() : 0;
    const std::uint8_t controller = (flags & flag::kController) != 0 ? in.Byte() : 0;
    const std::uint8_t msb = (flags & flag::kNumber) != 0 ? in.Byte() : 0;
    const std::uint8_t lsb = (flags & flag::kNumber) != 0 ? in.Byte() : 0;
    const auto pluginIndex = static_cast<std::int32_t>((flags & flag::kPluginIndex) != 0 ? in.Varint() : 0);
    // The kind has to be known by now, as it supplies a missing bound: a pitch bend record without
    // kFrom starts at -8192.
    const std::int32_t from = (flags & flag::kFrom) != 0 ? in.SignedVarint() : DefaultFrom(kind);
    const std::int32_t to = (flags & flag::kTo) != 0 ? in.SignedVarint() : DefaultTo(kind);
    const std::int32_t defaultValue = (flags & flag::kDefault) != 0 ? in.SignedVarint() : 0;
    const std::int32_t zeroOffset = (flags & flag::kZeroOffset) != 0 ? in.SignedVarint() : 0;
    const std::wstring sysExTemplate = (flags & flag::kTemplate) != 0 ? in.Text() : std::wstring();
    // Checked before the first setter, so a cut record leaves its parameter untouched.
    if (in.Failed()) return kFileCorrupt;

    p->SetKind(token, kind);
    // A field whose flag is clear is not set to 0; the parameter keeps what it holds after
    // SetKind.
    if ((flags & flag::kNote) != 0) p->SetNoteNumber(token, note);
    if ((flags & flag::kController) != 0) p->SetControllerNumber(token, controller);
    if ((flags & flag::kNumber) != 0) {
      p->SetNumberMsb(token, msb);
      p->SetNumberLsb(token, lsb);
    }
    if ((flags & flag::kPluginIndex) != 0) p->SetPluginParameterIndex(token, pluginIndex);
    const bool noteForLsb = (flags & flag::kNoteForLsb) != 0;
    const bool dataMsbOnly = (flags & flag::kDataMsbOnly) != 0;
    // Both flags are stored in one call, with the modified mark and the Changed signal raised here
    // once, and only if one of them really differs.
    if (noteForLsb != p->UsesNoteForLsb() || dataMsbOnly != p->IsDataMsbOnly()) {
      p->StoreRpnFlags(noteForLsb, dataMsbOnly);
      p->MarkModified(token, true);
      p->Changed.Emit();
    }
    // Called for a clear bit too, because here the bit is the value and not a sign that a field
    // follows.
    p->SetRecordAsCurve(token, (flags & flag::kRecordAsCurve) != 0);
    p->SetShowInRack(token, (flags & flag::kShowInRack) != 0, false);
    p->SetShowInMixer(token, (flags & flag::kShowInMixer) != 0, false);
    // Gets all four values in every case, with the defaults from above standing in for those not
    // stored.
    p->SetRange(token, from, to, defaultValue, zeroOffset);
    if ((flags & flag::kTemplate) != 0) p->SetSysExTemplate(token, sysExTemplate);
  }
  return in.Status();
}
