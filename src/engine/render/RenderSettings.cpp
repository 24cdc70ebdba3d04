/*
 * Reads the "render" object of a scene's settings JSON into one process-wide settings object,
 * building a fresh copy key by key and assigning it over the shared one at the end.
 */
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/render.h"
#include "platform/limits.h"

namespace gorge {

RenderSettings& RenderSettings::current() {
    static RenderSettings settings;
    return settings;
}

void RenderSettings::LoadFromSceneSettings(const std::string& settingsJson) {
    // Starting from defaults keeps values of the previously loaded scene from leaking into keys
    // this one omits.
    RenderSettings s;
    // With exceptions off, malformed text gives a discarded value, which fails is_object() below
    // just as null does.
    auto all = Limits::JsonNestsTooDeep(settingsJson) ? nlohmann::json() : nlohmann::json::parse(settingsJson, nullptr, false);
    if (all.is_object() && all.contains("render")) {
        const auto& r = all["render"];
        auto color = [&](const char* key, Color& out) {
            if (!r.contains(key)) return;
            const auto& v = r[key];
            // Checking every element first keeps get<float>() from throwing; [0.2, 0.4, 0.6]
            // passes and gets alpha 1.
            if (v.is_array() && (v.size() == 3 || v.size() == 4) && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_number(); }))
                out = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f);
            else
                Log::Error("Render", std::string("scene settings render.") + key + " must be [r, g, b]");
        };
        auto number = [&](const char* key, float& out) {
            if (!r.contains(key)) return;
            if (r[key].is_number()) out = r[key].get<float>();
            else Log::Error("Render", std::string("scene settings render.") + key + " must be a number");
        };
        color("ambientLight", s.ambientLight);
        color("skyTop", s.skyTop);
        color("skyHorizon", s.skyHorizon);
        color("skyBottom", s.skyBottom);
        color("fogColor", s.fogColor);
        number("fogStart", s.fogStart);
        number("fogEnd", s.fogEnd);
        if (r.contains("fog") && r["fog"].is_boolean()) s.fog = r["fog"].get<bool>();
    }
    // Also reached without a usable "render" object, which resets everything to defaults.
    current() = s;
}

}  // namespace gorge
