/*
 * Exports a centre's revenue between two days to a spreadsheet file. The form holds the centre and
 * the days, and each press of the button reads the rows anew from them.
 */
#include "debtors/forms/revenue_export.h"

#include "debtors/rules/revenue_export.h"
#include "framework/ui/forms.h"
#include "framework/ui/ranges.h"
#include "framework/ui/spreadsheets.h"

namespace obrix::debtors {

using namespace ui;

void showRevenueExport(Books& books)
{
    int stredisko = 0;
    // The range starts as the current month so far: on 17 May it runs from 1 May to 17 May.
    QDate dat2 = books.station.clock.today();
    QDate dat1(dat2.year(), dat2.month(), 1);
    const auto exportRevenue = [&] {
        books.open(books.faktury, books.hlaknif);
        const auto rows = centreRevenue(books, stredisko, dat1, dat2);
        // Tested before the file name is asked for, so an empty result never gets that far.
        if (rows.empty())
            return stop(books, "Nebyly nalezeny žádné faktury, které by vyhovovaly podmínce.");
        if (const QString file = ulozxls(books, "Název souboru:"); !file.isEmpty())
            if (copytoxls(books, revenueExport(rows), file))
                oznam(books, "Uloženo do souboru " + file);
    };

    Form form(books, "Export výnosů za období");
    form.row("Středisko:", number(stredisko, 3).named("Středisko"));
    form.row("Pro interval:", dateRange(dat1, dat2));
    form.buttons(button("Export", exportRevenue), closeButton("Konec"));
    form.run();
}

} // namespace obrix::debtors
