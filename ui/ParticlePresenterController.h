#pragma once
// Shows or hides a particle widget (the glow of a seat).
#include <memory>

#include "platform/ui/Widget.h"

class ParticlePresenterController {
public:
    explicit ParticlePresenterController(Platform::Ui::Widget& particles)
        : particles_(&particles), life_(particles.LifeToken()) {}
    void SetActive(bool state) {
        if (!life_.expired()) particles_->SetActive(state);
    }
    bool IsActive() const { return !life_.expired() && particles_->ActiveSelf(); }

private:
    Platform::Ui::Widget* particles_;
    std::weak_ptr<void> life_;
};
