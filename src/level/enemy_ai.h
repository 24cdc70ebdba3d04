#pragma once
// A creature that chases `trace_target` (normally the bike) over the navigation mesh. Once a
// second of game time it points its agent at the target and picks its animation by the length d
// of the walkable path there: d > 200 idle, 10 < d <= 200 running ("isRun"), d <= 10 attacking
// ("isAttack"). No path at all gives d = 0, so a creature that cannot reach the bike snarls at it.
// The routine holds while the game is paused and ends for good after `stop`.
// Needs a NavMeshAgent and a CreatureAnimator on its own object.

#include "platform/navigation.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/routine.h"
#include "level/CreatureAnimator.h"

namespace gorge {

class enemy_ai : public Behaviour {
public:
    static constexpr float kAttackDistance = 10;
    static constexpr float kChaseDistance = 200;

    Ref<NavMeshAgent> agent;
    Ref<GameObject> trace_target;
    Ref<CreatureAnimator> anim;
    bool run = true;

    void Start() override;
    Routine update_state();
    // Ends the chase; the creature keeps its last destination and animation.
    void stop() { run = false; }

    // Sets "isAttack" and "isRun" for a path length, in the order the rows of the rule give.
    static void ChooseAnimation(float pathLength, CreatureAnimator& animator);
};

}  // namespace gorge
