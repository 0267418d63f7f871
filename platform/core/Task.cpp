/*
 * Runs queued jobs on a small pool of threads and logs exceptions they let escape. RunOnWorker
 * pushes to a mutex-guarded queue, from which a free worker takes the oldest job and runs it with
 * the lock released.
 */
#include "platform/core/Task.h"

#include <condition_variable>
#include <deque>
#include <thread>

#include "platform/core/Debug.h"

namespace Platform {
namespace {

// A few worker threads shared by every Tasks::Run; joined at exit after the current jobs.
class WorkerPool {
public:
    WorkerPool() {
        Loop::Main();  // the loop must outlive the workers that post to it
        unsigned n = std::thread::hardware_concurrency();
        // hardware_concurrency may return 0 when the count is unknown, which becomes 2; 16 becomes
        // 4.
        n = n < 2 ? 2 : (n > 4 ? 4 : n);
        for (unsigned i = 0; i < n; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~WorkerPool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        cv_.notify_all();
        for (auto& t : threads_) t.join();
    }
    void Push(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        cv_.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                cv_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                // An empty queue here means stopping_ is set; jobs still queued at shutdown are
                // run before the workers leave.
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            try {
                job();
            } catch (...) {
                // An exception leaving a thread's function would terminate the program.
                Loop::LogCurrentException("worker job");
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void Tasks::RunOnWorker(std::function<void()> job) {
    static WorkerPool pool;
    pool.Push(std::move(job));
}

void LogTaskFailure(std::exception_ptr ex) {
    try {
        // Rethrown so that it is the current exception when LogCurrentException runs; ex must not
        // be null.
        std::rethrow_exception(ex);
    } catch (...) {
        Loop::LogCurrentException("task");
    }
}

}  // namespace Platform
