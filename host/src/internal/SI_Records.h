#pragma once
// The stand-in's own records of a detail (standin/builds.h), kept beside the details.

#include "host/standin/builds.h"

void SIrecordBlockBuild(const GA_Detail* detail, standin::BlockBuild build);
// Drops the records of a detail that is going away.
void SIforgetDetail(const GA_Detail* detail);
