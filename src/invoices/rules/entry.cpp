/*
 * Works out the values of an invoice while it is typed. EntryDefaults feeds newInvoice, which
 * fills a row and gives it a type; the other functions then change that row in place as type,
 * partner, dates and amounts are entered. Nothing is written to the books here, so the caller has
 * to save the result.
 */
#include "invoices/rules/entry.h"

#include "framework/values/text.h"
#include "masterdata/rules/currency.h"
#include "masterdata/rules/partners.h"
#include "posting/rules/currency_units.h"

namespace obrix::invoices {

using namespace posting;

namespace {

constexpr int usualDueDays = 14;

bool raise(Period& period, Period earliest)
{
    // std::exchange gives back the old period, so the result tells whether it had to move. With
    // 5/2024 as the earliest, 3/2024 becomes 5/2024 and gives true, while 6/2024 stays and gives
    // false.
    return std::exchange(period, std::max(period, earliest)) < earliest;
}

} // namespace

EntryDefaults EntryDefaults::of(Books& books, const Buffer& buffer)
{
    const Dod company = books.dod.row();
    const QDate today = books.station.datum;
    const bool received = buffer.isSuppliers();
    EntryDefaults defaults{today, company.duzp_fa ? today : QDate(), received ? company.dobdd : company.dobdo,
                           received ? company.def_df : company.def_of, received ? company.def_ddn : company.def_ddp};
    // This may find a withdrawn type. newInvoice looks the code up among the offered types and
    // takes the first of those when it is not there.
    if (defaults.def_drufa.isEmpty())
        defaults.def_drufa = books.drufakt.find(Drufakt::Smefa == buffer.side).value_or(Drufakt{}).drufa;
    if (defaults.def_dddfa.isEmpty())
        defaults.def_dddfa = books.dandok.find(Dandok::Smedd == (received ? "N" : "P")).value_or(Dandok{}).drudd;
    return defaults;
}

EntryDefaults EntryDefaults::after(const Fakturyr& row)
{
    return {row.prifa, row.duzpfa, row.obdfa, row.drufa, row.dddfa};
}

BufferedInvoice newInvoice(Books& books, const Buffer& buffer, const EntryDefaults& defaults)
{
    Fakturyr row{.obdfa = defaults.def_obdfa,
                 .prifa = defaults.def_prifa,
                 .duzpfa = defaults.def_duzpfa,
                 .dddfa = defaults.def_dddfa,
                 .ddobdfa = defaults.def_obdfa};
    // Needs prifa, which is set above, and may replace the VAT period given there.
    proposeVatPeriod(books, buffer, row);
    const auto types = offeredTypes(books, buffer.side);
    if (!types.empty()) {
        const auto usual = std::ranges::find(types, defaults.def_drufa, &Drufakt::drufa);
        takeType(row, usual != types.end() ? *usual : types.front());
    }
    return {row};
}

std::vector<Drufakt> offeredTypes(Books& books, const QString& side)
{
    return books.drufakt.where(Drufakt::Smefa == side && !Drufakt::Zrusena).orderBy(Drufakt::Drufa).rows();
}

void takeType(Fakturyr& row, const Drufakt& type)
{
    row.drufa = type.drufa;
    row.nazdfa = type.nazfa;
    row.smefa = type.smefa;
    row.zalohova = type.zalohova;
    // An account that the row already has is kept.
    if (row.zalohova && row.anufa == 0)
        row.anufa = type.uctfa;
    // A saved invoice keeps its currency, rate and amounts when its type is changed.
    if (row.recno != 0)
        return;
    row.cizmfa = type.cizmfa;
    if (!type.cizmfa) {
        row.menafa.clear();
        row.kursfa = row.casmfa = 0;
    } else if (!type.menafa.isEmpty()) {
        // A foreign type that names no currency leaves the one in the row.
        row.menafa = type.menafa;
    }
}

void takePartner(Fakturyr& row, const Afm& partner)
{
    row.cfmfa = partner.fcis;
    row.icofa = partner.fico;
    row.ad1fa = rtrim(partner.fna1.left(Fakturyr::Ad1fa.field().width));
    row.uctfa = partner.fuct;
    row.spefa = partner.fspe;
}

void proposeDueDate(Books& books, Fakturyr& row, QDate from)
{
    if (row.datfa.isValid())
        return;
    // An unknown partner and one with 0 days both get the usual 14: from 1 March the due date is
    // 15 March.
    const int days = masterdata::findPartner(books, row.cfmfa).value_or(Afm{}).fspl;
    row.datfa = from.addDays(days != 0 ? days : usualDueDays);
}

void proposeVatPeriod(Books& books, const Buffer& buffer, Fakturyr& row)
{
    const Dod company = books.dod.row();
    // The days are added before the period is taken: receipt on 28 January with 5 days gives 2
    // February, and so February.
    if (buffer.isSuppliers() && company.df_ddobd)
        row.ddobdfa = obdobi(row.prifa.addDays(company.df_ddobdp));
}

bool isTypedInCrowns(Books& books, const Buffer& buffer)
{
    return !buffer.isSuppliers() && books.dod.row().dozkc;
}

void convertAmount(Books& books, const Buffer& buffer, BufferedInvoice& invoice)
{
    Fakturyr& row = invoice.row;
    if (!row.cizmfa)
        return;
    // Units are looked up again only for another currency. Otherwise each recalculation uses the
    // units of the first, even if the list has changed meanwhile.
    if (!invoice.units || invoice.unitsOf != row.menafa) {
        invoice.units = unitsShownFor(books, row.menafa);
        invoice.unitsOf = row.menafa;
    }
    if (isTypedInCrowns(books, buffer))
        row.casmfa = convertedUnder(">" + row.menafa, row.casfa, row.kursfa, *invoice.units);
    else
        row.casfa = convertedUnder(row.menafa, row.casmfa, row.kursfa, *invoice.units);
}

bool postsAmount(const Buffer& buffer, const BufferedInvoice& invoice)
{
    const PostingLine own = invoice.lines.empty() ? PostingLine{} : invoice.lines.front();
    const Decimal& amount = invoice.row.casfa;
    // The side decides the sign: a supplier invoice of 1210 needs 1210 on dal, a customer invoice
    // the same on md. Without lines the posted amount is zero, so only an invoice of amount 0
    // passes.
    return amount.isZero() || amount == (buffer.isSuppliers() ? own.dal - own.md : own.md - own.dal);
}

PrePosting proposedLines(Books& books, const Fakturyr& row)
{
    return prePostInvoice(books, convertRow<Faktury>(row), row.zakfa);
}

RaisedPeriods raisePeriods(Books& books, const Buffer& buffer, Fakturyr& row)
{
    const Dod company = books.dod.row();
    const bool storing = raise(row.obdfa, obdfakt(books, buffer, row.drufa));
    const Period supplied = company.duzp_fa && company.df_ddobd ? obdobi(row.duzpfa) : Period();
    // Uses obdfa as raised above. If that is now 5/2024 and the supply counts in 6/2024, the VAT
    // period becomes at least 6/2024.
    const bool vat = raise(row.ddobdfa, std::max(row.obdfa, supplied));
    // Customer invoices deduct nothing.
    return {storing, vat && buffer.isSuppliers()};
}

} // namespace obrix::invoices
