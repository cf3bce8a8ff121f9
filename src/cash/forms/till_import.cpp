/*
 * Runs the form that previews the closings of the Vendix tills and imports them into a cash desk.
 * One TillForm holds what both pages edit, so the import uses the settings as they stand on the
 * screen, saved or not. The import first reads and checks the data without locks, then takes the
 * locks, reads the data again, stores the takings and marks the closings. A refusal before the
 * locks leaves the form open for a correction; a later one is shown and the form closes.
 */
#include "cash/forms/till_import.h"

#include "cash/forms/locking.h"
#include "cash/rules/exchange_files.h"
#include "cash/rules/row_writer.h"
#include "cash/rules/till_import.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/values/paths.h"
#include "masterdata/forms/boxes.h"

namespace obrix::cash {

using namespace ui;

namespace {

/// How the receipts are dated.
enum class Dating { ByTakings = 1, Fixed = 2 };

// Desks without a code are left out, since the code is what the settings keep.
ui::Choices deskCodes(Books& books)
{
    ui::Choices codes;
    books.pokl.where(Pokl::Drupo != "").orderBy(Pokl::Drupo).forEach([&](const Pokl& desk) {
        codes.emplace_back(desk.drupo);
    });
    return codes;
}

ui::Choices saleKinds(Books& books)
{
    ui::Choices kinds;
    books.dandok.where(Dandok::Smedd == "P").orderBy(Dandok::Drudd).forEach([&](const Dandok& kind) {
        kinds.emplace_back(kind.drudd);
    });
    return kinds;
}

/// The state of the form: what the user asks, and where the data lies.
struct TillForm {
    TillForm(Books& books)
        : books(books), record(ensureTillSettings(books)), import{.settings = tillSettingsOf(record),
                                                                  .upTo = firstUpTo(books),
                                                                  .fixedDate = {}},
          fixed(import.upTo)
    {}

    // The earlier of yesterday and the last day of the open period. On 10 May this gives 30 April
    // while April is open, and 9 May once May is open.
    static QDate firstUpTo(Books& books)
    {
        return std::min(books.station.clock.today().addDays(-1), books.dod.row().dobdp.lastDay());
    }

    QString folder() const
    {
        // An empty setting is handed to requireTillFolder as an empty path; it does not go through
        // exchangeFolder, which would be asked to resolve nothing.
        const QString kept = record.soubvf.trimmed();
        const QString resolved = kept.isEmpty() ? QString() : exchangeFolder(books.station, kept);
        requireTillFolder(books.zq, resolved);
        return resolved;
    }

    QString period() const
    {
        // Looked up from the settings being edited, so it follows the desk chosen on the other
        // page. It is empty while no period is found.
        const auto found = tillPeriod(books, import.settings);
        return found ? found->toString() : QString();
    }

    /// Vendix's data, or a refusal that starts with `failed`.
    static TillData read(const QString& from, TillData::Reading reading, const QString& failed)
    {
        // The text of the refusal is kept under a first line that names the failed step, because
        // the preview and the import read the same data.
        try {
            return readTillData(from, reading);
        } catch (const Refusal& refusal) {
            throw Refusal(failed + "\n" + refusal.text(), Refusal::Style::Stop);
        }
    }

    void showPreview(const Grid<TillPreview>& grid)
    {
        const QString from = folder();
        // A refusal while reading leaves before the assignment, so the earlier preview stays in
        // the grid.
        preview = previewOf(read(from, TillData::Reading::Preview, "Náhled se nezdařil."), import.upTo);
        grid.reload();
        grid.first();
        if (preview.empty())
            oznam(books, "Nejsou žádná data.");
        grid.focus();
    }

    /// Refuses what leaves the form open; once it has come to the locks, the form closes whatever they say.
    void runImport()
    {
        const QString from = folder();
        // No period means that no usable desk is chosen. It is needed further down, where the
        // dates of the receipts are checked against it.
        const auto deskPeriod = tillPeriod(books, import.settings);
        if (!deskPeriod)
            throw Refusal("Vyberte pokladnu.");
        import.fixedDate = dating == Dating::Fixed ? std::optional(fixed) : std::nullopt;
        const QString failed = "Import se nezdařil.";
        // Closings that a broken run stored without marking them are only marked, whatever their dates.
        const TillData found = read(from, TillData::Reading::Import, failed);
        // These checks run outside the `try`, so their refusals pass through to the caller and
        // skip its form.close(). They also spare the user from waiting for locks with data that
        // cannot be imported.
        const std::vector<TillClosing> closings = closingsToTake(books, found, import.upTo);
        requireTakingsDesk(requireDesk(books, import.settings.pw_pokl), found, closings);
        requireDatesIn(closings, import, *deskPeriod);
        // From here a refusal is caught below and the method returns normally, so the caller
        // closes the form.
        try {
            // Both locks last until the end of this block, through the storing and the marking.
            // When a refusal leaves the block they are released before the handler shows it, so no
            // other station waits for the user to read the message.
            const posting::PostingLocks locks = lockDocuments(books, "P", "Import nebyl proveden.");
            const Lock desk = lockDesk(books, import.settings.pw_pokl);
            // Chosen again under the locks: what another station took meanwhile is marked or named.
            const TillData data = read(from, TillData::Reading::Import, failed);
            ProgressWindow window(books, "Import z Vendixu");
            // Gets all of `data`, not the `closings` chosen above, which may be out of date by
            // now. The function passed in names the closing in the progress window.
            storeTakings(books, data, import, locks, [&](const TillClosing& closing) {
                window.setText("Tržba pokladny " + closing.date.toString("dd.MM.yyyy") + " " + closing.tillName);
            });
            // Has to follow the storing: if storeTakings refuses, this step is skipped and the
            // closings are not marked as taken.
            markTakenClosings(books, data);
        } catch (const Refusal& refusal) {
            books.zq.show(refusal);
        }
    }

    void chooseFolder()
    {
        // A cancelled choice leaves the setting unchanged. A chosen folder is first passed through
        // mincesta with the start folder and then given its final separator, the same ending that
        // a typed path gets.
        const QString start =
            record.soubvf.trimmed().isEmpty() ? QString() : exchangeFolder(books.station, record.soubvf);
        if (const auto chosen = pickFolder(books, "Cesta k datům z Vendixu", start))
            record.soubvf = withFinalSeparator(mincesta(books.station.startFolder, *chosen));
    }

    // The order of these members counts: `import` is built from `record`, and `fixed` from
    // `import.upTo`. The constructor initialises them in the order of declaration.
    Books& books;
    Nastimp record;
    TillImport import;
    Dating dating = Dating::Fixed;
    QDate fixed;
    std::vector<TillPreview> preview;
};

} // namespace

void imppo_vendix(Books& books)
{
    TillForm state(books);
    // A reference, not a copy: the boxes of the settings page change the very settings that
    // period() and runImport() read.
    TillSettings& settings = state.import.settings;
    const Grid grid(state.preview);
    grid.column("Datum", TillPreview::Datum);
    grid.column("Označení pokladny", TillPreview::Pokl);
    grid.column("Tržba", TillPreview::Trzba, "999 999 999.99");
    grid.column("Již nahráno", TillPreview::Export);
    grid.lines(10);

    Form form(books, "Import pokladny z programu Vendix");
    form.writeThrough(books.nastimp, state.record);
    form.page("Import", [&] {
        form.row("Období (aktuální období nastavené pokladny):", shown([&] { return state.period(); }).chars(7));
        form.row("Importovat tržby do data:", date(state.import.upTo));
        form.row("", button("ukázat náhled", [&] { state.showPreview(grid); }));
        form.row(grid);
        // The date box keeps its value while it is disabled, but runImport() passes the date on
        // just for `Dating::Fixed`.
        form.row("Do pokladny uložit datum příjmu:",
                 options(state.dating,
                         {{"Podle data tržby", Dating::ByTakings}, {"Všechny tržby jako příjem dne:", Dating::Fixed}}),
                 date(state.fixed).enabledIf([&] { return state.dating == Dating::Fixed; }));
        form.buttons(button("importovat",
                            [&] {
                                // A refusal thrown by runImport() skips the closing, which is how
                                // the form stays open.
                                state.runImport();
                                form.close();
                            }),
                     cancelButton("konec", [&] { oznam(books, "Import nebyl proveden."); }));
    });
    form.page("Nastavení", [&] {
        form.row(label("Cesta k datům (vyberte dvojklikem):"));
        form.row(text(state.record.soubvf)
                     .wide()
                     .named("Cesta k datům")
                     .tip("Dvojklik nebo F4 vyhledá složku")
                     .onChange([&] { state.record.soubvf = withFinalSeparator(state.record.soubvf); })
                     .onDoubleClick([&] { state.chooseFolder(); })
                     .onKey(Qt::Key_F4, [&] { state.chooseFolder(); }));
        form.group("Nastavení:", [&] {
            form.row("Účet tržeb - osvobozeno, 0%:", masterdata::aucet(books, settings.pw_trz0));
            form.row("Účet tržeb - snížená sazba:", masterdata::aucet(books, settings.pw_trz1));
            form.row("Účet tržeb - standardní sazba:", masterdata::aucet(books, settings.pw_trz2),
                     "(pokud není zadán u zboží nebo skupiny)");
            form.row("Účet zaokrouhlení:", masterdata::aucet(books, settings.pw_zaokr));
            form.row("Středisko pro výnosy:", masterdata::centreBox(books, settings.pw_str));
            form.row("Pokladna, do které jsou tržby importovány:", list(settings.pw_pokl, deskCodes(books)));
            form.row("Druh daňového dokladu pro tržby:", list(settings.pw_ddd, saleKinds(books)));
        });
        form.buttons(button("uložit nastavení", [&] {
            // The settings are kept as one text in the record, so that text has to be made before
            // form.store() writes the record; otherwise the earlier settings would be stored
            // again.
            state.record.popis = settingsText(settings);
            form.store();
            oznam(books, "Nastavení bylo uloženo.");
        }));
    });
    form.run();
}

} // namespace obrix::cash
