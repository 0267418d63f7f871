/*
 * Advances the clocks and runs a frame's work in a fixed order on the calling thread. Tick is the
 * centre: Advance and RunRealtime choose its time steps, posts and hooks queue work for it, and
 * systems stay registered for good. Callbacks go through Guard, so one that throws is logged and
 * the rest of the frame goes on. Other threads can use Post, Stop and the unscaled clock, which
 * rest on a mutex or atomics; the scaled clock, the hooks and the end-of-frame queue have no lock
 * and belong to the ticking thread.
 */
#include "platform/core/Loop.h"
#include "platform/core/ThreadScope.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Debug.h"

namespace Platform {
namespace {

// Fixed steps are counted, not accumulated, so that the step times never drift; this slack
// absorbs the rounding of summed frame times (30 frames of 1/30 s reach 1.0 s).
constexpr double kTimeSlack = 1e-9;

double Sanitize(double v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

struct Hook {
    int id;
    std::function<void()> fn;
};

// Hooks may add or remove hooks while they run: removal clears the slot, the list is
// compacted after the pass, and hooks added during the pass wait for the next one.
class HookList {
public:
    int Add(std::function<void()> fn) {
        int id = nextId_++;
        hooks_.push_back({id, std::move(fn)});
        return id;
    }
    void Remove(int id) {
        for (auto& h : hooks_)
            if (h.id == id) {
                // Erasing here would shift the slots that Run is stepping through by index.
                h.fn = nullptr;
                dirty_ = true;
            }
    }
    void Run(std::string_view where) {
        // The count taken up front keeps hooks added in this pass out of it; the second bound in
        // the loop covers a list that shrinks meanwhile.
        size_t n = hooks_.size();
        for (size_t i = 0; i < n && i < hooks_.size(); ++i) {
            if (!hooks_[i].fn) continue;
            auto fn = hooks_[i].fn;  // the hook may remove itself while it runs
            Loop::Guard(where, fn);
        }
        if (dirty_) {
            std::erase_if(hooks_, [](const Hook& h) { return !h.fn; });
            dirty_ = false;
        }
    }
    // nextId_ is left alone, so a handle from before the clear cannot match a hook added later.
    void Clear() {
        hooks_.clear();
        dirty_ = false;
    }

private:
    std::vector<Hook> hooks_;
    int nextId_ = 1;
    bool dirty_ = false;
};

struct System {
    Loop::Phase phase;
    std::function<void()> run;
    std::function<void()> reset;
};

}  // namespace

struct Loop::State {
    double time = 0, deltaTime = 0, unscaledDelta = 0;
    std::atomic<double> unscaledTime{0};  // read by the UTC clock from any thread
    double timeScale = 1;
    uint64_t fixedSteps = 0;
    uint64_t frameCount = 0;
    bool inFrame = false;
    std::atomic<bool> stop{false};
    // The default id means that no Tick has happened yet; IsMainThread then answers true on any
    // thread.
    std::atomic<std::thread::id> mainThread{};

    std::mutex postMutex;
    std::vector<std::function<void()>> posted;

    HookList frameHooks, fixedHooks;
    std::vector<std::function<void()>> endOfFrame;
    std::vector<System> systems;

    void RunPhase(Phase phase) {
        // Indexing and copying the function keep this valid when a system calls AddSystem and the
        // vector reallocates. A system added for the phase now running still gets its turn in this
        // pass.
        for (size_t i = 0; i < systems.size(); ++i)
            if (systems[i].phase == phase) {
                auto run = systems[i].run;
                Loop::Guard("system", run);
            }
    }
};

Loop::Loop() : s_(std::make_unique<State>()) {}
Loop::~Loop() = default;

Loop& Loop::Main() {
    if (auto* scope = ThreadScope::Current()) {
        // The address of this static is the key under which the scope holds its loop; the value
        // does not matter.
        static const int key = 0;
        return scope->Own<Loop>(&key, [] { return std::make_shared<Loop>(); });
    }
    return Process();
}

Loop& Loop::Process() {
    static Loop loop;
    return loop;
}

void Loop::Tick(double dt) {
    auto& s = *s_;
    if (s.inFrame) {
        Debug::LogError("[Loop] Tick called inside a frame; ignored");
        return;
    }
    s.mainThread = std::this_thread::get_id();
    dt = Sanitize(dt);
    s.inFrame = true;
    ++s.frameCount;
    s.unscaledDelta = dt;
    s.deltaTime = dt * s.timeScale;
    s.unscaledTime.store(s.unscaledTime.load() + dt);
    s.time += s.deltaTime;

    // Dispatcher: what other threads (and earlier frames) posted runs first.
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(s.postMutex);
        // Swapping the queue out lets the actions run without the lock, so one of them can call
        // Post without a deadlock. What it posts waits for the next frame.
        posted.swap(s.posted);
    }
    for (auto& fn : posted) Guard("posted action", fn);

    s.RunPhase(Phase::Input);

    // One frame may run no step or several. With frames of 1/30 s, the first reaches 0.033 and
    // runs the step at 0.02; the second reaches 0.067 and runs those at 0.04 and 0.06. At time
    // scale 0 none run.
    while ((static_cast<double>(s.fixedSteps) + 1) * FixedDeltaTime <= s.time + kTimeSlack) {
        // Counted before the hooks run, so that FixedTime gives them the time of their own step.
        ++s.fixedSteps;
        s.fixedHooks.Run("fixed hook");
    }

    s.frameHooks.Run("frame hook");
    s.RunPhase(Phase::Update);
    s.RunPhase(Phase::Routines);

    // End-of-frame actions queued by these actions run at the end of the next frame.
    std::vector<std::function<void()>> end;
    end.swap(s.endOfFrame);
    for (auto& fn : end) Guard("end-of-frame action", fn);

    s.RunPhase(Phase::Destruction);
    s.inFrame = false;
}

void Loop::Advance(double seconds, double frameDt) {
    seconds = Sanitize(seconds);
    frameDt = Sanitize(frameDt);
    if (frameDt <= 0) frameDt = 1.0 / 30.0;
    double remaining = seconds;
    // The slack keeps a rounding remainder from costing an extra, nearly empty frame. Advance(0.1,
    // 0.04) ticks 0.04, 0.04 and 0.02.
    while (remaining > kTimeSlack) {
        double dt = remaining < frameDt ? remaining : frameDt;
        Tick(dt);
        remaining -= dt;
    }
}

uint64_t Loop::RunRealtime(const std::function<bool()>& until, double targetFrameRate) {
    using Clock = std::chrono::steady_clock;
    auto& s = *s_;
    // Cleared on entry, so only a Stop made from here on ends this run.
    s.stop = false;
    auto frameTime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / (targetFrameRate > 0 ? targetFrameRate : 60.0)));
    uint64_t frames = 0;
    auto last = Clock::now();
    while (!s.stop) {
        auto start = Clock::now();
        // The step is the real time between two frame starts, so a late frame is made up for by a
        // longer step. The first step is close to 0.
        Tick(std::chrono::duration<double>(start - last).count());
        last = start;
        ++frames;
        bool done = false;
        // A predicate that throws leaves done false, and the loop goes on.
        Guard("run predicate", [&] { done = until && until(); });
        if (done) break;
        // Counted from the start of the frame, so the work done uses up part of the wait; when the
        // frame overran, this returns at once.
        std::this_thread::sleep_until(start + frameTime);
    }
    return frames;
}

void Loop::Stop() { s_->stop = true; }

double Loop::Time() const { return s_->time; }
double Loop::UnscaledTime() const { return s_->unscaledTime; }
double Loop::DeltaTime() const { return s_->deltaTime; }
double Loop::UnscaledDeltaTime() const { return s_->unscaledDelta; }
double Loop::FixedTime() const { return static_cast<double>(s_->fixedSteps) * FixedDeltaTime; }
uint64_t Loop::FrameCount() const { return s_->frameCount; }
void Loop::SetTimeScale(double scale) { s_->timeScale = std::isfinite(scale) && scale > 0 ? scale : 0.0; }
double Loop::TimeScale() const { return s_->timeScale; }
bool Loop::InFrame() const { return s_->inFrame && IsMainThread(); }

bool Loop::IsMainThread() const {
    auto id = s_->mainThread.load();
    return id == std::thread::id{} || id == std::this_thread::get_id();
}

void Loop::Post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard lock(s_->postMutex);
    s_->posted.push_back(std::move(fn));
}

int Loop::AddFrameHook(std::function<void()> fn) { return s_->frameHooks.Add(std::move(fn)); }
void Loop::RemoveFrameHook(int handle) { s_->frameHooks.Remove(handle); }
int Loop::AddFixedHook(std::function<void()> fn) { return s_->fixedHooks.Add(std::move(fn)); }
void Loop::RemoveFixedHook(int handle) { s_->fixedHooks.Remove(handle); }

void Loop::AtEndOfFrame(std::function<void()> fn) {
    if (fn) s_->endOfFrame.push_back(std::move(fn));
}

void Loop::AddSystem(Phase phase, std::function<void()> run, std::function<void()> reset) {
    s_->systems.push_back({phase, std::move(run), std::move(reset)});
}

// The registered systems and the ticking thread's id are kept; queues, hooks and clocks start
// afresh.
void Loop::Reset() {
    auto& s = *s_;
    if (s.inFrame) {
        Debug::LogError("[Loop] Reset called inside a frame; ignored");
        return;
    }
    // Systems first: destroying objects and routines may still post or remove hooks.
    for (size_t i = 0; i < s.systems.size(); ++i)
        if (s.systems[i].reset) {
            auto reset = s.systems[i].reset;
            Guard("system reset", reset);
        }
    {
        // Cleared after the system resets, so that whatever those posted is dropped too.
        std::lock_guard lock(s.postMutex);
        s.posted.clear();
    }
    s.frameHooks.Clear();
    s.fixedHooks.Clear();
    s.endOfFrame.clear();
    s.time = s.deltaTime = s.unscaledDelta = 0;
    s.unscaledTime = 0;
    s.timeScale = 1;
    s.fixedSteps = 0;
    s.frameCount = 0;
    s.stop = false;
}

void Loop::Guard(std::string_view where, const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (...) {
        LogCurrentException(where);
    }
}

void Loop::LogCurrentException(std::string_view where) {
    std::string what;
    // The exception's type is known only by throwing it again; the handlers below then pick the
    // message.
    auto current = std::current_exception();
    if (!current) {
        Debug::LogError("[Loop] exception in " + std::string(where) + ": none in flight");
        return;
    }
    try {
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
        what = "unknown exception";
    }
    Debug::LogError("[Loop] exception in " + std::string(where) + ": " + what);
}

}  // namespace Platform
