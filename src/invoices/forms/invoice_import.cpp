/*
 * Keeps the table of import settings and runs an import by one of them. The import goes through
 * fixed steps: the buffer must be empty, a setting is chosen, a text file is asked for if the
 * setting lacks one, the invoices are read and then stored. The steps report failure by throwing a
 * `Refusal`, and `natfa` shows it in a single place, so nothing after the failed step runs.
 */
#include "invoices/forms/invoice_import.h"

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/paths.h"
#include "invoices/rules/invoice_import.h"
#include "masterdata/forms/import_choice.h"

namespace obrix::invoices {

using namespace ui;

namespace {

class SettingsForm {
public:
    explicit SettingsForm(Books& books) : books_(books) {}

    void show()
    {
        grid_.editable().lines(10);
        // A name is at most ten capitals.
        grid_.column("Název", Nastimp::Nazev, QString(10, u'!')).chars(10);
        picking(grid_.column("Název EXE", Nastimp::Soubex)
                    .upper()
                    .chars(30)
                    .tip("Prázdné: dvojice tabulek, F: bez faktur s VFPLA 9, TXT: textový soubor, jinak program "
                         "převodu; dvojklik nebo F4 vyhledá program")
                    .onLeave([this](const Nastimp& row) { checkConverter(row); }),
                &Nastimp::soubex, "Vyberte program převodu");
        picking(grid_.column("Soubor faktur", Nastimp::Soubvf).chars(30).tip("Dvojklik nebo F4 vyhledá soubor"),
                &Nastimp::soubvf, "Vyberte soubor faktur");
        picking(grid_.column("Soub.předkont.", Nastimp::Soubuc).chars(30).tip("Dvojklik nebo F4 vyhledá soubor"),
                &Nastimp::soubuc, "Vyberte soubor předkontací");
        grid_.columns({{"FA", Nastimp::Drf0, "!!"},
                       {"DA", Nastimp::Drd0, "!!"},
                       {"FaV", Nastimp::Drf9, "!!"},
                       {"DaV", Nastimp::Drd9, "!!"},
                       {"Stř.", Nastimp::Str}});
        form_.row(grid_);
        form_.buttons(button("nový", [this] { add(false); }), button("vlož", [this] { add(true); }),
                      button("vymaž", [this] { remove(); }), gap(), closeButton());
        form_.run();
    }

private:
    /// A double click or F4 in the cell picks a file for it, named from the data folder where it lies there.
    void picking(const GridColumn<Nastimp>& column, QString Nastimp::*path, const QString& title)
    {
        // The handler outlives this call, so it holds the member pointer and the title by value.
        // Giving up the file dialog leaves the cell as it was.
        const auto pick = [this, path, title](Nastimp& row) {
            if (const auto file = pickFile(books_, {.title = title, .start = row.*path}))
                row.*path = relativePath(books_.station.path({}), *file);
        };
        column.onDoubleClick(pick).onKey(Qt::Key_F4, pick);
    }

    void checkConverter(const Nastimp& row)
    {
        // Only a row read by a converter has a program to look for; the other readers pass
        // unchecked.
        if (readerOf(row) != InvoiceReader::Converter)
            return;
        // `converterOf` is called just for its refusal and its result is dropped. The refusal is
        // caught here so that the message comes first and `stay()` follows it.
        try {
            converterOf(books_, row);
        } catch (const Refusal& refusal) {
            books_.zq.show(refusal);
            stay();
        }
    }

    void add(bool before)
    {
        // The grid shows only rows whose `typimp` is `invoiceImport`, so a new row must carry it
        // or it would fall outside that condition.
        const Nastimp fresh{.typimp = invoiceImport};
        // Inserting needs a current row; in an empty grid "vlož" appends just as "nový" does.
        before&& grid_.current() ? grid_.insertBefore(fresh) : grid_.append(fresh);
        grid_.focus();
    }

    void remove()
    {
        if (grid_.current() && jistota(books_, "Vymazat nastavený import ?"))
            grid_.remove();
    }

    // Members are initialised in this order, and both the form and the grid are built from
    // `books_`, so it must stay first.
    Books& books_;
    Form form_{books_, "ODBĚRATELÉ - Nastavení importů vystavených faktur"};
    const Grid<Nastimp> grid_{books_.nastimp.where(Nastimp::Typimp == invoiceImport)};
};

/// The setting to read, or none when the user gave up.
std::optional<Nastimp> chooseSetting(Books& books)
{
    const std::vector<Nastimp> settings = invoiceImports(books);
    if (settings.empty())
        throw Refusal("Není nastavena žádná cesta pro import ");
    // A single setting needs only a yes or no, and a no gives nothing back. With two or more the
    // user picks from a list.
    if (settings.size() == 1) {
        if (jistota(books, "Přejete si importovat počítačem vydané faktury ? ", true))
            return settings.front();
        return std::nullopt;
    }
    return masterdata::chooseImport(books, "Výběr importu faktur", settings);
}

/// Asks for the text file when its setting names none.
std::optional<Nastimp> withTextFile(Books& books, Nastimp setting)
{
    // A file name of spaces alone counts as none. The file picked below goes into this copy of the
    // setting, not into the row it was copied from.
    if (readerOf(setting) != InvoiceReader::Text || !setting.soubvf.trimmed().isEmpty())
        return setting;
    const auto file = pickFile(books, {.title = "Vyberte soubor faktur", .types = {"TXT"}, .buttonCaption = "IMPORT"});
    if (!file)
        throw Refusal("Nenašel jsem soubor ", Refusal::Style::Stop);
    setting.soubvf = *file;
    return setting;
}

} // namespace

void showInvoiceImportSettings(Books& books)
{
    // The form is a temporary, gone at the end of this statement, so the clean-up of unnamed rows
    // starts only after the editing has ended.
    SettingsForm(books).show();
    dropUnnamedImports(books);
}

void natfa(Books& books)
{
    try {
        // Checked first, so that the user is not asked for a setting or a file when the import
        // cannot go on.
        requireEmptyImportBuffer(books);
        const std::optional<Nastimp> chosen = chooseSetting(books);
        if (!chosen)
            throw Refusal("Import nebyl proveden ");
        // `withTextFile` either returns a setting or throws, so the result is used below without a
        // test.
        const std::optional<Nastimp> setting = withTextFile(books, *chosen);
        // Declared outside the block so that the progress window is closed before the invoices are
        // stored and any message appears.
        ImportedInvoices read;
        {
            // A converter that does not end can be stopped by the window's button.
            ProgressWindow window(books, "Import faktur", readerOf(*setting) == InvoiceReader::Converter);
            window.setText("Načítám faktury");
            read = readImport(books, *setting, [&] { window.report(0, 0); });
        }
        const ImportStored stored = storeImport(books, std::move(read));
        if (stored.skipped > 0)
            oznam(books, "Již načtené faktury nebyly přidány: " + QString::number(stored.skipped) + ".");
    } catch (const Refusal& refusal) {
        books.zq.show(refusal);
    }
}

} // namespace obrix::invoices
