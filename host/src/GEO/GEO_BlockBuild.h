#pragma once
// The checks the block builders make before they build anything, and their wiring of points.

#include <GA/GA_Types.h>

class GA_Detail;

// Throws as GEO_Face::buildBlock describes unless `detail` is a detail, `startpt` and `npoints`
// fit it, and each of the `count` point numbers names a live point below `npoints`.
void GEOcheckBlockPoints(const char* builder, const GA_Detail* detail, GA_Offset startpt, GA_Size npoints,
                         const int* pointnumbers, GA_Size count);
