#pragma once

#include <functional>

#include <QObject>
#include <QTimer>

namespace velmora {

// One refresh on the next turn of the event loop, however often it was asked for before then:
// the way every view follows the model. It keeps no state of its own beyond "asked for", so what
// the refresh shows it reads from the model when it runs, never from the moment it was asked.
// It belongs to the widget it refreshes (a member), so it never runs after that widget is gone.
class CoalescedRefresh {
  public:
    explicit CoalescedRefresh(std::function<void()> refresh);
    CoalescedRefresh(const CoalescedRefresh&) = delete;
    CoalescedRefresh& operator=(const CoalescedRefresh&) = delete;
    ~CoalescedRefresh() = default;

    // Asks for the refresh on the next turn; asking again before then changes nothing.
    void request();
    // Forgets a pending refresh (one that ran in another way meanwhile).
    void cancel();
    bool isPending() const { return timer_.isActive(); }
    // Runs the refresh at once, in place of a pending one.
    void runNow();

    // Asks for the refresh whenever one of `announcements` (signals of `sender`) is emitted.
    template <typename Sender, typename... Signals>
    void follow(const Sender* sender, Signals... announcements) {
        (QObject::connect(sender, announcements, &timer_, [this] { request(); }), ...);
    }

  private:
    std::function<void()> refresh_;
    QTimer timer_;
};

}  // namespace velmora
