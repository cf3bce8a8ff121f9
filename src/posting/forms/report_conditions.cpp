/*
 * Gives the condition forms their caption with the fiscal year, its bounds, and a bar that prints
 * or writes a file.
 */
#include "posting/forms/report_conditions.h"

#include "framework/data/translation.h"
#include "framework/ui/buttons.h"
#include "framework/ui/messages.h"

#include <QScopeGuard>

namespace obrix::posting {

QString withFiscalYear(const Station& station, const QString& caption)
{
    return QString("%1 - %2 %3 - %4")
        .arg(tx(station, caption), tx(station, "hosp.rok"), station.urok1.toString(), station.urok2.toString());
}

ui::PeriodBounds fiscalMonths(const Station& station)
{
    return {station.urok1, station.urok2};
}

ui::Part reportBar(Books& books, std::function<bool(const QString& file)> tiskni, const bool* english)
{
    const auto run = [&books, tiskni, english](const QString& file) {
        // The text stands as it is in every language of the interface.
        ui::notice(books, "Moment prosím ...");
        books.station.sest_en = english && *english;
        // Runs on every way out, a refusal thrown by `tiskni` included, so later reports do not
        // come out in English and the wait notice does not stay up. `english` is read at each run
        // and must outlive the bar.
        const auto restore = qScopeGuard([&books] {
            books.station.sest_en = false;
            books.zq.clearWait();
        });
        return tiskni(file);
    };
    return ui::cnt_tisk([run] { run({}); }, run);
}

} // namespace obrix::posting
