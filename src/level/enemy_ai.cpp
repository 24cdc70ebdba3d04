/*
 * Start gathers the components and launches update_state, which re-aims the agent and passes the
 * path length to ChooseAnimation.
 */
#include "level/enemy_ai.h"

#include "platform/log.h"

namespace gorge {

void enemy_ai::Start() {
    agent = GetComponent<NavMeshAgent>();
    anim = GetComponent<CreatureAnimator>();
    // update_state uses all three without checking, so it starts only when they are present.
    if (!agent || !anim || !trace_target) {
        Log::Error("enemy_ai", "'" + name() + "' needs a NavMeshAgent, a CreatureAnimator and a trace_target; it "
                                              "stays where it is");
        return;
    }
    StartCoroutine(update_state());
}

// Limits belong to the nearer case: 200 runs, 10 attacks. Clearing one flag before setting the
// other avoids both being true during a switch.
void enemy_ai::ChooseAnimation(float d, CreatureAnimator& animator) {
    if (d > kChaseDistance) {
        animator.SetBool("isAttack", false);
        animator.SetBool("isRun", false);
    } else if (d > kAttackDistance) {
        animator.SetBool("isAttack", false);
        animator.SetBool("isRun", true);
    } else {
        animator.SetBool("isRun", false);
        animator.SetBool("isAttack", true);
    }
}

Routine enemy_ai::update_state() {
    while (run) {
        Vector3 target = trace_target->transform().position();
        agent->SetDestination(target);
        NavMeshPath path;
        agent->CalculatePath(target, path);
        ChooseAnimation(path.Length(), *anim);
        // run is tested again only after this wait, so a stop can take a second to act.
        co_await WaitForSeconds{1};
    }
}

GORGE_COMPONENT(enemy_ai) {
    t.Field("trace_target", &enemy_ai::trace_target);
    t.Field("run", &enemy_ai::run);
    t.Method("stop", &enemy_ai::stop);
}

}  // namespace gorge
