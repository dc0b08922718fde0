#include <GA/GA_Primitive.h>

#include <stdexcept>
#include <string>

void GA_Primitive::throwVertexOutOfRange(GA_Size i) const {
  throw std::out_of_range("GA_Primitive " + std::to_string(offset_) + ": vertex " + std::to_string(i) +
                          " outside its " + std::to_string(getVertexCount()) + " vertices");
}
