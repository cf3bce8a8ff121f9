/*
 * Adds the collected rows up on the lines of a VAT return and derives its totals. computeReturn
 * starts from a sheet of zeros, lets Placing put each admitted row on its lines, rounds the sums,
 * sets the coefficients and calls prepocet. That order matters: prepocet reads both the rounded
 * sums and koef_z. It assigns its results instead of adding to them, so it can run again after a
 * value has changed.
 */
#include "vat/rules/tax_return.h"

#include "posting/rules/vat_split.h"

namespace obrix::vat {

using posting::VatRate;

namespace {

// Turns a percentage into a rate class. With 14 and 20 as the main rates and zeros in cfsd3 and
// cfsd4, 14 is Reduced, 20 Standard, 0 None, and 19 gives nullopt. The tests for nonzero keep an
// unused second rate from catching the rows at 0 %.
std::optional<VatRate> rateOf(const Station& station, int percent)
{
    if (percent == station.cfsd1 || (percent != 0 && percent == station.cfsd3))
        return VatRate::Reduced;
    if (percent == station.cfsd2 || (percent != 0 && percent == station.cfsd4))
        return VatRate::Standard;
    return percent == 0 ? std::optional(VatRate::None) : std::nullopt;
}

/// Puts one collected row on its lines.
class Placing {
public:
    // Keeps references to the return, the row and the kind, so it must not outlive them;
    // computeReturn makes one per row. The rate's number serves as the index into the placements
    // and the three named lines.
    Placing(TaxReturn& taxReturn, const Dane& row, const Dandok& kind, VatRate rate)
        : sheet_(taxReturn.sheet), values_(taxReturn.values), row_(row), kind_(kind), rate_(static_cast<int>(rate))
    {}

    void asPurchase()
    {
        const char* column = kind_.kratit ? "K" : "D";
        if (const int line = lineOf(sheet_.deduction, {kind_.r9_od0, kind_.r9_od1, kind_.r9_od2})) {
            add(line, column);
            // This line lies behind the total, which sums up to the line before itself, so the
            // amount is not deducted twice through it.
            if (kind_.r9_od48)
                add(sheet_.deductionTotalLine + 1, column);
        }
        if (const int line = kind_.vyp_dph ? outputLineOf(sheet_.selfAssessed) : 0)
            add(line, "D");
    }

    void asSale()
    {
        const int line = outputLineOf(sheet_.sale);
        if (line != 0)
            add(line, "D");
        if (!sheet_.hasInsolvencyLines || (line != 1 && line != 2))
            return;
        for (const int correction : {33, 34})
            if (kind_.r9_od1 == correction || kind_.r9_od2 == correction)
                values_[valueName(correction, "D")] -= row_.dan;
    }

private:
    int lineOf(const ReturnSheet::Placements& placements, std::array<int, 3> named) const
    {
        return placements[rate_].lineFor(named[rate_], !row_.dan.isZero());
    }

    int outputLineOf(const ReturnSheet::Placements& placements) const
    {
        return lineOf(placements, {kind_.r9_pr0, kind_.r9_pr1, kind_.r9_pr2});
    }

    void add(int line, const char* taxColumn)
    {
        const QString base = line == 30   ? "R30PZ"
                             : line == 31 ? "R30DZ"
                             : line == 51 ? (kind_.r9_pr51nar ? "R51NO" : "R51BO")
                                          : valueName(line, "Z");
        values_[base] += row_.cas;
        // Indexing the map creates a missing entry. Skipping a zero tax keeps a line without a tax
        // column from gaining one.
        if (!row_.dan.isZero())
            values_[valueName(line, taxColumn)] += row_.dan;
    }

    const ReturnSheet& sheet_;
    std::map<QString, Decimal>& values_;
    const Dane& row_;
    const Dandok& kind_;
    int rate_;
};

// Seeds each named cell with zero, so that value() finds the cells that no row reaches.
std::map<QString, Decimal> blankValuesOf(const ReturnSheet& sheet)
{
    std::map<QString, Decimal> values;
    for (const auto& section : sheet.sections)
        for (const auto& item : section.items)
            for (const auto& line : item.lines)
                for (const auto& cell : line.cells)
                    if (!cell.name.isEmpty())
                        values[cell.name] = 0;
    return values;
}

} // namespace

Decimal TaxReturn::value(const QString& name) const
{
    const auto found = values.find(name);
    ensure(found != values.end(), "the sheet has that value");
    return found->second;
}

void TaxReturn::prepocet()
{
    // Gives a reference into the map; later insertions do not invalidate it.
    const auto at = [&](int line, const char* column = "D") -> Decimal& { return values[valueName(line, column)]; };
    const auto sum = [&](int first, int last, const char* column = "D") {
        Decimal total;
        for (int line = first; line <= last; ++line)
            total += at(line, column);
        return total;
    };

    const int total = sheet.deductionTotalLine, refund = sheet.refundLine;
    for (const char* column : {"D", "K"})
        at(total, column) = sum(40, total - 1, column);
    at(52) = divide(at(total, "K") * value("koef_z"), sheet.coefficientUnit, 0);
    at(refund + 1) = sum(1, sheet.lastOutputLine) - at(refund);
    at(refund + 2) = at(total) + sum(52, 53) + sum(60, refund - 1);

    const Decimal due = at(refund + 1) - at(refund + 2);
    const bool isSupplementary = dp_druh == ReturnKind::Supplementary;
    // Output tax of 6000 against deductions of 4560 leaves 1440 on the first line; a difference of
    // -300 would put 300 on the second. A supplementary return zeroes both and carries the signed
    // difference on the third.
    at(refund + 3) = !isSupplementary && due > 0 ? due : 0;
    at(refund + 4) = !isSupplementary && due < 0 ? -due : 0;
    at(refund + 5) = isSupplementary ? due : 0;
}

TaxReturn computeReturn(Books& books, const ReturnSheet& sheet, const std::vector<Dane>& rows, const TaxPeriod& range,
                        ReturnKind returnKind)
{
    TaxReturn made{.sheet = sheet,
                   .dp_druh = returnKind,
                   .values = blankValuesOf(sheet),
                   .napm = range.month(),
                   .napq = range.quarter(),
                   .napr = range.from.year(),
                   .dp_dat = books.station.datum,
                   .compiler = Compiler::of(books)};
    const Kinds kinds(books);
    for (const Dane& row : rows) {
        const Dandok* kind = kinds.find(row.drd);
        // The list gets an entry per row, so a kind may appear in it repeatedly. A kind marked
        // nepriznat is left out without a note.
        if (!kind)
            made.unknownKinds << row.drd;
        if (!kind || kind->nepriznat)
            continue;
        made.udaje_ne = false;
        if (const auto rate = rateOf(books.station, row.saz)) {
            Placing placing(made, row, *kind, *rate);
            row.np == "N" ? placing.asPurchase() : placing.asSale();
        }
    }
    // Rounds the sums, not the rows: two amounts of 0.40 make 0.80 and give 1, where rounding them
    // singly would give 0. It has to precede the coefficients, as 0.8 would turn into 1.
    for (auto& [name, amount] : made.values)
        amount = amount.round(0);

    const Decimal advance = books.dod.row().dph_kz;
    made.values["koef_z"] = advance.isZero() ? 1 : advance;
    made.values["koef_v"] = 1;
    made.prepocet();
    return made;
}

} // namespace obrix::vat
