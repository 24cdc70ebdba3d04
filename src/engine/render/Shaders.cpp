#include "engine/render/Shaders.h"

namespace gorge::render::shaders {

// Lighting happens in game world space; uViewProj alone takes positions into GL clip space.
#define FOG_CHUNK                                                                      \
    "uniform vec3 uCameraPos;\n"                                                       \
    "uniform vec4 uFogColor;\n"                                                        \
    "uniform vec2 uFogRange;\n" /* start, end; end <= start means no fog */            \
    "vec3 applyFog(vec3 c, vec3 world) {\n"                                            \
    "    if (uFogRange.y <= uFogRange.x) return c;\n"                                  \
    "    float d = length(world - uCameraPos);\n"                                      \
    "    float f = clamp((d - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);\n" \
    "    return mix(c, uFogColor.rgb, f * f * (3.0 - 2.0 * f));\n"                     \
    "}\n"

// Depth taken off a receiver's point in the light's map against self-shadowing, more where the
// light grazes the surface.
#define SHADOW_BIAS_CHUNK \
    "float shadowBias(vec3 n, vec3 lightDir) { return 0.0015 + 0.003 * (1.0 - abs(dot(n, lightDir))); }\n"

// The lit mesh comes in variants: MeshVariants puts #defines of TEXTURED, UNLIT, SPECULAR, FOG,
// VERTEX_LIT, SHADOW_MOVING (0 or 1) and SHADOW_TAPS (0, 1 or 4) before both stages, so each
// variant carries only the code its material needs. Lit per vertex, a flat face (ground, walls, boxes) looks the same
// as lit per pixel under the sun; curved ones lose a little shading and the highlights. A shadow
// has edges inside a face, so a vertex-lit variant that receives one keeps the sun's share apart
// and the pixel scales only that by its lookup.
const char* const kMeshVertex = SHADOW_BIAS_CHUNK R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance: copies of one mesh with one material, in any colours, go out in a single draw.
layout(location = 4) in mat4 iModel;
layout(location = 8) in mat3 iNormalMatrix;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProj;
#if SPECULAR
out vec3 vWorld;
#endif
out vec4 vColor;
#if VERTEX_LIT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#if SHADOW_TAPS > 0
out vec3 vSunLight;
#endif
#elif !UNLIT
out vec3 vNormal;
#endif
#if TEXTURED
uniform vec2 uTiling;
out vec2 vUv;
#endif
#if SHADOW_TAPS > 0
uniform mat4 uLightViewProj;
out vec3 vLightPos;
#if SHADOW_MOVING
uniform mat4 uMovingLightViewProj;
out vec3 vMovingLightPos;
#endif
#endif
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
#if SPECULAR
    vWorld = world.xyz;
#endif
    vColor = aColor * iColor;
#if VERTEX_LIT
    // The light rides in the vertex colour: one varying fewer for every pixel to interpolate.
    vec3 n = normalize(iNormalMatrix * aNormal);
    vec3 sky = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 sun = uLightColor * max(dot(n, -uLightDir), 0.0);
#if SHADOW_TAPS > 0
    vSunLight = vColor.rgb * sun;
    vColor.rgb *= sky;
#else
    vColor.rgb *= sky + sun;
#endif
#elif !UNLIT
    vNormal = iNormalMatrix * aNormal;
#endif
#if TEXTURED
    vUv = aUv * uTiling;
#endif
#if SHADOW_TAPS > 0
    // The light's projection is orthographic: no divide, and the map's [0, 1] box directly.
    vLightPos = (uLightViewProj * world).xyz * 0.5 + 0.5;
#if SHADOW_MOVING
    vMovingLightPos = (uMovingLightViewProj * world).xyz * 0.5 + 0.5;
#endif
#if VERTEX_LIT
    // The slope bias is the same all over a flat face: worked out here, not for every pixel.
    float bias = shadowBias(n, uLightDir);
    vLightPos.z -= bias;
#if SHADOW_MOVING
    vMovingLightPos.z -= bias;
#endif
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = SHADOW_BIAS_CHUNK R"(
in vec4 vColor;
out vec4 fragColor;
#if FOG
uniform vec4 uFogColor;
uniform vec2 uFogRange;  // start, end
// Fog by the view's depth, 1 / w, which every pixel has already: the world position needs three
// varyings more. Off the view's axis the depth is a little short of the distance, so the sides of
// the view take fog a few metres later; the view is always a perspective one.
vec3 applyFog(vec3 c) {
    float f = clamp((1.0 / gl_FragCoord.w - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0);
    return mix(c, uFogColor.rgb, f * f * (3.0 - 2.0 * f));
}
#else
vec3 applyFog(vec3 c) { return c; }
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#if !UNLIT && !VERTEX_LIT
in vec3 vNormal;
uniform vec3 uLightDir;      // direction the light travels
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uAmbient;
#elif VERTEX_LIT && SHADOW_TAPS > 0
in vec3 vSunLight;
#endif
#if SPECULAR
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform float uSmoothness;
#endif
#if SHADOW_TAPS > 0
// The still layer and the moving one (ShadowMap.h); both boxes share one depth range. Pixels the
// moving casters cannot shadow (ShadowReach.h) are drawn without the moving layer.
in vec3 vLightPos;
uniform sampler2DShadow uShadowMap;
#if SHADOW_MOVING
in vec3 vMovingLightPos;
uniform sampler2DShadow uMovingShadowMap;
#endif
uniform float uShadowStrength;
uniform float uShadowTexel;
bool outside(vec3 p) { return p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0; }
// `bias` is taken off the depth here; lit per vertex, the vertex stage has taken it off already.
float shadowFactor(float bias) {
    vec3 p = vLightPos;
#if SHADOW_TAPS == 1
    float still = outside(p) ? 1.0 : texture(uShadowMap, vec3(p.xy, p.z - bias));
#else
    float still = 0.0;
    for (int i = -1; i <= 1; i += 2)
        for (int j = -1; j <= 1; j += 2)
            still += texture(uShadowMap, vec3(p.xy + vec2(float(i), float(j)) * 0.75 * uShadowTexel, p.z - bias));
    still = outside(p) ? 1.0 : still * 0.25;
#endif
#if SHADOW_MOVING
    // The moving layer's texels are finer than a pixel: one lookup is enough at every quality.
    vec3 m = vMovingLightPos;
    still = min(still, outside(m) ? 1.0 : texture(uMovingShadowMap, vec3(m.xy, m.z - bias)));
#endif
    return mix(1.0, still, uShadowStrength);
}
#endif

void main() {
    vec4 tint = vec4(1.0);
#if TEXTURED
    tint = texture(uTexture, vUv);
#endif
    vec4 base = tint * vColor;
#if UNLIT || VERTEX_LIT && SHADOW_TAPS == 0
    fragColor = vec4(applyFog(base.rgb), base.a);
#elif VERTEX_LIT
    // Faces turned from the sun have no sun's share to shadow.
    fragColor = vec4(applyFog(base.rgb + tint.rgb * vSunLight * shadowFactor(0.0)), base.a);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 l = -uLightDir;
    float diffuse = max(dot(n, l), 0.0);
#if SHADOW_TAPS > 0
    float shadow = diffuse > 0.0 ? shadowFactor(shadowBias(n, uLightDir)) : 1.0;
#else
    float shadow = 1.0;
#endif
    // Sky light from above, bounce light from below.
    vec3 ambient = uAmbient * mix(0.55, 1.0, n.y * 0.5 + 0.5);
    vec3 lit = base.rgb * (ambient + uLightColor * diffuse * shadow);
#if SPECULAR
    vec3 v = normalize(uCameraPos - vWorld);
    vec3 h = normalize(l + v);
    // (x^k with k from 8 to 96) as exp2: one transcendental call instead of pow's two.
    float highlight = exp2(mix(8.0, 96.0, uSmoothness) * (max(dot(n, h), 1e-4) - 1.0) * 1.4427);
    lit += uLightColor * (highlight * uSmoothness * shadow * 0.5 * (diffuse > 0.0 ? 1.0 : 0.0));
#endif
    fragColor = vec4(applyFog(lit), base.a);
#endif
}
)";

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 4) in mat4 iModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * iModel * vec4(aPos, 1.0); }
)";

const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The sky's gradient and the sun's halo change slowly across the view: they are worked out at the
// corners of a grid of cells over the viewport, and the pixels only blend the corners' colours.
// The grid is drawn first, with no depth test, and is the colour clear: a software rasteriser
// pays for each pixel of a clear, and a shading pass over the pixels no mesh covered costs more.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform ivec2 uGrid;  // cells across and up
out vec3 vColor;
void main() {
    // One vertex per corner of the cells (SkyGrid's indices), row by row from the bottom.
    int across = uGrid.x + 1;
    vec2 p = vec2(float(gl_VertexID % across), float(gl_VertexID / across)) / vec2(uGrid) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vec4 near = uInvViewProj * vec4(p, -1.0, 1.0);
    vec3 d = normalize(far.xyz / far.w - near.xyz / near.w);
    vec3 c = d.y >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(d.y)) : mix(uSkyHorizon, uSkyBottom, sqrt(-d.y));
    float sun = max(dot(d, -uLightDir), 0.0);
    float s2 = sun * sun, s4 = s2 * s2;
    vColor = c + uLightColor * (s4 * s4 * s4 * 0.18);  // the halo, sun^12
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun's disc is too sharp for the grid: a square around it, added on top of the sky after
// the opaque meshes, at the far plane so that they hide it.
const char* const kSunVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
out vec3 vRay;
void main() {
    int corner = gl_VertexID % 6;
    vec2 q = vec2(corner == 1 || corner == 2 || corner == 4 ? 1.0 : -1.0,
                  corner == 2 || corner == 4 || corner == 5 ? 1.0 : -1.0);
    vec3 toSun = -uLightDir;
    vec3 side = normalize(cross(abs(toSun.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), toSun));
    vec3 up = cross(toSun, side);
    vRay = toSun + (side * q.x + up * q.y) * 0.14;  // past where the disc fades out (about 0.12)
    vec4 clip = uViewProj * vec4(uCameraPos + vRay * 100.0, 1.0);
    gl_Position = vec4(clip.xy, clip.w, clip.w);
}
)";

const char* const kSunFragment = R"(
in vec3 vRay;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
    float sun = dot(normalize(vRay), -uLightDir);
    fragColor = vec4(uLightColor * (exp2(min(0.0, (sun - 1.0) * 1298.0)) * 1.5), 1.0);  // about sun^900
}
)";

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kParticleFragment = FOG_CHUNK R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    // A soft round puff without a texture.
    float r = length(vUv * 2.0 - 1.0);
    float a = vColor.a * smoothstep(1.0, 0.35, r);
    fragColor = vec4(applyFog(vColor.rgb, vWorld), a);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uCoverage;   // 1: the texture is a glyph coverage atlas (red channel)
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uCoverage == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// One triangle over the whole viewport.
const char* const kFullScreenVertex = R"(
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Edge smoothing from the brightness of the four diagonal neighbours: their differences give the
// edge's direction, and the pixel becomes the mean of two samples along it. Flat areas give no
// direction, so both samples land on the pixel itself (or, when the view is scaled up, between
// its pixels). The neighbours are read unfiltered: on a software rasteriser a plain fetch costs a
// fraction of a filtered lookup, and an explicit level spares the filtered ones the derivatives.
// Drawn over the whole target, or only over the cells the marks below found an edge in.
const char* const kEdgeFilterFragment = R"(
uniform sampler2D uScene;
uniform vec2 uSceneSize;   // pixels of the 3D view
uniform vec2 uTargetSize;  // pixels of the target drawn into
out vec4 fragColor;
float luma(ivec2 p, ivec2 last) {
    return dot(texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb, vec3(0.299, 0.587, 0.114));
}
vec3 at(vec2 uv) { return textureLod(uScene, uv, 0.0).rgb; }
void main() {
    vec2 uv = gl_FragCoord.xy / uTargetSize;
    ivec2 p = ivec2(uv * uSceneSize), last = ivec2(uSceneSize) - 1;
    float lNW = luma(p + ivec2(-1, 1), last);
    float lNE = luma(p + ivec2(1, 1), last);
    float lSW = luma(p + ivec2(-1, -1), last);
    float lSE = luma(p + ivec2(1, -1), last);
    vec2 dir = vec2((lSW + lSE) - (lNW + lNE), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -8.0, 8.0) / uSceneSize;
    fragColor = vec4(0.5 * (at(uv - dir * (1.0 / 6.0)) + at(uv + dir * (1.0 / 6.0))), 1.0);
}
)";

// The brightness of the view's blocks of 4 x 4 pixels, one pixel per block: each bilinear lookup
// on the corner shared by four pixels averages them, so four lookups average sixteen. Cheaper than
// a mip chain, which llvmpipe builds with a pass per level, set up on the calling thread.
const char* const kEdgeBlocksFragment = R"(
uniform sampler2D uScene;
uniform vec2 uSceneSize;
out vec4 fragColor;
float luma(vec2 corner) {
    return dot(textureLod(uScene, corner / uSceneSize, 0.0).rgb, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec2 first = floor(gl_FragCoord.xy) * 4.0;
    fragColor = vec4(0.25 * (luma(first + vec2(1.0, 1.0)) + luma(first + vec2(3.0, 1.0)) +
                             luma(first + vec2(1.0, 3.0)) + luma(first + vec2(3.0, 3.0))));
}
)";

// Which cells of the view hold an edge: one pixel of the marks target per cell, read from the
// blocks' brightness above, CELL_BLOCKS x CELL_BLOCKS blocks a cell, with a block of the
// neighbours' around it. A cell is marked where two side-by-side averages differ by more than a
// little (more in bright areas, as the eye sees it); a smooth gradient's neighbouring averages
// differ by little, and an edge's by at least half its contrast.
const char* const kEdgeMarksFragment = R"(
uniform sampler2D uBlocks;
out vec4 fragColor;
float luma(ivec2 p, ivec2 last) { return texelFetch(uBlocks, clamp(p, ivec2(0), last), 0).r; }
void main() {
    ivec2 first = ivec2(gl_FragCoord.xy) * CELL_BLOCKS - 1;
    ivec2 last = textureSize(uBlocks, 0) - 1;
    float l[(CELL_BLOCKS + 2) * (CELL_BLOCKS + 2)];
    for (int y = 0; y < CELL_BLOCKS + 2; ++y)
        for (int x = 0; x < CELL_BLOCKS + 2; ++x) l[y * (CELL_BLOCKS + 2) + x] = luma(first + ivec2(x, y), last);
    float jump = 0.0, bright = 0.0;
    for (int y = 0; y < CELL_BLOCKS + 2; ++y)
        for (int x = 0; x < CELL_BLOCKS + 2; ++x) {
            float c = l[y * (CELL_BLOCKS + 2) + x];
            bright = max(bright, c);
            if (x > 0) jump = max(jump, abs(c - l[y * (CELL_BLOCKS + 2) + x - 1]));
            if (y > 0) jump = max(jump, abs(c - l[(y - 1) * (CELL_BLOCKS + 2) + x]));
        }
    fragColor = vec4(jump >= max(1.0 / 64.0, bright * (1.0 / 16.0)) ? 1.0 : 0.0);
}
)";

// One point per cell, as large as the cell; a cell without a mark is put outside the view, so
// the filter's pixels are only those of marked cells.
const char* const kEdgeCellsVertex = R"(
uniform sampler2D uMarks;
uniform ivec2 uCells;      // cells across and up
uniform float uCellPixels;
uniform vec2 uTargetSize;
void main() {
    ivec2 cell = ivec2(gl_VertexID % uCells.x, gl_VertexID / uCells.x);
    bool marked = texelFetch(uMarks, cell, 0).r > 0.5;
    vec2 centre = (vec2(cell) + 0.5) * uCellPixels / uTargetSize * 2.0 - 1.0;
    gl_Position = marked ? vec4(centre, 0.0, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
    gl_PointSize = uCellPixels;
}
)";

#undef FOG_CHUNK

}  // namespace gorge::render::shaders
