// A Standard MIDI File imported and exported, then imported and exported
// again: the second export is the first, byte for byte, and the first keeps
// every message of the file it came from.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "actions/midiimport/midi_file_import.h"
#include "model/arrangement/arrangement.h"
#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/objects/folder.h"
#include "model/project/project.h"
#include "storage/midifiles/midi_file_export.h"
#include "storage/patchscripts/patch_script_import.h"
#include "tests/actions/midiimport/smf_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {
namespace {

// One song with every kind of event the import makes: tempo, signature,
// markers and a copyright notice; notes (overlapping, released with and
// without velocity, one of a single tick); program and bank selection;
// controllers, pitch bend, channel and poly pressure, a controller value on a
// bar line; SysEx in both forms and one that a device parameter knows; and a
// chunk with only a name. q is the division: ticks per quarter note.
std::string Song(int q) {
  const std::string end = At(0, {0xFF, 0x2F, 0x00});
  const std::string tempo = MetaText(0, 0x03, "Song") + MetaText(0, 0x02, "(c) round") +
                            At(0, {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}) + At(0, {0xFF, 0x58, 4, 3, 2, 24, 8}) +
                            MetaText(q, 0x06, "Verse") + At(q, {0xFF, 0x51, 3, 0x06, 0x1A, 0x80}) +
                            MetaText(q, 0x07, "Hit") + end;
  const std::string keys = MetaText(0, 0x03, "Keys") + At(0, {0xC0, 5}) + At(0, {0xB0, 7, 100}) +
                           At(0, {0xB0, 10, 64}) + At(0, {0x90, 60, 90}) + At(0, {64, 80}) +
                           At(1, {0xE0, 0, 0x41}) + At(q / 2 - 1, {0xA0, 60, 50}) + At(0, {0xD0, 32}) +
                           At(q - q / 2, {0x80, 60, 30}) + At(0, {0x90, 64, 0}) + At(0, {0x90, 62, 100}) +
                           At(0, {0xB0, 64, 127}) + At(1, {0x80, 62, 64}) + At(q - 1, {0xB0, 64, 0}) +
                           At(0, {0xF0, 4, 0x7D, 0x10, 9, 0xF7}) + At(q, {0xB0, 7, 80}) + end;
  const std::string pad = MetaText(0, 0x03, "Pad") + At(0, {0xB1, 0, 1}) + At(0, {0xC1, 10}) +
                          At(0, {0x91, 48, 100}) + At(q, {0x81, 48, 0}) + end;
  const std::string drums = MetaText(0, 0x03, "Drums") + At(0, {0xFF, 0x20, 1, 9}) +
                            At(0, {0xF0, 5, 0x7E, 0x7F, 9, 1, 0xF7}) + At(0, {0xF7, 2, 0xF8, 0xF9}) +
                            At(0, {0x99, 36, 100}) + At(q / 2, {0x89, 36, 64}) + end;
  const std::string empty = MetaText(0, 0x03, "Empty") + end;
  return MidiFileBytes(1, q, {tempo, keys, pad, drums, empty});
}

// A message of a track chunk, at its absolute tick: channel messages with
// the note-off forms made one; SysEx as the bytes an import keeps.
using TimedMessage = std::pair<std::uint32_t, std::vector<std::uint8_t>>;

struct FileContent {
  int division = 0;
  std::vector<TimedMessage> messages;  // sorted
};

FileContent ContentOf(const std::string& file) {
  FileContent content;
  content.division = static_cast<std::uint8_t>(file.at(12)) << 8 | static_cast<std::uint8_t>(file.at(13));
  auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(file.at(at)); };
  std::size_t p = 14;
  while (p + 8 <= file.size()) {
    const std::size_t end = p + 8 + (std::size_t{byte(p + 4)} << 24 | byte(p + 5) << 16 | byte(p + 6) << 8 | byte(p + 7));
    p += 8;
    auto number = [&] {
      std::uint32_t value = 0;
      std::uint8_t b = 0;
      do {
        b = byte(p++);
        value = value << 7 | (b & 0x7F);
      } while ((b & 0x80) != 0);
      return value;
    };
    std::uint32_t time = 0;
    std::uint8_t running = 0;
    while (p < end) {
      time += number();
      const std::uint8_t status = byte(p);
      if (status == 0xFF || status == 0xF0 || status == 0xF7) {
        p += status == 0xFF ? 2 : 1;
        const std::uint32_t count = number();
        if (status != 0xFF) {
          std::vector<std::uint8_t> bytes(file.begin() + p, file.begin() + p + count);
          if (status == 0xF0) bytes.insert(bytes.begin(), 0xF0);
          content.messages.emplace_back(time, bytes);
        }
        p += count;
        running = 0;
        continue;
      }
      if ((status & 0x80) != 0) {
        running = status;
        ++p;
      }
      const int kind = running & 0xF0;
      std::vector<std::uint8_t> message{running, byte(p++)};
      if (kind != 0xC0 && kind != 0xD0) message.push_back(byte(p++));
      if (kind == 0x90 && message[2] == 0) message = {static_cast<std::uint8_t>(0x80 | (running & 0x0F)), message[1], 64};
      content.messages.emplace_back(time, message);
    }
  }
  std::sort(content.messages.begin(), content.messages.end());
  return content;
}

enum class Devices { Plain, Script };

class MidiRoundTripTest : public ModelTest {
 protected:
  void SetUpDevices(Devices devices) {
    if (devices == Devices::Plain) {
      // Sixteen MIDI mappings and no device definition: every controller
      // needs a parameter of the import's own.
      for (int channel = 0; channel < 16; ++channel) {
        auto* map = new DeviceMap();
        map->EnableMidiOutput(token);
        map->SetMidiOutputChannel(token, static_cast<std::uint8_t>(channel));
        map->SetInstrument(token, true);
        map->AttachChild(token, *project, nullptr);
      }
      return;
    }
    const std::wstring script = folder.Path(L"synth.txt");
    WriteFileBytes(script, "[cubase parse file]\n[device name] Synth\n[p1, 5] Strings\n[p1, 10, 1, -1] Pad\n");
    auto* scriptFolder = new Folder();
    scriptFolder->AttachChild(token, *project, nullptr);
    ASSERT_EQ(PatchScriptImport(script).Import(token, *scriptFolder), kFileOk);
    auto* definition = project->FindFirst(ObjectType::DeviceDefinition);
    ASSERT_NE(definition, nullptr);
    auto* sysex = new Parameter();
    sysex->SetKind(token, parameter_kind::kSysEx);
    sysex->SetRange(token, 0, 127, 0, 0);
    sysex->SetSysExTemplate(token, L"F0 7D 10|[CHANNEL 0:4] [VALUE] F7");
    sysex->AttachChild(token, *definition, nullptr);
  }

  // The file imported into the project and the new arrangement exported.
  std::string ImportAndExport(const std::string& bytes) {
    const std::wstring in = folder.Path(L"in.mid");
    const std::wstring out = folder.Path(L"out.mid");
    WriteFileBytes(in, bytes);
    MidiFile source(in);
    EXPECT_EQ(MidiFileImport(source).Import(token, *project, *project, true), kFileOk);
    auto* arrangement = static_cast<Arrangement*>(project->GetLastChild());
    EXPECT_EQ(arrangement->GetType(), ObjectType::Arrangement);
    MidiFile target(out);
    EXPECT_EQ(target.Create(0), kFileOk);
    EXPECT_EQ(MidiFileExport(target).ExportArrangement(token, *arrangement), kFileOk);
    arrangement->Delete(token);
    return ReadFileBytes(out);
  }

  Owned<Project> project{new Project};
  TempFolder folder;
};

TEST_F(MidiRoundTripTest, ASecondExportIsTheFirstAndTheFirstKeepsEveryMessage) {
  for (Devices devices : {Devices::Plain, Devices::Script}) {
    project.reset(new Project);
    SetUpDevices(devices);
    for (int division : {96, 384, 480, 0x7FFF}) {
      SCOPED_TRACE(testing::Message() << (devices == Devices::Plain ? "plain mappings" : "script device")
                                      << ", division " << division);
      const std::string song = Song(division);
      const std::string first = ImportAndExport(song);
      const std::string second = ImportAndExport(first);
      EXPECT_EQ(second, first);

      const FileContent source = ContentOf(song);
      const FileContent exported = ContentOf(first);
      ASSERT_EQ(exported.division, 384);
      auto withoutTimes = [](std::vector<TimedMessage> messages) {
        for (TimedMessage& m : messages) m.first = 0;
        std::sort(messages.begin(), messages.end());
        return messages;
      };
      EXPECT_EQ(withoutTimes(exported.messages), withoutTimes(source.messages));
      if (384 % division == 0) {
        std::vector<TimedMessage> scaled = source.messages;
        for (TimedMessage& m : scaled) m.first *= 384 / division;
        EXPECT_EQ(exported.messages, scaled);
      }
    }
  }
}

}  // namespace
}  // namespace tarvik_test
