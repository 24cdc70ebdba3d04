#pragma once
// GLSL sources of the renderer, written once for GL 3.3 core and GLES 3 (see GlProgram.h).

namespace gorge::render::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSunVertex;
extern const char* const kSunFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kFullScreenVertex;
extern const char* const kEdgeFilterFragment;
extern const char* const kEdgeBlocksFragment;
extern const char* const kEdgeMarksFragment;
extern const char* const kEdgeCellsVertex;

}  // namespace gorge::render::shaders
