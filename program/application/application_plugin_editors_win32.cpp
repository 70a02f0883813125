// The plug-in editor windows the instance loader opens: the plug-in's own
// editor, or a host-drawn one when the plug-in has none or its mapping asks
// for the generic editor; keys the plug-in leaves go to the editor of the
// page in front of the main window.

#include "program/application/application.h"
#include "program/application/main_window.h"
#include "program/application/program_loader_services.h"
#include "program/application/window_types.h"
#include "devices/hosting/dialogs/effect_editor_factory.h"
#include "devices/hosting/hosted_device.h"
#include "devices/hosting/instances/instance_loader.h"
#include "devices/hosting/instances/instance_slot.h"
#include "editor/tracks/track_status_text.h"
#include "fxeditors/effect_editor_choice.h"
#include "fxeditors/effect_editor_services.h"
#include "model/devices/device_map.h"
#include "model/tracks/track.h"
#include "pages/frame/project_window_frame.h"
#include "pages/project/project_page.h"
#include "pages/windows/plugin_editor_window.h"

namespace {

bool UsesBuiltInEditor(const Track& track, HostedDevice& instance) {
  const DatabaseObject* map = track.GetDeviceMap();
  const bool generic = map != nullptr && map->GetType() == ObjectType::DeviceMap &&
                       static_cast<const DeviceMap*>(map)->useGenericEditor;
  return !instance.HasEditor() || generic;
}

constexpr int kSmallFont = 1;
constexpr int kNormalFont = 2;

}  // namespace

// The built-in editors' metrics, fonts, tick and instance lookup, and the
// chooser through which plug-in windows and racks make them.
void Application::InitEffectEditors() {
  EffectEditorServices& services = TheEffectEditorServices();
  services.buttonSize = metrics_.ButtonSize;
  services.buttonInset = metrics_.CornerRadius;
  services.textScale = static_cast<float>(metrics_.FontScaleFactor);
  services.normalFont = &fonts_.Get(kNormalFont);
  services.smallFont = &fonts_.Get(kSmallFont);
  services.tick = TickSignal();
  services.findInstance = [this](LockToken& token, const Track& track) -> HostedDevice* {
    return instanceLoader_ != nullptr ? instanceLoader_->FindInstance(token, track) : nullptr;
  };
  TheEffectInstanceLookup() = services.findInstance;
  TheInstanceSlotFlags() = [this](LockToken& token, const Track& track) {
    InstanceSlotFlags flags;
    const InstanceSlot* slot = instanceLoader_ != nullptr ? instanceLoader_->FindSlot(token, track) : nullptr;
    if (slot != nullptr) {
      flags.couldNotLoad = slot->missing || slot->loadFailed;
      flags.illegalAction = slot->failed || (slot->instance != nullptr && slot->instance->IsFailed());
    }
    return flags;
  };
  InstallEffectEditorChooser();
}

void Application::InitPluginEditorWindows() {
  InitEffectEditors();
  if (loaderServices_ == nullptr) return;
  PluginEditorEnvironment environment;
  environment.findInstance = [this](LockToken& token, const Track& track) -> HostedDevice* {
    return instanceLoader_ != nullptr ? instanceLoader_->FindInstance(token, track) : nullptr;
  };
  environment.keyTarget = [this]() -> EditorView* {
    ProjectWindowFrame* frame = mainWindow_ != nullptr ? mainWindow_->Frame() : nullptr;
    ProjectPage* page = frame != nullptr ? frame->CurrentPage() : nullptr;
    return page != nullptr ? page->Editor() : nullptr;
  };
  environment.appearanceChanged = &MetricsChanged;
  loaderServices_->SetEditorWindows(
      [this, environment](LockToken& token, Track& track, HostedDevice& instance, bool show) {
        PluginEditorWindow::ShowFor(GetWindowType(kPluginType), token, track, instance, show,
                                    UsesBuiltInEditor(track, instance), environment);
      },
      [](HostedDevice& instance) { PluginEditorWindow::DestroyFor(instance); });
}
