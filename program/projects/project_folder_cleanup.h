#pragma once
// What a successful save of a project removes from its folder: the
// temporary files a cut-short save left beside the project's sound files,
// and the files recording made for takes whose sounds are gone from the
// project and from every undo history (a take that an undo or a redo can
// still bring back keeps its file).

class ObjectRef;

void TidyProjectFolder(const ObjectRef& project);
