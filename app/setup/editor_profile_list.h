#pragma once
// The editor profiles that lay out every editor window, in display order,
// and how the list is kept in the setup file: [Settings] EditorCount and one
// "Editor{n}" section per profile (older files: SeqProfileCount and
// "SeqProfile{n}").

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/signals/signal.h"
#include "editor/profiles/editor_profile.h"

class IniFile;

// Makes a profile with the values its constructor gives.
using EditorProfileFactory = std::function<std::unique_ptr<EditorProfile>()>;

// A count read from a file is cut to this many profiles.
constexpr int kMaxEditorProfiles = 256;

class EditorProfileList {
 public:
  explicit EditorProfileList(EditorProfileFactory factory) : factory_(std::move(factory)) {}

  // Emitted once for every profile removed or added.
  Signal Changed;

  std::size_t Count() const noexcept { return profiles_.size(); }
  EditorProfile& At(std::size_t index) const { return *profiles_[index]; }

  void Clear();
  EditorProfile& Append();
  // Destroys one of the list's profiles; false for any other.
  bool Remove(const EditorProfile* profile);
  // Takes the profile in front of the one at index (at the end from Count
  // on).
  EditorProfile& Insert(std::size_t index, std::unique_ptr<EditorProfile> profile);
  // A new profile made by the factory, in front of the one at index.
  EditorProfile& InsertNew(std::size_t index) { return Insert(index, factory_()); }
  // The profile at `from` goes to index `to`; false unless both are in the
  // list.
  bool Move(std::size_t from, std::size_t to);

  void Save(IniFile& setup) const;

 private:
  EditorProfileFactory factory_;
  std::vector<std::unique_ptr<EditorProfile>> profiles_;
};

// Replaces the list from the file; false (the list untouched) when neither
// count key gives a profile. A count gives the profiles whose sections are
// there, up to the first missing one; a negative count empties the list.
bool LoadEditorProfiles(IniFile& setup, EditorProfileList& profiles);
