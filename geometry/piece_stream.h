#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "export/common/message_order.h"
#include "export/common/worker_pool.h"
#include "geometry/body_writer.h"

namespace ostrake {

// One output (a side file, the scene file, a spill) written from pieces: the calling thread
// reads a piece of geometry from the host and queues it with what turns it into text; a worker
// of the export formats it, and the texts are written in the order the pieces were queued, one
// at a time, by whichever worker has the next one. With a pool of one thread each piece is
// formatted and written at once. The messages of the writing go to the segment of `messages`
// that was current when the stream was made.
class PieceStream {
public:
    using Write = std::function<void(std::string_view)>;

    PieceStream(WorkerPool& workers, MessageOrder& messages, Write write);
    // Waits for the pieces queued (as Finish does) unless the stream was handed to FinishThen.
    ~PieceStream();
    PieceStream(const PieceStream&) = delete;
    PieceStream& operator=(const PieceStream&) = delete;

    // Queues a piece that holds about `bytes` bytes of geometry and at most that many and
    // `textBytes` more of text; `format` writes its text.
    void Queue(size_t bytes, size_t textBytes, std::function<void(BodyWriter&)> format);
    // Until every queued piece is written (calling thread).
    void Finish();
    // After the last piece: `then` runs once every piece is written, on the thread that wrote
    // the last one, with that thread's messages going where the writing's go.
    void FinishThen(std::function<void()> then);
    // Pieces not yet formatted are dropped, and nothing more is written or run.
    void Abandon();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    bool handedOver_ = false;
};

}  // namespace ostrake
