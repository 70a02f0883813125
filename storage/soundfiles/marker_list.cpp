/*
 * Holds marker events between their creation and their insertion into a sound. The list owns them
 * from Add until MoveInto hands them to an edit scope. The free functions turn the bytes of a text
 * field into a marker's text.
 */
#include "storage/soundfiles/marker_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/text/utf8.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"

MarkerList::~MarkerList() {
  // Reached with entries only when MoveInto was not called after the last Add, as when a read
  // fails.
  for (const Entry& entry : entries_) Event::Delete(entry.event, true);
}

void MarkerList::Add(std::uint32_t id, std::int64_t position) {
  auto* marker = CreateEventOf<MarkerEvent>();
  marker->position = position;
  entries_.push_back({id, marker});
}

MarkerEvent* MarkerList::Find(std::uint32_t id) const {
  // Searching from the back lets the newest entry win when a file uses an id twice.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->id == id) return it->event;
  return nullptr;
}

void MarkerList::MoveInto(LockToken& token, Sound& sound) {
  if (entries_.empty()) return;
  // A marker past the end of the samples the file holds sits at their end:
  // a damaged position must not stretch the sound.
  const std::int64_t end = sound.GetLength();
  EventEditScope scope(token, sound);
  scope.Begin();
  for (const Entry& entry : entries_) {
    entry.event->position = std::min(entry.event->position, end);
    scope.Insert(entry.event, nullptr);
  }
  // The markers now belong to the sound's edit, so they are forgotten here; otherwise the
  // destructor would delete them.
  entries_.clear();
  scope.Commit();
}

std::wstring_view::size_type TextLength(const std::uint8_t* bytes, std::size_t size) noexcept {
  // The bytes "ab", zero, "cd" give 2; without a zero the whole size counts.
  const void* zero = std::memchr(bytes, 0, size);
  return zero != nullptr ? std::size_t(static_cast<const std::uint8_t*>(zero) - bytes) : size;
}

void SetMarkerText(MarkerEvent& marker, const std::uint8_t* bytes, std::size_t size) {
  const std::wstring text =
      FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes), TextLength(bytes, size)));
  marker.SetText(text.c_str());
}
