/*
 * Keeps one shared service table, built at the first call.
 */
#include "dialogs/properties/property_dialog_services.h"

PropertyDialogServices& ThePropertyDialogServices() noexcept {
  static PropertyDialogServices services;
  return services;
}
