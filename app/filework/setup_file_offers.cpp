#include "app/filework/setup_file_offers.h"

#include "core/setup/ini_file.h"

namespace {

constexpr wchar_t kApplicationName[] = L"Tarvik";

}  // namespace

SetupFileOffers::SetupFileOffers() { idleStep_.SetPriority(0); }

void SetupFileOffers::Add(const std::wstring& path) {
  IniFile setup(path);
  if (!setup.IsSetupFileOf(kApplicationName)) return;
  pending_.push_back(path);
  idleStep_.Post();
}

void SetupFileOffers::OfferPending() {
  std::vector<std::wstring> offered;
  offered.swap(pending_);
  for (const std::wstring& path : offered) {
    IniFile setup(path);
    if (!setup.IsSetupFileOf(kApplicationName)) continue;
    if (!confirm || !confirm(path)) continue;
    if (apply) apply(setup);
    setup.DiscardChanges();
  }
}
