/*
 * Holds one set of command services, which the setter replaces whole and readers see by reference.
 */
#include "editor/view/commands/editor_command_services.h"

namespace {

EditorCommandServices services;

}  // namespace

void SetEditorCommandServices(EditorCommandServices given) { services = std::move(given); }
const EditorCommandServices& GetEditorCommandServices() noexcept { return services; }
