#include "novyr/rules/code_lists.h"

#include "framework/data/books.h"
#include "framework/data/ftp_password.h"
#include "framework/data/shipped.h"
#include "framework/data/year_end_balances.h"
#include "framework/store/sql.h"
#include "novyr/rules/table_copy.h"

#include <map>
#include <optional>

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

/// The highest number of a series among the documents that keep their numbers in the new year: the old folder's
/// documents of the new year's periods, which the transfer carries, and the new folder's own, which stay beside them.
template <class Row, class T>
T highestKept(Books& fresh, const QString& oldFolder, const Table<Row>& own, Column<Row, T> number,
              const Where<Row>& series)
{
    T highest = own.exists() ? own.where(series).max(number).value_or(0) : 0;
    const Table<Row> old(fresh.station.store.table({oldFolder}, own.name(), Access::ReadOnly));
    if (old.exists())
        highest = std::max(highest, old.where(series).max(number).value_or(0));
    return highest;
}

/// The highest row numbers of the cash documents that keep their numbers in the new year, by desk and by receipts
/// (false) and expenses (true), and the highest number of their tax documents for advances: the old folder's of the
/// new year's periods and the new folder's own, read once from each.
struct KeptCashNumbers {
    std::map<std::pair<QString, bool>, qint64> rows;
    qint64 taxDocuments = 0;

    KeptCashNumbers(Books& fresh, const QString& oldFolder, Period open)
    {
        const Table<Pokladna> old(fresh.station.store.table({oldFolder}, "POKLADNA", Access::ReadOnly));
        for (const Table<Pokladna>* table : {static_cast<const Table<Pokladna>*>(&fresh.pokladna), &old}) {
            if (!table->exists())
                continue;
            // A row without any amount is numbered among the receipts.
            Sql("SELECT OZNPO, CASPOV <> 0, max(CVUPO), max(CDDPO) FROM kept GROUP BY 1, 2")
                .with("kept", table->where(Pokladna::Obdpo >= open))
                .forEach([&](const SqlRow& row) {
                    qint64& highest = rows[{row.text(0), row.integer(1) != 0}];
                    highest = std::max(highest, row.integer(2));
                    taxDocuments = std::max(taxDocuments, row.integer(3));
                });
        }
    }

    qint64 of(const QString& desk, std::optional<bool> expenses) const
    {
        qint64 highest = 0;
        for (const bool each : {false, true})
            if (!expenses || *expenses == each) {
                const auto found = rows.find({desk, each});
                if (found != rows.end())
                    highest = std::max(highest, found->second);
            }
        return highest;
    }
};

/// The highest number of an issuing series among the copies of issued documents that keep their numbers in the new
/// year: the old folder's of the new year's periods, which the transfer carries, and all the new folder's own.
qint64 highestIssued(Books& fresh, const QString& oldFolder, Period open, const Where<Opisy>& series)
{
    qint64 highest = 0;
    if (fresh.opisy.exists())
        highest = fresh.opisy.where(series).max(Opisy::Cis).value_or(0);
    const Table<Opisy> old(fresh.station.store.table({oldFolder}, "OPISY", Access::ReadOnly));
    if (old.exists())
        highest = std::max(highest, old.where(Opisy::Odatpl >= open.firstDay() && series).max(Opisy::Cis).value_or(0));
    return highest;
}

/// The issued-invoice types of their own series that the new folder holds once the step is done: the old folder's,
/// which replace its own where there are any.
std::vector<int> ownIssuedSeries(Books& fresh, const QString& oldFolder)
{
    const Table<NastVf> old(fresh.station.store.table({oldFolder}, "NAST_VF", Access::ReadOnly));
    std::vector<int> types;
    for (const NastVf& type : (old.exists() ? old : fresh.nast_vf).where(NastVf::VlRada).rows())
        types.push_back(type.cis);
    return types;
}

/// Each issuing series starts at the new year's first number, or after the documents that keep theirs.
void issuingSettings(Books& fresh, const QString& oldFolder, const TurnOfYear& turn, const KeptCashNumbers& keptCash)
{
    const Period open = turn.firstPeriod;
    const auto next = [&](qint64 first, const Where<Opisy>& series) {
        return std::max(first, highestIssued(fresh, oldFolder, open, series) + 1);
    };
    fresh.dodf.edit([&](Dodf& dodf) {
        dodf.dfak =
            next(turn.firstInvoice, Opisy::Dru == "F" && !oneOf(Opisy::OnastVf, ownIssuedSeries(fresh, oldFolder)));
        dodf.dfaz = next(turn.firstAdvance, Opisy::Dru == "Z");
        dodf.dfap = next(turn.firstPenalty, Opisy::Dru == "P");
        // The tax documents for advances received are numbered on the cash documents and bank items they belong to.
        dodf.dcddpl = std::max(keptCash.taxDocuments,
                               highestKept(fresh, oldFolder, fresh.platby, Platby::Cddpl, Platby::Obdpl >= open)) +
                      1;
    });
}

/// As issuingSettings(), for the issued-invoice types of their own series.
void issuedTypes(Books& fresh, const QString& oldFolder, const TurnOfYear& turn)
{
    editEach<NastVf>(fresh.nast_vf, [&](NastVf& type) {
        const Where<Opisy> ofType = Opisy::Dru == "F" && Opisy::OnastVf == type.cis;
        type.ncislo = type.vl_rada
                          ? std::max(turn.firstInvoice, highestIssued(fresh, oldFolder, turn.firstPeriod, ofType) + 1)
                          : turn.firstInvoice;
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

/// Each account opens the year with its balance at the old year's end.
void openBankAccounts(Books& fresh, const QString& oldFolder, Period first)
{
    const Table<Platby> items(fresh.station.store.table({oldFolder}, "PLATBY", Access::ReadOnly));
    if (items.exists())
        refuseMisfits(items, {.condition = (Platby::Obdpl >= first).condition}, Platby::structure().fields());
    const auto moved = bankMovementsFrom(items, first);
    editEach<Uctyb>(fresh.uctyb, [&](Uctyb& account) {
        account.obdjb = account.obdjb_por = first;
        const CrownsAndCurrency opening = yearEndBalance(account, moved);
        account.poc_rok = opening.crowns;
        account.poc_rokm = opening.currency;
    });
}

/// Each desk's series goes on after the rows that keep their numbers in the new year, or starts afresh.
void continueDesks(Books& fresh, Period open, const KeptCashNumbers& kept)
{
    editEach<Pokl>(fresh.pokl, [&](Pokl& desk) {
        const int receipts = int(kept.of(desk.drupo, desk.cispo ? std::nullopt : std::optional(false)));
        const int expenses = desk.cispo ? 0 : int(kept.of(desk.drupo, true));
        desk.cispop = receipts == 0 ? 0 : receipts + 1;
        desk.cispov = expenses == 0 ? 0 : expenses + 1;
        desk.obdjp = desk.obdjp_por = open;
    });
}

/// Each invoice series, a type's own and the common one of each side, goes on after the register numbers that the
/// invoices of the new year's periods keep, or starts afresh.
void continueInvoiceTypes(Books& fresh, const QString& oldFolder, Period open)
{
    const auto highest = [&](const Where<Faktury>& series) {
        return highestKept(fresh, oldFolder, fresh.faktury, Faktury::Sbofa, Faktury::Obdfa >= open && series);
    };
    std::vector<QString> types, ownSeries;
    for (const Drufakt& type : fresh.drufakt.rows()) {
        types.push_back(type.drufa);
        if (type.vl_rada)
            ownSeries.push_back(type.drufa);
    }
    // An advance invoice of a known type is numbered in that type's series.
    const Where<Faktury> common =
        !oneOf(Faktury::Drufa, ownSeries) && !(Faktury::Zalohova && oneOf(Faktury::Drufa, types));
    editEach<Drufakt>(fresh.drufakt, [&](Drufakt& type) {
        const Where<Faktury> ofType = Faktury::Drufa == type.drufa;
        const int last = highest(type.vl_rada ? ofType : ofType && Faktury::Zalohova);
        type.cisfa = last == 0 ? 0 : last + 1;
        type.obdjf = open;
    });
    const int received = highest(Faktury::Smefa == "D" && common), issued = highest(Faktury::Smefa == "O" && common);
    fresh.dod.edit([&](Dod& dod) {
        dod.dsfad = std::max(dod.dsfad, received + 1);
        dod.dsfao = std::max(dod.dsfao, issued + 1);
    });
}

/// What a table needs once its rows were copied.
void adjust(Books& fresh, const QString& oldFolder, const QString& table, const TurnOfYear& turn,
            const CodeListAnswers& answers, std::optional<KeptCashNumbers>& keptCash)
{
    const Period open = turn.firstPeriod;
    // The cash documents are read once for the desks' series and the tax documents' alike.
    const auto cashNumbers = [&]() -> const KeptCashNumbers& {
        if (!keptCash)
            keptCash.emplace(fresh, oldFolder, open);
        return *keptCash;
    };
    if (table == "DOD")
        settings(fresh, turn, answers);
    else if (table == "DODF")
        issuingSettings(fresh, oldFolder, turn, cashNumbers());
    else if (table == "DODN" && !answers.ftpPassword.isEmpty())
        // Sealed again with the new folder's key: the old key stays in the old folder.
        setFtpPassword(fresh, answers.ftpPassword);
    else if (table == "NAST_VF")
        issuedTypes(fresh, oldFolder, turn);
    else if (table == "DANDOK")
        addMissingKinds(fresh);
    else if (table == "PDP_CIS")
        seedSupplyCodes(fresh);
    else if (table == "DRUDOKL")
        restartDocumentKinds(fresh);
    else if (table == "POKL")
        continueDesks(fresh, open, cashNumbers());
    else if (table == "DRUFAKT")
        continueInvoiceTypes(fresh, oldFolder, open);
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
    std::optional<KeptCashNumbers> keptCash;
    for (const QString& name : codeListTables()) {
        const AnyTable old = store.table({oldFolder}, name, Access::ReadOnly);
        if (old.exists()) {
            AnyTable table = store.table({fresh.folder}, name);
            replaceRows(old, table);
            if (name == "UCTYB")
                openBankAccounts(fresh, oldFolder, turn.firstPeriod);
            else
                adjust(fresh, oldFolder, name, turn, answers, keptCash);
        } else if (name == "PDP_CIS") {
            seedSupplyCodes(fresh);
        }
    }
}

void continueOffsets(Books& fresh)
{
    if (!fresh.dod.exists())
        return;
    qint64 highest = fresh.faktury.exists() ? fresh.faktury.all().max(Faktury::Zapocet).value_or(0) : 0;
    if (fresh.zapocty.exists())
        highest = std::max(highest, fresh.zapocty.all().max(Zapocty::Zcislo).value_or(0));
    if (highest >= fresh.dod.row().dczapoc)
        fresh.dod.edit([&](Dod& dod) { dod.dczapoc = int(highest + 1); });
}

} // namespace obrix::novyr
