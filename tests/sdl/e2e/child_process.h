// Programs the window tests start: the X server, the program under test,
// xdotool and playback. Output can go to a file; waiting has a time limit.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace grani::e2e {

class ChildProcess {
 public:
  struct Options {
    std::filesystem::path workDir;           // empty: the current one
    std::optional<std::filesystem::path> output;  // stdout and stderr to this file
    bool quiet = false;                      // stdout and stderr to /dev/null
    int extraFd = -1;                        // kept open in the child (Xvfb's -displayfd)
  };

  // Starts argv[0] (looked up in PATH); null with the reason in `error`.
  static std::optional<ChildProcess> Start(const std::vector<std::string>& argv, const Options& options,
                                           std::string& error);
  ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_), status_(other.status_) { other.pid_ = -1; }
  ChildProcess& operator=(ChildProcess&&) = delete;
  ~ChildProcess();  // ends it (SIGTERM, then SIGKILL) if still running

  // The exit status once it has ended, within `limit`; a signal gives 128 + n.
  std::optional<int> Wait(std::chrono::milliseconds limit);
  bool Running();
  void Terminate();

 private:
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a program to its end (at most `limit`); its exit status, or nullopt
// when it could not start or ran too long (then it is ended).
std::optional<int> RunToEnd(const std::vector<std::string>& argv, const ChildProcess::Options& options,
                            std::chrono::milliseconds limit, std::string& error);

// The program's full path when PATH has it.
std::optional<std::filesystem::path> FindInPath(const std::string& program);

}  // namespace grani::e2e
