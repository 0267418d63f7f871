#include "platform/core/ThreadScope.h"

namespace Platform {

using ThreadScopeDetail::current;

ThreadScope::ThreadScope() : outer_(current) { current = this; }

ThreadScope::~ThreadScope()
{
    // Newest first; what a destructor still makes is destroyed after it.
    while (!objects_.empty()) {
        auto last = std::move(objects_.back());
        objects_.pop_back();
        last.second.reset();
    }
    current = outer_;
}

}  // namespace Platform
