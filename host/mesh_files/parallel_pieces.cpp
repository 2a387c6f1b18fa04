#include "mesh_files/parallel_pieces.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace XSI::host::mesh_file {
namespace {

constexpr size_t kMostThreads = 8;

// Threads kept for the pieces of one call at a time, started on first use, so that what they
// keep of their own (the number conversions' caches) lasts from one call to the next.
class Workers {
public:
    static Workers& Get() {
        static Workers* workers = new Workers();  // left to the end of the process, never joined
        return *workers;
    }

    size_t Count() const { return threads_.size() + 1; }

    // Runs piece(0 .. pieces - 1), the calling thread taking its share.
    void Run(size_t pieces, const std::function<void(size_t)>& piece) {
        std::unique_lock<std::mutex> lock(mutex_);
        piece_ = &piece;
        pieces_ = pieces;
        next_ = 1;
        running_ = 0;
        ++generation_;
        wake_.notify_all();
        lock.unlock();
        piece(0);
        lock.lock();
        for (;;) {
            if (next_ < pieces_) {
                const size_t mine = next_++;
                lock.unlock();
                piece(mine);
                lock.lock();
            } else if (running_ == 0) {
                break;
            } else {
                done_.wait(lock);
            }
        }
        piece_ = nullptr;
    }

private:
    // As many threads as the machine has cores, at most eight, or as OSTRAKE_THREADS says (as
    // for the export's workers; 1 does everything on the calling thread).
    static size_t Wanted() {
        size_t threads = std::max<size_t>(1, std::thread::hardware_concurrency());
        if (const char* asked = std::getenv("OSTRAKE_THREADS")) {
            const long number = std::strtol(asked, nullptr, 10);
            if (number > 0) threads = static_cast<size_t>(number);
        }
        return std::min(kMostThreads, threads);
    }

    Workers() {
        const size_t count = Wanted() - 1;
        try {
            for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Serve(); });
        } catch (...) {
            // Fewer threads than asked for: the calling thread does the rest.
        }
        for (std::thread& thread : threads_) thread.detach();
    }

    void Serve() {
        std::unique_lock<std::mutex> lock(mutex_);
        size_t seen = 0;
        for (;;) {
            wake_.wait(lock, [&] { return generation_ != seen; });
            seen = generation_;
            while (piece_ && next_ < pieces_) {
                const size_t mine = next_++;
                ++running_;
                const std::function<void(size_t)>* piece = piece_;
                lock.unlock();
                (*piece)(mine);
                lock.lock();
                if (--running_ == 0) done_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> threads_;
    const std::function<void(size_t)>* piece_ = nullptr;
    size_t pieces_ = 0, next_ = 0, running_ = 0, generation_ = 0;
};

}  // namespace

void ForEachPiece(size_t count, const std::function<void(size_t begin, size_t end)>& work, size_t leastShared) {
    leastShared = std::max<size_t>(1, leastShared);
    const size_t wanted = std::min(kMostThreads, (count + leastShared - 1) / leastShared);
    // One call at a time shares the workers; a call made meanwhile (from a piece, or another
    // thread) does its own work.
    static std::mutex sharing;
    std::unique_lock<std::mutex> turn(sharing, std::try_to_lock);
    if (wanted <= 1 || !turn.owns_lock() || Workers::Get().Count() <= 1) {
        work(0, count);
        return;
    }
    const size_t pieces = std::min(wanted, Workers::Get().Count());
    std::exception_ptr failure;
    std::mutex failureLock;
    Workers::Get().Run(pieces, [&](size_t p) {
        try {
            work(count * p / pieces, count * (p + 1) / pieces);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    });
    if (failure) std::rethrow_exception(failure);
}

void PrefaultPages(void* data, size_t bytes) {
#ifdef MADV_POPULATE_WRITE
    constexpr uintptr_t kPage = 4096;
    constexpr size_t kLeast = size_t(4) << 20;  // below this, the faults cost less than the threads
    if (bytes < kLeast) return;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (end <= begin) return;
    ForEachPiece((end - begin) / kPage, [&](size_t first, size_t last) {
        madvise(reinterpret_cast<void*>(begin + first * kPage), (last - first) * kPage, MADV_POPULATE_WRITE);
    }, 256);
#else
    (void)data;
    (void)bytes;
#endif
}

}  // namespace XSI::host::mesh_file
