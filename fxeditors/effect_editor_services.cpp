/*
 * Keeps one shared set of services, built with its defaults on first use.
 */
#include "fxeditors/effect_editor_services.h"

EffectEditorServices& TheEffectEditorServices() {
  static EffectEditorServices services;
  return services;
}
