#include <windows.h>

// The program's entry point. The application object and its message loop
// arrive with the application layer; until then the program starts and ends.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int showCommand) {
  return 0;
}
