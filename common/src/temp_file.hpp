#pragma once
// The temporary file that a whole-file save writes before it renames it over its target.
// Header-only and standard-library-only, so that the stand-in host library, which does not
// link common, shares it.

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <string>

namespace common {

// Creates a new file for writing in the folder of `path`, under a short unpredictable name
// (".tmp" and ten letters or digits, so that a target name at the system's length limit still
// has one), with O_CREAT | O_EXCL: nothing already there, file or symbolic link, is opened,
// followed or truncated; a name already taken is tried again with another. The file gets the
// mode an ordinary new file gets (0666 less the umask, or the folder's default ACL). Returns
// the descriptor (close-on-exec) and sets `temp` to the file's path; -1 with errno set, and
// `temp` empty, when none can be made.
inline int create_file_beside(const std::string& path, std::string& temp) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  constexpr int kAttempts = 100;
  constexpr std::size_t kRandomChars = 10;
  const std::string folder = path.substr(0, path.rfind('/') + 1);  // empty without a '/'
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    temp = folder + ".tmp";
    for (std::size_t i = 0; i < kRandomChars; ++i) temp += kChars[pick(random)];
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  temp.clear();
  return -1;
}

}  // namespace common
