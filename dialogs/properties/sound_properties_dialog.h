#pragma once
// Sound Properties (windows tree): a sound's name (its file name once
// saved, then read-only), its file path, shown below the project folder as
// "[Project]\...", and its format: sample rate, resolution, length in
// samples or seconds, channel count and speakers, written on OK through
// the sound's setters (nothing is undoable). A sound whose file failed to
// load offers only its path, which OK tries to load (not when it reaches
// another machine or a device), and "Link file...",
// which links another file at once (asking first when the sound holds
// unsaved changes).

#include <array>

#include "core/refs/object_ref.h"
#include "dialogs/properties/class_position.h"
#include "dialogs/properties/property_dialog.h"
#include "gui/controls/check_box_control.h"
#include "gui/controls/combo_box_control.h"
#include "gui/controls/edit_control.h"
#include "gui/controls/static_text_control.h"
#include "model/devices/channel_layout.h"

class Project;
class Sound;

class SoundPropertiesDialog : public PropertyDialog, public ClassPosition<SoundPropertiesDialog> {
 public:
  static constexpr int kResourceId = 1010;
  static constexpr int kNameLabelId = 2290;
  static constexpr int kNameId = 2289;
  static constexpr int kLinkFileId = 2291;
  static constexpr int kFilePathId = 2286;
  static constexpr int kSampleRateId = 2292;
  static constexpr int kResolutionId = 2283;
  static constexpr int kFramesId = 2287;
  static constexpr int kSecondsId = 2288;
  static constexpr int kChannelsId = 2284;
  static constexpr int kSpeakerLayoutId = 2721;
  // The speaker boxes FL, FR, FC, LFE, BL, BR, FLC, FRC, BC, SL, SR.
  static constexpr std::array<int, 11> kSpeakerIds{2723, 2725, 2722, 2727, 2719, 2720, 2724, 2726, 2718, 2728, 2729};
  static constexpr std::int64_t kMaximumFrames = 999999999;

  // Under the project lock; project null for a sound outside one.
  SoundPropertiesDialog(Project* project, Sound& sound);
  ~SoundPropertiesDialog() override;

  ChannelLayout WorkingLayout() const { return layout_; }

  void OnControlEvent(int controlId, WidgetEvent& event) override;

 protected:
  void Load(LockToken& token) override;
  void Store(LockToken& token) override;
  ControlWrapper* StartField(int index) override { return index == 0 ? &name_ : nullptr; }

 private:
  Sound* EditedSound() const;
  std::wstring ProjectFolder() const;
  std::wstring ProjectFile() const;
  void ShowLayout();
  void ApplyChannelCount();
  void ToggleSpeaker(std::size_t box);
  void TintPath(bool missing);
  void ShowSecondsOfFrames();
  void LinkFile();
  // Links and loads the path; one that reaches another machine or a device
  // is linked but not opened.
  void LoadPath(LockToken& token, Sound& sound, const std::wstring& path);

  ObjectRef project_;
  ObjectRef sound_;
  StaticTextControl nameLabel_;
  EditControl name_;
  EditControl filePath_;
  EditControl sampleRate_;
  ComboBoxControl resolution_;
  EditControl frames_;
  EditControl seconds_;
  EditControl channels_;
  ComboBoxControl speakerLayout_;
  std::array<CheckBoxControl, 11> speakers_;
  ChannelLayout layout_ = channel_layout::kMono;
  double referenceSeconds_ = 0;
  bool failed_ = false;
  bool saved_ = false;
};
