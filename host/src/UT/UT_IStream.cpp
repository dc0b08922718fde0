#include <UT/UT_IStream.h>

#include <sys/stat.h>

#include <UT/UT_WorkBuffer.h>

#include "UT_BigArray.h"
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
  // A regular file is read with one allocation of what is left of it; anything else grows.
  std::size_t step = std::size_t(1) << 16;
  struct stat info {};
  if (fstat(fileno(file_.get()), &info) == 0 && S_ISREG(info.st_mode)) {
    const long at = std::ftell(file_.get());
    if (at >= 0 && info.st_size > at) step = static_cast<std::size_t>(info.st_size - at) + 1;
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
