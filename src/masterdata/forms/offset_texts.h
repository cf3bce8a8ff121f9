#pragma once

#include "framework/data/books.h"

namespace obrix::masterdata {

/// What an offset prints besides its invoices.
struct OffsetTexts {
    QString title;
    QString above;
    QString below;
};

/// Edits the texts of an offset. No value when the user says no.
std::optional<OffsetTexts> edit_zap(Books& books, OffsetTexts texts);

} // namespace obrix::masterdata
