// Starting, waiting for and ending child processes (see child_process.h).
#include "tests/sdl/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace grani::e2e {

// Start forks and execs a program in its own process group, and the ChildProcess it returns holds
// that pid. Wait is where the child is reaped: it stores the exit status in status_, which
// Terminate and the destructor test first, so a reaped pid is not signalled again. Once the fork
// has succeeded, a failed chdir or exec shows up as exit status 126 or 127, not in `error`.
std::optional<ChildProcess> ChildProcess::Start(const std::vector<std::string>& argv, const Options& options,
                                                std::string& error) {
  if (argv.empty()) {
    error = "nothing to start";
    return std::nullopt;
  }
  int outFd = -1;
  if (options.output) {
    outFd = ::open(options.output->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  } else if (options.quiet) {
    outFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  }
  // Built before the fork, so the child allocates nothing here before its exec. The pointers
  // borrow argv's strings.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    if (outFd >= 0) ::close(outFd);
    return std::nullopt;
  }
  if (pid == 0) {
    ::setpgid(0, 0);  // its own group, so ending it ends what it started
    if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0) _exit(126);
    if (outFd >= 0) {
      ::dup2(outFd, 1);
      ::dup2(outFd, 2);
    }
    // Zero clears FD_CLOEXEC, which would otherwise close extraFd at the exec.
    if (options.extraFd >= 0) ::fcntl(options.extraFd, F_SETFD, 0);
    ::execvp(args[0], args.data());
    // _exit, unlike exit, leaves alone the atexit handlers and unflushed stdio buffers copied from
    // the parent.
    _exit(127);
  }
  ::setpgid(pid, pid);  // as the child does, whichever runs first
  if (outFd >= 0) ::close(outFd);
  return ChildProcess(pid);
}

ChildProcess::~ChildProcess() {
  if (pid_ < 0 || status_) return;
  Terminate();
}

void ChildProcess::Terminate() {
  if (pid_ < 0 || status_) return;
  // A negative pid signals the whole group; the child alone is the fallback when that fails.
  if (::kill(-pid_, SIGTERM) != 0) ::kill(pid_, SIGTERM);
  if (!Wait(std::chrono::milliseconds(3000))) {
    if (::kill(-pid_, SIGKILL) != 0) ::kill(pid_, SIGKILL);
    Wait(std::chrono::milliseconds(3000));
  }
}

bool ChildProcess::Running() { return pid_ >= 0 && !Wait(std::chrono::milliseconds(0)); }

std::optional<int> ChildProcess::Wait(std::chrono::milliseconds limit) {
  if (status_ || pid_ < 0) return status_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // WNOHANG comes before the deadline check, so a limit of 0 still polls once, as Running needs.
    const pid_t got = ::waitpid(pid_, &status, WNOHANG);
    if (got == pid_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return status_;
    }
    if (got < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

std::optional<int> RunToEnd(const std::vector<std::string>& argv, const ChildProcess::Options& options,
                            std::chrono::milliseconds limit, std::string& error) {
  std::optional<ChildProcess> child = ChildProcess::Start(argv, options, error);
  if (!child) return std::nullopt;
  // On a timeout the child is still running; its destructor ends it on return.
  const std::optional<int> status = child->Wait(limit);
  if (!status) error = argv[0] + " did not finish in time";
  return status;
}

std::optional<std::filesystem::path> FindInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string dirs = path;
  size_t start = 0;
  while (start <= dirs.size()) {
    // With "/bin:/usr/bin" (13 characters) the entries are 0 to 4 and 5 to 13; start then becomes
    // 14 and the loop ends.
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace grani::e2e
