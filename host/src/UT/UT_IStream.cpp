/*
 * Provides a read-only stream over either a regular file or a block of memory, whose whole
 * remaining content is appended to a caller's buffer. Opening does not throw away a failure: the
 * stream comes back with its error flag set, and later reads return false. A file stream owns its
 * descriptor and passes it on when moved, while a memory stream only borrows its bytes.
 */
#include <UT/UT_IStream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include <UT/UT_WorkBuffer.h>
#include "host/standin/streams.h"

#include "../internal/UT_HostState.h"

class SI_StreamAccess {
 public:
  static UT_IStream open(const char* path, std::string* why) {
    UT_IStream stream;
    stream.is_file_ = true;
    stream.filename_ = path ? path : "";
    const auto fail = [&](const char* reason) {
      if (why) *why = reason;
      stream.closeFile();
      stream.error_ = true;
      // The lambda holds the stream by reference, so handing it back as the result takes an
      // explicit move.
      return std::move(stream);
    };
    if (!path) return fail("no file name");
    // Opened without blocking, so that a FIFO is refused instead of waited on.
    stream.fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (stream.fd_ < 0) return fail(std::strerror(errno));
    struct stat info {};
    if (::fstat(stream.fd_, &info) != 0) return fail(std::strerror(errno));
    // The check is made on the open descriptor and not on the path, so it describes the very file
    // that will be read.
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    const int flags = ::fcntl(stream.fd_, F_GETFL);
    if (flags < 0 || ::fcntl(stream.fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail(std::strerror(errno));
    return stream;
  }

  static void setForcedFailure(UT_IStream& stream, bool fail) { stream.forced_failure_ = fail; }
};

UT_IStream standin::openFile(const char* path, std::string* why) { return SI_StreamAccess::open(path, why); }

void standin::setForcedFailure(UT_IStream& stream, bool fail) { SI_StreamAccess::setForcedFailure(stream, fail); }

// The bytes are not copied, so they must outlive the stream; a null pointer or a negative size
// gives an empty stream.
UT_IStream::UT_IStream(const char* data, exint size) : data_(data), size_(data && size > 0 ? size : 0) {}

// The source's descriptor becomes -1, so that only one of the two streams closes it.
UT_IStream::UT_IStream(UT_IStream&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      filename_(std::move(other.filename_)),
      is_file_(other.is_file_),
      data_(other.data_),
      size_(other.size_),
      position_(other.position_),
      error_(other.error_),
      forced_failure_(other.forced_failure_) {}

UT_IStream& UT_IStream::operator=(UT_IStream&& other) noexcept {
  if (this != &other) {
    closeFile();
    fd_ = std::exchange(other.fd_, -1);
    filename_ = std::move(other.filename_);
    is_file_ = other.is_file_;
    data_ = other.data_;
    size_ = other.size_;
    position_ = other.position_;
    error_ = other.error_;
    forced_failure_ = other.forced_failure_;
  }
  return *this;
}

UT_IStream::~UT_IStream() { closeFile(); }

// Resetting the descriptor makes a second call harmless, as when the destructor follows a failed
// open.
void UT_IStream::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

const char* UT_IStream::getFilename() const { return is_file_ ? filename_.c_str() : nullptr; }

bool UT_IStream::getAll(UT_WorkBuffer& buffer) {
  const UT_HostCall call;
  if (forced_failure_ || error_) return false;
  if (is_file_) return readFile(buffer);
  // Only the unread part is appended, so a second call succeeds and adds nothing.
  buffer.append(data_ + position_, size_ - position_);
  position_ = size_;
  return true;
}

bool UT_IStream::readFile(UT_WorkBuffer& buffer) {
  std::string& bytes = buffer.bytes_;
  const std::size_t before = bytes.size();
  // Reads into `to` until it is full or the file ends; the bytes read, or -1 on an error.
  const auto read_into = [this](char* to, std::size_t n) -> ssize_t {
    std::size_t done = 0;
    while (done < n) {
      const ssize_t got = ::read(fd_, to + done, n - done);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) return -1;
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
  };
  // Cuts the buffer back to its earlier length, so a failed read leaves no partial data, and makes
  // later reads fail too.
  const auto failed = [&] {
    bytes.resize(before);
    error_ = true;
    return false;
  };
  // What the file holds now, then whatever it gained since.
  struct stat info {};
  const std::size_t expected = ::fstat(fd_, &info) == 0 && info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  bytes.resize(before + expected);
  const ssize_t got = read_into(bytes.data() + before, expected);
  if (got < 0) return failed();
  // The file may have shrunk since fstat: if 100 bytes were expected and 60 came, the 40 unfilled
  // ones are dropped here.
  bytes.resize(before + static_cast<std::size_t>(got));
  char more[1 << 16];
  for (;;) {
    const ssize_t extra = read_into(more, sizeof more);
    if (extra < 0) return failed();
    if (extra == 0) return true;
    bytes.append(more, static_cast<std::size_t>(extra));
  }
}
