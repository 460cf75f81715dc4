/*
 * Builds indexed triangle meshes, from formulas for the built-in shapes and from OBJ text for the
 * rest. Both routes gather vertices and indices in a Builder and move them into the Mesh
 * constructor, which assigns an id and measures a bounding sphere. A built-in shape is made at its
 * first call and the same object is returned from then on. LoadObj reads a whole file and leaves
 * the parsing to FromObjText, which answers a failure with a null pointer and a message in error.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/math/MathUtil.h"
#include "engine/platform/StdCompat.h"

namespace engine {

namespace {

// Atomic, so meshes made on different threads still get different ids; counting starts at 1.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

// Collects one mesh. Add returns the index of the new vertex for use in Tri and QuadIdx, and
// merges nothing: corners at one position with different normals or texture coordinates stay
// separate vertices.
struct Builder {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> i;
    uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
        v.push_back({p, n, uv});
        return static_cast<uint32_t>(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) { i.insert(i.end(), {a, b, c}); }
    // The corners must go round the edge, since the quad is cut along a to c: 0, 1, 2, 3 gives 0,
    // 1, 2 and 0, 2, 3.
    void QuadIdx(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { Tri(a, b, c); Tri(a, c, d); }
};

// A ring-and-stack surface of revolution about y: profile(t) gives (radius, height, normal in
// the r-y plane) for t in 0..1 from bottom to top.
template <class Profile>
void Revolve(Builder& b, int slices, int stacks, Profile profile) {
    // Indices count from what the builder already holds, so a surface can be added after other
    // shapes.
    const uint32_t start = static_cast<uint32_t>(b.v.size());
    for (int s = 0; s <= stacks; ++s) {
        const float t = static_cast<float>(s) / stacks;
        auto [r, y, nr, ny] = profile(t);
        // The last column repeats the position of the first with u = 1. Sharing the first column
        // instead would squeeze the whole texture backwards into the last strip.
        for (int k = 0; k <= slices; ++k) {
            const float a = 2.0f * kPi * static_cast<float>(k) / slices;
            const float c = std::cos(a), sn = std::sin(a);
            b.Add({r * c, y, r * sn}, Vec3{nr * c, ny, nr * sn}.Normalized(),
                  {static_cast<float>(k) / slices, t});
        }
    }
    const uint32_t row = static_cast<uint32_t>(slices + 1);
    for (int s = 0; s < stacks; ++s)
        for (int k = 0; k < slices; ++k) {
            // A row holds slices + 1 vertices. With 16 slices that is 17, so stack 2, slice 3
            // starts at 37 and its quad is 37, 54, 55, 38.
            const uint32_t a = start + static_cast<uint32_t>(s) * row + static_cast<uint32_t>(k);
            b.QuadIdx(a, a + row, a + row + 1, a + 1);
        }
}

// A fan round a centre vertex with a fixed radius of 0.5, matching the cylinder's side. The rim's
// first point is repeated at the end, so centre + 2 + k stays in range for the last slice: 24
// slices make 26 vertices.
void Disc(Builder& b, int slices, float y, float ny) {
    const uint32_t centre = b.Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
    for (int k = 0; k <= slices; ++k) {
        const float a = 2.0f * kPi * static_cast<float>(k) / slices;
        b.Add({0.5f * std::cos(a), y, 0.5f * std::sin(a)}, {0, ny, 0},
              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int k = 0; k < slices; ++k) b.Tri(centre, centre + 1 + static_cast<uint32_t>(k), centre + 2 + static_cast<uint32_t>(k));
}

std::shared_ptr<Mesh> Make(const char* name, Builder& b) {
    return std::make_shared<Mesh>(name, std::move(b.v), std::move(b.i));
}

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), id_(NextMeshId()), vertices_(std::move(vertices)), indices_(std::move(indices)) {
    // A mesh without vertices keeps the default bounds; the next line needs at least one.
    if (vertices_.empty()) return;
    Vec3 lo = vertices_[0].position, hi = lo;
    for (const MeshVertex& v : vertices_) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
    }
    // The sphere is centred on the middle of the bounding box and reaches the farthest vertex, so
    // it holds every vertex but need not be the smallest that does. The cube gets centre 0 and
    // radius about 0.866.
    boundsCenter_ = (lo + hi) * 0.5f;
    for (const MeshVertex& v : vertices_) boundsRadius_ = std::max(boundsRadius_, (v.position - boundsCenter_).Length());
}

std::shared_ptr<Mesh> Mesh::Cube() {
    static const std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // Each face has four vertices of its own, because a corner shared by three faces would
        // need three normals: 24 vertices and 36 indices in all.
        const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (Vec3 n : normals) {
            // Two axes across the face, so the corners go round it.
            const Vec3 u = std::fabs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            // With w = n x u, u x w is n again, so the corners run the same way round on all six
            // faces seen from outside.
            const Vec3 w = Cross(n, u);
            const Vec3 c = n * 0.5f;
            const uint32_t a = b.Add(c - u * 0.5f - w * 0.5f, n, {0, 0});
            b.Add(c + u * 0.5f - w * 0.5f, n, {1, 0});
            b.Add(c + u * 0.5f + w * 0.5f, n, {1, 1});
            b.Add(c - u * 0.5f + w * 0.5f, n, {0, 1});
            b.QuadIdx(a, a + 1, a + 2, a + 3);
        }
        return Make("Cube", b);
    }();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Sphere() {
    static const std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        Revolve(b, 16, 12, [](float t) {
            // phi goes from -90 degrees at the bottom pole to 90 at the top. The pole rows shrink
            // to a point, so one triangle of each quad there has no area.
            const float phi = kPi * (t - 0.5f);
            return std::array<float, 4>{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        });
        return Make("Sphere", b);
    }();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Capsule() {
    static const std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // Half-sphere caps of radius 0.5 joined by a straight part from y = -0.5 to 0.5.
        Revolve(b, 24, 18, [](float t) {
            // The angle runs on without a break and y0 alone jumps at t = 0.5, which stretches one
            // band of quads into the side. The whole shape reaches from y = -1 to 1.
            float phi, y0;
            if (t < 0.5f) { phi = kPi * (t - 0.5f); y0 = -0.5f; }
            else { phi = kPi * (t - 0.5f); y0 = 0.5f; }
            return std::array<float, 4>{0.5f * std::cos(phi), y0 + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        });
        return Make("Capsule", b);
    }();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Cylinder() {
    static const std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        // One stack is enough for a straight side from y = -1 to 1. The discs bring their own rim
        // vertices, so the side's level normals do not blend into the caps.
        Revolve(b, 24, 1, [](float t) { return std::array<float, 4>{0.5f, 2.0f * t - 1.0f, 1.0f, 0.0f}; });
        Disc(b, 24, 1.0f, 1.0f);
        Disc(b, 24, -1.0f, -1.0f);
        return Make("Cylinder", b);
    }();
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Plane() {
    static const std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        const int n = 10;
        for (int z = 0; z <= n; ++z)
            for (int x = 0; x <= n; ++x)
                b.Add({static_cast<float>(x) - 5.0f, 0, static_cast<float>(z) - 5.0f}, {0, 1, 0},
                      {static_cast<float>(x) / n, static_cast<float>(z) / n});
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) {
                // Rows are 11 vertices long: the cell at x = 3, z = 2 starts at 25 and uses 25,
                // 36, 37 and 26.
                const uint32_t a = static_cast<uint32_t>(z * (n + 1) + x);
                b.QuadIdx(a, a + n + 1, a + n + 2, a + 1);
            }
        return Make("Plane", b);
    }();
    return mesh;
}

// One unit on a side and centred, so SpriteRenderer can use its size directly as the scale.
std::shared_ptr<Mesh> Mesh::Quad() {
    static const std::shared_ptr<Mesh> mesh = [] {
        Builder b;
        const Vec3 n{0, 0, -1};
        const uint32_t a = b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
        b.Add({0.5f, -0.5f, 0}, n, {1, 0});
        b.Add({0.5f, 0.5f, 0}, n, {1, 1});
        b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
        b.QuadIdx(a, a + 1, a + 2, a + 3);
        return Make("Quad", b);
    }();
    return mesh;
}

namespace {

bool ParseFloat(std::string_view s, float& out) {
    // The whole word must be consumed, so "1.5x" is refused. from_chars also ignores the locale,
    // so the decimal mark stays a point.
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size();
}

// "7", "7/2", "7//3", "7/2/3" into zero-based indices (-1 when absent).
bool ParseCorner(std::string_view s, const int counts[3], int out[3]) {
    // The three slots are position, texture coordinate and normal, the order in which counts is
    // filled too.
    for (int k = 0; k < 3; ++k) out[k] = -1;
    for (int k = 0; k < 3; ++k) {
        const std::size_t slash = s.find('/');
        std::string_view part = s.substr(0, slash);
        if (!part.empty()) {
            int v = 0;
            auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
            if (ec != std::errc{} || p != part.data() + part.size() || v == 0) return false;
            // Negative numbers count back from the latest entry: with 8 positions read, -1 gives
            // 7, as 8 does. Zero was refused above, and the range check below lets the caller
            // index without testing again.
            out[k] = v > 0 ? v - 1 : counts[k] + v;
            if (out[k] < 0 || out[k] >= counts[k]) return false;
        } else if (k == 0) {
            return false;
        }
        if (slash == std::string_view::npos) break;
        s.remove_prefix(slash + 1);
    }
    return true;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::FromObjText(std::string_view text, std::string name, std::string& error) {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uvs;
    Builder b;
    int lineNo = 0;
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line)) {
        ++lineNo;
        if (const auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind)) continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        // Returns nullptr so that a failing branch can report and leave the function in one
        // statement.
        auto bad = [&](const std::string& why) {
            error = name + " line " + std::to_string(lineNo) + ": " + why;
            return nullptr;
        };
        if (kind == "v" || kind == "vn" || kind == "vt") {
            const std::size_t need = kind == "vt" ? 2 : 3;
            // Extra numbers are ignored, such as a fourth one on a v line.
            if (args.size() < need) return bad("expected " + std::to_string(need) + " numbers");
            float f[3] = {};
            for (std::size_t k = 0; k < need; ++k)
                if (!ParseFloat(args[k], f[k])) return bad("'" + args[k] + "' is not a number");
            if (kind == "v") positions.push_back({f[0], f[1], f[2]});
            else if (kind == "vn") normals.push_back(Vec3{f[0], f[1], f[2]}.Normalized());
            else uvs.push_back({f[0], f[1]});
        } else if (kind == "f") {
            if (args.size() < 3) return bad("a face needs three corners");
            // Counted afresh for each face, so a face can refer just to entries on the lines above
            // it, and negative indices count back from this point.
            const int counts[3] = {static_cast<int>(positions.size()), static_cast<int>(uvs.size()),
                                   static_cast<int>(normals.size())};
            std::vector<uint32_t> corners;
            std::vector<bool> hasNormal;
            for (const std::string& a : args) {
                int idx[3];
                if (!ParseCorner(a, counts, idx)) return bad("bad corner '" + a + "'");
                corners.push_back(b.Add(positions[static_cast<std::size_t>(idx[0])],
                                        idx[2] >= 0 ? normals[static_cast<std::size_t>(idx[2])] : Vec3{},
                                        idx[1] >= 0 ? uvs[static_cast<std::size_t>(idx[1])] : Vec2{}));
                hasNormal.push_back(idx[2] >= 0);
            }
            // Corners without a normal take the face's own.
            const Vec3 flat = Cross(b.v[corners[1]].position - b.v[corners[0]].position,
                                    b.v[corners[2]].position - b.v[corners[0]].position).Normalized();
            // The face normal comes from the first three corners, so a face with more of them is
            // treated as flat.
            for (std::size_t k = 0; k < corners.size(); ++k)
                if (!hasNormal[k]) b.v[corners[k]].normal = flat;
            // A fan from the first corner: five corners give 0-1-2, 0-2-3 and 0-3-4. It covers the
            // face properly when the face is convex.
            for (std::size_t k = 1; k + 1 < corners.size(); ++k) b.Tri(corners[0], corners[k], corners[k + 1]);
        }
        // Other lines (o, g, s, usemtl, mtllib) do not change the shape.
    }
    // Text with vertices but no f line counts as a failure too.
    if (b.i.empty()) {
        error = name + ": no faces";
        return nullptr;
    }
    return std::make_shared<Mesh>(std::move(name), std::move(b.v), std::move(b.i));
}

std::shared_ptr<Mesh> Mesh::LoadObj(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot read " + path;
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    // The path doubles as the mesh's name, so parse errors start with it.
    return FromObjText(text.str(), path, error);
}

}  // namespace engine
