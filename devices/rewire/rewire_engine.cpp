/*
 * Manages the life of the ReWire engine library and its table of entry points. Open loads the DLL,
 * or takes the table given at construction, resolves the calls and then asks the engine itself to
 * open. Only a successful answer sets loaded_; the failure paths after loading free the library
 * and empty the table. Close undoes this in reverse, so calls through Calls() belong between a
 * successful Open and a successful Close.
 */
#include "devices/rewire/rewire_engine.h"

#include <cstdlib>
#include <utility>

#include "core/text/utf8.h"

namespace {

template <typename Fn>
bool ResolveOne(const PluginLibrary& library, const char* name, Fn& slot) {
  slot = reinterpret_cast<Fn>(library.Symbol(name));
  return slot != nullptr;
}

bool Complete(const ReWireEntryPoints& e) {
  return e.open && e.isCloseOk && e.close && e.getDeviceCount && e.getDeviceInfo && e.openDevice &&
         e.isCloseDeviceOk && e.closeDevice && e.driveAudio && e.idle && e.launchPanelApp && e.isPanelAppLaunched &&
         e.quitPanelApp && e.getEventInfo && e.getEventBusInfo && e.getEventChannelInfo && e.getControllerInfo &&
         e.setAudioInfo;
}

}  // namespace

ReWireEngine::ReWireEngine(std::wstring path) : path_(std::move(path)) {}

ReWireEngine::ReWireEngine(const ReWireEntryPoints& entryPoints) : inMemory_(true), given_(entryPoints) {}

bool ReWireEngine::Resolve() {
  // A given table skips the library but must pass the same test: one empty entry makes Resolve
  // fail, as a missing symbol does.
  if (inMemory_) {
    calls_ = given_;
    return Complete(calls_);
  }
  ReWireEntryPoints& e = calls_;
  const PluginLibrary& l = library_;
  // In the lines below the lookup stands before && ok, so it still runs after an earlier miss and
  // each slot is written.
  bool ok = ResolveOne(l, "RWM2OpenImp", e.open);
  ok = ResolveOne(l, "RWM2IsCloseOKImp", e.isCloseOk) && ok;
  ok = ResolveOne(l, "RWM2CloseImp", e.close) && ok;
  ok = ResolveOne(l, "RWM2GetDeviceCountImp", e.getDeviceCount) && ok;
  ok = ResolveOne(l, "RWM2GetDeviceInfoImp", e.getDeviceInfo) && ok;
  ok = ResolveOne(l, "RWM2OpenDeviceImp", e.openDevice) && ok;
  ok = ResolveOne(l, "RWM2IsCloseDeviceOKImp", e.isCloseDeviceOk) && ok;
  ok = ResolveOne(l, "RWM2CloseDeviceImp", e.closeDevice) && ok;
  ok = ResolveOne(l, "RWM2DriveAudioImp", e.driveAudio) && ok;
  ok = ResolveOne(l, "RWM2IdleImp", e.idle) && ok;
  ok = ResolveOne(l, "RWM2LaunchPanelAppImp", e.launchPanelApp) && ok;
  ok = ResolveOne(l, "RWM2IsPanelAppLaunchedImp", e.isPanelAppLaunched) && ok;
  ok = ResolveOne(l, "RWM2QuitPanelAppImp", e.quitPanelApp) && ok;
  ok = ResolveOne(l, "RWM2GetEventInfoImp", e.getEventInfo) && ok;
  ok = ResolveOne(l, "RWM2GetEventBusInfoImp", e.getEventBusInfo) && ok;
  ok = ResolveOne(l, "RWM2GetEventChannelInfoImp", e.getEventChannelInfo) && ok;
  ok = ResolveOne(l, "RWM2GetControllerInfoImp", e.getControllerInfo) && ok;
  ok = ResolveOne(l, "RWM2SetAudioInfoImp", e.setAudioInfo) && ok;
  return ok;
}

ReWireResult ReWireEngine::Open(const ReWireOpenInfo& info) {
  // A second Open answers success without passing info on; new audio settings need the
  // setAudioInfo entry point.
  if (loaded_) return kReWireOk;
  if (!inMemory_) {
    if (path_.empty() || !PluginFileExists(path_)) return kReWireDllNotFound;
    if (!library_.Load(path_)) return kReWireUnableToLoadDll;
  }
  if (!Resolve()) {
    library_.Free();
    // Cleared together with the library, since the pointers would otherwise lead into an unloaded
    // DLL.
    calls_ = ReWireEntryPoints();
    return kReWireDllTooOld;
  }
  const ReWireResult answer = calls_.open(&info);
  if (answer != kReWireOk) {
    library_.Free();
    calls_ = ReWireEntryPoints();
    return answer;
  }
  loaded_ = true;
  return answer;
}

ReWireResult ReWireEngine::Close() {
  if (!loaded_) return kReWireOk;
  const ReWireResult answer = calls_.close();
  // When the engine refuses to close, the library and table stay in place, so the engine remains
  // usable and Close can be tried again.
  if (answer == kReWireOk) {
    loaded_ = false;
    calls_ = ReWireEntryPoints();
    library_.Free();
  }
  return answer;
}

std::wstring DefaultReWireEnginePath() {
#ifdef _WIN32
  // The wide form: the narrow one is in the system's code page, not UTF-8.
  const wchar_t* common = _wgetenv(L"CommonProgramFiles");
  // An empty path makes Open answer kReWireDllNotFound, the same as a missing file.
  if (common == nullptr || *common == 0) return std::wstring();
  return std::wstring(common) + L"\\ReWire\\ReWire.dll";
#else
  const char* common = std::getenv("CommonProgramFiles");
  if (common == nullptr || *common == 0) return std::wstring();
  return FromUtf8(common) + L"\\ReWire\\ReWire.dll";
#endif
}
