#pragma once
// The stand-in's own streams, for its host program and tests: the host opens the files it hands
// to translators itself.

#include <string>

#include <UT/UT_IStream.h>

namespace standin {

// A stream over the file at `path`. A path that is not a regular file, or that cannot be opened,
// gives a stream whose isError() is true, and `why` says why (the system's error text, or "not
// a regular file"); the file is checked without blocking, so a FIFO is refused, not waited on.
UT_IStream openFile(const char* path, std::string* why = nullptr);

// While set, every getAll of the stream fails (for tests of the callers' failure paths).
void setForcedFailure(UT_IStream& stream, bool fail);

}  // namespace standin
