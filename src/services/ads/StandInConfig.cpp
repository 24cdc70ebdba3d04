#include "services/ads/StandInConfig.h"

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"

namespace gorge::ads {

namespace {
const char* const kFile = "config/ad_standins.json";

// Read once: the stand-ins are made once per process.
const nlohmann::json& document() {
    static const nlohmann::json doc = [] {
        auto text = Resources::ReadText(kFile);
        if (!text) return nlohmann::json::object();
        // With exceptions turned off, broken text comes back as a discarded value, which the next
        // check catches.
        nlohmann::json d = nlohmann::json::parse(*text, nullptr, false);
        if (d.is_discarded() || !d.is_object()) {
            Log::Warn("AdStandIns", std::string(kFile) + " is damaged; every stand-in uses its defaults");
            return nlohmann::json::object();
        }
        return d;
    }();
    return doc;
}

// The pointer leads into the static document, so it stays valid after the return.
const nlohmann::json* member(const std::string& section, const char* name) {
    const nlohmann::json& doc = document();
    auto s = doc.find(section);
    if (s == doc.end() || !s->is_object()) return nullptr;
    auto m = s->find(name);
    return m == s->end() ? nullptr : &*m;
}
}  // namespace

double StandInSection::number(const char* m, double fallback) const {
    const nlohmann::json* v = member(name, m);
    // Whole numbers count too: 5 in the file is read as 5.0.
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool StandInSection::flag(const char* m, bool fallback) const {
    const nlohmann::json* v = member(name, m);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string StandInSection::text(const char* m, const std::string& fallback) const {
    const nlohmann::json* v = member(name, m);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

RewardedStandIn readRewardedStandIn(const std::string& section) {
    StandInSection s{section};
    RewardedStandIn r;
    r.loadSeconds = s.number("load_seconds", r.loadSeconds);
    r.loadFails = s.flag("load_fails", r.loadFails);
    r.showFails = s.flag("show_fails", r.showFails);
    r.videoSeconds = s.number("video_seconds", r.videoSeconds);
    r.bannerReadySeconds = s.number("banner_ready_seconds", r.bannerReadySeconds);
    std::string player = s.text("player", "watch");
    // Any other text leaves the Watch default.
    if (player == "close_early") r.player = StandInPlayer::CloseEarly;
    else if (player == "manual") r.player = StandInPlayer::Manual;
    return r;
}

}  // namespace gorge::ads
