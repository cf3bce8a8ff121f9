#include "novyr/rules/code_lists.h"

#include "framework/data/books.h"
#include "framework/data/ftp_password.h"
#include "framework/data/shipped.h"
#include "novyr/rules/table_copy.h"

#include <map>

namespace obrix::novyr {

namespace {

/// Applies `change` to every row of the table.
template <class Row>
void editEach(Table<Row>& table, const std::function<void(Row&)>& change)
{
    for (const Row& row : table.rows())
        table.edit(row, change);
}

void settings(Books& fresh, const TurnOfYear& turn, const CodeListAnswers& answers)
{
    fresh.dod.edit([&](Dod& dod) {
        const Period open = turn.firstPeriod, locked = turn.lockedPeriod();
        dod.dobd = dod.dobdp = dod.dobdb = dod.dobdd = dod.dobdo = dod.dobdu = open;
        dod.dobdp_por = dod.dobdb_por = open;
        dod.dobdzp = dod.dobdzb = dod.dobdzd = dod.dobdzo = locked;
        // The previous fiscal year takes the months before they move on by a year.
        dod.dobds1 = dod.dobdu1;
        dod.dobds2 = dod.dobdu2;
        dod.dobdu1 = dod.dobdu1.plusYears(1);
        dod.dobdu2 = dod.dobdu2.plusYears(1);
        dod.dsfao = dod.dsfad = dod.dcdok = dod.dczapoc = 1;
        std::tie(dod.dsd1, dod.dsd2, dod.dsd3, dod.dsd4) =
            std::tuple(turn.vatRates[0], turn.vatRates[1], turn.vatRates[2], turn.vatRates[3]);
        dod.dcknihas = answers.previousYear;
        dod.fmtext = answers.windowTitle;
    });
}

void issuingSettings(Books& fresh, const TurnOfYear& turn)
{
    fresh.dodf.edit([&](Dodf& dodf) {
        dodf.dfak = turn.firstInvoice;
        dodf.dfaz = turn.firstAdvance;
        dodf.dfap = turn.firstPenalty;
        dodf.dcddpl = 1;
    });
}

/// The shipped rows of these codes that the table lacks.
void addMissingKinds(Books& fresh)
{
    for (const Dandok& kind : shipped<Dandok>("cis/DANDOK"))
        if ((kind.drudd == "AP" || kind.drudd == "BP") && !fresh.dandok.find(Dandok::Drudd == kind.drudd))
            fresh.dandok.append(kind);
}

void seedSupplyCodes(Books& fresh)
{
    if (fresh.pdp_cis.count() == 0)
        for (const PdpCis& code : shipped<PdpCis>("cis/PDP_CIS"))
            fresh.pdp_cis.append(code);
}

void restartDocumentKinds(Books& fresh)
{
    if (fresh.drudokl.count() == 0) {
        for (const Drudokl& kind : shipped<Drudokl>("cis/DRUDOKL"))
            fresh.drudokl.append(kind);
        return;
    }
    editEach<Drudokl>(fresh.drudokl, [](Drudokl& kind) { kind.cislo = 0; });
}

/// What the old year's bank items of the new year's periods moved on each account, in crowns and in its currency.
/// They lie in the account's copied balance, and belong to the new year, which they reach as its own items.
std::map<QString, std::pair<Decimal, Decimal>> newYearMovements(Books& fresh, const QString& oldFolder, Period first)
{
    std::map<QString, std::pair<Decimal, Decimal>> moved;
    const Table<Platby> items(fresh.station.store.table({oldFolder}, "PLATBY", Access::ReadOnly));
    if (!items.exists())
        return moved;
    refuseMisfits(items, {.condition = (Platby::Obdpl >= first).condition}, Platby::structure().fields());
    items.where(Platby::Obdpl >= first).forEach([&](const Platby& item) {
        auto& [crowns, currency] = moved[item.banpl];
        crowns += item.caspl;
        // A crown item moves no balance in the account's currency.
        if (item.cizmpl)
            currency += item.casplm;
    });
    return moved;
}

/// Each account opens the year with its balance at the old year's end.
void openBankAccounts(Books& fresh, const QString& oldFolder, Period first)
{
    const auto moved = newYearMovements(fresh, oldFolder, first);
    editEach<Uctyb>(fresh.uctyb, [&](Uctyb& account) {
        account.obdjb = account.obdjb_por = first;
        const auto found = moved.find(account.druuc);
        const auto [crowns, currency] = found == moved.end() ? std::pair<Decimal, Decimal>() : found->second;
        account.poc_rok = account.zustuc - crowns;
        if (account.cizmuc)
            account.poc_rokm = account.zustmuc - currency;
    });
}

/// What a table needs once its rows were copied.
void adjust(Books& fresh, const QString& table, const TurnOfYear& turn, const CodeListAnswers& answers)
{
    const Period open = turn.firstPeriod;
    if (table == "DOD")
        settings(fresh, turn, answers);
    else if (table == "DODF")
        issuingSettings(fresh, turn);
    else if (table == "DODN" && !answers.ftpPassword.isEmpty())
        // Sealed again with the new folder's key: the old key stays in the old folder.
        setFtpPassword(fresh, answers.ftpPassword);
    else if (table == "NAST_VF")
        editEach<NastVf>(fresh.nast_vf, [&](NastVf& type) { type.ncislo = turn.firstInvoice; });
    else if (table == "DANDOK")
        addMissingKinds(fresh);
    else if (table == "PDP_CIS")
        seedSupplyCodes(fresh);
    else if (table == "DRUDOKL")
        restartDocumentKinds(fresh);
    else if (table == "POKL")
        editEach<Pokl>(fresh.pokl, [&](Pokl& desk) {
            desk.cispop = desk.cispov = 0;
            desk.obdjp = desk.obdjp_por = open;
        });
    else if (table == "DRUFAKT")
        editEach<Drufakt>(fresh.drufakt, [&](Drufakt& type) {
            type.cisfa = 0;
            type.obdjf = open;
        });
}

} // namespace

const QStringList& codeListTables()
{
    static const QStringList tables{"DOD",    "DODF",    "UZIVATEL", "UDOD",     "DODN",     "MENY",     "AFM",
                                    "FAKTVZ", "CCENIK",  "PREDKB",   "UHRADYK",  "DANEJ",    "VSTUP",    "NAST_VF",
                                    "SYUCTY", "ANUCTY",  "STR",      "UZAKAZ",   "DANDOK",   "PDP_CIS",  "DRUDOKL",
                                    "VYSL1",  "VYSL2",   "ROZV1",    "ROZV2",    "CFLOW1",   "CFLOW2",   "POKL",
                                    "UCTYB",  "DRUFAKT", "NASTIMP",  "FA_VZORY", "DO_VZORY", "OST_AKCE", "BLOKYPOH"};
    return tables;
}

void copyCodeLists(Books& fresh, const QString& oldFolder, const TurnOfYear& turn, const CodeListAnswers& answers)
{
    Store& store = fresh.station.store;
    for (const QString& name : codeListTables()) {
        const AnyTable old = store.table({oldFolder}, name, Access::ReadOnly);
        if (old.exists()) {
            AnyTable table = store.table({fresh.folder}, name);
            replaceRows(old, table);
            if (name == "UCTYB")
                openBankAccounts(fresh, oldFolder, turn.firstPeriod);
            else
                adjust(fresh, name, turn, answers);
        } else if (name == "PDP_CIS") {
            seedSupplyCodes(fresh);
        }
    }
}

} // namespace obrix::novyr
