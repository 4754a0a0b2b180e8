/*
 * Carries text between Qt's UTF-16 strings and the platform helpers, which work on UTF-8 views,
 * and prepares it for menus and tooltips. The functions that fill placeholders first convert their
 * values into owned UTF-8 strings, then pass views of those, so the strings have to outlive the
 * helper's call. No state is kept between calls.
 */
#include "kit/display_text.hpp"

#include <string>
#include <vector>

#include <QLocale>

#include "platform/localized.hpp"
#include "platform/plural_text.hpp"
#include "platform/unicode_text.hpp"

namespace velmora {

QString uiText(std::string_view english) {
    const std::string_view text = localized(english);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString uiText(std::string_view english, std::initializer_list<QString> values) {
    std::vector<std::string> utf8;
    utf8.reserve(values.size());
    for (const QString& value : values) {
        utf8.push_back(value.toStdString());
    }
    // These views point into `utf8`, so that vector must not change until the text is filled.
    std::vector<std::string_view> views(utf8.begin(), utf8.end());
    // fillPlaceholders takes an initializer list; nine placeholders is the documented limit.
    views.resize(9);
    // With two values, views[0] and views[1] carry them and the other seven are empty views.
    const std::string filled = fillPlaceholders(
        localized(english),
        {views[0], views[1], views[2], views[3], views[4], views[5], views[6], views[7], views[8]});
    return QString::fromStdString(filled);
}

QString uiPlural(std::int64_t count, std::string_view one, std::string_view other,
                 std::initializer_list<QString> values, const QLocale& locale) {
    std::vector<std::string> utf8;
    utf8.reserve(values.size());
    for (const QString& value : values) {
        utf8.push_back(value.toStdString());
    }
    std::vector<std::string_view> views(utf8.begin(), utf8.end());
    // Eight here, not nine, because the count takes "%1" and views[0] belongs to "%2".
    views.resize(8);
    // The count goes in twice: as a number to pick the plural form and as text to be shown, so
    // 1234 reads "1,234" in US English.
    const std::string shown = locale.toString(static_cast<qlonglong>(count)).toStdString();
    return QString::fromStdString(pluralText(
        count, {one, other}, shown,
        {views[0], views[1], views[2], views[3], views[4], views[5], views[6], views[7]}));
}

QString displayLine(std::string_view raw) {
    return QString::fromStdString(shownLine(raw));
}

QString displayLine(const QString& text) {
    const std::string utf8 = text.toStdString();
    return displayLine(std::string_view(utf8));
}

QString menuSafe(const QString& text) {
    QString safe = text;
    // Apply this once, where the title is set: "A & B" becomes "A && B", and a second pass would
    // double the signs again.
    safe.replace(QLatin1Char('&'), QLatin1String("&&"));
    return safe;
}

QString plainToolTip(const QString& text) {
    // The text is escaped before it goes in, while the paragraph tag around it stays markup and
    // carries the no-wrap style.
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

}  // namespace velmora
