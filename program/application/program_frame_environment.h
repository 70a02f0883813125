#pragma once
// What a project window frame of the program reads and reaches (windows
// tree): the application's metrics, fonts and settings, its window types,
// dialogs and project commands, the shell and the engine.

class Application;
class ProgramGuideParts;
class WindowBase;
class WindowTypeFactory;
struct FrameEnvironment;

FrameEnvironment ProgramFrameEnvironment(Application& application, WindowBase& window, ProgramGuideParts* guide);

// The "Project" window type's maker; null without a living application.
WindowBase* MakeProgramProjectWindow(WindowTypeFactory& factory);
