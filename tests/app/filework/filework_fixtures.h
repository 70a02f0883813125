#pragma once
// Tiny files of every kind the import reads, written by the tests
// themselves, and a project held under the exclusive lock.

#include <cstdint>
#include <string>
#include <vector>

#include "app/filework/file_work_services.h"
#include "model/project/project.h"
#include "samples/sample_block_cache.h"
#include "storage/soundfiles/standard_sound_formats.h"
#include "tests/support/file_bytes.h"
#include "tests/support/model_fixtures.h"
#include "tests/support/temp_folder.h"

namespace tarvik_test {

inline std::string LittleEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
  return out;
}

inline std::string BigEndian(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(char((value >> (8 * i)) & 0xFF));
  return out;
}

// A 16-bit mono WAVE file at 44100 Hz of `frames` frames counting up.
inline std::string TinyWave(int frames = 4) {
  std::string data;
  for (int i = 0; i < frames; ++i) data += LittleEndian(std::uint32_t(i * 100), 2);
  std::string fmt = "fmt " + LittleEndian(16, 4) + LittleEndian(1, 2) + LittleEndian(1, 2) +
                    LittleEndian(44100, 4) + LittleEndian(88200, 4) + LittleEndian(2, 2) + LittleEndian(16, 2);
  std::string body = "WAVE" + fmt + "data" + LittleEndian(std::uint32_t(data.size()), 4) + data;
  return "RIFF" + LittleEndian(std::uint32_t(body.size()), 4) + body;
}

// A 16-bit mono AIFF file at 44100 Hz of `frames` frames counting up.
inline std::string TinyAiff(int frames = 4) {
  std::string data;
  for (int i = 0; i < frames; ++i) data += BigEndian(std::uint32_t(i * 100), 2);
  const std::string rate("\x40\x0E\xAC\x44\0\0\0\0\0\0", 10);  // 44100 as an 80-bit float
  const std::string comm = "COMM" + BigEndian(18, 4) + BigEndian(1, 2) + BigEndian(std::uint32_t(frames), 4) +
                           BigEndian(16, 2) + rate;
  const std::string ssnd = "SSND" + BigEndian(std::uint32_t(8 + data.size()), 4) + BigEndian(0, 4) + BigEndian(0, 4) + data;
  const std::string body = "AIFF" + comm + ssnd;
  return "FORM" + BigEndian(std::uint32_t(body.size()), 4) + body;
}

// A sound file whose sample data ends after `present` of its `frames`
// frames, as a copy that was cut off would (16-bit mono).
inline std::string EndingEarly(const std::string& whole, int frames, int present) {
  return whole.substr(0, whole.size() - std::size_t(2 * (frames - present)));
}

// A format 0 Standard MIDI File with one note.
inline std::string TinyMidiFile() {
  const std::string events = std::string("\x00\x90\x3C\x40\x60\x80\x3C\x40\x00\xFF\x2F\x00", 12);
  return std::string("MThd\0\0\0\x06\0\0\0\x01\x01\x80", 14) + "MTrk" + BigEndian(std::uint32_t(events.size()), 4) +
         events;
}

// Big-endian program (.fxp) and bank (.fxb) files of a plug-in "Tvk1".
inline std::string FxHeader(const char* kind, std::int32_t count) {
  return std::string("CcnK") + BigEndian(0, 4) + kind + BigEndian(1, 4) + "Tvk1" + BigEndian(3, 4) +
         BigEndian(std::uint32_t(count), 4);
}
inline std::string FxName(std::string name) {
  name.resize(28, '\0');
  return name;
}
inline std::string TinyProgramFile(const std::string& name) {
  return FxHeader("FxCk", 2) + FxName(name) + BigEndian(0x3F000000, 4) + BigEndian(0x3E800000, 4);
}
inline std::string TinyBankFile(const std::vector<std::string>& names) {
  std::string bank = FxHeader("FxBk", std::int32_t(names.size())) + BigEndian(0, 4);
  bank.resize(156, '\0');
  for (const std::string& name : names) bank += TinyProgramFile(name);
  return bank;
}

// Queued messages land in `messages`, a warning marked "[warning] " in
// front; a status text shows as "[status N]".
inline void RecordFileMessages(FileWorkServices& services, std::vector<std::wstring>& messages) {
  services.queueMessage = [&messages](std::wstring_view text, bool error) {
    messages.push_back((error ? L"" : L"[warning] ") + std::wstring(text));
  };
  services.appendStatusText = [](std::wstring& message, FileStatus status) {
    message += L"\n\n[status " + std::to_wstring(status) + L"]";
  };
}

class FileWorkTest : public ModelTest {
 protected:
  FileWorkTest() { InstallStandardSoundFormats(); }

  std::wstring Write(const wchar_t* name, const std::string& bytes) {
    const std::wstring path = folder.Path(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  SampleBlockCache cache;
  TempFolder folder;
  Owned<Project> project{new Project};
};

}  // namespace tarvik_test
