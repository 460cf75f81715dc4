// Meshes from code and from text, and the lens grid of the stereo view.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/ViewerProfile.h"

using namespace engine;

TEST(Mesh, PrimitivesFaceOutwardAndShareOneInstance) {
    for (const auto& mesh : {Mesh::Cube(), Mesh::Sphere(), Mesh::Capsule(), Mesh::Cylinder()}) {
        ASSERT_FALSE(mesh->indices().empty()) << mesh->name();
        EXPECT_EQ(mesh->indices().size() % 3, 0u);
        for (uint32_t i : mesh->indices()) ASSERT_LT(i, mesh->vertices().size()) << mesh->name();
        for (const MeshVertex& v : mesh->vertices()) {
            ASSERT_NEAR(v.normal.Length(), 1.0f, 1e-4f) << mesh->name();
            ASSERT_GE(Dot(v.normal, v.position - mesh->boundsCenter()), -1e-4f) << mesh->name() << " has an inward normal";
            ASSERT_LE((v.position - mesh->boundsCenter()).Length(), mesh->boundsRadius() + 1e-5f);
        }
    }
    EXPECT_EQ(Mesh::Cube().get(), Mesh::Cube().get()) << "one cube for every renderer, so they batch";
    EXPECT_NEAR(Mesh::Cylinder()->boundsRadius(), std::sqrt(1.0f + 0.25f), 1e-4f);
}

TEST(Mesh, ReadsObjText) {
    std::string error;
    // A square as one polygon, corners counted back from the end, no normals given.
    auto quad = Mesh::FromObjText("# square\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nf -4/1 -3 -2 -1\n", "square", error);
    ASSERT_NE(quad, nullptr) << error;
    EXPECT_EQ(quad->indices().size(), 6u);
    for (const MeshVertex& v : quad->vertices()) EXPECT_EQ(v.normal, Vec3(0, 0, 1)) << "flat normal of the face";

    auto withNormals = Mesh::FromObjText("v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 -2\nf 1//1 2//1 3//1\n", "tri", error);
    ASSERT_NE(withNormals, nullptr) << error;
    EXPECT_EQ(withNormals->vertices()[0].normal, Vec3(0, 0, -1));

    struct Bad {
        const char* text;
        const char* says;
    };
    for (const Bad& b : {Bad{"v 0 0 zero\n", "line 1"}, Bad{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3"},
                         Bad{"v 0 0 0\nf 1 1\n", "three corners"}, Bad{"v 0 0 0\n", "no faces"}}) {
        error.clear();
        EXPECT_EQ(Mesh::FromObjText(b.text, "bad", error), nullptr) << b.text;
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
    EXPECT_EQ(Mesh::LoadObj("/no/such/file.obj", error), nullptr);
}

TEST(DistortionGrid, PullsThePictureInTowardsEachLens) {
    ViewerProfile flat;
    flat.k1 = flat.k2 = 0.0f;
    ViewerProfile lens;  // the default lenses bend
    const int cells = 4;
    auto at = [&](const std::vector<DistortionVertex>& g, int col, int row) { return g[static_cast<std::size_t>(row * (cells + 1) + col)].position; };
    const auto plain = BuildDistortionGrid(flat, Eye::Left, 1.0f, cells);
    const auto bent = BuildDistortionGrid(lens, Eye::Left, 1.0f, cells);
    const auto right = BuildDistortionGrid(lens, Eye::Right, 1.0f, cells);
    ASSERT_EQ(bent.size(), 25u);
    // The picture's centre sits on the lens centre either way.
    EXPECT_EQ(at(plain, 2, 2), at(bent, 2, 2));
    // Without bending, the grid is evenly spaced.
    EXPECT_NEAR(at(plain, 4, 2).x - at(plain, 3, 2).x, at(plain, 3, 2).x - at(plain, 2, 2).x, 1e-5f);
    // With it, the corners come in and the spacing shrinks outwards (a barrel).
    const Vec2 c = at(bent, 2, 2);
    EXPECT_LT((at(bent, 4, 4) - c).Length(), (at(plain, 4, 4) - c).Length());
    EXPECT_LT(at(bent, 4, 2).x - at(bent, 3, 2).x, at(bent, 3, 2).x - at(bent, 2, 2).x);
    // The right eye mirrors the left.
    for (std::size_t i = 0; i < bent.size(); ++i) {
        const std::size_t mirror = (i / 5) * 5 + (4 - i % 5);
        EXPECT_NEAR(right[i].position.x, -bent[mirror].position.x, 1e-5f);
        EXPECT_NEAR(right[i].position.y, bent[mirror].position.y, 1e-5f);
    }
    // The lens curve and its inverse agree.
    const float r = UndistortRadius(lens, 1.2f);
    EXPECT_NEAR(r * (1 + lens.k1 * r * r + lens.k2 * r * r * r * r), 1.2f, 1e-5f);
}

// The eye picture is large enough that the lens centre, where the lens pass magnifies most, has
// a picture pixel for every window pixel; never more than twice the window's half.
TEST(DistortionGrid, EyePicturesKeepAPixelPerWindowPixelAtTheLensCentre) {
    const int cells = 200;  // the middle cell, nearly a point
    for (const float fieldOfView : {80.0f, 90.0f, 100.0f}) {
        ViewerProfile p;
        p.fieldOfView = fieldOfView;
        const float aspect = 480.0f / 540.0f;
        const float scale = EyePictureScale(p, aspect);
        EXPECT_GE(scale, 1.0f);
        EXPECT_LE(scale, 2.0f);
        const auto g = BuildDistortionGrid(p, Eye::Left, aspect, cells);
        auto at = [&](int col, int row) { return g[static_cast<std::size_t>(row * (cells + 1) + col)].position; };
        // Window pixels a picture pixel covers there, across (480 wide) and up (540 high).
        const float across = (at(101, 100).x - at(100, 100).x) * 0.5f * 480.0f / (480.0f * scale / cells);
        const float up = (at(100, 101).y - at(100, 100).y) * 0.5f * 540.0f / (540.0f * scale / cells);
        EXPECT_LE(std::max(across, up), 1.01f) << fieldOfView;
        EXPECT_GT(std::max(across, up), 0.99f) << fieldOfView << ": no larger than it needs";
    }
}
