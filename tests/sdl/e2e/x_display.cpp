// Xvfb start-up and the X requests of the window tests (see x_display.h).
#include "tests/sdl/e2e/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace grani::e2e {

namespace {

Display* D(void* d) { return static_cast<Display*>(d); }

// Windows may go away between two requests; the tests see that as "not found".
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// The number of clear bits below the mask's lowest set bit: 0xFF0000 gives 16, 0xFF gives 0. A
// zero mask gives 0 instead of shifting forever.
int ChannelShift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::Start(int width, int height, std::string& error) {
  int fds[2];
  if (::pipe(fds) != 0) {
    error = "pipe failed";
    return nullptr;
  }
  ChildProcess::Options options;
  options.quiet = true;
  // The server needs the pipe's write end under this same number, since -displayfd names it by
  // number.
  options.extraFd = fds[1];
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  std::optional<ChildProcess> child = ChildProcess::Start(
      {"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, options,
      error);
  ::close(fds[1]);
  // Our copy of the write end is closed by now, so an Xvfb that dies early shows up as end of file
  // in the loop below instead of costing the whole wait.
  if (!child) {
    ::close(fds[0]);
    return nullptr;
  }
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  // One deadline for all the reads; each round polls only for what is left of it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The number may come in pieces, so only the newline tells that it is complete: "1" could be the
  // start of "12".
  while (number.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    // The time left is tested first because a negative timeout would make poll wait without limit.
    if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) break;
    char buf[32];
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    number.append(buf, size_t(n));
  }
  ::close(fds[0]);
  if (number.find('\n') == std::string::npos) {
    error = "Xvfb did not start";
    return nullptr;
  }
  number.erase(number.find('\n'));
  return std::unique_ptr<XvfbServer>(new XvfbServer(std::move(*child), ":" + number));
}

std::unique_ptr<XDisplay> XDisplay::Open(const std::string& name, std::string& error) {
  // Xlib's default handler ends the process on an error such as BadWindow. With this one, which
  // holds for the whole process, the failed call returns zero or null and the methods below turn
  // that into nullopt.
  XSetErrorHandler(IgnoreXErrors);
  Display* d = XOpenDisplay(name.c_str());
  if (!d) {
    error = "cannot connect to X display " + name;
    return nullptr;
  }
  return std::unique_ptr<XDisplay>(new XDisplay(d));
}

XDisplay::~XDisplay() { XCloseDisplay(D(display_)); }

// Looks only at direct children of the root, and the first match wins. nullopt may just mean "not
// yet", so callers can ask again.
std::optional<XDisplay::Window> XDisplay::FindWindow(const std::string& title) {
  Display* d = D(display_);
  ::Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name) {
      // The program's name, alone or followed by its file ("viewer - spiral.pln").
      const std::string shown = name;
      // The separator is part of the prefix, so "viewer" does not match a window titled "viewer2".
      if (shown == title || shown.rfind(title + " - ", 0) == 0) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

std::optional<std::string> XDisplay::Title(Window window) {
  Display* d = D(display_);
  // The UTF-8 title (_NET_WM_NAME) where the window sets one; WM_NAME holds
  // text outside Latin-1 in another encoding.
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so at most 4096 bytes of title are read. Success alone is not
  // enough: a window without the property also gives Success, with type None.
  if (XGetWindowProperty(d, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data && type == utf8 && format == 8) {
    std::string title(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  if (data) XFree(data);
  char* name = nullptr;
  if (!XFetchName(d, window, &name) || !name) return std::nullopt;
  std::string title = name;
  XFree(name);
  return title;
}

std::optional<XDisplay::Geometry> XDisplay::GetGeometry(Window window) {
  Display* d = D(display_);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, window, &a)) return std::nullopt;
  int x = 0, y = 0;
  ::Window child = 0;
  // The attributes give a position relative to the parent window, so the window's own origin is
  // translated to the root's coordinates.
  XTranslateCoordinates(d, window, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  return Geometry{x, y, a.width, a.height};
}

std::optional<RgbImage> XDisplay::Capture(Window window) {
  Display* d = D(display_);
  const std::optional<Geometry> g = GetGeometry(window);
  if (!g || g->width <= 0 || g->height <= 0) return std::nullopt;
  // The server refuses a rectangle that is not wholly inside the window and on the screen, so a
  // window that shrank since GetGeometry or hangs over the edge gives null here.
  XImage* image = XGetImage(d, window, 0, 0, unsigned(g->width), unsigned(g->height), AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  RgbImage out;
  out.width = g->width;
  out.height = g->height;
  out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
  // With masks 0xFF0000, 0xFF00 and 0xFF, pixel 0xAA5500 comes apart as 0xAA, 0x55, 0. Channels
  // are not rescaled, so this counts on 8 bits each.
  const int rs = ChannelShift(image->red_mask), gs = ChannelShift(image->green_mask), bs = ChannelShift(image->blue_mask);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      uint8_t* o = &out.rgb[(size_t(y) * size_t(out.width) + size_t(x)) * 3];
      o[0] = uint8_t((p & image->red_mask) >> rs);
      o[1] = uint8_t((p & image->green_mask) >> gs);
      o[2] = uint8_t((p & image->blue_mask) >> bs);
    }
  XDestroyImage(image);
  return out;
}

void XDisplay::Focus(Window window) {
  XSetInputFocus(D(display_), window, RevertToPointerRoot, CurrentTime);
  // Xlib buffers requests. Without this, keys sent over another connection could reach the server
  // before the focus change.
  XSync(D(display_), False);
}

void XDisplay::RequestClose(Window window) {
  Display* d = D(display_);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server sends the event to the client that created the window. The
  // program decides how to respond, so the window may still exist on return.
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
}

// Outside the window the coordinates are negative or past its size; nullopt means the pointer is
// on another screen or the query failed.
std::optional<std::pair<int, int>> XDisplay::Pointer(Window window) {
  ::Window root = 0, child = 0;
  int rootX = 0, rootY = 0, x = 0, y = 0;
  unsigned mask = 0;
  if (!XQueryPointer(D(display_), window, &root, &child, &rootX, &rootY, &x, &y, &mask)) return std::nullopt;
  return std::pair{x, y};
}

}  // namespace grani::e2e
