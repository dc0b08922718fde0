#pragma once
// UT_IStream: the input stream the host hands to a translator's load. It reads a file or a
// block of bytes in memory.

#include <cstdio>
#include <memory>
#include <string>

#include <SYS/SYS_Types.h>

class UT_WorkBuffer;

class UT_IStream {
 public:
  // Reads the file at `filename`. A file that cannot be opened makes isError() true and every
  // read fail.
  explicit UT_IStream(const char* filename);
  // Reads the `size` bytes at `data` (none for a null `data` or a negative `size`), which the
  // caller keeps alive and unchanged while the stream lives.
  UT_IStream(const char* data, exint size);

  UT_IStream(UT_IStream&&) noexcept;
  UT_IStream& operator=(UT_IStream&&) noexcept;
  ~UT_IStream();

  // Appends everything left in the stream to `buffer`. Returns false, leaving `buffer` as it
  // was, when the stream failed to open, a read fails or a failure is forced.
  bool getAll(UT_WorkBuffer& buffer);

  // The path of the file the stream reads, or null for a stream over bytes.
  const char* getFilename() const;

  // True when the file could not be opened or a read failed.
  bool isError() const { return error_; }

  // While set, every getAll fails (for tests of the callers' failure paths).
  void setForcedFailure(bool fail) { forced_failure_ = fail; }

 private:
  struct FileCloser {
    void operator()(std::FILE* file) const;
  };

  bool readFile(UT_WorkBuffer& buffer);

  std::unique_ptr<std::FILE, FileCloser> file_;
  std::string filename_;
  bool is_file_ = false;
  const char* data_ = nullptr;
  exint size_ = 0;
  exint position_ = 0;
  bool error_ = false;
  bool forced_failure_ = false;
};
