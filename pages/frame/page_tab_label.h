#pragma once
// The name of a side page (Inspector, Browser, Help) on its tab and on its
// floating window: the catalogue's text of the tab, which names it a tab
// for the help pages, without that word.

#include <cstdint>
#include <string>

std::wstring PageTabLabel(std::uint32_t tabId);
