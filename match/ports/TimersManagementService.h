#pragma once
// One client and one host countdown at a time, per agent: offline, every agent of the
// process has its own service (found by AgentId), and only the host agent starts host timers.
#include <memory>
#include <vector>

#include "foundation/ServiceLocator.h"
#include "match/ports/BaseTimerController.h"
#include "match/ports/ITimersManagementService.h"

namespace BoardGame::Kovra::Featurs::Timer {

class TimersManagementService : public ITimersManagementService, public Foundation::IService {
public:
    explicit TimersManagementService(int agentId = 0);

    bool IsTimeOut(const TimerDto& data) const override;
    int AgentId() const { return agentId; }

    // Forwarded from the application's pause and resume.
    void OnApplicationPause(bool paused);

protected:
    std::vector<ITimer*> Controllers() const override;

private:
    int agentId;
    // One instance of each concrete controller class.
    std::vector<std::unique_ptr<BaseTimerController>> _timerControllers;
};

class TimersManagementServiceInstaller {
public:
    // Creates a service for the agent and registers it in the service locator.
    static std::shared_ptr<TimersManagementService> Install(int agentId = 0);
};

}  // namespace BoardGame::Kovra::Featurs::Timer
