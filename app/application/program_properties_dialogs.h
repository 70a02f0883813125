#pragma once
// The program's properties command of an object (windows tree): its
// dialog, and after a folder was renamed the question whether the child
// device mappings sharing its old name follow; and what the property
// dialogs ask of the program.

#include <functional>
#include <optional>
#include <string>

#include "dialogs/properties/property_dialog_services.h"

class ObjectRef;
class WindowBase;

// True when the dialog ended with OK; false for an object without a
// properties dialog or one that is gone.
bool EditPropertiesInProgram(const ObjectRef& root, const ObjectRef& object, WindowBase* owner);

// The image picker given, a yes/no question before a path that reaches
// another machine or a device, and a new arrangement's default content.
PropertyDialogServices ProgramPropertyDialogServices(
    std::function<std::optional<std::wstring>(WindowBase* owner, const std::wstring& start)> chooseImage);
