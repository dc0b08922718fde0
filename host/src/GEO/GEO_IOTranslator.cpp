#include <GEO/GEO_IOTranslator.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <GU/GU_Detail.h>
#include <standin/streams.h>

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
  if (!filename || !*filename) return false;
  const std::string target = filename;
  const std::string temporary = target + ".tmp" + std::to_string(::getpid());
  // Removes the temporary file on every road but the successful rename, exceptions included.
  struct Remover {
    const std::string& path;
    bool keep = false;
    ~Remover() {
      if (!keep) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
      }
    }
  } remover{temporary};

  bool written = false;
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    written = saveToStream(detail, out).success();
    out.close();
    written = written && !out.fail();
  }
  if (!written) return false;
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) return false;
  remover.keep = true;
  return true;
}
