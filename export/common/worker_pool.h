#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ostrake {

// The threads an export works on: OSTRAKE_THREADS when it is a whole number of at least 1, else
// as many as the machine has cores.
int ExportThreadCount();

// A fixed pool of worker threads that format and write the export's large files while the
// calling thread reads the host (the host may be read on the calling thread only). Tasks start
// in the order they were queued. With one thread there is no worker: a task runs at once, on
// the calling thread.
//
// The bytes in flight (read from the host and not yet written) are bounded: Reserve waits
// until enough of what was queued before has been written and released.
class WorkerPool {
public:
    explicit WorkerPool(int threads);
    // Waits for every queued task.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    bool Parallel() const { return !threads_.empty(); }
    void Run(std::function<void()> task);
    // Until every queued task has run.
    void WaitIdle();

    // The most bytes in flight at once; a single reservation larger than that waits for none.
    static constexpr size_t kBytesInFlight = size_t{24} << 20;
    void Reserve(size_t bytes);
    void Release(size_t bytes);

private:
    void Work();

    std::mutex lock_;
    std::condition_variable wake_, idle_, released_;
    std::deque<std::function<void()>> tasks_;
    size_t running_ = 0;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace ostrake
