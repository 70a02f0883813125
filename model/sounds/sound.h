#pragma once
// A sound: a sequence whose positions are sample frames and which owns audio
// data, one SoundChannel per channel in speaker order. It is tied to a WAVE
// or AIFF file: loaded from it, saved to it through a temporary file, and
// named after it. Its events are its markers.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/files/file_status.h"
#include "core/refs/object_ref.h"
#include "model/devices/channel_layout.h"
#include "model/sequences/sequence.h"
#include "model/sounds/foreign_chunk.h"
#include "model/sounds/sound_file_formats.h"
#include "samples/overview_subject.h"
#include "samples/sound_channel.h"

class ProgressTask;

class Sound : public Sequence, public OverviewSubject {
 public:
  explicit Sound(LockToken& token);
  // The frames [from, from + length) of source (a negative length runs to
  // its end), with the source's format and file path.
  Sound(LockToken& token, const Sound& source, std::int64_t from, std::int64_t length, ProgressTask* progress);
  ~Sound() override;

  void OnDelete(LockToken& token, DatabaseObject* projectRoot) override;
  // Unavailable while missing, else changed while its content is dirty.
  const Bitmap* GetIcon(int variant) const override;
  std::int64_t FromMicroseconds(LockToken& token, std::int64_t microseconds) const override;
  std::int64_t ToMicroseconds(LockToken& token, std::int64_t position) const override;
  void SetEndPosition(LockToken& token, std::int64_t position) override;
  // The content-dirty flag is set only when the action was performed.
  bool PerformAction(LockToken& token, std::unique_ptr<UndoItem> action) override;
  // An undone or redone step changed the samples as much as the step did:
  // the sound is to be saved again.
  void OnHistoryStep() override { SetContentDirtyFlag(true); }

  // Bits are clamped to -64, -32 or 8..32; every channel ends up exactly
  // `frames` long. False, with nothing changed, when samples that the
  // change converts or cuts cannot be read from the sound's file.
  bool SetFormat(LockToken& token, ChannelLayout layout, std::int32_t bits, std::int64_t frames);
  // Extends every channel to at least `frames` (never shortens).
  void ResizeChannels(LockToken& token, std::int64_t frames);
  // Takes the longest channel's length as the sound's.
  void UpdateLength(LockToken& token);
  // Called by the sample-block cache when data of a channel changed.
  void NotifyDataChanged(SoundChannel* channel, std::int64_t first, std::int64_t last);
  void StopPlayers(LockToken& token);

  void SetFilePath(LockToken& token, const std::wstring& path);
  // The file name for saving the sound, inside `folder` when one is given
  // (with the names of its folders in the project as subfolders when asked);
  // empty when 9999 numbered names are taken.
  std::wstring MakeFileName(const std::wstring& folder, bool withParentFolders) const;
  FileStatus LoadFile(LockToken& token);
  // Reads in from the sound's file what an edit of the frames [first, end)
  // of every channel needs. When some of it cannot be read (a drive gone, a
  // file renamed away), the sound is marked missing and false is returned:
  // the edit is to refuse, with every block still bound to the file.
  bool LoadForEdit(LockToken& token, std::int64_t first, std::int64_t end);
  static constexpr std::int64_t kToTheEnd = std::numeric_limits<std::int64_t>::max();
  // Marks the file missing without opening it (a path that is not to be
  // opened, say).
  void MarkFileMissing() { SetMissingFlag(true); }
  // Saves into `target`, or into the sound's own file when it is empty,
  // through a temporary file beside it. A save that fails leaves no
  // temporary file (the sound still holds its samples) and the target as it
  // was; one over the sound's own file clears its edited and missing marks.
  FileStatus SaveFile(LockToken& token, const std::wstring& target, const SoundWriteOptions& options);

  void ClearForeignChunks() { foreignChunks_.clear(); }
  void AddForeignChunk(ForeignChunk chunk) { foreignChunks_.push_back(std::move(chunk)); }
  const std::vector<ForeignChunk>& ForeignChunks() const noexcept { return foreignChunks_; }

  ChannelLayout GetLayout() const noexcept { return layout_; }
  std::int32_t GetBits() const noexcept { return bits_; }
  std::int32_t GetSampleFormat() const noexcept { return sampleFormat_; }
  std::int64_t GetLength() const noexcept { return length_; }
  const std::wstring& GetFilePath() const noexcept { return filePath_; }
  // Expires when this sound is destroyed, not when it only leaves the tree
  // (an undo history may keep it to bring it back). A copy has its own.
  std::weak_ptr<const void> Lifetime();
  std::int32_t GetDataStamp() const noexcept { return dataStamp_; }
  std::int32_t GetChannelCount() const noexcept { return std::int32_t(channels_.size()); }
  SoundChannel* GetChannel(std::int32_t index) const noexcept {
    return index >= 0 && index < GetChannelCount() ? channels_[std::size_t(index)] : nullptr;
  }
  const std::vector<SoundChannel*>& Channels() const noexcept { return channels_; }
  SoundChannel* FirstSelectedChannel() const noexcept;
  std::int32_t GetSelectedChannelCount() const noexcept;
  SoundChannel* GetChangedChannel() const noexcept { return static_cast<SoundChannel*>(changedChannel_.Get()); }
  std::int64_t GetChangedFirst() const noexcept { return changedFirst_; }
  std::int64_t GetChangedLast() const noexcept { return changedLast_; }

  Signal FormatChanged;
  Signal DataChanged;

  // For the sample-block cache's overview reading.
  RefTarget& OverviewTarget() noexcept override { return *this; }
  std::span<SoundChannel* const> OverviewChannels() const noexcept override { return channels_; }
  void OverviewChanged() override { Changed.Emit(); }
  void OverviewDataChanged(std::int64_t first, std::int64_t last) override { NotifyDataChanged(nullptr, first, last); }
  // A file that went away or was cut short after the load: unavailable
  // until it is read again.
  void OverviewFileReadable(bool readable) override { SetMissingFlag(!readable); }

 private:
  void BumpDataStamp() noexcept { dataStamp_ = (dataStamp_ + 1) | 1; }
  void SetContentDirtyFlag(bool on);
  void SetMissingFlag(bool on);
  // Puts the channels in the layout's speaker order, reusing what fits.
  void MatchChannels(LockToken& token, ChannelLayout layout, std::int32_t bits);
  void DeleteChannel(LockToken& token, SoundChannel* channel);
  void InitCommon(LockToken& token);
  // After the file at `path` was replaced by what `written` describes,
  // binds the blocks that still read the old file to the new one.
  void RebindToFile(LockToken& token, const std::wstring& path, const SoundDataLayout& written);
  // Whether a block is held only by a sound file whose last read failed.
  bool HasUnreadableBlocks() const;
  // Loads every block that reads the file at `path` and unbinds it.
  // False when one of them could not be read.
  bool LoadBlocksOf(LockToken& token, const std::wstring& path);

  std::vector<SoundChannel*> channels_;
  ChannelLayout layout_ = 0;
  std::int32_t bits_ = 16;
  std::int32_t sampleFormat_ = 0;
  std::int64_t length_ = 0;
  std::wstring filePath_;
  std::vector<ForeignChunk> foreignChunks_;
  std::int32_t dataStamp_ = 1;
  ObjectRef changedChannel_;
  std::int64_t changedFirst_ = 0;
  std::int64_t changedLast_ = 0;
  std::shared_ptr<const void> lifetime_;  // made when first asked for
};

// 1 for a path ending in ".aif", 2 for ".aiff", else 0 (any case).
int SoundFileKind(const std::wstring& path);
// True for names ending in ".wav", ".aif" or ".aiff" (any case).
bool IsSoundFileName(const std::wstring& path);
// Removes a trailing ".wav", ".aif" or ".aiff".
void StripSoundExtension(std::wstring& name);
