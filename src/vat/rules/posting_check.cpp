/*
 * Compares the tax on documents with the amounts posted to chosen accounts and returns what has no
 * counterpart. postedAmounts gathers the postings of the period from two tables, and unpairedTax
 * groups them by keyOf and lets each chosen document take one equal amount out of its group.
 * Documents without a match and postings left in the groups end in one sorted list.
 */
#include "vat/rules/posting_check.h"

#include "framework/values/text.h"
#include "vat/rules/tax_documents.h"

namespace obrix::vat {

namespace {

constexpr int textWidth = 20;

auto keyOf(const Pompp& row)
{
    return std::tuple(row.typ, row.druh, row.sbor);
}

std::vector<Pompp> postedAmounts(Books& books, const PostingCheck& check)
{
    std::vector<Pompp> posted;
    const auto add = [&](const auto& line, const QString& type, qint64 number) {
        const Decimal& amount = check.credit ? line.dal : line.md;
        // The digits are looked for anywhere in the text, so account 343 is also found in
        // "343100".
        if (!amount.isZero() && check.accounts.contains(QString::number(line.ucet)))
            posted.push_back({.typ = type,
                              .druh = line.ddruh,
                              .sbor = number,
                              .ucet = line.ucet,
                              .udan = amount,
                              .pozn = line.pozn.left(textWidth)});
    };
    books.hlaknif.where(check.range.covers(Hlaknif::Obdobi)).forEach([&](const Hlaknif& line) {
        add(line, line.dtyp, line.dintcis);
    });
    books.kniha.where(check.range.covers(Kniha::Obdobi)).forEach([&](const Kniha& line) {
        add(line, "ID", line.doklad);
    });
    return posted;
}

} // namespace

std::vector<Pompp> unpairedTax(Books& books, const PostingCheck& check)
{
    std::map<decltype(keyOf({})), std::vector<Pompp>> posted;
    for (const Pompp& amount : postedAmounts(books, check))
        posted[keyOf(amount)].push_back(amount);

    std::vector<Pompp> unpaired;
    for (const TaxDocument& document : taxDocumentsOf(books, check.range)) {
        const Decimal& tax = check.standardRate ? document.split.vat2 : document.split.vat1;
        // A document skipped here takes no posting out, so an amount posted under its key is still
        // reported.
        if (tax.isZero() || !check.range.contains(document.period) ||
            !check.kinds.contains(padRight(document.split.kind, 2)))
            continue;
        const Pompp row{.typ = document.type,
                        .druh = document.book,
                        .sbor = document.number,
                        .cislo = document.symbol,
                        .dan = tax,
                        .pozn = document.text.left(textWidth)};
        std::vector<Pompp>& amounts = posted[keyOf(row)];
        // The match is exact and uses up a single amount: two documents of 210 under a key with
        // one posting of 210 leave one document unpaired.
        if (const auto equal = std::ranges::find(amounts, tax, &Pompp::udan); equal != amounts.end())
            amounts.erase(equal);
        else
            unpaired.push_back(row);
    }
    // Added after the documents, so that the stable sort keeps a document ahead of the postings
    // with the same key.
    for (const auto& [key, amounts] : posted)
        unpaired.insert(unpaired.end(), amounts.begin(), amounts.end());
    // By the document's key, its codes in Czech order: a desk ČS comes between CS and D1.
    std::ranges::stable_sort(unpaired, [](const Pompp& a, const Pompp& b) {
        if (const int types = czechCompare(a.typ, b.typ); types != 0)
            return types < 0;
        if (const int kinds = czechCompare(a.druh, b.druh); kinds != 0)
            return kinds < 0;
        return a.sbor < b.sbor;
    });
    return unpaired;
}

} // namespace obrix::vat
