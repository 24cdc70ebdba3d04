#include "bike/SkidMarksDestr.h"

namespace gorge {

GORGE_COMPONENT(SkidMarksDestr) {
    t.field("destoryThisTime", &SkidMarksDestr::destoryThisTime);
    t.field("alphaFade", &SkidMarksDestr::alphaFade);
    t.field("color", &SkidMarksDestr::color);
    t.field("skidMat", &SkidMarksDestr::skidMat);
}

void SkidMarksDestr::Start() {
    skidMat = getComponentInChildren<MeshRenderer>();
    Object::Destroy(&gameObject(), float(destoryThisTime));
}

void SkidMarksDestr::FixedUpdate() {
    // Each copy has its own renderer, so the fade touches this mark alone.
    Color c = skidMat->color;
    c.a -= alphaFade;
    skidMat->color = c;
}

}  // namespace gorge
