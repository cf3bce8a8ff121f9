/*
 * Writes off the invoices listed in a payment or offset file of a retail chain. The file is read,
 * checked against what was written off before, matched with the books and shown to the user, and
 * the write-off waits for the confirmation. One parsed file passes through these steps, so their
 * order matters. The pairing mark belongs to the caller and carries over from one file to the
 * next.
 */
#include "saldo/forms/bulk_write_off.h"

#include "framework/formats/files.h"
#include "framework/ui/forms.h"
#include "framework/ui/grid.h"
#include "framework/ui/messages.h"
#include "masterdata/forms/boxes.h"
#include "posting/rules/taken_files.h"
#include "saldo/rules/remittance.h"

#include <QFile>

namespace obrix::saldo {

using namespace ui;

namespace {

/// `uctfas_h`: the lines found, their sums and the accounts. True when the user writes them off.
bool confirm(Books& books, std::vector<RemittanceLine>& lines, RemittanceAccounts& accounts)
{
    const RemittanceTotals totals = totalsOf(lines);
    const Grid grid(lines);
    const auto red = [](const RemittanceLine& line) { return differs(line) ? QColor(255, 128, 128) : QColor(); };
    grid.background(red);
    const QString amount = "999 999 999.99";
    grid.column("O/D", RemittanceLine::Smer);
    grid.column("Var.symb.", RemittanceLine::Vs);
    grid.column("Datum", RemittanceLine::Datum);
    grid.column("Částka FA", RemittanceLine::Castka, amount);
    grid.column("Zaúčtovat Kč", RemittanceLine::Zapoc, amount);
    grid.column("Skonto platby", RemittanceLine::PlSkonto, amount);
    grid.column("FA - k úhradě", RemittanceLine::Zbyfa, amount);
    grid.column("Odběratel", RemittanceLine::Ad1fa);

    // A count that should be 0 and is not stands out.
    const auto count = [](int value, bool alerts) {
        return label(QString::number(value), alerts && value != 0 ? TextStyle::Alert : TextStyle::Plain);
    };
    Form form(books, "Hromadné oúčtování faktur");
    form.row(label("Odúčtovávané faktury:", TextStyle::Bold));
    form.row(grid.lines(12));
    form.table([&] {
        form.row("Celkem pohledávky:", shown([&] { return totals.receivables; }),
                 "Počet nalezených:", count(totals.found, false));
        form.row("Celkem závazky:", shown([&] { return totals.payables; }),
                 "Z toho přeplacených:", count(totals.overpaid, true));
        form.row("Rozdíl pohledávky - závazky:", shown([&] { return totals.difference(); }),
                 "Počet nenalezených:", count(totals.notFound, true));
        // The centre's box gets the account through a function, so it works with the account as it
        // stands in the form now, not as it was when the form was built.
        form.row("Zaúčtovat: účet:", masterdata::aucet(books, accounts.settlement.account), "stř.:",
                 masterdata::str(books, accounts.settlement.centre, [&] { return accounts.settlement.account; }));
        form.row("skonta:", masterdata::aucet(books, accounts.discount.account),
                 "stř.:", masterdata::str(books, accounts.discount.centre, [&] { return accounts.discount.account; }));
        form.row("spár.zn:", text(accounts.mark, 10).upper());
    });
    // The accounts are checked together with the lines when the user confirms, before the caller
    // goes on to the write-off.
    form.buttons(okButton("Odúčtovat", [&] { checkRemittanceAccounts(books, accounts, lines); }),
                 cancelButton("Konec"));
    return form.run();
}

/// Gives the file its ".BAK" name, unless it has that already.
void keepAsRead(Books& books, const QString& path)
{
    const QString backup = backupName(path);
    // Case is ignored, so a file picked as "list.bak" counts as a backup too and stays where it
    // is.
    if (QFileInfo(path).suffix().compare("BAK", Qt::CaseInsensitive) == 0)
        return;
    waitNotice(books, "Přejmenovávám soubor " + path + " -> " + backup);
    // An older backup of that name is replaced only by a whole copy.
    bool copied = true;
    // The original is removed only after the copy has succeeded. A failure of either step ends in
    // a warning and not in an error, because the invoices are written off by now and the user must
    // not take the whole run for failed.
    try {
        formats::copyFile(path, backup);
    } catch (const FileError&) {
        copied = false;
    }
    if (!copied || !QFile::remove(path))
        warn(books, QString("Faktury byly odúčtovány, ale soubor %1 se nepodařilo přejmenovat.")
                        .arg(QFileInfo(path).fileName()));
}

// Takes one file from the choice in the dialog to its backup name. Leaving the file dialog or the
// confirmation ends the run with a message, before the write-off and with the file under its old
// name.
void writeOffFile(Books& books, RemittanceKind kind, const FileRequest& request, QString& pairingMark,
                  const std::function<void()>& written)
{
    const auto path = pickFile(books, request);
    if (!path)
        return oznam(books, "Soubor nebyl načten.");
    Remittance file = readRemittance(kind, *path);
    refuseWrittenOffBefore(books, file);
    // Read once, as both questions below compare the file with the same set of fingerprints.
    const std::set<QString> taken = posting::takenFingerprints(books);
    // A list sent again repeats its old lines, but a line of the same content may as well be a new payment of the
    // same invoice, and another list may begin as an old one did, so the user decides.
    if (const WrittenOffBefore grown = grownFrom(books, file, taken); grown.lines > 0)
        passWrittenOff(file, grown,
                       jistota(books,
                               QString("Soubor %1 byl do řádku %2 odúčtován již %3.\n\nVynechat tyto řádky ?")
                                   .arg(*path)
                                   .arg(grown.lines)
                                   .arg(grown.date.toString("dd.MM.yyyy")),
                               true));
    // The question above names the line up to which the file repeats an earlier one, while this
    // one gives a number of repeated lines. It comes second so that the first answer has already
    // been passed on for the file.
    if (const WrittenOffBefore before = writtenOffBefore(books, file, taken); before.lines > 0)
        passWrittenOff(file, before,
                       jistota(books,
                               QString("Řádků souboru %1, které byly odúčtovány již %2: %3.\n\nVynechat je ?")
                                   .arg(*path, before.date.toString("dd.MM.yyyy"))
                                   .arg(before.lines),
                               true));
    // A mark found in a TESCO file replaces the caller's mark even if the user then cancels. For
    // the other kinds, or a file without a mark, the caller's present mark is proposed.
    if (kind == RemittanceKind::TescoPayment && !file.pairingMark.isEmpty())
        pairingMark = file.pairingMark;
    // The matching must come before the confirmation, which shows the invoices found and their
    // sums.
    matchInvoices(books, file.lines);

    const Dod company = books.dod.row();
    // The form edits this copy, so accounts and a mark changed there hold for this file alone. The
    // company settings and the caller's mark keep their values.
    RemittanceAccounts accounts{.settlement = {company.aho_uct, company.aho_str},
                                .discount = {company.ahos_uct, company.ahos_str},
                                .mark = pairingMark};
    if (!confirm(books, file.lines, accounts))
        return stop(books, "Faktury nebyly odúčtovány.");
    const int count = writeOffRemittance(books, file, accounts, posting::zamkni_hkf(books, "F"));
    written();
    oznam(books, QString("Počet odúčtovaných faktur: %1").arg(count));
    keepAsRead(books, *path);
}

} // namespace

// The entries keep references to the books and to the pairing mark, so both must outlive the menu.
// The callback and the file request are copied into each entry.
Menu bulkWriteOffMenu(Books& books, QString& pairingMark, const std::function<void()>& written)
{
    const auto entry = [&books, &pairingMark, written](const QString& text, RemittanceKind kind, FileRequest request) {
        return MenuEntry{text, [&books, &pairingMark, written, kind, request] {
                             writeOffFile(books, kind, request, pairingMark, written);
                         }};
    };
    // The two Ahold entries ask for a file with the same title and type, so it is the entry
    // chosen, not the file, that decides how the lines are read.
    return {entry("Ahold - hromadná úhrada", RemittanceKind::AholdPayment,
                  {.title = "Načíst soubor zápočtu", .types = {"CSV"}}),
            entry("Ahold - zápočet", RemittanceKind::AholdOffset, {.title = "Načíst soubor zápočtu", .types = {"CSV"}}),
            entry("TESCO - hromadná úhrada", RemittanceKind::TescoPayment,
                  {.title = "TESCO - Načíst soubor úhrady", .types = {"TXT"}}),
            entry("Č.vuk. - hromadná úhrada", RemittanceKind::VukPayment,
                  {.title = "Načíst soubor úhrady", .types = {"CSV"}})};
}

} // namespace obrix::saldo
