#include "invoices/rules/storing.h"

#include "framework/values/text.h"
#include "invoices/rules/entry.h"
#include "invoices/rules/invoice_check.h"
#include "invoices/rules/register_numbers.h"
#include "invoices/rules/taken_invoices.h"
#include "masterdata/rules/accounts.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/jobs.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/numbering.h"
#include "posting/rules/vat_balance.h"

namespace obrix::invoices {

using namespace posting;

namespace {

/// The company's setting read again: another station may have unticked the VAT payer since the row was typed.
bool isTaxDocument(Books& books, const Fakturyr& row)
{
    return !row.zalohova && isVatPayer(books);
}

std::vector<Fakturyr> rowsToStore(Books& books, const Buffer& buffer, Storing which)
{
    auto rows = which == Storing::Marked ? buffer.rows.where(Fakturyr::Vyber).rows() : buffer.rows.rows();
    std::erase_if(rows, [&](const Fakturyr& row) { return !obd_ulozit(books, buffer, row); });
    return rows;
}

int typeAccountOf(Books& books, const Fakturyr& row)
{
    return books.drufakt.find(Drufakt::Drufa == row.drufa).value_or(Drufakt{}).uctfa;
}

/// The account that the invoice is kept on, with its own centre and job, as the form checked them: another station
/// may have removed one since the row was typed, and the payments that settle the invoice post on them. A centre or a
/// job that the account takes none of goes with no line. Where the company enters no centres or no jobs on its
/// invoices, the form takes no part in the one a row brings from a file, and the user could not mend it there.
std::optional<QString> headFaultOf(Books& books, const Fakturyr& row)
{
    const int account = row.zalohova && row.anufa != 0 ? row.anufa : typeAccountOf(books, row);
    if (row.zalohova)
        if (const auto fault = checkPostingLine(books, {account});
            fault && fault->part == AllocationFault::Part::Account)
            return fault->message;
    const Dod company = books.dod.row();
    if (company.dstr && company.str_fa && row.strfa != 0 && masterdata::takesCentre(books, account) &&
        !masterdata::findCentre(books, row.strfa))
        return "Neexistující středisko " + padLeft(row.strfa, 3) + " .";
    if (const QString job = row.zakfa.trimmed(); company.dzak && company.zak_fa && !job.isEmpty() &&
                                                 masterdata::takesJob(books, account) &&
                                                 !masterdata::findJob(books, job))
        return "Neexistující nebo uzavřená zakázka " + padRight(job, 10) + " .";
    return std::nullopt;
}

std::optional<QString> faultOf(Books& books, const Buffer& buffer, const Fakturyr& row)
{
    if (!books.drufakt.find(Drufakt::Drufa == row.drufa && Drufakt::Smefa == buffer.side))
        return "Chybný druh faktury " + row.drufa + ".";
    // Its crowns would have the other sign than its currency amount.
    if (row.cizmfa && row.kursfa < 0)
        return QString(masterdata::negativeRate);
    // Typed while this station took the company for a VAT payer, which another station has unticked since: its VAT
    // waits in the buffer until the user changes the invoice, rather than the register getting other amounts than
    // those typed. A station that knows the company for no payer stores such rows without their VAT.
    if (const VatSplit split = row.vat();
        !row.zalohova && books.station.cfdph && !isVatPayer(books) &&
        (!split.base1.isZero() || !split.base2.isZero() || !split.vat1.isZero() || !split.vat2.isZero()))
        return QString(notVatPayer);
    const QString direction = buffer.isSuppliers() ? "N" : "P";
    if (isTaxDocument(books, row) && !books.dandok.find(Dandok::Drudd == row.dddfa && Dandok::Smedd == direction))
        return "Chybný druh daňového dokladu " + row.dddfa + ".";
    if (kontr_dd(books, row).wrongSum)
        return "Chybně zadané daně !";

    const PrePosting lines = linesOf(buffer, row);
    for (const PostingLine& line : lines) {
        const Allocation where{line.ucet, line.str, line.zak};
        // A closed job passes here, but a missing account is told in the words of the posting editor.
        if (const auto fault = checkAllocation(books, where))
            return fault->part == AllocationFault::Part::Account
                       ? checkPostingLine(books, where).value_or(*fault).message
                       : fault->message;
    }
    // After the lines, which mostly carry the head's centre and job and tell their own fault.
    if (const auto fault = headFaultOf(books, row))
        return fault;
    // The amount or the type may have been changed in the list since the lines were confirmed. The amount must stand
    // on the type's account: on the first line, as the form proposed it, while later lines may still move on that
    // account (an advance taken off the receivable); or as what the lines there come to, in whatever order an import
    // gave them. An amount of 0 passes, as in the form.
    const bool onOwnLine =
        !lines.empty() && lines.front().ucet == typeAccountOf(books, row) && postsAmount(buffer, {row, lines});
    if (row.muc && !row.casfa.isZero() && !onOwnLine && isMisposted(books, buffer, row, lines))
        return mispostedText(buffer, row);
    if (row.muc && !differenceOf(lines).isZero())
        return imbalanceText(differenceOf(lines));
    return std::nullopt;
}

void takeCurrency(Faktury& invoice, const Fakturyr& row)
{
    invoice.cizmfa = true;
    invoice.menafa = row.menafa;
    invoice.casmfa = row.casmfa;
    invoice.kursfa = invoice.zbykfa = row.kursfa;
    if (!invoice.zrufa)
        invoice.zbyfam = row.casmfa;
}

void takeTaxes(Faktury& invoice, const Fakturyr& row)
{
    invoice.vat() = row.vat();
    invoice.pdp_ano = row.pdp_ano;
    if (invoice.smefa == "D" && row.ddobdfa > invoice.obdfa) {
        invoice.ddobdfa = row.ddobdfa;
        invoice.ddpriz = 1;
    }
}

Faktury storeRow(Books& books, Buffer& buffer, const Fakturyr& row, const PostingLocks& locks)
{
    Faktury invoice = registerRecord(books, buffer, row);
    invoice.id = newDocumentId(books.faktury, buffer.side);
    invoice = books.faktury.append(invoice);
    if (invoice.pdp_ano)
        storeReverseChargeLines(books.pdp_zaz, invoice.id, reverseChargeLinesOf(buffer.supplies, row.kodfa));
    if (row.muc && !row.zalohova)
        uctfaktp(books, invoice).add(invoice.obdfa, linesOf(buffer, row)).commit(locks);
    buffer.rows.remove(row);
    return invoice;
}

/// Gives the first disk error; the other tables are packed all the same.
std::optional<Error> packIfAlone(const std::initializer_list<AnyTable>& tables)
{
    std::optional<Error> failed;
    for (AnyTable table : tables) {
        try {
            table.pack();
        } catch (const Refusal&) {
            // Another station has the table open. The deleted rows stay hidden until a later run.
        } catch (const Error& error) {
            if (!failed)
                failed = error;
        }
    }
    return failed;
}

} // namespace

TaxFaults kontr_dd(Books& books, const Fakturyr& row)
{
    if (!isTaxDocument(books, row))
        return {};
    const bool isKnown = books.dandok.where(Dandok::Drudd == row.dddfa).exists();
    return {!isKnown, !isBalancedVat(books, row.vat(), row.casfa)};
}

std::optional<RowFault> kontrola(Books& books, const Buffer& buffer, Storing which)
{
    for (const Fakturyr& row : rowsToStore(books, buffer, which))
        if (const auto message = faultOf(books, buffer, row))
            return RowFault{row.recno, *message};
    return std::nullopt;
}

Faktury registerRecord(Books& books, const Buffer& buffer, const Fakturyr& row)
{
    const int typeAccount = typeAccountOf(books, row);
    Faktury invoice{.obdfa = storingPeriod(books, buffer, row),
                    .sbofa = row.sbofa,
                    .drufa = row.drufa,
                    .smefa = buffer.side,
                    .cisfa = row.cisfa,
                    .casfa = row.casfa,
                    .zbyfa = row.casfa,
                    .zrufa = row.zrufa || row.casfa.isZero(),
                    .zalfa = row.zalfa,
                    .zalohova = row.zalohova,
                    .cplfa = row.cplfa,
                    .prifa = row.prifa,
                    .splfa = row.splfa,
                    .datfa = row.datfa,
                    .duzpfa = books.dod.row().duzp_fa ? row.duzpfa : row.prifa,
                    .ad1fa = row.ad1fa,
                    .ad2fa = row.ad2fa,
                    .uctfa = row.uctfa,
                    .spefa = row.spefa,
                    .plcfa = row.plcfa && (row.cplfa.isZero() || row.cplfa == row.casfa),
                    .zucfa = row.muc || row.zalohova,
                    .anufa = row.zalohova && row.anufa != 0 ? row.anufa : typeAccount,
                    .strfa = row.strfa,
                    .zakfa = row.zakfa,
                    .cfmfa = row.cfmfa,
                    .icofa = row.icofa,
                    .dobropis = row.dobropis,
                    .dobrop_d = row.dobrop_d,
                    .vars2 = row.vars2,
                    .uzivatel = books.station.uz_cislo};
    if (row.cizmfa)
        takeCurrency(invoice, row);
    if (isTaxDocument(books, row))
        takeTaxes(invoice, row);
    return invoice;
}

std::vector<Faktury> ulozfa(Books& books, Buffer buffer, Storing which, const PostingLocks& locks,
                            const Progress& progress)
{
    std::vector<Faktury> stored;
    const std::unique_ptr<Books> lastYear = prepareStoredRecords(books, buffer);
    books.transaction([&] {
        RegisterNumbers numbers(books, buffer);
        const bool keepsNumbers = hasFixedNumbers(books, buffer);
        const auto rows = rowsToStore(books, buffer, which);
        std::map<QString, QString> idsOfCodes;
        for (Fakturyr row : rows) {
            progress(std::ssize(stored) + 1, std::ssize(rows));
            if (const auto message = faultOf(books, buffer, row))
                throw RowRefusal({row.recno, *message});
            if (!keepsNumbers || row.sbofa == 0)
                row.sbofa = numbers.draw(row);
            // A number given at entry, here or at the installation that sent the row, may be in the register already.
            while (keepsNumbers && numbers.isTaken(row))
                row.sbofa = numbers.draw(row);
            stored.push_back(storeRow(books, buffer, row, locks));
            idsOfCodes.emplace(row.kodfa.trimmed(), stored.back().id);
        }
        // A row read from a file is known as taken from now on by its invoice, whatever the user corrected on it.
        recordStored(books, buffer, idsOfCodes, lastYear.get());
        dropOrphans(buffer);
    });
    if (stored.empty())
        return stored;
    if (const auto failed = packIfAlone({buffer.rows, buffer.lines, buffer.supplies}))
        throw UnpackedBuffer(std::move(stored), *failed);
    return stored;
}

} // namespace obrix::invoices
