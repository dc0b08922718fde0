#pragma once
// UT_IStream: the input stream the host hands to a translator's load: a file the host opened,
// or a block of bytes in memory.

#include <string>

#include <SYS/SYS_Types.h>

class UT_WorkBuffer;

class UT_IStream {
 public:
  // Reads the `size` bytes at `data` (none for a null `data` or a negative `size`), which the
  // caller keeps alive and unchanged while the stream lives.
  UT_IStream(const char* data, exint size);

  UT_IStream(UT_IStream&&) noexcept;
  UT_IStream& operator=(UT_IStream&&) noexcept;
  UT_IStream(const UT_IStream&) = delete;
  UT_IStream& operator=(const UT_IStream&) = delete;
  ~UT_IStream();

  // Appends everything left in the stream to `buffer`. Returns false, leaving `buffer` as it
  // was, when the stream failed to open or a read fails.
  bool getAll(UT_WorkBuffer& buffer);

  // The path of the file the stream reads, or null for a stream over bytes.
  const char* getFilename() const;

  // True when the file could not be opened or a read failed.
  bool isError() const { return error_; }

 private:
  // The stand-in's own file streams and forced failures (standin/streams.h).
  friend class SI_StreamAccess;
  UT_IStream() = default;

  bool readFile(UT_WorkBuffer& buffer);
  void closeFile();

  int fd_ = -1;
  std::string filename_;
  bool is_file_ = false;
  const char* data_ = nullptr;
  exint size_ = 0;
  exint position_ = 0;
  bool error_ = false;
  bool forced_failure_ = false;
};
