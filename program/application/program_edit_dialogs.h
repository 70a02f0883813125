#pragma once
// The editors' adjust dialogs in the program (windows tree): the command
// id's dialog built on the editor's edited object under the shared lock,
// run modally over the editor's window once the lock is released. The
// dialogs perform their edits themselves.

class EditorView;

void RunEditDialogInProgram(EditorView& view, int command);
