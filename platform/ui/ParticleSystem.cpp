/*
 * Creates hidden effect widgets from templates and removes widgets later through a delayed call on
 * the main tween runner.
 */
#include "platform/ui/ParticleSystem.h"

#include "platform/core/Debug.h"
#include "platform/ui/TweenRunner.h"

namespace Platform::Ui {

ParticleSystem& ParticleSystem::Instantiate(const ParticleTemplate& from, Widget& parent) {
    auto& p = parent.Add<ParticleSystem>(from.name, from);
    p.SetActive(false);
    return p;
}

void DestroyAfter(Widget& widget, double seconds) {
    if (!widget.Parent()) {
        Debug::LogWarning("DestroyAfter: " + widget.Name() + " is a root, not destroyed");
        return;
    }
    auto life = widget.LifeToken();
    Widget* w = &widget;
    TweenRunner::Main().DelayedCall(seconds, [life, w] {
        // The token is tested first, because w may dangle once it has expired. The parent is
        // looked up at this moment, not when scheduled.
        if (life.expired() || !w->Parent()) return;
        w->Parent()->DestroyChild(*w);
    });
}

}  // namespace Platform::Ui
