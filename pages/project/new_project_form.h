#pragma once
// The content of the New project panel: the new-project options, the
// project's name and the path its first save takes, the enabled audio and
// MIDI devices and plug-in scan folders, the buttons to the dialogs where
// they are set, and "Create project", which hands the project to the
// frame's creation. A pulsing highlight leads to the next step: the name
// first, then the audio set-up or the plug-in folders, then the creation.
//
// GUI thread; reads the project under the shared project lock.

#include <array>
#include <cstdint>

#include "core/signals/signal.h"
#include "gui/controls/button_control.h"
#include "gui/controls/text_label.h"
#include "pages/project/new_project_lines.h"

struct NewProjectServices;
struct ProjectPageEnvironment;
class Project;

class NewProjectForm : public Widget {
 public:
  enum Button : int {
    kProjectOption,
    kEditName,
    kConfigureAudio,
    kConfigureMidi,
    kPluginOption,
    kConfigureFolders,
    kArrangementOption,
    kCreate,
    kButtonCount
  };
  static constexpr std::int32_t kButtonIds[kButtonCount] = {65615, 65621, 65623, 65626, 65629, 65634, 65636, 65640};

  explicit NewProjectForm(const ProjectPageEnvironment& environment);
  ~NewProjectForm() override;

  void Refresh();
  void UpdateColors();
  void OnPulseTick();
  void StopPulse();
  void Layout(std::int32_t width);

  void OnShown(bool shown) override;
  void Paint(Painter& painter, const Rect& clip) override;
  bool HandleEvent(WidgetEvent& event) override;

  ButtonControl& ButtonAt(Button button) { return buttons_[static_cast<std::size_t>(button)]; }
  bool IsAttached(const Widget& child) const { return child.Parent() == this; }
  const TextLabel& PathValue() const { return pathValue_; }
  const TextLabel& NameValue() const { return nameValue_; }
  const NewProjectFacts& Facts() const { return facts_; }
  bool Highlighted(Button button) const;
  bool PulseOn() const { return pulseOn_; }

  // Emitted at the end of every refresh: the panel lays itself out again.
  Signal contentChanged;
  SignalCallback refresh{this, &RefreshThunk};
  SignalCallback colors{this, &ColorsThunk};
  SignalCallback pulse{this, &PulseThunk};

 private:
  static void RefreshThunk(void* self) { static_cast<NewProjectForm*>(self)->Refresh(); }
  static void ColorsThunk(void* self) { static_cast<NewProjectForm*>(self)->UpdateColors(); }
  static void PulseThunk(void* self) { static_cast<NewProjectForm*>(self)->OnPulseTick(); }

  void DisconnectAll();
  Project* PageProject() const;
  void ReadProject();
  void ShowLines(const NewProjectLines& lines);
  void ApplyHighlights(const NewProjectHighlights& wanted);
  void SetNormalFace(Button button);
  void OnClicked(std::int32_t senderId);
  void ShowOptionMenu(Button button);
  void EditName();
  void HandOver();
  std::uint32_t Now() const;
  void Attach(Widget& child, bool attached);

  const NewProjectServices* Services() const;

  const ProjectPageEnvironment& env_;
  TextLabel nameCaption_, nameValue_, pathCaption_, pathValue_;
  std::array<TextLabel, 4> groupCaptions_;
  std::array<std::array<TextLabel, NewProjectLines::kLinesPerGroup>, 4> lines_;
  TextLabel folderCaption_;
  std::array<TextLabel, 4> folderLines_;
  std::array<ButtonControl, kButtonCount> buttons_;
  NewProjectFacts facts_;
  std::uint32_t pulseStart_ = 0;
  bool pulseOn_ = true;
  bool nameHighlight_ = true;
  NewProjectHighlights highlights_;
  std::int32_t lastRoundnessWidth_ = -1;
};
