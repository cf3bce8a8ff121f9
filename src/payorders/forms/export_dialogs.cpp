/*
 * Turns the marked payments of a run into a bank file or paper orders and has the user confirm the
 * result. The domestic path locks the invoices, builds the payment list from them, writes or
 * prints it, and hands the locks to the run on success, leaving the recording to the caller. The
 * foreign path checks and confirms first, then locks, writes the file, asks again and records the
 * invoices itself. In both, a refusal or failure on the way returns false with nothing recorded.
 */
#include "payorders/forms/export_dialogs.h"

#include "framework/formats/files.h"
#include "framework/ui/forms.h"
#include "payorders/forms/paper_orders.h"
#include "payorders/rules/export_run.h"
#include "payorders/rules/files/multicash_foreign.h"
#include "payorders/rules/foreign.h"

#include <QFileInfo>

namespace obrix::payorders {

using namespace ui;

namespace {

// Finds the stored export by its record number. Zero or less stands for no choice and is answered
// without reading the table, as is a number that no longer exists after reading it.
std::optional<Nastimp> exportRow(Books& books, RecordNumber recno)
{
    if (recno <= 0)
        return std::nullopt;
    for (const Nastimp& row : books.nastimp.rows())
        if (row.recno == recno)
            return row;
    return std::nullopt;
}

/// Writes a payment file whole; a file that cannot be made is told and nothing more.
bool written(Books& books, const QString& name, const QByteArray& bytes)
{
    try {
        formats::writeBytes(books.station.path(name), bytes);
        return true;
    } catch (const FileError&) {
        oznam(books, "Nevytvořil jsem soubor " + name);
        return false;
    }
}

/// Writes the domestic file. False when none was made: the dialog was left, or the file could not be written.
bool writeDomestic(Books& books, PaymentRun& run, const Nastimp& row, int kind, const std::vector<Uhradyo>& payments)
{
    DomesticExport made{.format = kind,
                        .options = writerOptions(row, books.dod.row().dna1),
                        .layout = row.popis1,
                        .today = books.station.clock.today(),
                        .workingDate = books.station.datum};
    // The accounts are checked before a name is asked for or a byte is written.
    checkAccounts(payments, kind, made.options.skbuct, made.layout);
    QString name = run.ts.trimmed();
    switch (kind) {
    case Abo:
    case HomeBankingCsob:
    case CitiBank:
        // The order of the three steps matters: the dialog may change both the file name and the
        // accounting-file number, and domesticFile reads that number from the options only
        // afterwards.
        return ppriksw(books, name, made.options.skbinp) &&
               written(books, name.trimmed(), domesticFile(payments, made));
    case HomeBankingCs:
        // Leaving the question and failing to write end alike, with run.inic untouched.
        if (!books.zq.jistota("Generovat export pro spořitelnu ?", true) ||
            !written(books, name, domesticFile(payments, made)))
            return false;
        run.inic = false;
        oznam(books, "Vytvořil jsem soubor pro úhrady " + QString::number(payments.size()) + " závazků");
        return true;
    default:
        if (!written(books, name, domesticFile(payments, made)))
            return false;
        books.zq.oznam("Byl vytvořen soubor :" + name);
        return true;
    }
}

} // namespace

// Both arguments are edited in place, so the caller's name and number carry what the user entered.
bool ppriksw(Books& books, QString& skbsoup, int& ucsoub)
{
    Form form(books, "Generování souboru příkazů k úhradě");
    form.row("Generovaný soubor:", text(skbsoup, 60).chars(40).tip("Název generovaného souboru"));
    form.row("Číslo účetního souboru:",
             number(ucsoub, 3).zeroFilled().range(0, 999).tip("Variabilní část dle tabulky z banky"));
    form.buttons(okButton("OK").tip("Vygeneruje soubor"), cancelButton("Zrušit").tip("Zpět"));
    return form.run();
}

bool exportPayments(Books& books, PaymentRun& run)
{
    // Stays 0 when the chosen entry has no stored export or one of another type than 3; the
    // payments are then printed on paper instead of written to a file.
    int kind = 0;
    // The choice counts from 1 and the list from 0, so choice 2 reads poleexp[1]. A choice outside
    // the list gives record number 0, which exportRow answers with nothing.
    const RecordNumber chosen =
        run.nexport >= 1 && run.nexport <= std::ssize(run.poleexp) ? run.poleexp[run.nexport - 1].recno : 0;
    const auto row = exportRow(books, chosen);
    if (row && row->typimp == 3) {
        kind = row->druhimp;
        run.ts = exportPath(*row, run.dat);
    }
    // The invoices are held from before the bank can have their orders, so that their recording cannot fail after,
    // and the list is made of them as they stand once held.
    run.held.clear();
    // Locks kept from an earlier export are let go first, then the invoices marked now are locked.
    // They stay in this local list until the outcome is known.
    std::vector<Lock> held = lockMarked(books, run);
    const std::vector<Uhradyo> payments = paymentList(run, books.uhradyo.rows());
    if (payments.empty()) {
        oznam(books, "Nenašel jsem žádné položky pro úhrady !");
        return false;
    }
    bool done = false;
    if (kind >= Abo && kind <= CitiBank) {
        // No file is at the bank's: whatever the user would answer, no invoice may be taken as ordered.
        done =
            writeDomestic(books, run, *row, kind, payments) && jistota(books, "Proběhlo vytváření souboru bez chyb ?");
    } else {
        done = printPaperOrders(books, run, payments) && jistota(books, "Proběhl tisk příkazů k úhradě správně ?");
    }
    // Only a confirmed export passes its locks on to the run, which keeps them until the recording
    // is done. Otherwise they go with the local list and the invoices can be edited again.
    if (done)
        run.held = std::move(held);
    return done;
}

bool exportForeign(Books& books, PaymentRun& run)
{
    const RecordNumber chosen =
        run.nexport2 >= 1 && run.nexport2 <= std::ssize(run.poleexp2) ? run.poleexp2[run.nexport2 - 1].recno : 0;
    if (chosen == 0) {
        stop(books, "Není nastavený export.");
        return false;
    }
    const auto row = exportRow(books, chosen);
    if (!row) {
        stop(books, "Nenašel záznam v NASTIMP.");
        return false;
    }
    if (row->typimp != 3) {
        stop(books, "Nenašel správný záznam v NASTIMP.");
        return false;
    }
    const QString name = exportFileName(*row, run.dat);
    // The bare name goes into the contents of the file, the full path says where it is written and
    // is what the user is shown.
    const QString full = exportPath(*row, run.dat, true);
    const files::ForeignOptions options = foreignOptions(*row, books.dod.row());
    const std::vector<PrikCm> exported = exportedForeign(run);
    if (exported.empty()) {
        oznam(books, "Nejsou vybrány žádné platby.");
        return false;
    }
    checkForeignPayments(exported);
    checkForeignOwnAccounts(options.skb_ucet, options.skb_ucetp);
    // Amounts are added by absolute value and across currencies, so 100 EUR and -50 USD count as
    // 150. The figure is a check sum for the question below, not a sum of money.
    Decimal total;
    for (const PrikCm& each : exported)
        total += each.zbyfam.abs();
    if (!jistota(books,
                 "Počet připravených plateb: " + QString::number(exported.size()) +
                     "\nNa celkovou částku bez ohledu na měnu: " + total.grouped(2) + "\n\nVytvořit soubor ?",
                 true)) {
        stop(books, "Soubor nebyl vytvořen.");
        return false;
    }
    // Held until the recording, which then cannot fail for another station's edit once the bank may have the file.
    const std::vector<Lock> held = lockForeign(books, run, exported);
    if (!written(books, full, files::foreignFile(exported, options, name)))
        return false;
    if (!jistota(books, "Byl vytvořen soubor:\n" + full + "\n\nOznačit faktury jako uhrazené ?", true))
        return false;
    // Reached only when the file is written and the user agreed to mark the invoices. After a "no"
    // the file stays on disk and the invoices stay as they were.
    recordForeign(books, exported);
    return true;
}

} // namespace obrix::payorders
