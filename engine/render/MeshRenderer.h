#pragma once
// Draws a mesh with a material at its object's transform.
#include <memory>

#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Drawable {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<Mesh> m) {
        mesh_ = std::move(m);
        Changed();
    }
    const std::shared_ptr<Material>& material() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> m) {
        material_ = std::move(m);
        Changed();
    }

    // Multiplied into the material's colour for this object alone: objects that differ only in
    // colour still go out in one draw.
    Color tint() const { return tint_; }
    void SetTint(Color c) {
        tint_ = c;
        Changed();
    }

private:
    bool Place(DrawPlace& out) const override;
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    Color tint_ = Color::White();
};

}  // namespace engine
