/*
 * Writes and reads whole files so that an interrupted save does not cost the old contents.
 * WriteFileAtomic fills a temporary file beside the target, flushes it and renames it over the
 * target. The temporary name holds the process id, which RemoveStaleTempFiles later reads back to
 * tell leftovers of ended processes from writes still going on. ReadRegularFile reads up to a
 * limit and reports why it refused. SetAsideFile and KeepCopyBeside use time-stamped free names
 * next to a file, and two fault switches let tests make steps fail.
 */
#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>
#include <stdio.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/log.h"

namespace eng {
namespace {

std::atomic<WriteFault> g_fault{WriteFault::None};
std::atomic<bool> g_renameFault{false};
// Keeps temporary names apart when one process writes the same target several times, also from
// different threads.
std::atomic<unsigned> g_tempCounter{0};

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string Reason(const std::string& what, const std::filesystem::path& p, int err) {
  return what + " " + p.string() + ": " + std::strerror(err);
}

// write() may write less than asked or be interrupted; keep going until all is out.
bool WriteAll(int fd, const char* data, size_t size, int* err) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      *err = errno;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; without it a power cut can bring the old name back.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  // Some file systems answer EINVAL because they cannot flush a folder. Other failures are logged
  // but do not fail the save, as the rename is done by then.
  if (::fsync(fd) != 0 && errno != EINVAL)
    LogWarning(Reason("could not flush folder", folder, errno));
  ::close(fd);
}

constexpr std::string_view kTempMark = ".tmp-";

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// "<file>.<tag>-<stamp>", then "-2", "-3"...: the first name nothing holds.
std::filesystem::path FreeNameBeside(const std::filesystem::path& file, std::string_view tag) {
  const std::string base = file.string() + "." + std::string(tag) + "-" + UtcStamp();
  for (int n = 1;; ++n) {
    std::filesystem::path p = n == 1 ? base : base + "-" + std::to_string(n);
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0 && errno == ENOENT) return p;
  }
}

// The pid of a name WriteFileAtomic gave its temporary file, or 0 when it is not one.
pid_t TempFilePid(const std::string& name) {
  // For "a.sav.tmp-812-3" this yields 812. "a.sav.tmp-812" lacks the counter and ".tmp-812-3" has
  // no file name before the mark, so both yield 0.
  const size_t at = name.rfind(kTempMark);
  if (at == std::string::npos || at == 0) return 0;
  std::string_view rest = std::string_view(name).substr(at + kTempMark.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return 0;
  for (size_t i = 0; i < rest.size(); ++i)
    if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
  long pid = 0;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + dash, pid);
  // Zero and negative ids must not reach kill, which reads them as process groups; the upper bound
  // keeps the cast to pid_t lossless.
  if (ec != std::errc() || end != rest.data() + dash || pid <= 0 || pid > 0x3fffffff) return 0;
  return static_cast<pid_t>(pid);
}

// Signal 0 sends nothing and just checks the process; EPERM means it exists but may not be
// signalled by this user.
bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

void SetWriteFaultForTests(WriteFault fault) { g_fault = fault; }
void SetRenameFaultForTests(bool fail) { g_renameFault = fail; }

// On success the target holds exactly bytes; on a failure up to and including the rename it keeps
// its old contents. The temporary file sits in the same folder because rename cannot cross file
// systems.
bool WriteFileAtomic(const std::filesystem::path& target, std::string_view bytes, std::string* error) {
  if (target.empty() || !target.has_filename()) {
    SetError(error, "cannot write to an empty file name");
    return false;
  }
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      SetError(error, "cannot create folder " + folder.string() + ": " + ec.message());
      return false;
    }
  }

  // The form, pid and then counter, has to match what TempFilePid parses, or leftovers would go
  // unrecognised.
  const std::filesystem::path temp =
      target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, Reason("cannot create", temp, errno));
    return false;
  }
  // Callers build the reason, errno included, before close and unlink run here and can change
  // errno.
  auto fail = [&](std::string reason) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, std::move(reason));
    return false;
  };

  // Keep the permissions of the file being replaced (a player may have tightened them).
  struct stat st {};
  // The owner always keeps reading and writing it, or the next run could not load its own save.
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, (st.st_mode & 07777) | S_IRUSR | S_IWUSR);

  const WriteFault fault = g_fault.load();
  int err = 0;
  if (fault == WriteFault::OnWrite) {
    // As a full disk would: part of the data lands, then the write fails.
    WriteAll(fd, bytes.data(), bytes.size() / 2, &err);
    return fail(Reason("cannot write", temp, ENOSPC));
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) return fail(Reason("cannot write", temp, err));
  // Flushed before the rename, or a power cut could leave the new name with missing data.
  if (::fsync(fd) != 0) return fail(Reason("cannot flush", temp, errno));
  int closeResult = ::close(fd);
  // Cleared even when close failed, so that fail does not close the number twice.
  fd = -1;
  if (closeResult != 0) return fail(Reason("cannot close", temp, errno));

  if (fault == WriteFault::BeforeRename) {
    // The process "dies" here: the finished temp file stays, the target is untouched.
    SetError(error, "write to " + target.string() + " stopped before rename (test fault)");
    return false;
  }
  if (::rename(temp.c_str(), target.c_str()) != 0)
    return fail(Reason("cannot replace", target, errno));
  SyncFolder(folder);
  return true;
}

// On a status other than Ok, out is empty and not half filled; on Ok, error is left untouched.
ReadStatus ReadRegularFile(const std::filesystem::path& file, size_t maxBytes, std::string& out, std::string* error) {
  out.clear();
  // Looked at before opening: opening some devices already does something.
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) {
    const int err = errno;
    SetError(error, Reason("cannot open", file, err));
    return err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  }
  if (!S_ISREG(st.st_mode)) {
    SetError(error, file.string() + " is not a regular file");
    return ReadStatus::NotAFile;
  }
  // O_NONBLOCK: should a pipe have taken the name since, the open still returns at once.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    SetError(error, Reason("cannot open", file, err));
    return err == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
  }
  auto done = [&](ReadStatus status, std::string reason) {
    ::close(fd);
    if (status != ReadStatus::Ok) {
      out.clear();
      SetError(error, std::move(reason));
    }
    return status;
  };
  // Checked again on the open descriptor, because the name may have come to mean another file
  // since stat.
  if (::fstat(fd, &st) != 0) return done(ReadStatus::Failed, Reason("cannot read", file, errno));
  if (!S_ISREG(st.st_mode)) return done(ReadStatus::NotAFile, file.string() + " is not a regular file");
  const std::string tooLarge = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
  if (static_cast<uintmax_t>(st.st_size) > maxBytes) return done(ReadStatus::TooLarge, tooLarge);
  out.reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  // out stays within maxBytes, so the subtraction below cannot wrap. With a limit of 100 and 90
  // bytes held, a read of 10 is taken and one of 11 ends as TooLarge.
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return done(ReadStatus::Failed, Reason("cannot read", file, errno));
    }
    if (n == 0) break;
    // It may grow while we read; the cap holds for what is read, not only for what fstat said.
    if (static_cast<size_t>(n) > maxBytes - out.size()) return done(ReadStatus::TooLarge, tooLarge);
    out.append(buf, static_cast<size_t>(n));
  }
  return done(ReadStatus::Ok, {});
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error) {
  std::string out;
  // The largest size_t serves as no limit. An empty file gives an empty string, not nullopt.
  if (ReadRegularFile(file, static_cast<size_t>(-1), out, error) != ReadStatus::Ok) return std::nullopt;
  return out;
}

std::optional<std::filesystem::path> SetAsideFile(const std::filesystem::path& file, std::string_view tag,
                                                  std::string* error) {
  const std::filesystem::path aside = FreeNameBeside(file, tag);
  // This switch acts here and not on the rename in WriteFileAtomic; the file stays where it was.
  if (g_renameFault) {
    SetError(error, Reason("cannot move " + file.string() + " to", aside, EROFS));
    return std::nullopt;
  }
  if (::rename(file.c_str(), aside.c_str()) != 0) {
    SetError(error, Reason("cannot move " + file.string() + " to", aside, errno));
    return std::nullopt;
  }
  return aside;
}

std::optional<std::filesystem::path> KeepCopyBeside(const std::filesystem::path& file, std::string_view tag,
                                                    std::string_view bytes, std::string* error) {
  // file only supplies the name; the contents come from bytes, and file itself is neither read nor
  // changed.
  const std::filesystem::path copy = FreeNameBeside(file, tag);
  if (!WriteFileAtomic(copy, bytes, error)) return std::nullopt;
  return copy;
}

size_t RemoveStaleTempFiles(const std::filesystem::path& folder) {
  size_t removed = 0;
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the loop is skipped and the result is 0; an error
  // midway ends the sweep with the count so far.
  std::filesystem::recursive_directory_iterator it(folder, std::filesystem::directory_options::skip_permission_denied,
                                                   ec);
  for (const std::filesystem::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
    // Depth 0 is directly in folder, so entries five folders down are looked at and nothing
    // deeper.
    if (it.depth() > 4) it.disable_recursion_pending();
    const std::filesystem::path& p = it->path();
    const pid_t pid = TempFilePid(p.filename().string());
    // This process's own files are left alone since another thread may be writing them. If a stale
    // id has been taken by a new process, the file waits for a later sweep.
    if (pid == 0 || pid == ::getpid() || ProcessAlive(pid)) continue;
    struct stat st {};
    // A folder or link that happens to have such a name stays.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (::unlink(p.c_str()) == 0) {
      ++removed;
    } else {
      LogWarning(Reason("cannot remove the stale temporary file", p, errno));
    }
  }
  if (removed) LogInfo("removed " + std::to_string(removed) + " temporary files left by an interrupted save in " + folder.string());
  return removed;
}

}  // namespace eng
