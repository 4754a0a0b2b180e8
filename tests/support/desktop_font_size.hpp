#pragma once

#include <QFont>
#include <QGuiApplication>

namespace velmora::testing {

// The desktop's body font at `points`, as a desktop set to that size gives it, for one scope.
class DesktopFontSize {
  public:
    explicit DesktopFontSize(double points) : saved_(QGuiApplication::font()) {
        QFont font = saved_;
        font.setPointSizeF(points);
        QGuiApplication::setFont(font);
    }
    ~DesktopFontSize() { QGuiApplication::setFont(saved_); }
    DesktopFontSize(const DesktopFontSize&) = delete;
    DesktopFontSize& operator=(const DesktopFontSize&) = delete;

  private:
    QFont saved_;
};

}  // namespace velmora::testing
