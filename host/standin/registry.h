#pragma once
// The stand-in's listing of the translators registered with GU_Detail::registerIOTranslator,
// for its host program and tests.

#include <GA/GA_Types.h>

class GEO_IOTranslator;

namespace standin {

GA_Size translatorCount();
// The i-th registered translator, in registration order; null for an i out of range.
GEO_IOTranslator* translator(GA_Size i);
// Deletes every registered translator.
void clearTranslators();

}  // namespace standin
