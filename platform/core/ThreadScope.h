#pragma once
// A thread of its own. While a ThreadScope lives on a thread, the process-wide services that
// ask for it (the main loop and its routines, the shared random generator, the clock, the
// log's switches, the service locator, the match timers' loop system) are this thread's own,
// made on first use and destroyed with the scope, newest first. So two whole matches can run
// at once, one per thread, sharing nothing. Threads without a scope share the process's.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform {

class ThreadScope;

namespace ThreadScopeDetail {
// Read on every look-up of the main loop, the clock and the generator: constant-initialised so
// that a read is a plain thread-local load.
constinit inline thread_local ThreadScope* current = nullptr;
}  // namespace ThreadScopeDetail

class ThreadScope {
public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

    // The scope of the calling thread, or null.
    static ThreadScope* Current() { return ThreadScopeDetail::current; }

    // This scope's stand-in for the process-wide object `key`, made by `make` on first use.
    template <typename T, typename Make>
    T& Own(const void* key, Make make)
    {
        for (auto& entry : objects_)
            if (entry.first == key) return *static_cast<T*>(entry.second.get());
        std::shared_ptr<T> made = make();
        T& object = *made;
        objects_.emplace_back(key, std::move(made));
        return object;
    }

private:
    std::vector<std::pair<const void*, std::shared_ptr<void>>> objects_;
    ThreadScope* outer_;
};

template <typename T>
[[gnu::noinline]] T& OwnPerThread(ThreadScope& scope, T& processWide)
{
    return scope.Own<T>(&processWide, [] { return std::make_shared<T>(); });
}

// `processWide`, or the calling thread's own copy of it while the thread has a scope. Inline
// and cheap without a scope: the clock is read on every timer step.
template <typename T>
inline T& PerThread(T& processWide)
{
    ThreadScope* scope = ThreadScopeDetail::current;
    if (!scope) [[likely]]
        return processWide;
    return OwnPerThread(*scope, processWide);
}

}  // namespace Platform
