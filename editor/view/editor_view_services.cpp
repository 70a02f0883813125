/*
 * Holds the one set of services that the whole program shares, empty until the setter replaces it.
 */
#include "editor/view/editor_view_services.h"

#include <utility>

namespace {
EditorViewServices services;
}  // namespace

void SetEditorViewServices(EditorViewServices given) { services = std::move(given); }

const EditorViewServices& GetEditorViewServices() noexcept { return services; }
