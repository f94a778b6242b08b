// Reading in a child process: the child reads and sends the model back as a
// model file's text with the error and notes before it; the parent rebuilds
// it, or names what ended the child.
#include "model_import/contained_read.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>

#include "model_import/assimp_reader.h"

namespace grani::model_import {

namespace {

// ReadWithAssimpContained forks, and the child runs the import under processor and clock limits,
// plus a memory limit where that is enabled, so a reading that crashes or hangs ends only the
// child. The result returns through a pipe as text: a tag, the error, the short error, the note
// count, the notes, then the model. The parent drains the pipe, reaps the child and accepts the
// text only after an exit with 0; otherwise the child's status becomes the error.
constexpr std::string_view kReadTag = "read\n";
constexpr std::string_view kRefusedTag = "refused\n";
constexpr int kWallSeconds = 2 * kReadingSeconds;  // a reading that waits rather than computes

// error, shortError, the notes, then the model file's text.
std::string Serialise(const ImportedModel& m) {
  // With no error and one note the text is "read", two empty lines, "1", the note, then the model.
  // Each field takes one line, so a newline inside one would shift everything after it.
  std::string out(m.error.empty() ? kReadTag : kRefusedTag);
  out += m.error + "\n" + m.shortError + "\n" + std::to_string(m.notes.size()) + "\n";
  for (const std::string& note : m.notes) out += note + "\n";
  out += FormatModel(m.model);
  return out;
}

bool TakeLine(std::string_view& text, std::string* line) {
  const size_t end = text.find('\n');
  if (end == std::string_view::npos) return false;
  *line = std::string(text.substr(0, end));
  text.remove_prefix(end + 1);
  return true;
}

bool Deserialise(std::string_view text, const ModelLimits& limits, ImportedModel* m) {
  const bool read = text.substr(0, kReadTag.size()) == kReadTag;
  if (!read && text.substr(0, kRefusedTag.size()) != kRefusedTag) return false;
  text.remove_prefix(read ? kReadTag.size() : kRefusedTag.size());
  std::string count;
  if (!TakeLine(text, &m->error) || !TakeLine(text, &m->shortError) || !TakeLine(text, &count)) return false;
  for (int n = std::atoi(count.c_str()); n > 0; --n) {
    std::string note;
    if (!TakeLine(text, &note)) return false;
    m->notes.push_back(std::move(note));
  }
  // A refused reading has its reason in the error lines, so the model text after the notes is left
  // unparsed.
  if (!read) return true;
  ModelRead model = ParseModel(text, limits);
  if (model.Refused() || model.Damaged()) return false;
  m->model = std::move(model);
  return true;
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(size_t(n));
  }
}

[[noreturn]] void ReadInChild(int fd, const std::filesystem::path& file, std::string_view shownName,
                              const ImportOptions& options) {
  if (kReadingMemoryBounded) {
    const rlimit memory{rlim_t(kReadingMegabytes) << 20, rlim_t(kReadingMegabytes) << 20};
    ::setrlimit(RLIMIT_AS, &memory);
  }
  // Passing the soft limit raises SIGXCPU, which WhatEndedIt reports as a reading that took too
  // long; the hard limit, one second later, kills the process.
  const rlimit cpu{kReadingSeconds, kReadingSeconds + 1};
  ::setrlimit(RLIMIT_CPU, &cpu);
  ::alarm(kWallSeconds);
  // Some of the library's readers print to the standard streams; the tool's
  // messages are its own.
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null >= 0) {
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
  }
  WriteAll(fd, Serialise(ReadWithAssimp(file, shownName, options)));
  // Nothing of the parent's (its buffered streams, its exit handlers) runs here.
  ::_exit(0);
}

std::string WhatEndedIt(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    if (sig == SIGXCPU || sig == SIGALRM)
      return "the reader took over " + std::to_string(kReadingSeconds) + " s and was stopped";
    return std::string("the reader failed on it (") + ::strsignal(sig) + ")";
  }
  return "the reader ran out of its " + std::to_string(kReadingMegabytes) + " MB or failed on it";
}

}  // namespace

ImportedModel ReadWithAssimpContained(const std::filesystem::path& file, std::string_view shownName,
                                      const ImportOptions& options) {
  ImportedModel result;
  const auto fail = [&](const std::string& why, std::string_view shortError) {
    // Deserialise may have filled some fields before it gave up, so they are cleared first.
    result = {};
    result.error = std::string(shownName) + ": not read: " + why;
    result.shortError = shortError;
    return result;
  };
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return fail(std::string("no pipe: ") + std::strerror(errno), "cannot read");
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return fail(std::string("no process: ") + std::strerror(errno), "cannot read");
  }
  if (child == 0) {
    ::close(fds[0]);
    ReadInChild(fds[1], file, shownName, options);
  }
  ::close(fds[1]);
  std::string bytes;
  char piece[1 << 16];
  // The pipe is emptied before waitpid: a child with more output than the pipe holds would block
  // in write while the parent waited for its exit. The loop sees the end only when no write end is
  // open, which is why the parent closed its own first.
  for (;;) {
    const ssize_t n = ::read(fds[0], piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(piece, size_t(n));
  }
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (!exited || !Deserialise(bytes, options.limits, &result)) return fail(WhatEndedIt(status), "not readable");
  // An allocation failure caught inside the child comes back as ordinary error text with exit
  // status 0, so it is recognised by its wording.
  if (result.error.find("bad_alloc") != std::string::npos)
    return fail("the reader ran out of its " + std::to_string(kReadingMegabytes) + " MB", "not readable");
  return result;
}

}  // namespace grani::model_import
