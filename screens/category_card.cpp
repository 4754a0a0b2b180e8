/*
 * Builds the card of one storage category and keeps its rows in step with the expanded state. The
 * constructor lays out the fixed parts once from a collapsed presentation, then calls syncRows,
 * which setExpanded and the end of a closing slide call again. A sync presents the category
 * afresh, makes the rows still lacking, decides which ones are visible and mends the Tab order.
 * expanded_ has to change before the sync, and the sync has to come before the slide, so that the
 * rows are there when the lower part moves.
 */
#include "screens/category_card.hpp"

#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/slide_in_box.hpp"
#include "kit/tab_order.hpp"
#include "kit/text_style.hpp"
#include "kit/tile_icon.hpp"
#include "kit/verdict_bar.hpp"
#include "kit/verdict_style.hpp"
#include "screens/category_card_presenter.hpp"
#include "screens/insight_row.hpp"
#include "screens/overview_presenter.hpp"
#include "screens/screen_text.hpp"

namespace velmora {

CategoryCard::CategoryCard(CategoryUsage usage, std::int64_t accountedBytes,
                           OverviewActions& actions, std::span<FileNode* const> tray,
                           QWidget* parent)
    : Card(18, 18, parent),
      usage_(std::move(usage)),
      accounted_(accountedBytes),
      actions_(actions),
      tray_(tray.begin(), tray.end()) {
    // Read from usage_ from here on: the parameter has been moved from.
    setObjectName(categoryCardId(usage_.category));
    const CategoryCardPresentation card =
        presentCategoryCard(usage_, accounted_, false, QLocale().name());

    QVBoxLayout* column = contentLayout();
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(new TileIcon(card.symbol.toStdString(), card.tint, 38, this), 0,
                        Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(3);
    names->addWidget(
        new ToneLabel(card.title, textFont(TextStyle::headline), TextTone::primary, this));
    auto* detail =
        new ToneLabel(card.detail, textFont(TextStyle::caption), TextTone::secondary, this);
    detail->setWordWrap(true);
    names->addWidget(detail);
    // The names take the spare width, which pushes the figures to the right edge.
    titleRow->addLayout(names, 1);
    titleRow->addSpacing(8);
    auto* figures = new QVBoxLayout;
    figures->setSpacing(2);
    auto* bytes =
        new ToneLabel(card.bytesText, scaledFont(20, QFont::Bold), TextTone::primary, this);
    bytes->setObjectName(QStringLiteral("categoryBytes"));
    figures->addWidget(bytes, 0, Qt::AlignRight);
    auto* share =
        new ToneLabel(card.shareText, textFont(TextStyle::caption), TextTone::secondary, this);
    share->setObjectName(QStringLiteral("categoryShare"));
    figures->addWidget(share, 0, Qt::AlignRight);
    titleRow->addLayout(figures);
    column->addLayout(titleRow);

    auto* bar = new VerdictBar(card.verdictBytes, 6, this);
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(bar);

    if (card.status) {
        const bool trash = card.status->kind == CardStatusLine::Kind::trash;
        auto* status =
            new SymbolLabel(card.status->symbol.toStdString(), card.status->text,
                            textFont(TextStyle::caption, trash ? QFont::Medium : QFont::DemiBold),
                            trash ? TextTone::secondary : TextTone::tinted,
                            verdictStyle(Insight::Verdict::safe).color, false, this);
        status->setObjectName(QStringLiteral("statusLine"));
        column->addWidget(status, 0, Qt::AlignLeft);
    }

    box_ = new RowBox(12, 4, 2, this);
    column->addWidget(box_);
    // The rows past the first three open below them, and close the same way.
    moreRows_ = new SlideInBox(SlideEdge::bottom, box_);
    // The content gets its layout here, before any sync, because syncRows adds the later rows
    // through holder->layout().
    auto* extra = new QWidget;
    auto* extraColumn = new QVBoxLayout(extra);
    extraColumn->setContentsMargins(0, 0, 0, 0);
    extraColumn->setSpacing(2);
    moreRows_->setContent(extra);
    // After a closing slide this second sync hides the rows that the first one kept visible for
    // the motion.
    moreRows_->setSlidOut([this] { syncRows(); });
    box_->layout()->addWidget(moreRows_);

    // Whether there is a button depends only on the number of items, not on the expanded state, so
    // it is settled once. With three items or fewer more_ stays null, and later uses test for
    // that.
    if (card.moreButton != MoreButton::none) {
        more_ = linkButton(uiText("Show More"), textFont(TextStyle::caption), this);
        more_->setObjectName(QStringLiteral("showMore"));
        connect(more_, &QPushButton::clicked, this, [this] { setExpanded(!expanded_, true); });
        column->addWidget(more_, 0, Qt::AlignLeft);
    }
    syncRows();
}

void CategoryCard::setExpanded(bool expanded, bool animated) {
    if (expanded_ == expanded) {
        return;
    }
    expanded_ = expanded;
    // Synced before the part moves: when opening, the rows must exist to be seen; when closing,
    // the part is not hidden yet, which is how syncRows knows to leave them visible.
    syncRows();
    // The rows open and close with a spring that swings a little past its end.
    const Spring spring{0.5, 0.85};
    // A card that is not on screen goes straight to its end state.
    if (animated && isVisible()) {
        moreRows_->slide(expanded_, spring);
    } else {
        moreRows_->place(expanded_);
    }
}

void CategoryCard::setTray(std::span<FileNode* const> tray) {
    // The copy is kept for rows made later; the existing ones are told below.
    tray_.assign(tray.begin(), tray.end());
    for (InsightRow* row : rows_) {
        row->setTray(tray_);
    }
}

void CategoryCard::syncRows() {
    const CategoryCardPresentation card =
        presentCategoryCard(usage_, accounted_, expanded_, QLocale().name());
    // Rows are made when first needed and kept, hidden, when the card collapses again. The
    // first three stand in the box, the others in the part that opens below them.
    while (rows_.size() < card.rowCount) {
        // The number of rows made so far is also the index of the next item, so row i shows item
        // i. With 8 items the first sync makes rows 0 to 2, expanding makes 3 to 7, and collapsing
        // makes none.
        const CategoryUsage::Item& item = usage_.items[rows_.size()];
        // A row needs a node to refer to. An item without one ends the list, since skipping it
        // would break the match between row and item indexes.
        if (item.node == nullptr) {
            break;
        }
        const bool extra = rows_.size() >= collapsedItemCount;
        QWidget* holder = extra ? moreRows_->content() : box_;
        auto* row = new InsightRow(*item.node, item.insight, actions_, tray_, holder);
        if (extra) {
            holder->layout()->addWidget(row);
        } else {
            // The sliding part is already in this layout, so the row goes in by index: appending
            // it would put it below the rows that open later.
            static_cast<QBoxLayout*>(box_->layout())
                ->insertWidget(static_cast<int>(rows_.size()), row);
        }
        rows_.push_back(row);
    }
    // Closing rows stay until they have slid out of sight.
    const bool closing = !expanded_ && !moreRows_->isHidden();
    // With 8 rows, collapsing leaves 0 to 2 visible at once, while 3 to 7 stay until the slide is
    // over.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i]->setVisible(i < card.rowCount || (closing && i >= collapsedItemCount));
    }
    // A category without items shows no empty box.
    box_->setVisible(card.rowCount > 0);
    keepTabOrder();
    if (more_ != nullptr) {
        more_->setText(card.moreButton == MoreButton::showLess ? uiText("Show Less")
                                                               : uiText("Show More"));
    }
    // Rows have come or gone, so the enclosing layout has to ask for the card's size again.
    updateGeometry();
}

void CategoryCard::keepTabOrder() {
    // A new control joins the end of the window's Tab order: the button made before the rows and
    // the rows that open later would be met out of their places. The rows come from the top,
    // "Show More" under them.
    QWidget* previous = nullptr;
    // The last stop is carried over from row to row, which links the end of one row to the start
    // of the next. Stops a, b and c give b after a and c after b, then the button after c. The
    // first stop keeps its place.
    for (const InsightRow* row : rows_) {
        for (QWidget* stop : row->tabStops()) {
            if (previous != nullptr) {
                tabAfter(*previous, *stop);
            }
            previous = stop;
        }
    }
    if (more_ != nullptr && previous != nullptr) {
        tabAfter(*previous, *more_);
    }
}

}  // namespace velmora
