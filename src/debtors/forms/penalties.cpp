/*
 * Asks for the conditions of a penalty report and offers printing and export from the same form.
 * Both actions run the query anew from the conditions as they stand when called, so a changed
 * field takes effect without reopening the form.
 */
#include "debtors/forms/penalties.h"

#include "debtors/forms/partner_bound.h"
#include "debtors/rules/penalties.h"
#include "framework/ui/forms.h"
#include "framework/ui/printing.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"

namespace obrix::debtors {

using namespace ui;

void printPenalties(Books& books, const QString& side)
{
    PenaltyConditions conditions = PenaltyConditions::initial(books.station, side);

    // `tiskni`
    const auto print = [&] {
        // The conditions go along with the rows so that the layout can show them. Any side other
        // than "O" is headed as suppliers.
        tiskw(books, "r3sparw", Dataset::of(penalties(books, conditions)),
              {{"onebod", conditions.side},
               {"strana", conditions.side == "O" ? QString("odběratelé") : QString("dodavatelé")},
               {"qqdod", conditions.from},
               {"qqddo", conditions.to},
               {"fm1", conditions.firstPartner},
               {"fm2", conditions.lastPartner},
               {"qqpen", conditions.rate},
               {"qqcas", conditions.threshold}});
    };
    // Hands the export's result back to the buttons, which supply the file name.
    const auto write = [&](const QString& file) {
        return copytoxls(books, Dataset::of(penalties(books, conditions)), file);
    };

    Form form(books, "Podmínky pro tisk sestavy pro penalizaci");
    form.row("Pro data zaůčtování platby:", dateRange(conditions.from, conditions.to));
    // Neither takes a sign: a negative rate or threshold would list payments made before they were due.
    form.row("Výše penále:", number(conditions.rate, 5, 2).range(0, Decimal::fromScaled(9999, 2)).named("Výše penále"),
             "% denně");
    // The upper limit is 9999999999.99, the scaled number with two decimals, which just fills the
    // 13 characters of the field. The rate above ends at 99.99 in 5 characters likewise.
    form.row("Pro částky vyšší než:",
             number(conditions.threshold, 13, 2)
                 .range(0, Decimal::fromScaled(999999999999, 2))
                 .named("Pro částky vyšší než"),
             "Kč");
    form.row("Partneři:", orderedPair(partnerBound(books, conditions.firstPartner, "Od partnera"),
                                      partnerBound(books, conditions.lastPartner, "Do partnera")));
    // Both lambdas refer to local variables, which stay alive because the form runs within this
    // function.
    form.row(cnt_tisk(print, write));
    form.run();
}

} // namespace obrix::debtors
