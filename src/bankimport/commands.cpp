#include "bankimport/commands.h"

#include "bankimport/forms/import_forms.h"
#include "bankimport/forms/settings_form.h"
#include "bankimport/rules/import_run.h"
#include "bankimport/rules/settings.h"
#include "bankimport/rules/store.h"
#include "framework/data/access.h"
#include "framework/data/logs.h"
#include "framework/ui/messages.h"
#include "framework/values/paths.h"
#include "posting/rules/currency_units.h"
#include "posting/rules/posting_locks.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <set>

namespace obrix::bankimport {

namespace {

const QString whereToSet = "#Nastavení najdete: Bankovní účty / Nastavení importů.";

/// Renames a loaded statement file to its backup name; false when it could not. An older backup of that name is
/// replaced in the one step, so that it stays when the rename fails.
bool renameLoaded(Books& books, const QString& path)
{
    if (!QFileInfo::exists(path))
        return true;
    const QString backup = backupName(path);
    ui::notice(books, "Přejmenovávám " + path + " -> " + backup);
    std::error_code failed;
    std::filesystem::rename(std::filesystem::path(path.toStdU16String()),
                            std::filesystem::path(backup.toStdU16String()), failed);
    return !failed;
}

/// Loads a bank statement file into the bank book: stages it, shows it for review, and stores it on save.
void vstb(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.dod, books.dodf, books.uctyb, books.dandok, books.afm, books.syucty, books.anucty, books.str,
               books.meny, books.faktury, books.platby, books.hlaknif, books.plafa, books.predkb, books.nastimp);
    const std::vector<Nastimp> imports = books.nastimp.where(Nastimp::Typimp == bankImport).rows();
    if (imports.empty())
        throw Refusal("Není nastavena žádná cesta pro import plateb." + whereToSet);
    const std::optional<Nastimp> chosen = imports.size() == 1 ? imports.front() : natpl(books, imports);
    if (!chosen)
        return;
    QString folder = chosen->soubvf.trimmed();
    if (folder.isEmpty())
        folder = withFinalSeparator(ui::pickFolder(books, "Vyberte adresář pro import").value_or(QString()));
    const int format = chosen->druhimp;
    if (!isReadable(format))
        throw Refusal("Nastavený typ souboru zatím nelze nahrát." + whereToSet);
    // A folder of no drive is one of the start folder, which is the program's current one.
    const QString start = books.station.startFolder;
    const std::optional<ChosenFile> file = natpls(books, filesToOffer(resolvePath(start, folder), format));
    if (!file)
        return;
    const QString path = resolvePath(start, folder + file->name);

    Staging staging;
    // A notice repaints the screen: no oftener than the eye can follow.
    QElapsedTimer shownRead;
    readStatement(
        staging, format, path, file->statement, bankSetting(books, format),
        [&](const QString& currency, QDate day, Decimal proposed) { return fmkurs(books, currency, day, proposed); },
        [&](const QString& text, bool stop) { stop ? ui::stop(books, text) : ui::oznam(books, text); },
        [&](const QString& text) {
            if (shownRead.isValid() && shownRead.elapsed() < 100)
                return;
            shownRead.start();
            ui::notice(books, text);
        });
    // The savings bank's reader remembers its file, where the path fits the field.
    if (format == 3 && path.size() <= 40)
        books.dodf.edit([&](Dodf& settings) { settings.dcests = path; });
    if (staging.items.empty()) {
        ui::oznam(books, "Nebyly nataženy žádné platby");
        return;
    }
    std::vector<bool> held = alreadyStored(books, staging.items);
    int twice = 0;
    for (size_t i = 0; i < held.size(); ++i) {
        staging.items[i].vyber = held[i];
        twice += held[i];
    }
    // The items as the review opens with them; the user may keep those held, knowing.
    const std::vector<Platbyd> opened = staging.items;
    const int staged = int(staging.items.size());
    const std::function<int()> heldLeft = [&] {
        std::set<int> rows;
        for (std::size_t i = 0; i < held.size(); ++i)
            if (held[i])
                rows.insert(opened[i].staged_row);
        return int(std::ranges::count_if(
            staging.items, [&](const Platbyd& item) { return item.vyber && rows.contains(item.staged_row); }));
    };
    const bool saved = vstbp(books, staging, twice, heldLeft, [&](const std::vector<Platbyd>& items) {
        const posting::PostingLocks locks = posting::zamkni_hkf(books, "BF");
        const std::vector<Lock> accounts = lockAccounts(books, items);
        // Another station may have stored the same file while this one was reviewing it.
        refuseStoredMeanwhile(books, opened, held, staging.items);
        // Each item as it comes, but no oftener than the eye can follow: a notice repaints the screen.
        QElapsedTimer shown;
        const auto notify = [&](const Platbyd& item) {
            if (shown.isValid() && shown.elapsed() < 100)
                return;
            shown.start();
            ui::notice(books, QString::number(item.staged_row) + "/" + QString::number(staged) + " Platba " +
                                  item.banpl.trimmed() + " ze dne " + item.datpl.toString("dd.MM.yyyy"));
        };
        try {
            storeStatement(books, items, locks, notify, staging.units);
        } catch (const Refusal& refusal) {
            // The review holds no rate to mend: the rates are asked again, under the new units, as the file is read.
            if (refusal.text() == posting::currencyUnitsChanged)
                throw Refusal("Množství měny v číselníku měn mezitím změnil jiný uživatel. Nahrajte výpis znovu a "
                              "zadejte kurs podle nového množství.");
            throw;
        }
    });
    // The wait text of the last item goes before the box that ends the import.
    ui::notice(books, {});
    // A review whose every item was removed stores nothing, and the file stays as it was, to be read again.
    if (!saved || staging.items.empty()) {
        ui::oznam(books, "Platby nebyly uloženy");
        return;
    }
    QString done = "Nahrané platby byly uloženy";
    if (chosen->mazat && !renameLoaded(books, path))
        done += "\nSoubor " + path + " se nepodařilo přejmenovat.";
    ui::notice(books, {});
    ui::oznam(books, done);
    uloz_akci(books, "BANKA", "Uložení nahraných plateb", "Nahraný soubor:\n" + path);
}

/// Edits the bank imports. No station can import meanwhile, so the pack at the end is safe.
void nastipl(Books& books)
{
    prginit(books, 'B', 'V');
    books.open(books.nastimp);
    const Lock imports = books.nastimp.exclusive();
    showImportSettings(books);
    books.transaction([&] { books.nastimp.pack(); });
}

} // namespace

void addCommands(Commands& commands)
{
    commands["vstb"] = vstb;
    commands["nastipl"] = nastipl;
}

} // namespace obrix::bankimport
