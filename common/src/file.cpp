/*
 * Reads and writes whole files through POSIX descriptors, reporting failures as IoError values
 * built from errno. Reading opens and checks the file, then fills a buffer sized from that check;
 * writing fills a temporary file and renames it into place. FileDescriptor owns the open
 * descriptor throughout, so early returns close it.
 */
#include "common/src/file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/src/debug.hpp"
#include "common/src/temp_file.hpp"

namespace common {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test, a self-move would close the descriptor and then keep its dead number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

Result<RegularFile, IoError> open_regular_file(const std::string& path) {
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) return Err{IoError::from_errno(errno)};
  struct stat st {};
  // fstat looks at the descriptor, not the path, so the type and size belong to the file actually
  // opened, even if the path is replaced meanwhile.
  if (::fstat(fd.get(), &st) != 0) return Err{IoError::from_errno(errno)};
  if (!S_ISREG(st.st_mode)) return Err{IoError::custom(IoErrorKind::InvalidInput, "not a regular file: " + escaped(path))};
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return Err{IoError::from_errno(errno)};
  return RegularFile{std::move(fd), static_cast<std::uint64_t>(st.st_size)};
}

Result<std::vector<std::uint8_t>, IoError> read_file(const std::string& path) {
  const RegularFile file = SKELDA_TRY(open_regular_file(path));
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Err{IoError::from_errno(errno)};
    }
    if (n == 0) break;  // the file shrank while it was read
    done += static_cast<std::size_t>(n);
  }
  // Drops the zero-filled tail left when the file ended early. Bytes added after the size was
  // taken are not read.
  bytes.resize(done);
  return bytes;
}

Result<void, IoError> write_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  // The temporary file is created with the mode an ordinary new file gets (0666 less the
  // umask, or the directory's default ACL), so the process umask, which other threads read
  // when they create files, is never touched.
  std::string tmp;
  FileDescriptor fd(create_file_beside(path, tmp));
  if (fd.get() < 0) return Err{IoError::from_errno(errno)};

  // The code is passed by value because close and unlink may overwrite errno. Releasing the
  // descriptor keeps the destructor from closing it a second time.
  auto fail = [&](int code) -> Result<void, IoError> {
    ::close(fd.release());
    ::unlink(tmp.c_str());
    return Err{IoError::from_errno(code)};
  };

  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  // Closed before the rename because some file systems report a failed write only at close; the
  // target is then still untouched.
  if (::close(fd.release()) != 0) {
    const int code = errno;
    ::unlink(tmp.c_str());
    return Err{IoError::from_errno(code)};
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(tmp.c_str());
    return Err{IoError::from_errno(code)};
  }
  return Ok;
}

}  // namespace common
