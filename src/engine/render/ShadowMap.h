#pragma once
// The sun's shadow in two layers. The still layer holds what has not moved for a while (ground,
// walls, parked props) over the near part of the view; its box moves in coarse steps, so it is
// drawn again only when the camera crosses a step or a still caster changes. The moving layer,
// smaller, is fitted to the moving casters (the bike, a swinging platform) and drawn every frame
// they move. Receivers take the darker of the two.

#include "engine/render/CasterMotion.h"
#include "engine/render/ShadowLayer.h"

namespace gorge::render {

class ShadowMap {
public:
    // The still layer's texels per side (the moving layer has half); 0 frees both.
    void resize(int size);
    int size() const { return still_.size(); }
    const ShadowLayer& still() const { return still_; }
    const ShadowLayer& moving() const { return moving_; }
    // Whether anything is drawn into the moving layer this frame; without, receivers need not
    // look it up.
    bool hasMovingCasters() const { return hasMovingCasters_; }
    // Where the moving casters lie in the moving layer's clip space (min x, min y, max x, max y):
    // their shadows fall only in the light's column through it.
    Vector4 movingCasters() const { return movingCasters_; }

    // Fits both layers to a view from `eye` along `forward` and redraws the ones that changed.
    void Update(const Light& light, Vector3 eye, Vector3 forward, const SceneView& view, const CasterMotion& motion,
                GpuMeshCache& meshes, InstanceBuffer& instances, GlProgram& depth, RenderStats& stats);

    // The still layer's box: shadows up to the light's shadow distance ahead of `eye`, in steps
    // of a quarter of that box's size.
    static Matrix4x4 FitStill(const Light& light, Vector3 eye, Vector3 forward, int size);
    // The moving layer's box around `casters` (light-space bounds), within the still box.
    static Matrix4x4 FitMoving(const Light& light, const CasterQueue& casters, Vector3 eye, Vector3 forward,
                               int stillSize, int movingSize);
    // Whether the moving layer needs filtered lookups: not while its texels are far finer than the
    // still layer's (a bike alone), but when it is stretched over casters across the view (trees
    // swaying in the wind), or its edges show steps.
    static bool MovingNeedsFilter(const Matrix4x4& movingViewProj, int movingSize, const Matrix4x4& stillViewProj,
                                  int stillSize);

private:
    ShadowLayer still_, moving_;
    CasterQueue casters_;
    bool hasMovingCasters_ = false;
    Vector4 movingCasters_;
};

}  // namespace gorge::render
