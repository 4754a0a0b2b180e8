#pragma once

#include <QColor>
#include <QString>

#include "engine/analyses/suggestion.hpp"
#include "engine/classifier/insight.hpp"

namespace velmora {

// How every screen presents a deletion verdict or a suggestion's safety level: one title, one
// symbol name and one colour each, so badges, bars, rows and cards always agree.
struct VerdictStyle {
    QString title;       // localised
    const char* symbol;  // a symbol name of the symbol table
    QColor color;
};

VerdictStyle verdictStyle(Insight::Verdict verdict);
VerdictStyle safetyStyle(Suggestion::Safety safety);

}  // namespace velmora
