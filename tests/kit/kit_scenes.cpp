// Scenes of the shared components, in the states their edge cases name.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/backdrop_image.hpp"
#include "kit/badge.hpp"
#include "kit/display_text.hpp"
#include "kit/flow_layout.hpp"
#include "kit/item_symbol.hpp"
#include "kit/ring_gauge.hpp"
#include "kit/surface_style.hpp"
#include "kit/symbol_table.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "kit/tile_icon.hpp"
#include "kit/usage_bar.hpp"
#include "kit/verdict_bar.hpp"
#include "tests/kit/screenshots/screenshot_scene.hpp"

namespace velmora::screenshots {

namespace {

// A plain page in the window colour that scenes fill with a layout.
std::unique_ptr<QWidget> page() {
    // The scenes parent their layouts and widgets to this page, so the returned pointer owns
    // everything they add.
    auto widget = std::make_unique<QWidget>();
    widget->setAutoFillBackground(true);
    return widget;
}

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Keeps the label from taking a text that looks like markup for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(textFont(TextStyle::caption));
    // Changes a copy of the label's palette, so only the text colour differs and the other roles
    // stay as they were.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Theme::secondary(p));
    label->setPalette(p);
    return label;
}

// One fraction for each look: empty, then one from each colour band (blue, orange and red), then
// one past full, where the arc stops at the whole circle.
const double gaugeFractions[] = {0, 0.5, 0.76, 0.91, 1.3};

// The constant exists for its initialiser, which registers the scene while the program loads; its
// value is not read here. The other scenes below register in the same way.
const bool gauges = registerScene("kit-ring-gauges", {620, 250}, [](const SceneContext&) {
    auto widget = page();
    auto* grid = new QGridLayout(widget.get());
    int column = 0;
    // Each fraction fills one column with a large gauge, a small one and its number, so the two
    // sizes can be compared directly.
    for (const double fraction : gaugeFractions) {
        auto* big = new RingGauge(fraction, 10, true, widget.get());
        big->setFixedSize(96, 96);
        auto* small = new RingGauge(fraction, 4, false, widget.get());
        small->setFixedSize(26, 26);
        grid->addWidget(big, 0, column, Qt::AlignCenter);
        grid->addWidget(small, 1, column, Qt::AlignCenter);
        grid->addWidget(caption(QString::number(fraction), widget.get()), 2, column,
                        Qt::AlignCenter);
        ++column;
    }
    return widget;
});

const bool bars = registerScene("kit-usage-bars", {420, 260}, [](const SceneContext&) {
    auto widget = page();
    auto* column = new QVBoxLayout(widget.get());
    for (const double fraction : {0.0, 0.5, 0.76, 0.91, 1.5}) {
        auto* row = new QHBoxLayout;
        row->addWidget(caption(QString::number(fraction), widget.get()));
        // Both bars have stretch 1 and share equally what the caption leaves of the row, so they
        // differ only in thickness, 6 against 12.
        row->addWidget(new UsageBar(fraction, 6, widget.get()), 1);
        row->addWidget(new UsageBar(fraction, 12, widget.get()), 1);
        column->addLayout(row);
    }
    // 0.5 on a 200-point bar of height 6 fills 100 points exactly.
    auto* exact = new UsageBar(0.5, 6, widget.get());
    exact->setFixedWidth(200);
    column->addWidget(exact);
    return widget;
});

const bool badges = registerScene("kit-badges", {520, 150}, [](const SceneContext&) {
    auto widget = page();
    auto* column = new QVBoxLayout(widget.get());
    auto* verdicts = new QHBoxLayout;
    for (const Insight::Verdict verdict : allVerdicts) {
        verdicts->addWidget(new VerdictBadge(verdict, widget.get()));
    }
    // The stretch takes up the rest of the row, so the badges stay together on the left.
    verdicts->addStretch();
    auto* safeties = new QHBoxLayout;
    for (const auto safety :
         {Suggestion::Safety::safe, Suggestion::Safety::review, Suggestion::Safety::caution}) {
        safeties->addWidget(new SafetyBadge(safety, widget.get()));
    }
    safeties->addStretch();
    column->addLayout(verdicts);
    column->addLayout(safeties);
    return widget;
});

const bool verdictBars = registerScene("kit-verdict-bars", {480, 230}, [](const SceneContext&) {
    auto widget = page();
    auto* column = new QVBoxLayout(widget.get());
    using V = Insight::Verdict;
    // The first case has no bytes and shows the bar without segments. The four verdicts add up to
    // 100, so their numbers read as percentages. In the last case a single byte stands beside
    // three trillion, and only the minimum width makes it visible.
    const std::pair<const char*, VerdictBar::Bytes> cases[] = {
        {"empty", {}},
        {"all safe", {{V::safe, 5'000'000}}},
        {"four verdicts", {{V::safe, 40}, {V::review, 25}, {V::personal, 20}, {V::system, 15}}},
        {"1 byte among terabytes (2 pt minimum)",
         {{V::safe, 1}, {V::review, 2'000'000'000'000}, {V::system, 1'000'000'000'000}}},
    };
    for (const auto& [name, bytes] : cases) {
        column->addWidget(caption(QString::fromLatin1(name), widget.get()));
        column->addWidget(new VerdictBar(bytes, 12, widget.get()));
    }
    return widget;
});

const bool tiles = registerScene("kit-tile-icons", {560, 180}, [](const SceneContext&) {
    auto widget = page();
    auto* grid = new QGridLayout(widget.get());
    int column = 0;
    for (const FileKind kind : allFileKinds) {
        // Spreads the kinds round the colour wheel by their raw values, an eighth of a turn apart:
        // the value 2 gives the hue 0.25.
        const QColor tint = Theme::hsb(rawValue(kind) / 8.0, 0.6, 0.9);
        grid->addWidget(new TileIcon(kindSymbol(kind), tint, 36, widget.get()), 0, column);
        grid->addWidget(new TileIcon(kindSymbol(kind), tint, 22, widget.get()), 1, column,
                        Qt::AlignCenter);
        ++column;
    }
    // After the loop the column is one past the last kind, so the folder, which is no file kind,
    // gets a column of its own in the upper row.
    grid->addWidget(new TileIcon("folder.fill", Theme::hsb(0.58, 0.6, 0.9), 36, widget.get()), 0,
                    column);
    return widget;
});

// Puts the opaque-looking and the glass surfaces side by side: a card holding the three button
// styles on the left, and the capsule, rounded and circular glass shapes on the right.
const bool surfaces = registerScene("kit-surfaces", {640, 300}, [](const SceneContext& c) {
    auto widget = page();
    auto* row = new QHBoxLayout(widget.get());
    auto* card = new Card(18, 18, widget.get());
    // Content goes into the layout the card already has; a widget can hold only one layout, so a
    // second could not be set on it.
    auto* cardColumn = card->contentLayout();
    auto* title = new QLabel(QStringLiteral("Card, radius 18, padding 18"), card);
    title->setFont(textFont(TextStyle::headline));
    cardColumn->addWidget(title);
    auto* bordered = new QPushButton(QStringLiteral("Bordered"), card);
    applyGlassButtonStyle(bordered);
    auto* prominent = new QPushButton(QStringLiteral("Prominent"), card);
    applyGlassProminentButtonStyle(prominent);
    auto* large = new QPushButton(QStringLiteral("Cancel"), card);
    applyGlassButtonStyle(large, true);
    cardColumn->addWidget(bordered);
    cardColumn->addWidget(prominent);
    cardColumn->addWidget(large);
    row->addWidget(card);

    auto* glassColumn = new QVBoxLayout;
    auto* chip = new GlassSurface(SurfaceShape::capsule(), 8, widget.get());
    chip->contentLayout()->addWidget(new QLabel(QStringLiteral("Capsule chip"), chip));
    auto* panel = new GlassSurface(SurfaceShape::roundedRect(14), 14, widget.get());
    panel->contentLayout()->addWidget(new QLabel(QStringLiteral("Rounded, radius 14"), panel));
    auto* disc = new GlassSurface(SurfaceShape::circle(), 0, widget.get());
    // The disc has neither content nor padding to give it a size, so it is fixed here; equal sides
    // keep it a circle.
    disc->setFixedSize(90, 90);
    glassColumn->addWidget(chip);
    glassColumn->addWidget(panel);
    glassColumn->addWidget(disc, 0, Qt::AlignCenter);
    row->addLayout(glassColumn);
    (void)c;
    return widget;
});

// A page that paints the backdrop behind the other scenes' look, so its glow can be judged.
class BackdropPage : public QWidget {
  protected:
    // The image is made for the page's logical size at the screen's pixel ratio, so it covers the
    // page exactly and is not scaled up on a dense screen. It is made afresh on each paint, which
    // is enough for a still picture.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPointF(0, 0), Theme::backdropImage(size(), devicePixelRatioF(),
                                                              Theme::accent(palette()), palette()));
    }
};

const bool backdrop = registerScene("kit-backdrop", {700, 440}, [](const SceneContext&) {
    return std::make_unique<BackdropPage>();
});

const bool flow = registerScene("kit-flow-layout", {360, 160}, [](const SceneContext&) {
    auto widget = page();
    // Together the labels are much wider than the 360 points of the page, so the layout has to
    // wrap them, and both its spacings show.
    auto* layout = new FlowLayout(14, 8, widget.get());
    layout->setContentsMargins(12, 12, 12, 12);
    for (const FileKind kind : allFileKinds) {
        // The title is passed with its length, so it does not depend on a terminating zero.
        auto* label = new QLabel(
            QString::fromUtf8(title(kind).data(), static_cast<qsizetype>(title(kind).size())) +
                QStringLiteral("  12.3 GB"),
            widget.get());
        layout->addWidget(label);
    }
    return widget;
});

const bool textStyles = registerScene("kit-text-styles", {420, 380}, [](const SceneContext&) {
    auto widget = page();
    auto* column = new QVBoxLayout(widget.get());
    // Each name is written in the very style it names, so a wrong size or weight can be seen
    // against its neighbours.
    const std::pair<TextStyle, const char*> styles[] = {
        {TextStyle::largeTitle, "Large title"}, {TextStyle::title, "Title"},
        {TextStyle::title2, "Title 2"},         {TextStyle::title3, "Title 3"},
        {TextStyle::headline, "Headline"},      {TextStyle::body, "Body"},
        {TextStyle::callout, "Callout"},        {TextStyle::subheadline, "Subheadline"},
        {TextStyle::footnote, "Footnote"},      {TextStyle::caption, "Caption"},
    };
    for (const auto& [style, name] : styles) {
        auto* label = new QLabel(QString::fromLatin1(name), widget.get());
        label->setFont(textFont(style));
        column->addWidget(label);
    }
    return widget;
});

// Every symbol of the table with its name, to check the glyph chosen for each.
class SymbolSheet : public QWidget {
  protected:
    // Lays the table out row by row in three columns. With a width of 900 a cell is 300 wide, so
    // entry 7 goes to column 1 of row 2, at x 300 and y 52.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        const auto table = symbolTable();
        const int columns = 3;
        // The cast keeps the fraction when the width is not a multiple of three.
        const double cellWidth = width() / static_cast<double>(columns);
        const double cellHeight = 26;
        painter.setFont(textFont(TextStyle::caption));
        for (std::size_t i = 0; i < table.size(); ++i) {
            const double x = static_cast<double>(i % columns) * cellWidth;
            const double y = static_cast<double>(i / columns) * cellHeight;
            // The symbol's box runs from 4 to 26 within the cell and the name starts at 30. The
            // name's width is the cell's less 32, which leaves 2 points free before the next
            // column.
            drawSymbol(painter, QRectF(x + 4, y + 2, 22, 22), table[i].name, 20,
                       palette().color(QPalette::WindowText));
            // Set again for each name, after drawSymbol has had the same painter, so the text does
            // not depend on the pen it leaves.
            painter.setPen(palette().color(QPalette::WindowText));
            painter.drawText(QRectF(x + 30, y, cellWidth - 32, cellHeight),
                             Qt::AlignVCenter | Qt::TextSingleLine,
                             QString::fromLatin1(table[i].name.data(),
                                                 static_cast<qsizetype>(table[i].name.size())));
        }
    }
};

// A height of 880 holds 33 whole rows of 26 points, or 99 symbols. A longer table needs a taller
// scene, as the sheet neither scrolls nor shrinks its cells.
const bool symbols = registerScene(
    "kit-symbols", {900, 880}, [](const SceneContext&) { return std::make_unique<SymbolSheet>(); });

}  // namespace

}  // namespace velmora::screenshots
