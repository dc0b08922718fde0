#include <GEO/GEO_IOTranslator.h>

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>

#include <GU/GU_Detail.h>
#include "host/standin/saves.h"
#include "host/standin/streams.h"

#include "common/src/temp_file.hpp"

namespace {

// The temporary files of the saves in progress, for standin::removePendingSaves. A save claims a
// free slot, writes the path and arms it; the handler takes an armed slot before it reads the
// path, and a slot it has taken is never freed, so no path is rewritten under it.
enum SlotState : int { kFree, kFilling, kArmed, kTaken };
struct PendingSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler needs lock-free slots");
constexpr int kPendingSlots = 16;
PendingSlot g_pending[kPendingSlots];

// Records `path`; the slot, or -1 when every slot is taken or the path does not fit (the file
// is then not removed by a handler).
int record_pending(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kPendingSlots; ++i) {
    int expected = kFree;
    if (g_pending[i].state.compare_exchange_strong(expected, kFilling)) {
      std::memcpy(g_pending[i].path, path.c_str(), path.size() + 1);
      g_pending[i].state.store(kArmed);
      return i;
    }
  }
  return -1;
}

void forget_pending(int slot) {
  if (slot < 0) return;
  int expected = kArmed;
  g_pending[slot].state.compare_exchange_strong(expected, kFree);
}

// Every signal blocked on this thread while it lives: a handler on this thread then never meets
// a temporary file that exists but is not recorded, or is renamed but still recorded.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous_);
  }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

// The temporary file of one save, beside its target and recorded while it exists; removed on
// every road but commit, exceptions included.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    const SignalsBlocked blocked;
    fd_ = common::create_file_beside(target, path_);
    if (fd_ < 0) error_ = errno;
    else slot_ = record_pending(path_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    if (path_.empty()) return;
    const int saved = errno;
    if (fd_ >= 0) ::close(fd_);
    const SignalsBlocked blocked;
    ::unlink(path_.c_str());
    forget_pending(slot_);
    errno = saved;
  }

  // The errno of a failed creation, else 0.
  int error() const { return error_; }
  int fd() const { return fd_; }

  // Closes the file and renames it over `target`: 0, or the errno of the step that failed
  // (the file is then removed on destruction).
  int commit(const std::string& target) {
    const int closed = ::close(std::exchange(fd_, -1));
    if (closed != 0) return errno;
    const SignalsBlocked blocked;
    if (::rename(path_.c_str(), target.c_str()) != 0) return errno;
    forget_pending(slot_);
    path_.clear();
    return 0;
  }

 private:
  std::string path_;
  int fd_ = -1;
  int error_ = 0;
  int slot_ = -1;
};

// Gives the new file the permission bits of the file it replaces; a new target keeps the
// ordinary mode it was created with. 0, or the errno of a failed fchmod.
int keep_mode(const std::string& target, int fd) {
  struct stat existing {};
  if (::stat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode)) return 0;
  return ::fchmod(fd, existing.st_mode & 0777) == 0 ? 0 : errno;
}

// An output stream buffer that writes to a file descriptor and keeps the first write error.
class FdOutBuf final : public std::streambuf {
 public:
  explicit FdOutBuf(int fd) : fd_(fd), buffer_(std::make_unique<char[]>(kSize)) {
    setp(buffer_.get(), buffer_.get() + kSize);
  }
  // The errno of the first failed write, else 0.
  int error() const { return error_; }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  static constexpr std::size_t kSize = std::size_t{1} << 16;

  bool drain() {
    const char* next = pbase();
    while (error_ == 0 && next < pptr()) {
      const ssize_t n = ::write(fd_, next, static_cast<std::size_t>(pptr() - next));
      if (n >= 0) {
        next += n;
      } else if (errno != EINTR) {
        error_ = errno;
      }
    }
    setp(buffer_.get(), buffer_.get() + kSize);
    return error_ == 0;
  }

  int fd_;
  std::unique_ptr<char[]> buffer_;
  int error_ = 0;
};

// A failed save: errno is `code` (0 for a failure of the translator's own).
GA_Detail::IOStatus failed(int code) {
  errno = code;
  return false;
}

}  // namespace

void standin::removePendingSaves() noexcept {
  for (PendingSlot& slot : g_pending) {
    int expected = kArmed;
    if (slot.state.compare_exchange_strong(expected, kTaken)) ::unlink(slot.path);
  }
}

GEO_IOTranslator::~GEO_IOTranslator() = default;

void GEO_IOTranslator::getFileExtensions(UT_StringArray&) const {}

bool GEO_IOTranslator::fileStat(const char* filename, GA_Stat& stat) {
  if (!filename) return false;
  UT_IStream stream = standin::openFile(filename);
  if (stream.isError()) return false;
  GU_Detail scratch;
  if (!loadFromStream(&scratch, stream).success()) return false;
  std::error_code error;
  const auto size = std::filesystem::file_size(filename, error);
  stat.setFileSize(error ? 0 : static_cast<GA_Size>(size));
  stat.setCounts(scratch.getNumPoints(), scratch.getNumVertices(), scratch.getNumPrimitives());
  return true;
}

GA_Detail::IOStatus GEO_IOTranslator::fileSaveToFile(const GEO_Detail* detail, const char* filename) {
  if (!filename || !*filename) return failed(EINVAL);
  const std::string target = filename;
  TemporaryFile temporary(target);
  if (const int code = temporary.error()) return failed(code);
  if (const int code = keep_mode(target, temporary.fd())) return failed(code);
  bool saved = false;
  {
    FdOutBuf buffer(temporary.fd());
    std::ostream out(&buffer);
    saved = saveToStream(detail, out).success();
    out.flush();
    if (const int code = buffer.error()) return failed(code);
    saved = saved && out.good();
  }
  if (!saved) return failed(0);
  if (const int code = temporary.commit(target)) return failed(code);
  return true;
}
