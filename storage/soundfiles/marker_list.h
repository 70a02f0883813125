#pragma once
// Marker events made while reading a sound file, kept with the id the file
// gives them until the read ends and they go into the sound in one scope.

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/project_lock.h"

class Sound;
struct MarkerEvent;

class MarkerList {
 public:
  MarkerList() = default;
  ~MarkerList();
  MarkerList(const MarkerList&) = delete;
  MarkerList& operator=(const MarkerList&) = delete;

  void Add(std::uint32_t id, std::int64_t position);
  // The marker added last with the id, or none.
  MarkerEvent* Find(std::uint32_t id) const;
  std::size_t Count() const noexcept { return entries_.size(); }
  // Inserts every marker into the sound's events and forgets them; one past
  // the sound's samples is put at their end.
  void MoveInto(LockToken& token, Sound& sound);

 private:
  struct Entry {
    std::uint32_t id;
    MarkerEvent* event;
  };
  std::vector<Entry> entries_;
};

// The text of a file's marker or name: UTF-8 up to the first zero byte or
// the end.
std::wstring_view::size_type TextLength(const std::uint8_t* bytes, std::size_t size) noexcept;
void SetMarkerText(MarkerEvent& marker, const std::uint8_t* bytes, std::size_t size);
