#pragma once
// Asynchronous tasks whose completion reaches game code on the main thread.
// A Task is a shared handle to one result: pending, then exactly once succeeded, failed or
// cancelled. The result may be set from any thread (TaskCompletionSource, Tasks::Run on a
// worker); continuations (Then) and IsDone() see it only once the main loop has delivered it,
// at the start of a frame. Cancel() ends a pending task at once as cancelled; whatever its
// work produces later is dropped. Work, continuations and their exceptions never stop the
// loop: an exception thrown by work fails the task and is logged, one thrown by a
// continuation is logged.
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/Loop.h"

namespace Platform {

class CancellationToken {
public:
    CancellationToken() = default;
    bool IsCancellationRequested() const { return flag_ && flag_->load(); }
    bool CanBeCancelled() const { return flag_ != nullptr; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<std::atomic<bool>> f) : flag_(std::move(f)) {}
    std::shared_ptr<std::atomic<bool>> flag_;
};

class CancellationSource {
public:
    CancellationSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() { flag_->store(true); }
    bool IsCancellationRequested() const { return flag_->load(); }
    CancellationToken Token() const { return CancellationToken(flag_); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

enum class TaskStatus { Pending, Succeeded, Failed, Canceled };

// Thrown by Task::Get (and so by awaiting a task in a routine) for a cancelled task.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("task was cancelled") {}
};

template <class T>
class TaskCompletionSource;

template <class T>
class Task {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    Task() = default;  // an empty handle: not valid, never done

    bool IsValid() const { return s_ != nullptr; }
    // True once the result has been delivered on the main thread.
    bool IsDone() const { return s_ && s_->delivered.load(); }
    TaskStatus Status() const;
    bool IsSucceeded() const { return IsDone() && Status() == TaskStatus::Succeeded; }
    bool IsFailed() const { return IsDone() && Status() == TaskStatus::Failed; }
    bool IsCanceled() const { return IsDone() && Status() == TaskStatus::Canceled; }
    // The failure's text (empty unless failed).
    std::string Error() const;
    // The value of a succeeded task; throws the failure, TaskCanceledError, or
    // std::logic_error while not done.
    auto Get() const -> std::conditional_t<std::is_void_v<T>, void, T>;

    // Runs fn(task) on the main thread once the task is done (in a later frame when it
    // already is). Call on the main thread.
    void Then(std::function<void(const Task&)> fn) const;

    // Requests cancellation; a still pending task ends as cancelled.
    void Cancel() const;
    CancellationToken Token() const { return s_ ? s_->cancel.Token() : CancellationToken(); }

private:
    friend class TaskCompletionSource<T>;
    struct State {
        Loop* loop = nullptr;
        std::mutex mutex;
        TaskStatus status = TaskStatus::Pending;
        std::optional<Value> value;
        std::exception_ptr exception;
        std::string error;
        std::atomic<bool> delivered{false};
        std::vector<std::function<void(const Task&)>> continuations;
        CancellationSource cancel;
    };
    explicit Task(std::shared_ptr<State> s) : s_(std::move(s)) {}
    // Moves the task out of Pending; only the first call wins.
    bool Complete(TaskStatus status, std::optional<Value> value, std::exception_ptr ex,
                  std::string error) const;
    void Deliver() const;

    std::shared_ptr<State> s_;
};

// The producer's side of a task. Thread-safe; the first result set wins, later ones return
// false (and so do results for a task already cancelled).
template <class T>
class TaskCompletionSource {
public:
    using Value = typename Task<T>::Value;
    explicit TaskCompletionSource(Loop& loop = Loop::Main())
        : task_(std::make_shared<typename Task<T>::State>()) {
        task_.s_->loop = &loop;
    }
    Task<T> GetTask() const { return task_; }
    template <class U = T>
        requires(!std::is_void_v<U>)
    bool SetResult(U value) const {
        return task_.Complete(TaskStatus::Succeeded, Value(std::move(value)), nullptr, {});
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool SetResult() const {
        return task_.Complete(TaskStatus::Succeeded, Value{}, nullptr, {});
    }
    bool SetError(std::string message) const {
        auto ex = std::make_exception_ptr(std::runtime_error(message));
        return task_.Complete(TaskStatus::Failed, std::nullopt, ex, std::move(message));
    }
    bool SetException(std::exception_ptr ex) const;
    bool SetCanceled() const { return task_.Complete(TaskStatus::Canceled, std::nullopt, nullptr, {}); }
    CancellationToken Token() const { return task_.Token(); }

private:
    Task<T> task_;
};

namespace Tasks {

// Runs work on a worker thread; the task completes with its value or its exception.
// `work` takes a CancellationToken when it can stop early.
void RunOnWorker(std::function<void()> job);

template <class F>
auto Run(F work, Loop& loop = Loop::Main()) {
    constexpr bool takesToken = std::is_invocable_v<F, CancellationToken>;
    using R = typename std::conditional_t<takesToken, std::invoke_result<F, CancellationToken>,
                                 std::invoke_result<F>>::type;
    TaskCompletionSource<R> source(loop);
    RunOnWorker([source, work = std::move(work)]() mutable {
        auto token = source.Token();
        if (token.IsCancellationRequested()) return;
        try {
            if constexpr (std::is_void_v<R>) {
                if constexpr (takesToken) work(token); else work();
                source.SetResult();
            } else {
                if constexpr (takesToken) source.SetResult(work(token));
                else source.SetResult(work());
            }
        } catch (...) {
            source.SetException(std::current_exception());
        }
    });
    return source.GetTask();
}

// A task already completed with value (delivered at the start of the next frame).
template <class T>
Task<T> FromResult(T value, Loop& loop = Loop::Main()) {
    TaskCompletionSource<T> source(loop);
    source.SetResult(std::move(value));
    return source.GetTask();
}

}  // namespace Tasks

// ---- implementation ----

void LogTaskFailure(std::exception_ptr ex);

template <class T>
TaskStatus Task<T>::Status() const {
    if (!s_) return TaskStatus::Pending;
    std::lock_guard lock(s_->mutex);
    return s_->status;
}

template <class T>
std::string Task<T>::Error() const {
    if (!s_) return {};
    std::lock_guard lock(s_->mutex);
    return s_->error;
}

template <class T>
auto Task<T>::Get() const -> std::conditional_t<std::is_void_v<T>, void, T> {
    if (!IsDone()) throw std::logic_error("task is not done");
    std::lock_guard lock(s_->mutex);
    if (s_->status == TaskStatus::Canceled) throw TaskCanceledError();
    if (s_->status == TaskStatus::Failed) std::rethrow_exception(s_->exception);
    if constexpr (!std::is_void_v<T>) return *s_->value;
}

template <class T>
void Task<T>::Then(std::function<void(const Task&)> fn) const {
    if (!s_ || !fn) return;
    {
        std::lock_guard lock(s_->mutex);
        if (!s_->delivered) {
            s_->continuations.push_back(std::move(fn));
            return;
        }
    }
    Task self = *this;
    s_->loop->Post([self, fn = std::move(fn)] { fn(self); });
}

template <class T>
void Task<T>::Cancel() const {
    if (!s_) return;
    s_->cancel.Cancel();
    Complete(TaskStatus::Canceled, std::nullopt, nullptr, {});
}

template <class T>
bool Task<T>::Complete(TaskStatus status, std::optional<Value> value, std::exception_ptr ex,
                       std::string error) const {
    {
        std::lock_guard lock(s_->mutex);
        if (s_->status != TaskStatus::Pending) return false;
        s_->status = status;
        s_->value = std::move(value);
        s_->exception = std::move(ex);
        s_->error = std::move(error);
    }
    Task self = *this;
    s_->loop->Post([self] { self.Deliver(); });
    return true;
}

template <class T>
void Task<T>::Deliver() const {
    std::vector<std::function<void(const Task&)>> continuations;
    {
        std::lock_guard lock(s_->mutex);
        s_->delivered = true;
        continuations.swap(s_->continuations);
    }
    for (auto& fn : continuations) Loop::Guard("task completion", [&] { fn(*this); });
}

template <class T>
bool TaskCompletionSource<T>::SetException(std::exception_ptr ex) const {
    if (!ex) ex = std::make_exception_ptr(std::runtime_error("unknown failure"));
    std::string text;
    try {
        std::rethrow_exception(ex);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "unknown exception";
    }
    // Logged before completing, so that the log line precedes the delivery.
    if (task_.Status() == TaskStatus::Pending) LogTaskFailure(ex);
    return task_.Complete(TaskStatus::Failed, std::nullopt, ex, text);
}

}  // namespace Platform
