/*
 * Moves a desk's month between installations as a pair of files, one with documents and one with
 * their lines. Export asks for a month, writes desk after desk under the posting locks, and mails
 * the pairs once those locks are gone. Import starts from a chosen document file, derives the name
 * of its line file, checks the pair, and stores it under the desk lock and then the posting locks.
 * Both read their folders and switches from the record that the settings form edits.
 */
#include "cash/forms/exchange.h"

#include "cash/forms/locking.h"
#include "cash/rules/exchange_files.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/mail_form.h"
#include "framework/values/paths.h"
#include "posting/rules/posting_locks.h"

#include <QFileInfo>
#include <exception>

namespace obrix::cash {

using namespace ui;

namespace {

/// `exppo`: the month to export.
bool exppo(Books& books, Period& qobd)
{
    Form form(books, "EXPORT pokladny");
    // The box edits the caller's period in place: the value passed in is the proposal and, after
    // OK, the month to export.
    form.row("Období (RRRR/MM):", period(qobd));
    form.buttons(okButton("OK"), cancelButton("Zrušit"));
    return form.run();
}

/// `natpos`: the documents file to import.
std::optional<ExchangeFile> natpos(Books& books, std::vector<ExchangeFile>& files)
{
    const Grid grid(files);
    Form form(books, "Výběr importu plateb z pokladny");
    grid.column("Název souboru", ExchangeFile::Soubor).chars(40);
    grid.column("Datum vytvoření", ExchangeFile::Datum);
    grid.lines(12).onChoose([&] { form.confirm(); });
    form.row(grid);
    form.buttons(okButton("import"), cancelButton("konec"));
    // Leaving without a choice gives no file, which importPair takes as a quiet end without a
    // message.
    if (!form.run())
        return std::nullopt;
    return grid.current();
}

/// A folder of the exchange, which a double click or F4 lets the user choose. `use` is "import" or "export".
Box folderBox(Books& books, QString& folder, const QString& use)
{
    // The box runs this after folderBox has returned, so `books` and `folder` must outlive the
    // form; the prompt is built now and kept by value.
    const auto choose = [&books, &folder, prompt = "Nastavte cestu pro " + use] {
        if (const auto chosen = pickFolder(books, prompt, exchangeFolder(books.station, folder)))
            folder = withFinalSeparator(mincesta(books.station.startFolder, *chosen));
    };
    // A typed path gets its final separator on change, so it is kept in the same shape as a picked
    // one.
    return text(folder)
        .wide()
        .named("Cesta pro " + use)
        .tip("Dvojklik nebo F4 vyhledá složku")
        .onChange([&folder] { folder = withFinalSeparator(folder); })
        .onDoubleClick(choose)
        .onKey(Qt::Key_F4, choose);
}

/// `nastipo`: the folders and the mail of the exchange, written into their record as they change.
void nastipo(Books& books)
{
    Nastimp settings = ensureExchangeSettings(books);
    Form form(books, "Nastavení cesty pro export a import pokladny");
    // Since each change goes straight to the record, the form needs no OK and offers only a close
    // button.
    form.writeThrough(books.nastimp, settings);
    form.row(label("Cesta k souborům pro import (dvojklik pro vyhledání):"));
    form.row(folderBox(books, settings.soubvf, "import"));
    form.row(check(settings.mazat, "Přejmenovat soubor po nahrání na *.BAK").tabStop());
    form.row(label("Cesta k souborům pro export (dvojklik pro vyhledání):"));
    form.row(folderBox(books, settings.soubuc, "export"));
    form.row(check(settings.odeslat, "Odeslat e-mailem na adresu:").tabStop(), text(settings.email));
    form.buttons(gap(), closeButton("konec"));
    form.run();
}

void mailPair(Books& books, const QString& address, const QString& stem, const QStringList& files)
{
    const QString subject = "Pokladna " + stem;
    // Spaces go from the whole address, not just its ends: "x ; y" is passed on as "x;y".
    fm_mail(books, {.to = QString(address).remove(u' '), .subject = subject, .text = subject, .attachments = files});
}

void importPair(Books& books, const Nastimp& settings)
{
    const QString folder = exchangeFolder(books.station, settings.soubvf);
    std::vector<ExchangeFile> files = documentFilesIn(folder);
    if (files.empty())
        return;
    const auto chosen = natpos(books, files);
    if (!chosen)
        return;
    const QString documentFile = resolvePath(folder, chosen->soubor);
    const QString lineFile = resolvePath(folder, lineFileNameOf(chosen->soubor));
    // The user picked only the document file, so its partner may be absent; both are checked
    // before either is read.
    if (!QFileInfo(documentFile).isFile() || !QFileInfo(lineFile).isFile())
        throw Refusal("Nenašel jsem oba exportované soubory");

    const CashPair pair = readCashPair(documentFile, lineFile);
    requireDeskCurrency(books, pair);
    const QString desk = pair.desk();
    const QString month = pair.period().toString();
    // The question appears only when the desk already holds the month, and declining it refuses
    // the import before anything is locked.
    if (deskHoldsMonth(books, pair) &&
        !jistota(books,
                 "V pokladně " + desk + " za období " + month + " jsou již zaúčtované pohyby.\n\nNahrát další platby ?",
                 true))
        throw Refusal("Pokladna nebyla nahrána.");
    requireCashPeriod(books, pair);

    // The desk stays locked while the last question is open; the posting locks wait for the
    // answer, so an undecided user does not hold those too.
    std::optional<Lock> deskLock = lockDesk(books, desk);
    if (!jistota(books, "Přejete si nahrát pokladnu " + desk + " za období " + month, true))
        throw Refusal("Pokladna nemohla být nahrána.");

    int stored = 0;
    {
        const posting::PostingLocks locks = lockDocuments(books, "P", "Import nebyl proveden.");
        stored = storeCashPair(books, pair, locks);
    }
    // Released before the files are renamed and the messages open, so that a window left standing
    // does not keep the desk locked.
    deskLock.reset();
    // The rows are stored by now: a pair that cannot be kept aside is told of after them, never in their place.
    std::optional<QString> notKept;
    if (settings.mazat) {
        try {
            keepAsBackup(documentFile, lineFile);
        } catch (const FileError& error) {
            notKept = error.text();
        }
    }
    if (stored == 0) {
        // The files are kept aside even when nothing new was stored; a failure of that is told
        // here, because the throw below ends the function.
        if (notKept)
            stop(books, *notKept);
        throw Refusal("Nebyly nahrány žádné nové pohyby.", Refusal::Style::Stop);
    }
    oznam(books, "Bylo nahráno " + QString::number(stored) + " nových pohybů.");
    if (notKept)
        stop(books, *notKept);
}

} // namespace

void exppokl(Books& books)
{
    const auto settings = exchangeSettings(books);
    // A missing record and a blank folder are refused alike, before the user is asked for a month.
    if (!settings || settings->soubuc.trimmed().isEmpty())
        throw Refusal("Nastavte cestu pro export !", Refusal::Style::Stop);
    Period qobd = books.dod.row().dobdp;
    if (!exppo(books, qobd))
        return warn(books, "Export nebyl proveden");

    const QString folder = exchangeFolder(books.station, settings->soubuc);
    std::vector<std::pair<QString, QStringList>> written;
    QStringList exported;
    // A desk that fails ends the export, but the desks before it are closed: their pairs are mailed all the same.
    std::exception_ptr failed;
    {
        // Taken before the desks are looked up, so that the list is made under the same locks as
        // the writing.
        const posting::PostingLocks locks = lockDocuments(books, "P", "Export nebyl proveden.");
        const QStringList desks = desksWithDocuments(books, qobd);
        if (desks.isEmpty())
            throw Refusal("Nebyly nalezeny žádné pohyby.");
        ProgressWindow window(books, "Kopíruji účetní pohyby do dávky");
        const auto onDocument = [&](const Pokladna& document) {
            window.setText("Pokladna " + QString::number(document.cvupo));
        };
        try {
            for (const QString& desk : desks)
                refusingFileErrors([&] {
                    // exportDesk runs before the pair is added, so a desk that throws appears in
                    // neither `written` nor `exported`.
                    written.emplace_back(exchangeStem(desk, qobd),
                                         exportDesk(books, folder, desk, qobd, locks, onDocument));
                    exported << desk;
                });
        } catch (...) {
            // With no desk written there is nothing to mail or report, and the error goes on
            // unchanged.
            if (written.empty())
                throw;
            // Held back until the locks are released and the mail is done. With desks 1, 2 and 3
            // and a failure in 2, desk 1 is mailed, 3 is not tried, and the message names 1 as
            // exported.
            failed = std::current_exception();
        }
    }
    // Mail waits for the user, so it goes once nothing is locked any more.
    if (settings->odeslat)
        for (const auto& [stem, files] : written)
            mailPair(books, settings->email, stem, files);
    if (!failed)
        return;
    // Rethrown to learn its type: a Refusal gains the sentence about the finished desks, while
    // another exception leaves here as it was.
    try {
        std::rethrow_exception(failed);
    } catch (const Refusal& refusal) {
        // The failure is not the whole story: the desks before it are exported and closed.
        const QString done = exported.size() == 1 ? "Pokladna " + exported.front() + " byla exportována."
                                                  : "Pokladny " + exported.join(", ") + " byly exportovány.";
        throw Refusal(refusal.text() + "\n" + done, refusal.style(), refusal.title());
    }
}

void imppokl(Books& books, bool settings)
{
    if (settings)
        return nastipo(books);
    // Without a settings record the import goes on with default settings, where export refuses.
    importPair(books, exchangeSettings(books).value_or(Nastimp{}));
}

} // namespace obrix::cash
