/*
 * Formats pieces of text, on pool workers where there are any, and writes them strictly in the
 * order they were queued. Queue numbers a piece and Deliver parks it until its turn; the thread
 * that finds the next number ready writes on for as long as the sequence has no gap. Finish waits
 * for the last piece, while FinishThen leaves a closing action to whoever writes it. Both set
 * `finished`, so queueing has to be over by then.
 */
#include "geometry/piece_stream.h"

#include <atomic>
#include <utility>
#include <vector>

namespace ostrake {

// Each job holds a shared pointer to this state, so it outlives a PieceStream that was handed over
// or abandoned with jobs still running.
struct PieceStream::Shared {
    Shared(WorkerPool& workers, MessageOrder& messages, Write write)
        : write(std::move(write)), pool(workers.Parallel() ? &workers : nullptr), claim(messages) {}

    Write write;
    WorkerPool* pool;  // nullptr: no workers, each piece is written at once
    SegmentClaim claim;

    std::mutex lock;
    std::condition_variable allWritten;
    struct Formatted {
        std::unique_ptr<TextBlock> text;
        size_t bytes = 0;
    };
    std::map<uint64_t, Formatted> waiting;  // formatted, behind a piece that is not
    // `queued` is the next number to give out, `written` the number of the piece whose turn it is.
    uint64_t queued = 0, written = 0;
    bool writing = false, finished = false;
    std::atomic<bool> abandoned = false;
    std::function<void()> then;
    std::vector<std::unique_ptr<TextBlock>> spare;  // blocks written, for the next pieces

    std::unique_ptr<TextBlock> Block() {
        std::lock_guard<std::mutex> guard(lock);
        if (spare.empty()) return std::make_unique<TextBlock>();
        std::unique_ptr<TextBlock> block = std::move(spare.back());
        spare.pop_back();
        block->Clear();
        return block;
    }

    // Takes a formatted piece; whoever holds the next piece in order writes every piece that is
    // ready, then runs `then` after the last.
    void Deliver(uint64_t index, Formatted piece) {
        std::unique_lock<std::mutex> guard(lock);
        waiting.emplace(index, std::move(piece));
        // The thread already writing looks into `waiting` again under the lock before it stops, so
        // the piece left here is not stranded.
        if (writing) return;
        writing = true;
        while (true) {
            auto next = waiting.find(written);
            // If pieces 2 and 0 have come, 0 is written and the loop stops at 1; the delivery of 1
            // then writes 1 and 2.
            if (next == waiting.end()) break;
            Formatted ready = std::move(next->second);
            waiting.erase(next);
            // Other workers can deliver during the slow write; `writing` still keeps it to one
            // thread.
            guard.unlock();
            if (!abandoned && ready.text) {
                MessagesTo messages(claim.WorkerMessages());
                write(ready.text->Text());
            }
            // Gives back what Queue reserved, for dropped pieces too.
            if (pool && ready.bytes > 0) pool->Release(ready.bytes);
            guard.lock();
            if (ready.text && spare.size() < 4) spare.push_back(std::move(ready.text));
            ++written;
        }
        writing = false;
        // `finished` is needed because the counts also agree whenever the writer has merely caught
        // up with the queueing.
        const bool done = finished && written == queued;
        std::function<void()> last;
        if (done && !abandoned) last.swap(then);
        guard.unlock();
        if (done) allWritten.notify_all();
        if (last) {
            MessagesTo messages(claim.WorkerMessages());
            last();
        }
    }
};

PieceStream::PieceStream(WorkerPool& workers, MessageOrder& messages, Write write)
    : shared_(std::make_shared<Shared>(workers, messages, std::move(write))) {}

PieceStream::~PieceStream() {
    if (!handedOver_) Finish();
}

void PieceStream::Queue(size_t bytes, size_t textBytes, std::function<void(BodyWriter&)> format) {
    Shared& shared = *shared_;
    // Returns before a number is taken, as a number never delivered would hold up all later
    // pieces.
    if (shared.abandoned) return;
    uint64_t index;
    {
        std::lock_guard<std::mutex> guard(shared.lock);
        index = shared.queued++;
    }
    const size_t held = bytes + textBytes;
    auto formatPiece = [state = shared_, index, held, format = std::move(format)] {
        Shared::Formatted piece{nullptr, held};
        // An abandoned piece is still delivered, without text, so that the count moves on.
        if (!state->abandoned) {
            piece.text = state->Block();
            BodyWriter out(*piece.text);
            format(out);
        }
        state->Deliver(index, std::move(piece));
    };
    if (!shared.pool) {
        formatPiece();
        return;
    }
    shared.pool->Reserve(held);
    shared.pool->Run(std::move(formatPiece));
}

void PieceStream::Finish() {
    Shared& shared = *shared_;
    std::unique_lock<std::mutex> guard(shared.lock);
    shared.finished = true;
    shared.allWritten.wait(guard, [&] { return shared.written == shared.queued && !shared.writing; });
}

// The check and the storing of `then` share one lock, so it runs either here, on the caller's
// thread, or in Deliver after the last piece, and not at all once abandoned.
void PieceStream::FinishThen(std::function<void()> then) {
    handedOver_ = true;
    Shared& shared = *shared_;
    std::unique_lock<std::mutex> guard(shared.lock);
    shared.finished = true;
    if (shared.written == shared.queued && !shared.writing) {
        guard.unlock();
        if (!shared.abandoned) {
            MessagesTo messages(shared.claim.WorkerMessages());
            then();
        }
        return;
    }
    shared.then = std::move(then);
}

// Does not wait: a write under way completes, and later pieces pass through unwritten.
void PieceStream::Abandon() {
    shared_->abandoned = true;
    handedOver_ = true;
}

}  // namespace ostrake
