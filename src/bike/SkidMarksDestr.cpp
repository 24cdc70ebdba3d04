#include "bike/SkidMarksDestr.h"

namespace gorge {

GORGE_COMPONENT(SkidMarksDestr) {
    t.Field("destoryThisTime", &SkidMarksDestr::destoryThisTime);
    t.Field("alphaFade", &SkidMarksDestr::alphaFade);
    t.Field("color", &SkidMarksDestr::color);
    t.Field("skidMat", &SkidMarksDestr::skidMat);
}

void SkidMarksDestr::Start() {
    skidMat = GetComponentInChildren<MeshRenderer>();
    Object::Destroy(&gameObject(), float(destoryThisTime));
}

void SkidMarksDestr::FixedUpdate() {
    // Each copy has its own renderer, so the fade touches this mark alone.
    Color c = skidMat->color;
    c.a -= alphaFade;
    skidMat->color = c;
}

}  // namespace gorge
