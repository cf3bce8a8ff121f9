/*
 * Edits a copy of a document's lines in a posting grid and hands it over for storing once the
 * check finds it in order. The buttons work directly on the vector `lines` that the grid shows, so
 * inserting, deleting and checking each end with a reload of the grid. The lines as first read
 * stay aside in `read`, and `storeOlderCorrection` receives both states.
 */
#include "ledger/forms/older_correction.h"

#include "ledger/rules/older_correction.h"
#include "posting/forms/posting_grid.h"

namespace obrix::ledger {

bool opravdok(Books& books, const Idoklady& header, const QString& title)
{
    const std::vector<Doklad1> read = draftOf(books, header).lines;
    std::vector<Doklad1> lines = read;
    // A document without lines starts with one blank line to type into; `read` stays empty.
    if (lines.empty())
        lines.emplace_back();
    bool ulozeno = false;

    const posting::PostingGrid<Doklad1> posting(books, lines);
    const ui::Grid<Doklad1>& grid = posting.grid;
    grid.columns({{"Poznámka k předpisu", &Doklad1::pozn}, {"Spár.znak", &Doklad1::sparzn}});
    grid.column("Chyba", [](const Doklad1& line) { return line.chyba ? QString("!!!") : QString(); })
        .background([](const Doklad1& line) { return line.chyba ? QColor(Qt::white) : QColor(Qt::lightGray); });
    // Moving down from the last line adds one, unless that line is empty.
    grid.appendable();
    // Shared by the check and save buttons. The reload follows the check so that the column
    // "Chyba" shows the present `chyba` of each line.
    const auto check = [&] {
        const CorrectionCheck result = checkCorrection(books, header, lines);
        grid.reload();
        return result;
    };

    ui::Form form(books, title);
    form.row(grid);
    form.row(posting::totalsRow(posting.totals, posting.grid));
    form.buttons(ui::button("vlož",
                            [&](ui::Key) {
                                // A negative place counts as the start. With the cursor at place
                                // 2, the new line takes index 2 and the current one moves to 3.
                                const int at = std::max(grid.place(), 0);
                                lines.insert(lines.begin() + at, Doklad1{});
                                grid.reload();
                            })
                     .tip("Vložit řádek před aktuální")
                     .returnsFocus(),
                 ui::button("zruš",
                            [&](ui::Key) {
                                // Erasing at or beyond the end is undefined, so without a line
                                // under the cursor nothing is deleted.
                                if (grid.place() >= 0 && std::size_t(grid.place()) < lines.size())
                                    lines.erase(lines.begin() + grid.place());
                                grid.reload();
                            })
                     .tip("Vymazat aktuální řádek")
                     .returnsFocus(),
                 ui::button("kontrola",
                            [&](ui::Key) {
                                const CorrectionCheck result = check();
                                ui::oznam(books, result.inOrder() ? "Doklad je vpořádku." : result.text());
                            })
                     .tip("Kontrola dokladu")
                     .returnsFocus(),
                 ui::button("ulož",
                            [&](ui::Key) {
                                // The check runs again at each save, as the lines may have changed
                                // since the last one. The exception skips both the storing and the
                                // closing of the form.
                                if (const CorrectionCheck result = check(); !result.inOrder())
                                    throw Refusal(result.text(), Refusal::Style::Stop);
                                storeOlderCorrection(books, header, read, lines);
                                // Set only after storing has returned, so leaving by "konec" gives
                                // the caller false.
                                ulozeno = true;
                                form.close();
                            })
                     .tip("Uložit doklad do hlavní knihy"),
                 ui::closeButton("konec").tip("Ukončit zadávání dokladu"));
    form.run();
    return ulozeno;
}

} // namespace obrix::ledger
