#pragma once

#include <QRectF>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <vector>

#include "engine/system/permissions.hpp"
#include "engine/system/volume_info.hpp"
#include "platform/clock.hpp"

class QLabel;
class QPushButton;

namespace velmora {

class SolarSystemHero;

// What the welcome screen's controls do; the main window binds them to the model.
struct WelcomeActions {
    std::function<void(const VolumeInfo&)> scanVolume;  // a volume card was clicked
    std::function<void()> chooseFolder;                 // "Choose a Folder…"
    std::function<void()> setUpAccess;                  // "Set Up Access…"
};

// One volume as a card: its usage ring, name, free space and, while hovered, "Scan". A click
// anywhere on the card, transparent parts included, runs the action.
class VolumeCard : public QWidget {
    Q_OBJECT

  public:
    VolumeCard(VolumeInfo volume, std::function<void()> action, QWidget* parent = nullptr);

    const VolumeInfo& volume() const { return volume_; }
    // Shows the volume's new figures in the same card, so its hover stays.
    void setVolume(VolumeInfo volume, std::function<void()> action);
    // How far the hover has progressed, 0 to 1: it scales the card to 1.02 and shows "Scan".
    double hoverProgress() const { return hover_; }
    void setHovering(bool hovering);

    // Where the card draws its parts, in its own coordinates before the hover's scale.
    struct Parts {
        QRectF gauge;
        QRectF symbol;
        QRectF name;
        QRectF freeText;
        QRectF scan;
    };
    Parts parts() const;

    // The card's height without its shadow room.
    static double cardHeight();
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    VolumeInfo volume_;
    std::function<void()> action_;
    bool hovering_ = false;
    double hover_ = 0;
};

// The grid of volume cards: adaptive columns of 250 to 320 points, at most 820 wide, centred;
// wider at a larger desktop font.
class VolumeGrid : public QWidget {
    Q_OBJECT

  public:
    explicit VolumeGrid(QWidget* parent = nullptr);

    void setVolumes(const std::vector<VolumeInfo>& volumes,
                    const std::function<void(const VolumeInfo&)>& action);
    const std::vector<VolumeCard*>& cards() const { return cards_; }
    int columns() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void placeCards();

    std::vector<VolumeCard*> cards_;
};

// The hint about full disk access at the end of the welcome screen: a confirmation while access
// is granted, else a prompt with "Set Up Access…".
class FullDiskAccessHint : public QWidget {
    Q_OBJECT

  public:
    explicit FullDiskAccessHint(QWidget* parent = nullptr);

    void setDiskAccess(Permissions::Status access);
    void setSetUpAction(std::function<void()> action) { setUp_ = std::move(action); }
    QPushButton* setUpButton() const { return button_; }

  private:
    void rebuild();

    Permissions::Status access_ = Permissions::Status::unknown;
    std::function<void()> setUp_;
    QWidget* card_ = nullptr;
    QPushButton* button_ = nullptr;
};

// The screen shown while there is no scan result: the solar-system picture and headline, one
// card per volume, "Choose a Folder…", three feature cards and the access hint. It keeps no
// state of its own; the owner feeds it the volumes and the disk access as they change.
class WelcomeView : public QScrollArea {
    Q_OBJECT

  public:
    explicit WelcomeView(WelcomeActions actions, QWidget* parent = nullptr, Clock clock = {});

    void setVolumes(const std::vector<VolumeInfo>& volumes);
    void setDiskAccess(Permissions::Status access);

    VolumeGrid& grid() const { return *grid_; }
    FullDiskAccessHint& hint() const { return *hint_; }
    SolarSystemHero& hero() const { return *hero_; }
    QPushButton& chooseFolderButton() const { return *chooseFolder_; }

  private:
    WelcomeActions actions_;
    SolarSystemHero* hero_;
    VolumeGrid* grid_;
    QPushButton* chooseFolder_;
    FullDiskAccessHint* hint_;
};

}  // namespace velmora
