/*
 * Switches a receiver between following and silence; hiding disconnects before it cancels, since a
 * call queued between the two would otherwise stay pending.
 */
#include "fxeditors/edited_parameters_follower.h"

#include "core/signals/signal.h"
#include "devices/hosting/dialogs/effect_editor.h"
#include "devices/hosting/hosted_device.h"

HostedDevice* FollowEditedParameters(EffectEditor& editor, SignalCallback& receiver, bool shown) {
  if (!shown) {
    receiver.DisconnectFromAll();
    receiver.CancelPending();
    return nullptr;
  }
  HostedDevice* instance = editor.Instance();
  if (instance != nullptr) receiver.ConnectTo(instance->ParameterEdited);
  return instance;
}
