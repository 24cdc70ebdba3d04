#include "services/ads/StandInConfig.h"

#include <nlohmann/json.hpp>

#include "platform/limits.h"
#include "platform/log.h"
#include "platform/resources.h"

namespace gorge::ads {

namespace {
const char* const kFile = "config/ad_standins.json";
}  // namespace

struct StandInFile::Document {
    nlohmann::json json = nlohmann::json::object();
};

struct StandInSection::Members {
    nlohmann::json json = nlohmann::json::object();
    const nlohmann::json* find(const char* name) const {
        auto m = json.find(name);
        return m == json.end() ? nullptr : &*m;
    }
};

StandInFile StandInFile::Parse(const std::optional<std::string>& text) {
    auto doc = std::make_shared<Document>();
    if (text) {
        nlohmann::json d = Limits::JsonNestsTooDeep(*text) ? nlohmann::json(nlohmann::json::value_t::discarded)
                                                           : nlohmann::json::parse(*text, nullptr, false);
        if (d.is_discarded() || !d.is_object()) Log::Warn("AdStandIns", std::string(kFile) + " is damaged; every stand-in uses its defaults");
        else doc->json = std::move(d);
    }
    StandInFile f;
    f.doc_ = doc;
    return f;
}

const StandInFile& StandInFile::Shipped() {
    static const StandInFile file = Parse(Resources::ReadText(kFile));
    return file;
}

StandInSection StandInFile::section(const std::string& name) const {
    auto m = std::make_shared<StandInSection::Members>();
    auto s = doc_->json.find(name);
    if (s != doc_->json.end() && s->is_object()) m->json = *s;
    StandInSection section;
    section.members_ = m;
    return section;
}

double StandInSection::number(const char* m, double fallback) const {
    const nlohmann::json* v = members_->find(m);
    return v && v->is_number() ? v->get<double>() : fallback;
}

bool StandInSection::flag(const char* m, bool fallback) const {
    const nlohmann::json* v = members_->find(m);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string StandInSection::text(const char* m, const std::string& fallback) const {
    const nlohmann::json* v = members_->find(m);
    return v && v->is_string() ? v->get<std::string>() : fallback;
}

RewardedStandIn readRewardedStandIn(const StandInSection& s) {
    RewardedStandIn r;
    r.loadSeconds = s.number("load_seconds", r.loadSeconds);
    r.loadFails = s.flag("load_fails", r.loadFails);
    r.showFails = s.flag("show_fails", r.showFails);
    r.videoSeconds = s.number("video_seconds", r.videoSeconds);
    r.bannerReadySeconds = s.number("banner_ready_seconds", r.bannerReadySeconds);
    std::string player = s.text("player", "watch");
    if (player == "close_early") r.player = StandInPlayer::CloseEarly;
    else if (player == "manual") r.player = StandInPlayer::Manual;
    return r;
}

}  // namespace gorge::ads
