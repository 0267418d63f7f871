/*
 * Owns one host and one client controller for an agent, passes pause changes to both and exposes
 * them to the base class as plain pointers.
 */
#include "match/ports/TimersManagementService.h"

#include "match/ports/SynchronisedClock.h"

namespace BoardGame::Kovra::Featurs::Timer {

TimersManagementService::TimersManagementService(int agentId_) : agentId(agentId_) {
    _timerControllers.push_back(std::make_unique<HostTimerController>());
    _timerControllers.push_back(std::make_unique<ClientTimerController>());
}

bool TimersManagementService::IsTimeOut(const TimerDto& data) const {
    return TimerIsTimeOut(data);
}

void TimersManagementService::OnApplicationPause(bool paused) {
    for (auto& controller : _timerControllers) controller->OnApplicationPause(paused);
}

// The pointers are borrowed: they stay valid only as long as this service, which owns the
// controllers.
std::vector<ITimer*> TimersManagementService::Controllers() const {
    std::vector<ITimer*> all;
    all.reserve(_timerControllers.size());
    for (const auto& controller : _timerControllers) all.push_back(controller.get());
    return all;
}

// The locator and the caller are given the same instance, so changes through either are shared.
std::shared_ptr<TimersManagementService> TimersManagementServiceInstaller::Install(int agentId) {
    auto service = std::make_shared<TimersManagementService>(agentId);
    Foundation::ServiceLocator::Register(service);
    return service;
}

}  // namespace BoardGame::Kovra::Featurs::Timer
