#include "uninstaller/uninstall_sheet.hpp"

#include <algorithm>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "kit/display_text.hpp"
#include "kit/fade_in.hpp"
#include "kit/focus_outline.hpp"
#include "kit/focus_ring.hpp"
#include "kit/kept_focus.hpp"
#include "kit/message_box_text.hpp"
#include "kit/screen_widgets.hpp"
#include "kit/spinner.hpp"
#include "kit/surface_style.hpp"
#include "kit/text_style.hpp"
#include "kit/theme.hpp"
#include "uninstaller/app_icon.hpp"
#include "uninstaller/banner.hpp"

namespace velmora {
namespace {

// The action a step's button stands for, to find the same button in the step's next content.
constexpr const char* actionProperty = "velmoraSheetAction";

using Step = UninstallSession::Step;

QWidget* waitingRow(const QString& text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new Spinner(16, systemClock(), row));
    layout->addWidget(new ToneLabel(text, textFont(TextStyle::callout), TextTone::secondary, row),
                      1);
    return row;
}

QColor toneColor(NoticeTone tone, const QPalette& palette) {
    switch (tone) {
        case NoticeTone::accent:
            return Theme::accent(palette);
        case NoticeTone::warning:
            return Theme::warning();
        case NoticeTone::success:
            return Theme::success();
    }
    return Theme::accent(palette);
}

// The notice: its symbol in the notice's tint, its text in the primary colour.
QLayout* noticeRow(const SheetNotice& notice, const QPalette& palette, QWidget* parent) {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(new SymbolView(notice.symbol, 15, 18, TextTone::tinted,
                                  toneColor(notice.tone, palette), parent),
                   0, Qt::AlignTop);
    auto* text =
        new ToneLabel(notice.text, textFont(TextStyle::callout), TextTone::primary, parent);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return row;
}

// The numbered instructions on a faint rounded box.
class StepsBox : public QWidget {
  public:
    StepsBox(const std::vector<std::pair<std::string, QString>>& steps, QWidget* parent)
        : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 14, 14, 14);
        column->setSpacing(12);
        int number = 1;
        for (const auto& [symbol, text] : steps) {
            auto* row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(new NumberDisc(number++, this), 0, Qt::AlignTop);
            row->addWidget(new SymbolView(symbol, 15, 20, TextTone::secondary, {}, this), 0,
                           Qt::AlignTop);
            auto* label = new ToneLabel(text, textFont(TextStyle::body), TextTone::primary, this);
            label->setWordWrap(true);
            row->addWidget(label, 1);
            column->addLayout(row);
        }
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 14, 14);
        painter.fillPath(shape, Theme::primary(palette(), 0.04));
    }

  private:
    class NumberDisc : public QWidget {
      public:
        NumberDisc(int number, QWidget* parent) : QWidget(parent), number_(number) {
            setFixedSize(22, 22);
        }

      protected:
        void paintEvent(QPaintEvent*) override {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::accentGradient(QRectF(rect())));
            painter.drawEllipse(QRectF(rect()));
            painter.setPen(Qt::white);
            painter.setFont(textFont(TextStyle::caption, QFont::Bold));
            painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
        }

      private:
        int number_;
    };
};

}  // namespace

UninstallSheet::UninstallSheet(std::shared_ptr<UninstallSession> session, QWidget* parent)
    : QDialog(parent), session_(std::move(session)) {
    setObjectName("uninstallSheet");
    setWindowModality(Qt::WindowModal);
    // No close button: the sheet ends through its own buttons only.
    setWindowFlags(Qt::Sheet | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedWidth(sheetWidth);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(18);

    header_ = new QHBoxLayout;
    auto* header = header_;
    header->setSpacing(14);
    header->addWidget(new AppIcon(session_->app(), 52, this), 0, Qt::AlignVCenter);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    // Shorter than the icon, the two lines stay together beside its middle.
    titles->addStretch(1);
    content_ = uninstallSheetContent(UninstallSheetSnapshot::of(*session_));
    auto* title = new ToneLabel(content_.title, textFont(TextStyle::title3, QFont::Bold),
                                TextTone::primary, this);
    title->setWordWrap(true);
    titles->addWidget(title);
    subtitle_ =
        new ToneLabel(content_.subtitle, textFont(TextStyle::callout), TextTone::secondary, this);
    subtitle_->setWordWrap(true);
    titles->addWidget(subtitle_);
    titles->addStretch(1);
    header->addLayout(titles, 1);
    outer->addLayout(header);

    // The step's content sits in a holder of its own, which fades in when the step changes; a
    // rebuild within a step replaces the content, not the fade.
    stepHolder_ = new QWidget(this);
    body_ = new QVBoxLayout(stepHolder_);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(18);
    // A step taller than the screen allows (a long reason in another program's words) scrolls
    // rather than be cut.
    stepScroll_ = new QScrollArea(this);
    stepScroll_->setObjectName("sheetScroll");
    stepScroll_->setFrameShape(QFrame::NoFrame);
    new FocusOutline(*stepScroll_);
    // The holder gets its size from the sheet (its width, its wrapped height), never from the
    // scroll view: a resizable one would stretch wrapped labels to the viewport's height.
    stepScroll_->setWidgetResizable(false);
    stepScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A scroll area asks for some 70 px at least; a one-line step is shorter, and the sheet's
    // height is worked out for the step itself, so that ask would squeeze the header instead.
    stepScroll_->setMinimumHeight(1);
    stepScroll_->viewport()->setAutoFillBackground(false);
    stepScroll_->setWidget(stepHolder_);
    // setWidget fills the holder's background; the step lies on the sheet.
    stepHolder_->setAutoFillBackground(false);
    outer->addWidget(stepScroll_, 1);
    setWindowTitle(content_.title);

    session_->setObserver([this] { rebuild_.request(); });
    rebuild();
}

UninstallSheet::~UninstallSheet() {
    session_->setObserver({});
}

void UninstallSheet::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        // The window manager's close stops a running flatpak, as Cancel does; the sheet stays
        // to say what happened.
        session_->cancelFlatpak();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void UninstallSheet::reject() {
    // Escape: only a running flatpak has something to stop; every other step has its buttons.
    session_->cancelFlatpak();
}

void UninstallSheet::rebuild() {
    rebuild_.cancel();
    const UninstallSession::Step step = session_->step();
    const bool stepChanged = shownStep_.has_value() && *shownStep_ != step;
    shownStep_ = step;
    content_ = uninstallSheetContent(UninstallSheetSnapshot::of(*session_));
    subtitle_->setText(content_.subtitle);
    // The keyboard stays on the step: on the button of the same action when the new content has
    // one, else on the step's first control, so Space never acts on a control no one can see.
    const QWidget* focused = focusWidget();
    const bool focusInStep =
        focused != nullptr && stepContent_ != nullptr && stepContent_->isAncestorOf(focused);
    const QVariant focusedAction = focusInStep ? focused->property(actionProperty) : QVariant();
    Banner* problem = replaceStepContent();
    fitHeightToStep(problem);
    if (focusInStep || (stepChanged && (focused == nullptr || focused == stepScroll_))) {
        keepFocusInStep(focusedAction);
    }
    if (stepChanged && isVisible()) {
        // Every change of step moves the content with a spring that does not overshoot.
        fadeIn(stepHolder_, Spring{0.5, 1.0});
    }
}

Banner* UninstallSheet::replaceStepContent() {
    if (stepContent_ != nullptr) {
        stepContent_->hide();
        stepContent_->deleteLater();
    }
    stepContent_ = new QWidget(stepHolder_);
    auto* column = new QVBoxLayout(stepContent_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    if (content_.progress) {
        column->addWidget(waitingRow(*content_.progress, stepContent_));
    }
    Banner* problem = nullptr;
    if (content_.problem) {
        QWidget* action =
            content_.problem->action ? makeButton(*content_.problem->action) : nullptr;
        // Whole: the reason may be flatpak's own words, and the by-hand step depends on them.
        problem = new Banner("exclamationmark.triangle.fill", Theme::warning(),
                             content_.problem->message, action, stepContent_, 0);
        column->addWidget(problem);
    }
    if (content_.notice) {
        column->addLayout(noticeRow(*content_.notice, palette(), stepContent_));
    }
    if (!content_.steps.empty()) {
        column->addWidget(new StepsBox(content_.steps, stepContent_));
    }
    if (content_.waiting && !content_.progress) {
        column->addWidget(waitingRow(*content_.waiting, stepContent_));
    }
    if (content_.summary) {
        column->addLayout(summaryRow(*content_.summary));
    }
    if (!content_.leadingButtons.empty() || !content_.trailingButtons.empty()) {
        column->addLayout(buttonRow());
    }
    body_->addWidget(stepContent_);
    // A child added to a shown window would appear only later, and the height worked out next
    // would leave it out.
    stepContent_->show();
    return problem;
}

QLayout* UninstallSheet::summaryRow(const SheetSummary& summary) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new SymbolView("checkmark.circle.fill", 26, 30, TextTone::tinted,
                                  Theme::success(), stepContent_),
                   0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto addText = [&](const QString& text, TextStyle style, TextTone tone) {
        auto* label = new ToneLabel(text, textFont(style), tone, stepContent_);
        label->setWordWrap(true);
        texts->addWidget(label);
    };
    auto* headline = new ToneLabel(summary.headline, textFont(TextStyle::headline, QFont::Bold),
                                   TextTone::primary, stepContent_);
    headline->setWordWrap(true);
    texts->addWidget(headline);
    if (summary.summary) {
        addText(*summary.summary, TextStyle::body, TextTone::secondary);
    }
    for (const auto* note :
         {&summary.protectedNote, &summary.eraseFailedNote, &summary.failedNote}) {
        if (*note) {
            addText(**note, TextStyle::caption, TextTone::secondary);
        }
    }
    if (summary.offersAccessSetup) {
        auto* setup = new QHBoxLayout;
        setup->addWidget(makeButton({SheetAction::setUpAccess, uiText("Set Up Full Disk Access…"),
                                     SheetButtonLook::glass}));
        setup->addStretch(1);
        texts->addLayout(setup);
    }
    row->addLayout(texts, 1);
    return row;
}

QLayout* UninstallSheet::buttonRow() {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    for (const SheetButton& button : content_.leadingButtons) {
        buttons->addWidget(makeButton(button));
    }
    buttons->addStretch(1);
    for (const SheetButton& button : content_.trailingButtons) {
        buttons->addWidget(makeButton(button));
    }
    return buttons;
}

void UninstallSheet::fitHeightToStep(Banner* problem) {
    // The width is fixed; the height follows the step's wrapped texts, up to what the screen
    // holds. Beyond that the step scrolls.
    const QMargins margins = layout()->contentsMargins();
    const int inner = sheetWidth - margins.left() - margins.right();
    const auto heightFor = [this, problem](int width) {
        if (problem != nullptr) {
            problem->placeActionFor(width);
        }
        body_->activate();
        return body_->hasHeightForWidth() ? body_->totalHeightForWidth(width)
                                          : body_->totalSizeHint().height();
    };
    // The step laid out at `width` and as high as it then asks. One pass is not enough: laying
    // the texts out at their real width (a banner moving its action under its message) changes
    // what they ask, so the holder takes each answer until the answer stays.
    const auto settledHeight = [this, &heightFor](int width) {
        stepHolder_->setFixedWidth(width);
        int height = heightFor(width);
        for (int pass = 0; pass < 4; ++pass) {
            stepHolder_->setFixedHeight(height);
            const int again = heightFor(width);
            if (again == height) {
                break;
            }
            height = std::max(height, again);
        }
        return height;
    };
    header_->activate();
    const int above = margins.top() +
                      (header_->hasHeightForWidth() ? header_->totalHeightForWidth(inner)
                                                    : header_->totalSizeHint().height()) +
                      layout()->spacing();
    const int natural = above + settledHeight(inner) + margins.bottom();
    const int tallest = tallestHeight();
    if (natural > tallest) {
        settledHeight(inner - stepScroll_->verticalScrollBar()->sizeHint().width());
    }
    setFixedHeight(std::min(natural, tallest));
    keepOnScreen();
}

void UninstallSheet::keepOnScreen() {
    const QScreen* shown = screen();
    if (!isVisible() || shown == nullptr) {
        return;
    }
    // Placed while it was short, a sheet that grew may reach past the screen's foot, where its
    // buttons would be out of reach: it moves up, as far as the screen's top at most.
    const QRect room = shown->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame.bottom() > room.bottom()) {
        move(x(), std::max(room.top(), frame.top() - (frame.bottom() - room.bottom())));
    }
}

int UninstallSheet::tallestHeight() const {
    const QWidget* anchor = parentWidget() != nullptr ? parentWidget()->window() : this;
    const QScreen* shown = anchor->screen();
    if (shown == nullptr) {
        return QWIDGETSIZE_MAX;
    }
    // Room for the window manager's frame and a panel.
    return std::max(minimumTallest, shown->availableGeometry().height() * 9 / 10);
}

QWidget* UninstallSheet::makeButton(const SheetButton& button) {
    auto* push = new QPushButton(menuSafe(button.title), stepContent_);
    switch (button.look) {
        case SheetButtonLook::plain:
            ringOnFocus(*push);
            break;
        case SheetButtonLook::glass:
            applyGlassButtonStyle(push);
            break;
        case SheetButtonLook::prominent:
            applyGlassProminentButtonStyle(push);
            break;
    }
    push->setProperty(actionProperty, static_cast<int>(button.action));
    push->setDefault(button.isDefault);
    push->setAutoDefault(button.isDefault);
    const SheetAction action = button.action;
    connect(push, &QPushButton::clicked, this, [this, action] { trigger(action); });
    return push;
}

void UninstallSheet::keepFocusInStep(const QVariant& action) {
    if (action.isValid()) {
        for (auto* button : stepContent_->findChildren<QPushButton*>()) {
            if (button->property(actionProperty) == action && button->isEnabled()) {
                button->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    focusFirstStop(*stepContent_);
}

void UninstallSheet::askToErase() {
    // The session's answers keep arriving while it is open and may change the step, so the
    // answer counts only if the step it was asked in is still shown.
    const EraseConfirmation confirmation = eraseConfirmation(session_->app().name);
    const UninstallSession::Step askedIn = session_->step();
    askBeforeDestroying(*this,
                        {QStringLiteral("eraseConfirmation"),
                         confirmation.title,
                         confirmation.message,
                         confirmation.action,
                         {}},
                        [this, askedIn] {
                            if (session_->step() == askedIn) {
                                trigger(SheetAction::freeNow, true);
                            }
                        });
}

void UninstallSheet::trigger(SheetAction action, bool confirmed) {
    UninstallSession& session = *session_;
    switch (action) {
        case SheetAction::doItByHand:
            if (session.step() == Step::finderRemovingItems) {
                session.waitForItems();
            } else {
                session.waitForApp();
            }
            break;
        case SheetAction::showAppAgain:
            session.revealApp();
            break;
        case SheetAction::showItemsAgain:
            session.revealPendingItems();
            break;
        case SheetAction::tryAgainForApp:
        case SheetAction::removeAsAdministrator:
            session.askFinderForApp();
            break;
        case SheetAction::tryAgainForItems:
            session.askFinderForItems();
            break;
        case SheetAction::tryFlatpakAgain:
            session.uninstallFlatpak();
            break;
        case SheetAction::stopFlatpak:
            session.cancelFlatpak();
            break;
        case SheetAction::cancel:
        case SheetAction::skip:
        case SheetAction::done:
        case SheetAction::keepInTrash:
            session.finish();
            closeSheet();
            break;
        case SheetAction::freeNow: {
            if (!confirmed) {
                askToErase();
                return;
            }
            session.eraseForGood();
            break;
        }
        case SheetAction::setUpAccess: {
            session.finish();
            const std::shared_ptr<UninstallSession> keep = session_;
            closeSheet();
            keep->openAccessAssistant();
            break;
        }
    }
}

void UninstallSheet::closeSheet() {
    if (closing_) {
        return;
    }
    closing_ = true;
    accept();
    emit closed();
}

}  // namespace velmora
