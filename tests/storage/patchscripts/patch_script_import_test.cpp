#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <fstream>
#include <string>

#include "model/devices/device_definition.h"
#include "model/devices/device_map.h"
#include "model/devices/parameter.h"
#include "model/devices/preset.h"
#include "model/objects/folder.h"
#include "storage/patchscripts/patch_script_import.h"
#include "storage/patchscripts/program_tag.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

using namespace tarvik_test;

namespace {

struct ProgramCase {
  const char* numbers;  // what stands between the level digit and "]"
  std::int32_t kind;
  std::int32_t programNumber;
};

TEST(PatchScriptProgramTag, NumbersGiveKindAndProgramNumber) {
  const ProgramCase cases[] = {
      {", 5", 2, 5},
      {", 0, 0, 0", 5, 0},
      {", 5, 130", 5, 5 + 130 * 128},  // MSB 1, LSB 2
      {", 5, 16384", 2, 5},            // bank out of range
      {", 5, -1", 2, 5},
      {", 5, -1, 3", 4, 5 + 3 * 128},
      {", 5, 3, -1", 3, 5 + 3 * 16384},
      {", 5, -1, -1", 2, 5},
      {", 5, 200, 3", 5, 5 + 3 * 128},  // an MSB above 127 adds nothing
      {", 200", 0, 0},
      {", -1, 3, 3", 0, 0},
      {",", 2, 0},                       // no number reads as 0
      {", 7x, 2", 5, 7 + 2 * 128},       // reading stops at a non-digit
      {",\t +9", 2, 9},
      {", 99999999999999999999", 0, 0},  // saturates, never overflows
      {", 1, 2, 3, 4", 5, 1 + 2 * 16384 + 3 * 128},  // a fourth number is not read
  };
  for (const ProgramCase& c : cases) {
    ProgramSelection selection;
    ASSERT_TRUE(ReadProgramSelection(c.numbers, &selection)) << c.numbers;
    EXPECT_EQ(selection.kind, c.kind) << c.numbers;
    EXPECT_EQ(selection.programNumber, c.programNumber) << c.numbers;
  }
  ProgramSelection selection;
  EXPECT_FALSE(ReadProgramSelection(" 5", &selection));
  EXPECT_FALSE(ReadProgramSelection("", &selection));
}

// The tree below an object, one line per object, indented by depth.
void Describe(const DatabaseObject& object, int depth, std::wstring& out) {
  out += std::wstring(depth * 2, L' ') + object.GetName();
  if (object.GetType() == ObjectType::Preset) {
    const auto& preset = static_cast<const Preset&>(object);
    out += fmt::format(L" [{} #{}]", preset.GetKind(), preset.GetProgramNumber());
    if (preset.GetLowNote() != 0 || preset.GetHighNote() != 127) {
      out += fmt::format(L" keys {}..{}", preset.GetLowNote(), preset.GetHighNote());
    }
  }
  out += L"\n";
  for (const DatabaseObject* c = object.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
    Describe(*c, depth + 1, out);
  }
}

class PatchScriptImportTest : public ModelTest {
 protected:
  PatchScriptImportTest() { parent->SetName(token, L"Import"); }

  std::wstring Write(const std::string& bytes, const std::wstring& name = L"synth.txt") {
    const std::wstring path = folder.Path(name);
    std::ofstream(ToUtf8(path), std::ios::binary) << bytes;
    return path;
  }
  FileStatus Import(const std::string& script) {
    PatchScriptImport import(Write(script));
    return import.Import(token, *parent);
  }
  // The programs folder's tree, or nothing when no definition was built.
  std::wstring Programs() const {
    const DatabaseObject* definition = parent->FindFirst(ObjectType::DeviceDefinition);
    if (definition == nullptr) return L"";
    std::wstring out;
    Describe(*definition->GetFirstChild(), 0, out);
    return out;
  }

  TempFolder folder;
  Owned<Folder> parent{new Folder()};
};

constexpr const char* kHeader = "[cubase parse file]\r\n";

TEST_F(PatchScriptImportTest, BuildsTheProgramTreeAsTheTagsNestIt) {
  ASSERT_EQ(Import(std::string(kHeader) +
                   "[device manufacturer] Acme  \r\n"
                   "[device name]\tSynth\r\n"
                   "[mode] Normal\r\n"
                   "[g1] Bank A\r\n"
                   "[p2, 0, 0, 0] Piano\r\n"
                   "[k36] Kick\r\n"
                   "[k 38]Snare\n"
                   "[k300] Out of range\n"
                   "[p2, 5] Strings\n"
                   "  [p2, 6] Indented tag\n"
                   "x [p2, 7] Not at the start of its line\n"
                   "[p2, 10] [...]\n"
                   "[p2] No comma\n"
                   "[g10] X\n"
                   "[gx] X\n"
                   "[g1] Bank B\n"
                   "[g2] Empty group\n"
                   "[mode other text] Drums\n"
                   "[p1, 9] Direct\n"
                   "[unknown tag] ignored\n"
                   "[end]\n"
                   "[p1, 1] After the end\n"),
            kFileOk);
  EXPECT_EQ(Programs(),
            L"Programs\n"
            L"  Normal\n"
            L"    Bank A\n"
            L"      Piano [5 #0]\n"
            L"        Kick [0 #0] keys 36..36\n"
            L"        Snare [0 #0] keys 38..38\n"
            L"      Strings [2 #5]\n"
            L"      Indented tag [2 #6]\n"
            L"    Bank B\n"  // its empty group is removed, it stays
            L"  Drums\n"
            L"    Direct [2 #9]\n");
}

TEST_F(PatchScriptImportTest, DeeperLevelsAttachUnderTheLastObjectOfTheLevelAbove) {
  ASSERT_EQ(Import(std::string(kHeader) +
                   "[k36] Before any program\n"
                   "[g1] A\n"
                   "[g2] B\n"
                   "[g1] C\n"
                   "[p3, 1] Under B\n"
                   "[p1, 2] Top\n"
                   "[g2] Under the program\n"
                   "[p3, 3] Deep\n"
                   "[p1, 4] Second\n"
                   "[g2] Empty under a program\n"
                   "[p1, 5] Third\n"
                   "[g2] Holder\n"
                   "[g3] Empty below a group of a program\n"),
            kFileOk);
  EXPECT_EQ(Programs(),
            L"Programs\n"
            L"  A\n"
            L"    B\n"
            L"      Under B [2 #1]\n"
            L"  Top [2 #2]\n"
            L"    Under the program\n"
            L"      Deep [2 #3]\n"
            L"  Second [2 #4]\n"
            L"  Third [2 #5]\n"
            L"    Holder\n");  // emptied by the clean-up, it stays
}

TEST_F(PatchScriptImportTest, BuildsTheDeviceDefinitionParametersAndMaps) {
  ASSERT_EQ(Import(std::string(kHeader) + "[device manufacturer] Acme\n[device name] Synth\n[p1, 0] One\n"), kFileOk);
  ASSERT_EQ(parent->GetChildCount(), 2u);
  const auto& definition = static_cast<const DeviceDefinition&>(*parent->GetFirstChild());
  ASSERT_EQ(definition.GetType(), ObjectType::DeviceDefinition);
  EXPECT_EQ(definition.GetName(), L"Acme - Synth");
  ASSERT_EQ(definition.GetChildCount(), 2u);
  const DatabaseObject& parameters = *definition.GetFirstChild()->NextSibling();
  EXPECT_EQ(parameters.GetName(), L"Parameters");

  std::vector<std::pair<int, int>> messages;  // (status, controller)
  for (const DatabaseObject* c = parameters.GetFirstChild(); c != nullptr; c = c->NextSibling()) {
    const auto& parameter = static_cast<const Parameter&>(*c);
    messages.emplace_back(parameter.GetKind(),
                          parameter.GetKind() == parameter_kind::kControlChange ? parameter.GetControllerNumber() : -1);
  }
  std::vector<std::pair<int, int>> expected{{0xE0, -1}, {0xD0, -1}};
  for (int n = 1; n <= 119; ++n) {
    if (n != 32) expected.emplace_back(0xB0, n);
  }
  EXPECT_EQ(messages.size(), 120u);
  EXPECT_EQ(messages, expected);

  const DatabaseObject& maps = *parent->GetFirstChild()->NextSibling();
  EXPECT_EQ(maps.GetName(), L"Synth");
  ASSERT_EQ(maps.GetChildCount(), 17u);
  const auto& audio = static_cast<const DeviceMap&>(*maps.GetFirstChild());
  EXPECT_EQ(audio.GetName(), L"Synth");
  EXPECT_EQ(audio.GetDeviceDefinition(), &definition);
  EXPECT_TRUE(audio.UsesAudio());
  EXPECT_TRUE(audio.IsInstrument());
  EXPECT_EQ(audio.GetInputLayout(), channel_layout::kStereo);
  EXPECT_EQ(audio.GetOutputLayout(), channel_layout::kStereo);
  EXPECT_EQ(audio.GetFirstInputChannel(), 0);
  EXPECT_EQ(audio.GetFirstOutputChannel(), 0);
  int n = 0;
  for (const DatabaseObject* c = audio.NextSibling(); c != nullptr; c = c->NextSibling(), ++n) {
    const auto& midi = static_cast<const DeviceMap&>(*c);
    EXPECT_EQ(midi.GetName(), fmt::format(L"Synth MIDI {:02d}", n + 1));
    EXPECT_EQ(midi.GetDeviceDefinition(), &definition);
    EXPECT_TRUE(midi.HasMidiInput() && midi.HasMidiOutput() && midi.IsInstrument());
    EXPECT_TRUE(midi.FiltersOnChannel());
    EXPECT_FALSE(midi.IsThru());
    EXPECT_EQ(midi.GetInputChannel(), n);
    EXPECT_EQ(midi.GetOutputChannel(), n);
    EXPECT_EQ(midi.GetIndex(), 0);
  }
  EXPECT_EQ(n, 16);
}

TEST_F(PatchScriptImportTest, MissingDeviceTagsNameTheDeviceUnknown) {
  ASSERT_EQ(Import(std::string(kHeader) + "[device name] Synth\n[p1, 0] One\n"), kFileOk);
  EXPECT_EQ(parent->GetFirstChild()->GetName(), L"Unknown - Synth");
  parent->GetFirstChild()->Delete(token);
  parent->GetFirstChild()->Delete(token);
  ASSERT_EQ(Import(std::string(kHeader) + "[p1, 0] One\n"), kFileOk);
  EXPECT_EQ(parent->GetFirstChild()->GetName(), L"Unknown - Unknown");
  EXPECT_EQ(parent->GetFirstChild()->NextSibling()->GetName(), L"Unknown");
}

TEST_F(PatchScriptImportTest, ScriptsThatBuildNothingAreRefusedAsCorrupt) {
  const std::string tooLarge = std::string(kHeader) + "[p1, 0] One\n" + std::string(kPatchScriptSizeLimit, ' ');
  const std::string cases[] = {
      "",                                                      // no text
      "\xEF\xBB\xBF",                                          // only the byte-order mark
      std::string(kHeader) + "[mode] Normal\n[p1] No comma\n",  // no program: the empty mode goes too
      std::string(kHeader) + "[end]\n[p1, 0] One\n",
      std::string(kHeader) + "\x01\x7F junk \xC3(\n\t]][[\n",
      tooLarge,
  };
  for (const std::string& script : cases) {
    EXPECT_EQ(Import(script), kFileCorrupt);
    EXPECT_EQ(parent->GetChildCount(), 0u) << script.substr(0, 60);
    while (parent->GetFirstChild() != nullptr) parent->GetFirstChild()->Delete(token);
  }
  PatchScriptImport missing(folder.Path(L"missing.txt"));
  EXPECT_FALSE(Succeeded(missing.Import(token, *parent)));
  EXPECT_EQ(parent->GetChildCount(), 0u);
}

TEST_F(PatchScriptImportTest, AFolderEmptiedByTheCleanUpStillBuildsTheDevice) {
  ASSERT_EQ(Import(std::string(kHeader) + "[mode] Normal\n[g1] Bank\n"), kFileOk);
  EXPECT_EQ(Programs(), L"Programs\n  Normal\n");
}

TEST_F(PatchScriptImportTest, ByteOrderMarkAndUtf8Names) {
  ASSERT_EQ(Import("\xEF\xBB\xBF" + std::string(kHeader) + "[p1, 0] Fl\xC3\xBCgel\n"), kFileOk);
  EXPECT_EQ(Programs(), L"Programs\n  Fl\u00FCgel [2 #0]\n");
}

TEST_F(PatchScriptImportTest, RecognisesScriptsByNameHeaderAndSize) {
  const std::string body = std::string(kHeader) + "[p1, 0] One\n";
  struct Case {
    std::wstring name;
    std::string bytes;
    bool script;
  } cases[] = {
      {L"a.txt", body, true},
      {L"b.TxT", "\xEF\xBB\xBF" + body, true},
      {L"c.text", body, false},
      {L"d.txt", "[cubase parse file", false},
      {L"e.txt", "[cubase parse file] ", false},  // 20 bytes are too few
      {L"f.txt", "[cubase parse file]  ", true},
      {L"g.txt", "[cubase  parse file]\n[p1, 0] One\n", false},
      {L"h.txt", body + std::string(kPatchScriptSizeLimit, ' '), false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPatchScriptFile(Write(c.bytes, c.name)), c.script) << ToUtf8(c.name);
  EXPECT_FALSE(IsPatchScriptFile(folder.Path(L"missing.txt")));
}

}  // namespace
