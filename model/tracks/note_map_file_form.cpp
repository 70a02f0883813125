#include "model/tracks/note_map_file_form.h"

#include <charconv>

#include <fmt/format.h>

#include "core/text/utf8.h"
#include "model/tracks/drum_note_names.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// A "%d" at the text's start (blanks skipped); the number and where it ended.
std::optional<long long> ScanDecimal(std::string_view text, std::size_t& at) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data() + i + (i < text.size() && text[i] == '+'),
                                            text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

// A "%08X": at most eight hexadecimal digits (blanks skipped).
std::optional<std::uint32_t> ScanHex8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const std::string_view digits = text.substr(i, 8);
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  if (error != std::errc()) return std::nullopt;
  return value;
}

}  // namespace

std::string NoteMapKey(int note) { return fmt::format("Note{:03d}", note); }

std::optional<std::string> NoteMapValue(const NoteMapFileEntry& entry) {
  if (entry.color != kNoNoteColor || !entry.name.empty())
    return fmt::format("{},{:08X},{}", entry.enabled ? 1 : 0, entry.color, ToUtf8(entry.name));
  if (!entry.enabled) return std::string("0");
  return std::nullopt;
}

NoteMapFileEntry ParseNoteMapValue(std::string_view value) {
  NoteMapFileEntry entry;
  std::size_t end = 0;
  const std::optional<long long> enabled = ScanDecimal(value, end);
  if (!enabled) return entry;
  entry.enabled = *enabled != 0;
  if (end < value.size() && value[end] == ',')
    if (const std::optional<std::uint32_t> color = ScanHex8(value.substr(end + 1)))
      entry.color = *color == kNoNoteColor ? kNoNoteColor : (*color & 0x00FFFFFFu);
  if (value.size() > 3)
    if (const std::size_t comma = value.find(',', 3); comma != std::string_view::npos) {
      // A name is one line of text: a NUL byte or a line break ends it.
      const std::string_view name = value.substr(comma + 1);
      entry.name = FromUtf8(name.substr(0, name.find_first_of(std::string_view("\0\r\n", 3))));
    }
  return entry;
}

NoteMapFileContent GmDrumKitNoteMap() {
  NoteMapFileContent map;
  map.drumMapMode = true;
  for (int note = 0; note < 128; ++note) {
    NoteMapFileEntry& entry = map.notes[static_cast<std::size_t>(note)];
    const std::string_view drum = GmDrumName(note);
    entry.enabled = !drum.empty();
    entry.name = FromUtf8(drum);
  }
  return map;
}
