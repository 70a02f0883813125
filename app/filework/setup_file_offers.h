#pragma once
// Setup files of the program dropped onto a project's object list. The
// drop runs inside an exclusive hold of the project lock, where no modal
// dialog may run, so a dropped file is only noted there; the user is asked
// later, from the GUI thread's idle step with no hold of the lock, whether
// its settings are to be applied. A setup file of this program is applied
// only when the user agrees, and the dropped file itself is never written.
// GUI thread only.

#include <functional>
#include <string>
#include <vector>

#include "core/signals/signal.h"

class IniFile;

class SetupFileOffers {
 public:
  SetupFileOffers();
  SetupFileOffers(const SetupFileOffers&) = delete;
  SetupFileOffers& operator=(const SetupFileOffers&) = delete;

  // Asks the user whether the setup file is to be applied.
  std::function<bool(const std::wstring& path)> confirm;
  // Loads the settings and the window layout stored in the setup file.
  std::function<void(IniFile& setup)> apply;

  // Notes path when it is a setup file of this program; the offer is made
  // from the next idle step. Fine inside a hold of the lock.
  void Add(const std::wstring& path);
  // The idle step's work: offers every noted file, oldest first, each read
  // again as it is now.
  void OfferPending();

 private:
  static void OfferPendingThunk(void* self) { static_cast<SetupFileOffers*>(self)->OfferPending(); }

  std::vector<std::wstring> pending_;
  SignalCallback idleStep_{this, &OfferPendingThunk};
};
