/*
 * Finds the picture of an application and paints it at a given size. `appIconPixmap` tries the
 * icon its caller names, then the bundle's own, then the one the desktop entry names, and stops at
 * the first that is not null. The result goes into one table keyed by the bundle's path, which the
 * widget and the list rows share. A failed search is kept there as a null icon and drawn as the
 * generic one.
 */
#include "uninstaller/app_icon.hpp"

#include <QFile>
#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QStandardPaths>

#include "catalogue/property_list.hpp"
#include "kit/symbol_table.hpp"
#include "kit/theme.hpp"
#include "platform/desktop_entry.hpp"
#include "uninstaller/icon_file.hpp"

namespace velmora {
namespace {

QString qtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The picture in an icon file, read once, checked (see `readIconFile`); null when unreadable.
QIcon iconFromFile(const std::string& path, const std::optional<std::string>& within) {
    const QImage image = readIconFile(path, within);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// The bundle's own picture: the information file's icon name in Contents/Resources, as it is or
// with a picture extension Qt can read.
QIcon bundleIcon(const std::string& bundle, const std::optional<PropertyList>& info) {
    std::optional<std::string> name = info ? info->string("CFBundleIconFile") : std::nullopt;
    // The name becomes part of a path, so one with a slash is refused: it could lead out of
    // Contents/Resources. Without a usable name, the null icon sends the caller on to the desktop
    // entry.
    if (!name || name->empty() || name->find('/') != std::string::npos) {
        return {};
    }
    const std::string base = bundle + "/Contents/Resources/" + *name;
    // For the name "App" this tries App, App.png, App.svg and App.icns in turn, and the first that
    // reads as a picture wins.
    for (const std::string& candidate : {base, base + ".png", base + ".svg", base + ".icns"}) {
        const QImage image = readIconFile(candidate, bundle);
        if (!image.isNull()) {
            return QIcon(QPixmap::fromImage(image));
        }
    }
    return {};
}

// The icon that the application's desktop entry (<identifier>.desktop) names: a theme name or
// an absolute file.
QIcon desktopEntryIcon(const std::optional<PropertyList>& info) {
    std::optional<std::string> id = info ? info->string("CFBundleIdentifier") : std::nullopt;
    if (!id || id->empty() || id->find('/') != std::string::npos) {
        return {};
    }
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                 QString::fromStdString(*id) + ".desktop");
    if (entry.isEmpty()) {
        return {};
    }
    const std::optional<DesktopEntry> desktopEntry =
        DesktopEntry::readFile(QFile::encodeName(entry).toStdString());
    const std::optional<std::string> name =
        desktopEntry ? desktopEntry->string("Icon") : std::nullopt;
    if (!name || name->empty()) {
        return {};
    }
    if (name->front() == '/') {
        return iconFromFile(*name, std::nullopt);
    }
    return QIcon::fromTheme(QFile::decodeName(QByteArray::fromStdString(*name)));
}

QPixmap genericIcon(int side, qreal ratio) {
    QIcon themed = QIcon::fromTheme("application-x-executable");
    if (!themed.isNull()) {
        return themed.pixmap(QSize(side, side), ratio);
    }
    // The buffer counts device pixels, the painter points: side 34 at ratio 2 makes 68 by 68
    // pixels, still drawn as 0 to 34. The ratio must be set before the painter opens.
    QPixmap picture(QSize(side, side) * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::hsb(0.61, 0.3, 0.85));
    painter.drawRoundedRect(frame.adjusted(side * 0.06, side * 0.06, -side * 0.06, -side * 0.06),
                            side * 0.22, side * 0.22);
    drawSymbol(painter, frame, "app.dashed", side * 0.55, Qt::white);
    return picture;
}

}  // namespace

QPixmap appIconPixmap(const std::string& bundle, int side, qreal devicePixelRatio,
                      const std::optional<std::string>& named) {
    // Holds icons rather than pixmaps, so one entry serves any side and pixel ratio. The key
    // leaves out `named`: the first call for a bundle settles its picture.
    static QHash<QString, QIcon> icons;
    const QString key = qtPath(bundle);
    auto found = icons.find(key);
    if (found == icons.end()) {
        QIcon icon;
        if (named && !named->empty()) {
            // A Flatpak's icon lies in its own deployment (below `bundle`, its app folder);
            // an AppImage's is wherever its desktop entry says.
            const bool isFlatpakIcon = named->starts_with(bundle + "/");
            icon = named->front() == '/'
                       ? iconFromFile(*named, isFlatpakIcon ? std::optional(bundle) : std::nullopt)
                       : QIcon::fromTheme(QString::fromStdString(*named));
        }
        // Read only when the named icon gave nothing, and once for both searches below.
        const auto info = icon.isNull()
                              ? PropertyList::readDictionary(bundle + "/Contents/Info.plist")
                              : std::nullopt;
        if (icon.isNull()) {
            icon = bundleIcon(bundle, info);
        }
        if (icon.isNull()) {
            icon = desktopEntryIcon(info);
        }
        // A null icon is stored too, so a bundle without a picture is not searched for again at
        // each paint.
        found = icons.insert(key, icon);
    }
    if (found->isNull()) {
        return genericIcon(side, devicePixelRatio);
    }
    return found->pixmap(QSize(side, side), devicePixelRatio);
}

AppIcon::AppIcon(std::string bundle, int side, QWidget* parent)
    : QWidget(parent), bundle_(std::move(bundle)), side_(side) {
    setFixedSize(side_, side_);
}

AppIcon::AppIcon(const InstalledApp& app, int side, QWidget* parent)
    : AppIcon(app.url, side, parent) {
    // A delegating constructor takes no member initialisers, so the icon is set here, still before
    // the first paint.
    icon_ = app.icon;
}

void AppIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The icon may give a pixmap smaller than asked for, and drawing into `rect()` then stretches
    // it.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), appIconPixmap(bundle_, side_, devicePixelRatioF(), icon_));
}

}  // namespace velmora
