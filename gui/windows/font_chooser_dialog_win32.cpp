#include "gui/windows/font_chooser_dialog.h"

#include <windows.h>
#include <commdlg.h>

int FontChooserDialog::RunLoop() {
  LOGFONTW font{};
  if (initialFont != nullptr) font = *initialFont;
  CHOOSEFONTW choose{};
  choose.lStructSize = sizeof choose;
  choose.hwndOwner = static_cast<HWND>(DisabledWindowHandle());
  choose.lpLogFont = &font;
  choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_FORCEFONTEXIST | CF_SCALABLEONLY;
  if (!ChooseFontW(&choose)) return 0;
  font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  faceName = font.lfFaceName;
  return 1;
}
