/*
 * Builds, copies and tears down sounds, converts between frames and microseconds, and reports
 * changes of samples and state. Both constructors share InitCommon, which makes the base sequence
 * count in frames instead of ticks. Edits go through PerformAction to the undo history and mark
 * the content dirty once performed. Teardown has two stages: OnDelete releases sample blocks,
 * which needs the lock token, and the destructor frees what remains.
 */
#include "model/sounds/sound.h"

#include <algorithm>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/saturating_math.h"
#include "core/messages/label_texts.h"
#include "core/progress_task.h"
#include "model/engine/engine_link.h"
#include "model/events/event.h"
#include "model/sequences/arrangement_uses.h"
#include "model/sounds/sound_settings.h"
#include "model/objects/object_icon.h"

Sound::Sound(LockToken& token) : Sequence(token) {
  InitCommon(token);
  InitName(GetText(text_id::text_sound_newsound));
  CreatePlayTimeline();
  SetFormat(token, channel_layout::kStereo, NewSoundBits(), 0);
  // Comes last, so a new sound starts out unchanged whatever the setup above did to the flag.
  SetContentDirty(false);
}

Sound::Sound(LockToken& token, const Sound& source, std::int64_t from, std::int64_t length, ProgressTask* progress)
    : Sequence(token, source, from, length) {
  InitCommon(token);
  layout_ = source.layout_;
  bits_ = source.bits_;
  sampleFormat_ = source.sampleFormat_;
  filePath_ = source.filePath_;
  BumpDataStamp();
  CreatePlayTimeline();
  // A negative length becomes what is left of the source's frames: from 400 in 1000 frames gives
  // 600, and from 1200 gives 0 rather than a negative count.
  if (length < 0) length = std::max<std::int64_t>(0, source.length_ - from);
  if (!source.channels_.empty()) {
    ProgressTask own;
    own.SetText(std::wstring(kLabelCopying) + L" '" + source.GetName() + L"'");
    channels_ = CopyChannels(token, source.channels_, from, length, progress != nullptr ? progress : &own);
  }
  UpdateLength(token);
}

void Sound::InitCommon(LockToken& token) {
  SetType(ObjectType::Sound);
  SetKind(SequenceKind::Sound);
  SetTickBased(token, false);
  FormatChanged.ConnectTo(Changed);
}

Sound::~Sound() {
  FormatChanged.Close();
  DataChanged.Close();
  changedChannel_.Reset();
  foreignChunks_.clear();
  // The blocks were released by OnDelete; whatever is left is only unlinked.
  for (SoundChannel* channel : channels_) delete channel;
}

void Sound::DeleteChannel(LockToken& token, SoundChannel* channel) {
  // Dropped before the delete, so that GetChangedChannel() cannot return a destroyed channel.
  if (changedChannel_.Get() == channel) changedChannel_.Reset();
  channel->ReleaseBlocks(token);
  delete channel;
}

void Sound::OnDelete(LockToken& token, DatabaseObject* projectRoot) {
  // Playback stops and arrangements lose their uses of the sound while its channels still exist;
  // the base class's upkeep runs last.
  StopPlayers(token);
  RemoveUsesFromArrangements(token, projectRoot, *this, EventKind::Sound);
  History().Clear();
  changedChannel_.Reset();
  for (SoundChannel* channel : channels_) DeleteChannel(token, channel);
  channels_.clear();
  layout_ = 0;
  foreignChunks_.clear();
  Sequence::OnDelete(token, projectRoot);
}

std::int64_t Sound::FromMicroseconds(LockToken&, std::int64_t microseconds) const {
  // At 44100 frames per second, 500000 microseconds give 22050 frames. EffectiveSampleRate() is
  // never 0, which the reverse conversion relies on as its divisor.
  return ScaleSaturated(microseconds, EffectiveSampleRate(), 1000000);
}

std::int64_t Sound::ToMicroseconds(LockToken&, std::int64_t position) const {
  return ScaleSaturated(position, 1000000, EffectiveSampleRate());
}

void Sound::SetEndPosition(LockToken& token, std::int64_t position) {
  // The end may lie beyond the audio but not inside it: with 1000 frames, a request for 800 gives
  // 1000 and one for 1500 stays.
  Sequence::SetEndPosition(token, std::max(position, length_));
}

bool Sound::PerformAction(LockToken&, std::unique_ptr<UndoItem> action) {
  if (!History().Push(std::move(action))) return false;
  SetContentDirtyFlag(true);
  return true;
}

void Sound::SetContentDirtyFlag(bool on) {
  // Listeners hear of real transitions only, so repeated edits of an already dirty sound emit
  // nothing.
  if (IsContentDirty() == on) return;
  SetContentDirty(on);
  ModifiedChanged.Emit();
}

void Sound::SetMissingFlag(bool on) {
  if (IsMissing() == on) return;
  SetMissing(on);
  ModifiedChanged.Emit();
}

void Sound::NotifyDataChanged(SoundChannel* channel, std::int64_t first, std::int64_t last) {
  // The stamp and the changed range are stored before the signal, because listeners read them back
  // through the getters. A null channel means the change is not tied to a single one, as when
  // OverviewDataChanged forwards here.
  BumpDataStamp();
  changedChannel_.Set(channel);
  changedFirst_ = first;
  changedLast_ = last;
  DataChanged.Emit();
}

void Sound::StopPlayers(LockToken& token) {
  // Without an engine instance there is nothing to stop.
  if (EngineLink* engine = EngineLink::Instance()) engine->StopPlayersOfSound(token, this);
}

SoundChannel* Sound::FirstSelectedChannel() const noexcept {
  for (SoundChannel* channel : channels_)
    if (channel->IsSelected()) return channel;
  return nullptr;
}

std::int32_t Sound::GetSelectedChannelCount() const noexcept {
  return std::int32_t(std::count_if(channels_.begin(), channels_.end(),
                                    [](const SoundChannel* channel) { return channel->IsSelected(); }));
}

const Bitmap* Sound::GetIcon(int variant) const {
  const ObjectIcon icon = IsMissing()        ? ObjectIcon::UnavailableSound
                          : IsContentDirty() ? ObjectIcon::ChangedSound
                                             : ObjectIcon::Sound;
  return ObjectIconBitmap(icon, variant);
}
