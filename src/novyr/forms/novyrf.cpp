#include "novyr/forms/novyrf.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"

namespace obrix::novyr {

using namespace ui;

namespace {

constexpr const char* pickerTip = "Složku vyberete dvojklikem nebo klávesou F4.";

/// The box of a folder, whose picker opens on a double click or F4. A cancelled picker keeps what was there. Only the
/// new year's picker may create a folder: the old year's is only read. `changed` runs when the folder is another.
Box folderBox(Zq& zq, QString& folder, const QString& year, bool mayCreate, const std::function<void()>& changed = {})
{
    const auto pick = [&zq, &folder, year, mayCreate, changed] {
        if (const auto chosen = pickFolder(zq, {.title = "Zvolte složku roku " + year,
                                                .start = folder,
                                                .buttonCaption = "VYBER",
                                                .mayCreateFolders = mayCreate})) {
            folder = *chosen;
            if (changed)
                changed();
        }
    };
    Box box = text(folder).chars(40).movesOnWhenFull(false).wide().onDoubleClick(pick).onKey(Qt::Key_F4, pick);
    if (changed)
        box = box.onChange([changed] { changed(); });
    return box.tip(pickerTip);
}

} // namespace

std::optional<Options> novyrf(Zq& zq, Options options)
{
    const QString oldYear = QString::number(options.newYear() - 1), newYear = QString::number(options.newYear());
    const PeriodBounds anyYear(Period(190001), Period(999912));
    // The old year's settings tell where its fiscal year ends; periods that the user has typed stay as typed.
    const std::pair calendarTurn(options.lastPeriod, options.firstPeriod);
    const int year = options.newYear();
    std::pair proposed = calendarTurn;
    const auto propose = [&] {
        if (std::pair(options.lastPeriod, options.firstPeriod) != proposed)
            return;
        proposed = periodsOfOldYear(zq, options.oldFolder, year).value_or(calendarTurn);
        std::tie(options.lastPeriod, options.firstPeriod) = proposed;
    };
    propose();

    Form form(zq, "Převedení dat z předchozího roku");
    form.row("Převést:", check(options.codeLists, "Číselníky").tabStop());
    form.row("", check(options.cash, "Pokladna").tabStop());
    form.row("", check(options.bank, "Banka").tabStop());
    form.row("", check(options.invoices, "Faktury").tabStop());
    form.row("", check(options.structures, "Nejdříve opravit struktury").tabStop());
    form.row("Složka starého roku (vyber dvojklikem):", folderBox(zq, options.oldFolder, oldYear, false, propose));
    form.row("Složka nového roku (vyber dojklikem):", folderBox(zq, options.newFolder, newYear, true));
    const Box last = period(options.lastPeriod, anyYear).tabStop(false);
    const Box first = period(options.firstPeriod, anyYear).tabStop(false);
    form.row(caption("Poslední období uzavíraného roku:").accessKey(Qt::Key_O), last);
    form.row(caption("První období nového roku:").accessKey(Qt::Key_R), first);
    form.buttons(okButton("Převést",
                          [&] {
                              checkedTurn(options);
                              checkedFolders(zq.station, options);
                          }),
                 cancelButton("Konec"));
    return form.run() ? std::optional(options) : std::nullopt;
}

} // namespace obrix::novyr
