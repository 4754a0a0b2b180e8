#pragma once

#include <QPixmap>
#include <QWidget>

#include <optional>
#include <string>

#include "catalogue/installed_app.hpp"

namespace velmora {

// The picture of an application bundle at `side` points: the bundle's own icon when it has a
// readable one (Contents/Resources, named by the information file), else the icon its desktop
// entry names through the icon theme, else a generic application icon. Looked up once per bundle
// and kept for the life of the process (main thread only): rows are drawn often.
// `icon`, when given, is the icon an AppImage's or a Flatpak's desktop entry names (a theme
// name or an icon file): it comes first.
QPixmap appIconPixmap(const std::string& bundle, int side, qreal devicePixelRatio = 1.0,
                      const std::optional<std::string>& icon = std::nullopt);

// `appIconPixmap` as a widget of `side` by `side`.
class AppIcon : public QWidget {
  public:
    AppIcon(std::string bundle, int side, QWidget* parent = nullptr);
    // The application's picture: its bundle's, or the icon its record names.
    AppIcon(const InstalledApp& app, int side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string bundle_;
    int side_;
    std::optional<std::string> icon_;
};

}  // namespace velmora
