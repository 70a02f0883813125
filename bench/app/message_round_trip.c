/* For the large-open benchmark: how soon the program's GUI thread answers
 * while it opens a project. Runs in the program's Wine prefix, waits for a
 * visible top-level window whose title starts with PREFIX, then sends it
 * WM_NULL every 10 ms (SendMessageTimeout: the call returns once the
 * window's thread took the message from its queue and answered it) and
 * prints one line per message: the milliseconds since the first message
 * and the round trip in milliseconds. It stops when the file STOP exists,
 * the window is gone or a round trip times out (10 s).
 *
 *   message_round_trip.exe PREFIX STOP
 *
 * Built by large_open_bench.py with x86_64-w64-mingw32-gcc.
 */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

static const wchar_t *wanted_prefix;
static HWND found;

static BOOL CALLBACK take_window(HWND window, LPARAM unused) {
  wchar_t title[256];
  (void)unused;
  if (!IsWindowVisible(window) || GetWindowTextW(window, title, 256) <= 0) return TRUE;
  if (wcsncmp(title, wanted_prefix, wcslen(wanted_prefix)) != 0) return TRUE;
  found = window;
  return FALSE;
}

static double now_ms(LARGE_INTEGER frequency) {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return (double)counter.QuadPart * 1000.0 / (double)frequency.QuadPart;
}

int wmain(int argc, wchar_t **argv) {
  LARGE_INTEGER frequency;
  double start, before, after;
  DWORD_PTR answer;
  if (argc != 3) {
    fputs("usage: message_round_trip PREFIX STOP\n", stderr);
    return 2;
  }
  wanted_prefix = argv[1];
  for (int waited = 0; found == NULL; waited += 50) {
    if (waited > 60000) return 1;
    EnumWindows(take_window, 0);
    if (found == NULL) Sleep(50);
  }
  QueryPerformanceFrequency(&frequency);
  start = now_ms(frequency);
  while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES && IsWindow(found)) {
    before = now_ms(frequency);
    if (!SendMessageTimeoutW(found, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &answer)) break;
    after = now_ms(frequency);
    printf("%.1f %.3f\n", before - start, after - before);
    fflush(stdout);
    Sleep(10);
  }
  return 0;
}
