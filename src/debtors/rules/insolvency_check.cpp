/*
 * Turns the copied text of a register page into a list of proceedings and adds what each debtor
 * owes. `parseRegisterPage` finds the heads and hands the lines after each to `readLine` by their
 * place. `matchDebtors` sums the open invoices and looks up each company number in them, and
 * `insolvencyRows` makes the result printable. A proceeding stays in the list whether or not it
 * was matched.
 */
#include "debtors/rules/insolvency_check.h"

#include <QRegularExpression>
#include <map>
#include <set>

namespace obrix::debtors {

namespace {

const QString head = "Spisová značka:";
/// The lines of a proceeding that follow its head.
constexpr int followingLines = 6;

/// `count` characters from the 1-based `position`.
QString from(const QString& line, qsizetype position, qsizetype count = -1)
{
    // Position 13 becomes index 12. A count of -1 takes the rest of the line, and a position past
    // its end gives an empty text.
    return line.mid(position - 1, count);
}

void readLine(Proceeding& found, int place, const QString& line)
{
    // The positions follow the length of each label: `IČ:` has 3 characters and one separator
    // follows, so the value starts at 5. A line without the expected label leaves its field empty.
    switch (place) {
    case 1:
        if (line.startsWith("Jméno/název:"))
            found.jmeno = from(line, 13, 40).trimmed();
        break;
    case 2:
        if (line.startsWith("IČ:"))
            found.ico = from(line, 5, 12).trimmed();
        break;
    case 3:
        if (line.startsWith("Rodné číslo")) {
            // Adding 1 turns the index into a position and a missing slash into 0. With the last
            // slash at 40, `rc` takes positions 27 to 39 and `dat_nar` starts at 41; earlier
            // slashes stay in `rc`.
            const qsizetype slash = line.lastIndexOf('/') + 1;
            if (slash > 27) {
                found.rc = from(line, 27, slash - 27).trimmed().left(20);
                found.dat_nar = from(line, slash + 1, 20).trimmed();
            }
        }
        break;
    case 4:
        if (line.startsWith("Bydliště:"))
            found.adresa = from(line, 11, 60).trimmed();
        else if (line.startsWith("Sídlo:"))
            found.adresa = from(line, 8, 60).trimmed();
        break;
    case 5:
        if (line.startsWith("Stav řízení:"))
            found.stav = from(line, 14, 20).trimmed();
        break;
    default:
        // No label is tested on the sixth line: the text starts at the third character after the
        // first colon and is at most ten characters long.
        if (const qsizetype colon = line.indexOf(':'); colon >= 0)
            found.datum = line.mid(colon + 3, 10).trimmed();
    }
}

/// A company number is its leading digits; none gives 0.
qint64 numberOf(const QString& ico)
{
    // Eighteen digits still fit a `qint64`, so the conversion cannot overflow. `00123 x` gives
    // 123, and a text that starts with a letter gives 0.
    qsizetype digits = 0;
    while (digits < ico.size() && digits < 18 && ico[digits].isDigit())
        ++digits;
    return ico.left(digits).toLongLong();
}

} // namespace

std::vector<Proceeding> parseRegisterPage(const QString& text)
{
    if (text.size() > longestRegisterText)
        throw Refusal("Text je delší než 1 000 000 znaků a nebyl zpracován.");
    // `\r\n` comes first so that a Windows line end counts as one break; as two it would add an
    // empty line and shift the places that `readLine` depends on.
    static const QRegularExpression breaks("\r\n|\r|\n");
    const QStringList lines = text.split(breaks);
    std::vector<Proceeding> found;
    // The inner loop advances the same index, so the search for the next head resumes after the
    // lines already read.
    for (qsizetype line = 0; line < lines.size(); ++line) {
        if (!lines[line].startsWith(head))
            continue;
        Proceeding& proceeding = found.emplace_back();
        proceeding.spis_zn = from(lines[line], 17, 60);
        // The lines are taken by their place after the head, whatever they hold, so a missing one shifts the rest.
        for (int place = 1; place <= followingLines && line + 1 < lines.size(); ++place)
            readLine(proceeding, place, lines[++line]);
    }
    return found;
}

std::vector<ListedProceeding> matchDebtors(Books& books, const std::vector<Proceeding>& proceedings)
{
    struct Owed {
        int pocet = 0;
        Decimal dluzi;
    };
    std::map<std::pair<qint64, qint64>, Owed> debtors;
    books.faktury.where(Faktury::Smefa == "O" && !Faktury::Zrufa).forEach([&](const Faktury& invoice) {
        Owed& owed = debtors[{invoice.cfmfa, invoice.icofa}];
        ++owed.pocet;
        owed.dluzi += invoice.zbyfa;
    });
    // Both indexes point into `debtors`, so its entries must stay in place while they are used.
    // When several entries share a number, the first in map order is kept: for partner 5 with
    // company numbers 100 and 200, that is the one with 100.
    std::map<qint64, const Owed*> byPartner, byIco;
    for (const auto& [key, owed] : debtors) {
        byPartner.try_emplace(key.first, &owed);
        byIco.try_emplace(key.second, &owed);
    }

    std::set<const Owed*> counted;
    std::vector<ListedProceeding> rows;
    for (const Proceeding& proceeding : proceedings) {
        ListedProceeding& row = rows.emplace_back(ListedProceeding{.found = proceeding});
        const qint64 ico = numberOf(proceeding.ico);
        // Without this, a proceeding with no readable number would be matched with invoices whose
        // partner or company number is 0.
        if (ico == 0)
            continue;
        const auto lookUp = [ico](const std::map<qint64, const Owed*>& index) {
            const auto found = index.find(ico);
            return found == index.end() ? nullptr : found->second;
        };
        const Owed* owed = lookUp(byPartner);
        if (!owed)
            owed = lookUp(byIco);
        if (!owed)
            continue;
        row.matched = true;
        // Two proceedings that reach the same 500 owed both show it, but just the earlier one is
        // marked, so a total over marked rows gives 500, not 1,000.
        row.first = counted.insert(owed).second;
        row.pocet = owed->pocet;
        row.dluzi = owed->dluzi;
    }
    return rows;
}

// Unmatched proceedings are among the rows too, with `matched` false and a count of 0.
Dataset insolvencyRows(const std::vector<ListedProceeding>& rows)
{
    using Row = ListedProceeding;
    // The dates of the page stay out of the list: they are texts of the register, not dates of these books.
    return Dataset::of(rows, {{"spis_zn", [](const Row& row) { return row.found.spis_zn; }},
                              {"jmeno", [](const Row& row) { return row.found.jmeno; }},
                              {"ico", [](const Row& row) { return row.found.ico; }},
                              {"rc", [](const Row& row) { return row.found.rc; }},
                              {"dat_nar", [](const Row&) { return QDate(); }},
                              {"adresa", [](const Row& row) { return row.found.adresa; }},
                              {"stav", [](const Row& row) { return row.found.stav; }},
                              {"datum", [](const Row&) { return QDate(); }},
                              {"matched", &Row::matched},
                              {"prvni", &Row::first},
                              {"pocet", &Row::pocet},
                              {"dluzi", &Row::dluzi}});
}

} // namespace obrix::debtors
