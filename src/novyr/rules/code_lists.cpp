#include "novyr/rules/code_lists.h"

#include "framework/data/books.h"
#include "framework/data/ftp_password.h"
#include "framework/data/shipped.h"
#include "framework/data/year_end_balances.h"
#include "framework/store/sql.h"
#include "novyr/rules/table_copy.h"

#include <map>
#include <mutex>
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

/// Where the numbers that the new year keeps lie: in the new folder, and in the old folder for each kind of document
/// that the run carries from there in a step still to come. The old folder's documents of a step that does not run
/// stay behind, and their numbers with them.
struct KeptNumbers {
    /// The old folder, or empty where its documents of that kind are not read.
    QString cash, bank, invoices;
};

KeptNumbers keptNumbers(const QString& oldFolder, const CarriedSteps& carried)
{
    const auto from = [&](bool runs) { return runs ? oldFolder : QString(); };
    return {from(carried.cash), from(carried.bank), from(carried.invoices)};
}

/// How a series is set: afresh from its first number at the turn of the year, or, where a step carries documents
/// without the code lists, raised past them from where it stands.
enum class Setting { Afresh, Raise };

/// The next number of a series from `base` that goes on after `kept`, the highest number kept, where there is one.
template <class T>
T after(T base, qint64 kept)
{
    return kept == 0 ? base : std::max(base, T(kept + 1));
}

/// The next number of a series as its counter `counter` holds it. A kept number with no successor that the counter can
/// hold ends the series: the transfer is refused as numbering a document would be, rather than leave the counter to
/// start again from a number that documents already have.
template <class Row, class T>
T heldBy(Column<Row, T> counter, qint64 next, const QString& series)
{
    if (!counter.field().fits(next))
        throw Refusal("Číselná řada " + series + " je vyčerpána !", Refusal::Style::Stop);
    return T(next);
}

/// The highest number of a series among the documents that keep their numbers in the new year: the new folder's own,
/// and the old folder's documents of the new year's periods where the transfer carries them.
template <class Row, class T>
T highestKept(Books& fresh, const QString& oldFolder, const Table<Row>& own, Column<Row, T> number,
              const Where<Row>& series)
{
    T highest = own.exists() ? own.where(series).max(number).value_or(0) : 0;
    if (oldFolder.isEmpty())
        return highest;
    const Table<Row> old(fresh.station.store.table({oldFolder}, own.name(), Access::ReadOnly));
    if (old.exists())
        highest = std::max(highest, old.where(series).max(number).value_or(0));
    return highest;
}

/// The highest row numbers of the cash documents that keep their numbers in the new year, by desk and by receipts
/// (false) and expenses (true), and the highest number of their tax documents for advances: the new folder's own and,
/// where the transfer carries them, the old folder's of the new year's periods, read once from each.
struct KeptCashNumbers {
    std::map<std::pair<QString, bool>, qint64> rows;
    qint64 taxDocuments = 0;

    KeptCashNumbers(Books& fresh, const QString& oldFolder, Period open)
    {
        // A row without any amount is numbered among the receipts.
        const auto highest = [&](const Table<Pokladna>& table, const Where<Pokladna>& part) {
            Sql sql("SELECT OZNPO, max(iif(CASPOV = 0, CVUPO, NULL)), max(iif(CASPOV <> 0, CVUPO, NULL)), max(CDDPO) "
                    "FROM kept GROUP BY 1");
            sql.with("kept", table.where(Pokladna::Obdpo >= open && part));
            return sql;
        };
        std::vector<Sql> own;
        if (fresh.pokladna.exists())
            own.push_back(highest(fresh.pokladna, Where<Pokladna>()));
        std::vector<Sql> old;
        if (!oldFolder.isEmpty())
            if (const Table<Pokladna> table(fresh.station.store.table({oldFolder}, "POKLADNA", Access::ReadOnly));
                table.exists()) {
                // The old year's many documents are read side by side, in parts by their record numbers, on connections
                // of their own beside the transaction, which does not write there; the last part takes all that follow.
                constexpr int parts = 4;
                const std::vector<RecordNumber> last =
                    table.recordNumbers({.withDeleted = true, .reversed = true, .limit = 1});
                const qint64 each = (last.empty() ? 0 : last.front()) / parts + 1;
                for (int part = 0; part < parts; ++part) {
                    const auto from = Condition::recordNumber(Condition::Test::GreaterOrEqual, part * each + 1);
                    const auto below = Condition::recordNumber(Condition::Test::Less, (part + 1) * each + 1);
                    old.push_back(highest(table, Where<Pokladna>(part + 1 < parts ? from && below : from)));
                }
            }
        std::mutex taking;
        const auto take = [&](std::size_t, const SqlRow& row) {
            const std::lock_guard alone(taking);
            for (const bool expenses : {false, true}) {
                qint64& kept = rows[{row.text(0), expenses}];
                kept = std::max(kept, row.integer(expenses ? 2 : 1));
            }
            taxDocuments = std::max(taxDocuments, row.integer(3));
        };
        for (const std::vector<Sql>* statements : {&own, &old})
            Sql::forEachAtOnce(*statements, int(statements->size()), take);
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
/// year: all the new folder's own, and the old folder's of the new year's periods where the transfer carries them.
qint64 highestIssued(Books& fresh, const QString& oldFolder, Period open, const Where<Opisy>& series)
{
    qint64 highest = 0;
    if (fresh.opisy.exists())
        highest = fresh.opisy.where(series).max(Opisy::Cis).value_or(0);
    if (oldFolder.isEmpty())
        return highest;
    const Table<Opisy> old(fresh.station.store.table({oldFolder}, "OPISY", Access::ReadOnly));
    if (old.exists())
        highest = std::max(highest, old.where(Opisy::Odatpl >= open.firstDay() && series).max(Opisy::Cis).value_or(0));
    return highest;
}

/// The issued-invoice types of their own series that the new folder holds once the step is done: those of the folder
/// `codeLists`, which replace its own where there are any, or its own.
std::vector<int> ownIssuedSeries(Books& fresh, const QString& codeLists)
{
    const auto ofOwnSeries = [](const Table<NastVf>& table) {
        std::vector<int> types;
        for (const NastVf& type : table.where(NastVf::VlRada).rows())
            types.push_back(type.cis);
        return types;
    };
    if (codeLists.isEmpty())
        return ofOwnSeries(fresh.nast_vf);
    const Table<NastVf> old(fresh.station.store.table({codeLists}, "NAST_VF", Access::ReadOnly));
    return ofOwnSeries(old.exists() ? old : fresh.nast_vf);
}

/// Each issuing series starts at the new year's first number, or after the copies that keep theirs. `codeLists` is
/// the folder whose issued-invoice types the new folder takes, if any, `oldFolder` that of the copies to be carried.
void issuingSeries(Books& fresh, const QString& codeLists, const QString& oldFolder, const TurnOfYear& turn,
                   Setting setting)
{
    const bool afresh = setting == Setting::Afresh;
    const Dodf now = fresh.dodf.row();
    const auto next = [&](Column<Dodf, qint64> counter, qint64 first, qint64 present, const Where<Opisy>& series,
                          const QString& name) {
        return heldBy(
            counter, after<qint64>(afresh ? first : present, highestIssued(fresh, oldFolder, turn.firstPeriod, series)),
            name);
    };
    fresh.dodf.edit([&](Dodf& dodf) {
        dodf.dfak =
            next(Dodf::Dfak, turn.firstInvoice, now.dfak,
                 Opisy::Dru == "F" && !oneOf(Opisy::OnastVf, ownIssuedSeries(fresh, codeLists)), "faktur za zboží");
        dodf.dfaz = next(Dodf::Dfaz, turn.firstAdvance, now.dfaz, Opisy::Dru == "Z", "zálohových faktur");
        dodf.dfap = next(Dodf::Dfap, turn.firstPenalty, now.dfap, Opisy::Dru == "P", "penalizačních faktur");
    });
}

/// The tax documents for advances received are numbered on the cash documents and bank items they belong to.
void taxDocumentSeries(Books& fresh, const QString& oldBank, Period open, const KeptCashNumbers& keptCash,
                       Setting setting)
{
    const qint64 kept = std::max(keptCash.taxDocuments,
                                 highestKept(fresh, oldBank, fresh.platby, Platby::Cddpl, Platby::Obdpl >= open));
    fresh.dodf.edit([&](Dodf& dodf) {
        dodf.dcddpl = heldBy(Dodf::Dcddpl, after<qint64>(setting == Setting::Afresh ? 1 : dodf.dcddpl, kept),
                             "daňových dokladů k přijatým zálohám");
    });
}

/// As issuingSeries(), for the issued-invoice types of their own series.
void issuedTypes(Books& fresh, const QString& oldFolder, const TurnOfYear& turn, Setting setting)
{
    const bool afresh = setting == Setting::Afresh;
    editEach<NastVf>(fresh.nast_vf, [&](NastVf& type) {
        const Where<Opisy> ofType = Opisy::Dru == "F" && Opisy::OnastVf == type.cis;
        const qint64 base = afresh ? turn.firstInvoice : type.ncislo;
        if (type.vl_rada)
            type.ncislo =
                heldBy(NastVf::Ncislo, after<qint64>(base, highestIssued(fresh, oldFolder, turn.firstPeriod, ofType)),
                       "vydaných faktur typu " + QString::number(type.cis));
        else
            type.ncislo = base;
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
void continueDesks(Books& fresh, const KeptCashNumbers& kept, Setting setting)
{
    const bool afresh = setting == Setting::Afresh;
    editEach<Pokl>(fresh.pokl, [&](Pokl& desk) {
        const qint64 receipts = kept.of(desk.drupo, desk.cispo ? std::nullopt : std::optional(false));
        const qint64 expenses = desk.cispo ? 0 : kept.of(desk.drupo, true);
        const QString series = "řádků pokladny " + desk.drupo;
        desk.cispop = heldBy(Pokl::Cispop, after<qint64>(afresh ? 0 : desk.cispop, receipts), series);
        desk.cispov = heldBy(Pokl::Cispov, after<qint64>(afresh ? 0 : desk.cispov, expenses), series);
    });
}

/// Each invoice series, a type's own and the common one of each side, goes on after the register numbers that the
/// invoices of the new year's periods keep, or starts afresh.
void continueInvoiceTypes(Books& fresh, const QString& oldFolder, Period open, Setting setting)
{
    const bool afresh = setting == Setting::Afresh;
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
        type.cisfa =
            heldBy(Drufakt::Cisfa,
                   after<qint64>(afresh ? 0 : type.cisfa, highest(type.vl_rada ? ofType : ofType && Faktury::Zalohova)),
                   "faktur druhu " + type.drufa);
    });
    const qint64 received = highest(Faktury::Smefa == "D" && common), issued = highest(Faktury::Smefa == "O" && common);
    const QString commonSeries = "sborníkových čísel faktur";
    fresh.dod.edit([&](Dod& dod) {
        dod.dsfad = heldBy(Dod::Dsfad, std::max<qint64>(dod.dsfad, received + 1), commonSeries);
        dod.dsfao = heldBy(Dod::Dsfao, std::max<qint64>(dod.dsfao, issued + 1), commonSeries);
    });
}

/// What a table needs once its rows were copied.
void adjust(Books& fresh, const QString& oldFolder, const QString& table, const TurnOfYear& turn,
            const CodeListAnswers& answers, const KeptNumbers& kept, std::optional<KeptCashNumbers>& keptCash)
{
    const Period open = turn.firstPeriod;
    // The cash documents are read once for the desks' series and the tax documents' alike.
    const auto cashNumbers = [&]() -> const KeptCashNumbers& {
        if (!keptCash)
            keptCash.emplace(fresh, kept.cash, open);
        return *keptCash;
    };
    if (table == "DOD")
        settings(fresh, turn, answers);
    else if (table == "DODF") {
        issuingSeries(fresh, oldFolder, kept.invoices, turn, Setting::Afresh);
        taxDocumentSeries(fresh, kept.bank, open, cashNumbers(), Setting::Afresh);
    } else if (table == "DODN" && !answers.ftpPassword.isEmpty())
        // Sealed again with the new folder's key: the old key stays in the old folder.
        setFtpPassword(fresh, answers.ftpPassword);
    else if (table == "NAST_VF")
        issuedTypes(fresh, kept.invoices, turn, Setting::Afresh);
    else if (table == "DANDOK")
        addMissingKinds(fresh);
    else if (table == "PDP_CIS")
        seedSupplyCodes(fresh);
    else if (table == "DRUDOKL")
        restartDocumentKinds(fresh);
    else if (table == "POKL") {
        continueDesks(fresh, cashNumbers(), Setting::Afresh);
        editEach<Pokl>(fresh.pokl, [&](Pokl& desk) { desk.obdjp = desk.obdjp_por = open; });
    } else if (table == "DRUFAKT") {
        continueInvoiceTypes(fresh, kept.invoices, open, Setting::Afresh);
        editEach<Drufakt>(fresh.drufakt, [&](Drufakt& type) { type.obdjf = open; });
    }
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

void copyCodeLists(Books& fresh, const QString& oldFolder, const TurnOfYear& turn, const CodeListAnswers& answers,
                   const CarriedSteps& carried)
{
    Store& store = fresh.station.store;
    const KeptNumbers kept = keptNumbers(oldFolder, carried);
    std::optional<KeptCashNumbers> keptCash;
    for (const QString& name : codeListTables()) {
        const AnyTable old = store.table({oldFolder}, name, Access::ReadOnly);
        if (old.exists()) {
            AnyTable table = store.table({fresh.folder}, name);
            replaceRows(old, table);
            if (name == "UCTYB")
                openBankAccounts(fresh, oldFolder, turn.firstPeriod);
            else
                adjust(fresh, oldFolder, name, turn, answers, kept, keptCash);
        } else if (name == "PDP_CIS") {
            seedSupplyCodes(fresh);
        }
    }
}

void continueCarriedSeries(Books& fresh, const TurnOfYear& turn, const CarriedSteps& carried)
{
    // The carried documents lie in the new folder now, beside its own.
    const Period open = turn.firstPeriod;
    if (carried.cash || carried.bank) {
        const KeptCashNumbers keptCash(fresh, {}, open);
        if (carried.cash && fresh.pokl.exists())
            continueDesks(fresh, keptCash, Setting::Raise);
        if (fresh.dodf.exists())
            taxDocumentSeries(fresh, {}, open, keptCash, Setting::Raise);
    }
    if (!carried.invoices)
        return;
    if (fresh.dodf.exists())
        issuingSeries(fresh, {}, {}, turn, Setting::Raise);
    if (fresh.nast_vf.exists())
        issuedTypes(fresh, {}, turn, Setting::Raise);
    if (fresh.drufakt.exists() && fresh.dod.exists())
        continueInvoiceTypes(fresh, {}, open, Setting::Raise);
}

void continueOffsets(Books& fresh)
{
    if (!fresh.dod.exists())
        return;
    qint64 highest = fresh.faktury.exists() ? fresh.faktury.all().max(Faktury::Zapocet).value_or(0) : 0;
    if (fresh.zapocty.exists())
        highest = std::max(highest, fresh.zapocty.all().max(Zapocty::Zcislo).value_or(0));
    if (highest >= fresh.dod.row().dczapoc)
        fresh.dod.edit([&](Dod& dod) { dod.dczapoc = heldBy(Dod::Dczapoc, highest + 1, "zápočtů"); });
}

} // namespace obrix::novyr
