#pragma once
// An object's own editable mesh (a flag, say), drawn in place of its renderer's simple shape.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

struct Mesh {
  std::vector<Vector3> vertices;
  mutable std::vector<Vector3> normals;  // read through Normals()
  std::vector<int> triangles;  // three vertex indices a face
  // The normals follow the vertices from now on. They are worked out when next read, so that a
  // mesh that moves every frame (a waving flag) costs nothing where nothing draws it.
  void RecalculateNormals() { normalsStale_ = true; }
  const std::vector<Vector3>& Normals() const;
  // A flat grid in the local x-y plane, `columns` by `rows` cells, centred on the origin.
  static std::shared_ptr<Mesh> Grid(float width, float height, int columns, int rows);

 private:
  mutable bool normalsStale_ = false;
};

class MeshFilter final : public Component {
  ENGINE_FIELDS()
 public:
  std::shared_ptr<Mesh> mesh;
};

}  // namespace engine
