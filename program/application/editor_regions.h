#pragma once
// The editor's region kinds as the program offers them: the panes and
// dialogs of the kinds that exist registered with the editor view's
// factories, and what the timeline panes take from the application (its
// colours, texture, heartbeat, button size and the transport's position).

class Application;

void InstallEditorRegions(Application& application);
