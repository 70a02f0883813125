/*
 * Publishes one format table by pointer; the release store and acquire load let a reader see it
 * filled in.
 */
#include "model/sounds/sound_file_formats.h"

namespace {

std::atomic<const SoundFileFormats*> installed{nullptr};

}  // namespace

void SetSoundFileFormats(const SoundFileFormats* formats) noexcept {
  installed.store(formats, std::memory_order_release);
}

const SoundFileFormats* GetSoundFileFormats() noexcept { return installed.load(std::memory_order_acquire); }
