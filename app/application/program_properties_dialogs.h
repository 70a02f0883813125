#pragma once
// The program's properties command of an object (windows tree): its
// dialog, and after a folder was renamed the question whether the child
// device mappings sharing its old name follow.

class ObjectRef;
class WindowBase;

// True when the dialog ended with OK; false for an object without a
// properties dialog or one that is gone.
bool EditPropertiesInProgram(const ObjectRef& root, const ObjectRef& object, WindowBase* owner);
