#pragma once
#include <atomic>
#include <deque>
#include <memory>

#include "plugin/state/messages.h"

namespace ostrake {

// The messages of an export in the order of a serial export, while files are written on
// worker threads. The export is cut into segments, one after another: a segment holds what the
// calling thread logged in it, then what the workers logged for the files of that segment (a
// mesh and its side files make one). A segment is logged once the calling thread has gone past
// it and its files are done, and only after every segment before it.
class MessageOrder {
public:
    struct Segment {
        MessageBuffer calling;       // the calling thread's messages
        MessageBuffer workers;       // the workers' messages for the segment's files
        std::atomic<int> busy = 0;   // files of the segment not yet done
    };

    // Sends the calling thread's messages to its first segment. Nothing comes before it, so they
    // go to the log at once.
    MessageOrder();
    // Logs what is left (the workers must be done) and sends the calling thread's messages back
    // where they went before.
    ~MessageOrder();
    MessageOrder(const MessageOrder&) = delete;
    MessageOrder& operator=(const MessageOrder&) = delete;

    // The segment that the calling thread's messages go to: the last one, or the held segment
    // being filled.
    Segment& Current() { return filling_ ? *filling_ : *segments_.back(); }
    // Starts a new segment for the calling thread's next messages, and logs the segments before
    // it that are complete.
    void Next();
    // Logs every segment that is complete, in order (calling thread).
    void LogCompleted();

private:
    friend class HeldSegment;
    std::deque<std::unique_ptr<Segment>> segments_;
    Segment* filling_ = nullptr;
    MessageBuffer* earlierBuffer_;
};

// A segment of its own for a scope: its messages, and those of the files started in it, come
// after everything logged before it and before everything logged after it.
class OwnMessageSegment {
public:
    explicit OwnMessageSegment(MessageOrder& order) : order_(order) { order_.Next(); }
    ~OwnMessageSegment() { order_.Next(); }
    OwnMessageSegment(const OwnMessageSegment&) = delete;
    OwnMessageSegment& operator=(const OwnMessageSegment&) = delete;

private:
    MessageOrder& order_;
};

// A place in the order, made where its messages belong, for work that is done later: the
// segments after it wait until it has been filled (Fill) and its files are done.
class HeldSegment {
public:
    explicit HeldSegment(MessageOrder& order);
    // Lets the segments after it go, filled or not.
    ~HeldSegment() { Release(); }
    HeldSegment(const HeldSegment&) = delete;
    HeldSegment& operator=(const HeldSegment&) = delete;

    // Runs `work` (calling thread) with its messages and its files' claims in this segment;
    // once only (a second time, `work` runs where the calling thread's messages go).
    template <typename Work>
    void Fill(Work work) {
        if (!segment_) {
            work();
            return;
        }
        {
            const Filling filling(order_, *segment_);
            work();
        }
        Release();
        segment_ = nullptr;
        order_.LogCompleted();
    }

private:
    // The order's current segment and the calling thread's messages sent to `segment` for a
    // scope.
    struct Filling {
        Filling(MessageOrder& order, MessageOrder::Segment& segment)
            : order(order), earlier(order.filling_), messages(&segment.calling) {
            order.filling_ = &segment;
        }
        ~Filling() { order.filling_ = earlier; }
        MessageOrder& order;
        MessageOrder::Segment* earlier;
        MessagesTo messages;
    };

    void Release();
    MessageOrder& order_;
    MessageOrder::Segment* segment_ = nullptr;
    bool held_ = false;
};

// A file's claim on the order's current segment: the segment waits for it, and the workers'
// messages for the file go to the segment's worker buffer.
class SegmentClaim {
public:
    explicit SegmentClaim(MessageOrder& order) : segment_(order.Current()) { ++segment_.busy; }
    ~SegmentClaim() { --segment_.busy; }
    SegmentClaim(const SegmentClaim&) = delete;
    SegmentClaim& operator=(const SegmentClaim&) = delete;

    MessageBuffer* WorkerMessages() const { return &segment_.workers; }

private:
    MessageOrder::Segment& segment_;
};

}  // namespace ostrake
