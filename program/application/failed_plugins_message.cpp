/*
 * Builds the warning text from a header chosen by the failure count, the caller's list and fixed
 * advice.
 */
#include "program/application/failed_plugins_message.h"

namespace {

constexpr wchar_t kOnePluginHeader[] = L"A plugin has performed an illegal action";
constexpr wchar_t kPluginAdvice[] =
    L"This may have caused memory corruption in Tarvik.\n"
    L"It is recommended that you save any changes to your project as a new file\n"
    L"to avoid overwriting your original project file with potentially corrupted data.\n"
    L"Finally you should restart Tarvik to avoid further instability in your system.";

}  // namespace

std::wstring FailedPluginsMessage(const std::wstring& list, std::int32_t count) {
  std::wstring message;
  // A count of zero or less still gives a full message, but the list is ignored. A count of 3
  // starts with "3 plugins have performed illegal actions:".
  if (count <= 0)
    message = std::wstring(kOnePluginHeader) + L".\n";
  else if (count == 1)
    message = std::wstring(kOnePluginHeader) + L":\n\n" + list;
  else
    message = std::to_wstring(count) + L" plugins have performed illegal actions:\n\n" + list;
  // This newline sets the advice apart from a list that may not end in one.
  return message + L"\n" + kPluginAdvice;
}
