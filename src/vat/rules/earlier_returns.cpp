/*
 * Fills the lines of three older VAT returns and computes their totals. dp_2004 and dp_2003 look
 * up the kind of each row, add its amounts to the lines that the kind names or to a default line,
 * round the lines and then call prepocet. Rounding comes first so that the totals agree with the
 * whole amounts shown on the lines. The oldest sheet has no placement step: prepdph works on the
 * lines it already holds. The totals are assigned, not accumulated, so they can be computed again
 * after a line changes.
 */
#include "vat/rules/earlier_returns.h"

#include "vat/rules/kinds.h"

namespace obrix::vat {
namespace {

enum class Rate { None, Reduced, Standard };

bool among(int line, std::initializer_list<int> lines)
{
    return std::ranges::find(lines, line) != lines.end();
}

// The first amount for a line creates it, even when that amount is zero, and the line is then
// among the printed values.
void add(std::map<int, Decimal>& column, int line, const Decimal& value)
{
    column[line] += value;
}

// Rounds the sum of a line, not its single rows: two rows of 0.4 make 0.8 and so 1, where rounding
// each row would give 0.
void roundAll(std::map<int, Decimal>& column)
{
    for (auto& [line, value] : column)
        value = value.round(0);
}

// A line that is absent counts as zero and is not created by the lookup.
Decimal sumOf(const std::map<int, Decimal>& column, std::initializer_list<int> lines)
{
    Decimal sum;
    for (const int line : lines)
        if (const auto found = column.find(line); found != column.end())
            sum += found->second;
    return sum;
}

void name(std::map<QString, Value>& values, const std::map<int, Decimal>& column, const char* suffix)
{
    for (const auto& [line, value] : column)
        values["r" + QString::number(line) + suffix] = value;
}

// Rates 3 and 4 are compared only when they are set. Without that check a row at rate 0 would
// match an unset rate and be taken for a taxed one.
Rate rate13(const Station& station, int saz)
{
    if (saz == station.cfsd1 || (station.cfsd3 != 0 && saz == station.cfsd3))
        return Rate::Reduced;
    if (saz == station.cfsd2 || (station.cfsd4 != 0 && saz == station.cfsd4))
        return Rate::Standard;
    return Rate::None;
}

// The deduction goes to the line named by the kind if that line is valid for the rate, else to 315
// or 310. At the reduced rate, rad1o 345 is used as it stands, while 320 belongs to the standard
// rate and falls back to 315. Rows without a known rate are left out.
void placePurchase13(Return13& made, const Dane& row, const Dandok& kind, Rate rate)
{
    if (rate == Rate::None)
        return;
    const bool reduced = rate == Rate::Reduced;
    const int named = reduced ? kind.rad1o : kind.rad2o;
    const int deduction = reduced ? (among(named, {325, 335, 345, 355, 360, 365}) ? named : 315)
                                  : (among(named, {320, 330, 340, 350, 360, 365}) ? named : 310);
    add(made.base, deduction, row.cas);
    // The kind decides between the reduced and the full deduction; the base goes to the same line
    // either way.
    add(kind.kratit ? made.reduced : made.tax, deduction, row.dan);

    const int output = reduced ? kind.rad1p : kind.rad2p;
    if (reduced ? among(output, {225, 235, 245, 250, 255, 265, 275})
                : among(output, {220, 230, 240, 250, 255, 260, 270})) {
        add(made.base, output, row.cas);
        add(made.tax, output, row.dan);
    }
}

void placeSale13(Return13& made, const Dane& row, const Dandok& kind, Rate rate)
{
    // These lines repeat the base for the coefficient section, in addition to the line on which
    // the supply itself stands.
    const auto sectionV = [&](int line) {
        if (among(line, {520, 530, 540}))
            add(made.amount, line, row.cas);
    };
    // A supply without a known rate has no default line: unless rad0p is one of these five, its
    // base reaches no supply line.
    if (rate == Rate::None) {
        if (among(kind.rad0p, {410, 420, 425, 430, 440}))
            add(made.amount, kind.rad0p, row.cas);
        sectionV(kind.rad0o);
        return;
    }
    // Taxed supplies go to 215 or 210 whatever output line the kind names.
    const int line = rate == Rate::Reduced ? 215 : 210;
    add(made.base, line, row.cas);
    add(made.tax, line, row.dan);
    sectionV(rate == Rate::Reduced ? kind.rad1o : kind.rad2o);
}

// These lists define the totals in prepocet. A line missing here would still be printed but would
// not count in the result.
constexpr std::initializer_list<int> deductionLines{310, 315, 320, 325, 330, 335, 340, 345, 350, 355, 360, 365, 370};
constexpr std::initializer_list<int> outputLines{210, 215, 220, 225, 230, 235, 240, 245, 250, 255, 260, 265, 270, 275};

} // namespace

// The month is tried first, then the quarter, and the text is the last resort. March 2011 alone
// gives napm 3 and napr 2011; with the text, the three numbers stay 0.
PeriodHeading PeriodHeading::of(const TaxPeriod& range)
{
    if (range.from == range.to)
        return {.napm = range.from.month(), .napr = range.from.year()};
    if (const int quarter = range.quarter())
        return {.napq = quarter, .napr = range.from.year()};
    const auto shown = [](Period period) {
        return QString::number(period.year()) + "/" + QString::number(period.month()).rightJustified(2, u'0');
    };
    return {.napo = "za období: " + shown(range.from) + " - " + shown(range.to)};
}

// Reads an absent line as zero without creating it, so a mere lookup adds nothing to the printed
// values.
Decimal Return13::at(const std::map<int, Decimal>& column, int line) const
{
    const auto found = column.find(line);
    return found == column.end() ? Decimal() : found->second;
}

// The order matters: 550 needs 380, 750 needs 390 and 550, and the result needs 730 and 750.
void Return13::prepocet()
{
    amount[380] = sumOf(reduced, deductionLines);
    amount[390] = sumOf(tax, deductionLines);
    amount[550] = (amount[380] * koef_z).round(0);
    amount[730] = sumOf(tax, outputLines) - at(amount, 600) + at(amount, 710);
    amount[750] = amount[390] + amount[550] + at(amount, 560) + at(amount, 570) + at(amount, 580);
    const Decimal difference = amount[730] - amount[750];
    // A supplementary return states one signed difference instead of separate lines for tax due
    // and excess deduction.
    if (dp_druh == ReturnKind::Supplementary) {
        amount[780] = difference;
        return;
    }
    amount[753] = difference > Decimal() ? difference : Decimal();
    amount[754] = difference > Decimal() ? Decimal() : -difference;
}

// The layout counts the choices from 1, so a regular return prints dp_druh 1 and a supplementary
// one 3.
std::map<QString, Value> Return13::printed() const
{
    std::map<QString, Value> values{{"koef_z", koef_z},
                                    {"koef_v", koef_v},
                                    {"dp_platce", int(dp_platce) + 1},
                                    {"dp_druh", int(dp_druh) + 1},
                                    {"dp_dat", dp_dat},
                                    {"dp_sestavil", dp_sestavil},
                                    {"dp_telefon", dp_telefon},
                                    {"r001", r001},
                                    {"napm", period.napm},
                                    {"napq", period.napq},
                                    {"napr", period.napr},
                                    {"napo", period.napo}};
    name(values, base, "z");
    name(values, tax, "d");
    name(values, reduced, "k");
    name(values, amount, "");
    return values;
}

Return13 dp_2004(Books& books, const std::vector<Dane>& rows, const TaxPeriod& range, ReturnKind returnKind)
{
    const Dod company = books.dod.row();
    // A coefficient of zero in the company record is read as not set and becomes 1, which leaves
    // the reduced deduction uncut.
    Return13 made{.dp_druh = returnKind,
                  .koef_z = company.dph_kz.isZero() ? Decimal(1) : company.dph_kz,
                  .dp_dat = books.station.datum,
                  .dp_sestavil = books.station.uz_jmeno,
                  .dp_telefon = company.dtlf,
                  .period = PeriodHeading::of(range)};
    const Kinds kinds(books);
    for (const Dane& row : rows) {
        const Dandok* found = kinds.find(row.drd);
        const Dandok kind = found ? *found : Dandok{};
        if (kind.nepriznat)
            continue;
        const Rate rate = rate13(books.station, row.saz);
        // The test of found matters: a purchase row of an unknown kind goes to the supplies too.
        row.np == "N" && found ? placePurchase13(made, row, kind, rate) : placeSale13(made, row, kind, rate);
    }
    roundAll(made.base);
    roundAll(made.tax);
    roundAll(made.reduced);
    roundAll(made.amount);
    // Built from rounded lines: bases of 100.4 and 200.4 give 100 + 200 = 300, as the form shows
    // them, and not 301.
    made.amount[510] =
        made.at(made.base, 210) + made.at(made.base, 215) + sumOf(made.amount, {410, 420, 425, 430, 440});
    made.prepocet();
    return made;
}

Decimal Return03::at(const std::map<int, Decimal>& column, int line) const
{
    const auto found = column.find(line);
    return found == column.end() ? Decimal() : found->second;
}

// The subtotals and the coefficient come first, because 360, 651 and 652 build on them.
void Return03::prepocet()
{
    tax[210] = at(tax, 201) + at(tax, 204);
    tax[310] = sumOf(tax, {301, 302, 303, 304, 305});
    tax[340] = sumOf(tax, {331, 332, 333, 334, 335});
    const Decimal numerator = sumOf(base, {410, 420, 430, 444, 445});
    const Decimal denominator = at(base, 400) + numerator;
    // Without any supplies there is nothing to divide by, and the deduction stays whole.
    r360k = Decimal(1);
    if (!denominator.isZero()) {
        r360k = divide(numerator, denominator, 4);
        // A coefficient below 0.05 drops to 0 and one above 0.95 rises to 1; exactly 0.05 and 0.95
        // stay as they are.
        if (r360k < 0.05_d)
            r360k = Decimal(0);
        else if (r360k > 0.95_d)
            r360k = Decimal(1);
    }
    tax[360] = (tax[340] * r360k).round(0);
    tax[651] = tax[210] + tax[310] + tax[360] + at(tax, 450);
    // Lines 534 and 535 carry the refunded tax negated, so adding them takes it off the output tax.
    tax[652] = sumOf(tax, {444, 445, 451, 534, 535});
    const Decimal difference = tax[652] - tax[651];
    if (dp_druh == ReturnKind::Supplementary) {
        // Each branch clears the result lines of the other, so computing again after a change of
        // dp_druh leaves no old result behind.
        tax[780] = difference;
        tax[753] = tax[754] = Decimal();
        return;
    }
    tax[753] = difference > Decimal() ? difference : Decimal();
    tax[754] = difference > Decimal() ? Decimal() : -difference;
    tax[780] = Decimal();
}

std::map<QString, Value> Return03::printed() const
{
    std::map<QString, Value> values{
        {"r360k", r360k},     {"dp_druh", int(dp_druh) + 1}, {"dp_dat", dp_dat},    {"dp_eu", dp_eu},
        {"r001", r001},       {"napm", period.napm},         {"napq", period.napq}, {"napr", period.napr},
        {"napo", period.napo}};
    name(values, base, "");
    name(values, tax, "d");
    return values;
}

Return03 dp_2003(Books& books, const std::vector<Dane>& rows, bool hadRows, const TaxPeriod& range,
                 ReturnKind returnKind)
{
    Return03 made{.dp_druh = returnKind, .dp_dat = books.station.datum, .period = PeriodHeading::of(range)};
    // The mark is for a collection that was empty from the start. If rows existed but were all
    // kept off the return, r001 stays blank. prepocet still runs, so that the computed lines exist
    // as zeros.
    if (!hadRows) {
        made.r001 = "X";
        made.prepocet();
        return made;
    }
    const Station& station = books.station;
    const Kinds kinds(books);
    for (const Dane& row : rows) {
        const Dandok* found = kinds.find(row.drd);
        const Dandok kind = found ? *found : Dandok{};
        if (kind.nepriznat)
            continue;
        // This return knows two rates besides zero; rows at another rate are left out.
        if (row.saz != 0 && row.saz != station.cfsd1 && row.saz != station.cfsd2)
            continue;
        const Rate rate = row.saz == 0 ? Rate::None : row.saz == station.cfsd1 ? Rate::Reduced : Rate::Standard;
        const QString code = (rate == Rate::None      ? kind.rad0
                              : rate == Rate::Reduced ? kind.rad1
                                                      : kind.rad2)
                                 .trimmed()
                                 .toUpper();
        const auto both = [&](int line, int sign = 1) {
            add(made.base, line, row.cas * Decimal(sign));
            add(made.tax, line, row.dan * Decimal(sign));
        };
        const auto taxOnly = [&](int line) { add(made.tax, line, row.dan); };
        const auto is = [&](std::initializer_list<const char*> codes) {
            return std::ranges::any_of(codes, [&](const char* one) { return code == one; });
        };
        // Text that is not a number gives 0, so the number is used only after the code has matched
        // one of the lists below.
        const int number = code.toInt();
        if (row.np == "N" && found) {
            if (rate == Rate::None)
                continue;
            const bool reduced = rate == Rate::Reduced;
            // The two lists differ by rate. Code 302 is an own line at the reduced rate, but at
            // the standard rate it matches nothing and the row goes to 335.
            const bool ownLine = reduced ? is({"201", "202", "203", "302", "304", "322", "324", "332"})
                                         : is({"201", "202", "203", "303", "305", "323", "325", "333"});
            if (ownLine)
                both(number);
            else if (is({"204", "301", "321", "331", "450"}))
                taxOnly(number);
            else
                both(reduced ? 334 : 335);
        } else if (rate == Rate::None) {
            // An untaxed supply with another code is placed nowhere; there is no default line as
            // for the taxed ones.
            if (is({"400", "410", "411", "420", "430"}))
                add(made.base, number, row.cas);
        } else if (code == "451") {
            taxOnly(451);
        } else if (code == (rate == Rate::Reduced ? "534" : "535")) {
            both(number, -1);
        } else {
            // The default for taxed supplies, which also takes rows of unknown kinds, purchases
            // included.
            both(rate == Rate::Reduced ? 444 : 445);
        }
    }
    roundAll(made.base);
    roundAll(made.tax);
    made.prepocet();
    return made;
}

Decimal OldestSheet::at(const QString& line) const
{
    const auto found = lines.find(line);
    return found == lines.end() ? Decimal() : found->second;
}

void OldestSheet::prepdph()
{
    const auto sum = [&](std::initializer_list<const char*> names) {
        Decimal total;
        for (const char* one : names)
            total += at(one);
        return total;
    };
    const Decimal deduction = sum({"2", "11", "16", "17", "18", "19"});
    const Decimal supplies = sum({"31", "32", "33", "34", "35", "36"});
    Decimal line20 = deduction;
    rkoef = Decimal();
    if (!supplies.isZero()) {
        rkoef = divide(sum({"32", "33", "34", "35", "36"}) * Decimal(100), supplies, 2);
        // A coefficient above 95 leaves the deduction whole, and one of 5 or less removes it. A
        // negative deduction is never scaled. Without supplies rkoef is 0, yet the deduction stays
        // whole, because both tests lie inside the check for supplies.
        if (rkoef >= Decimal(5) && rkoef <= Decimal(95) && line20 > Decimal())
            line20 = divide(line20 * rkoef, Decimal(100), 0);
        if (rkoef <= Decimal(5) && line20 > Decimal())
            line20 = Decimal();
    }
    tkoef = divide(rkoef, Decimal(100), 4);
    lines["20"] = line20;
    lines["51"] = line20 + at("41");
    lines["52"] = at("37") - at("37a") + at("38") - at("38a") + at("42");
    const Decimal difference = lines["52"] - lines["51"];
    lines["53"] = difference > Decimal() ? difference : Decimal();
    lines["54"] = difference > Decimal() ? Decimal() : -difference;
}

std::map<QString, Value> OldestSheet::printed() const
{
    std::map<QString, Value> values{{"rkoef", rkoef}, {"tkoef", tkoef}, {"rad1", rad1}};
    for (const auto& [line, value] : lines)
        values["rad" + line] = value;
    return values;
}

} // namespace obrix::vat
