/* For the start-up benchmark: waits until a top-level X window with the
 * given name is viewable, or asks it to close (WM_DELETE_WINDOW), as a
 * window manager would, or waits until a window manager runs on the display.
 *
 *   x_window_probe wait NAME TIMEOUT_MS   exit 0 once shown, 1 on time-out
 *   x_window_probe close NAME             exit 0 when a window was asked
 *   x_window_probe wm TIMEOUT_MS          exit 0 once a window manager runs
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static Window find_named(Display *display, Window parent, const char *name, int viewable_only) {
  Window root_return, parent_return, *children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) return 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    char *window_name = NULL;
    if (XFetchName(display, children[i], &window_name) && window_name != NULL) {
      if (strcmp(window_name, name) == 0) {
        XWindowAttributes attributes;
        if (!viewable_only || (XGetWindowAttributes(display, children[i], &attributes) &&
                               attributes.map_state == IsViewable))
          found = children[i];
      }
      XFree(window_name);
    }
    if (!found) found = find_named(display, children[i], name, viewable_only);
  }
  if (children) XFree(children);
  return found;
}

/* Windows come and go while the tree is walked: a vanished one is skipped. */
static int ignore_error(Display *display, XErrorEvent *error) {
  (void)display;
  (void)error;
  return 0;
}

/* Only one client may redirect the root window's structure requests: the
 * window manager. Asking for it fails with BadAccess while one runs. */
static int redirect_refused;

static int note_refusal(Display *display, XErrorEvent *error) {
  (void)display;
  if (error->error_code == BadAccess) redirect_refused = 1;
  return 0;
}

static int window_manager_runs(Display *display) {
  redirect_refused = 0;
  XErrorHandler previous = XSetErrorHandler(note_refusal);
  XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
  XSync(display, False);
  XSelectInput(display, DefaultRootWindow(display), NoEventMask);
  XSync(display, False);
  XSetErrorHandler(previous);
  return redirect_refused;
}

static long now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  Display *display = XOpenDisplay(NULL);
  if (display == NULL) return 2;
  XSetErrorHandler(ignore_error);
  int status = 1;
  if (strcmp(argv[1], "wait") == 0 && argc == 4) {
    const long deadline = now_ms() + atol(argv[3]);
    while (now_ms() < deadline) {
      if (find_named(display, DefaultRootWindow(display), argv[2], 1)) {
        status = 0;
        break;
      }
      struct timespec pause = {0, 5000000};
      nanosleep(&pause, NULL);
    }
  } else if (strcmp(argv[1], "wm") == 0) {
    const long deadline = now_ms() + atol(argv[2]);
    while (now_ms() < deadline) {
      if (window_manager_runs(display)) {
        status = 0;
        break;
      }
      struct timespec pause = {0, 20000000};
      nanosleep(&pause, NULL);
    }
  } else if (strcmp(argv[1], "close") == 0) {
    Window window = find_named(display, DefaultRootWindow(display), argv[2], 1);
    if (window) {
      XEvent event;
      memset(&event, 0, sizeof event);
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
      event.xclient.data.l[1] = CurrentTime;
      XSendEvent(display, window, False, NoEventMask, &event);
      XFlush(display);
      status = 0;
    }
  }
  XCloseDisplay(display);
  return status;
}
