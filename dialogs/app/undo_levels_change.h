#pragma once
// A new number of sequence undo levels: stored under the exclusive project
// lock, and when it is lower than before every sequence, arrangement and
// sound of the open projects loses its oldest edits beyond it.

class OpenProjectList;

void ChangeSeqUndoLevels(OpenProjectList& projects, int levels);
