#include "export/common/message_order.h"

namespace ostrake {
namespace {

MessageOrder*& TheOrder() {
    static MessageOrder* current = nullptr;
    return current;
}

}  // namespace

MessageOrder::MessageOrder() : earlier_(TheOrder()), earlierBuffer_(ThreadMessageBuffer()) {
    segments_.push_back(std::make_unique<Segment>());
    TheOrder() = this;
    ThreadMessageBuffer() = &segments_.back()->calling;
}

MessageOrder::~MessageOrder() {
    ThreadMessageBuffer() = earlierBuffer_;
    for (const std::unique_ptr<Segment>& segment : segments_) {
        segment->calling.LogAll();
        segment->workers.LogAll();
    }
    TheOrder() = earlier_;
}

void MessageOrder::Next() {
    segments_.push_back(std::make_unique<Segment>());
    ThreadMessageBuffer() = &segments_.back()->calling;
    LogCompleted();
}

void MessageOrder::LogCompleted() {
    // The last segment is the calling thread's own: it is never complete while the order lasts.
    while (segments_.size() > 1 && segments_.front()->busy.load() == 0) {
        segments_.front()->calling.LogAll();
        segments_.front()->workers.LogAll();
        segments_.pop_front();
    }
    // Nothing held before the calling thread's segment: its messages need not wait (a million
    // messages of a point cloud would otherwise be held here as well as in the host's log).
    if (segments_.size() == 1) segments_.back()->calling.LogFromNowOn();
}

MessageOrder* CurrentMessageOrder() { return TheOrder(); }

HeldSegment::HeldSegment() {
    if (MessageOrder* order = CurrentMessageOrder()) {
        order->Next();
        segment_ = &order->Current();
        ++segment_->busy;
        held_ = true;
        order->Next();
    }
}

void HeldSegment::Release() {
    if (!held_) return;
    held_ = false;
    --segment_->busy;
}

SegmentClaim::SegmentClaim() {
    if (MessageOrder* order = CurrentMessageOrder()) {
        segment_ = &order->Current();
        ++segment_->busy;
    }
}

SegmentClaim::~SegmentClaim() {
    if (segment_) --segment_->busy;
}

}  // namespace ostrake
