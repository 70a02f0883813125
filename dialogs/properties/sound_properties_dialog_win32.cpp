/*
 * Shows a sound's name, path and format, and writes them back on OK or links another file at once.
 * Load copies the sound into the fields and records saved_ and failed_, which decide what can be
 * edited and what Store writes. In between, the count field, layout list and speaker boxes all
 * work on layout_, while frames and seconds are kept in step through referenceSeconds_. LinkFile
 * takes its own locks and finishes by running Load again.
 */
#include "dialogs/properties/sound_properties_dialog.h"

#include <windows.h>

#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <fmt/xchar.h>

#include "core/catalogue/text_catalogue.h"
#include "core/catalogue/text_ids.h"
#include "core/files/path_utils.h"
#include "dialogs/app/resolution_choices.h"
#include "dialogs/properties/property_dialog_services.h"
#include "dialogs/properties/property_fields.h"
#include "dialogs/properties/sound_format_fields.h"
#include "gui/widgets/widget_event.h"
#include "model/project/project.h"
#include "model/sounds/sound.h"
#include "storage/projectfile/sound_path_policy.h"

namespace {

constexpr int kMaximumRate = 999999;

// A sound without a rate gets an empty field, which Store reads as nothing typed.
void ShowSeconds(EditControl& field, double seconds) {
  if (std::isnan(seconds))
    WriteFieldText(field, L"");
  else
    WriteFieldText(field, fmt::format(L"{}", seconds));
}

}  // namespace

SoundPropertiesDialog::SoundPropertiesDialog(Project* project, Sound& sound) : PropertyDialog(kResourceId, position) {
  project_.Set(project);
  sound_.Set(&sound);
  nameLabel_.Bind(*this, kNameLabelId, 0);
  name_.Bind(*this, kNameId, 0);
  filePath_.Bind(*this, kFilePathId, 0);
  BindNumberField(*this, sampleRate_, kSampleRateId, 1, kMaximumRate);
  resolution_.Bind(*this, kResolutionId, 0);
  BindNumberField(*this, frames_, kFramesId, 0, static_cast<double>(kMaximumFrames));
  seconds_.Bind(*this, kSecondsId, 0);
  BindNumberField(*this, channels_, kChannelsId, 1, kMaximumSoundChannels);
  speakerLayout_.Bind(*this, kSpeakerLayoutId, 0);
  // Rows follow the table's order, so a selected row can index SpeakerLayoutChoices directly.
  for (const SpeakerLayoutChoice& choice : SpeakerLayoutChoices()) speakerLayout_.AddItem(choice.name);
  // One index ties together the box, its control id and its bit from SpeakerBoxBits.
  for (std::size_t i = 0; i < speakers_.size(); ++i) speakers_[i].Bind(*this, kSpeakerIds[i], 0);
}

SoundPropertiesDialog::~SoundPropertiesDialog() {
  sound_.Reset();
  project_.Reset();
}

// Can be null; callers test the result before using it.
Sound* SoundPropertiesDialog::EditedSound() const { return static_cast<Sound*>(sound_.Get()); }

// Empty for a sound outside a project.
std::wstring SoundPropertiesDialog::ProjectFolder() const {
  const auto* project = static_cast<const Project*>(project_.Get());
  return project != nullptr ? project->GetFolderPath() : std::wstring();
}

std::wstring SoundPropertiesDialog::ProjectFile() const {
  const auto* project = static_cast<const Project*>(project_.Get());
  return project != nullptr ? project->GetFilePath() : std::wstring();
}

void SoundPropertiesDialog::TintPath(bool missing) { TintPathField(filePath_, missing); }

// Runs at opening and again after LinkFile, so it must set each field afresh, including the
// enabled states.
void SoundPropertiesDialog::Load(LockToken& /*token*/) {
  const Sound* sound = EditedSound();
  if (sound == nullptr) return;
  const std::wstring& path = sound->GetFilePath();
  // A path means the sound has a file, whose name it then carries; Store leaves such a name alone.
  saved_ = !path.empty();
  failed_ = sound->IsMissing();
  nameLabel_.SetText(saved_ ? L"Sound name (same as filename):"
                            : L"Sound &name (used as filename when the sound is saved):");
  WriteNameField(name_, sound->GetName());
  SetFieldEditable(name_, !saved_);
  SetFieldEditable(filePath_, failed_);
  TintPath(failed_);
  if (failed_) {
    // The plain path is shown because this field is editable now and Store passes its text on as
    // the path to load.
    WriteFieldText(filePath_, path);
  } else if (path.empty()) {
    WriteFieldText(filePath_, GetText(text_id::text_option_notsaved));
  } else {
    const std::wstring relative = MakeRelativePath(ProjectFolder(), path);
    // The short form is for display, and is used when the relative path really is shorter than the
    // full one.
    WriteFieldText(filePath_, relative.size() < path.size() ? L"[Project]\\" + relative : path);
  }
  sampleRate_.SetValue(sound->GetSampleRate());
  // Emptied first, or a second Load would list the choices twice.
  resolution_.Clear();
  for (const ResolutionChoice& choice : ResolutionChoices()) resolution_.AddItem(choice.name);
  resolution_.Select(ResolutionRowOf(sound->GetBits()));
  WriteIntegerField(frames_, sound->GetLength());
  // Kept exactly as shown, so that a later comparison can tell an edited value from an untouched
  // one.
  referenceSeconds_ = WholeMillisecondsOfFrames(sound->GetLength(), sound->GetSampleRate());
  ShowSeconds(seconds_, referenceSeconds_);
  channels_.SetValue(channel_layout::ChannelCount(sound->GetLayout()));
  layout_ = sound->GetLayout();
  ShowLayout();
  // filePath_ is left out: it is what the user needs to repair a failed sound.
  for (ControlWrapper* field : std::initializer_list<ControlWrapper*>{&name_, &sampleRate_, &resolution_, &frames_,
                                                                      &seconds_, &channels_, &speakerLayout_})
    field->SetEnabled(!failed_);
  for (CheckBoxControl& box : speakers_) box.SetEnabled(!failed_);
}

// Brings the list and the boxes in line with layout_. The count field is left to the callers,
// since ApplyChannelCount takes its value from there.
void SoundPropertiesDialog::ShowLayout() {
  speakerLayout_.Select(SpeakerLayoutRow(layout_));
  const auto bits = SpeakerBoxBits();
  for (std::size_t i = 0; i < speakers_.size(); ++i) speakers_[i].SetChecked((layout_ & bits[i]) != 0);
}

// Going from six speakers to two channels keeps the two lowest speaker bits and unticks the other
// boxes.
void SoundPropertiesDialog::ApplyChannelCount() {
  layout_ = LayoutWithChannelCount(layout_, static_cast<int>(channels_.GetValue()));
  ShowLayout();
}

// The box's present state is taken as the wanted one; the count may change with it and is written
// back.
void SoundPropertiesDialog::ToggleSpeaker(std::size_t box) {
  layout_ = LayoutWithSpeaker(layout_, SpeakerBoxBits()[box], speakers_[box].IsChecked());
  channels_.SetValue(channel_layout::ChannelCount(layout_));
  ShowLayout();
}

// Not cut to whole milliseconds as in Load. The new reference marks the seconds as unedited, so
// the frames count on OK.
void SoundPropertiesDialog::ShowSecondsOfFrames() {
  referenceSeconds_ =
      SecondsOfFrames(static_cast<std::int64_t>(frames_.GetValue()), static_cast<std::int64_t>(sampleRate_.GetValue()));
  ShowSeconds(seconds_, referenceSeconds_);
}

void SoundPropertiesDialog::OnControlEvent(int controlId, WidgetEvent& event) {
  // Speaker boxes are matched through their id table before the switch handles the single
  // controls.
  for (std::size_t box = 0; box < kSpeakerIds.size(); ++box)
    if (controlId == kSpeakerIds[box]) return ToggleSpeaker(box);
  switch (controlId) {
    case kChannelsId: ApplyChannelCount(); break;
    case kFilePathId:
      // Looked up when the edit ends, not at each keystroke.
      if (event.code == kEventEditEnded && failed_) TintPath(!FileExists(filePath_.GetText()));
      break;
    case kFramesId:
    case kSampleRateId: ShowSecondsOfFrames(); break;
    case kSecondsId: {
      const std::int64_t rate = static_cast<std::int64_t>(sampleRate_.GetValue());
      const double typed = seconds_.GetValue();
      // An untouched value must not rewrite the frames: 44123 frames at 44100 open as 1 second,
      // which would turn back into 44100.
      if (std::isnan(referenceSeconds_) || typed == referenceSeconds_) break;
      referenceSeconds_ = typed;
      WriteIntegerField(frames_, FramesOfSeconds(typed, rate, kMaximumFrames));
      break;
    }
    case kSpeakerLayoutId: {
      const int row = speakerLayout_.GetSelection();
      const auto choices = SpeakerLayoutChoices();
      // The custom row, or no selection, leaves layout_ as it is, and ShowLayout then selects the
      // row that fits it.
      if (row >= 0 && static_cast<std::size_t>(row) + 1 < choices.size()) layout_ = choices[std::size_t(row)].layout;
      channels_.SetValue(channel_layout::ChannelCount(layout_));
      ShowLayout();
      break;
    }
    case kLinkFileId: LinkFile(); break;
    default: break;
  }
}

// The path is set before the decision to open it, so the sound keeps the new path even when it is
// not loaded.
void SoundPropertiesDialog::LoadPath(LockToken& token, Sound& sound, const std::wstring& path) {
  sound.SetFilePath(token, path);
  // No question under the lock: a path on another machine stays missing,
  // and "Link file..." asks before it starts there.
  if (!MayOpenSoundPath(path, ProjectFile())) {
    sound.MarkFileMissing();
    return;
  }
  sound.LoadFile(token);
}

// Works in stages: read under a shared lock, ask with no lock held, write under an exclusive lock,
// then reload the fields. The link takes effect here and does not wait for OK.
void SoundPropertiesDialog::LinkFile() {
  const PropertyDialogServices& services = ThePropertyDialogServices();
  std::wstring start;
  bool unsaved = false;
  {
    // The block ends the lock before the questions, which can stay open for as long as the user
    // likes.
    ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
    const Sound* sound = EditedSound();
    if (sound == nullptr) return;
    // For a failed sound the chooser starts from the path in the field, which may have been
    // edited.
    start = failed_ ? filePath_.GetText() : sound->GetFilePath();
    unsaved = sound->IsContentDirty();
  }
  // Without a confirm service the answer counts as no, so unsaved changes are kept.
  if (unsaved && !(services.confirm && services.confirm(this, L"Link Sound File",
                                                        L"The sound contains changes that are not saved to the "
                                                        L"current file.\nThese changes will be lost if the sound is "
                                                        L"linked to a different file.\n\nAre you sure you want to "
                                                        L"link the sound file?")))
    return;
  if (!services.chooseSoundFile) return;
  // If the path may not be opened and the user does not allow it, the chooser gets no starting
  // path.
  if (!MayOpenSoundPath(start, ProjectFile()) && !(services.allowForeignPath && services.allowForeignPath(this, start)))
    start.clear();
  const std::wstring title = fmt::format(fmt::runtime(GetText(text_id::title_filedialog_linksound)), name_.GetText());
  const std::optional<std::wstring> chosen = services.chooseSoundFile(this, title, start);
  if (!chosen) return;
  {
    ProjectLockGuard exclusive(ProjectLockGuard::Mode::Exclusive);
    // Fetched again, because the sound may have gone while no lock was held.
    Sound* sound = EditedSound();
    if (sound == nullptr) return;
    // LoadFile takes no path, so the new one has to be set first.
    sound->SetFilePath(exclusive, *chosen);
    sound->LoadFile(exclusive);
  }
  ProjectLockGuard shared(ProjectLockGuard::Mode::Shared);
  // Replaces whatever was typed in the fields and unlocks the format if the file loaded.
  Load(shared);
}

void SoundPropertiesDialog::Store(LockToken& token) {
  Sound* sound = EditedSound();
  if (sound == nullptr) return;
  // For a failed sound the path alone is written; its format fields are disabled.
  if (failed_) {
    LoadPath(token, *sound, filePath_.GetText());
    return;
  }
  if (!saved_) sound->SetName(token, name_.GetText());
  const auto rate = static_cast<std::int32_t>(sampleRate_.GetValue());
  sound->SetSampleRate(token, rate);
  const auto choices = ResolutionChoices();
  const int row = resolution_.GetSelection();
  // Without a valid selection the first resolution is used.
  const std::int32_t bits = choices[row >= 0 && static_cast<std::size_t>(row) < choices.size() ? std::size_t(row) : 0].code;
  // Takes the count from the field once more, so that the stored layout agrees with it.
  ApplyChannelCount();
  if (layout_ == 0) layout_ = channel_layout::kMono;
  // The seconds win when they were edited; a sound without a rate has
  // none to convert.
  const std::wstring secondsText = seconds_.GetText();
  const double typed = seconds_.GetValue();
  std::int64_t frames = static_cast<std::int64_t>(frames_.GetValue());
  // An emptied field counts as not edited. Typing 1.5 at a rate of 48000 stores 72000 frames,
  // using the rate just read from its field.
  if (!secondsText.empty() && !std::isnan(referenceSeconds_) && typed != referenceSeconds_) {
    referenceSeconds_ = typed;
    frames = FramesOfSeconds(typed, rate, kMaximumFrames);
  }
  sound->SetFormat(token, layout_, bits, frames);
}
