#pragma once
// Stand-in for a particle effect: a widget that is playing or not, made from a named
// template (its look, for the renderer). Instantiate copies a template under a parent;
// DestroyAfter removes a widget once the delay has passed on the scaled clock.
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace Platform::Ui {

struct ParticleTemplate {
    std::string name;
    Color color = Color::White();
    bool loop = true;
};

class ParticleSystem : public Widget {
public:
    ParticleSystem(std::string name, ParticleTemplate from)
        : Widget(std::move(name)), source(std::move(from)) {}

    ParticleTemplate source;

    void Play() { playing_ = true; ++plays_; }
    void Stop() { playing_ = false; }
    // Playing and shown.
    bool IsPlaying() const { return playing_ && ActiveInHierarchy(); }
    int PlayCount() const { return plays_; }

    // A new, inactive and stopped copy of the template under the parent, named after it.
    static ParticleSystem& Instantiate(const ParticleTemplate& from, Widget& parent);

private:
    bool playing_ = false;
    int plays_ = 0;
};

// Destroys the widget (a child of some parent) after `seconds` of scaled time, unless it is
// gone by then; a root is left alone with a warning.
void DestroyAfter(Widget& widget, double seconds);

}  // namespace Platform::Ui
