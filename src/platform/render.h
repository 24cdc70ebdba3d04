#pragma once
// What the game sees of rendering: meshes, materials, lights, cameras, decals, terrain and the
// scene-wide look (ambient light, fog, sky gradient).
//
// All of it is in the game's coordinates (left-handed, y up, z forward); the renderer converts at
// the GL boundary. Poses come from each object's Transform, which physics writes with its
// interpolated pose before the frame is drawn. Headless runs keep these components (their fields,
// bounds and culling maths work) and draw nothing.

#include <memory>
#include <string>
#include <vector>

#include "platform/bounds.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace gorge {

// Triangle mesh in local coordinates. Triangles wind clockwise seen from the front, as the
// game's left-handed convention has it. Change the vectors, then call MarkChanged().
class Mesh {
public:
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;   // one per vertex; RecalculateNormals() fills them
    std::vector<Vector2> uv;        // one per vertex, or empty
    std::vector<Color> colors;      // one per vertex (multiplied with the material), or empty
    std::vector<int> triangles;     // three indices per triangle

    void MarkChanged();
    void RecalculateNormals();
    Bounds bounds() const { return bounds_; }
    uint64_t version() const { return version_; }

    // Unit-sized primitives centred on the origin: Box (1 m cube), Sphere (diameter 1), Cylinder
    // (diameter 1, height 2 along y), Capsule (diameter 1, height 2), Plane (10 x 10 m in x/z,
    // facing up), Wheel (a tyre: diameter 1, width 0.3 along x, with rim and hub).
    // Unknown names give a box and one logged error.
    static std::shared_ptr<Mesh> Primitive(const std::string& name);

private:
    Bounds bounds_;
    uint64_t version_ = 1;
};

// Which mesh an object shows.
class MeshFilter final : public Component {
public:
    // A primitive by name (see Mesh::primitive); ignored once `mesh` is set from code.
    std::string primitive = "Box";

    std::shared_ptr<Mesh> mesh();           // the primitive's shared mesh unless one was set
    void setMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }

private:
    std::shared_ptr<Mesh> mesh_;
    std::string builtFrom_;
};

// Draws the object's MeshFilter mesh with a simple lit material.
class MeshRenderer final : public Behaviour {
public:
    Color color = Color::white();   // alpha below 1 draws it blended, after the opaque objects
    AssetPath texture;              // "textures/x.png"; empty = plain colour
    Vector2 tiling{1, 1};           // texture repeats over the mesh's uv range
    bool castShadows = true;
    bool receiveShadows = true;
    bool unlit = false;             // no lighting, no shadow: markers, glows
    float smoothness = 0.2f;        // 0 matte .. 1 glossy highlight

    MeshRenderer();
    ~MeshRenderer() override;

    // World-space bounds of the mesh as drawn now; empty (zero extents) without a mesh.
    Bounds worldBounds() const;
};

// The sun: one directional light, shining along its transform's forward axis.
class Light final : public Behaviour {
public:
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.8f;      // 0 no darkening .. 1 black shadows
    float shadowDistance = 60.0f;     // metres from the camera that get shadows

    Light();
    ~Light() override;
};

class Camera final : public Behaviour {
public:
    float fieldOfView = 60.0f;       // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0;                 // cameras draw in increasing depth; higher is on top
    Vector4 rect{0, 0, 1, 1};        // viewport x, y, width, height as screen fractions, y from the bottom
    bool clearSky = true;            // false: draws over what earlier cameras drew (depth cleared)

    Camera();
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the enabled camera of lowest depth; empty if none.
    static Ref<Camera> main();
    static std::vector<Ref<Camera>> allCameras();

    float aspect() const;
    // GL-style projection of this camera for the current screen.
    Matrix4x4 projectionMatrix() const;
    // Screen pixels (origin top left) and depth in metres in z; z < 0 when behind the camera.
    Vector3 WorldToScreenPoint(Vector3 world) const;
};

// An alpha-blended picture laid flat on a surface: a quad in the object's local x/z plane,
// facing its local up, drawn just above whatever is below it.
class Decal final : public Behaviour {
public:
    Vector2 size{1, 1};              // metres along local x and z
    Color color = Color::white();
    AssetPath texture;               // empty = a soft round spot

    Decal();
    ~Decal() override;
};

// Hook for generated terrain: give it a height grid and it builds and shows the mesh.
class TerrainMesh final : public Behaviour {
public:
    Color color{0.35f, 0.55f, 0.25f, 1};
    AssetPath texture;
    Vector2 tiling{8, 8};

    TerrainMesh();
    ~TerrainMesh() override;

    // heights[z * width + x] in metres; cell size in metres along x and z. The grid's corner (0, 0)
    // sits at the object's origin. Fewer than 2 x 2 samples, or a size mismatch, is logged and ignored.
    void SetHeights(int width, int length, const std::vector<float>& heights, Vector2 cellSize);
    std::shared_ptr<Mesh> mesh() const { return mesh_; }
    // Samples of the grid the mesh was built from, along x and z (0 before the first grid).
    int gridWidth() const { return width_; }
    int gridLength() const { return length_; }

private:
    std::shared_ptr<Mesh> mesh_;
    int width_ = 0, length_ = 0;
};

// The scene-wide look. A scene sets it in its "settings" under "render" (same names, colours as
// [r, g, b]); each scene load starts from these defaults.
struct RenderSettings {
    Color ambientLight{0.45f, 0.5f, 0.58f, 1};
    Color skyTop{0.22f, 0.45f, 0.82f, 1};
    Color skyHorizon{0.72f, 0.84f, 0.95f, 1};
    Color skyBottom{0.55f, 0.58f, 0.6f, 1};
    bool fog = true;
    Color fogColor{0.72f, 0.82f, 0.92f, 1};
    float fogStart = 60.0f;          // metres
    float fogEnd = 400.0f;
    // Frames a second the scene needs at most: a slowly animated title looks the same at 30 and
    // costs half. The game's loop keeps to it where no vsync paces the frames.
    float frameRate = 60.0f;

    static RenderSettings& current();
    // Reads a "render" section of scene settings (JSON text of the whole settings object).
    static void LoadFromSceneSettings(const std::string& settingsJson);
};


enum class GraphicsQuality { Low, Medium, High };

// What the renderer spends per frame. A quality level gives all of it; the resolution scale is
// set on its own. Changes take effect on the next drawn frame. The game stores the player's choice
// (the renderer does not read properties); the default is Medium.
struct GraphicsSettings {
    GraphicsQuality quality = GraphicsQuality::Medium;
    int shadowMapSize = 1024;        // texels per side; 0 = no shadows
    bool softShadows = false;        // four filtered lookups per pixel instead of one
    int antiAliasing = 1;            // samples per pixel; 1 = none
    bool edgeFilter = true;          // without samples: one filter pass smooths the 3D view's edges
    bool pixelLighting = false;      // true: light and highlights per pixel; false: per vertex (shadows still per pixel)
    float pixelLightingFrom = 0.25f; // without pixelLighting: materials at least this smooth still are (above 1: none)
    float resolutionScale = 1.0f;    // the 3D view renders at this fraction of the window, 0.5..1
    float drawDistance = 400.0f;     // metres; objects wholly beyond it are not drawn

    // The settings of a level, with a resolution scale of 1.
    static GraphicsSettings ForQuality(GraphicsQuality q);
};

class Graphics {
public:
    static const GraphicsSettings& settings();
    static void setSettings(const GraphicsSettings& s);   // values are clamped to their ranges
    static GraphicsQuality quality() { return settings().quality; }
    // Applies the level's settings and keeps the current resolution scale.
    static void setQuality(GraphicsQuality q);
    static float resolutionScale() { return settings().resolutionScale; }
    static void setResolutionScale(float scale);
    // Bumped by every change, so a renderer knows to rebuild its targets.
    static int version();

    // "low", "medium", "high"; false for anything else.
    static bool ParseQuality(const std::string& text, GraphicsQuality& out);
    static const char* QualityName(GraphicsQuality q);
};

}  // namespace gorge
