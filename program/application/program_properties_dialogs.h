#pragma once
// The program's properties command of an object (windows tree): its
// dialog, and after a folder was renamed the question whether the child
// device mappings sharing its old name follow; and what the property
// dialogs ask of the program.

#include <functional>

#include "dialogs/properties/property_dialog_services.h"

class FileDialogPreset;
struct InterfaceSettings;
class ObjectRef;
class WindowBase;

// True when the dialog ended with OK; false for an object without a
// properties dialog or one that is gone.
bool EditPropertiesInProgram(const ObjectRef& root, const ObjectRef& object, WindowBase* owner);

// The image, preset, sound and plug-in file pickers of the program's file
// dialogs (asked for when a dialog needs them), a yes/no question before a
// path that reaches another machine or a device, an error message, a new
// arrangement's default content, and the MIDI ports of the interface
// settings with the system's MIDI devices.
PropertyDialogServices ProgramPropertyDialogServices(const std::function<FileDialogPreset&()>& files,
                                                     const std::function<const InterfaceSettings&()>& interfaces);
