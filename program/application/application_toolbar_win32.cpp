// What the editors' toolbar elements take from the application: the engine
// link once the engine runs, the button roundness, the text font's widths
// and the transport settings their menus show and switch and whether any
// interface is set up to be heard, and for the edit menu the clipboard and
// whether it lists the tools.

#include "program/application/application.h"
#include "program/application/program_engine_link.h"
#include "program/application/program_page_services.h"
#include "program/application/program_preferences_dialog.h"
#include "program/application/program_engine_devices.h"
#include "core/project_lock.h"
#include "dialogs/properties/pane_dialog_hooks.h"
#include "devices/surfaces/control_surface_manager.h"
#include "engine/cycle/audio_engine.h"
#include "engine/playback/playback_engine.h"
#include "gui/hints/hint_text_metrics.h"
#include "gui/painter/painter.h"
#include "gui/widgets/widget.h"
#include "gui/windows/window_base.h"
#include "gui/windows/message_dialog.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr int kTextFont = 2;

// A warning with Yes and No over the widget's window.
bool ConfirmOver(Widget& owner, const std::wstring& question) {
  MessageDialog dialog;
  dialog.SetText(question);
  dialog.AddButton(IDYES, false, false);
  dialog.AddButton(IDNO, true, true);
  dialog.SetSystemIcon(IDI_WARNING);
  return RunModalDialog(dialog, dynamic_cast<WindowBase*>(owner.Window())) == IDYES;
}

}  // namespace

// The loads on the engine's system millisecond clock; the render load is
// measured on the monotonic clock and moved over.
bool Application::ReadEngineActivity(EngineActivity& activity) {
  if (!playbackEngine_ || !engineLink_) return false;
  const std::int64_t nowMs = playbackEngine_->SystemMilliseconds();
  activity.nowMs = nowMs;
  activity.mixLoad = engineLink_->ProcessorLoad();
  // The audio engine is replaced when the devices are opened again: it is
  // read while the lock keeps that out, else its last time is kept.
  if (const ProjectLock::OwnedGuard hold = ProjectLock::Global().TryLockExclusive()) {
    const AudioEngine* audio = playbackEngine_->Core().GetAudioEngine();
    lastMixOverloadMs_ = audio != nullptr ? audio->LastOverloadMs() : 0;
  }
  activity.mixOverloadMs = lastMixOverloadMs_;
  double fileLoad = 0.0;
  std::uint32_t measuredMs = 0;
  if (engineLink_->LoadPeak(fileLoad, measuredMs)) {
    activity.fileLoad = fileLoad;
    activity.fileLoadMs = nowMs - (std::int64_t(engineLink_->Milliseconds()) - std::int64_t(measuredMs));
  }
  activity.nowUs = playbackEngine_->Now();
  if (engineDevices_) {
    activity.midiInputUs = engineDevices_->InputThread().LastInputActivity();
    activity.midiOutputUs = engineDevices_->InputThread().LastOutputActivity();
  }
  return true;
}

void Application::InitToolbarElements() {
  ToolbarServices services;
  services.engine = [this]() -> SurfaceEngineLink* { return engineLink_.get(); };
  services.buttonRoundness = [this] { return metrics_.ButtonRoundness; };
  services.textWidth = [this](std::wstring_view text) {
    Painter painter;
    painter.InitMemory();
    painter.SelectFont(&fonts_.Get(kTextFont));
    return painter.TextWidth(text.data(), text.size());
  };
  services.textHeight = [this] { return LineHeightOf(&fonts_.Get(kTextFont)); };
  services.textFont = &fonts_.Get(kTextFont);
  services.transportSwitch = [this](TransportSwitch which) {
    switch (which) {
      case TransportSwitch::kAutoPower: return general_.autoPower;
      case TransportSwitch::kStopPlayAtEnd: return preferences_.stopPlayAtEnd;
      case TransportSwitch::kDisableRecordAtStop: return preferences_.disableRecordAtStop;
      case TransportSwitch::kRollBack: return metronome_.rollBack;
    }
    return false;
  };
  services.flipTransportSwitch = [this](TransportSwitch which) {
    switch (which) {
      case TransportSwitch::kAutoPower: general_.autoPower = !general_.autoPower; return;
      case TransportSwitch::kRollBack: metronome_.rollBack = !metronome_.rollBack; return;
      case TransportSwitch::kStopPlayAtEnd: preferences_.stopPlayAtEnd = !preferences_.stopPlayAtEnd; break;
      case TransportSwitch::kDisableRecordAtStop:
        preferences_.disableRecordAtStop = !preferences_.disableRecordAtStop;
        break;
    }
    // The engine plays by the preferences it was given last.
    if (playbackEngine_) playbackEngine_->PostSettings(preferences_, metronome_);
  };
  services.noInterfaces = [this] {
    return interfaces_.midiInputs.empty() && interfaces_.midiOutputs.empty() && interfaces_.audioInterfaces.empty();
  };
  services.openPreferences = [this](bool metronome) {
    ShowProgramPreferences(*this, nullptr, metronome ? PreferencesStart::kMetronome : PreferencesStart::kPlayRecord);
  };
  services.rollBack = [this] { return RollBackLength{metronome_.rollBackBars, metronome_.rollBackBeats}; };
  services.clipboard = [this]() -> const ObjectClipboard* { return clipboard_.get(); };
  services.toolMenus = [this] { return general_.toolMenus; };
  services.fileMenuFacts = &ProgramFileMenuFacts(*this);
  services.controlSurfacePresent = [this] { return controlSurfaces_ != nullptr && controlSurfaces_->SurfaceCount() > 0; };
  services.confirm = ConfirmOver;
  services.engineActivity = [this](EngineActivity& activity) { return ReadEngineActivity(activity); };
  services.editTrackTags = [](Widget& owner, Arrangement& arrangement, int startTag) {
    if (const auto& edit = ThePaneDialogHooks().editTrackTags)
      edit(arrangement, startTag, dynamic_cast<WindowBase*>(owner.Window()));
  };
  SetToolbarServices(std::move(services));
}
