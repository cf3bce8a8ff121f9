#include "admin/rules/branch_merge.h"
#include "debtors/rules/reserve_groups.h"
#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "masterdata/rules/renumbering.h"
#include "posting/rules/taken_files.h"
#include "support/books/checker.h"
#include "support/sample/sample_books.h"

#include <QDir>

namespace obrix {
namespace {

struct SampleYear : testing::Test, test::Company {};

TEST_F(SampleYear, IsSoundBooks)
{
    const test::SampleYear year = test::writeSampleYear(books);

    EXPECT_EQ(test::faultsOf(books), test::noFaults);
    EXPECT_EQ(books.faktury.all().count(), year.customerInvoices + year.supplierInvoices);
    EXPECT_EQ(year.customerInvoices, 58);
    EXPECT_EQ(books.pokladna.all().count(), year.cashDocuments);
    EXPECT_EQ(books.platby.all().count(), year.bankItems);
    EXPECT_EQ(books.idoklady.all().count(), year.internalDocuments + 1);
    // December is still open, and so are a few invoices of each side.
    EXPECT_EQ(books.dod.row().dobdp, Period(201212));
    EXPECT_GT(books.faktury.where(Faktury::Smefa == "O" && !Faktury::Zrufa).count(), 4);
    EXPECT_GT(books.faktury.where(Faktury::Smefa == "D" && !Faktury::Zrufa).count(), 0);
    // The event log keeps each month's login, and the closing and backup of each closed month.
    const auto events = books.use<Akce>("AKCE");
    EXPECT_EQ(events.where(Akce::Druh == "LOGIN").count(), 12);
    EXPECT_EQ(events.where(Akce::Druh == "UZÁVĚRKA").count(), year.closedMonths);
    EXPECT_EQ(events.where(Akce::Druh == "ZÁLOHA").count(), year.closedMonths);
    // The start screen shows the day of the last of those backups.
    EXPECT_EQ(books.dod.row().dzaldatd, QDate(2012, 11, 30));
    // The salaries came each month from the payroll program's file, which is known once read.
    int salaries = 0;
    for (const Kniha& line : books.kniha.where(Kniha::Ucet == 52100).rows())
        salaries += line.pozn.startsWith("MZ-D:");
    EXPECT_EQ(salaries, 12);
    // December's depreciation came from the asset program, whose rows are marked as taken.
    Decimal depreciation;
    for (const Kniha& line : books.kniha.where(Kniha::Ucet == 55100 && Kniha::Obdobi == Period(201212)).rows())
        depreciation += line.md;
    EXPECT_EQ(depreciation, 2900);
    const Dataset assets = formats::DbfFile(books.station.path("MAJETEK/UCTO_KV.DBF")).dataset();
    ASSERT_EQ(assets.size(), 3);
    for (int row = 0; row < assets.size(); ++row)
        EXPECT_TRUE(assets.at(row, u"EXPORT").to<bool>());
    const QString payroll = books.station.path("MZDY/MZDY.TXT");
    EXPECT_THROW(posting::refuseTakenBefore(books, payroll, posting::fingerprintOf(formats::readBytes(payroll))),
                 Refusal);
}

TEST_F(SampleYear, IsMadeWhateverTheDayItIsMadeOn)
{
    // The branch's books keep the sample's year, which its merge into the office's requires.
    books.station.datum = QDate(2026, 12, 31);
    test::writeSampleYear(books);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
    EXPECT_EQ(books.dod.row().dobdp, Period(201212));
}

TEST_F(SampleYear, OpensWhatLastYearsFolderLeft)
{
    test::writeSampleYear(books);

    // The transfer carried the desk's and the account's balances, and the ledger's closing of 2011 opened 2012 with
    // what its accounts left, last year's profit on the result that awaits its approval.
    EXPECT_EQ(books.dod.row().dcknihas.trimmed(), "2011/");
    EXPECT_EQ(books.uctyb.find(Uctyb::Druuc == "B1")->poc_rok, 400000);
    EXPECT_EQ(books.pokladna.where(Pokladna::Oznpo == "P1").first()->caspoz, 30000);
    std::map<int, Decimal> opening;
    for (const Kniha& line : books.kniha.where(Kniha::Doklad == masterdata::openingDocument).rows())
        opening[line.ucet] += line.md - line.dal;
    EXPECT_EQ(opening, (std::map<int, Decimal>{{2200, 350000},
                                               {8200, -50000},
                                               {21100, 30000},
                                               {22100, 400000},
                                               {41100, -200000},
                                               {42800, -419800},
                                               {43100, -110200},
                                               {70100, 0}}));
    // The closing document brought every account of 2011 to nought, and that folder's December is closed.
    Books previous(zq, "2011");
    std::map<int, Decimal> left;
    for (const Kniha& line : previous.kniha.rows())
        left[line.ucet] += line.md - line.dal;
    EXPECT_TRUE(previous.kniha.where(Kniha::Doklad == masterdata::closingDocument).exists());
    for (const auto& [account, balance] : left)
        EXPECT_TRUE(balance.isZero()) << account;
    EXPECT_GT(previous.dod.row().dobdp, Period(201112));
}

TEST_F(SampleYear, OrdersTheSupplierInvoicesThatTheBankPays)
{
    test::writeSampleYear(books);

    // Each month from February orders last month's invoices in a file of the bank, and archives the run.
    const QDir folder(startFolder.path());
    EXPECT_EQ(QDir(folder.filePath("BANKA")).entryList({"KB_*.TXT"}).size(), 11);
    EXPECT_EQ(QDir(folder.filePath("#PRIKAZY")).entryList({"*.pkb"}).size(), 11);
    EXPECT_TRUE(QFile(folder.filePath("BANKA/KB_0503.TXT")).open(QIODevice::ReadOnly));
    const auto settledByBank = books.faktury.where(Faktury::Smefa == "D" && Faktury::Zpufa == "B");
    EXPECT_GT(settledByBank.count(), 0);
    EXPECT_EQ(settledByBank.where(!Faktury::Plcfa).count(), 0) << "every invoice paid by the bank was ordered first";
    EXPECT_EQ(books.uhradyk.row().ad1fa, "Nájem dílny");
}

TEST_F(SampleYear, ImportsTheLastQuartersStatementsAndSettlesWithDrevostav)
{
    test::writeSampleYear(books);

    // The three statement files were loaded and renamed; each paid what it could, and its rent was posted by the rule.
    const QDir statements(QDir(startFolder.path()).filePath("VYPISY"));
    EXPECT_EQ(statements.entryList({"VYPIS*.bak"}).size(), 3);
    EXPECT_TRUE(statements.entryList({"*.GPC"}).isEmpty());
    const auto rents = books.platby.where(Platby::Uctpl == "2345-678/0800");
    EXPECT_EQ(rents.count(), 3);
    EXPECT_EQ(rents.where(Platby::Zrupl).count(), 3);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 51800 && Hlaknif::Md == 8000).count(), 3);
    const auto imported = books.platby.where(Platby::Cvupl >= 10000 && Platby::Uctpl != "");
    EXPECT_GT(imported.where(Platby::Zrupl).count(), 3);
    // The payment that nobody could place stays open.
    const auto unknown = books.platby.where(Platby::Adrpl == "Platba bez symbolu").rows();
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_FALSE(unknown[0].zrupl);
    EXPECT_EQ(unknown[0].zbypl, 2400);
    // Every supplier invoice of September to November went to the bank as an order and came back through a file.
    const auto ordered = books.faktury.where(Faktury::Smefa == "D" && Faktury::Obdfa >= Period(201209) &&
                                             Faktury::Obdfa <= Period(201211) && Faktury::Casfa >= 2000);
    EXPECT_GT(ordered.count(), 0);
    EXPECT_EQ(ordered.where(Faktury::Zrufa && Faktury::Zpufa == "B" && Faktury::Plcfa).count(), ordered.count());

    // A thousand of a disputed invoice was written off, and the rest is still owed.
    const auto writeOffs = books.plafa.where(Plafa::Zplatba == "U").rows();
    ASSERT_EQ(writeOffs.size(), 1u);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 54600 && Hlaknif::Md == 1000).count(), 1);
    const auto disputed = books.faktury.find(Faktury::Cisfa == writeOffs[0].zcisfa && Faktury::Smefa == "O").value();
    EXPECT_FALSE(disputed.zrufa);
    EXPECT_EQ(disputed.zbyfa, disputed.casfa - 1000);

    // Dřevostav's beams were set off against its kitchen by a posted agreement.
    const auto offsets = books.zapocty.rows();
    ASSERT_EQ(offsets.size(), 1u);
    EXPECT_TRUE(offsets[0].zuct);
    const auto beams = books.faktury.find(Faktury::Cisfa == 770192).value();
    EXPECT_TRUE(beams.zrufa);
    EXPECT_EQ(books.plafa.where(Plafa::Zplatba == "Z").count(), 2);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

TEST_F(SampleYear, IssuesFromTheInvoicing)
{
    test::writeSampleYear(books);

    // Goods invoices, a debit and a credit note, a repair of the joinery's own series, a penalty, an advance, the
    // euro invoice and a tax correction: each left its copy, and the register holds what the ledger took.
    std::map<QString, int> copies;
    for (const Opisy& copy : books.opisy.rows())
        ++copies[copy.dru];
    EXPECT_EQ(copies, (std::map<QString, int>{{"C", 1}, {"F", 5}, {"I", 1}, {"P", 1}, {"Z", 1}}));
    EXPECT_EQ(books.dodf.row().dfak, 1280005);
    EXPECT_EQ(books.nast_vf.row().ncislo, 1285002);
    EXPECT_EQ(books.opisy.find(Opisy::Cis == 1285001)->onast_vf, 1);
    const auto invoice = [&](qint64 number) { return books.faktury.find(Faktury::Cisfa == number).value(); };
    // 4 m2 of boards at 1 250.00 and 3 hours of fitting at 450.00, with 20 % VAT; the oil at 2 x 390.00 on the debit
    // note, and one can of it back on the credit note. Revenue goes to the price list's accounts.
    EXPECT_EQ(invoice(1280001).casfa, 7620);
    EXPECT_EQ(invoice(1280002).casfa, 936);
    EXPECT_EQ(invoice(1280004).casfa, -468);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 60400 && Hlaknif::Dtyp == "FO").sum(Hlaknif::Dal), 5390);
    // The work prepared for the guesthouse in May: 6 h at 450.00 and 8 fittings at 85.00, billed and marked.
    EXPECT_EQ(invoice(1280003).casfa, 4056);
    EXPECT_EQ(books.vstup.where(Vstup::Faktura == 1280003 && Vstup::Zsou).count(), 2);
    EXPECT_FALSE(books.vstup.where(!Vstup::Zsou).exists());
    // 0.05 % a day: 11 days of 27 240.00, 1 of 26 880.00, 6 of 27 360.00, 69 of the unpaid 27 840.00 and 1 of
    // 5 040.00 come to 1 208.34, billed to tenths, posted on contractual penalties and paid in September.
    const Faktury penalty = invoice(1281001);
    EXPECT_EQ(penalty.casfa, Decimal::fromScaled(120830, 2));
    EXPECT_TRUE(penalty.zrufa);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Did == penalty.id && Hlaknif::Ucet == 64400).sum(Hlaknif::Dal),
              penalty.casfa);
    // The advance came in through October's statement onto the received advances.
    const Faktury advance = invoice(1282001);
    EXPECT_TRUE(advance.zalohova);
    EXPECT_TRUE(advance.zrufa);
    EXPECT_FALSE(books.hlaknif.where(Hlaknif::Did == advance.id).exists());
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 32400 && Hlaknif::Dal == 12000).count(), 1);
    // The stairs for Austria: 4 200.00 EUR at 25.150.
    const Faktury stairs = invoice(1283001);
    EXPECT_EQ(stairs.casmfa, 4200);
    EXPECT_EQ(stairs.casfa, 105630);
    EXPECT_EQ(stairs.menafa, "EUR");
    // The guesthouse never paid June's invoice of 29 040.00; its VAT of 4 840.00 is corrected.
    const Faktury correction = invoice(1284001);
    EXPECT_EQ(correction.casfa, 0);
    EXPECT_EQ(correction.danfa2, -4840);
}

TEST_F(SampleYear, RemindsItsDebtorsAndSortsWhatIsDoubtful)
{
    test::writeSampleYear(books);

    // Dřevostav takes its reminders by e-mail, the first of them at the end of September; Mr Šťastný's September
    // invoice had all three levels on paper and went to court.
    const Afm drevostav = books.afm.find(Afm::Fcis == 101).value();
    EXPECT_TRUE(drevostav.upom_eml);
    EXPECT_EQ(drevostav.upom_adr, "ucetni@drevostav.cz");
    EXPECT_EQ(drevostav.upom_dat, QDate(2012, 9, 30));
    const auto invoice = [&](qint64 number) { return books.faktury.find(Faktury::Cisfa == number).value(); };
    EXPECT_EQ(invoice(1200800).cupfa, 2);
    EXPECT_EQ(invoice(1200800).upofa, QDate(2012, 11, 30));
    const Faktury sued = invoice(1200901);
    EXPECT_EQ(sued.cupfa, 3);
    EXPECT_EQ(sued.blok, "SO");
    EXPECT_TRUE(sued.u_soudu);
    for (int level = 1; level <= 3; ++level)
        EXPECT_TRUE(books.faktury.where(Faktury::Cupfa == level).exists()) << level;

    // At the year's end the guesthouse's June invoice counts as a debt in insolvency, Mr Šťastný's April one as
    // overdue for more than half a year, and the sued one, three months overdue, not yet.
    debtors::ReserveChoice choice = debtors::ReserveChoice::initial(books);
    choice.notEligible = true;
    std::map<qint64, std::pair<int, int>> groups;
    for (const debtors::ReserveInvoice& row : debtors::reserveGroups(books, choice))
        groups[row.invoice.cisfa] = {row.typ_bloku, row.mesice_po};
    EXPECT_EQ(groups[1200601], std::pair(int(debtors::Insolvency), 5));
    EXPECT_EQ(groups[1200402], std::pair(int(debtors::UpTo200k), 8));
    EXPECT_EQ(groups[1200901], std::pair(int(debtors::NotEligible), 3));
}

TEST_F(SampleYear, MergesTheWorkshopsDeskEachMonth)
{
    const test::SampleYear year = test::writeSampleYear(books);

    // The workshop sells offcuts for 550.00 to 1 100.00 without VAT, rising by 50.00 a month, and buys glue for 300.00;
    // the office took each month's two documents from its import folder, posted as the workshop posted them.
    const auto desk = books.pokladna.where(Pokladna::Oznpo == "P2");
    EXPECT_EQ(desk.count(), 24);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 21120).sum(Hlaknif::Md),
              Decimal(9900) * Decimal::fromScaled(120, 2));
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 21120).sum(Hlaknif::Dal), 3600);
    EXPECT_EQ(books.hlaknif.where(Hlaknif::Ucet == 60400 && Hlaknif::Ddruh == "P2").sum(Hlaknif::Dal), 9900);
    const Pokl workshop = books.pokl.find(Pokl::Drupo == "P2").value();
    EXPECT_EQ(workshop.zustpo, 11880 - 3600);
    EXPECT_TRUE(workshop.imp_ano);
    EXPECT_EQ(year.closedMonths, 11);

    // Merged again, the last pack changes nothing.
    Books branch(zq, books.dodn.row().imp_fld);
    const admin::BranchMerge again = admin::mergeBranch(books, branch);
    EXPECT_EQ(again.cash + again.bank + again.customer + again.supplier + again.other, 0);
    EXPECT_EQ(desk.count(), 24);
    EXPECT_EQ(test::faultsOf(books), test::noFaults);
}

} // namespace
} // namespace obrix
