#pragma once
// For the stand-in host program's signal handlers: the temporary files of the saves in progress
// (GEO_IOTranslator::fileSaveToFile). A save removes its temporary file itself on every road
// but a signal that ends the process; a handler of such a signal calls this first.

namespace standin {

// Removes the temporary file of each save in progress. Async-signal-safe. The saves it cuts
// short must not go on: the process is about to end.
void removePendingSaves() noexcept;

}  // namespace standin
