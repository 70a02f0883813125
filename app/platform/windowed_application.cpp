#include "app/platform/windowed_application.h"

WindowedApplication::WindowedApplication(std::wstring_view makerFolder, std::wstring_view productFolder)
    : ApplicationBase(makerFolder, productFolder) {
  SetCurrentWindowApplication(this);
}

WindowedApplication::~WindowedApplication() {
  if (&CurrentWindowApplication() == this) SetCurrentWindowApplication(nullptr);
}
