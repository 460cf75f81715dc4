#pragma once
// Triangle meshes kept on the CPU; the renderer uploads each once. Primitives are shared, so every
// cube in a scene is the same mesh and they draw together.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vec.h"

namespace engine {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::string& name() const { return name_; }
    uint64_t id() const { return id_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    // A sphere around the local origin's bounding box centre that holds every vertex.
    Vec3 boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }

    // Shared primitives centred on the origin: cube and sphere one unit across; cylinder and
    // capsule one across and two tall along y; the plane 10 x 10 in x-z facing +y; the quad 1 x 1
    // in x-y facing -z, towards a camera that looks along +z.
    static std::shared_ptr<Mesh> Cube();
    static std::shared_ptr<Mesh> Sphere();
    static std::shared_ptr<Mesh> Capsule();
    static std::shared_ptr<Mesh> Cylinder();
    static std::shared_ptr<Mesh> Plane();
    static std::shared_ptr<Mesh> Quad();

    // A small Wavefront-style text reader: v, vn, vt and f lines (polygons are fanned, negative
    // indices count back). Missing normals are made flat. Null and an error for bad input.
    static std::shared_ptr<Mesh> FromObjText(std::string_view text, std::string name, std::string& error);
    static std::shared_ptr<Mesh> LoadObj(const std::string& path, std::string& error);

private:
    std::string name_;
    uint64_t id_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    Vec3 boundsCenter_;
    float boundsRadius_ = 0.0f;
};

}  // namespace engine
