#pragma once
// What the transport controller uses of the program around it: the
// engine, the application's tick and clock, the metronome settings, the
// object clipboard, the plug-in instance loader and the user's view of a
// running bounce. The application gives the real ones; tests give fakes.

#include <cstdint>
#include <string>

class DatabaseObject;
class ObjectClipboard;
class PlaybackEngine;
class Signal;
struct MetronomeSettings;
class ProgressTask;

class TransportHost {
 public:
  virtual ~TransportHost() = default;

  virtual PlaybackEngine& Engine() = 0;
  // The application's tick signal (none: relocations never fire).
  virtual Signal* TickSignal() = 0;
  // Milliseconds of the system clock.
  virtual std::int64_t Milliseconds() = 0;
  virtual const MetronomeSettings& Metronome() = 0;
  virtual ObjectClipboard& Clipboard() = 0;

  // The instance loader: whether it is loading, its loaded signal, loading
  // the plug-ins of the played object's project, and unloading (its
  // project reference cleared and a reload requested) when it has one.
  virtual bool LoaderBusy() = 0;
  virtual Signal* LoaderLoaded() = 0;
  virtual void LoadProjectOf(DatabaseObject* played) = 0;
  virtual void UnloadProject() = 0;

  // A running bounce: the progress goes into the task; the view handles
  // the GUI thread's pending messages for up to the time and answers
  // whether the user asked to cancel. A failure is shown to the user.
  virtual ProgressTask& BounceTask() = 0;
  virtual bool PumpMessages(std::uint32_t milliseconds) = 0;
  virtual void ShowError(const std::wstring& text) = 0;
};
