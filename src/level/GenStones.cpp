#include "level/GenStones.h"

#include "platform/log.h"
#include "platform/random.h"

namespace gorge {

void GenStones::Start() {
    if (!origin) {
        Log::Error("GenStones", "'" + name() + "' has no stone template in 'origin'; no stones are placed");
        return;
    }
    const GameObject& stone = *origin;
    for (int n = 0; n < kCount; ++n) {
        // x is drawn before z: the order fixes where a seeded run puts each stone.
        float x = Random::Range(kMinX, kMaxX);
        float z = Random::Range(kMinZ, kMaxZ);
        GameObject::Instantiate(stone, {x, kHeight, z}, Quaternion::identity());
    }
}

GORGE_COMPONENT(GenStones) { t.Field("origin", &GenStones::origin); }

}  // namespace gorge
