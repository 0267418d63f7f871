#pragma once
// What the `pardavel meta` roads share: running the loop in real time until a condition, and
// the popup stack a road opens its screens in.
#include <chrono>
#include <functional>
#include <memory>

#include "foundation/GeneralPurposePopupAndStateManager.h"
#include "foundation/GlobalActionRunner.h"
#include "platform/core/Loop.h"

namespace App {

inline bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    Platform::Loop::Main().RunRealtime([&] { return done() || std::chrono::steady_clock::now() > end; }, 200);
    return done();
}

// The application's popup stack, or one of this road's own while it runs.
class RoadPopups {
public:
    RoadPopups() {
        if (Foundation::PrimitiveGameManager::PopupAndStateManagerInstance) return;
        own_ = std::make_unique<Foundation::GeneralPurposePopupAndStateManager>();
        Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = own_.get();
    }
    ~RoadPopups() {
        if (own_ && Foundation::PrimitiveGameManager::PopupAndStateManagerInstance == own_.get())
            Foundation::PrimitiveGameManager::PopupAndStateManagerInstance = nullptr;
    }
    Foundation::GeneralPurposePopupAndStateManager& operator()() const { return *Foundation::PrimitiveGameManager::PopupAndStateManagerInstance; }

private:
    std::unique_ptr<Foundation::GeneralPurposePopupAndStateManager> own_;
};

}  // namespace App
