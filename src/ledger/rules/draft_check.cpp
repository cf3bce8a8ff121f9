/*
 * Checks a draft's lines and header before anything is stored. faultyPart() finds the first wrong
 * box of a line, faultOf() words it, and checkDocument() runs this over the lines and adds the
 * balance of the whole. The `require` functions throw a Refusal, while checkDocument() returns the
 * fault so that the caller can also learn where it is. kontrdok() applies the same line check to
 * the work table, but marks the lines instead of stopping at the first.
 */
#include "ledger/rules/draft_check.h"

#include "ledger/rules/document_store.h"
#include "masterdata/rules/centres.h"
#include "masterdata/rules/jobs.h"

#include <QHash>

namespace obrix::ledger {

namespace {

using Part = posting::AllocationFault::Part;

constexpr int firstOffBalanceAccount = 700;

std::optional<Part> faultyPart(Books& books, const Doklad1& line, bool offBalance)
{
    // The division cuts the account down to its leading digits: if `cfksu` were 1000, account
    // 701200 would give 701 and pass, 699999 would give 699 and fail.
    if (offBalance && line.ucet / books.station.cfksu < firstOffBalanceAccount)
        return Part::Account;
    if (const auto fault = posting::checkAllocation(books, {line.ucet, line.str, line.zak}))
        return fault->part;
    // For a known account checkAllocation() has already decided. For an unknown one, the centre
    // and job are looked up here only if filled in.
    if (posting::dimensionsOf(books, line.ucet).isKnown)
        return std::nullopt;
    if (line.str != 0 && !masterdata::findCentre(books, line.str))
        return Part::Centre;
    if (!line.zak.isEmpty() && !masterdata::findJob(books, line.zak))
        return Part::Job;
    return std::nullopt;
}

} // namespace

std::optional<posting::AllocationFault> faultOf(Books& books, const Doklad1& line, bool offBalance)
{
    const auto part = hasAmount(line) ? faultyPart(books, line, offBalance) : std::nullopt;
    if (!part)
        return std::nullopt;
    // A blank box is reported as missing and a filled one as wrong, so the message depends on the
    // line's content and not just on the faulty part.
    const char* centre = line.str == 0 ? "Chybí středisko !" : "Chybné středisko !";
    const char* job = line.zak.isEmpty() ? "Chybí zakázka !" : "Chybná zakázka !";
    return posting::AllocationFault{*part, part == Part::Account  ? "Chybný účet !"
                                           : part == Part::Centre ? centre
                                                                  : job};
}

std::optional<DocumentFault> checkDocument(Books& books, const std::vector<Doklad1>& lines, bool offBalance)
{
    Decimal difference;
    for (const Doklad1& line : lines) {
        if (const auto fault = faultOf(books, line, offBalance))
            return DocumentFault{Refusal(fault->message, Refusal::Style::Stop), {line.recno, fault->part}};
        difference += line.md - line.dal;
    }
    if (!offBalance && !difference.isZero())
        return DocumentFault{Refusal(unbalancedDocument)};
    return std::nullopt;
}

void requireItems(const std::vector<Doklad1>& lines)
{
    // An empty list is refused too, since none_of() is true for it.
    if (std::ranges::none_of(lines, hasAmount))
        throw Refusal(noItems);
}

void requireSignatures(const Idoklady& header, const QString& refusal)
{
    if (header.zauct == 0 || header.odpoved == 0)
        throw Refusal(refusal);
}

void requirePeriodInYear(const Station& station, Period period)
{
    if (period < station.urok1 || period > station.urok2)
        throw Refusal("Zadejte období od " + station.urok1.toString() + " do " + station.urok2.toString() + ".");
}

void requireStorableHeader(const Station& station, const Idoklady& header)
{
    // The period is tested first, so its message wins when the signatures are missing as well.
    requirePeriodInYear(station, header.obdobi);
    requireSignatures(header);
}

bool kontrdok(Books& books, WorkTables& work)
{
    const bool offBalance = isOffBalance(books, lastKind(books, work.mode));
    Decimal difference;
    QHash<QString, Decimal> byText;
    // Two passes are needed: a text's balance is known only after its last line, and the marking
    // below depends on it.
    work.lines.all().forEach([&](const Doklad1& line) {
        difference += line.md - line.dal;
        byText[line.pozn] += line.md - line.dal;
    });
    const bool differs = !difference.isZero() && !offBalance;
    work.lines.all().edit([&](Doklad1& line) {
        // With "rent" at MD 100 and DAL 100 and "fuel" at MD 50, only "fuel" is marked. The
        // balances by text add up to the total difference, so when the sides differ at least one
        // line is marked and the result is false. Marks from an earlier check are overwritten on
        // each line.
        line.chyba = faultOf(books, line, offBalance) || (differs && hasAmount(line) && !byText[line.pozn].isZero());
    });
    return !work.lines.where(Doklad1::Chyba).exists();
}

} // namespace obrix::ledger
