#pragma once
// The three translators the module registers: GEO_Skelda for legacy files (".vtk"), GEO_VtuIO
// for XML unstructured grids (".vtu", ".pvtu") and GEO_VtpIO for XML poly data (".vtp",
// ".pvtp"). They hold nothing; each hands the host's streams to its format's drivers.
//
// A load reads the whole stream and hands its bytes to the format's load driver, which has them
// freed once it reads them no more; it fails when the stream cannot be read or its bytes do not
// parse (one line on standard error naming the format and the error), and succeeds with nothing
// added for a file that yields no mesh.
// A save writes the whole file with one write: the first driver's file (an unstructured mesh
// for ".vtk" and ".vtu", a polygon mesh for ".vtp"), or, when that driver fails, the point
// cloud driver's. A write that throws or leaves the stream failed fails the save.
// Neither lets an exception out. A null detail loads and saves nothing, successfully.
// A save to a file named as a parallel file (".pvtu", ".pvtp") is refused with one line: such a
// file names pieces kept in files of their own, which a save does not write.

#include <optional>
#include <span>
#include <string>

#include <GEO/GEO_IOTranslator.h>

#include "plugin/src/drivers.hpp"

namespace plugin {

// What tells the translators apart.
struct Format {
  const char* label;
  std::span<const char* const> extensions;  // with their leading point, in test order
  const char* parallel_extension;           // the one of them a save refuses, or null
  LoadDriver load;
  SaveResult (*first_save)(const GU_Detail&);
  SaveResult (*second_save)(const GU_Detail&);  // the point cloud
};

int accepts_extension(const Format& format, const char* name);
GA_Detail::IOStatus load_from_stream(const Format& format, GEO_Detail* detail, UT_IStream& stream) noexcept;
GA_Detail::IOStatus save_to_stream(const Format& format, const GEO_Detail* detail, std::ostream& stream) noexcept;
// Whether a save to `filename` is refused for its parallel name; says why in one line.
bool refuses_parallel_name(const Format& format, const char* filename) noexcept;

// The host's interface over the format Self::kFormat.
template <class Self>
class Translator : public GEO_IOTranslator {
 public:
  GEO_IOTranslator* cloneTranslator() const override { return new Self(static_cast<const Self&>(*this)); }
  const char* formatLabel() const override { return Self::kFormat.label; }
  int acceptsExtension(const char* name) override { return accepts_extension(Self::kFormat, name); }
  int acceptsMagicNumber(uint32) override { return 0; }
  GA_Detail::IOStatus loadFromStream(GEO_Detail* detail, UT_IStream& stream) override {
    return load_from_stream(Self::kFormat, detail, stream);
  }
  GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) override {
    return save_to_stream(Self::kFormat, detail, stream);
  }
  GA_Detail::IOStatus fileSaveToFile(const GEO_Detail* detail, const char* filename) override {
    if (refuses_parallel_name(Self::kFormat, filename)) return false;
    return GEO_IOTranslator::fileSaveToFile(detail, filename);
  }
};

}  // namespace plugin

class GEO_Skelda : public plugin::Translator<GEO_Skelda> {
 public:
  static const plugin::Format kFormat;
};

class GEO_VtuIO : public plugin::Translator<GEO_VtuIO> {
 public:
  static const plugin::Format kFormat;
};

class GEO_VtpIO : public plugin::Translator<GEO_VtpIO> {
 public:
  static const plugin::Format kFormat;
};
