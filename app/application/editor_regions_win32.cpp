#include "app/application/editor_regions.h"

#include <windows.h>

#include "app/application/application.h"
#include "app/application/program_engine_link.h"
#include "gui/painter/painter.h"
#include "editor/view/timeline_services.h"
#include "engine/transport/transport_controller.h"
#include "regions/basic/basic_regions.h"
#include "regions/toolbar/toolbar_regions.h"
#include "regions/toolbar/toolbar_services.h"

namespace {

constexpr int kTextFont = 2;

// What the toolbar elements take: the engine link once the engine runs,
// the roundness and the text font's widths.
ToolbarServices ToolbarElementServices(Application& application) {
  ToolbarServices services;
  services.engine = [&application]() -> SurfaceEngineLink* { return application.EngineLink(); };
  services.buttonRoundness = [&application] { return application.Metrics().ButtonRoundness; };
  services.textWidth = [&application](std::wstring_view text) {
    Painter painter;
    painter.InitMemory();
    painter.SelectFont(&application.Fonts().Get(kTextFont));
    return painter.TextWidth(text.data(), text.size());
  };
  return services;
}

}  // namespace

void InstallEditorRegions(Application& application) {
  RegisterBasicRegions();
  TimelineServices services;
  services.colors = &application.Colors();
  services.texture = &application.Backgrounds().Texture();
  services.heartbeat = application.TickSignal();
  services.nowMs = [] { return static_cast<std::uint32_t>(GetTickCount()); };
  services.buttonSize = [&application] { return application.Metrics().ButtonSize; };
  services.transportPosition = [&application](LockToken& token, Sequence& object) -> std::int64_t {
    if (TransportController* transport = application.Transport()) return transport->GetDisplayPosition(token, &object);
    return object.playPosition.load();
  };
  SetTimelineServices(std::move(services));
  RegisterToolbarRegion();
  SetToolbarServices(ToolbarElementServices(application));
}
