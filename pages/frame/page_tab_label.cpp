/*
 * Cuts one trailing " Tab" off a catalogue text: "Browser Tab" becomes "Browser", while " Tab"
 * alone stays whole.
 */
#include "pages/frame/page_tab_label.h"

#include <string_view>

#include "core/catalogue/text_catalogue.h"

std::wstring PageTabLabel(std::uint32_t tabId) {
  std::wstring text = GetText(tabId);
  constexpr std::wstring_view kSuffix = L" Tab";
  if (text.size() > kSuffix.size() && text.compare(text.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0)
    text.resize(text.size() - kSuffix.size());
  return text;
}
