#include "novyr/forms/novyrf.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"

namespace obrix::novyr {

using namespace ui;

namespace {

constexpr const char* pickerTip = "Složku vyberete dvojklikem nebo klávesou F4.";

/// The box of a folder, whose picker opens on a double click or F4. A cancelled picker keeps what was there. Only the
/// new year's picker may create a folder: the old year's is only read.
Box folderBox(Zq& zq, QString& folder, const QString& year, bool mayCreate)
{
    const auto pick = [&zq, &folder, year, mayCreate] {
        if (const auto chosen = pickFolder(zq, {.title = "Zvolte složku roku " + year,
                                                .start = folder,
                                                .buttonCaption = "VYBER",
                                                .mayCreateFolders = mayCreate}))
            folder = *chosen;
    };
    return text(folder)
        .chars(40)
        .movesOnWhenFull(false)
        .wide()
        .onDoubleClick(pick)
        .onKey(Qt::Key_F4, pick)
        .tip(pickerTip);
}

} // namespace

std::optional<Options> novyrf(Zq& zq, Options options)
{
    const QString oldYear = QString::number(options.newYear() - 1), newYear = QString::number(options.newYear());
    const PeriodBounds anyYear(Period(190001), Period(999912));

    Form form(zq, "Převedení dat z předchozího roku");
    form.row("Převést:", check(options.codeLists, "Číselníky").tabStop());
    form.row("", check(options.cash, "Pokladna").tabStop());
    form.row("", check(options.bank, "Banka").tabStop());
    form.row("", check(options.invoices, "Faktury").tabStop());
    form.row("", check(options.structures, "Nejdříve opravit struktury").tabStop());
    form.row("Složka starého roku (vyber dvojklikem):", folderBox(zq, options.oldFolder, oldYear, false));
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
