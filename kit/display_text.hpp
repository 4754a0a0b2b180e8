#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include <QLocale>
#include <QString>

namespace velmora {

// A user-facing text of the program, looked up so a translation can replace it. `english` must
// be a literal (static storage).
QString uiText(std::string_view english);
// `uiText` with "%1" ... "%9" filled in one pass, so a value holding "%2" stays as it is.
QString uiText(std::string_view english, std::initializer_list<QString> values);
// A text that names a count, in the form its language's plural rules give `count` ("%1 item",
// "%1 items"): `one` and `other` are the English forms (literals). "%1" is the count in the
// `locale`'s format, "%2" onwards `values`.
QString uiPlural(std::int64_t count, std::string_view one, std::string_view other,
                 std::initializer_list<QString> values = {}, const QLocale& locale = QLocale());

// A name, path, label or error as one line of display text (platform's `shownLine`): invalid
// UTF-8, control characters and line or paragraph separators become U+FFFD. Never turned back
// into a path.
QString displayLine(std::string_view raw);
QString displayLine(const QString& text);

// `text` for a button or menu title: "&" doubled so it is shown, not taken as a mnemonic.
QString menuSafe(const QString& text);

// `text` as a tooltip that Qt shows verbatim (escaped and marked as rich text, so markup in a
// name is never interpreted and a long path is not wrapped).
QString plainToolTip(const QString& text);

}  // namespace velmora
