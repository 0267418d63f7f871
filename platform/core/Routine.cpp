/*
 * Runs coroutines as cooperative routines, resumed from the loop's routines phase. Start runs a
 * routine up to its first wait; the awaiters write what it waits for into its Entry, and RunFrame
 * checks that each frame and resumes the innermost coroutine once it is ready. Nested routines
 * share the Entry of their root, and control passes down and up between them without the
 * scheduler. An entry whose root is null is dead, and it is erased only when no pass over the list
 * is under way, which iterating_ counts.
 */
#include "platform/core/Routine.h"
#include "platform/core/ThreadScope.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Loop.h"

namespace Platform {

namespace RoutineDetail {

// Promises and running code hold raw pointers to an entry, so each lives in its own allocation and
// keeps its address while the list grows.
struct Entry {
    uint64_t id = 0;
    const void* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;  // null once finished or stopped
    Routine::Handle leaf;  // the innermost running routine
    Wait wait;             // what the leaf waits for (kept here: checked every frame)
    bool running = false;
    bool stopRequested = false;
};

namespace {
// Lets the sum of frame times reach a wait's end despite rounding.
constexpr double kTimeSlack = 1e-9;

Loop& LoopOf(Routine::Handle h) { return h.promise().entry->scheduler->OwnerLoop(); }
}  // namespace

}  // namespace RoutineDetail

using RoutineDetail::Entry;
using RoutineDetail::WaitKind;

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (h_) h_.destroy();
        h_ = std::exchange(other.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Returning a handle resumes that coroutine directly, without deepening the stack. A root has no
// continuation: the no-op handle returns control to Resume, which then finds the root done.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        // Back to the awaiting routine, which becomes the innermost again.
        p.entry->leaf = Handle::from_address(p.continuation.address());
        return p.continuation;
    }
    return std::noop_coroutine();
}

// The child starts at once, in the same frame. While it waits, it is the leaf, so the scheduler
// resumes it and not the parent; the parent goes on only when the child ends.
std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.entry = parent.promise().entry;
    cp.continuation = parent;
    cp.entry->leaf = child;
    return child;
}

void Routine::ChildAwaiter::await_resume() const {
    // An error that ended the child surfaces at the parent's co_await, where the parent can catch
    // it. Uncaught, it climbs to the root and is logged by Resume.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& loop = RoutineDetail::LoopOf(h);
    auto& w = h.promise().entry->wait;
    w.kind = WaitKind::Seconds;
    // Waits for the next frame at the earliest, even when seconds is 0. Started at time 2.0 with
    // 0.5 seconds, it ends in the first later frame whose time reaches 2.5.
    w.frame = loop.FrameCount() + 1;
    w.until = loop.Time() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    auto& loop = RoutineDetail::LoopOf(h);
    auto& w = h.promise().entry->wait;
    w.kind = WaitKind::RealSeconds;
    w.frame = loop.FrameCount() + 1;
    w.until = loop.UnscaledTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().entry->wait;
    w.kind = WaitKind::Frame;
    w.frame = RoutineDetail::LoopOf(h).FrameCount() + 1;
}

void WaitFrames::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().entry->wait;
    w.kind = WaitKind::Frame;
    // Started in frame 10 with 3 frames, it is ready in frame 13.
    w.frame = RoutineDetail::LoopOf(h).FrameCount() + static_cast<uint64_t>(frames);
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    handle = h;
    auto& w = h.promise().entry->wait;
    w.kind = WaitKind::Until;
    w.frame = RoutineDetail::LoopOf(h).FrameCount() + 1;
    // Moved into the entry, so the scheduler can test it every frame without resuming the
    // coroutine.
    w.predicate = std::move(predicate);
}

void WaitUntil::await_resume() const {
    // Taken out as it is thrown, so a later WaitUntil in the same routine does not throw it again.
    if (handle && handle.promise().wakeError)
        std::rethrow_exception(std::exchange(handle.promise().wakeError, nullptr));
}

RoutineScheduler::RoutineScheduler(Loop& loop) : loop_(loop) {
    // The loop has no way to remove a system and these callbacks hold this, so the scheduler must
    // outlive every later Tick and Reset of that loop.
    loop_.AddSystem(Loop::Phase::Routines, [this] { RunFrame(); }, [this] { StopEverything(); });
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (e->root) std::exchange(e->root, {}).destroy();
}

RoutineScheduler& RoutineScheduler::Main() {
    if (auto* scope = ThreadScope::Current()) {
        static const int key = 0;
        return scope->Own<RoutineScheduler>(&key, [] { return std::make_shared<RoutineScheduler>(Loop::Main()); });
    }
    // The loop is built first, as the argument, so at exit it is destroyed after the scheduler.
    static RoutineScheduler scheduler(Loop::Main());
    return scheduler;
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
    // From here on the scheduler owns the coroutine frame; an empty routine gives an empty handle.
    auto h = routine.Release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->scheduler = this;
    entry->root = entry->leaf = h;
    h.promise().entry = entry.get();
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    ++live_;
    RoutineHandle handle{e.id};
    ++iterating_;  // the routine may start or stop others while it runs
    Resume(e);
    --iterating_;
    if (!iterating_ && dirty_) Compact();
    return handle;
}

void RoutineScheduler::Resume(Entry& e) {
    auto leaf = e.leaf;
    // An awaiter that is not ours (e.g. std::suspend_always) means "next frame".
    auto& w = e.wait;
    // Set before resuming, since our own awaiters overwrite it while the coroutine runs.
    w.kind = WaitKind::Frame;
    w.frame = loop_.FrameCount() + 1;
    e.running = true;
    leaf.resume();
    e.running = false;
    // Tested before the stop request, so a routine that fails after being asked to stop still has
    // its error logged.
    if (e.root.done()) {
        if (auto error = e.root.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (...) {
                Loop::LogCurrentException("routine");
            }
        }
        Finish(e);
    } else if (e.stopRequested) {
        Finish(e);
    }
}

void RoutineScheduler::Finish(Entry& e) {
    if (!e.root) return;
    // The entry is marked dead before anything is destroyed; a Stop coming from a destructor then
    // finds no root and does nothing.
    auto root = std::exchange(e.root, {});
    e.leaf = {};
    --live_;
    dirty_ = true;
    // Destroying the root frame destroys the nested routines it awaits; their locals'
    // destructors may start or stop routines, which is safe now that the entry is dead.
    root.destroy();
    if (!iterating_) Compact();
}

bool RoutineScheduler::Ready(Entry& e) {
    auto& w = e.wait;
    // Holds back waits set in this frame, so a predicate is first asked in the frame after its
    // co_await.
    if (loop_.FrameCount() < w.frame) return false;
    switch (w.kind) {
        case WaitKind::Frame: return true;
        case WaitKind::Seconds: return loop_.Time() + RoutineDetail::kTimeSlack >= w.until;
        case WaitKind::RealSeconds: return loop_.UnscaledTime() + RoutineDetail::kTimeSlack >= w.until;
        case WaitKind::Until:
            try {
                if (!w.predicate || w.predicate()) {
                    w.predicate = nullptr;
                    return true;
                }
                return false;
            } catch (...) {
                // A throwing predicate counts as ready: the error is handed to the leaf, and
                // WaitUntil::await_resume throws it inside the routine.
                w.predicate = nullptr;
                e.leaf.promise().wakeError = std::current_exception();
                return true;
            }
    }
    return true;
}

void RoutineScheduler::RunFrame() {
    ++iterating_;
    // Routines started during the pass have already run their first stretch in Start, so they are
    // left for the next frame. The list cannot shrink meanwhile, because iterating_ holds off
    // Compact.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (!e.root || e.running) continue;
        // The root is tested again because the predicate may have stopped this very routine.
        if (Ready(e) && e.root) Resume(e);
    }
    --iterating_;
    if (!iterating_ && dirty_) Compact();
}

// Call it only while iterating_ is 0: it moves the slots that the loops index and frees entries
// they refer to.
void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->root; });
    dirty_ = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle) return;
    ++iterating_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.id != handle.id || !e.root) continue;
        // A coroutine that is executing must not have its frame destroyed, so Resume finishes it
        // after it suspends.
        if (e.running) e.stopRequested = true;  // ends when it next suspends
        else Finish(e);
        break;
    }
    --iterating_;
    if (!iterating_ && dirty_) Compact();
}

void RoutineScheduler::StopAll(const void* owner) {
    ++iterating_;
    // The size is read anew each time, so a routine that a destructor starts here for the same
    // owner is stopped as well.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.owner != owner || !e.root) continue;
        if (e.running) e.stopRequested = true;
        else Finish(e);
    }
    --iterating_;
    if (!iterating_ && dirty_) Compact();
}

void RoutineScheduler::StopEverything() {
    ++iterating_;
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (!e.root) continue;
        if (e.running) e.stopRequested = true;
        else Finish(e);
    }
    --iterating_;
    if (!iterating_ && dirty_) Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (auto& e : entries_)
        if (e->id == handle.id) return e->root && !e->stopRequested;
    return false;
}

// Still includes a routine that was asked to stop but has not suspended yet, which IsRunning and
// CountOwnedBy leave out.
size_t RoutineScheduler::Count() const { return live_; }

size_t RoutineScheduler::CountOwnedBy(const void* owner) const {
    size_t n = 0;
    for (auto& e : entries_)
        if (e->root && e->owner == owner && !e->stopRequested) ++n;
    return n;
}

RoutineHandle StartRoutine(const void* owner, Routine routine) {
    return RoutineScheduler::Main().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle handle) { RoutineScheduler::Main().Stop(handle); }

void StopAllRoutines(const void* owner) { RoutineScheduler::Main().StopAll(owner); }

}  // namespace Platform
