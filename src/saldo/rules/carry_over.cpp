#include "saldo/rules/carry_over.h"

#include "masterdata/rules/previous_years.h"
#include "posting/rules/carried_payments.h"

#include <map>

namespace obrix::saldo {

namespace {

bool inScope(CarryScope scope, const Faktury& invoice)
{
    if (scope == CarryScope::Customers)
        return invoice.smefa != "D";
    if (scope == CarryScope::Suppliers)
        return invoice.smefa == "D";
    return true;
}

/// What the previous year still has open of the invoices of its own periods, the credit notes awaiting their
/// confirmation, and those that a return of this year declares.
bool isCandidate(const Station& station, CarryScope scope, const Faktury& invoice)
{
    if (!inScope(scope, invoice) || invoice.obdfa >= station.urok1)
        return false;
    if (!invoice.zrufa && !invoice.zbyfa.isZero())
        return true;
    if (invoice.ddpriz >= 1 && invoice.ddobdfa >= station.urok1)
        return true;
    const bool customers = scope != CarryScope::Suppliers;
    return customers && invoice.smefa != "D" && invoice.casfa < 0 &&
           (invoice.dobropis == 1 || (invoice.dobropis == 2 && invoice.ddobdfa >= station.urok1));
}

bool differ(const Faktury& carried, const Faktury& before)
{
    if (!carried.cizmfa && !before.cizmfa)
        return carried.zbyfar != before.zbyfa;
    return carried.zbyfar != before.zbyfa || carried.zbyfarm != before.zbyfam;
}

QString lineOf(const Faktury& invoice)
{
    return invoice.obdfa.toString() + " " + invoice.drufa + "-" + QString::number(invoice.sbofa).leftJustified(8) +
           invoice.zbyfa.toString(2).rightJustified(14) + " " + invoice.ad1fa + "\r";
}

QString section(const QString& heading, const std::vector<const Faktury*>& invoices)
{
    QString text = heading + "\r";
    if (invoices.empty())
        return text + "nenalezeny\r";
    for (const Faktury* invoice : invoices)
        text += lineOf(*invoice);
    return text;
}

/// Whether the pairing log holds a row of the invoice: by its ID, or by its type, period and number where an older
/// layout left it without one.
bool pairedThisYear(Books& books, const Faktury& invoice)
{
    if (!invoice.id.isEmpty())
        return books.plafa.where(Plafa::Zidfa == invoice.id).exists();
    return books.plafa
        .where(Plafa::Zidfa == "" && Plafa::Zsmefa == invoice.smefa && Plafa::Zdrufa == invoice.drufa &&
               Plafa::Zobdfa == invoice.obdfa && Plafa::Zsbofa == invoice.sbofa)
        .exists();
}

/// The compared invoices, read again: those with an ID by their IDs and periods, in one query, and those that an older
/// layout left without one at their places.
class Compared {
public:
    Compared(Books& books, const CarryOver& found) : books_(books)
    {
        std::vector<QString> ids;
        for (const auto& [carried, before] : found.changed)
            if (!carried.id.isEmpty())
                ids.push_back(carried.id);
        for (const Faktury& invoice : found.settled)
            if (!invoice.id.isEmpty())
                ids.push_back(invoice.id);
        if (!ids.empty())
            for (const Faktury& row : books.faktury.where(oneOf(Faktury::Id, ids)).rows())
                byId_.emplace(std::pair(row.id, row.obdfa), row.recno);
    }

    /// Where the compared invoice is now; none when it is gone or the row at its place is another one now.
    std::optional<RecordNumber> place(const Faktury& compared) const
    {
        if (!compared.id.isEmpty()) {
            const auto found = byId_.find(std::pair(compared.id, compared.obdfa));
            return found == byId_.end() ? std::nullopt : std::optional(found->second);
        }
        const Faktury now = books_.faktury.read(compared.recno);
        if (now.deleted || !now.id.isEmpty() || now.obdfa != compared.obdfa || now.drufa != compared.drufa ||
            now.sbofa != compared.sbofa)
            return std::nullopt;
        return now.recno;
    }

private:
    Books& books_;
    /// The first of the register's rows of each ID and period.
    std::map<std::pair<QString, Period>, RecordNumber> byId_;
};

} // namespace

QString CarryOver::summary() const
{
    std::vector<const Faktury*> adding, settling, changing;
    for (const Faktury& invoice : added)
        adding.push_back(&invoice);
    for (const Faktury& invoice : settled)
        settling.push_back(&invoice);
    for (const auto& [carried, before] : changed)
        changing.push_back(&carried);
    return section("Nové faktury (budou přidány do účetnictví nového roku):", adding) + "\r" +
           section("Uhrazené faktury (budou vyřazeny z účetnictví nového roku):", settling) + "\r" +
           section("Změněné faktury (budou opraveny v účetnictví nového roku):", changing);
}

CarryOver compareCarriedInvoices(Books& books, Books& previous, CarryScope scope)
{
    // This register compared with itself would take off again what this year has settled.
    if (masterdata::isThisYearsFolder(books.station, previous.folder))
        throw Refusal(masterdata::thisYearsFolderText(books.station, previous.folder), Refusal::Style::Stop);
    // Nor may a register of an older or a later year settle and replace the invoices carried here.
    masterdata::requireLastYear(books, previous);
    const Station& station = books.station;
    // What last year's folder paired with payments that came over open is owed here again, as the year transfer left
    // it, and so is what its write-offs, revaluations, returns to the saldo and offsets changed in this year's periods,
    // whose saldo lines stayed there; what its own payments took in this year's periods is settled here by their lines:
    // last year's register counts as at its year's end.
    const posting::CarriedPayments carriedPayments(books, previous);
    const posting::PairedHereByLastYear pairedHere(books);
    const auto owedHere = [&](const Plafa& pairing) {
        return carriedPayments.cameOver(pairing) ||
               ((pairing.zplatba == "U" || pairing.zplatba == "Z") && pairing.zobd >= station.urok1);
    };
    const std::vector<Plafa> log = previous.plafa.exists() ? previous.plafa.all().rows() : std::vector<Plafa>();
    const TakenFromInvoices taken(log,
                                  [&](const Plafa& pairing) { return owedHere(pairing) || pairedHere.took(pairing); });
    const TakenFromInvoices owedAgain(log, owedHere);
    std::vector<Faktury> candidates;
    // What each candidate owes here as it comes, before this year's own pairings.
    std::vector<Faktury> owing;
    previous.faktury.all().forEach([&](const Faktury& read) {
        const Faktury invoice = taken.atYearEnd(read);
        // One that last year has open now is compared as at its year's end too, as the year transfer brings it: a
        // return to the saldo in this year's periods leaves it settled here, for this year to return it again.
        if (isCandidate(station, scope, invoice) || isCandidate(station, scope, read)) {
            candidates.push_back(invoice);
            owing.push_back(owedAgain.atYearEnd(read));
        }
    });
    std::vector<Faktury> carried;
    books.faktury.where(Faktury::Obdfa < station.urok1).forEach([&](const Faktury& invoice) {
        if (inScope(scope, invoice))
            carried.push_back(invoice);
    });

    CarryOver found;
    std::vector<bool> paired(carried.size());
    for (std::size_t each = 0; each < candidates.size(); ++each) {
        const Faktury& candidate = candidates[each];
        std::size_t at = 0;
        while (at < carried.size() && (paired[at] || carried[at].obdfa != candidate.obdfa ||
                                       carried[at].drufa != candidate.drufa || carried[at].sbofa != candidate.sbofa))
            ++at;
        if (at == carried.size()) {
            // It opens the year as it stood at the year's end, and owes no more what last year's payments settle here
            // by their lines.
            Faktury adding = owing[each];
            adding.zbyfar = candidate.zbyfa;
            adding.zbyfarm = candidate.zbyfam;
            found.added.push_back(adding);
            continue;
        }
        paired[at] = true;
        if (differ(carried[at], candidate))
            found.changed.emplace_back(carried[at], candidate);
    }
    for (std::size_t at = 0; at < carried.size(); ++at) {
        if (paired[at])
            continue;
        // What this year has paired with it stays: the old year is taken as having left nothing open.
        if (pairedThisYear(books, carried[at])) {
            Faktury nothing = carried[at];
            nothing.zbyfa = nothing.zbyfam = Decimal();
            if (differ(carried[at], nothing))
                found.changed.emplace_back(carried[at], nothing);
        } else {
            found.settled.push_back(carried[at]);
        }
    }
    return found;
}

void updateCarriedInvoices(Books& books, const CarryOver& found)
{
    const Period firstPeriod = books.station.urok1;
    books.transaction([&] {
        // The places hold still until the new invoices go in before this year's own.
        const Compared compared(books, found);
        for (const auto& [carried, before] : found.changed) {
            const auto place = compared.place(carried);
            if (!place)
                continue;
            books.faktury.edit(*place, [&](Faktury& row) {
                const Decimal settledHere = row.zbyfar - row.zbyfa;
                if (before.cizmfa) {
                    const Decimal currencySettledHere = row.zbyfarm - row.zbyfam;
                    row.cizmfa = before.cizmfa;
                    row.menafa = before.menafa;
                    row.casmfa = before.casmfa;
                    row.zalmfa = before.zalmfa;
                    row.kursfa = before.kursfa;
                    // The remainder comes at the rate that last year left it at.
                    row.zbykfa = before.zbykfa;
                    row.zbyfa = before.zbyfa - settledHere;
                    row.zbyfam = before.zbyfam - currencySettledHere;
                    row.zrufa = row.zbyfa.isZero() && row.zbyfam.isZero();
                } else {
                    row.zbyfa = before.zbyfa - settledHere;
                    row.zbyfam = row.cizmfa ? row.zbyfam : row.zbyfa;
                    row.zrufa = row.zbyfa.isZero();
                }
                row.zbyfar = before.zbyfa;
                row.zbyfarm = before.zbyfam;
            });
        }
        for (const Faktury& invoice : found.settled)
            if (const auto place = compared.place(invoice))
                books.faktury.remove(*place);
        // The new invoices go in the previous year's order, each after the one before it and ahead of this year's own.
        const auto ownYear = books.faktury.where(Faktury::Obdfa >= firstPeriod).first();
        RecordNumber before = ownYear ? ownYear->recno : 0;
        for (Faktury invoice : found.added) {
            invoice.recno = 0;
            invoice.zucfa = true;
            // Last year's offsets not yet posted stay there: here the mark would keep the invoice out of every offset.
            invoice.zapocet = 0;
            invoice.z_castka = Decimal();
            if (before != 0)
                before = books.faktury.insertBefore(before, invoice).recno + 1;
            else
                books.faktury.append(invoice);
        }
    });
}

} // namespace obrix::saldo
