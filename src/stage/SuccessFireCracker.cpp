/*
 * Runs the goal from the stage clock to the opened popup. FixedUpdate counts the time; a trigger
 * entry calls setSuccess, which fixes the time as text and lets FixedUpdate begin the firework
 * steps. run_index and elapsed_time hold the place in that sequence, whose last step opens the
 * popup. The unlock is written at the win when no ad stands before the next stage; otherwise
 * enable_nextstage is left to the ad flow.
 */
#include "stage/SuccessFireCracker.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "ads/AdInfo.h"
#include "sound/SoundManagerScript.h"
#include "stage/Emission.h"
#include "stage/ResultPopup.h"
#include "store/NumberText.h"
#include "store/PropertyDao.h"

namespace gorge {

GORGE_COMPONENT(SuccessFireCracker) {
    t.Field("leftFirecrackers", &SuccessFireCracker::leftFirecrackers);
    t.Field("leftFirecrackers2", &SuccessFireCracker::leftFirecrackers2);
    t.Field("leftFirecrackers3", &SuccessFireCracker::leftFirecrackers3);
    t.Field("rightFirecrackers", &SuccessFireCracker::rightFirecrackers);
    t.Field("rightFirecrackers2", &SuccessFireCracker::rightFirecrackers2);
    t.Field("rightFirecrackers3", &SuccessFireCracker::rightFirecrackers3);
    t.Field("term", &SuccessFireCracker::term);
    t.Field("panelWrapper", &SuccessFireCracker::panelWrapper);
    t.Field("stage_elapsedtime", &SuccessFireCracker::stage_elapsedtime);
    t.Field("SUCCESS", &SuccessFireCracker::SUCCESS);
    t.Field("elapsedhhmmss", &SuccessFireCracker::elapsedhhmmss);
    t.Field("elapsed_time", &SuccessFireCracker::elapsed_time);
    t.Field("run_index", &SuccessFireCracker::run_index);
    t.Method("setSuccess", &SuccessFireCracker::setSuccess);
    t.Method("enable_nextstage", &SuccessFireCracker::enable_nextstage);
}

namespace {
using List = std::vector<Ref<ParticleSystem>>;

int length(const List& list) { return static_cast<int>(list.size()); }

// A higher tier lights entry i only while i < its length - 1: its last entry stays dark.
bool tierReaches(const List& tier, int i) { return i < length(tier) - 1; }

// The progress reading of the unlock rule: missing or blank counts as stage 1, so that the first
// win on a fresh install unlocks stage 2. A damaged file reads as missing; text that is not a
// number gives nothing, and the unlock is skipped rather than guessed.
std::optional<std::int32_t> storedStageOrOne(const std::string& key) {
    auto stored = PropertyDao::getInstance().selectValue(key);
    if (!stored || stored->value2.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return 1;
    auto stage = NumberText::parseInt(stored->value2);
    if (!stage) Log::Warn("SuccessFireCracker", "\"" + key + "\" holds '" + stored->value2 + "', not a stage number; nothing unlocked");
    return stage;
}
}  // namespace

void SuccessFireCracker::Start() {
    stage_elapsedtime = 0;
    for (int i = 0; i < length(leftFirecrackers); ++i) {
        Emission::Set(*leftFirecrackers.at(i), false);
        Emission::Set(*rightFirecrackers.at(i), false);
        // run_index is 0 on a fresh goal, so this asks whether the tier has two or more entries,
        // not whether it has an entry i. A tier that passes is then indexed up to N - 1, and at()
        // throws if it is shorter.
        if (tierReaches(leftFirecrackers2, run_index)) {
            Emission::Set(*leftFirecrackers2.at(i), false);
            Emission::Set(*rightFirecrackers2.at(i), false);
        }
        if (tierReaches(leftFirecrackers3, run_index)) {
            Emission::Set(*leftFirecrackers3.at(i), false);
            Emission::Set(*rightFirecrackers3.at(i), false);
        }
    }
    panelWrapper = ResultPopup::FindAndHide();
}

void SuccessFireCracker::OnTriggerEnter(Collider&) { setSuccess(); }

void SuccessFireCracker::setSuccess() {
    SUCCESS = true;
    // The clock keeps counting after the win, so the popup shows this text and not the running
    // value.
    elapsedhhmmss = FormatStageTime(stage_elapsedtime);
    if (AdInfo::next_ad_type == "none") enable_nextstage();
}

void SuccessFireCracker::FixedUpdate() {
    float step = Time::fixedDeltaTime();
    stage_elapsedtime += step;
    if (!SUCCESS) return;
    elapsed_time += step;
    const std::int32_t r = run_index;
    const std::int32_t n = length(leftFirecrackers);
    // Steps run from 0 to n. With three pairs and a term of 0.5, steps 0 to 2 light the pairs and
    // step 3 opens the popup a little over 2 seconds after the win; run_index 4 then ends the
    // sequence. With no pairs, step 0 opens the popup.
    if (r > n || elapsed_time <= term) return;
    fireworkStep(r);
    elapsed_time = 0;
    if (r == n) {
        // The wrapper goes first because SetSuccessForm looks up its label among active objects.
        panelWrapper->setActive(true);
        ResultPopup::SetSuccessForm(elapsedhhmmss);
    }
    // Advanced last, so if the form throws over a missing part, the same step is tried again after
    // another term.
    run_index = r + 1;
}

void SuccessFireCracker::fireworkStep(std::int32_t r) {
    // The final step, r equal to the length, lights nothing and only puts out the last pair below.
    if (r < length(leftFirecrackers)) {
        SoundManagerScript::Current().playFireCracker();
        Emission::Set(*leftFirecrackers.at(r), true);
        Emission::Set(*rightFirecrackers.at(r), true);
        // Each list is tested against its own length: one of 4 entries lights at steps 0 to 2, and
        // an empty one is passed over.
        for (List* tier : {&leftFirecrackers2, &leftFirecrackers3, &rightFirecrackers2, &rightFirecrackers3})
            if (tierReaches(*tier, r)) Emission::Set(*tier->at(r), true);
    }
    // Tier 1 moves along one pair per step; the higher tiers, once lit, keep burning.
    if (r >= 1) {
        Emission::Set(*leftFirecrackers.at(r - 1), false);
        Emission::Set(*rightFirecrackers.at(r - 1), false);
    }
}

void SuccessFireCracker::enable_nextstage() {
    auto current = storedStageOrOne("curr_stage");
    if (!current) return;
    auto lastUnlocked = storedStageOrOne("curr_last_stage");
    // Only a win on the highest unlocked stage writes: 3 and 3 store 4, while replaying stage 2
    // with 5 unlocked changes nothing. A repeated call is harmless too, as it then compares 3 with
    // 4.
    if (lastUnlocked && *current == *lastUnlocked)
        PropertyDao::getInstance().mergeInto("curr_last_stage", std::to_string(*current + 1));
}

std::string SuccessFireCracker::FormatStageTime(float seconds) {
    // Rounding to milliseconds before cutting to seconds absorbs small float errors: 59.9996
    // becomes 60000 ms and shows 00:01:00, while 59.9994 shows 00:00:59.
    long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
    long long whole = ms / 1000;
    char text[16];
    // 3725.5 seconds gives 3725 whole seconds, shown as 01:02:05. The remainder by 24 keeps the
    // hours to two digits.
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", (whole / 3600) % 24, (whole / 60) % 60, whole % 60);
    return text;
}

}  // namespace gorge
