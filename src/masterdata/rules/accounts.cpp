/*
 * Finds analytic and synthetic accounts, formats their numbers, checks changed ones and joins both
 * kinds into one chart. The station supplies the shape of a number: the length of cfpic gives its
 * digits, and division by cfksu leads from an analytic account to its synthetic one. A failed
 * lookup yields an empty result or a blank row; only the check of new accounts refuses.
 */
#include "masterdata/rules/accounts.h"

#include "framework/values/errors.h"
#include "framework/values/projection.h"
#include "framework/values/text.h"

namespace obrix::masterdata {

std::optional<Anucty> findAccount(Books& books, int account)
{
    return books.anucty.find(Anucty::Aucet == account);
}

QString accountName(Books& books, int account)
{
    return findAccount(books, account).value_or(Anucty{}).anazev;
}

int accountDigits(const Station& station)
{
    return static_cast<int>(station.cfpic.size());
}

QString accountText(const Station& station, int account)
{
    return zeroFilled(account, accountDigits(station));
}

Dataset withAccountTexts(const Station& station, const Dataset& rows)
{
    // Synthetic accounts have three digits here, whatever the station says. Each pass works on the
    // result of the one before, so all the columns end up in one dataset.
    Dataset texts = withCodeText(rows, "SYN", 3);
    for (const char* analytic : {"UCET", "ANUFA", "ANUPO"})
        texts = withCodeText(texts, analytic, accountDigits(station));
    return texts;
}

void refuseNewUnknownAccounts(Books& books, const QList<int>& before, const QList<int>& after)
{
    for (qsizetype at = 0; at < after.size(); ++at) {
        const int account = after[at];
        // The lookup comes last, so that only changed accounts cost one. Past the end of before,
        // value gives 0, so an added account counts as changed: with 1301 before and 1301, 0, 2100
        // after, only 2100 is looked up.
        if (account != 0 && account != before.value(at) && !findAccount(books, account))
            throw Refusal("Chybné číslo účtu: " + accountText(books.station, account) + ".");
    }
}

std::optional<Syucty> syntheticOf(Books& books, int account)
{
    // Whole-number division cuts off the analytic digits: with cfksu 100, account 1301 gives 13. A
    // cfksu of 0 would divide by zero.
    return books.syucty.find(Syucty::Sucet == account / books.station.cfksu);
}

bool takesCentre(Books& books, int account)
{
    return syntheticOf(books, account).value_or(Syucty{}).sstred;
}

bool takesJob(Books& books, int account)
{
    return syntheticOf(books, account).value_or(Syucty{}).szakaz;
}

Dataset chartOfAccounts(Books& books)
{
    struct Line {
        Anucty analytic;
        Syucty synthetic;
    };
    std::vector<Line> lines;
    for (const Anucty& account : books.anucty.all().orderBy(Anucty::Aucet).rows()) {
        // An account without its synthetic one keeps its line, with the computed number, an empty
        // name and both flags off.
        const Syucty missing{.sucet = account.aucet / books.station.cfksu};
        lines.push_back({account, syntheticOf(books, account.aucet).value_or(missing)});
    }
    return Dataset::of(std::move(lines), {{"aucet", [](const Line& line) { return line.analytic.aucet; }},
                                          {"anazev", [](const Line& line) { return line.analytic.anazev; }},
                                          {"sucet", [](const Line& line) { return line.synthetic.sucet; }},
                                          {"snazev", [](const Line& line) { return line.synthetic.snazev; }},
                                          {"sstred", [](const Line& line) { return line.synthetic.sstred; }},
                                          {"szakaz", [](const Line& line) { return line.synthetic.szakaz; }}});
}

} // namespace obrix::masterdata
