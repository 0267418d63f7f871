#pragma once
// Delayed actions on the main thread: GlobalActionRunner (a service), the scene's persistent
// per-frame component GlobalMonoBehaviour, and PrimitiveGameManager's process-wide calls.
// Delays count scaled seconds on the main loop; an action that throws is logged.
#include <functional>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace Foundation {

class GeneralPurposePopupAndStateManager;

// Runs `action` once after `seconds` for `owner`; stopping the owner's routines cancels it.
Platform::RoutineHandle RunAfterDelayFor(const void* owner, double seconds, std::function<void()> action);

class GlobalActionRunner : public IService, public Platform::RoutineHost {
public:
    void RunAfterDelay(double seconds, std::function<void()> action);
};

// The per-frame object kept across scenes; others hook their per-frame work on it.
class GlobalMonoBehaviour : public Platform::Component {
public:
    void RunAfterDelay(double seconds, std::function<void()> action);
    // Returns a handle for RemoveUpdateListener.
    int AddUpdateListener(std::function<void()> listener);
    void RemoveUpdateListener(int handle);

    // The live instance (created, kept across loads and registered when none exists).
    static GlobalMonoBehaviour& Instance();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextHandle_ = 1;
};

class PrimitiveGameManager {
public:
    // Runs `callback` once after `seconds` on the main thread.
    static void DelayCall(double seconds, std::function<void()> callback);
    // Cancels every pending DelayCall (a restart of the game).
    static void CancelAllDelayCalls();

    // The popup and page stack of the running app (null before the app sets it).
    static GeneralPurposePopupAndStateManager* PopupAndStateManagerInstance;
};

}  // namespace Foundation
