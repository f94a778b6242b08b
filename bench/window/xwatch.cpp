// xwatch: watches a program's window from outside, through the X server, for
// the window measurements (scripts/bench/window.sh). It never touches the
// program: it reads back the window's pixels as the server holds them.
//   xwatch startup TITLE TIMEOUT_S -- PROGRAM [ARGUMENT...]
//     starts PROGRAM, prints its pid, then the time from the exec to the
//     first picture: the first time the window titled TITLE shows a pixel
//     that is not black (the backend shows black until graphics open). The
//     program is left running.
//   xwatch frames TITLE SECONDS
//     reads the window back as fast as the server answers for SECONDS and
//     counts the pictures: how often its pixels changed, a second, with the
//     shortest and the median gap between changes and the number of reads.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A viewable top-level window (a direct child of the root: no window manager
// runs under Xvfb) whose name is `title`.
Window FindWindow(Display* d, const char* title) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return 0;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    char* name = nullptr;
    if (XFetchName(d, children[i], &name) && name) {
      // The program's name, alone or followed by the file it has open.
      const size_t n = std::strlen(title);
      if (std::strncmp(name, title, n) == 0 && (name[n] == '\0' || name[n] == ' ')) found = children[i];
      XFree(name);
    }
  }
  if (children) XFree(children);
  return found;
}

// Ignores the errors of reading a window that is going or changing size.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// The window's pixels now (empty when it cannot be read).
std::vector<uint32_t> Capture(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return {};
  XImage* image = XGetImage(d, w, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
  if (!image) return {};
  std::vector<uint32_t> out(size_t(a.width) * size_t(a.height));
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) out[size_t(y) * size_t(a.width) + size_t(x)] = uint32_t(XGetPixel(image, x, y));
  XDestroyImage(image);
  return out;
}

bool AnyLit(const std::vector<uint32_t>& pixels) {
  return std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0; });
}

int Startup(Display* d, const char* title, double timeoutS, char** command) {
  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid < 0) return std::perror("fork"), 1;
  if (pid == 0) {
    execvp(command[0], command);
    std::perror(command[0]);
    _exit(127);
  }
  std::printf("pid %d\n", int(pid));
  std::fflush(stdout);
  Window w = 0;
  while (MsSince(start) < timeoutS * 1000) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      std::fprintf(stderr, "the program ended before showing a picture\n");
      return 1;
    }
    if (!w) w = FindWindow(d, title);
    if (w && AnyLit(Capture(d, w))) {
      std::printf("first picture %.1f ms\n", MsSince(start));
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::fprintf(stderr, "no picture within %.0f s\n", timeoutS);
  kill(pid, SIGTERM);
  return 1;
}

int Frames(Display* d, const char* title, double seconds) {
  const Window w = FindWindow(d, title);
  if (!w) return std::fprintf(stderr, "no window %s\n", title), 1;
  std::vector<uint32_t> last = Capture(d, w);
  std::vector<double> changes;
  long reads = 0;
  const Clock::time_point start = Clock::now();
  while (MsSince(start) < seconds * 1000) {
    std::vector<uint32_t> now = Capture(d, w);
    ++reads;
    if (now != last) {
      changes.push_back(MsSince(start));
      last = std::move(now);
    }
  }
  std::vector<double> gaps;
  for (size_t i = 1; i < changes.size(); ++i) gaps.push_back(changes[i] - changes[i - 1]);
  std::sort(gaps.begin(), gaps.end());
  std::printf("%.1f pictures a second (%zu in %.0f s); gap shortest %.1f ms, median %.1f ms; %.0f reads a second\n",
              double(changes.size()) / seconds, changes.size(), seconds, gaps.empty() ? 0.0 : gaps.front(),
              gaps.empty() ? 0.0 : gaps[gaps.size() / 2], double(reads) / seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool startup = argc >= 6 && std::strcmp(argv[1], "startup") == 0 && std::strcmp(argv[4], "--") == 0;
  const bool frames = argc == 4 && std::strcmp(argv[1], "frames") == 0;
  if (!startup && !frames) {
    std::fprintf(stderr,
                 "usage: xwatch startup TITLE TIMEOUT_S -- PROGRAM [ARGUMENT...]\n"
                 "       xwatch frames TITLE SECONDS\n");
    return 2;
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) return std::fprintf(stderr, "cannot open the display\n"), 1;
  XSetErrorHandler(IgnoreErrors);
  const int status = startup ? Startup(d, argv[2], std::atof(argv[3]), argv + 5) : Frames(d, argv[2], std::atof(argv[3]));
  XCloseDisplay(d);
  return status;
}
