// Watches a program start from outside, on the X server: starts it, finds its window by
// title, and reports in milliseconds from the moment before exec
//   - when the window became viewable,
//   - when a 64 × 64 patch near the bottom centre of the window first showed pure white
//     (the first white frame: the bottom of the client area, below any menu bar),
//   - when the window's picture last changed before it stayed the same for `still` ms
//     (for the game: the title fully shown).
// Then it leaves the program running and prints its process id, so that a script can go
// on measuring it.
//   tobimeku_frame_probe <window title> <still ms> <program> [arguments...]
// Output, one line: <pid> <viewable ms> <white ms> <still ms>  (-1 for what never came).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string TitleOf(Display* display, Window window) {
  static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  return title;
}

Window FindByTitle(Display* display, Window root, const std::string& title) {
  Window parent, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
  Window found = 0;
  for (unsigned int i = 0; i < count && !found; ++i) {
    if (TitleOf(display, children[i]) == title) found = children[i];
    if (!found) found = FindByTitle(display, children[i], title);
  }
  if (children) XFree(children);
  return found;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <window title> <still ms> <program> [arguments...]\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  const double stillMs = std::atof(argv[2]);
  // A busy server now and then refuses a connection for a moment.
  Display* display = XOpenDisplay(nullptr);
  for (int attempt = 0; !display && attempt < 50; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    display = XOpenDisplay(nullptr);
  }
  if (!display) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The program's own output goes to the probe's error stream: whoever reads the probe's
    // one line must not wait for the program to close it.
    dup2(2, 1);
    execv(argv[3], argv + 3);
    _exit(127);
  }

  double viewable = -1, white = -1, lastChange = -1;
  Window window = 0;
  int width = 0, height = 0;
  std::size_t lastHash = 0;
  while (MsSince(start) < 30000) {
    if (!window) {
      window = FindByTitle(display, DefaultRootWindow(display), title);
      if (!window) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) break;
    if (attributes.map_state != IsViewable) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (viewable < 0) viewable = MsSince(start);
    width = attributes.width;
    height = attributes.height;
    if (white < 0) {
      // Only the patch, and often: the first white frame is what is timed to the ms.
      const int x = width / 2 - 32, y = height - 80;
      XImage* patch =
          x >= 0 && y >= 0 ? XGetImage(display, window, x, y, 64, 64, AllPlanes, ZPixmap) : nullptr;
      bool allWhite = patch != nullptr;
      for (int py = 0; allWhite && py < 64; ++py) {
        for (int px = 0; allWhite && px < 64; ++px) {
          allWhite = (XGetPixel(patch, px, py) & 0xFFFFFF) == 0xFFFFFF;
        }
      }
      if (patch) XDestroyImage(patch);
      if (allWhite) white = lastChange = MsSince(start);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    XImage* image = XGetImage(display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (image) {
      const std::size_t hash = std::hash<std::string_view>{}(
          std::string_view(image->data, std::size_t(image->bytes_per_line) * image->height));
      if (hash != lastHash) {
        lastHash = hash;
        lastChange = MsSince(start);
      }
      XDestroyImage(image);
    }
    if (MsSince(start) - lastChange >= stillMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::printf("%d %.0f %.0f %.0f\n", int(pid), viewable, white, white < 0 ? -1 : lastChange);
  XCloseDisplay(display);
  return 0;
}
