#pragma once
// GU_Detail: the host's geometry container, and the process's one registry of geometry
// translators.

#include <GEO/GEO_Detail.h>

class GEO_IOTranslator;

class GU_Detail : public GEO_Detail {
 public:
  GU_Detail() = default;
  ~GU_Detail() override;

  // Hands `translator` to the registry, which owns it from then on; the registry lists
  // translators in the order they were registered. Null, or a translator already registered,
  // is ignored. A module whose translators are registered must stay loaded while they are.
  static void registerIOTranslator(GEO_IOTranslator* translator);
  static GA_Size getIOTranslatorCount();
  // The i-th registered translator; null for an i out of range.
  static GEO_IOTranslator* getIOTranslator(GA_Size i);
  // Deletes every registered translator.
  static void clearIOTranslators();
};
