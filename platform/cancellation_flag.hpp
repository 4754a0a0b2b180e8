#pragma once

#include <atomic>

namespace velmora {

// Tells running work to stop: a scan, a duplicate search, any background task. The owner sets it
// from any thread; the work reads it between steps. One way: once set it stays set. Reading costs
// one atomic load, so work may check it as often as it likes.
class CancellationFlag {
  public:
    CancellationFlag() = default;
    CancellationFlag(const CancellationFlag&) = delete;
    CancellationFlag& operator=(const CancellationFlag&) = delete;

    void cancel() { cancelled_.store(true, std::memory_order_release); }

    bool isCancelled() const { return cancelled_.load(std::memory_order_acquire); }

  private:
    std::atomic<bool> cancelled_{false};
};

}  // namespace velmora
