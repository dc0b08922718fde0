#pragma once
// GEO_PolyCounts: the polygon-size runs handed to GEO_Face::buildBlock.

#include <GA/GA_PolyCounts.h>

class GEO_PolyCounts : public GA_PolyCounts {};
