#include "admin/commands.h"
#include "admin/forms/branch_merge.h"
#include "admin/rules/backup_set.h"
#include "admin/rules/branch_merge.h"
#include "admin/tests/backup_fixture.h"
#include "framework/formats/files.h"
#include "framework/store/store.h"
#include "posting/rules/correction.h"
#include "posting/rules/journal_writer.h"
#include "posting/rules/settlement.h"
#include "posting/rules/taken_files.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/ui/user.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

namespace obrix::admin {
namespace {

using testing::ElementsAre;

constexpr Period march(201203);

/// An office and its branch, which keeps desk P1 and the issued invoices of type OF for it, but not desk P2. Both hold
/// the issued invoice X of 1 000, posted. The branch's books lie unpacked in the office's folder POB.
struct BranchMerging : test::FormTest {
    BranchMerging()
    {
        for (Books* each : {&books, &branch}) {
            test::useUsualSetting(*each);
            each->pokl.append({.drupo = "P2", .uctpo = 21120, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
            each->anucty.append({.aucet = 21120, .anazev = "Pokladna pobočky"});
            const Faktury x = test::addInvoice(*each, {.id = "OX000000001", .casfa = 1000, .casmfa = 1000});
            post(*each, x, {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
        }
        books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.imp_ano = true; });
        books.drufakt.where(Drufakt::Drufa == "OF").edit([](Drufakt& type) { type.imp_ano = true; });
        books.dodn.edit([](Dodn& settings) { settings.imp_fld = "POB"; });
    }
    ~BranchMerging() override { EXPECT_EQ(test::faultsOf(books, waived), test::noFaults); }

    static void post(Books& into, const Faktury& invoice, const posting::PrePosting& lines)
    {
        posting::uctfaktp(into, invoice).add(invoice.obdfa, lines).commit(posting::zamkni_hkf(into, "F"));
    }

    Faktury invoice(Books& in, const QString& id) { return in.faktury.find(Faktury::Id == id).value(); }

    /// A receipt of the branch's desk that pays the invoice.
    void pay(const QString& desk, const Decimal& amount, const QString& id) { pay(branch, desk, amount, id); }
    void pay(Books& at, const QString& desk, const Decimal& amount, const QString& id)
    {
        const Pokladna document = test::addCashDocument(at, amount, {.oznpo = desk});
        const auto payment = posting::Payment::of(document);
        const Faktury paid = invoice(at, id);
        posting::Settlement part = posting::Settlement::of(at, payment, paid);
        part.treat(at, posting::Treatment::KeepInInvoice);
        posting::settle(at, payment, paid, part, march, posting::zamkni_hkf(at, "PFS"));
    }

    void writeOff(const QString& id, const Decimal& amount) { writeOff(branch, id, amount); }
    void writeOff(Books& at, const QString& id, const Decimal& amount)
    {
        posting::settleInvoice(
            at, invoice(at, id),
            {.amount = amount, .lines = {{.ucet = 54800, .md = amount}, {.ucet = 31100, .dal = amount}}}, march,
            posting::zamkni_hkf(at, "FS"));
    }

    /// The branch corrects the saldo lines of the invoice, which `correct` gets by account, the highest first.
    void correctSaldo(const QString& id, const std::function<void(std::vector<Doklad>&)>& correct)
    {
        correctSaldo(branch, id, correct);
    }
    void correctSaldo(Books& at, const QString& id, const std::function<void(std::vector<Doklad>&)>& correct)
    {
        const auto document = posting::CorrectedDocument::saldoOf(at, invoice(at, id));
        const auto groups = posting::groupsOf(at, document);
        const auto saldo = std::ranges::find(groups, QString("UC"), [](const auto& group) { return group.other.type; });
        ASSERT_NE(saldo, groups.end());
        posting::Correction correction = posting::loadGroup(at, document, *saldo);
        std::erase_if(correction.rows, [](const Doklad& row) { return row.zamk; });
        std::ranges::sort(correction.rows, std::greater{}, &Doklad::ucet);
        correct(correction.rows);
        ASSERT_TRUE(posting::saveGroup(at, document, *saldo, correction));
    }

    /// The journal as a version without line IDs lays it out.
    static void withoutLineIds(Books& at)
    {
        Fields older = Hlaknif::structure().fields();
        std::erase_if(older, [](const Field& field) { return field.name == "ID_RADKU"; });
        std::vector<RecordNumber> rows;
        for (const Hlaknif& line : at.hlaknif.rows())
            rows.push_back(line.recno);
        at.station.store.rebuild(at.folder, "HLAKNIF", older, rows);
        ASSERT_FALSE(at.hlaknif.hasField(u"ID_RADKU"));
    }

    /// The merge as the command runs it, with the pack unpacked into the import folder already.
    static void withUnpackedPack(Commands& commands)
    {
        commands["imp_vse"] = [](Books& books) { imp_vse(books, [](Books&, const QString&, auto&) { return true; }); };
    }
    test::User& run() { return user.run(withUnpackedPack, "imp_vse").yes("Pokračovat v importu ?"); }

    Books branch{zq, addFolder("POB")};
    std::set<test::Rule> waived;
};

TEST_F(BranchMerging, TakesNewDocumentsOnceAndSettlesWhatIsHeldHere)
{
    pay("P1", 400, "OX000000001");
    pay("P1", 600, "OX000000001");
    // The branch lets its desk P2, which this books do not admit, overpay the invoice.
    branch.dod.edit([](Dod& company) { company.dzaplfas = true; });
    pay("P2", 50, "OX000000001");
    Faktury y = test::addInvoice(branch, {.casfa = 2420, .casmfa = 2420});
    post(branch, y, {{.ucet = 31100, .md = 2420}, {.ucet = 60400, .dal = 2000}, {.ucet = 34320, .dal = 420}});
    writeOff(y.id, 20);
    const qint64 lines = books.hlaknif.all().count();

    run().ok(
        "Pokladní doklady: 2\nPohyby v bance: 0\nDodavatelské faktury: 0\nOdběratelské faktury: 1\nOstatní doklady: 0");
    user.finish();
    const Faktury x = invoice(books, "OX000000001");
    EXPECT_TRUE(x.zrufa);
    EXPECT_EQ(x.zbyfa, Decimal());
    EXPECT_EQ(x.pcafa, Decimal(600));
    EXPECT_EQ(invoice(books, y.id).zbyfa, Decimal(2400));
    EXPECT_EQ(books.plafa.all().count(), 3);
    EXPECT_EQ(books.hlaknif.all().count(), lines + 9);
    EXPECT_FALSE(books.pokladna.find(Pokladna::Oznpo == "P2"));
    EXPECT_EQ(books.pokl.find(Pokl::Drupo == "P1")->zustpo, Decimal(1000));
    EXPECT_TRUE(books.pokl.find(Pokl::Drupo == "P1")->imp_ano);

    const QString before = test::contentOf(books);
    run().ok(
        "Pokladní doklady: 0\nPohyby v bance: 0\nDodavatelské faktury: 0\nOdběratelské faktury: 0\nOstatní doklady: 0");
    user.finish();
    EXPECT_EQ(test::contentOf(books), before);
}

TEST_F(BranchMerging, BankItemsOfAnAdmittedAccountSettleACurrencyInvoiceInBothRemainders)
{
    for (Books* each : {&books, &branch}) {
        const Faktury euro = test::addInvoice(
            *each, {.id = "OE000000001", .casfa = 2500, .cizmfa = true, .menafa = "EUR", .casmfa = 100, .kursfa = 25});
        post(*each, euro, {{.ucet = 31100, .md = 2500}, {.ucet = 60400, .dal = 2500}});
    }
    books.uctyb.where(Uctyb::Druuc == "B1").edit([](Uctyb& account) { account.imp_ano = true; });
    const auto payByBank = [&](const Decimal& amount) {
        const auto payment = posting::Payment::of(test::addBankItem(branch, amount));
        const Faktury paid = invoice(branch, "OE000000001");
        posting::Settlement part = posting::Settlement::of(branch, payment, paid);
        part.treat(branch, posting::Treatment::KeepInInvoice);
        posting::settle(branch, payment, paid, part, march, posting::zamkni_hkf(branch, "BFS"));
    };

    payByBank(1000);
    EXPECT_EQ(mergeBranch(books, branch).bank, 1);
    Faktury euro = invoice(books, "OE000000001");
    EXPECT_EQ(euro.zbyfa, Decimal(1500));
    EXPECT_EQ(euro.zbyfam, Decimal(60));
    EXPECT_FALSE(euro.zrufa);
    EXPECT_EQ(euro.zpufa, "B");
    EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "B1")->zustuc, Decimal(1000));

    payByBank(1500);
    EXPECT_EQ(mergeBranch(books, branch).bank, 1);
    euro = invoice(books, "OE000000001");
    EXPECT_EQ(euro.zbyfam, Decimal());
    EXPECT_TRUE(euro.zrufa);
    EXPECT_EQ(books.platby.all().count(), 2);
    EXPECT_EQ(books.plafa.all().count(), 2);
}

TEST_F(BranchMerging, WriteOffsOfAnInvoiceHeldHereComeOnceAndLowerIt)
{
    pay("P1", 400, "OX000000001");
    writeOff("OX000000001", 50);
    EXPECT_EQ(mergeBranch(books, branch).cash, 1);
    EXPECT_EQ(invoice(books, "OX000000001").zbyfa, Decimal(550));

    pay("P1", 550, "OX000000001");
    const qint64 lines = books.hlaknif.all().count();
    EXPECT_EQ(mergeBranch(books, branch).cash, 1);
    EXPECT_TRUE(invoice(books, "OX000000001").zrufa);
    EXPECT_EQ(books.plafa.all().count(), 3);
    EXPECT_EQ(books.hlaknif.all().count(), lines + 2);
}

// A line stays the same line when a period closing locks it, a pairing on its account marks it or a transfer marks it
// as sent, here or at the branch: the next payment of its invoice does not bring it again.
TEST_F(BranchMerging, TheLinesOfAnInvoiceHeldHereComeOnceWhateverMarksTheyTookSince)
{
    const struct {
        const char* what;
        bool here;
        std::function<void(Hlaknif&)> mark;
    } cases[] = {
        {"locked here", true, [](Hlaknif& line) { line.zamk = true; }},
        {"locked at the branch", false, [](Hlaknif& line) { line.zamk = true; }},
        {"paired here", true,
         [](Hlaknif& line) {
             line.sparid = true;
             line.sparzn = "A1";
         }},
        {"sent from the branch", false, [](Hlaknif& line) { line.export_ = true; }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        pay("P1", 100, "OX000000001");
        writeOff("OX000000001", 10);
        mergeBranch(books, branch);
        (each.here ? books : branch).hlaknif.all().edit(each.mark);

        pay("P1", 100, "OX000000001");
        const qint64 lines = books.hlaknif.all().count();
        const Decimal remainder = invoice(books, "OX000000001").zbyfa;
        mergeBranch(books, branch);
        EXPECT_EQ(books.hlaknif.all().count(), lines + 2);
        EXPECT_EQ(invoice(books, "OX000000001").zbyfa, remainder - 100);
    }
}

// The settlement lines of an invoice held here that this books corrected or deleted after a merge are the branch's
// lines still: the next payment of the invoice does not bring them again.
TEST_F(BranchMerging, TheLinesOfAnInvoiceHeldHereComeOnceAlsoWhenCorrectedHere)
{
    const struct {
        const char* what;
        std::function<void(Books&)> correct;
    } cases[] = {
        {"rewritten",
         [](Books& here) {
             here.hlaknif.where(Hlaknif::Dtyp == "UC").edit([](Hlaknif& line) {
                 line.dat = QDate(2012, 3, 30);
                 line.pozn = "Opraveno";
                 line.ipozn = true;
                 line.uzivatel = 2;
             });
         }},
        {"a second write-off alike, rewritten in part",
         [](Books& here) {
             here.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Ucet == 54800).edit([](Hlaknif& line) {
                 line.dat = QDate(2012, 3, 30);
             });
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        pay("P1", 100, "OX000000001");
        writeOff("OX000000001", 10);
        mergeBranch(books, branch);
        each.correct(books);

        pay("P1", 100, "OX000000001");
        const qint64 lines = books.hlaknif.all().count();
        mergeBranch(books, branch);
        EXPECT_EQ(books.hlaknif.all().count(), lines + 2);
        EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 2 * (&each - cases + 1));
    }
}

// A settlement line that the branch corrects after a merge takes the place of its copy here at the next merge, and one
// that the branch deletes takes its copy with it: this books hold the invoice's saldo lines once, as the branch does.
TEST_F(BranchMerging, ASettlementLineThatTheBranchCorrectsAfterAMergeReplacesItsCopyHere)
{
    const auto saldoLines = [](Books& in, const QString& id) {
        std::vector<std::tuple<int, Decimal, Decimal>> lines;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).rows())
            lines.emplace_back(line.ucet, line.md, line.dal);
        std::ranges::sort(lines);
        return lines;
    };
    const struct {
        const char* what;
        std::function<void(std::vector<Doklad>&)> correct;
    } cases[] = {
        {"amount changed",
         [](std::vector<Doklad>& rows) {
             for (Doklad& row : rows)
                 (row.md.isZero() ? row.dal : row.md) = 12;
         }},
        {"account changed", [](std::vector<Doklad>& rows) { rows.at(0).ucet = 54900; }},
        {"line deleted", [](std::vector<Doklad>& rows) { rows.clear(); }},
        {"line deleted and another written",
         [](std::vector<Doklad>& rows) {
             rows.erase(rows.begin());
             rows.push_back({.ucet = 54900, .md = 10});
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const QString id = "OX00000000" + QString::number(2 + (&each - cases));
        for (Books* books : {&this->books, &branch}) {
            const Faktury own = test::addInvoice(*books, {.id = id, .casfa = 1000, .casmfa = 1000});
            post(*books, own, {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
        }
        pay("P1", 100, id);
        writeOff(id, 10);
        mergeBranch(books, branch);

        correctSaldo(id, each.correct);

        pay("P1", 100, id);
        mergeBranch(books, branch);
        EXPECT_EQ(saldoLines(books, id), saldoLines(branch, id));
        EXPECT_EQ(invoice(books, id).zbyfa, Decimal(790));

        // The next payment leaves them as they are.
        pay("P1", 100, id);
        const qint64 lines = books.hlaknif.all().count();
        mergeBranch(books, branch);
        EXPECT_EQ(books.hlaknif.all().count(), lines + 2);
        EXPECT_EQ(saldoLines(books, id), saldoLines(branch, id));
    }
}

// A branch that corrects a saldo line and then takes the correction back brings each form of the line in turn.
TEST_F(BranchMerging, ASettlementLineThatTheBranchCorrectsBackReplacesItsCopyAgain)
{
    const auto amounts = [](Books& in) {
        std::vector<Decimal> found;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Ucet == 54800).rows())
            found.push_back(line.md);
        return found;
    };
    const auto setAmount = [](const Decimal& amount) {
        return [amount](std::vector<Doklad>& rows) {
            for (Doklad& row : rows)
                (row.md.isZero() ? row.dal : row.md) = amount;
        };
    };
    pay("P1", 100, "OX000000001");
    writeOff("OX000000001", 10);
    mergeBranch(books, branch);
    for (const int amount : {12, 10, 12}) {
        SCOPED_TRACE(amount);
        correctSaldo("OX000000001", setAmount(amount));
        pay("P1", 100, "OX000000001");
        mergeBranch(books, branch);
        EXPECT_THAT(amounts(books), ElementsAre(Decimal(amount)));
    }
}

// A copy that this books has closed, or paired on its account, is read-only here as it is to the correction: the
// branch's correction or deletion of its line leaves it as it stands, and no line comes beside it.
TEST_F(BranchMerging, ASettlementLineHeldFastHereStaysWhenTheBranchCorrectsOrDeletesIt)
{
    const auto saldoLines = [](Books& in, const QString& id) {
        std::vector<std::tuple<int, Decimal, Decimal, bool, QString>> lines;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).rows())
            lines.emplace_back(line.ucet, line.md, line.dal, line.zamk, line.sparzn.trimmed());
        std::ranges::sort(lines);
        return lines;
    };
    const struct {
        const char* what;
        std::function<void(Books&, const QString&)> holdFast;
        std::function<void(std::vector<Doklad>&)> correct;
    } cases[] = {
        {"locked by a closing, amount changed",
         [](Books& here, const QString& id) {
             here.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).edit([](Hlaknif& line) {
                 line.zamk = true;
             });
         },
         [](std::vector<Doklad>& rows) {
             for (Doklad& row : rows)
                 (row.md.isZero() ? row.dal : row.md) = 12;
         }},
        {"paired on its account, line deleted",
         [](Books& here, const QString& id) {
             here.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id && Hlaknif::Ucet == 54800)
                 .edit([](Hlaknif& line) {
                     line.sparid = true;
                     line.sparzn = "A1";
                 });
         },
         [](std::vector<Doklad>& rows) { rows.clear(); }},
        {"in a period closed here, account changed",
         [](Books& here, const QString&) { here.dod.edit([](Dod& company) { company.dobdzo = march; }); },
         [](std::vector<Doklad>& rows) { rows.at(0).ucet = 54900; }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const QString id = "OX00000000" + QString::number(2 + (&each - cases));
        for (Books* books : {&this->books, &branch}) {
            const Faktury own = test::addInvoice(*books, {.id = id, .casfa = 1000, .casmfa = 1000});
            post(*books, own, {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
        }
        pay("P1", 100, id);
        writeOff(id, 10);
        mergeBranch(books, branch);
        const Period closed = books.dod.row().dobdzo;
        each.holdFast(books, id);
        const auto here = saldoLines(books, id);
        ASSERT_EQ(here.size(), 2u);

        correctSaldo(id, each.correct);
        pay("P1", 100, id);
        mergeBranch(books, branch);
        EXPECT_EQ(saldoLines(books, id), here);
        books.dod.edit([&](Dod& company) { company.dobdzo = closed; });
    }
}

// A branch that saves its saldo lines again unchanged, on another day, has not corrected them: the copies that this
// books corrected stay as they are.
TEST_F(BranchMerging, SaldoLinesThatTheBranchSavesAgainUnchangedLeaveTheCopiesCorrectedHere)
{
    pay("P1", 100, "OX000000001");
    writeOff("OX000000001", 10);
    mergeBranch(books, branch);
    books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Ucet == 54800).edit([](Hlaknif& line) { line.ucet = 54900; });
    const QDate today = branch.station.datum;
    branch.station.datum = today.addDays(1);
    correctSaldo("OX000000001", [](std::vector<Doklad>& rows) { ASSERT_EQ(rows.size(), 2u); });
    branch.station.datum = today;
    ASSERT_EQ(branch.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Dat == today.addDays(1)).count(), 2);

    pay("P1", 100, "OX000000001");
    mergeBranch(books, branch);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 2);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Ucet == 54900).count(), 1);
}

// A branch that goes back to a version without line IDs writes its saldo lines without them: they still come once,
// known by their content, and the copies of its earlier lines stay.
TEST_F(BranchMerging, TheSaldoLinesOfABranchWithoutLineIdsComeOnceAsBefore)
{
    pay("P1", 100, "OX000000001");
    writeOff("OX000000001", 10);
    mergeBranch(books, branch);
    ASSERT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::IdRadku != "").count(), 2);

    withoutLineIds(branch);
    pay("P1", 100, "OX000000001");
    writeOff("OX000000001", 20);
    mergeBranch(books, branch);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 4);
    books.hlaknif.where(Hlaknif::Dtyp == "UC").edit([](Hlaknif& line) { line.zamk = true; });

    pay("P1", 100, "OX000000001");
    const qint64 lines = books.hlaknif.all().count();
    mergeBranch(books, branch);
    EXPECT_EQ(books.hlaknif.all().count(), lines + 2);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 4);
    EXPECT_EQ(invoice(books, "OX000000001").zbyfa, Decimal(670));
}

// Another branch that pays the same invoice from a desk of its own lacks the saldo lines of the first: they stay here.
TEST_F(BranchMerging, ThePackOfAnotherBranchLeavesTheSaldoLinesOfTheFirst)
{
    pay("P1", 100, "OX000000001");
    writeOff("OX000000001", 10);
    mergeBranch(books, branch);

    Books other{zq, addFolder("POC")};
    test::useUsualSetting(other);
    other.pokl.append({.drupo = "P2", .uctpo = 21120, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    other.anucty.append({.aucet = 21120, .anazev = "Pokladna pobočky"});
    post(other, test::addInvoice(other, {.id = "OX000000001", .casfa = 1000, .casmfa = 1000}),
         {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
    // This books take only the other branch's desk from it.
    books.pokl.all().edit([](Pokl& desk) { desk.imp_ano = desk.drupo == "P2"; });
    pay(other, "P2", 100, "OX000000001");
    EXPECT_EQ(mergeBranch(books, other).cash, 1);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 2);
    EXPECT_EQ(invoice(books, "OX000000001").zbyfa, Decimal(790));
}

// A saldo line that the branch no longer holds takes its copy here with it only while the branch still holds the
// write-off it came with. A branch that undid the write-off, or went back to books from before it, sends neither, and
// this books keep the write-off whole: its pairing, the lowered remainder and the lines that the journal owes them.
TEST_F(BranchMerging, ASaldoLineThatTheBranchNoLongerHoldsGoesWithItsCorrectionOrWithItsWriteOff)
{
    const auto saldoOf = [](Books& in, const QString& id) {
        Decimal saldo;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Ucet == 31100).rows())
            if (line.sid == id || line.did == id)
                saldo += line.md - line.dal;
        return saldo;
    };
    const auto writeOffs = [](Books& in, const QString& id) {
        return in.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").count();
    };
    const QTemporaryDir backup;
    const struct {
        const char* what;
        std::function<void(const QString&)> before, after;
        qint64 saldoLines, writeOffs;
    } cases[] = {
        {"the saldo line deleted by a correction and written anew in two",
         {},
         [&](const QString& id) {
             correctSaldo(id, [](std::vector<Doklad>& rows) {
                 rows.erase(rows.begin() + 1);
                 rows.push_back({.ucet = 31100, .dal = 4});
                 rows.push_back({.ucet = 31100, .dal = 6});
             });
         },
         3,
         1},
        {"the saldo line deleted by a correction and written anew alike",
         {},
         [&](const QString& id) {
             correctSaldo(id, [](std::vector<Doklad>& rows) {
                 Doklad line = rows[1];
                 line.precn = 0;
                 rows.erase(rows.begin() + 1);
                 rows.push_back(line);
             });
         },
         2,
         1},
        {"the write-off undone",
         {},
         [&](const QString& id) {
             branch.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").remove();
             branch.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).remove();
             branch.faktury.where(Faktury::Id == id).edit([](Faktury& row) { row.zbyfa = row.zbyfam = 900; });
         },
         0,
         0},
        {"the books restored from a backup taken before the write-off",
         [&](const QString&) { writeBackupSet(branch.station, branch.folder, backup.path(), 0); },
         [&](const QString& id) {
             restoreBackupSet(branch.station, backup.path(), 1, branch.folder);
             ASSERT_EQ(writeOffs(branch, id), 0);
         },
         0, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const QString id = "OX00000000" + QString::number(2 + (&each - cases));
        for (Books* books : {&this->books, &branch}) {
            const Faktury own = test::addInvoice(*books, {.id = id, .casfa = 1000, .casmfa = 1000});
            post(*books, own, {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
        }
        pay("P1", 100, id);
        if (each.before)
            each.before(id);
        writeOff(id, 10);
        mergeBranch(books, branch);

        each.after(id);

        pay("P1", 100, id);
        mergeBranch(books, branch);
        // The remainder here is the branch's, as the merge brings its write-off or takes it away again.
        EXPECT_EQ(writeOffs(books, id), each.writeOffs);
        EXPECT_EQ(invoice(books, id).zbyfa, invoice(branch, id).zbyfa);
        EXPECT_EQ(saldoOf(books, id), Decimal(800 - 10 * each.writeOffs));
        EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).count(), each.saldoLines);
    }
}

// Whatever the branch does to a write-off between merges, this books hold each of its write-offs once, and the saldo
// of the invoice in the journal here stays its remainder; while the branch keeps its write-offs, its saldo lines and
// those that another branch sent are those here. A saldo line with an ID of its own is new here even where it is alike,
// on its day, to a line that a merge took and the branch has deleted or changed since.
TEST_F(BranchMerging, TheSaldoHereStaysTheRemainderThroughAnySequenceOfTheBranchsChanges)
{
    const auto saldoOf = [](Books& in, const QString& id) {
        Decimal saldo;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Ucet == 31100).rows())
            if (line.sid == id || line.did == id)
                saldo += line.md - line.dal;
        return saldo;
    };
    const auto saldoLines = [](Books& in, const QString& id) {
        std::vector<std::tuple<int, Decimal, Decimal, QString>> lines;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).rows())
            lines.emplace_back(line.ucet, line.md, line.dal, line.pozn.trimmed());
        std::ranges::sort(lines);
        return lines;
    };
    const QTemporaryDir backup;
    const auto writtenAnewAlike = [](std::vector<Doklad>& rows) {
        Doklad line = rows.back();
        line.precn = 0;
        rows.pop_back();
        rows.push_back(line);
    };
    const auto accountChanged = [](std::vector<Doklad>& rows) { rows.front().ucet = 54900; };
    const auto writtenOnAnotherAccount = [](std::vector<Doklad>& rows) {
        rows.erase(rows.begin());
        rows.push_back({.ucet = 54900, .md = 10});
    };
    // A payment at the branch comes before each step, and a merge after it.
    struct Step {
        const char* what;
        std::function<void(const QString&)> change;
        /// Whether the branch's journal still matches its write-offs after it, so that the saldo lines here are the
        /// branch's: an undo that leaves behind a line that a correction split from the write-off does not.
        bool keepsWriteOffs = true;
        /// Whether the copies here are held fast at the merge after it, so that they keep what the branch corrected.
        bool heldHere = false;
        /// Whether the branch pays before it, which it can't once the invoice is settled in full.
        bool paid = true;
    };
    const auto writeOffOf = [&](const Decimal& amount) {
        return Step{"write-off", [this, amount](const QString& id) { writeOff(id, amount); }};
    };
    const auto correction = [&](const char* what, const std::function<void(std::vector<Doklad>&)>& correct) {
        return Step{what, [this, correct](const QString& id) { correctSaldo(id, correct); }};
    };
    const Step nothing{"nothing", [](const QString&) {}};
    const Step undone{
        "write-off undone", [&](const QString& id) {
            branch.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").remove();
            branch.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).remove();
            Decimal rest(1000);
            for (const Plafa& pairing : branch.plafa.where(Plafa::Zidfa == id).rows())
                rest -= pairing.zcasfa;
            branch.faktury.where(Faktury::Id == id).edit([&](Faktury& row) { row.zbyfa = row.zbyfam = rest; });
        }};
    // Two write-offs of one day and amount, which leave pairing rows alike, taken by one merge.
    const Step twoWriteOffsAlike{"two write-offs alike", [&](const QString& id) {
                                     writeOff(id, 10);
                                     writeOff(id, 10);
                                 }};
    const Step lastUndone{
        "the last write-off undone", [&](const QString& id) {
            const Plafa last = branch.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").rows().back();
            branch.plafa.remove(last.recno);
            for (const int account : {54800, 31100})
                branch.hlaknif.remove(
                    branch.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id && Hlaknif::Ucet == account)
                        .rows()
                        .back()
                        .recno);
            branch.faktury.where(Faktury::Id == id).edit([&](Faktury& row) {
                row.zbyfa = row.zbyfam = row.zbyfa + last.zcasfa;
            });
        }};
    const Step backedUp{"backed up",
                        [&](const QString&) { writeBackupSet(branch.station, branch.folder, backup.path(), 0); }};
    const Step writtenOffAfterABackup{"write-off after a backup", [&](const QString& id) {
                                          backedUp.change(id);
                                          writeOff(id, 10);
                                      }};
    const auto inTwo = [](std::vector<Doklad>& rows) {
        rows.erase(rows.begin() + 1);
        rows.push_back({.ucet = 31100, .dal = 4});
        rows.push_back({.ucet = 31100, .dal = 6});
    };
    // Every line of the write-off changed: the cost on another account, the saldo line in two.
    const auto changedWhole = [](std::vector<Doklad>& rows) {
        rows = {{.ucet = 54900, .md = 10}, {.ucet = 31100, .dal = 4}, {.ucet = 31100, .dal = 6}};
    };
    const auto lastInTwo = [](std::vector<Doklad>& rows) {
        rows.pop_back();
        rows.push_back({.ucet = 31100, .dal = 4});
        rows.push_back({.ucet = 31100, .dal = 6});
    };
    // The payment before it is lost with the rest that came after the backup, and another is made.
    const Step restored{"restored", [&](const QString& id) {
                            restoreBackupSet(branch.station, backup.path(), 1, branch.folder);
                            pay("P1", 100, id);
                        }};
    const Step restoredToBeforeTheWriteOff{"restored to before the write-off", restored.change};
    const Step undoneAndMadeAgainAlike{"write-off undone and made again alike", [&](const QString& id) {
                                           undone.change(id);
                                           writeOff(id, 10);
                                       }};
    // The copy here of the write-off's saldo line is paired on its account, so a correction here may not change it.
    const auto copyHere = [](const QString& id) {
        return Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id && Hlaknif::Ucet == 31100;
    };
    const Step writtenAnewAlikeWhilePairedHere{
        "written anew alike while its copy is paired here", [&](const QString& id) {
            books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = true; });
            correctSaldo(id, writtenAnewAlike);
        }};
    // The branch keeps texts of its own on journal lines.
    const Step givenAText{"given a text", [&](const QString& id) {
                              branch.dod.edit([](Dod& company) { company.ed_pozn = true; });
                              correctSaldo(id, [](std::vector<Doklad>& rows) { rows.back().pozn = "Odpis"; });
                          }};
    const Step givenATextOnceUnpairedHere{
        "given a text once unpaired here", [&](const QString& id) {
            books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = false; });
            givenAText.change(id);
        }};
    const Step writtenAnewAlikeWhileChangedAndPairedHere{
        "written anew alike while its copy, changed here, is paired here", [&](const QString& id) {
            books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = true, line.str = 7; });
            correctSaldo(id, writtenAnewAlike);
        }};
    const Step firstGivenATextAndWrittenOffAgainWhilePairedHere{
        "the first given a text and written off again alike while the copies are paired here",
        [&](const QString& id) {
            books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = true; });
            branch.dod.edit([](Dod& company) { company.ed_pozn = true; });
            correctSaldo(
                id, [](std::vector<Doklad>& rows) { std::ranges::find(rows, 31100, &Doklad::ucet)->pozn = "Odpis"; });
            writeOff(id, 10);
        },
        true, true};
    // The copy paired here holds the correction back.
    const Step givenATextWhilePairedHere{
        "given a text while paired here",
        [&](const QString& id) {
            books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = true; });
            givenAText.change(id);
        },
        true, true};
    const Step writtenAnewInTwoWhilePairedHere{
        "written anew in two while paired here",
        [&](const QString& id) {
            books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = true; });
            correctSaldo(id, inTwo);
        },
        true, true};
    // This books writes the invoice off alike to the branch's write-off, in day and amount; its own saldo lines are
    // neither the branch's nor another's.
    std::vector<std::tuple<int, Decimal, Decimal, QString>> ownHere;
    const Step writtenOffHereAlike{"written off here alike", [&](const QString& id) {
                                       const auto before = saldoLines(books, id);
                                       writeOff(books, id, 10);
                                       std::ranges::set_difference(saldoLines(books, id), before,
                                                                   std::back_inserter(ownHere));
                                   }};
    const Step unpairedHere{"unpaired here", [&](const QString& id) {
                                books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = false; });
                            }};
    // Another branch pays the invoice from a desk of its own and writes a part of it off, and this books take its
    // pack, with that desk only.
    Books other{zq, addFolder("POC")};
    test::useUsualSetting(other);
    other.pokl.append({.drupo = "P2", .uctpo = 21120, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    other.anucty.append({.aucet = 21120, .anazev = "Pokladna pobočky"});
    const auto writtenOffAtAnotherBranchOf = [&](const Decimal& amount) {
        return Step{"written off at another branch", [&, amount](const QString& id) {
                        // The invoice of this books, as each branch holds it.
                        const int number = invoice(books, id).sbofa;
                        post(other, test::addInvoice(other, {.id = id, .sbofa = number, .casfa = 1000, .casmfa = 1000}),
                             {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
                        pay(other, "P2", 100, id);
                        writeOff(other, id, amount);
                        books.pokl.all().edit([](Pokl& desk) { desk.imp_ano = desk.drupo == "P2"; });
                        mergeBranch(books, other);
                        books.pokl.all().edit([](Pokl& desk) { desk.imp_ano = desk.drupo == "P1"; });
                    }};
    };
    const Step writtenOffAtAnotherBranch = writtenOffAtAnotherBranchOf(5);
    // The other branch pays again, changes what it holds, and this books take its pack again.
    const auto atTheOtherBranch = [&](const char* what, const std::function<void(const QString&)>& change) {
        return Step{what, [&, change](const QString& id) {
                        pay(other, "P2", 100, id);
                        change(id);
                        books.pokl.all().edit([](Pokl& desk) { desk.imp_ano = desk.drupo == "P2"; });
                        mergeBranch(books, other);
                        books.pokl.all().edit([](Pokl& desk) { desk.imp_ano = desk.drupo == "P1"; });
                    }};
    };
    // Older versions recorded less of the lines that they took. A record is the hash of what it tells.
    const auto markOf = [](QByteArrayView content, QByteArrayView tail) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(content);
        hash.addData(tail);
        return QString::fromLatin1(hash.result().toHex());
    };
    const auto forget = [&](const std::function<QSet<QString>(const QSet<QString>&)>& which) {
        Table<posting::TakenFile> taken = posting::takenFiles(books);
        QSet<QString> marks;
        for (const posting::TakenFile& row : taken.where(posting::TakenFile::Buffer == "HLAKNIF").rows())
            marks.insert(row.sha256);
        const QSet<QString> gone = which(marks).intersect(marks);
        // The record holds what an older version left out, or the sequence tests nothing of it.
        EXPECT_FALSE(gone.isEmpty());
        for (const QString& mark : gone)
            taken.where(posting::TakenFile::Sha256 == mark).remove();
    };
    // A merge that did not note, beside a line's content mark, that the line had an ID.
    const Step writtenAnewAlikeAfterAnOlderMerge{"written anew alike after a merge that noted no IDs of lines alike",
                                                 [&](const QString& id) {
                                                     forget([&](const QSet<QString>& marks) {
                                                         QSet<QString> notes;
                                                         for (const QString& mark : marks)
                                                             notes.insert(markOf(mark.toLatin1(), "\x1fID_RADKU"));
                                                         return notes;
                                                     });
                                                     correctSaldo(id, writtenAnewAlike);
                                                 }};
    // A merge that did not record how many write-offs and offsets each saldo line came with.
    const Step writtenAnewAlikeAfterAMergeThatRecordedNoWriteOffs{
        "written anew alike after a merge that recorded no write-offs of lines", [&](const QString& id) {
            QSet<QString> counts;
            for (const Hlaknif& line : branch.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).rows())
                for (const int count : {0, 1, 2})
                    counts.insert(
                        markOf("HLAKNIF\x1fPAIRINGS\x1f", (line.id_radku + '\x1f' + QString::number(count)).toUtf8()));
            forget([&](const QSet<QString>&) { return counts; });
            correctSaldo(id, writtenAnewAlike);
        }};
    // A merge that did not record which branch each write-off and offset came from. It knew a pairing row by its
    // fields, as this hash tells them.
    const auto pairingContentOf = [](Plafa pairing) {
        pairing.recno = 0;
        pairing.deleted = false;
        const Structure& structure = Plafa::structure();
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(QByteArrayView("PLAFA\x1f"));
        for (int at = 0; at < int(structure.fields().size()); ++at) {
            const Field& field = structure.fields()[at];
            const Value value = structure.get(&pairing, at);
            const QString text =
                field.type == FieldType::Number ? value.toNumber().toString(field.decimals, u'.') : value.toString();
            hash.addData(QByteArrayView(field.name.toUtf8() + '=' + text.toUtf8() + '\x1f'));
        }
        return QString::fromLatin1(hash.result().toHex());
    };
    const auto forgetPairingsOf = [&](Books& at, const QString& id) {
        QStringList origins;
        for (const Plafa& pairing : at.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "P").rows())
            origins << pairing.zidpl;
        // Nor did it keep what the record knew of the rows here when it began.
        QSet<QString> records{markOf("PLAFA\x1fKNOWN\x1f", {})};
        for (const Plafa& pairing : at.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").rows())
            for (const QString nth : {"1", "2"}) {
                const QString alike = id + '\x1f' + pairingContentOf(pairing) + '\x1f' + nth;
                records << markOf("PLAFA\x1fHERE\x1f", alike.toUtf8());
                for (const QString& origin : origins)
                    records << markOf("PLAFA\x1fORIGIN\x1f", (alike + '\x1f' + origin).toUtf8());
            }
        forget([&](const QSet<QString>&) { return records; });
    };
    const auto forgetPairings = [&](const QString& id) { forgetPairingsOf(branch, id); };
    const Step writtenOffAgainAfterAMergeThatRecordedNoPairings{
        "written off again alike after a merge that recorded no pairings", [&](const QString& id) {
            forgetPairings(id);
            writeOff(id, 10);
        }};
    // This books' own write-off, made on a version that kept no record of whence the pairings here came.
    const Step writtenOffHereAlikeOnAnOlderVersion{
        "written off here alike on an older version", [&](const QString& id) {
            writtenOffHereAlike.change(id);
            forget([&](const QSet<QString>&) { return QSet<QString>{markOf("PLAFA\x1fKNOWN\x1f", {})}; });
        }};
    const Step writtenOffAlikeAtAnotherBranchAfterAMergeThatRecordedNoPairings{
        "written off alike at another branch after a merge that recorded no pairings", [&](const QString& id) {
            forgetPairings(id);
            writtenOffAtAnotherBranchOf(10).change(id);
        }};
    const Step writtenAnewAlikeAfterAMergeThatRecordedNoWriteOffsWhileChangedHere{
        "written anew alike after a merge that recorded no write-offs of lines, its copy changed here",
        [&](const QString& id) {
            books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.str = 7; });
            writtenAnewAlikeAfterAMergeThatRecordedNoWriteOffs.change(id);
        }};
    // A branch on a version that writes its journal without line IDs; it stays so for the sequences after it.
    const Step onAnOlderVersion{"on an older version", [&](const QString&) {
                                    if (branch.hlaknif.hasField(u"ID_RADKU"))
                                        withoutLineIds(branch);
                                }};
    const std::vector<std::vector<Step>> sequences = {
        {writeOffOf(10), correction("written anew alike", writtenAnewAlike), nothing,
         correction("account changed", accountChanged), correction("written anew alike", writtenAnewAlike), nothing},
        {writeOffOf(10), correction("written anew in two", inTwo), undone, writeOffOf(20),
         correction("account changed", accountChanged), nothing},
        {writtenOffAfterABackup, restoredToBeforeTheWriteOff, writeOffOf(20),
         correction("written anew alike", writtenAnewAlike), nothing},
        {writeOffOf(10), backedUp, correction("written anew alike", writtenAnewAlike), restored, nothing},
        {writeOffOf(10), backedUp, correction("account changed", accountChanged), restored, nothing},
        {writeOffOf(10), backedUp, correction("written anew on another account", writtenOnAnotherAccount), restored,
         nothing},
        {writeOffOf(10), writeOffOf(20),
         Step{"first undone",
              [&](const QString& id) {
                  branch.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U" && Plafa::Zcasfa == Decimal(10))
                      .remove();
                  branch.hlaknif
                      .where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id &&
                             (Hlaknif::Md == Decimal(10) || Hlaknif::Dal == Decimal(10)))
                      .remove();
                  branch.faktury.where(Faktury::Id == id).edit([](Faktury& row) {
                      row.zbyfa = row.zbyfam = row.zbyfa + 10;
                  });
              }},
         nothing, correction("account changed", accountChanged), nothing},
        {writeOffOf(10), undone, writeOffOf(10), nothing, correction("written anew alike", writtenAnewAlike), nothing},
        // A payment from a desk that this books does not admit tells the branch as well: the write-off that it makes
        // again alike once the first is undone comes.
        {Step{"written off after a payment from a desk not admitted here",
              [&](const QString& id) {
                  pay("P2", 50, id);
                  writeOff(id, 10);
              }},
         undone, writeOffOf(10), nothing},
        {writeOffOf(10), correction("written anew in two", inTwo), writeOffOf(10), nothing},
        {writeOffOf(10), correction("account changed", accountChanged), writeOffOf(10), nothing},
        {writeOffOf(10), undoneAndMadeAgainAlike, nothing},
        // A write-off whose row the branch changed in place, keeping its lines, is still one write-off here, and goes
        // with its lines once undone.
        {writeOffOf(10),
         Step{"its row changed in place",
              [&](const QString& id) {
                  branch.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").edit([](Plafa& row) {
                      row.zad1fa = "Odpis haléřů";
                  });
              }},
         Step{"checked",
              [&](const QString& id) {
                  EXPECT_EQ(books.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").count(), 1);
              }},
         undone, writeOffOf(10), nothing},
        {writeOffOf(10),
         Step{"its row changed in place and written off again",
              [&](const QString& id) {
                  branch.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").edit([](Plafa& row) {
                      row.zad1fa = "Odpis haléřů";
                  });
                  writeOff(id, 20);
              }},
         undone, nothing},
        // A write-off undone at the branch stays here while its copy is held fast, and goes once the copy may go.
        {writeOffOf(10),
         Step{"write-off undone while its copy is paired here",
              [&](const QString& id) {
                  books.hlaknif.where(copyHere(id)).edit([](Hlaknif& line) { line.sparid = true; });
                  undone.change(id);
              },
              true, true},
         Step{"unpaired here",
              [&](const QString& id) {
                  EXPECT_EQ(books.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").count(), 1);
                  unpairedHere.change(id);
              }},
         nothing},
        {writeOffOf(10), writtenAnewAlikeWhilePairedHere, givenATextOnceUnpairedHere, nothing},
        {writeOffOf(10), backedUp, writtenAnewAlikeWhilePairedHere, restored, givenATextOnceUnpairedHere, nothing},
        {writeOffOf(10), writtenAnewAlikeWhileChangedAndPairedHere, nothing},
        {writeOffOf(10), givenATextWhilePairedHere,
         Step{"written anew alike while still paired here",
              [&](const QString& id) { correctSaldo(id, writtenAnewAlike); }, true, true},
         unpairedHere, nothing},
        {writeOffOf(10), writeOffOf(10), firstGivenATextAndWrittenOffAgainWhilePairedHere, unpairedHere, nothing},
        {writtenOffAtAnotherBranch, writeOffOf(10), writeOffOf(10), firstGivenATextAndWrittenOffAgainWhilePairedHere,
         unpairedHere, nothing},
        {writeOffOf(10), writtenAnewAlikeAfterAnOlderMerge, givenAText, correction("account changed", accountChanged),
         nothing},
        {writeOffOf(10), writtenAnewAlikeAfterAMergeThatRecordedNoWriteOffs, givenAText, nothing},
        {writeOffOf(10), backedUp, writeOffOf(10), restoredToBeforeTheWriteOff, nothing, writeOffOf(10), nothing},
        {writeOffOf(10), writtenAnewAlikeAfterAMergeThatRecordedNoWriteOffsWhileChangedHere, givenAText, nothing},
        {writtenOffAtAnotherBranchOf(10), writeOffOf(10), nothing, correction("written anew in two", inTwo), nothing},
        {writeOffOf(10), writtenOffAgainAfterAMergeThatRecordedNoPairings, nothing, lastUndone, nothing},
        {writeOffOf(10), writtenOffAlikeAtAnotherBranchAfterAMergeThatRecordedNoPairings, nothing,
         correction("written anew in two", inTwo), nothing},
        {twoWriteOffsAlike, lastUndone, nothing, correction("account changed", accountChanged), nothing},
        {writeOffOf(10), writeOffOf(10), lastUndone, nothing},
        {writtenOffAtAnotherBranchOf(10), writeOffOf(10),
         atTheOtherBranch("written anew in two at the other branch",
                          [&](const QString& id) { correctSaldo(other, id, inTwo); }),
         nothing},
        {writtenOffAtAnotherBranchOf(10), writeOffOf(10),
         atTheOtherBranch("written off again alike at the other branch",
                          [&](const QString& id) { writeOff(other, id, 10); }),
         nothing, lastUndone, nothing},
        {writtenOffAtAnotherBranchOf(10), backedUp, writeOffOf(10), restoredToBeforeTheWriteOff, nothing,
         writeOffOf(10), nothing},
        {writeOffOf(10), writtenOffAtAnotherBranchOf(10), nothing, correction("written anew alike", writtenAnewAlike),
         correction("written anew in two", inTwo), nothing},
        {writeOffOf(10), writtenOffAtAnotherBranchOf(10), lastUndone, nothing, writeOffOf(10), nothing},
        {twoWriteOffsAlike, correction("the last written anew in two", lastInTwo),
         Step{lastUndone.what, lastUndone.change, false}, nothing},
        {writtenOffAtAnotherBranchOf(10), twoWriteOffsAlike,
         atTheOtherBranch("written anew alike at the other branch",
                          [&](const QString& id) { correctSaldo(other, id, writtenAnewAlike); }),
         correction("account changed", accountChanged), nothing},
        {writtenOffAtAnotherBranchOf(10), writeOffOf(10), givenATextWhilePairedHere,
         Step{"written anew alike while still paired here",
              [&](const QString& id) { correctSaldo(id, writtenAnewAlike); }, true, true},
         unpairedHere, nothing},
        {writeOffOf(10), writtenAnewInTwoWhilePairedHere, unpairedHere, nothing},
        {writeOffOf(10), writtenAnewInTwoWhilePairedHere,
         Step{"written off again while still paired here", [&](const QString& id) { writeOff(id, 20); }, true, true},
         unpairedHere, nothing},
        {writeOffOf(10), writtenAnewInTwoWhilePairedHere,
         Step{"written off again alike while still paired here", [&](const QString& id) { writeOff(id, 10); }, true,
              true},
         unpairedHere, nothing},
        // Once the invoice is settled in full, no payment brings it again.
        {writeOffOf(10), writtenAnewInTwoWhilePairedHere,
         Step{"the rest written off while still paired here",
              [&](const QString& id) { writeOff(id, invoice(branch, id).zbyfa); }, true, true},
         Step{"unpaired here", unpairedHere.change, true, false, false},
         Step{"nothing", nothing.change, true, false, false}},
        // A correction of an invoice settled in full, or the write-off that settles it, comes with no payment.
        {writeOffOf(10),
         Step{"the rest paid", [&](const QString& id) { pay("P1", invoice(branch, id).zbyfa, id); }, true, false,
              false},
         Step{"written anew in two once settled in full", [&](const QString& id) { correctSaldo(id, inTwo); }, true,
              false, false},
         Step{"account changed", [&](const QString& id) { correctSaldo(id, accountChanged); }, true, false, false},
         Step{"nothing", nothing.change, true, false, false}},
        {writeOffOf(10),
         Step{"the rest written off", [&](const QString& id) { writeOff(id, invoice(branch, id).zbyfa); }, true, false,
              false},
         Step{"nothing", nothing.change, true, false, false}},
        // What waits of one branch waits whatever another branch sends of the invoice meanwhile.
        {writeOffOf(10), writtenAnewInTwoWhilePairedHere,
         Step{"the rest written off while still paired here",
              [&](const QString& id) { writeOff(id, invoice(branch, id).zbyfa); }, true, true},
         Step{"written off at another branch meanwhile", writtenOffAtAnotherBranchOf(10).change, true, true, false},
         Step{"unpaired here", unpairedHere.change, true, false, false},
         Step{"nothing", nothing.change, true, false, false}},
        {writeOffOf(10),
         Step{"the rest paid and given a text while paired here",
              [&](const QString& id) {
                  pay("P1", invoice(branch, id).zbyfa, id);
                  givenATextWhilePairedHere.change(id);
              },
              true, true, false},
         Step{"unpaired here", unpairedHere.change, true, false, false},
         Step{"nothing", nothing.change, true, false, false}},
        {writtenOffAtAnotherBranchOf(10), writeOffOf(10),
         atTheOtherBranch(
             "the other branch's write-off undone",
             [&](const QString& id) {
                 other.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").remove();
                 other.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).remove();
                 other.faktury.where(Faktury::Id == id).edit([](Faktury& row) { row.zbyfa = row.zbyfam = 800; });
             }),
         correction("written anew in two", inTwo), nothing},
        {writeOffOf(10), backedUp, writtenAnewInTwoWhilePairedHere, restored, unpairedHere, nothing},
        {writtenOffAtAnotherBranchOf(10), writeOffOf(10),
         Step{"written anew in two while the other branch's copy is paired here",
              [&](const QString& id) {
                  QSet<QString> ours;
                  for (const Hlaknif& line : branch.hlaknif.where(copyHere(id)).rows())
                      ours.insert(line.id_radku);
                  books.hlaknif.where(copyHere(id)).edit([&](Hlaknif& line) {
                      line.sparid = !ours.contains(line.id_radku);
                  });
                  correctSaldo(id, inTwo);
              },
              true, true},
         unpairedHere, nothing},
        {writeOffOf(10), writtenOffHereAlike, correction("written anew in two", inTwo), nothing},
        {writeOffOf(10), writtenOffHereAlike, correction("written anew alike", writtenAnewAlike),
         correction("account changed", accountChanged), nothing},
        {nothing, writtenOffHereAlike, writeOffOf(10), correction("written anew in two", inTwo), nothing},
        {nothing, writtenOffHereAlikeOnAnOlderVersion, writeOffOf(10), correction("written anew in two", inTwo),
         nothing},
        {writeOffOf(10), writtenOffHereAlike, undone, writeOffOf(10), correction("account changed", accountChanged),
         nothing},
        // The branch goes back to books from before its payments, which tell it, but after its write-off, which
        // comes with the first payment.
        {Step{"written off before a payment, and backed up",
              [&](const QString& id) {
                  writeOff(id, 10);
                  backedUp.change(id);
              },
              true, true, false},
         nothing, writtenOffHereAlike,
         Step{"restored and written off again alike",
              [&](const QString& id) {
                  restored.change(id);
                  writeOff(id, 10);
              },
              true, false, false},
         nothing},
        // The branch's write-off came with a merge that recorded no pairings, and its saldo line is written anew
        // since: the write-off is here, whatever lines it holds now.
        {writeOffOf(10),
         Step{"changed whole after a merge that recorded no pairings",
              [&](const QString& id) {
                  forgetPairings(id);
                  correctSaldo(id, changedWhole);
              }},
         nothing},
        {writeOffOf(10), Step{"after a merge that recorded no pairings", forgetPairings, true, false, false},
         correction("changed whole", changedWhole), nothing},
        // The branch back on books from before such a write-off writes it off again: its copies go with the lines it
        // no longer holds.
        {writtenOffAfterABackup,
         Step{"restored to before the write-off after a merge that recorded no pairings, and written off again alike",
              [&](const QString& id) {
                  forgetPairings(id);
                  restored.change(id);
                  writeOff(id, 10);
              }},
         nothing},
        // The lines of a move of the invoice to another account came with no write-off: that the branch deleted them
        // tells nothing of a write-off of their day.
        {Step{"written off at another branch by a merge that recorded no pairings",
              [&](const QString& id) {
                  writtenOffAtAnotherBranchOf(10).change(id);
                  forgetPairingsOf(other, id);
              }},
         Step{"moved in part to another account",
              [&](const QString& id) {
                  posting::uctfakts(branch, invoice(branch, id))
                      .add(march, {{.ucet = 54900, .md = 5}, {.ucet = 54800, .dal = 5}})
                      .commit(posting::zamkni_hkf(branch, "F"));
              }},
         Step{"the move deleted and written off alike",
              [&](const QString& id) {
                  branch.hlaknif
                      .where(Hlaknif::Sid == id && (Hlaknif::Md == Decimal(5) || Hlaknif::Dal == Decimal(5)))
                      .remove();
                  writeOff(id, 10);
              }},
         nothing},
        // The last, as the branch keeps its older journal.
        {writeOffOf(10), onAnOlderVersion, writeOffOf(10), nothing, twoWriteOffsAlike, nothing},
        {onAnOlderVersion, writtenOffHereAlike, writeOffOf(10), nothing},
        {onAnOlderVersion, writeOffOf(10),
         Step{"changed whole on a version with line IDs after a merge that recorded no pairings",
              [&](const QString& id) {
                  forgetPairings(id);
                  std::vector<RecordNumber> rows;
                  for (const Hlaknif& line : branch.hlaknif.rows())
                      rows.push_back(line.recno);
                  branch.station.store.rebuild(branch.folder, "HLAKNIF", Hlaknif::structure().fields(), rows);
                  correctSaldo(id, changedWhole);
              }},
         nothing},
        {onAnOlderVersion, twoWriteOffsAlike,
         Step{"both changed whole on a version with line IDs after a merge that recorded no pairings",
              [&](const QString& id) {
                  forgetPairings(id);
                  std::vector<RecordNumber> rows;
                  for (const Hlaknif& line : branch.hlaknif.rows())
                      rows.push_back(line.recno);
                  branch.station.store.rebuild(branch.folder, "HLAKNIF", Hlaknif::structure().fields(), rows);
                  correctSaldo(id, [](std::vector<Doklad>& lines) {
                      lines = {{.ucet = 54900, .md = 20}, {.ucet = 31100, .dal = 8}, {.ucet = 31100, .dal = 12}};
                  });
              }},
         nothing},
        // A write-off that the branch makes on the day of its older one, once on a version with line IDs, is its own
        // beside another branch's older one alike.
        {Step{"written off at another branch by a merge that recorded no pairings",
              [&](const QString& id) {
                  writtenOffAtAnotherBranchOf(10).change(id);
                  forgetPairingsOf(other, id);
              }},
         onAnOlderVersion, writeOffOf(20),
         Step{"changed whole on a version with line IDs after a merge that recorded no pairings, and written off "
              "alike to the other branch",
              [&](const QString& id) {
                  forgetPairings(id);
                  std::vector<RecordNumber> rows;
                  for (const Hlaknif& line : branch.hlaknif.rows())
                      rows.push_back(line.recno);
                  branch.station.store.rebuild(branch.folder, "HLAKNIF", Hlaknif::structure().fields(), rows);
                  correctSaldo(id, [](std::vector<Doklad>& lines) {
                      lines = {{.ucet = 54900, .md = 20}, {.ucet = 31100, .dal = 8}, {.ucet = 31100, .dal = 12}};
                  });
                  writeOff(id, 10);
              }},
         nothing},
        {writeOffOf(10), writtenAnewInTwoWhilePairedHere,
         Step{"on an older version while still paired here", onAnOlderVersion.change, true, true}, unpairedHere,
         nothing},
        {writtenOffAtAnotherBranchOf(10), onAnOlderVersion, twoWriteOffsAlike, nothing, writeOffOf(10), nothing},
        {Step{"written off at another branch on an older version",
              [&](const QString& id) {
                  if (other.hlaknif.hasField(u"ID_RADKU"))
                      withoutLineIds(other);
                  writtenOffAtAnotherBranchOf(10).change(id);
              }},
         writeOffOf(10), nothing},
    };
    // A branch back on an older backup numbers its desk's documents again from there.
    waived = {test::Rule::DeskBalancesChain, test::Rule::DeskNumbersRise};
    QStringList faults;
    for (std::size_t sequence = 0; sequence < sequences.size(); ++sequence) {
        const QString id = "OX" + QString::number(2 + sequence).rightJustified(9, u'0');
        for (Books* books : {&this->books, &branch}) {
            const Faktury own = test::addInvoice(*books, {.id = id, .casfa = 1000, .casmfa = 1000});
            post(*books, own, {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
        }
        bool keepsWriteOffs = true;
        ownHere.clear();
        for (const Step& step : sequences[sequence]) {
            SCOPED_TRACE(QString("sequence %1, %2").arg(sequence).arg(step.what).toStdString());
            if (step.paid)
                pay("P1", 100, id);
            step.change(id);
            keepsWriteOffs = keepsWriteOffs && step.keepsWriteOffs;
            mergeBranch(books, branch);
            EXPECT_EQ(saldoOf(books, id), invoice(books, id).zbyfa);
            // The journal here balances: a fault is told at the merge that brings it.
            const QStringList now = test::faultsOf(books, waived);
            EXPECT_EQ(now, faults);
            faults = now;
            if (keepsWriteOffs && !step.heldHere) {
                auto both = saldoLines(branch, id);
                std::ranges::copy(saldoLines(other, id), std::back_inserter(both));
                std::ranges::copy(ownHere, std::back_inserter(both));
                std::ranges::sort(both);
                EXPECT_EQ(saldoLines(books, id), both);
            }
        }
    }
}

// An invoice that came with the branch's pack, whose write-off's copy is paired here while the branch writes its saldo
// line anew: the branch, back on a backup from before the only payment that the merge knew it by, settles the rest with
// a write-off and pays nothing more. The next merge once the copy may go brings what waited and the write-off.
TEST_F(BranchMerging, AWriteOffThatSettlesInFullAfterARestoreBringsWhatWaitedWithNoPayment)
{
    const QString id = "OX000000009";
    post(branch, test::addInvoice(branch, {.id = id, .casfa = 1000, .casmfa = 1000}),
         {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
    writeOff(id, 10);
    mergeBranch(books, branch);
    const auto copy = Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id && Hlaknif::Ucet == 31100;
    books.hlaknif.where(copy).edit([](Hlaknif& line) { line.sparid = true; });
    correctSaldo(id, [](std::vector<Doklad>& rows) {
        rows.erase(rows.begin() + 1);
        rows.push_back({.ucet = 31100, .dal = 4});
        rows.push_back({.ucet = 31100, .dal = 6});
    });
    const QTemporaryDir backup;
    writeBackupSet(branch.station, branch.folder, backup.path(), 0);
    pay("P1", 100, id);
    mergeBranch(books, branch);

    restoreBackupSet(branch.station, backup.path(), 1, branch.folder);
    writeOff(id, invoice(branch, id).zbyfa);
    books.hlaknif.where(copy).edit([](Hlaknif& line) { line.sparid = false; });
    mergeBranch(books, branch);

    const auto saldoLines = [&](Books& in) {
        std::vector<std::pair<int, Decimal>> lines;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).rows())
            lines.emplace_back(line.ucet, line.md - line.dal);
        std::ranges::sort(lines);
        return lines;
    };
    EXPECT_EQ(saldoLines(books), saldoLines(branch));
    // The payment that the branch lost stays here.
    EXPECT_EQ(invoice(books, id).zbyfa, Decimal(-100));
    waived = {test::Rule::DeskBalancesChain, test::Rule::DeskNumbersRise};
}

// Another branch that holds an invoice which came with the first branch's pack, with its write-off, lacks that
// write-off: its pack leaves the write-off here, whatever the invoice that both hold tells.
TEST_F(BranchMerging, APackOfAnotherBranchThatHoldsTheInvoiceLeavesTheFirstBranchsWriteOff)
{
    const QString id = "OX000000009";
    post(branch, test::addInvoice(branch, {.id = id, .casfa = 1000, .casmfa = 1000}),
         {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
    pay("P1", 100, id);
    writeOff(id, 10);
    mergeBranch(books, branch);
    ASSERT_EQ(invoice(books, id).zbyfa, Decimal(890));

    Books other{zq, addFolder("POC")};
    test::useUsualSetting(other);
    other.pokl.append({.drupo = "P2", .uctpo = 21120, .stapop = 39510, .stapov = 39520, .menapo = "Kč"});
    other.anucty.append({.aucet = 21120, .anazev = "Pokladna pobočky"});
    post(other, test::addInvoice(other, {.id = id, .sbofa = invoice(books, id).sbofa, .casfa = 1000, .casmfa = 1000}),
         {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
    pay(other, "P2", 100, id);
    books.pokl.all().edit([](Pokl& desk) { desk.imp_ano = desk.drupo == "P2"; });
    mergeBranch(books, other);

    EXPECT_EQ(books.plafa.where(Plafa::Zidfa == id && Plafa::Zplatba == "U").count(), 1);
    EXPECT_EQ(invoice(books, id).zbyfa, Decimal(790));
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).count(), 2);
}

// Saldo lines that came with no write-off, as a move of the invoice to another account leaves none, go here when a
// correction at the branch deletes them, as the branch's journal no longer owes them.
TEST_F(BranchMerging, ASaldoLineThatCameWithNoWriteOffGoesWhenTheBranchDeletesIt)
{
    const auto saldoLines = [](Books& in, const QString& id) {
        std::vector<std::tuple<int, Decimal, Decimal>> lines;
        for (const Hlaknif& line : in.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).rows())
            lines.emplace_back(line.ucet, line.md, line.dal);
        std::ranges::sort(lines);
        return lines;
    };
    const struct {
        const char* what;
        std::function<void(std::vector<Doklad>&)> correct;
    } cases[] = {
        {"a line deleted and another written",
         [](std::vector<Doklad>& rows) {
             rows.erase(rows.begin());
             rows.push_back({.ucet = 54800, .md = 900});
         }},
        {"the move deleted", [](std::vector<Doklad>& rows) { rows.clear(); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const QString id = "OX00000000" + QString::number(2 + (&each - cases));
        for (Books* books : {&this->books, &branch}) {
            const Faktury own = test::addInvoice(*books, {.id = id, .casfa = 1000, .casmfa = 1000});
            post(*books, own, {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
        }
        pay("P1", 100, id);
        posting::uctfakts(branch, invoice(branch, id))
            .add(march, {{.ucet = 54900, .md = 900}, {.ucet = 31100, .dal = 900}})
            .commit(posting::zamkni_hkf(branch, "F"));
        mergeBranch(books, branch);
        ASSERT_EQ(saldoLines(books, id).size(), 2u);

        correctSaldo(id, each.correct);

        pay("P1", 100, id);
        mergeBranch(books, branch);
        EXPECT_EQ(saldoLines(books, id), saldoLines(branch, id));
    }
}

// Saldo lines that a merge took before merges recorded them, and whose copies this books corrected since, are known
// by the write-off that came with them: the next payment of the invoice does not bring them again, while a later
// write-off brings its own.
TEST_F(BranchMerging, SaldoLinesTakenBeforeMergesRecordedThemComeOnceWhenCorrectedHere)
{
    withoutLineIds(branch);
    const struct {
        const char* what;
        bool laterWriteOff;
        int saldoLines;
    } cases[] = {{"alone", false, 2}, {"beside a write-off of a later day", true, 4}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        const QString id = "OX00000000" + QString::number(6 + (&each - cases));
        for (Books* books : {&this->books, &branch}) {
            const Faktury own = test::addInvoice(*books, {.id = id, .casfa = 1000, .casmfa = 1000});
            post(*books, own, {{.ucet = 31100, .md = 1000}, {.ucet = 60400, .dal = 1000}});
        }
        pay("P1", 100, id);
        writeOff(id, 10);
        mergeBranch(books, branch);
        posting::takenFiles(books).where(posting::TakenFile::Buffer == "HLAKNIF").remove();
        books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).edit([](Hlaknif& line) {
            line.dat = QDate(2012, 3, 30);
            line.uzivatel = 2;
        });
        const QDate today = branch.station.datum;
        if (each.laterWriteOff) {
            branch.station.datum = today.addDays(1);
            writeOff(id, 20);
        }

        pay("P1", 100, id);
        mergeBranch(books, branch);
        branch.station.datum = today;
        EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Sid == id).count(), each.saldoLines);
    }
}

// Saldo lines without IDs that the branch posts on the day of a write-off that a recording merge took, without a
// pairing of their own, are new: the next payment of the invoice brings them.
TEST_F(BranchMerging, SaldoLinesOnTheDayOfARecordedWriteOffComeWithTheNextPayment)
{
    withoutLineIds(branch);
    pay("P1", 100, "OX000000001");
    writeOff("OX000000001", 10);
    mergeBranch(books, branch);
    ASSERT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 2);

    // The branch moves the rest of the invoice to another account on that day.
    posting::uctfakts(branch, invoice(branch, "OX000000001"))
        .add(march, {{.ucet = 54900, .md = 890}, {.ucet = 31100, .dal = 890}})
        .commit(posting::zamkni_hkf(branch, "F"));
    ASSERT_EQ(branch.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 4);

    pay("P1", 100, "OX000000001");
    mergeBranch(books, branch);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC").count(), 4);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Dtyp == "UC" && Hlaknif::Ucet == 54900).count(), 1);
}

TEST_F(BranchMerging, InternalDocumentsComeWithTheirLinesAndVatAndThoseHeldHereTakeOnlyTheNote)
{
    for (Books* each : {&books, &branch})
        each->drudokl.append({.druh = "PB", .nazev = "Pobočka", .imp_ano = each == &books});
    const auto addDocument = [](Books& into, const QString& id, int number, const QString& note) {
        into.idoklady.append(
            {.id = id, .druh = "PB", .doklad = number, .obdobi = march, .obrat = 80, .poc = 2, .pozn = note});
        into.kniha.append({.ddruh = "PB", .did = id, .doklad = number, .obdobi = march, .ucet = 50100, .md = 80});
        into.kniha.append({.ddruh = "PB", .did = id, .doklad = number, .obdobi = march, .ucet = 32100, .dal = 80});
        into.dane_id.append({.id = "V" + id.mid(1), .id_idokl = id, .obdobi = march});
    };
    addDocument(books, "IA000000001", 1, "Nájem");
    addDocument(branch, "IA000000001", 1, "Nájem za březen");
    addDocument(branch, "IA000000002", 2, "Energie");

    EXPECT_EQ(mergeBranch(books, branch).other, 1);
    EXPECT_EQ(books.idoklady.find(Idoklady::Id == "IA000000001")->pozn, "Nájem za březen");
    EXPECT_EQ(books.kniha.where(Kniha::Did == "IA000000001").count(), 2);
    EXPECT_EQ(books.kniha.where(Kniha::Did == "IA000000002").count(), 2);
    EXPECT_EQ(books.dane_id.all().count(), 2);
    EXPECT_TRUE(books.drudokl.find(Drudokl::Druh == "PB")->imp_ano);
}

TEST_F(BranchMerging, ACodeListOfAnOlderLayoutKeepsWhatItDoesNotKnowHere)
{
    // The branch runs a version whose desks have no entry period yet.
    books.pokl.where(Pokl::Drupo == "P1").edit([](Pokl& desk) { desk.obdjp_por = march; });
    Pokl theirs = *branch.pokl.find(Pokl::Drupo == "P1");
    theirs.recno = 0;
    theirs.nazpo = "Pokladna pobočky";
    Store& store = branch.station.store;
    Fields older = Pokl::structure().fields();
    std::erase_if(older, [](const Field& field) { return field.name == "OBDJP_POR"; });
    store.drop(branch.folder, "POKL");
    store.create(branch.folder, "POKL", older);
    Books(zq, branch.folder).pokl.append(theirs);

    mergeBranch(books, branch);
    const Pokl desk = *books.pokl.find(Pokl::Drupo == "P1");
    EXPECT_EQ(desk.nazpo, "Pokladna pobočky");
    EXPECT_EQ(desk.obdjp_por, march);
    EXPECT_TRUE(desk.imp_ano);
}

TEST_F(BranchMerging, RefusesWhatItCannotMergeAndTellsOfWhatItLeftOut)
{
    user.run(withUnpackedPack, "imp_vse").no("Pokračovat v importu ?").ok("Import nebyl proveden.").finish();
    books.dodn.edit([](Dodn& settings) { settings.imp_fld = "CIS"; });
    run().ok("Složka pro rozbalení dat").finish();
    books.dodn.edit([](Dodn& settings) { settings.imp_fld = "POB"; });

    // A payment of an invoice that neither holds, and a document without an ID: the desk misses both.
    waived = {test::Rule::DeskBalancesChain, test::Rule::PaymentsArePosted};
    Faktury lost = test::addInvoice(branch, {.drufa = "XX", .casfa = 70, .casmfa = 70});
    pay("P1", 70, lost.id);
    test::addCashDocument(branch, 5, {.id = " "});
    run().ok("Chyba při zatřídění platby P-P1          1").ok("Doklady bez ID nebyly nahrány: 1").finish();
    EXPECT_FALSE(books.plafa.all().exists());
    EXPECT_FALSE(books.hlaknif.where(Hlaknif::Sid == lost.id).exists());

    branch.station.store.drop(branch.folder, "DANE_ID");
    run().ok("Zatřídění dat se nepodařilo.").finish();
}

// A pack in the import folder may be another firm's, or this firm's of another year: its documents belong to other
// books, however well their desks and types match ours.
TEST_F(BranchMerging, RefusesTheBooksOfAnotherCompanyOrYear)
{
    pay("P1", 400, "OX000000001");
    for (Books* each : {&books, &branch})
        each->dod.edit([](Dod& company) {
            company.dico = 12345678;
            company.dobdu1 = Period(201201);
            company.dobdu2 = Period(201212);
        });
    const QString before = test::contentOf(books);
    const struct {
        std::function<void(Dod&)> change;
        const char* refusal;
    } cases[] = {
        {[](Dod& company) { company.dico = 87654321; },
         "Data z další instalace patří jiné firmě (IČO 87654321). Import nebyl proveden."},
        // An IČO has eight digits, as the company's papers print it.
        {[](Dod& company) { company.dico = 1234567; },
         "Data z další instalace patří jiné firmě (IČO 01234567). Import nebyl proveden."},
        {[](Dod& company) {
             company.dobdu1 = Period(201101);
             company.dobdu2 = Period(201112);
         },
         "Data z další instalace jsou za účetní rok 2011/01 - 2011/12, ne za 2012/01 - 2012/12. Import nebyl "
         "proveden."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.refusal);
        const Dod same = branch.dod.row();
        branch.dod.edit(each.change);
        run().ok(each.refusal).finish();
        EXPECT_EQ(test::contentOf(books), before);
        branch.dod.edit([&](Dod& company) { company = same; });
    }
    // A branch that has not filled in its number is not told apart by it.
    branch.dod.edit([](Dod& company) { company.dico = 0; });
    EXPECT_EQ(mergeBranch(books, branch).cash, 1);
}

TEST_F(BranchMerging, APaymentOfAnInvoiceWithoutIdSettlesNoInvoiceHere)
{
    // Both hold an invoice of an older version that has no ID; the branch's receipt pays its own.
    waived = {test::Rule::DeskBalancesChain, test::Rule::PaymentsArePosted, test::Rule::IdsAreUnique};
    const Faktury old = test::addInvoice(books, {.id = " ", .casfa = 300, .casmfa = 300});
    const Faktury theirs = test::addInvoice(branch, {.id = " ", .drufa = "XX", .casfa = 70, .casmfa = 70});
    const Pokladna document = test::addCashDocument(branch, 70, {.oznpo = "P1"});
    const auto payment = posting::Payment::of(document);
    posting::Settlement part = posting::Settlement::of(branch, payment, theirs);
    part.treat(branch, posting::Treatment::KeepInInvoice);
    posting::settle(branch, payment, theirs, part, march, posting::zamkni_hkf(branch, "PFS"));

    const BranchMerge merge = mergeBranch(books, branch);
    EXPECT_EQ(merge.cash, 1);
    EXPECT_THAT(merge.unpaired, ElementsAre("Chyba při zatřídění platby P-P1          1"));
    EXPECT_EQ(books.faktury.read(old.recno).zbyfa, Decimal(300));
    EXPECT_FALSE(books.plafa.all().exists());
    EXPECT_FALSE(books.hlaknif.where(startsWith(Hlaknif::Styp, "F") && Hlaknif::Did == document.id).exists());
}

TEST_F(BranchMerging, RefusesADamagedBranchDatabase)
{
    pay("P1", 400, "OX000000001");
    const QString database = branch.folder + "/" + Store::databaseFileName;
    QByteArray bytes = formats::readBytes(database);
    bytes.replace(bytes.size() / 2, 4096, QByteArray(4096, '\xff'));
    formats::writeBytes(database, bytes);
    run().ok("Zatřídění dat se nepodařilo.").finish();
    EXPECT_FALSE(books.plafa.all().exists());
}

} // namespace
} // namespace obrix::admin
