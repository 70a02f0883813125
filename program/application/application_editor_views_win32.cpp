// What the editor views use of the application: the editor profiles, the
// scroll-bar size, AutoPower and the linked edit and play cursors, the
// normal font, the appearance and heartbeat signals, and the engine's
// answers about the played and the recorded object, and the side panel
// that Tab past an editor's last pane goes to.

#include <windows.h>

#include "program/application/application.h"
#include "editor/view/editor_view_services.h"
#include "engine/playback/playback_engine.h"
#include "engine/transport/transport_controller.h"
#include "gui/widgets/widget.h"
#include "gui/windows/scrollbar_size.h"
#include "gui/windows/window_base.h"
#include "gui/windows/window_manager.h"
#include "pages/frame/project_window_frame.h"
#include "model/sequences/sequence.h"

namespace {

// Hands the editors one record of callbacks and addresses, published by a single call at the end
// of InitEditorViews. The callbacks look up settings, transport and engine each time they are
// called, so they follow later changes. The signal and font addresses are taken once, when
// InitEditorViews runs.
constexpr int kNormalFont = 2;

// Null unless the engine is playing, and null too when what it plays is not a Sequence.
const Sequence* PlayedSequence(const PlaybackEngine* engine) {
  if (engine == nullptr || !engine->IsPlaying()) return nullptr;
  return dynamic_cast<const Sequence*>(engine->PlayedObject());
}

}  // namespace

void Application::InitEditorViews() {
  EditorViewServices services;
  services.profiles = &editorProfiles_;
  services.scrollbarSizeSetting = [] { return ScrollbarSize(); };
  services.systemScrollbarSize = [] { return GetSystemMetrics(SM_CXVSCROLL); };
  services.autoPower = [this] { return general_.autoPower; };
  services.linkEditAndPlayCursor = [this] { return general_.linkEditAndPlayCursor; };
  services.inMainWindow = [](const Widget& widget) {
    WindowManager* manager = CurrentWindowManager();
    // The null test on mainWindow matters: a widget without a window casts to null, which would
    // otherwise equal a missing main window.
    return manager != nullptr && manager->mainWindow != nullptr &&
           dynamic_cast<WindowBase*>(widget.Window()) == manager->mainWindow;
  };
  // Climbs to the topmost parent, which is the widget itself when it has none. Only a
  // ProjectWindowFrame at the top yields a panel.
  services.shownSidePanel = [](const Widget& widget) -> Widget* {
    const Widget* root = &widget;
    while (root->Parent() != nullptr) root = root->Parent();
    auto* frame = dynamic_cast<ProjectWindowFrame*>(const_cast<Widget*>(root));
    return frame != nullptr ? frame->ShownSidePanel() : nullptr;
  };
  services.selectPlayTarget = [this](DatabaseObject* object) {
    if (transport_ == nullptr) return;
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    transport_->SelectPlayTarget(token, object);
  };
  services.isPlaying = [this](const Sequence& object) { return PlayedSequence(playbackEngine_.get()) == &object; };
  // Without a transport the object's own stored position answers, and no project lock is taken.
  services.playPosition = [this](const Sequence& object) {
    if (transport_ == nullptr) return object.playPosition.load(std::memory_order_relaxed);
    ProjectLockGuard token(ProjectLockGuard::Mode::Shared);
    return transport_->GetPosition(token, const_cast<Sequence*>(&object));
  };
  // Unlike isPlaying, this does not ask whether the engine is playing, so it can name an object
  // while playback is stopped.
  services.engineObject = [this] {
    return playbackEngine_ ? dynamic_cast<const Sequence*>(playbackEngine_->PlayedObject()) : nullptr;
  };
  services.recordingObject = [this] {
    return playbackEngine_ ? dynamic_cast<const Sequence*>(playbackEngine_->RecordTarget()) : nullptr;
  };
  services.normalFont = &fonts_.Get(kNormalFont);
  services.appearanceChanged = &AppearanceChanged;
  services.periodicTimer = TickSignal();
  // These signals are members of the engine, so the engine has to exist before this runs. The test
  // is made once, not on each use.
  if (playbackEngine_) {
    services.engineStateChanged = &playbackEngine_->TransportStateChanged;
    services.enginePunchChanged = &playbackEngine_->PlayedObjectChanged;
  }
  SetEditorViewServices(std::move(services));
}
