#pragma once

#include "issuing/rules/issued_document.h"

// The copies of issued documents: which kinds can be printed again or corrected, and their search.

namespace obrix::issuing {

/// The kinds of copies and what can be done with them now.
struct CopyKind {
    QString dru;
    bool reprints = false;
    bool corrects = false;
};
const CopyKind& copyKindOf(const QString& dru);

/// Whether a copy passes the search: its name and its items hold the texts typed, in any case, as plain text.
bool passesSearch(const Opisy& copy, const QString& name, const QString& items);

} // namespace obrix::issuing
