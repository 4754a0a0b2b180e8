#include "uninstaller/app_icon.hpp"

#include <QFile>
#include <QHash>
#include <QIcon>
#include <QImageReader>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>

#include "catalogue/property_list.hpp"
#include "kit/symbol_table.hpp"
#include "kit/theme.hpp"

namespace velmora {
namespace {

QString qtPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The bundle's own picture: the information file's icon name in Contents/Resources, as it is or
// with a picture extension Qt can read.
QIcon bundleIcon(const std::string& bundle, const std::optional<PropertyList>& info) {
    std::optional<std::string> name = info ? info->string("CFBundleIconFile") : std::nullopt;
    if (!name || name->empty() || name->find('/') != std::string::npos) {
        return {};
    }
    const QString base = qtPath(bundle + "/Contents/Resources/" + *name);
    for (const QString& candidate : {base, base + ".png", base + ".svg", base + ".icns"}) {
        QImageReader reader(candidate);
        if (reader.canRead()) {
            return QIcon(candidate);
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
    QSettings settings(entry, QSettings::IniFormat);
    const QString icon = settings.value("Desktop Entry/Icon").toString();
    if (icon.isEmpty()) {
        return {};
    }
    if (icon.startsWith('/')) {
        return QIcon(icon);
    }
    return QIcon::fromTheme(icon);
}

QPixmap genericIcon(int side, qreal ratio) {
    QIcon themed = QIcon::fromTheme("application-x-executable");
    if (!themed.isNull()) {
        return themed.pixmap(QSize(side, side), ratio);
    }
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

QPixmap appIconPixmap(const std::string& bundle, int side, qreal devicePixelRatio) {
    static QHash<QString, QIcon> icons;
    const QString key = qtPath(bundle);
    auto found = icons.find(key);
    if (found == icons.end()) {
        const auto info = PropertyList::readDictionary(bundle + "/Contents/Info.plist");
        QIcon icon = bundleIcon(bundle, info);
        if (icon.isNull()) {
            icon = desktopEntryIcon(info);
        }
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

void AppIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), appIconPixmap(bundle_, side_, devicePixelRatioF()));
}

}  // namespace velmora
