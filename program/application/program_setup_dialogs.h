#pragma once
// The setup dialogs the project window frame's Setup menu opens, over the
// program's application.

class Application;
class WindowBase;

// Runs the dialog of a Setup menu command (frame_command_ids.h) over the
// owner; commands without a dialog here do nothing.
void ShowProgramSetupDialog(Application& app, WindowBase& owner, int commandId);

// The Interfaces dialog opened on its MIDI I/O page (the new-project
// panel's "Configure MIDI").
void ShowProgramMidiInterfaces(Application& app, WindowBase& owner);
