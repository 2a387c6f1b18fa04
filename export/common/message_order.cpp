#include "export/common/message_order.h"

namespace ostrake {

MessageOrder::MessageOrder() : earlierBuffer_(ThreadMessageBuffer()) {
    segments_.push_back(std::make_unique<Segment>());
    ThreadMessageBuffer() = &segments_.back()->calling;
    segments_.back()->calling.LogFromNowOn();
}

MessageOrder::~MessageOrder() {
    ThreadMessageBuffer() = earlierBuffer_;
    for (const std::unique_ptr<Segment>& segment : segments_) {
        segment->calling.LogAll();
        segment->workers.LogAll();
    }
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

HeldSegment::HeldSegment(MessageOrder& order) : order_(order) {
    order_.Next();
    segment_ = &order_.Current();
    ++segment_->busy;
    held_ = true;
    order_.Next();
}

void HeldSegment::Release() {
    if (!held_) return;
    held_ = false;
    --segment_->busy;
}

}  // namespace ostrake
