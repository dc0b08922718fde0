#pragma once
// The block-builder calls the stand-in records of each detail, for tests of their callers: the
// host keeps no such record.

#include <vector>

#include <GA/GA_PolyCounts.h>
#include <GA/GA_Types.h>

class GA_Detail;

namespace standin {

// One call of a block builder.
struct BlockBuild {
  GA_PrimitiveTypeId type;
  GA_Offset first_primitive;
  GA_Size primitives;
  // GEO_PrimPoly::buildBlock: the runs it was given; GEO_PrimTetrahedron::buildBlock: none.
  std::vector<GA_PolyCounts::Run> runs;
};

// Every block-builder call on the detail, in order.
std::vector<BlockBuild> blockBuilds(const GA_Detail& detail);
void clearBlockBuilds(const GA_Detail& detail);

}  // namespace standin
