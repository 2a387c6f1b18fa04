/*
 * Runs queued closures on threads that share one queue, a count of running tasks and a count of
 * bytes, all under one mutex. Run queues a task and wakes a worker; Work takes it, runs it
 * unlocked and signals idle_ once nothing is queued or running. Reserve and Release keep the byte
 * count apart from the queue, so callers pair them themselves.
 */
#include "export/common/worker_pool.h"

#include <cstdlib>
#include <string>

namespace ostrake {

int ExportThreadCount() {
    if (const char* asked = std::getenv("OSTRAKE_THREADS")) {
        char* end = nullptr;
        const long threads = std::strtol(asked, &end, 10);
        // Text such as "8x" or "0" falls through to the core count; 5000 is cut to 1024.
        if (end != asked && *end == '\0' && threads >= 1) return static_cast<int>(std::min(threads, 1024L));
    }
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

WorkerPool::WorkerPool(int threads) {
    if (threads <= 1) return;
    threads_.reserve(static_cast<size_t>(threads));
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::unique_lock<std::mutex> guard(lock_);
        idle_.wait(guard, [this] { return tasks_.empty() && running_ == 0; });
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Run(std::function<void()> task) {
    if (!Parallel()) {
        task();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(lock_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

void WorkerPool::WaitIdle() {
    std::unique_lock<std::mutex> guard(lock_);
    idle_.wait(guard, [this] { return tasks_.empty() && running_ == 0; });
}

void WorkerPool::Reserve(size_t bytes) {
    std::unique_lock<std::mutex> guard(lock_);
    // With 20 MiB in flight, 6 MiB more waits, since 26 exceeds 24. Without the zero case, a piece
    // above the limit would wait forever.
    released_.wait(guard, [&] { return inFlight_ == 0 || inFlight_ + bytes <= kBytesInFlight; });
    inFlight_ += bytes;
}

void WorkerPool::Release(size_t bytes) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        inFlight_ -= std::min(bytes, inFlight_);
    }
    released_.notify_all();
}

void WorkerPool::Work() {
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        wake_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) return;
        std::function<void()> task = std::move(tasks_.front());
        tasks_.pop_front();
        ++running_;
        guard.unlock();
        task();
        // Destroys what the task captured outside the lock and before the task counts as finished,
        // so WaitIdle returns after those destructors ran.
        task = nullptr;
        guard.lock();
        --running_;
        if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
}

}  // namespace ostrake
