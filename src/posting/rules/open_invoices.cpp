/*
 * Lists the open invoices of a side, now or as they stood at the end of a period. Without a period
 * the stored remainder and settled mark decide in the query itself. With one, the invoices up to
 * that period become candidates, what later log rows took off is added back to them through
 * CandidateIndex, and only then are the closed ones dropped.
 */
#include "posting/rules/open_invoices.h"

#include <unordered_map>

namespace obrix::posting {

namespace {

/// Finds the invoice of a pairing-log row among the candidates. The ID is tried first, since a repair may have changed
/// the type or the period since; old rows without the invoice's period match the first invoice of type and number.
class CandidateIndex {
public:
    explicit CandidateIndex(const std::vector<Faktury>& invoices)
    {
        for (std::size_t place = 0; place < invoices.size(); ++place) {
            const Faktury& invoice = invoices[place];
            if (!invoice.id.isEmpty())
                byId_.try_emplace(invoice.id, place);
            // try_emplace keeps the earliest candidate of a key, so among duplicates the order of
            // the rows read decides.
            byKey_.try_emplace(key(invoice.drufa, invoice.obdfa, invoice.sbofa), place);
            byKey_.try_emplace(key(invoice.drufa, {}, invoice.sbofa), place);
        }
    }

    std::optional<std::size_t> placeOf(const Plafa& row) const
    {
        // An ID that no candidate has falls through to the key, just as a blank one does.
        if (const auto found = byId_.find(row.zidfa); !row.zidfa.isEmpty() && found != byId_.end())
            return found->second;
        if (const auto found = byKey_.find(key(row.zdrufa, row.zobdfa, row.zsbofa)); found != byKey_.end())
            return found->second;
        return std::nullopt;
    }

private:
    static QString key(const QString& type, Period period, int number)
    {
        return QString("%1|%2|%3").arg(type.trimmed()).arg(period.number()).arg(number);
    }

    std::unordered_map<QString, std::size_t> byId_, byKey_;
};

Where<Plafa> logSideOf(const QString& side)
{
    if (side.isEmpty())
        return {};
    return side == "D" ? Plafa::Zsmefa == "D" : Plafa::Zsmefa != "D";
}

bool isOpen(const Faktury& invoice)
{
    // The same condition as in the query of openInvoices for no period; the two must stay in step.
    return !invoice.zrufa && !invoice.zbyfa.isZero();
}

} // namespace

Where<Faktury> sideOf(const QString& side)
{
    if (side.isEmpty())
        return {};
    return side == "D" ? Faktury::Smefa == "D" : Faktury::Smefa != "D";
}

std::optional<std::vector<Faktury>> openInvoices(Books& books, const QString& side, Period period)
{
    if (period.isEmpty())
        return books.faktury.where(sideOf(side) && !Faktury::Zrufa && Faktury::Zbyfa != Decimal()).rows();

    std::vector<Faktury> candidates;
    std::vector<Plafa> later;
    // Invoices and log must match: a settlement written between the two reads would be added back
    // to a remainder that it had not yet lowered.
    books.station.store.reading(books.folder, [&] {
        candidates = books.faktury.where(sideOf(side) && Faktury::Obdfa <= period).rows();
        later = books.plafa.where(logSideOf(side) && Plafa::Zobd > period).rows();
    });
    if (candidates.empty())
        return std::nullopt;

    // The index holds places in the vector, so candidates may be neither reordered nor erased
    // until the last log row is applied.
    const CandidateIndex index(candidates);
    for (const Plafa& row : later) {
        if (const auto place = index.placeOf(row)) {
            // An invoice settled by now, with 0 left, and a later row of 400 gets a remainder of
            // 400 and is open again.
            candidates[*place].zbyfa += row.zcasfa;
            candidates[*place].zrufa = false;
        }
    }
    std::erase_if(candidates, [](const Faktury& invoice) { return !isOpen(invoice); });
    return candidates;
}

} // namespace obrix::posting
