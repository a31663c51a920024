#include "engine/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/log.h"

namespace eng {
namespace {

std::atomic<WriteFault> g_fault{WriteFault::None};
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
  if (::fsync(fd) != 0 && errno != EINVAL)
    LogWarning(Reason("could not flush folder", folder, errno));
  ::close(fd);
}

}  // namespace

void SetWriteFaultForTests(WriteFault fault) { g_fault = fault; }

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

  const std::filesystem::path temp =
      target.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(g_tempCounter++);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetError(error, Reason("cannot create", temp, errno));
    return false;
  }
  auto fail = [&](std::string reason) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    SetError(error, std::move(reason));
    return false;
  };

  // Keep the permissions of the file being replaced (a player may have tightened them).
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::fchmod(fd, st.st_mode & 07777);

  const WriteFault fault = g_fault.load();
  int err = 0;
  if (fault == WriteFault::OnWrite) {
    // As a full disk would: part of the data lands, then the write fails.
    WriteAll(fd, bytes.data(), bytes.size() / 2, &err);
    return fail(Reason("cannot write", temp, ENOSPC));
  }
  if (!WriteAll(fd, bytes.data(), bytes.size(), &err)) return fail(Reason("cannot write", temp, err));
  if (::fsync(fd) != 0) return fail(Reason("cannot flush", temp, errno));
  int closeResult = ::close(fd);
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

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string* error) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    SetError(error, Reason("cannot open", file, errno));
    return std::nullopt;
  }
  std::string out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buf[64 * 1024];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      ::close(fd);
      SetError(error, Reason("cannot read", file, err));
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

}  // namespace eng
