#include <UT/UT_IStream.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <UT/UT_WorkBuffer.h>

#include "UT_BigArray.h"

namespace {

// Reads the `n` bytes at `offset` of `fd` into `into`, in ranges on several threads; false
// unless every byte was read.
bool readRanges(int fd, off_t offset, char* into, std::size_t n) {
  std::atomic<bool> whole{true};
  UTparallelForRange(n, n, [&](std::size_t begin, std::size_t end) {
    while (begin < end) {
      const ssize_t got = pread(fd, into + begin, end - begin, offset + static_cast<off_t>(begin));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        whole = false;
        return;
      }
      begin += static_cast<std::size_t>(got);
    }
  });
  return whole;
}

}  // namespace

void UT_IStream::FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

UT_IStream::UT_IStream(const char* filename) : filename_(filename ? filename : ""), is_file_(true) {
  if (filename) file_.reset(std::fopen(filename, "rb"));
  error_ = !file_;
}

UT_IStream::UT_IStream(const char* data, exint size) : data_(data), size_(data && size > 0 ? size : 0) {}

UT_IStream::UT_IStream(UT_IStream&&) noexcept = default;
UT_IStream& UT_IStream::operator=(UT_IStream&&) noexcept = default;
UT_IStream::~UT_IStream() = default;

const char* UT_IStream::getFilename() const { return is_file_ ? filename_.c_str() : nullptr; }

bool UT_IStream::getAll(UT_WorkBuffer& buffer) {
  if (forced_failure_ || error_) return false;
  if (is_file_) return readFile(buffer);
  buffer.append(data_ + position_, size_ - position_);
  position_ = size_;
  return true;
}

bool UT_IStream::readFile(UT_WorkBuffer& buffer) {
  UT_BigVector<char>& bytes = buffer.bytes_;
  const auto before = static_cast<std::size_t>(buffer.length());
  bytes.resize(before);  // the NUL goes back once the file is in
  // What is left of a regular file is read at once, in ranges on several threads; what it
  // gained since, or any other stream, is read in steps.
  std::size_t step = std::size_t(1) << 16;
  struct stat info {};
  const int fd = fileno(file_.get());
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const off_t at = ftello(file_.get());
    if (at >= 0 && info.st_size > at) {
      const auto left = static_cast<std::size_t>(info.st_size - at);
      UTgrowBig(bytes, before + left + 1);
      bytes.resize(before + left);
      if (readRanges(fd, at, bytes.data() + before, left) && fseeko(file_.get(), info.st_size, SEEK_SET) == 0) {
        step = 1;  // within the room kept for the NUL, unless the file grew
      } else {
        // The file changed or failed under the read: it is read again in one step.
        bytes.resize(before);
        step = left + 1;
      }
    }
  }
  for (;;) {
    const std::size_t at = bytes.size();
    UTresizeBig(bytes, at + step, '\0');
    const std::size_t got = std::fread(bytes.data() + at, 1, step, file_.get());
    bytes.resize(at + got);
    if (got < step) break;
    step = std::size_t(1) << 16;
  }
  const bool failed = std::ferror(file_.get()) != 0;
  if (failed) {
    bytes.resize(before);
    error_ = true;
  }
  if (!bytes.empty()) bytes.push_back('\0');
  return !failed;
}
