#pragma once
// The descriptor of one pane of an editor layout: its kind, its height
// limits and the kind's own options. A profile keeps its descriptors in
// order from top to bottom and reads and writes each in a setup section of
// its own.
//
// Keys of a region section that the kind does not read itself are kept as
// they were read and written back with the kind's own, so that a save keeps
// settings this program does not know.

#include <memory>
#include <string>
#include <string_view>

#include "core/lists/intrusive_list.h"
#include "core/refs/object_ref.h"
#include "core/setup/ini_file.h"
#include "core/signals/signal.h"
#include "editor/profiles/other_setup_keys.h"

struct RegionTypeListTag;

// The kinds' type ids, as the profiles and the region factories use them.
enum class RegionKind : int {
  kSpace = 1,
  kToolbar = 2,
  kTimeRuler = 3,
  kNavigator = 4,
  kScrollbar = 5,
  kFormat = 6,
  kTracks = 7,
  kEmbeddedEditor = 8,
  kMixer = 9,
  kNotes = 10,
  kVelocity = 11,
  kCurve = 12,
  kChannels = 13,
  kEventList = 14,
};

class RegionType : public RefTarget, public CountedListNode<RegionTypeListTag> {
 public:
  static constexpr int kDefaultMaxHeight = 9999;

  RegionType();
  ~RegionType() override;
  RegionType(const RegionType&) = delete;
  RegionType& operator=(const RegionType&) = delete;

  virtual RegionKind TypeId() const = 0;
  // The kind's key in the setup file.
  virtual std::string_view Key() const = 0;
  virtual std::wstring DisplayName() const = 0;
  virtual std::unique_ptr<RegionType> Clone() const = 0;
  // The height keys; kinds read and write their own keys after them.
  virtual bool LoadSettings(IniFile& setup, std::string_view section);
  virtual bool SaveSettings(IniFile& setup, std::string_view section) const;

  // Remembers the keys of the section that neither the profile nor the kind
  // reads, to write them back with SaveOtherKeys.
  void KeepOtherKeys(IniFile& setup, std::string_view section);
  void SaveOtherKeys(IniFile& setup, std::string_view section) const;

  bool IsFixedHeight() const noexcept { return minHeight == maxHeight; }

  int minHeight = 0;
  int maxHeight = kDefaultMaxHeight;
  // The height the pane had when the user last resized it.
  int lastHeight = 0;
  // Emitted by whoever edits the settings.
  Signal Changed;

 protected:
  // The settings of another descriptor of the same kind.
  void CopyBaseFrom(const RegionType& other);
  // True for the keys this kind reads and writes itself.
  virtual bool IsOwnKey(std::string_view key) const;

 private:
  OtherSetupKeys otherKeys_;
};

using RegionTypeList = CountedIntrusiveList<RegionType, RegionTypeListTag>;
