#include "masterdata/forms/previous_years.h"

#include "framework/data/books.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/text.h"
#include "masterdata/rules/previous_years.h"

namespace obrix::masterdata {

using namespace ui;

void mrcesty(Books& books)
{
    const QString shown = books.dod.row().dcroky;
    std::vector<PreviousYear> years = previousYears(shown);
    if (years.empty())
        years.emplace_back();
    const auto chooseFolder = [&](PreviousYear& year) {
        if (const auto folder = pickFolder(books, "Vyhledejte cestu k roku " + padLeft(year.mrok, 4), year.mcesta))
            year.mcesta = previousYearFolder(books.station.startFolder, *folder);
    };

    Form form(books, "Nastavení cest k minulým letům");
    const Grid grid(years);
    // The year is the only cell to type in, so a full one moving on would open a new row at once.
    grid.column("ROK", &PreviousYear::mrok, "9999").blankZero().movesOnWhenFull(false).editable();
    grid.column("CESTA", &PreviousYear::mcesta).chars(40).onDoubleClick(chooseFolder);
    form.row(grid.appendable().lines(8));
    form.buttons(label("Cesta se vybere dvojklikem na textovém poli cesty", TextStyle::Hint), gap(), closeButton(""));
    form.run();

    const int fiscalYear = books.station.urokp.year();
    const QString memo = previousYearsMemo(years, fiscalYear);
    books.transaction([&] {
        // Closed without a change, the list leaves alone the years that another station has stored meanwhile.
        const Dod stored = books.dod.row();
        if (stored.dcroky != shown && memo == previousYearsMemo(previousYears(shown), fiscalYear))
            return;
        books.dod.edit([&](Dod& dod) { dod.dcroky = memo; });
    });
}

} // namespace obrix::masterdata
