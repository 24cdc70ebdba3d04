// The graphics quality levels and the settings the renderer reads each frame.
#include <algorithm>

#include "platform/render.h"

namespace gorge {

namespace {
GraphicsSettings& stored() {
    static GraphicsSettings s = GraphicsSettings::ForQuality(GraphicsQuality::Medium);
    return s;
}
int& storedVersion() {
    static int v = 0;
    return v;
}
}  // namespace

GraphicsSettings GraphicsSettings::ForQuality(GraphicsQuality q) {
    GraphicsSettings s;
    s.quality = q;
    switch (q) {
    case GraphicsQuality::Low:
        // No shadow map and no extra samples: the two biggest per-pixel costs on a phone.
        s.shadowMapSize = 0;
        s.antiAliasing = 1;
        s.edgeFilter = false;
        s.pixelLightingFrom = 2.0f;
        s.drawDistance = 150;
        break;
    case GraphicsQuality::Medium:
        // An edge filter, not samples: one cheap pass where multisampling would cost a software
        // rasteriser (and a phone's memory bandwidth) several times the whole frame.
        s.shadowMapSize = 1024;
        s.antiAliasing = 1;
        s.edgeFilter = true;
        // The sun per vertex looks the same on flat faces and a matte highlight barely shows, so
        // only glossy materials (the bike, the rider, metal, water) pay for light per pixel; the
        // shadows keep their edges, looked up per pixel.
        s.drawDistance = 400;
        break;
    case GraphicsQuality::High:
        s.shadowMapSize = 2048;
        s.softShadows = true;
        s.pixelLighting = true;
        s.antiAliasing = 4;
        s.edgeFilter = false;
        s.drawDistance = 1000;
        break;
    }
    return s;
}

const GraphicsSettings& Graphics::settings() { return stored(); }

void Graphics::setSettings(const GraphicsSettings& s) {
    GraphicsSettings c = s;
    c.shadowMapSize = c.shadowMapSize <= 0 ? 0 : std::clamp(c.shadowMapSize, 256, 4096);
    c.antiAliasing = std::clamp(c.antiAliasing, 1, 8);
    c.resolutionScale = std::clamp(c.resolutionScale, 0.5f, 1.0f);
    c.drawDistance = std::max(1.0f, c.drawDistance);
    stored() = c;
    ++storedVersion();
}

void Graphics::setQuality(GraphicsQuality q) {
    GraphicsSettings s = GraphicsSettings::ForQuality(q);
    s.resolutionScale = stored().resolutionScale;
    setSettings(s);
}

void Graphics::setResolutionScale(float scale) {
    GraphicsSettings s = stored();
    s.resolutionScale = scale;
    setSettings(s);
}

int Graphics::version() { return storedVersion(); }

bool Graphics::ParseQuality(const std::string& text, GraphicsQuality& out) {
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
        if (text == QualityName(q)) {
            out = q;
            return true;
        }
    return false;
}

const char* Graphics::QualityName(GraphicsQuality q) {
    switch (q) {
    case GraphicsQuality::Low: return "low";
    case GraphicsQuality::Medium: return "medium";
    case GraphicsQuality::High: return "high";
    }
    return "medium";
}

}  // namespace gorge
