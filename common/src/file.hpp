#pragma once
// Whole-file reading and writing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/src/io_error.hpp"
#include "common/src/result.hpp"

namespace common {

// An open file descriptor, closed when this is destroyed unless released.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  int get() const { return fd_; }
  // Hands the descriptor over (to fdopen, say); this then holds none.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

// A regular file open for reading, and its size when it was opened.
struct RegularFile {
  FileDescriptor fd;
  std::uint64_t size = 0;
};

// Opens `path` for reading if it is a regular file. The open does not wait (a FIFO without a
// writer would block a plain open for ever, a device might): the file is opened non-blocking,
// checked with fstat, and only a regular file is switched back to blocking reads. Anything
// else (a directory, a device, a FIFO, a socket) is refused with InvalidInput "not a regular
// file: <path>" (the path escaped); a failed system call gives its own error.
Result<RegularFile, IoError> open_regular_file(const std::string& path);

// Reads a regular file whole (open_regular_file), with one allocation of its size.
Result<std::vector<std::uint8_t>, IoError> read_file(const std::string& path);

// Writes `bytes` to `path`, creating or replacing it. The bytes go to a temporary file beside
// the target, which is renamed over it only when everything is written, so a failure never
// leaves a partly written file under `path`. The file gets the mode an ordinary new file gets;
// the process's umask is not changed on the way, so other threads may create files meanwhile.
Result<void, IoError> write_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace common
