#pragma once

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/screen_refresh.hpp"
#include "uninstaller/app_detail.hpp"
#include "uninstaller/apps_presenter.hpp"
#include "uninstaller/apps_screen_link.hpp"

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace velmora {

class InstalledApps;
class ScreenHeader;
class ToneLabel;

// The uninstaller's screen: the header with the total of every application, the result banner,
// and the searchable, sortable list of installed applications beside the chosen one's detail.
// It keeps only its sort and its search; everything else is the installed applications' (the
// model's part) and the link's, and it refreshes once per turn of the event loop after they
// changed, in place: the header, the list and the detail keep their widgets while they show the
// same thing. `apps` and `link` must outlive the screen.
class AppsScreen : public QWidget {
    Q_OBJECT

  public:
    static constexpr int listWidth = 360;

    AppsScreen(InstalledApps& apps, AppsScreenLink& link, AppDetailPorts detailPorts,
               QWidget* parent = nullptr);

    AppSort sort() const { return sort_; }
    void setSort(AppSort sort);
    void setQuery(const QString& query);
    // The applications shown now, in order.
    const std::vector<const InstalledApp*>& shown() const { return shown_; }
    AppDetail* detail() const { return detail_; }
    // Runs the pending redraw at once.
    void rebuildNow();

  protected:
    void showEvent(QShowEvent* event) override;
    // Leaving for another tool starts the screen afresh: no search, the size order, and a new
    // detail with its default choice when it comes back.
    void hideEvent(QHideEvent* event) override;

  private:
    // What the screen's content is: the search's progress or the apps.
    enum class ContentKind { none, loading, apps };

    void rebuild();
    void rebuildList();
    void updateDetail();
    QWidget* makeTrailing();
    void updateHeader();
    QWidget* makeBanner(const QString& message);
    void followBanner();
    void placeBannerInTabOrder();

    InstalledApps& apps_;
    AppsScreenLink& link_;
    AppDetailPorts detailPorts_;
    AppSort sort_ = AppSort::size;
    QString query_;
    std::vector<const InstalledApp*> shown_;
    bool appsChanged_ = false;
    ScreenRefresh refresh_{*this, [this] { rebuild(); }};

    QVBoxLayout* column_;
    ScreenHeader* header_ = nullptr;
    QHBoxLayout* trailing_ = nullptr;
    QPushButton* back_ = nullptr;
    QToolButton* lookAgain_ = nullptr;
    ToneLabel* total_ = nullptr;
    ToneLabel* count_ = nullptr;
    ContentKind shownContent_ = ContentKind::none;
    class SlideInBox* banner_ = nullptr;
    std::optional<QString> bannerMessage_;
    QWidget* content_ = nullptr;
    class AppListView* list_ = nullptr;
    ToneLabel* noMatch_ = nullptr;  // under the search when it hides every app
    AppDetail* detail_ = nullptr;
    std::optional<std::string> detailFor_;
};

}  // namespace velmora
