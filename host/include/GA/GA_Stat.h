#pragma once
// GA_Stat: what a translator's fileStat tells about a file without keeping its geometry.

#include <GA/GA_Types.h>

class GA_Stat {
 public:
  GA_Size getFileSize() const { return file_size_; }
  GA_Size getPointCount() const { return points_; }
  GA_Size getVertexCount() const { return vertices_; }
  GA_Size getPrimitiveCount() const { return primitives_; }

  void setFileSize(GA_Size size) { file_size_ = size; }
  void setCounts(GA_Size points, GA_Size vertices, GA_Size primitives) {
    points_ = points;
    vertices_ = vertices;
    primitives_ = primitives;
  }

 private:
  GA_Size file_size_ = 0;
  GA_Size points_ = 0;
  GA_Size vertices_ = 0;
  GA_Size primitives_ = 0;
};
