#pragma once

#include <cassert>
#include <functional>
#include <utility>
#include <vector>

namespace velmora {

// Counts the background tasks that read the tree right now (name and duplicate searches), so a
// change of the tree can wait until none does: the tree is read without locks. Main thread only.
class TreeReaders {
  public:
    void enter() { ++count_; }

    // Called on the main thread when a reader's work has ended; runs the waiting continuations,
    // in the order they came, once the last reader is out.
    void leave() {
        assert(count_ > 0);
        --count_;
        // One at a time: a continuation may start a new reader, and the rest then wait for it.
        while (count_ == 0 && !waiting_.empty()) {
            auto continuation = std::move(waiting_.front());
            waiting_.erase(waiting_.begin());
            continuation();
        }
    }

    bool isIdle() const { return count_ == 0; }

    // Runs `continuation` at once when no reader is busy, else when the last one leaves.
    void whenIdle(std::function<void()> continuation) {
        if (count_ == 0) {
            continuation();
        } else {
            waiting_.push_back(std::move(continuation));
        }
    }

  private:
    int count_ = 0;
    std::vector<std::function<void()>> waiting_;
};

}  // namespace velmora
