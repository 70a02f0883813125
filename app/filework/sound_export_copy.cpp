#include "app/filework/sound_export_copy.h"

#include <algorithm>

#include "actions/samples/sample_process_action.h"
#include "model/events/event.h"
#include "model/events/event_edit_scope.h"
#include "model/sounds/sound.h"

bool ExportsSoundItself(const Sound& sound, const SoundExportSettings& settings) {
  return settings.bitResolution == sound.GetBits() && !settings.normalize;
}

bool ConvertsAfterNormalizing(std::int32_t soundBits, const SoundExportSettings& settings) {
  return settings.normalize && settings.bitResolution >= 1 && (soundBits < 0 || soundBits > settings.bitResolution);
}

Sound* MakeExportCopy(LockToken& token, Sound& sound, bool selectionOnly, const SoundExportSettings& settings) {
  const std::int32_t targetBits = settings.bitResolution;
  const bool convertLater = ConvertsAfterNormalizing(sound.GetBits(), settings);
  std::int64_t from = 0, to = sound.GetLength();
  if (selectionOnly && sound.GetSelectionEnd() > sound.GetSelectionStart()) {
    from = std::clamp<std::int64_t>(sound.GetSelectionStart(), 0, sound.GetLength());
    to = std::clamp<std::int64_t>(sound.GetSelectionEnd(), from, sound.GetLength());
  }
  const std::int64_t length = to - from;

  auto* copy = new Sound(token);
  copy->SetName(token, sound.GetName());
  copy->SetFormat(token, sound.GetLayout(), convertLater ? sound.GetBits() : targetBits, length);
  copy->SetSampleRate(token, sound.GetSampleRate());
  {
    EventEditScope scope(token, *copy);
    scope.Begin();
    Event* hint = nullptr;
    for (const Event* e = sound.FirstEvent(); e != nullptr; e = sound.NextEvent(e)) {
      if (e->Kind() != EventKind::Marker || e->position < from || e->position >= to) continue;
      Event* marker = Event::Clone(e);
      marker->position -= from;
      scope.Insert(marker, hint);
      hint = marker;
    }
    scope.Commit();
  }
  for (std::int32_t c = 0; c < sound.GetChannelCount(); ++c) {
    SoundChannel* source = sound.GetChannel(c);
    SoundChannel* target = copy->GetChannel(c);
    if (source == nullptr || target == nullptr) continue;
    target->SetSelected(source->IsSelected());
    if (selectionOnly && !source->IsSelected()) continue;
    const std::int64_t end = std::min(source->Length(), to);
    if (!target->CopyRange(token, 0, end - from, *source, from, nullptr)) {
      // Samples that could not be read are never exported as silence.
      sound.MarkFileMissing();
      copy->Dissolve(token);
      return nullptr;
    }
  }
  if (settings.normalize) {
    copy->PerformAction(token, SampleProcessAction::MakeNormalize(token, *copy, 0, copy->GetLength()));
    copy->History().Clear();
    if (convertLater) copy->SetFormat(token, copy->GetLayout(), targetBits, copy->GetLength());
  }
  if (selectionOnly) copy->SetSelectionRange(token, 0, copy->GetLength());
  return copy;
}
