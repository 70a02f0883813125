#include "app/platform/platform.h"

#include "core/signals/connection.h"
#include "core/signals/signal_queue.h"
#include "core/threads/timer.h"
#include "gui/controls/theme_palette.h"
#include "gui/images/image_registry.h"

Platform::Platform(PlatformGuiMakers makers, const PlatformSystemCalls& calls) : calls_(calls) {
  calls_.suppressErrorBoxes();
  oleInitialized_ = calls_.initializeOle();
  SignalQueue::MarkEmpty();
  if (!CurrentMmSchedulerEntryPoints().Available()) SetMmSchedulerEntryPoints(calls_.resolveMmScheduler());

  timerResolution_ = ChooseTimerResolution(calls_.multimediaTimerCaps());
  calls_.beginTimerPeriod(timerResolution_);
  SetMultimediaTimerResolution(timerResolution_);

  calls_.readSystemColors();
  CurrentThemePalette().CopySystemColorsToTheme();

  imageRegistry_ = std::make_unique<ImageRegistry>();
  SetCurrentImageRegistry(imageRegistry_.get());
  if (makers.windowManager) windowManager_ = makers.windowManager();
  if (makers.dragImageState) dragImageState_ = makers.dragImageState();
}

Platform::~Platform() {
  dragImageState_.reset();
  windowManager_.reset();
  SetCurrentImageRegistry(nullptr);
  imageRegistry_.reset();
  calls_.endTimerPeriod(timerResolution_);
  SetMmSchedulerEntryPoints({});
  Connection::FreePool();
  if (oleInitialized_) calls_.uninitializeOle();
}
