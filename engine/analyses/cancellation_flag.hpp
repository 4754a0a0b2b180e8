#pragma once

#include <mutex>

namespace velmora {

// Tells a running duplicate search to stop. The model makes one per search and sets it from the
// main thread; the search reads it from its own task. Once set it stays set: a search that sees
// it returns an empty list.
class CancellationFlag {
  public:
    CancellationFlag() = default;
    CancellationFlag(const CancellationFlag&) = delete;
    CancellationFlag& operator=(const CancellationFlag&) = delete;

    void cancel() {
        std::lock_guard guard(mutex_);
        lock_ = true;
    }

    bool isCancelled() const {
        std::lock_guard guard(mutex_);
        return lock_;
    }

  private:
    mutable std::mutex mutex_;
    bool lock_ = false;  // true once cancelled
};

}  // namespace velmora
