// Audio takes of a recording pass: every bounce-record track, and every
// armed track with an active audio input, gets a sound take that grows second by second, and the samples its
// recording ring captured since the last commit are copied into the take's
// sound through the sample-block cache.

#include <algorithm>
#include <memory>
#include <vector>

#include "actions/tracks/track_option_actions.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/recording/recorder.h"
#include "engine/playback/render/render_core.h"
#include "engine/playback/routing/track_route.h"
#include "engine/players/sound_player.h"
#include "engine/streams/locked_ring_buffer.h"
#include "model/arrangement/arrangement.h"
#include "model/sounds/sound.h"
#include "model/project/project.h"
#include "model/tracks/track.h"
#include "core/files/path_utils.h"
#include "storage/soundfiles/growing_sound_file.h"
#include "samples/sample_block_cache.h"
#include "samples/sample_cursor.h"
#include "samples/sound_channel.h"

namespace {

// Frames a ring keeps back from the newest ones so that a late copy never
// meets the audio cycle writing.
constexpr std::int64_t kRingGuardFrames = 1024;

}  // namespace

// Returns null when the sound has no project above it, the project has no folder yet, or the file
// cannot be created. The sound's path is set and remembered only after Create succeeds, so a
// failed attempt leaves the sound as it was.
std::unique_ptr<GrowingSoundFile> Recorder::OpenTakeFile(LockToken& token, Sound& sound) {
  DatabaseObject* root = &sound;
  while (root->GetParent() != nullptr) root = root->GetParent();
  auto* project = root->GetType() == ObjectType::Project ? static_cast<Project*>(root) : nullptr;
  if (project == nullptr || project->GetFolderPath().empty()) return nullptr;
  const std::int32_t kind = core_.preferences.newSoundFileFormat;
  const std::wstring extension = kind == EnginePreferences::kAif    ? L".aif"
                                 : kind == EnginePreferences::kAiff ? L".aiff"
                                                                    : L".wav";
  // Both AIFF extensions share the AIFC container; the extension changes the file name only.
  const auto container = extension == L".wav" ? GrowingSoundFile::Container::kWave : GrowingSoundFile::Container::kAifc;
  const std::wstring& folder = project->GetFolderPath();
  const std::wstring base = sound.GetName().empty() ? L"Sound" : sound.GetName();
  std::wstring path = JoinPath(folder, base + extension);
  // Numbering starts at 2, so with Sound.wav and Sound 2.wav in the folder the take becomes Sound
  // 3.wav.
  for (int n = 2; FileExists(path); ++n) path = JoinPath(folder, base + L" " + std::to_wstring(n) + extension);
  auto file = std::make_unique<GrowingSoundFile>(path, container);
  if (file->Create(sound.GetLayout(), sound.GetChannelCount(), sound.GetBits(), sound.EffectiveSampleRate()) != kFileOk)
    return nullptr;
  sound.SetFilePath(token, path);
  project->Recorded().Remember(path, sound.Lifetime());
  return file;
}

// A preference of 0 means follow the input device, and 16 bits are used when there is no device or
// it reports 0.
std::int32_t Recorder::NewTakeBits() const noexcept {
  if (const std::int32_t bits = core_.preferences.newSoundBitDepth; bits != 0) return bits;
  const AudioEngine* engine = core_.GetAudioEngine();
  const AudioDevice* input = engine != nullptr ? engine->InputDevice() : nullptr;
  return input != nullptr && input->inputBits != 0 ? input->inputBits : 16;
}

// A pass played by a lone sound player is captured directly. For an arrangement, takes are first
// created or extended on its tracks, then each sound player directly under the pass copies its new
// samples.
void Recorder::CommitAudio(LockToken& token) {
  TimedPlayer* l = current_;
  if (l == nullptr) return;
  if (auto* sound = dynamic_cast<SoundPlayer*>(l)) {
    CaptureAudio(token, *sound);
    return;
  }
  auto* arrangement = dynamic_cast<Arrangement*>(static_cast<DatabaseObject*>(l->object.Get()));
  if (arrangement == nullptr) return;
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp
  // requires: with start and stop both 1000, the bounds are 1000 and 1000, not 1000 and 999.
  const std::int64_t o =
      std::clamp(core_.Now(), l->startTimeLessLatency, std::max(l->startTimeLessLatency, l->stopTime - 1));
  // Only the real-time engine makes new takes here; another engine goes straight to the players it
  // already has.
  if (core_.EngineIndex() == RenderCoreBase::kRealTime) {
    const EnginePreferences& p = core_.preferences;
    const bool comping = p.compConversion == EnginePreferences::kCompRecord ||
                         (p.compConversion == EnginePreferences::kCompLoopRecord && arrangement->IsLoopEnabled());
    // Composite tracks get their lanes in the first commit of a pass only.
    const bool lanesPlaced = l->audioTaken;
    for (Track* t = arrangement->FirstListedTrack(); t != nullptr; t = arrangement->TrackAfter(t)) {
      if (t->Properties().bounceRecord) {
        FindOrCreateTake(token, o, EventPlayer::kSoundPlayer, *t, false);
        continue;
      }
      if (!t->Derived().recordActive || t->GetActiveInputMap() == nullptr || t->IsTake()) continue;
      if (!t->IsCompositeTrack() && comping)
        AppendToPass(token, *l, std::make_unique<ToggleCompositeTrackOptionAction>(t));
      // The composite test is repeated because the action just appended may have turned the track
      // into a composite one.
      if (!t->IsCompositeTrack()) {
        FindOrCreateTake(token, o, EventPlayer::kSoundPlayer, *t, false);
      } else if (!lanesPlaced) {
        // The flag changes inside the loop while the test uses the value read before it, so a
        // second composite track in this same commit still gets its lane.
        l->audioTaken = true;
        CommitCompositeTrack(token, *l, *t, o);
      }
    }
  }
  std::vector<SoundPlayer*> players;
  for (EventPlayer* q = core_.ActivePlayers().First(); q != nullptr; q = core_.ActivePlayers().Next(q)) {
    if (q->kind != EventPlayer::kSoundPlayer || q->parent != l) continue;
    const auto* t = static_cast<const Track*>(q->track.Get());
    // Players of a composite track itself are left out, since its lanes do the capturing.
    if (t != nullptr && !t->IsCompositeTrack()) players.push_back(static_cast<SoundPlayer*>(q));
  }
  // (Bringing a lane's take up to the time may start players: the list is
  // taken first.)
  for (SoundPlayer* player : players) {
    auto* lane = static_cast<Track*>(player->track.Get());
    // A take placed during this commit is skipped once, because it was just brought to this time;
    // the flag is cleared below, so the next commit extends it.
    if (Track* composite = lane->IsTake() ? CompositeOf(*lane) : nullptr;
        composite != nullptr && player->audioTaken && !player->newlyPlaced) {
      FindOrCreateTake(token, o, EventPlayer::kSoundPlayer, *lane, true);
      // The composite track's copy grows along with the lane only when no later event bounded it
      // at creation.
      if (player->compositeCopyMade) FindOrCreateTake(token, o, EventPlayer::kSoundPlayer, *composite, true);
    }
    player->newlyPlaced = false;
    CaptureAudio(token, *player);
  }
}

// Copies the frames that arrived since the last call from the ring into the sound and its file.
// True means the take has reached its end; false means there was nothing to copy or more is still
// to come. The count in capturedFrames excludes the source offset, while s and end include it.
bool Recorder::CaptureAudio(LockToken& token, SoundPlayer& player) {
  AudioEngine* engine = core_.GetAudioEngine();
  Sound* sound = player.PlayedSound();
  if (engine == nullptr || sound == nullptr) return false;
  const auto* track = static_cast<const Track*>(player.track.Get());
  // A take lane records what its composite track's ring holds.
  const Track* source = track;
  if (track != nullptr && track->IsTake())
    if (const Track* composite = CompositeOf(*track)) source = composite;
  const TrackRoute* route = source != nullptr ? core_.RouteOf(*source) : nullptr;
  LockedRingBuffer* ring = nullptr;
  std::int32_t tap = 0;
  if (route != nullptr) {
    ring = dynamic_cast<LockedRingBuffer*>(route->TapRing());
    tap = route->TapFirstChannel();
  } else if (player.directOutput) {
    ring = core_.InputRing();
  }
  if (ring == nullptr || ring->CapacityFrames() <= kRingGuardFrames || tap >= ring->Channels()) return false;
  // A tap may start partway into the ring's channels, so only those from the tap onwards can feed
  // the sound.
  const std::int32_t channels = std::min(sound->GetChannelCount(), ring->Channels() - tap);

  const AudioDevice* input = engine->InputDevice();
  // The delay says how much later a frame turns up in the ring than its place in the take. It is
  // subtracted when counting what is available and added back when addressing the ring.
  std::int64_t delay = input != nullptr ? input->inputLatency : 0;
  if (source != nullptr && source->GetActiveInputMap() != nullptr)
    delay += source->delayValues[core_.EngineIndex()][Track::kDelaySoundPath].load(std::memory_order_acquire);

  const std::int64_t offset = player.sourceOffsetSamples;
  // Engine times as frames of the take, as the player's ring counts them.
  auto framesOf = [&](std::int64_t time) { return player.SampleTimeOf(time) - player.originSample + offset; };
  std::int64_t s = offset + player.capturedFrames;
  std::int64_t end = player.stopTime == EventPlayer::kNever ? SoundPlayer::kNoStopFrames : framesOf(player.stopTime);
  // Only a take of this pass receives audio (or a bounce or a player of no
  // track): a sound that was there before is never written over.
  const bool bounce = track != nullptr && track->Properties().bounceRecord;
  bool mayCopy = player.eventStartTime < window_.endTime && (track == nullptr || bounce || player.audioTaken);
  if (mayCopy) {
    // The record window is shifted by the player's latency before it limits the range at both
    // ends.
    s = std::max(s, framesOf(window_.startTime - player.latency));
    end = std::min(end, framesOf(window_.endTime - player.latency));
  }

  // Frames of the take that have arrived so far: at position 50000 with delay 500 and origin 1500,
  // that is 48000.
  const std::int64_t available = engine->Position().Read().frames - delay - player.originSample;
  if (!mayCopy || s - offset >= available) {
    // Frames passed over are counted as captured, so a later call does not go back for them; max
    // keeps the count from moving backwards.
    player.capturedFrames = std::max(player.capturedFrames, available);
    return false;
  }
  std::int64_t n = available - (s - offset);
  const std::int64_t keep = ring->CapacityFrames() - kRingGuardFrames;
  if (n > keep) {
    // With a capacity of 8192, 7168 frames are kept, so a backlog of 8000 moves s on by 832 and
    // copies the newest 7168.
    s += n - keep;  // the oldest frames are gone
    n = keep;
  }
  // Stored before the end test and the copy, because the ring address below is computed from it.
  player.capturedFrames = s - offset;
  if (s >= end) return true;
  n = std::min(n, end - s);

  const std::int64_t soundRate = std::max<std::int64_t>(sound->EffectiveSampleRate(), 1);
  // The sound is sized to whole seconds ahead so that it is not resized at every commit. At rate
  // 48000, s = 48000 gives 96000 and s = 50000 gives 144000. The next line limits this to the
  // take's end, but never below the frames about to be written.
  std::int64_t grown = s / soundRate * soundRate + (s % soundRate == 0 ? soundRate : 2 * soundRate);
  grown = std::max(std::min(grown, end), s + n);
  sound->ResizeChannels(token, grown);

  SampleBlockCache* cache = SampleBlockCache::Current();
  if (cache != nullptr) {
    // The cache lock is held across the block lookup, the writes and the file append.
    SampleCacheLock hold(cache->Mutex());
    const std::int64_t first = player.originSample + delay + player.capturedFrames;
    for (std::int32_t c = 0; c < channels; ++c) {
      SoundChannel* channel = sound->GetChannel(c);
      if (channel == nullptr) continue;
      SampleWriteCursor writer;
      writer.Reset(channel, false);
      writer.block = channel->FindBlock(s);
      writer.position = s;
      // Each piece stops where the ring wraps, and the writer may accept less still. With 1000
      // frames to copy and 300 before the wrap, the first piece is at most 300. A write that takes
      // nothing ends this channel's copy instead of looping forever.
      for (std::int64_t done = 0; done < n && writer.block != nullptr;) {
        std::int32_t untilWrap = 0;
        const std::uint8_t* samples = ring->SamplesAt(tap + c, first + done, untilWrap);
        const auto piece = std::int32_t(std::min<std::int64_t>(n - done, untilWrap));
        const std::int32_t written =
            writer.Write(token, SampleTransfer{piece, const_cast<std::uint8_t*>(samples), ring->Format(), 1});
        if (written <= 0) break;
        done += written;
      }
      // The changed range includes its last frame, hence the minus one.
      sound->NotifyDataChanged(channel, s, s + n - 1);
    }
    // The take's file grows by the same frames (and any gap before them).
    if (PassTake* taken = FindPassTake(sound); taken != nullptr && taken->file != nullptr) {
      std::vector<SoundChannel*> all;
      for (std::int32_t c = 0; c < sound->GetChannelCount(); ++c) all.push_back(sound->GetChannel(c));
      // Appending starts at the file's own length: with 4000 frames in the file, s = 5000 and n =
      // 1000, it writes 2000. If that fails, the file object is dropped and later commits go on
      // filling the sound alone.
      const std::int64_t from = taken->file->Frames();
      if (taken->file->Append(token, all, from, s + n - from) != kFileOk) taken->file.reset();
    }
  }
  // The count advances even when there is no cache to write through.
  player.capturedFrames += n;
  return s + n >= end;
}
