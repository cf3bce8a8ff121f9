#include "shell/forms/report_variants.h"

#include "framework/data/zq.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/print/designer.h"
#include "framework/ui/print/print_job.h"
#include "shell/rules/report_variants.h"

#include <QFileInfo>

namespace obrix::shell {

void fmreporty(Books& books)
{
    const ui::Context context(books);
    ReportVariants variants(books.zq, standardReports());
    const auto at = [&](const ui::Grid<VariantRow>& grid) { return std::size_t(std::max(grid.place(), 0)); };

    const ui::Grid<VariantRow> grid(variants.rows);
    grid.editable();
    grid.column("Sestava", [](const VariantRow& row) { return row.standard.report; }).readOnly();
    grid.column("Popis systému", [](const VariantRow& row) { return row.standard.popis; }).readOnly();
    grid.column("Uživ.sestava", &VariantRow::ureport).upper().chars(10).onLeave([&](VariantRow& row) {
        const CleanName clean = cleanLayoutName(row.ureport.left(10));
        row.ureport = clean.name;
        if (clean.changed)
            ui::stop(context, "Nepovolené znaky byly odstraněny !", "Upozornění ...");
    });
    grid.column("Popis uživatele", &VariantRow::upopis);
    grid.column("Poř.", &VariantRow::poradi).readOnly();
    grid.column("Smazat", [](const VariantRow& row) { return row.smazat ? QString("SMAZAT") : QString(); }).readOnly();
    grid.column("Hl.", &VariantRow::uhlavni).onChange([&](VariantRow& row) {
        variants.setMain(at(grid));
        row.uhlavni = true;
        grid.reload();
    });

    ui::Form form(context, "Uživatelské sestavy");
    form.fillScreen();
    form.row(grid);
    form.row("Informace o změnách:",
             ui::memo(ui::Binding(
                          Field::of<QString>("UINFO"), [&] { return Value(variants.rows[at(grid)].uinfo); },
                          [&](const Value& value) { variants.rows[at(grid)].uinfo = value.toString(); }),
                      4));
    form.buttons(ui::iconButton("folder2-open", "Oprava sestavy",
                                [&](ui::Key) {
                                    const std::size_t row = at(grid);
                                    if (variants.rows[row].ureport.trimmed().isEmpty())
                                        throw Refusal("Jméno uživatelské sestavy je prázdné !", Refusal::Style::Stop,
                                                      "Upozornění ... ");
                                    const QString path = variants.userLayout(row);
                                    if (!QFileInfo::exists(path + ".yaml"))
                                        throw Refusal("Soubor " + path +
                                                          ".FRT nebo .FRX nebyl nalezen na zadané cestě !",
                                                      Refusal::Style::Stop, "Upozornění ... ");
                                    const QString layout = variants.rows[row].ureport.trimmed();
                                    // The designer previews the layout over no rows.
                                    ui::design(ui::PrintJob(books, {{.layout = layout}}), layout);
                                })
                     .returnsFocus(),
                 ui::iconButton("file-earmark-plus", "Uložit standardní sestavu jako...",
                                [&](ui::Key) { ui::oznam(context, variants.copyStandard(at(grid)), "Upozornění ..."); })
                     .returnsFocus(),
                 ui::iconButton("plus-lg", "Další sestava",
                                [&](ui::Key) {
                                    const std::size_t added = variants.addPosition(at(grid));
                                    grid.reload();
                                    grid.first();
                                    for (std::size_t step = 0; step < added; ++step)
                                        grid.next();
                                })
                     .returnsFocus(),
                 ui::iconButton("x-circle", "Smazat / zrušit smazání",
                                [&](ui::Key) {
                                    variants.toggleDelete(at(grid));
                                    grid.reload();
                                })
                     .returnsFocus(),
                 ui::iconButton("save", "Uložení změn",
                                [&](ui::Key) {
                                    variants.save();
                                    form.confirm();
                                }),
                 ui::closeButton());
    form.run();
}

} // namespace obrix::shell
