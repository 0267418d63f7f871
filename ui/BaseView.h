#pragma once
// The base of screen components: frame-stepped helpers owned by the component (stopped when
// it is destroyed).
#include <functional>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

class BaseView : public Platform::Component {
public:
    // Tests the predicate once a frame (now first) and calls done once when it holds.
    Platform::RoutineHandle WaitUntill(std::function<bool()> predicate, std::function<void()> done) {
        return StartRoutine(WaitUntillRoutine(std::move(predicate), std::move(done)));
    }

    // Calls action on each element, first to last when asceding, else last to first, and
    // pauses one frame after each element whose index is divisible by partion (0 or less
    // counts as 1). The list is copied: the caller may change its own meanwhile.
    template <class T>
    Platform::RoutineHandle LazyLoadList(std::vector<T> list, std::function<void(const T&)> action, int partion,
                                         bool asceding) {
        return StartRoutine(LazyLoadListRoutine<T>(std::move(list), std::move(action), partion, asceding));
    }

    // The routine LazyLoadList runs, for views that own their routines themselves.
    template <class T>
    static Platform::Routine LazyLoadListRoutine(std::vector<T> list, std::function<void(const T&)> action,
                                                 int partion, bool asceding) {
        if (partion <= 0) partion = 1;
        const size_t n = list.size();
        for (size_t k = 0; k < n; ++k) {
            size_t index = asceding ? k : n - 1 - k;
            if (action) action(list[index]);
            if (index % size_t(partion) == 0) co_await Platform::NextFrame{};
        }
    }

private:
    static Platform::Routine WaitUntillRoutine(std::function<bool()> predicate, std::function<void()> done) {
        co_await Platform::WaitUntil(std::move(predicate));
        if (done) done();
    }
};
