/*
 * Lists the user's variants of the standard reports in one grid and lets the user copy, add, mark,
 * edit and save them. The grid, the two memos and the buttons all work on the same rows in
 * `variants_`, so a change made through one is there for the others. Buttons and memos find their
 * row by the grid's place. Code that changes rows behind the grid's back has to reload it
 * afterwards. The rows are handed to `save` by the save button alone.
 */
#include "shell/forms/report_variants.h"

#include "framework/data/books.h"
#include "framework/report/layout_files.h"
#include "framework/ui/grid.h"
#include "framework/ui/print/designer.h"
#include "framework/ui/print/print_job.h"
#include "shell/forms/base_forms.h"
#include "shell/rules/report_variants.h"

#include <QFileInfo>

namespace obrix::shell {
namespace {

class VariantsForm : public FrmChild {
public:
    // `grid_` is built over `variants_.rows`, the vector itself, so `variants_` has to be ready
    // first.
    VariantsForm(FormManager& manager, Books& books, const QString& caption)
        : FrmChild(manager, books.station, caption), books_(books), variants_(zq, standardReports()),
          grid_(variants_.rows)
    {
        grid_.editable();
        grid_.column("Sestava", [](const VariantRow& row) { return row.standard.report; }).readOnly();
        grid_.column("Popis systému", [](const VariantRow& row) { return row.standard.popis; }).readOnly();
        // The name is cut to ten characters before it is cleaned, so "MOJEFAKTURY1" goes in as
        // "MOJEFAKTUR". As the cleaning sees the shortened name, the message speaks of removed
        // characters and not of the cut.
        grid_.column("Uživ.sestava", &VariantRow::ureport).upper().chars(10).onLeave([this](VariantRow& row) {
            const CleanName clean = cleanLayoutName(row.ureport.left(10));
            row.ureport = clean.name;
            if (clean.changed)
                ui::stop(zq, "Nepovolené znaky byly odstraněny !", "Upozornění ...");
        });
        grid_.column("Popis uživatele", &VariantRow::upopis);
        grid_.column("Poř.", &VariantRow::poradi).readOnly();
        // The mark is shown as a word, and a marked row stays in the grid, where the same button
        // can be pressed on it again.
        grid_.column("Smazat", [](const VariantRow& row) { return row.smazat ? QString("SMAZAT") : QString(); })
            .readOnly();
        // The flag is set again after `setMain`, so unticking the main variant leaves it ticked:
        // the main one changes by ticking another row. The reload shows what `setMain` did to the
        // other rows.
        grid_.column("Hl.", &VariantRow::uhlavni).onChange([this](VariantRow& row) {
            variants_.setMain(current());
            row.uhlavni = true;
            grid_.reload();
        });

        form.fillScreen();
        form.row(grid_);
        form.beside([this] {
            form.section([this] {
                // The getter looks up the current row at each call instead of keeping a reference,
                // so it follows the grid. The setter is empty because this text belongs to the
                // standard report.
                form.row("Informace systému:",
                         ui::memo(ui::Binding(
                                      Field::of<QString>("INFO"), [this] { return Value(row().standard.info); },
                                      [](const Value&) {}),
                                  4)
                             .readOnly());
            });
            form.section([this] {
                form.row("Informace o změnách:",
                         ui::memo(ui::Binding(
                                      Field::of<QString>("UINFO"), [this] { return Value(row().uinfo); },
                                      [this](const Value& value) { row().uinfo = value.toString(); }),
                                  4));
            });
        });
        form.buttons(ui::iconButton("folder2-open", "Oprava sestavy", [this](ui::Key) { edit(); }).returnsFocus(),
                     ui::iconButton("file-earmark-plus", "Uložit standardní sestavu jako...",
                                    [this](ui::Key) {
                                        // `copyStandard` gives back the text to show. It gets the
                                        // search for a layout as a function, which looks through
                                        // the station's search folders.
                                        ui::oznam(zq,
                                                  variants_.copyStandard(current(),
                                                                         [this](const QString& name) {
                                                                             return report::findLayout(
                                                                                 name, zq.station.searchFolders());
                                                                         }),
                                                  "Upozornění ...");
                                    })
                         .returnsFocus(),
                     ui::iconButton("plus-lg", "Další sestava", [this](ui::Key) { add(); }).returnsFocus(),
                     ui::iconButton("x-circle", "Smazat / zrušit smazání",
                                    [this](ui::Key) {
                                        variants_.toggleDelete(current());
                                        grid_.reload();
                                    })
                         .returnsFocus(),
                     ui::iconButton("save", "Uložení změn",
                                    [this](ui::Key) {
                                        // `save` comes first: if it throws, `confirm` is not
                                        // reached.
                                        variants_.save();
                                        form.confirm();
                                    }),
                     ui::closeButton());
    }

private:
    // A negative place counts as the first row. Without `max`, -1 would turn into a huge unsigned
    // index.
    std::size_t current() const { return std::size_t(std::max(grid_.place(), 0)); }
    VariantRow& row() { return variants_.rows[current()]; }

    // The empty name is refused before a path is made from it. `userLayout` gives the path without
    // an extension, and the layout is the `.yaml` file of that name.
    void edit()
    {
        if (row().ureport.trimmed().isEmpty())
            throw Refusal("Jméno uživatelské sestavy je prázdné !", Refusal::Style::Warning, "Upozornění ... ");
        const QString path = variants_.userLayout(current());
        if (!QFileInfo::exists(path + ".yaml"))
            throw Refusal("Soubor " + path + ".FRT nebo .FRX nebyl nalezen na zadané cestě !", Refusal::Style::Warning,
                          "Upozornění ... ");
        const QString layout = row().ureport.trimmed();
        // The designer previews the layout over no rows.
        ui::design(ui::PrintJob(books_, {{.layout = layout}}), layout);
    }

    void add()
    {
        // The new row is not in the grid until the reload. The cursor is then walked to it from
        // the top: for index 3, `first` stands on row 0 and three calls of `next` reach row 3.
        const std::size_t added = variants_.addPosition(current());
        grid_.reload();
        grid_.first();
        for (std::size_t step = 0; step < added; ++step)
            grid_.next();
    }

    Books& books_;
    ReportVariants variants_;
    ui::Grid<VariantRow> grid_;
};

} // namespace

QWidget* fmreporty(FormManager& manager, Books& books, const QString& caption)
{
    return FrmChild::open(std::make_unique<VariantsForm>(manager, books, caption));
}

} // namespace obrix::shell
