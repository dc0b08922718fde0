#pragma once
// GEO_IOTranslator: the host's interface of a geometry file format. The host asks each
// registered translator (GU_Detail::registerIOTranslator) whether it takes a file name and
// hands the one that does the detail and a stream. The virtual functions are declared in the
// interface's slot order.

#include <ostream>

#include <UT/UT_IStream.h>
#include <UT/UT_StringArray.h>
#include <GA/GA_Detail.h>
#include <GA/GA_Stat.h>

class GEO_Detail;

class GEO_IOTranslator {
 public:
  GEO_IOTranslator() = default;
  GEO_IOTranslator(const GEO_IOTranslator&) = default;
  GEO_IOTranslator& operator=(const GEO_IOTranslator&) = default;
  virtual ~GEO_IOTranslator();

  // A new translator of the same class, owned by the caller.
  virtual GEO_IOTranslator* cloneTranslator() const = 0;
  // The format's name for people (static storage).
  virtual const char* formatLabel() const = 0;
  // 1 when the translator takes a file of this name, else 0.
  virtual int acceptsExtension(const char* name) = 0;
  // The extensions (without the point) the translator lists; by default none.
  virtual void getFileExtensions(UT_StringArray& extensions) const;
  // 1 when a file starting with this 32-bit number is of the format, else 0.
  virtual int acceptsMagicNumber(uint32 magic) = 0;
  // Fills `stat` for the file. By default: reads the file through loadFromStream into a
  // scratch detail and counts its elements; false when the file cannot be read or the load
  // fails.
  virtual bool fileStat(const char* filename, GA_Stat& stat);
  // Reads the stream into `detail` (which may be null).
  virtual GA_Detail::IOStatus loadFromStream(GEO_Detail* detail, UT_IStream& stream) = 0;
  // Writes `detail` (which may be null) to the stream.
  virtual GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) = 0;
  // Saves to a file. By default (what follows is the stand-in's own way, which the plug-in does
  // not rely on): saveToStream into a new temporary file in the folder of
  // `filename`, under a short unpredictable name and created exclusively (nothing there is
  // followed or truncated), renamed over `filename` only when the save succeeds and every byte
  // is written, so a failure leaves no partly written file; the temporary file is removed on
  // failure, and by the stand-in's removePendingSaves (standin/saves.h) when a signal ends the process.
  // A file replaced keeps its permission bits; a new one gets the ordinary mode under the
  // umask. On failure errno holds the system's error code, or 0 when saveToStream failed.
  virtual GA_Detail::IOStatus fileSaveToFile(const GEO_Detail* detail, const char* filename);
};
