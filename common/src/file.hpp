#pragma once
// Whole-file reading and writing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/io_error.hpp"
#include "common/result.hpp"

namespace common {

// Reads a regular file whole, with one allocation of its size. Anything that is not a
// regular file (a directory, a device, a pipe) is refused with InvalidInput.
Result<std::vector<std::uint8_t>, IoError> read_file(const std::string& path);

// Writes `bytes` to `path`, creating or replacing it. The bytes go to a temporary file beside
// the target, which is renamed over it only when everything is written, so a failure never
// leaves a partly written file under `path`. The file gets the mode an ordinary new file gets;
// the process's umask is not changed on the way, so other threads may create files meanwhile.
Result<void, IoError> write_file(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace common
