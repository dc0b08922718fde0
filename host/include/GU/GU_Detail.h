#pragma once
// GU_Detail: the host's geometry container, and the process's one registry of geometry
// translators.

#include <GEO/GEO_Detail.h>

class GEO_IOTranslator;

class GU_Detail : public GEO_Detail {
 public:
  // A detail whose positions are 32-bit floats.
  GU_Detail() = default;
  // A detail whose positions have the storage `p_storage`: GA_STORE_REAL32 or GA_STORE_REAL64
  // (std::invalid_argument for any other).
  explicit GU_Detail(GA_Storage p_storage) : GEO_Detail(p_storage) {}
  ~GU_Detail() override;

  // Hands `translator` to the registry, which owns it from then on; the registry lists
  // translators in the order they were registered. Null, or a translator already registered,
  // is ignored. A module whose translators are registered must stay loaded while they are.
  static void registerIOTranslator(GEO_IOTranslator* translator);
};
