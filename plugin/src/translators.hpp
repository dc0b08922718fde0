#pragma once
// The three translators the module registers: GEO_Skelda for legacy files (".vtk"), GEO_VtuIO
// for XML unstructured grids (".vtu", ".pvtu") and GEO_VtpIO for XML poly data (".vtp",
// ".pvtp"). They hold nothing; each hands the host's streams to its format's drivers.
//
// A load reads the whole stream and hands its bytes to the format's load driver; it fails when
// the stream cannot be read or its bytes do not parse (one line on standard error naming the
// format and the error), and succeeds with nothing added for a file that yields no mesh.
// A save writes the whole file with one write: the first driver's file (an unstructured mesh
// for ".vtk" and ".vtu", a polygon mesh for ".vtp"), or, when that driver fails, the point
// cloud driver's. A write that throws or leaves the stream failed fails the save.
// Neither lets an exception out. A null detail loads and saves nothing, successfully.

#include <GEO/GEO_IOTranslator.h>

class GEO_Skelda : public GEO_IOTranslator {
 public:
  GEO_IOTranslator* cloneTranslator() const override;
  const char* formatLabel() const override;
  int acceptsExtension(const char* name) override;
  int acceptsMagicNumber(uint32 magic) override;
  GA_Detail::IOStatus loadFromStream(GEO_Detail* detail, UT_IStream& stream) override;
  GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) override;
};

class GEO_VtuIO : public GEO_IOTranslator {
 public:
  GEO_IOTranslator* cloneTranslator() const override;
  const char* formatLabel() const override;
  int acceptsExtension(const char* name) override;
  int acceptsMagicNumber(uint32 magic) override;
  GA_Detail::IOStatus loadFromStream(GEO_Detail* detail, UT_IStream& stream) override;
  GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) override;
};

class GEO_VtpIO : public GEO_IOTranslator {
 public:
  GEO_IOTranslator* cloneTranslator() const override;
  const char* formatLabel() const override;
  int acceptsExtension(const char* name) override;
  int acceptsMagicNumber(uint32 magic) override;
  GA_Detail::IOStatus loadFromStream(GEO_Detail* detail, UT_IStream& stream) override;
  GA_Detail::IOStatus saveToStream(const GEO_Detail* detail, std::ostream& stream) override;
};
