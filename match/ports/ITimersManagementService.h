/*
 * Routes timer calls by marker type: the templates walk the list from Controllers() and act on the
 * entries that cast to T, so an implementation supplies that list and the time-out test.
 */
#pragma once
#include <memory>
#include <vector>

#include "match/ports/ITimer.h"

namespace BoardGame::Kovra::Featurs::Timer {

class ITimersManagementService {
public:
    virtual ~ITimersManagementService() = default;
    // Controllers are addressed by marker: IClientTimer or IHostTimer.
    template <typename T>
    void StartTimer(const std::shared_ptr<TimerDto>& data) {
        for (ITimer* timer : Controllers())
            if (dynamic_cast<T*>(timer) != nullptr) timer->StartTimer(data);
    }
    template <typename T>
    std::vector<T*> GetTimers() const {
        std::vector<T*> found;
        for (ITimer* timer : Controllers())
            if (T* t = dynamic_cast<T*>(timer)) found.push_back(t);
        return found;
    }
    template <typename T>
    void CancelTimer() {
        for (ITimer* timer : Controllers())
            if (dynamic_cast<T*>(timer) != nullptr) timer->CancelTimer();
    }
    virtual bool IsTimeOut(const TimerDto& data) const = 0;

protected:
    // Raw pointers that GetTimers hands on to its callers, so the controllers must outlive that
    // use. A null entry fails the cast and is skipped.
    virtual std::vector<ITimer*> Controllers() const = 0;
};

}  // namespace BoardGame::Kovra::Featurs::Timer
