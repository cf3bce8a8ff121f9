/*
 * Gives a partner box in which Ctrl+Enter opens a picker; the choice overwrites the caller's
 * number, and no choice leaves it alone.
 */
#include "debtors/forms/partner_bound.h"

#include "framework/ui/forms.h"
#include "masterdata/forms/boxes.h"
#include "masterdata/forms/pickers.h"

namespace obrix::debtors {

ui::Box partnerBound(Books& books, qint64& bound, const QString& name)
{
    // The handler keeps references, so `books` and `bound` must outlive the box.
    return masterdata::partnerBox(books, bound).named(name).onKey(Qt::CTRL | Qt::Key_Return, [&books, &bound] {
        if (const auto picked = masterdata::hledafm(books))
            bound = picked->fcis;
    });
}

} // namespace obrix::debtors
