#pragma once
// The Notes pane's Note Map dialog in the program (windows tree): built on
// the pane's track and edited object under the shared lock, run modally
// over the pane once the lock is released, its files chosen with the note
// map pickers and its write errors queued for the user.

class Application;

void InstallNoteMapDialogRunner(Application& application);
