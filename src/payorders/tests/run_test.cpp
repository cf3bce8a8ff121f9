#include "framework/formats/dbf.h"
#include "framework/formats/files.h"
#include "framework/store/sql.h"
#include "framework/store/store.h"
#include "framework/ui/grid/grid_control.h"
#include "framework/ui/grid/grid_view.h"
#include "framework/ui/grid/row_list.h"
#include "payorders/commands.h"
#include "payorders/forms/candidate_rows.h"
#include "payorders/forms/templates_form.h"
#include "payorders/rules/export_settings.h"
#include "payorders/rules/foreign.h"
#include "payorders/rules/other_payments.h"
#include "payorders/rules/run.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/files.h"
#include "support/ui/grid_user.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <future>
#include <gmock/gmock.h>

namespace obrix::payorders {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

struct PaymentOrders : test::FormTest {
    PaymentOrders()
    {
        clock.time = QDateTime(QDate(2012, 3, 5), QTime(9, 0));
        station.datum = QDate(2012, 3, 6);
        books.drufakt.where(Drufakt::Drufa == "DF").edit([](Drufakt& type) { type.konfa = 308; });
        QDir(startFolder.path()).mkdir("BANKA");
    }
    ~PaymentOrders() override { EXPECT_EQ(test::faultsOf(books, waived), test::noFaults); }

    /// What a test's books lack on purpose, as older data may.
    std::set<test::Rule> waived;

    Nastimp addExport(int format, const QString& name, const QString& options, const QString& pattern = {})
    {
        ExportOptions set;
        set.skbuct = options;
        set.skbinp = 7;
        return books.nastimp.append({.nazev = name,
                                     .typimp = 3,
                                     .druhimp = format,
                                     .soubvf = startFolder.path() + "/BANKA/",
                                     .soubuc = pattern,
                                     .popis = optionsText(set, format)});
    }

    Faktury supplierInvoice(qint64 symbol, const char* amount, const QString& account, QDate due)
    {
        return test::addInvoice(books, {.smefa = "D",
                                        .cisfa = symbol,
                                        .casfa = *Decimal::parse(QString(amount)),
                                        .datfa = due,
                                        .ad1fa = "Dodavatel " + QString::number(symbol),
                                        .uctfa = account});
    }

    /// Orders by the register, every row of a run marked from the start.
    void markEveryRowFirst()
    {
        configure([](Dod& company) {
            company.dplruc = true;
            company.dplfa = "A";
        });
    }
    /// A supplier invoice of the entry buffer of which `ordered` was ordered already.
    void bufferedInvoice(int amount, int ordered)
    {
        books.fakturyd.append({.smefa = "D",
                               .cisfa = 4900,
                               .casfa = amount,
                               .cplfa = ordered,
                               .datfa = QDate(2012, 3, 9),
                               .uctfa = "19-2000000018/0800",
                               .kodfa = "K0000001"});
    }

    test::User& start() { return user.run(addCommands, "ppriks"); }
    /// Marks every invoice of the run as a click does, and changes each as `then` says.
    static void markAll(PaymentRun& run, const std::function<void(Prikazyf&)>& then = {})
    {
        for (qint64 place = 0; place < run.invoices.size(); ++place)
            run.invoices.edit(place, [&](Prikazyf& row) {
                clickMark(row, run.dat);
                if (then)
                    then(row);
            });
    }
    Faktury stored(const Faktury& invoice) { return books.faktury.read(invoice.recno); }
    QByteArray file(const QString& name) { return formats::readBytes(startFolder.path() + "/BANKA/" + name); }

    test::GridUser grid{user};
};

// Of a busy year's register only the open invoices of the run's currency are read, not every open one.
TEST_F(PaymentOrders, SeeksItsCandidatesInTheRegisterByAnIndex)
{
    const auto plan = [&](bool foreign) {
        return Sql("SELECT 1 FROM open").with("open", openInRegister(books, foreign)).plan().toStdString();
    };
    EXPECT_THAT(plan(false), AllOf(HasSubstr("CIZMFA=? AND PLCFA=?"), Not(HasSubstr("SCAN"))));
    EXPECT_THAT(plan(true), AllOf(HasSubstr("CIZMFA=?"), Not(HasSubstr("SCAN"))));
    // The list reads a block of them in its order, which an index gives without sorting them all: by due date that of
    // the run's candidates, in stored order that of the side's open invoices.
    for (const bool byDueDate : {true, false})
        EXPECT_THAT(Candidates::plans(books, byDueDate).toStdString(),
                    AllOf(HasSubstr(byDueDate ? "PLCFA=? AND DATFA>?" : "ZRUFA=? AND _recno>?"), Not(HasSubstr("SCAN")),
                          Not(HasSubstr("B-TREE"))));
    // The marked ones are read again by their record numbers, not by walking the open ones for each block of them.
    EXPECT_THAT(Candidates::takeBackPlan(books).toStdString(),
                AllOf(HasSubstr("INTEGER PRIMARY KEY"), Not(HasSubstr("USING INDEX")), Not(HasSubstr("SCAN"))));
}

TEST_F(PaymentOrders, WritesTheAboFileAndMarksTheOrderedInvoices)
{
    // The folder as a Windows station keeps it.
    books.nastimp.edit(addExport(Abo, "KB", "1000000005/0100"), [](Nastimp& row) { row.soubvf = "BANKA\\"; });
    const Faktury first = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    const Faktury second = supplierInvoice(4712, "5000", "300000002/0300", QDate(2012, 3, 20));

    start();
    EXPECT_EQ(user.value("Export:"), "KB");
    EXPECT_THAT(grid.rows(), ElementsAre("N|10.03.2012|12 100,00|4711|Dodavatel 4711|19-2000000018/0800|308|DF|1|",
                                         "N|20.03.2012|5 000,00|4712|Dodavatel 4712|300000002/0300|308|DF|2|"));
    grid.click(0, "Ano").press(Qt::Key_Down).press(Qt::Key_Space);
    grid.fill(1, "Částka", "2000");
    EXPECT_TRUE(user.sees("14 100,00"));
    user.page("Jiné platby");
    test::GridUser others(user);
    others.fill(0, "Částka", "750,50");
    others.fill(0, "Účet příjemce", "55500002/0600");
    others.fill(0, "Var.s.", "99");
    EXPECT_TRUE(user.sees("14 850,50"));
    user.click("Generovat soubor plateb");
    EXPECT_EQ(user.value("Číslo účetního souboru:"), "007");
    EXPECT_EQ(user.value("Generovaný soubor:"), QDir::toNativeSeparators("BANKA/BANKA.TXT"));
    user.click("OK").yes("Proběhlo vytváření souboru bez chyb ?").ok("Vybrané faktury byly označeny jako uhrazené");
    user.finish();

    const QByteArray expected = "UHL1050312                              000999000000000000\r\n"
                                "1 1501 007000 0100\r\n"
                                "2 1000000005 1485050 060312\r\n"
                                "55500002 75050 99 06000000 0\r\n"
                                "19-2000000018 1210000 4711 08000308 0\r\n"
                                "300000002 200000 4712 03000308 0\r\n"
                                "3 +\r\n"
                                "5 +\r\n";
    EXPECT_EQ(file("BANKA.TXT").toStdString(), expected.toStdString());
    EXPECT_TRUE(stored(first).plcfa);
    EXPECT_EQ(stored(first).splfa, QDate(2012, 3, 6));
    EXPECT_FALSE(stored(second).plcfa);
    EXPECT_EQ(stored(second).cplfa, Decimal(2000));
    EXPECT_FALSE(books.uhradyo.all().exists());

    const QString archive = startFolder.path() + "/#PRIKAZY/120305.pkb";
    const std::vector<Uhradyo> archived = readPkb(archive);
    ASSERT_EQ(archived.size(), 3u);
    EXPECT_EQ(archived[0].cisfa, 4711);
    EXPECT_EQ(archived[2].zbyfa, *Decimal::parse(QString("750,50")));
    const QString saved = startFolder.path() + "/ulozene.pkb";
    savePkb(saved, archived);
    const QString judged = test::runPython(R"(
import dbfread, sys
for path in sys.argv[1:]:
    table = dbfread.DBF(path)
    print(','.join(table.field_names))
    for r in table:
        print(r['CISFA'], r['ZBYFA'], r['UCTFA'])
)",
                                           {archive, saved});
    EXPECT_EQ(
        judged.trimmed().split('\n'),
        QStringList({"CISFA,CASFA,ZBYFA,DATFA,AD1FA,AD2FA,UCTFA,SPEFA,KONFA", "4711 12100.0 19-2000000018/0800",
                     "4712 2000.0 300000002/0300", "99 750.5 55500002/0600",
                     "ANO,DRUFA,SBOFA,CISFA,CASFA,ZBYFA,PRIFA,SPLFA,DATFA,AD1FA,AD2FA,UCTFA,SPEFA,KONFA,PLCFA,ZRUFA",
                     "4711 12100.0 19-2000000018/0800", "4712 2000.0 300000002/0300", "99 750.5 55500002/0600"}));
    EXPECT_EQ(loadPkb(books, archived, station.datum), 3);
    loadPkb(books, readPkb(archive), station.datum);
    EXPECT_EQ(books.uhradyo.all().count(), 3);
    books.uhradyo.zap();

    const PaymentRun next = startRun(books);
    ASSERT_EQ(next.invoices.size(), 1);
    EXPECT_EQ(next.invoices.row(0).cisfa, 4712);
    EXPECT_EQ(next.invoices.row(0).zbyfa, Decimal(3000));
}

// A file that is not there cannot be confirmed as made, so a hasty Yes cannot take the invoices as ordered.
TEST_F(PaymentOrders, AFileThatWasNotMadeIsNotAskedAboutAndRecordsNothing)
{
    const Faktury invoice = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    const Nastimp abo = addExport(Abo, "KB", "1000000005/0100");
    books.nastimp.edit(abo, [&](Nastimp& row) { row.soubvf = startFolder.path() + "/CHYBI/"; });
    addExport(HomeBankingCs, "CS", "1000000005");
    start();
    grid.click(0, "Ano");
    // The file's folder is missing.
    user.click("Generovat soubor plateb").click("OK").ok("Nevytvořil jsem soubor");
    // The user leaves the dialog of the file's name, or declines the question before the file.
    user.click("Generovat soubor plateb").click("Zrušit");
    user.choose("Export:", "CS").click("Generovat soubor plateb").no("Generovat export pro spořitelnu ?");
    user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
    EXPECT_FALSE(stored(invoice).plcfa);
    EXPECT_EQ(stored(invoice).splfa, QDate());
}

// An amount typed down to nothing would go to the bank as a payment of nothing, and date the invoice as ordered.
TEST_F(PaymentOrders, AMarkedInvoiceOfNoAmountGoesIntoNoFileAndStaysAsItWas)
{
    addExport(Abo, "KB", "1000000005/0100");
    supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    const Faktury nothing = supplierInvoice(4712, "5000", "300000002/0300", QDate(2012, 3, 20));

    start();
    grid.click(0, "Ano").press(Qt::Key_Down).press(Qt::Key_Space);
    grid.fill(1, "Částka", "0");
    user.click("Generovat soubor plateb").click("OK").yes("Proběhlo vytváření souboru bez chyb ?").ok("označeny");
    user.finish();

    EXPECT_EQ(file("BANKA.TXT").toStdString(), "UHL1050312                              000999000000000000\r\n"
                                               "1 1501 007000 0100\r\n"
                                               "2 1000000005 1210000 060312\r\n"
                                               "19-2000000018 1210000 4711 08000308 0\r\n"
                                               "3 +\r\n"
                                               "5 +\r\n");
    EXPECT_EQ(stored(nothing), nothing) << "ordered for nothing, the invoice is not dated as ordered";
    const std::vector<Uhradyo> archived = readPkb(startFolder.path() + "/#PRIKAZY/120305.pkb");
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_EQ(archived[0].cisfa, 4711);
}

// A symbol with a minus, typed or imported on the invoice, would reach the bank as a payment it cannot read.
TEST_F(PaymentOrders, AnInvoiceWithANegativeSymbolStopsTheFileBeforeItIsWritten)
{
    addExport(Abo, "KB", "1000000005/0100");
    const Faktury invoice = supplierInvoice(-4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));

    start();
    grid.click(0, "Ano");
    user.click("Generovat soubor plateb").ok("Symboly platby s var. symbolem -4711 nelze zapsat do souboru.");
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?").ok("Faktury byly ponechány jako neuhrazené");
    user.finish();

    EXPECT_FALSE(QFile::exists(startFolder.path() + "/BANKA/BANKA.TXT"));
    EXPECT_EQ(stored(invoice), invoice);
}

// An export's file goes into the folder chosen for it: a stored name that holds a folder of its own would write the
// file, or replace another, outside it.
TEST_F(PaymentOrders, AFileNameWithAFolderOfItsOwnStopsTheFileBeforeItIsWritten)
{
    addExport(MultiCash, "MC", "1000000005/0100", "..\\MC.TXT");
    const Faktury invoice = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    QDir(startFolder.path()).mkpath("BANKA");

    start();
    grid.click(0, "Ano");
    user.click("Generovat soubor plateb").ok("Název souboru ..\\MC.TXT vede mimo složku exportu.");
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?").ok("Faktury byly ponechány jako neuhrazené");
    user.finish();

    EXPECT_FALSE(QFile::exists(startFolder.path() + "/MC.TXT"));
    EXPECT_EQ(stored(invoice), invoice);
}

// A payment whose date was cleared would reach the bank dated 00.00.00, and its invoice would count as ordered.
TEST_F(PaymentOrders, APaymentWithoutItsDateStopsTheFileBeforeItIsWritten)
{
    addExport(Abo, "KB", "1000000005/0100");
    const Faktury invoice = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));

    start();
    grid.click(0, "Ano");
    grid.fill(0, "Datum", "");
    user.click("Generovat soubor plateb").ok("Platba s var. symbolem 4711 nemá datum úhrady. Soubor nebyl vytvořen.");
    grid.fill(0, "Datum", "12.03.2012");
    user.click("Generovat soubor plateb").click("OK").yes("Proběhlo vytváření souboru bez chyb ?").ok("označeny");
    user.finish();

    EXPECT_THAT(file("BANKA.TXT").toStdString(), HasSubstr(" 120312\r\n"));
    EXPECT_EQ(stored(invoice).splfa, QDate(2012, 3, 12));
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

struct ForeignOrders : PaymentOrders {
    Faktury foreignInvoice(qint64 partner, qint64 symbol, const char* currency, const char* amount,
                           const QString& side = "D")
    {
        const Decimal inCurrency = *Decimal::parse(QString(amount));
        return test::addInvoice(books, {.smefa = side,
                                        .cisfa = symbol,
                                        .casfa = inCurrency * 25,
                                        .datfa = QDate(2012, 3, 30),
                                        .ad1fa = "Partner " + QString::number(partner),
                                        .cfmfa = partner,
                                        .cizmfa = true,
                                        .menafa = currency,
                                        .casmfa = inCurrency,
                                        .kursfa = 25});
    }
};

TEST_F(ForeignOrders, MergesOnePartnersInvoicesOfOneCurrencyAndMarksThemAfterTheFile)
{
    books.afm.append({.fcis = 1, .fna1 = "Partner A", .pl_ucet = "DE89370400440532013000", .pl_swift = "DEUTDEFF"});
    books.afm.append({.fcis = 2, .fna1 = "Partner B", .pl_ucet = "AT611904300234573201", .pl_swift = "BKAUATWW"});
    Nastimp row = addExport(Foreign, "EUR", "", "MC_DDMM.TXT");
    books.nastimp.edit(row, [](Nastimp& stored) { stored.popis.clear(); });
    const Faktury a1 = foreignInvoice(1, 601, "EUR", "300");
    const Faktury a2 = foreignInvoice(1, 602, "EUR", "120");
    const Faktury a3 = foreignInvoice(1, 603, "USD", "80");
    const Faktury b1 = foreignInvoice(2, 604, "EUR", "-50", "O");

    start().page("V cizí měně");
    for (int row = 0; row < 4; ++row)
        grid.click(row, "A");
    grid.fill(3, "Částka", "-20");
    user.choose("Filtr:", "Partner A").click("spojit vybrané");
    EXPECT_THAT(grid.column("Částka"), ElementsAre("420,00", "80,00"));
    user.choose("Filtr:", "V Š E");
    EXPECT_THAT(grid.column("Var.s. připojených faktur"), ElementsAre("INV.:601,602", "", ""));
    EXPECT_THAT(user.click("opis vybraných").printed().toStdString(), testing::HasSubstr("INV.:601,602"));
    user.shot("foreign").click("Generovat");
    user.yes("Počet připravených plateb: 3\nNa celkovou částku bez ohledu na měnu: 520,00\n\nVytvořit soubor ?");
    user.yes("Označit faktury jako uhrazené ?").finish();

    const QString text = QString::fromLatin1(file("MC_0603.TXT"));
    qsizetype at = 0;
    for (const char* line : {":02:520,00\r\n", ":03:3\r\n", ":32A:120306EUR420,00\r\n", ":70:INV.:601,602\r\n",
                             ":32A:120306USD80,00\r\n", ":32A:120306EUR20,00\r\n"}) {
        const qsizetype found = text.indexOf(line, at);
        EXPECT_GT(found, at) << line;
        at = found;
    }
    EXPECT_TRUE(text.endsWith("-}"));
    for (const Faktury& invoice : {a1, a2, a3})
        EXPECT_TRUE(stored(invoice).plcfa && stored(invoice).cplfa.isZero()) << invoice.cisfa;
    const std::vector<PrikCm> next = foreignCandidates(books, books.dod.row());
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].cisfa, b1.cisfa);
    EXPECT_EQ(next[0].zbyfam, Decimal(-30));
}

// The amount of a merged payment is the sum of what its invoices are ordered for, and the invoices are recorded by
// those: typed over, the file would pay one amount and the invoices count as ordered for another.
TEST_F(ForeignOrders, AMergedPaymentKeepsTheSumOfItsInvoices)
{
    books.afm.append({.fcis = 1, .fna1 = "Partner A", .pl_ucet = "DE89370400440532013000", .pl_swift = "DEUTDEFF"});
    addExport(Foreign, "EUR", "", "MC.TXT");
    const Faktury a1 = foreignInvoice(1, 601, "EUR", "300");
    const Faktury a2 = foreignInvoice(1, 602, "EUR", "120");

    start().page("V cizí měně");
    grid.click(0, "A");
    grid.click(1, "A");
    grid.fill(1, "Částka", "100");
    user.choose("Filtr:", "Partner A").click("spojit vybrané");
    EXPECT_THAT(grid.column("Částka"), ElementsAre("400,00"));
    grid.click(0, "Částka");
    EXPECT_FALSE(grid.typed());
    user.click("Generovat")
        .yes("Počet připravených plateb: 1\nNa celkovou částku bez ohledu na měnu: 400,00\n\nVytvořit soubor ?")
        .yes("Označit faktury jako uhrazené ?")
        .finish();

    EXPECT_THAT(QString::fromLatin1(file("MC.TXT")).toStdString(), HasSubstr(":32A:120306EUR400,00\r\n"));
    EXPECT_TRUE(stored(a1).plcfa && stored(a1).cplfa.isZero());
    EXPECT_EQ(stored(a2).cplfa, Decimal(100));
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

// A refund goes out as money paid, so the copy of the payments shows it and counts it as the file does.
TEST_F(ForeignOrders, TheCopyOfThePaymentsCountsARefundAsTheFileDoes)
{
    books.afm.append({.fcis = 1, .fna1 = "Partner A"});
    books.afm.append({.fcis = 2, .fna1 = "Partner B"});
    foreignInvoice(1, 601, "EUR", "300");
    foreignInvoice(2, 604, "EUR", "-50", "O");
    start().page("V cizí měně");
    grid.click(0, "A");
    grid.click(1, "A");
    EXPECT_EQ(user.value("Celková částka v cizí měně:"), "350,00");
    const QString copy = user.click("opis vybraných").printed();
    EXPECT_THAT(copy.toStdString(), AllOf(HasSubstr("350,00"), Not(HasSubstr("-50,00")), Not(HasSubstr("250,00"))));
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
    user.ok("Faktury byly ponechány jako neuhrazené").finish();
}

// A foreign payment of nothing orders nothing: marked with no amount, the invoice would count as ordered in full.
// The invoices merged into one payment are held as well as those paid alone.
TEST_F(ForeignOrders, WritesNoFileWhileAnotherStationHoldsAnInvoiceThatItPays)
{
    books.afm.append({.fcis = 1, .fna1 = "Partner A", .pl_ucet = "DE89370400440532013000", .pl_swift = "DEUTDEFF"});
    addExport(Foreign, "EUR", "", "MC.TXT");
    const Faktury first = foreignInvoice(1, 601, "EUR", "300");
    const Faktury second = foreignInvoice(1, 602, "EUR", "120");
    test::Workstation other(*this);
    std::optional<Lock> theirs{other.books.faktury.lockRecord(second.recno)};

    start().page("V cizí měně");
    grid.click(0, "A");
    grid.click(1, "A");
    user.choose("Filtr:", "Partner A").click("spojit vybrané");
    user.click("Generovat")
        .yes("Vytvořit soubor ?")
        .ok("Fakturu 602 právě upravuje jiná stanice. Příkazy nebyly vytvořeny, zkuste to prosím znovu.");
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/MC.TXT"));

    theirs.reset();
    user.click("Generovat").yes("Vytvořit soubor ?").yes("Označit faktury jako uhrazené ?").finish();
    EXPECT_TRUE(QFileInfo::exists(startFolder.path() + "/BANKA/MC.TXT"));
    EXPECT_TRUE(stored(first).plcfa);
    EXPECT_TRUE(stored(second).plcfa);
}

// An invoice lowered by another station after the list showed it would go into the file with its old amount. The run
// reads what it pays again once it holds it: the merged payment comes apart, the invoice comes back as it stands, and
// nothing is written until the user has marked it again.
TEST_F(ForeignOrders, WritesNoFileOfAnInvoiceLoweredSinceTheListShowedIt)
{
    books.afm.append({.fcis = 1, .fna1 = "Partner A", .pl_ucet = "DE89370400440532013000", .pl_swift = "DEUTDEFF"});
    addExport(Foreign, "EUR", "", "MC.TXT");
    const Faktury first = foreignInvoice(1, 601, "EUR", "300");
    const Faktury lowered = foreignInvoice(1, 602, "EUR", "120");
    const Faktury alone = foreignInvoice(1, 603, "USD", "80");

    start().page("V cizí měně");
    for (int row = 0; row < 3; ++row)
        grid.click(row, "A");
    user.choose("Filtr:", "Partner A").click("spojit vybrané");
    test::Workstation other(*this);
    other.books.faktury.edit(lowered, [](Faktury& row) {
        row.casmfa = row.zbyfam = 100;
        row.casfa = row.zbyfa = 2500;
    });
    user.click("Generovat")
        .yes("Vytvořit soubor ?")
        .ok("Faktura 602 se mezitím změnila, její označení bylo zrušeno. Příkazy nebyly vytvořeny.");
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/MC.TXT"));
    EXPECT_THAT(grid.column("A"), ElementsAre("N", "N", "A"));
    EXPECT_THAT(grid.column("Částka"), ElementsAre("300,00", "100,00", "80,00"));
    EXPECT_THAT(grid.column("Var.s. připojených faktur"), ElementsAre("", "", ""));

    grid.click(0, "A");
    grid.click(1, "A");
    user.click("Generovat").yes("Počet připravených plateb: 3\nNa celkovou částku bez ohledu na měnu: 480,00");
    user.yes("Označit faktury jako uhrazené ?").finish();
    const QString text = QString::fromLatin1(file("MC.TXT"));
    EXPECT_TRUE(text.contains(":32A:120306EUR100,00\r\n")) << text.toStdString();
    for (const Faktury& invoice : {first, lowered, alone})
        EXPECT_TRUE(stored(invoice).plcfa && stored(invoice).cplfa.isZero()) << invoice.cisfa;
}

TEST_F(ForeignOrders, APaymentOfNothingLeavesTheInvoiceOpen)
{
    books.afm.append({.fcis = 1, .fna1 = "Partner A", .pl_ucet = "DE89370400440532013000", .pl_swift = "DEUTDEFF"});
    addExport(Foreign, "EUR", "", "MC.TXT");
    const Faktury invoice = foreignInvoice(1, 601, "EUR", "300");
    start().page("V cizí měně");
    grid.click(0, "A");
    grid.fill(0, "Částka", "0");
    user.click("Generovat").ok("Nejsou vybrány žádné platby.");
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?").ok("ponechány").finish();
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/MC.TXT"));
    EXPECT_FALSE(stored(invoice).plcfa);
    const std::vector<PrikCm> next = foreignCandidates(books, books.dod.row());
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].zbyfam, Decimal(300));
}

// A payment without the payee's account would go to account zero, and its invoice would count as ordered; one without
// the SWIFT code of the payee's bank would head its message with no address, and one without its date would be dated
// 00-00-00.
TEST_F(ForeignOrders, APaymentWithoutThePayeesAccountBankOrDateWritesNoFile)
{
    addExport(Foreign, "EUR", "", "MC.TXT");
    const Faktury invoice = foreignInvoice(1, 601, "EUR", "300");
    start().page("V cizí měně");
    grid.click(0, "A");
    user.click("Generovat").ok("Platba s var. symbolem 601 nemá účet příjemce. Soubor nebyl vytvořen.");
    grid.fill(0, "Účet", "DE89370400440532013000");
    user.click("Generovat").ok("Platba s var. symbolem 601 nemá SWIFT kód banky příjemce. Soubor nebyl vytvořen.");
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/MC.TXT"));
    EXPECT_FALSE(stored(invoice).plcfa);

    grid.fill(0, "SWIFT kód", "deutdeff");
    grid.fill(0, "Datum", "");
    user.click("Generovat").ok("Platba s var. symbolem 601 nemá datum úhrady. Soubor nebyl vytvořen.");
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/MC.TXT"));

    grid.fill(0, "Datum", "12.03.2012");
    user.click("Generovat").yes("Vytvořit soubor ?").yes("Označit faktury jako uhrazené ?").finish();
    EXPECT_THAT(QString::fromLatin1(file("MC.TXT")).toStdString(),
                AllOf(HasSubstr("{2:I100DEUTDEFFN1}"), HasSubstr(":59:/DE89370400440532013000\r\n"),
                      HasSubstr(":32A:120312EUR300,00\r\n")));
    EXPECT_TRUE(stored(invoice).plcfa);
}

// A foreign invoice ordered for more than it asks is not offered again: its file would pay the minus as money.
TEST_F(ForeignOrders, AnInvoiceOrderedForMoreThanItAsksIsNotOfferedAgain)
{
    configure([](Dod& company) { company.dplruc = true; });
    const Faktury invoice = foreignInvoice(1, 601, "EUR", "300");
    books.faktury.edit(invoice, [](Faktury& stored) {
        stored.plcfa = true;
        stored.cplfa = 350;
    });
    books.fakturyd.append(
        {.smefa = "D", .cisfa = 602, .cplfa = 350, .plcfa = true, .kodfa = "K0000002", .cizmfa = true, .casmfa = 300});
    EXPECT_TRUE(foreignCandidates(books, books.dod.row()).empty());
}

// In the currency as in crowns: what was paid beside an order that is still to come is not offered again.
TEST_F(ForeignOrders, OffersNoMoreThanIsOpenLessWhatIsOrdered)
{
    const auto paidAndOrdered = [&](qint64 symbol, QDate lastOrder) {
        // Carried over from the year before with 700.00 of its 1000.00 left open, and 300.00 ordered.
        books.faktury.edit(foreignInvoice(1, symbol, "EUR", "1000"), [&](Faktury& stored) {
            stored.obdfa = Period(201112);
            stored.zbyfa = stored.zbyfar = 17500;
            stored.zbyfam = stored.zbyfarm = 700;
            stored.plcfa = true;
            stored.cplfa = 300;
            stored.splfa = lastOrder;
            stored.zplfa = QDate(2012, 3, 2);
        });
    };
    paidAndOrdered(601, QDate(2012, 3, 3));
    paidAndOrdered(602, QDate(2012, 3, 1));
    std::map<qint64, Decimal> offered;
    for (const PrikCm& row : foreignCandidates(books, books.dod.row())) {
        EXPECT_EQ(row.casmfa, row.zbyfam) << row.cisfa;
        offered[row.cisfa] = row.zbyfam;
    }
    EXPECT_EQ(offered, (std::map<qint64, Decimal>{{601, 400}, {602, 700}}));
}

// A supplier's credit note waiting in the entry buffer is owed to the firm: offered, and marked from the start, it
// would go into the domestic file with a minus and lower the total, and the foreign file would pay it out.
// An invoice waiting in the entry buffer is recorded there as ordered: in part, it comes back with its rest, and once
// the rest is ordered too it is offered no more. Merged with a register invoice, each is recorded by its own amount.
TEST_F(ForeignOrders, RecordsOrdersOfEntryBufferInvoicesAloneAndMerged)
{
    configure([](Dod& company) { company.dplruc = true; });
    books.afm.append({.fcis = 1, .fna1 = "Partner A"});
    const Fakturyr buffered = books.fakturyd.append({.smefa = "D",
                                                     .cisfa = 4904,
                                                     .casfa = 7500,
                                                     .cfmfa = 1,
                                                     .kodfa = "K5",
                                                     .cizmfa = true,
                                                     .menafa = "EUR",
                                                     .casmfa = 300});
    const auto offered = [&] {
        std::map<qint64, Decimal> open;
        for (const PrikCm& row : foreignCandidates(books, books.dod.row()))
            open[row.cisfa] = row.zbyfam;
        return open;
    };
    const auto order = [&](const std::function<void(PaymentRun&)>& choose) {
        PaymentRun run = startRun(books);
        run.dat = QDate(2012, 3, 20);
        choose(run);
        recordForeign(books, exportedForeign(run));
    };

    order([](PaymentRun& run) {
        clickForeignMark(run, run.foreign.at(0));
        run.foreign[0].zbyfam = 100;
    });
    Fakturyr stored = books.fakturyd.read(buffered.recno);
    EXPECT_TRUE(stored.plcfa);
    EXPECT_EQ(stored.cplfa, Decimal(100));
    EXPECT_EQ(stored.splfa, QDate(2012, 3, 20));
    EXPECT_EQ(offered(), (std::map<qint64, Decimal>{{4904, 200}}));

    const Faktury registered = foreignInvoice(1, 601, "EUR", "50");
    order([](PaymentRun& run) {
        for (PrikCm& row : run.foreign)
            clickForeignMark(run, row);
        ASSERT_TRUE(mergeForeign(run, 1));
    });
    stored = books.fakturyd.read(buffered.recno);
    EXPECT_TRUE(stored.plcfa);
    EXPECT_EQ(stored.cplfa, Decimal(300));
    EXPECT_TRUE(this->stored(registered).plcfa && this->stored(registered).cplfa.isZero());
    EXPECT_THAT(offered(), testing::IsEmpty());
}

// Older invoices may have no ID: each foreign one is held and recorded as the one that the list showed, alone or
// merged, and no other invoice without an ID is taken for it.
TEST_F(ForeignOrders, RecordsEachOfTheInvoicesThatHaveNoId)
{
    waived = {test::Rule::IdsAreUnique};
    books.afm.append({.fcis = 1, .fna1 = "Partner A", .pl_ucet = "DE89370400440532013000", .pl_swift = "DEUTDEFF"});
    const auto withoutId = [&](Faktury invoice) {
        return books.faktury.edit(invoice, [](Faktury& row) { row.id.clear(); });
    };
    const Faktury domestic = withoutId(supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10)));
    std::vector<Faktury> foreign;
    for (const qint64 symbol : {601, 602, 603, 604})
        foreign.push_back(withoutId(foreignInvoice(1, symbol, "EUR", "100")));
    const auto order = [&](const std::function<void(PaymentRun&)>& choose) {
        PaymentRun run = startRun(books);
        choose(run);
        const std::vector<Lock> held = lockForeign(books, run, exportedForeign(run));
        EXPECT_TRUE(std::ranges::all_of(held, [](const Lock& lock) { return static_cast<bool>(lock); }));
        recordForeign(books, exportedForeign(run));
    };

    order([](PaymentRun& run) {
        ASSERT_EQ(run.foreign.size(), 4u);
        clickForeignMark(run, run.foreign[1]);
        run.foreign[1].zbyfam = 40;
    });
    EXPECT_FALSE(stored(domestic).plcfa);
    EXPECT_TRUE(stored(domestic).cplfa.isZero());
    EXPECT_FALSE(stored(foreign[0]).plcfa);
    EXPECT_TRUE(stored(foreign[1]).plcfa);
    EXPECT_EQ(stored(foreign[1]).cplfa, Decimal(40));

    order([](PaymentRun& run) {
        ASSERT_EQ(run.foreign.size(), 4u);
        for (const int row : {2, 3})
            clickForeignMark(run, run.foreign[row]);
        ASSERT_TRUE(mergeForeign(run, 1));
    });
    EXPECT_FALSE(stored(foreign[0]).plcfa);
    for (const int row : {2, 3})
        EXPECT_TRUE(stored(foreign[row]).plcfa && stored(foreign[row]).cplfa.isZero()) << row;
    const std::vector<PrikCm> next = foreignCandidates(books, books.dod.row());
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].cisfa, 601);
    EXPECT_EQ(next[1].cisfa, 602);
    EXPECT_EQ(next[1].zbyfam, Decimal(60));
}

// The payee's bank details come from the partner when the list is built: corrected at another station since, the file
// would pay the old account. Such a payment is taken back, merged or alone, and shows the details as they stand now.
TEST_F(ForeignOrders, TakesBackAPaymentWhosePartnersAccountChangedSinceTheListTookIt)
{
    books.afm.append({.fcis = 1, .fna1 = "Partner A", .pl_ucet = "DE89370400440532013000", .pl_swift = "DEUTDEFF"});
    books.afm.append({.fcis = 2, .fna1 = "Partner B", .pl_ucet = "AT611904300234573201", .pl_swift = "BKAUATWW"});
    foreignInvoice(1, 601, "EUR", "100");
    foreignInvoice(1, 602, "EUR", "50");
    foreignInvoice(2, 603, "EUR", "70");
    PaymentRun run = startRun(books);
    for (PrikCm& row : run.foreign)
        clickForeignMark(run, row);
    ASSERT_TRUE(mergeForeign(run, 1));
    // An account typed into the list stays the user's.
    run.foreign[2].pl_ucet = "AT483200000012345864";

    test::Workstation other(*this);
    other.books.afm.where(Afm::Fcis == 1).edit([](Afm& partner) { partner.pl_ucet = "DE02120300000000202051"; });
    EXPECT_EQ(test::refusalOf([&] { lockForeign(books, run, exportedForeign(run)); }),
              "Faktury 601, 602 se mezitím změnily, jejich označení bylo zrušeno. Příkazy nebyly vytvořeny.");
    std::vector<std::string> rows;
    for (const PrikCm& row : run.foreign)
        rows.push_back(
            (row.ano + " " + QString::number(row.cisfa) + " " + row.zbyfam.toString(2) + " " + row.pl_ucet.trimmed())
                .toStdString());
    EXPECT_THAT(rows, ElementsAre("N 601 100,00 DE02120300000000202051", "N 602 50,00 DE02120300000000202051",
                                  "A 603 70,00 AT483200000012345864"));

    clickForeignMark(run, run.foreign[0]);
    const std::vector<Lock> held = lockForeign(books, run, exportedForeign(run));
    EXPECT_EQ(held.size(), 2u);
}

TEST_F(ForeignOrders, OffersNoCreditNoteOfTheEntryBuffer)
{
    markEveryRowFirst();
    bufferedInvoice(1000, 0);
    books.fakturyd.append({.smefa = "D", .cisfa = 4901, .casfa = -500, .uctfa = "19-2000000018/0800", .kodfa = "K2"});
    books.fakturyd.append({.smefa = "D", .cisfa = 4902, .uctfa = "19-2000000018/0800", .kodfa = "K3"});
    books.fakturyd.append(
        {.smefa = "D", .cisfa = 4903, .casfa = -2500, .kodfa = "K4", .cizmfa = true, .menafa = "EUR", .casmfa = -100});
    books.fakturyd.append(
        {.smefa = "D", .cisfa = 4904, .casfa = 2500, .kodfa = "K5", .cizmfa = true, .menafa = "EUR", .casmfa = 100});

    const PaymentRun run = startRun(books);
    ASSERT_EQ(run.invoices.size(), 1);
    EXPECT_EQ(run.invoices.row(0).cisfa, 4900);
    EXPECT_EQ(run.sumfakt, Decimal(1000));
    ASSERT_EQ(run.foreign.size(), 1u);
    EXPECT_EQ(run.foreign[0].cisfa, 4904);
}

TEST_F(PaymentOrders, OrdersTheRestOfABufferInvoiceOnceAndCreditNotesByTheirSize)
{
    configure([](Dod& company) { company.dplruc = true; });
    const Fakturyr buffered = books.fakturyd.append({.smefa = "D",
                                                     .cisfa = 4900,
                                                     .casfa = 1000,
                                                     .cplfa = 300,
                                                     .datfa = QDate(2012, 3, 9),
                                                     .uctfa = "19-2000000018/0800",
                                                     .kodfa = "K0000001"});
    const Faktury credit =
        test::addInvoice(books, {.smefa = "O", .cisfa = 5100, .casfa = -500, .uctfa = "300000002/0300"});

    PaymentRun run = startRun(books);
    ASSERT_EQ(run.invoices.size(), 2);
    EXPECT_EQ(run.invoices.row(1).zbyfa, Decimal(700));
    EXPECT_TRUE(run.invoices.row(1).rucni);
    EXPECT_EQ(run.invoices.row(0).zbyfa, Decimal(500)) << "a credit note to refund shows a positive amount";
    markAll(run);
    run.invoices.edit(0, [](Prikazyf& row) { row.zbyfa = 200; });
    recordRun(books, run);
    EXPECT_TRUE(books.fakturyd.read(buffered.recno).plcfa);
    EXPECT_EQ(books.fakturyd.read(buffered.recno).cplfa, Decimal(1000));
    EXPECT_EQ(stored(credit).cplfa, Decimal(-200));

    run = startRun(books);
    ASSERT_EQ(run.invoices.size(), 1) << "the buffer invoice is ordered in full";
    EXPECT_EQ(run.invoices.row(0).zbyfa, Decimal(300));
}

// Ordered for more than was left, an invoice is ordered in full: offered again, it would go into the next file with a
// minus, unseen when every row starts marked.
TEST_F(PaymentOrders, AnInvoiceOrderedForMoreThanItsRestIsOrderedInFull)
{
    markEveryRowFirst();
    bufferedInvoice(1000, 300);
    const Faktury invoice = supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    books.faktury.edit(invoice, [](Faktury& stored) { stored.cplfa = 300; });
    const Faktury credit =
        test::addInvoice(books, {.smefa = "O", .cisfa = 5100, .casfa = -500, .uctfa = "300000002/0300"});
    books.faktury.edit(credit, [](Faktury& stored) { stored.cplfa = -300; });

    PaymentRun run = startRun(books);
    ASSERT_EQ(run.invoices.size(), 3);
    for (qint64 place = 0; place < 3; ++place)
        run.invoices.edit(place, [](Prikazyf& row) { row.zbyfa += 50; });
    recordRun(books, run);
    EXPECT_TRUE(stored(invoice).plcfa);
    EXPECT_TRUE(stored(credit).plcfa);
    EXPECT_EQ(startRun(books).invoices.size(), 0);
}

// An invoice whose amount was lowered below what had been ordered of it has nothing left to order; offered, it would go
// into the file with a minus, unseen when every row starts marked.
TEST_F(PaymentOrders, OffersNoInvoiceLoweredBelowWhatWasOrdered)
{
    markEveryRowFirst();
    const auto lowered = [&](Faktury invoice, int amount, int ordered) {
        books.faktury.edit(invoice, [&](Faktury& stored) {
            stored.casfa = stored.zbyfa = amount;
            stored.cplfa = ordered;
        });
    };
    lowered(supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10)), 1000, 300);
    lowered(supplierInvoice(4712, "1000", "19-2000000018/0800", QDate(2012, 3, 11)), 200, 300);
    lowered(supplierInvoice(4713, "1000", "19-2000000018/0800", QDate(2012, 3, 12)), 300, 300);
    lowered(test::addInvoice(books, {.smefa = "O", .cisfa = 5100, .casfa = -500, .uctfa = "300000002/0300"}), -200,
            -300);
    bufferedInvoice(200, 300);

    const PaymentRun run = startRun(books);
    ASSERT_EQ(run.invoices.size(), 1);
    EXPECT_EQ(run.invoices.row(0).cisfa, 4711);
    EXPECT_EQ(run.invoices.row(0).zbyfa, Decimal(700));
    EXPECT_EQ(run.sumfakt, Decimal(700));
}

// Of an invoice paid in part and ordered in part, only what is open and not ordered yet is offered: an order that
// cannot have been paid yet, its payment date being after the last payment, still comes off the remainder.
TEST_F(PaymentOrders, OffersNoMoreThanIsOpenLessWhatIsOrdered)
{
    markEveryRowFirst();
    const QDate first(2012, 3, 1), second(2012, 3, 2), third(2012, 3, 3);
    struct Case {
        qint64 symbol;
        int amount, open, ordered;
        QDate lastOrder, lastPaid;
        int offered;
    };
    const Case cases[] = {
        {4701, 1000, 700, 300, third, first, 400},   // paid beside the order, which is still to come
        {4702, 1000, 700, 300, first, first, 700},   // the order paid
        {4703, 1000, 1000, 300, third, {}, 700},     // nothing paid yet
        {4704, 1000, 300, 300, third, first, 0},     // the rest is ordered
        {4705, 1000, 500, 300, first, second, 500},  // paid more than was ordered
        {4706, -500, -400, -300, third, first, 100}, // a credit note refunded in part beside its order
    };
    for (const Case& each : cases) {
        const Faktury invoice = test::addInvoice(books, {.smefa = each.amount > 0 ? "D" : "O",
                                                         .cisfa = each.symbol,
                                                         .casfa = each.amount,
                                                         .datfa = QDate(2012, 3, 10),
                                                         .uctfa = "19-2000000018/0800"});
        // Carried over from the year before with what was left open of it then.
        books.faktury.edit(invoice, [&](Faktury& stored) {
            stored.obdfa = Period(201112);
            stored.zbyfa = stored.zbyfar = each.open;
            stored.cplfa = each.ordered;
            stored.splfa = each.lastOrder;
            stored.zplfa = each.lastPaid;
        });
    }

    PaymentRun run = startRun(books);
    std::map<qint64, Decimal> offered;
    for (const Prikazyf& row : run.invoices.all()) {
        EXPECT_EQ(row.casfa, row.zbyfa) << row.cisfa;
        offered[row.cisfa] = row.zbyfa;
    }
    std::map<qint64, Decimal> expected;
    for (const Case& each : cases)
        if (each.offered)
            expected[each.symbol] = each.offered;
    EXPECT_EQ(offered, expected);
    EXPECT_EQ(run.sumfakt, Decimal(2400));
    EXPECT_TRUE(lockMarked(books, run).size() == 5) << "what the list offers is what the invoices offer now";
    recordRun(books, run);
    EXPECT_TRUE(books.faktury.find(Faktury::Cisfa == 4701)->plcfa);
    EXPECT_EQ(startRun(books).invoices.size(), 0);
}

TEST_F(PaymentOrders, AnInvoiceOrderedOrSettledSinceTheRunBeganIsNotOrderedAgain)
{
    configure([](Dod& company) { company.dplruc = true; });
    const Faktury ordered = supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    const Faktury settled = supplierInvoice(4712, "1000", "300000002/0300", QDate(2012, 3, 11));
    const Faktury open = supplierInvoice(4713, "1000", "300000002/0300", QDate(2012, 3, 12));
    const Fakturyr buffered = books.fakturyd.append({.smefa = "D",
                                                     .cisfa = 4900,
                                                     .casfa = 1000,
                                                     .datfa = QDate(2012, 3, 13),
                                                     .uctfa = "19-2000000018/0800",
                                                     .kodfa = "K0000001"});
    PaymentRun run = startRun(books);
    ASSERT_EQ(run.invoices.size(), 4);
    markAll(run, [](Prikazyf& row) { row.zbyfa = 400; });
    books.faktury.edit(ordered, [](Faktury& row) { row.plcfa = true; });
    books.faktury.edit(settled, [](Faktury& row) { row.zrufa = true; });
    books.fakturyd.edit(buffered, [](Fakturyr& row) { row.plcfa = true; });

    recordRun(books, run);
    EXPECT_TRUE(stored(ordered).cplfa.isZero());
    EXPECT_TRUE(stored(settled).cplfa.isZero());
    EXPECT_TRUE(books.fakturyd.read(buffered.recno).cplfa.isZero());
    EXPECT_EQ(stored(open).cplfa, Decimal(400)) << "the rest of the run is recorded";
}

// Another station editing an invoice of the run would make its recording fail once the bank may have the file, and the
// next run would offer the invoice again. So nothing is written until the run holds its invoices.
TEST_F(PaymentOrders, WritesNoFileWhileAnotherStationHoldsAnInvoiceOfTheRun)
{
    addExport(Abo, "KB", "1000000005/0100");
    const Faktury invoice = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    test::Workstation second(*this);
    std::optional<Lock> theirs{second.books.faktury.lockRecord(invoice.recno)};

    start();
    grid.click(0, "Ano");
    user.click("Generovat soubor plateb")
        .ok("Fakturu 4711 právě upravuje jiná stanice. Příkazy nebyly vytvořeny, zkuste to prosím znovu.");
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/BANKA.TXT"));

    theirs.reset();
    user.click("Generovat soubor plateb").click("OK").yes("Proběhlo vytváření souboru bez chyb ?");
    user.ok("Vybrané faktury byly označeny jako uhrazené").finish();
    EXPECT_TRUE(QFileInfo::exists(startFolder.path() + "/BANKA/BANKA.TXT"));
    EXPECT_TRUE(stored(invoice).plcfa);
    EXPECT_TRUE(second.books.faktury.lockRecord(invoice.recno));
}

// What another station changes of an invoice after the list showed it would go into the file as the list holds it. Once
// the run holds its invoices it reads them again: each one changed comes back unmarked, as it stands now, and nothing
// is written until the user has marked it again.
TEST_F(PaymentOrders, TakesBackTheInvoicesChangedSinceTheListShowedThem)
{
    configure([](Dod& company) { company.dplruc = true; });
    const Faktury lowered = supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    const Faktury ordered = supplierInvoice(4712, "1000", "19-2000000018/0800", QDate(2012, 3, 11));
    const Faktury settled = supplierInvoice(4713, "1000", "19-2000000018/0800", QDate(2012, 3, 12));
    const Faktury removed = supplierInvoice(4714, "1000", "19-2000000018/0800", QDate(2012, 3, 13));
    const Faktury kept = supplierInvoice(4715, "1000", "19-2000000018/0800", QDate(2012, 3, 14));
    const auto buffered = [&](qint64 symbol, const QString& code) {
        return books.fakturyd.append({.smefa = "D",
                                      .cisfa = symbol,
                                      .casfa = 500,
                                      .datfa = QDate(2012, 3, 20),
                                      .uctfa = "19-2000000018/0800",
                                      .kodfa = code});
    };
    const Fakturyr raised = buffered(4900, "K0000001"), saved = buffered(4901, "K0000002");
    PaymentRun run = startRun(books);
    ASSERT_EQ(run.invoices.size(), 7);
    markAll(run);

    test::Workstation other(*this);
    other.books.faktury.edit(lowered, [](Faktury& row) { row.casfa = row.zbyfa = 800; });
    other.books.faktury.edit(ordered, [](Faktury& row) { row.plcfa = true; });
    other.books.faktury.edit(settled, [](Faktury& row) { row.zrufa = true; });
    other.books.faktury.remove(removed);
    other.books.fakturyd.edit(raised, [](Fakturyr& row) { row.casfa = 600; });
    other.books.fakturyd.edit(saved, [](Fakturyr& row) { row.ulozeno = true; });

    try {
        lockMarked(books, run);
        ADD_FAILURE() << "the changed invoices are held";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Faktury 4711, 4712, 4713, 4714, 4900, 4901 se mezitím změnily, jejich označení bylo "
                                  "zrušeno. Příkazy nebyly vytvořeny.");
    }
    std::vector<std::string> rows;
    for (const Prikazyf& row : run.invoices.all())
        rows.push_back((row.ano + " " + QString::number(row.cisfa) + " " + row.zbyfa.toString(2)).toStdString());
    EXPECT_THAT(rows, ElementsAre("N 4711 800,00", "N 4712 1000,00", "N 4713 1000,00", "N 4714 1000,00",
                                  "A 4715 1000,00", "N 4900 600,00", "N 4901 500,00"));
    EXPECT_EQ(run.sumfakt, Decimal(1000));

    // Marked again, the invoice goes as it stands; the rest of the run is recorded as before.
    run.invoices.edit(0, [&](Prikazyf& row) { clickMark(row, run.dat); });
    run.invoices.edit(5, [&](Prikazyf& row) { clickMark(row, run.dat); });
    const std::vector<Lock> held = lockMarked(books, run);
    EXPECT_EQ(held.size(), 3);
    EXPECT_EQ(paymentList(run, {}).size(), 3);
    EXPECT_EQ(run.sumfakt, Decimal(2400));
    recordRun(books, run);
    EXPECT_TRUE(stored(lowered).plcfa);
    EXPECT_TRUE(stored(kept).plcfa);
    EXPECT_TRUE(books.fakturyd.read(raised.recno).plcfa);
    EXPECT_FALSE(books.fakturyd.read(saved.recno).plcfa);
    EXPECT_TRUE(stored(settled).cplfa.isZero() && !stored(settled).plcfa);
}

// The payee's account that another station has corrected since the list showed it would send the money to the old
// one: such an invoice is taken back as its amount is. An account typed into the list by the user stays his, also
// when the invoice comes back for its amount.
TEST_F(PaymentOrders, TakesBackAnInvoiceWhosePayeesAccountChangedSinceTheListShowedIt)
{
    configure([](Dod& company) { company.dplruc = true; });
    const Faktury moved = supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    const Faktury typed = supplierInvoice(4712, "1000", "19-2000000018/0800", QDate(2012, 3, 11));
    const Fakturyr buffered = books.fakturyd.append({.smefa = "D",
                                                     .cisfa = 4900,
                                                     .casfa = 500,
                                                     .datfa = QDate(2012, 3, 20),
                                                     .uctfa = "19-2000000018/0800",
                                                     .kodfa = "K0000001"});
    PaymentRun run = startRun(books);
    markAll(run);
    run.invoices.edit(1, [](Prikazyf& row) { row.uctfa = "55500002/0600"; });

    test::Workstation other(*this);
    other.books.faktury.edit(moved, [](Faktury& row) { row.uctfa = "300000002/0300"; });
    other.books.fakturyd.edit(buffered, [](Fakturyr& row) { row.uctfa = "300000002/0300"; });
    EXPECT_EQ(test::refusalOf([&] { lockMarked(books, run); }),
              "Faktury 4711, 4900 se mezitím změnily, jejich označení bylo zrušeno. Příkazy nebyly vytvořeny.");
    const auto shown = [&] {
        std::vector<std::string> rows;
        for (const Prikazyf& row : run.invoices.all())
            rows.push_back(
                (row.ano + " " + QString::number(row.cisfa) + " " + row.zbyfa.toString(2) + " " + row.uctfa.trimmed())
                    .toStdString());
        return rows;
    };
    EXPECT_THAT(shown(), ElementsAre("N 4711 1000,00 300000002/0300", "A 4712 1000,00 55500002/0600",
                                     "N 4900 500,00 300000002/0300"));

    other.books.faktury.edit(typed, [](Faktury& row) { row.casfa = row.zbyfa = 800; });
    EXPECT_EQ(test::refusalOf([&] { lockMarked(books, run); }),
              "Faktura 4712 se mezitím změnila, její označení bylo zrušeno. Příkazy nebyly vytvořeny.");
    EXPECT_THAT(shown(), ElementsAre("N 4711 1000,00 300000002/0300", "N 4712 800,00 55500002/0600",
                                     "N 4900 500,00 300000002/0300"));

    // Marked again, each goes to the account that it has now.
    for (const qint64 place : {0, 1, 2})
        run.invoices.edit(place, [&](Prikazyf& row) { clickMark(row, run.dat); });
    const std::vector<Lock> held = lockMarked(books, run);
    std::vector<std::string> accounts;
    for (const Uhradyo& payment : paymentList(run, {}))
        accounts.push_back(payment.uctfa.trimmed().toStdString());
    EXPECT_THAT(accounts, ElementsAre("300000002/0300", "55500002/0600", "300000002/0300"));
    EXPECT_EQ(stored(typed).uctfa.trimmed(), "19-2000000018/0800");
}

// Older invoices may have no ID: each is held and recorded as the one that the list showed.
TEST_F(PaymentOrders, RecordsEachOfTheInvoicesThatHaveNoId)
{
    waived = {test::Rule::IdsAreUnique};
    std::vector<Faktury> invoices;
    for (const qint64 symbol : {4711, 4712}) {
        invoices.push_back(supplierInvoice(symbol, "1000", "19-2000000018/0800", QDate(2012, 3, 10)));
        books.faktury.edit(invoices.back(), [](Faktury& row) { row.id.clear(); });
    }
    PaymentRun run = startRun(books);
    markAll(run);
    run.invoices.edit(1, [](Prikazyf& row) { row.zbyfa = 400; });

    const std::vector<Lock> held = lockMarked(books, run);
    EXPECT_EQ(held.size(), 2);
    recordRun(books, run);
    EXPECT_TRUE(stored(invoices[0]).plcfa);
    EXPECT_FALSE(stored(invoices[1]).plcfa);
    EXPECT_EQ(stored(invoices[1]).cplfa, Decimal(400));
}

// Another station that is writing to the register is waited for with nothing of it being read meanwhile, so that its
// write can end and the run goes on.
TEST_F(PaymentOrders, HoldsItsInvoicesOnceAnotherStationsWriteToTheRegisterHasEnded)
{
    const Faktury invoice = supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    PaymentRun run = startRun(books);
    markAll(run);

    test::Workstation other(*this);
    std::future<std::size_t> holding;
    other.books.faktury.transaction([&] {
        other.books.faktury.edit(invoice, [](Faktury& row) { row.ad2fa = "Opraveno"; });
        holding = std::async(std::launch::async, [&] { return lockMarked(books, run).size(); });
        EXPECT_EQ(holding.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
    });
    EXPECT_EQ(holding.get(), 1);
}

// With every row marked from the start, a register invoice is read as the list shows it, so it goes as it stands; the
// entry buffer's are held as the run began, so one changed since comes back.
TEST_F(PaymentOrders, ARunMarkedFromTheStartTakesBackABufferInvoiceChangedSince)
{
    markEveryRowFirst();
    const Faktury lowered = supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    bufferedInvoice(500, 0);
    PaymentRun run = startRun(books);
    EXPECT_EQ(run.sumfakt, Decimal(1500));
    books.faktury.edit(lowered, [](Faktury& row) { row.casfa = row.zbyfa = 800; });
    books.fakturyd.all().edit([](Fakturyr& row) { row.casfa = 600; });

    EXPECT_THROW(lockMarked(books, run), Refusal);
    EXPECT_EQ(run.sumfakt, Decimal(800))
        << "the buffer invoice has left the total, which counts the register's as read";
    const std::vector<Lock> held = lockMarked(books, run);
    const std::vector<Uhradyo> payments = paymentList(run, {});
    ASSERT_EQ(payments.size(), 1);
    EXPECT_EQ(std::pair(payments[0].cisfa, payments[0].zbyfa), std::pair(qint64(4711), Decimal(800)));
    EXPECT_EQ(run.sumfakt, Decimal(800));
}

// The user sees the invoice come back as it stands, and the file then pays that.
TEST_F(PaymentOrders, WritesNoFileOfAnInvoiceLoweredSinceItWasMarked)
{
    addExport(Abo, "KB", "1000000005/0100");
    const Faktury invoice = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    supplierInvoice(4712, "5000", "300000002/0300", QDate(2012, 3, 20));

    start();
    grid.click(0, "Ano").press(Qt::Key_Down).press(Qt::Key_Space);
    test::Workstation other(*this);
    other.books.faktury.edit(invoice, [](Faktury& row) { row.casfa = row.zbyfa = 10000; });
    user.click("Generovat soubor plateb")
        .ok("Faktura 4711 se mezitím změnila, její označení bylo zrušeno. Příkazy nebyly vytvořeny.");
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/BANKA.TXT"));
    EXPECT_EQ(grid.cell(0, "Ano") + " " + grid.cell(0, "Částka"), "N 10 000,00");
    EXPECT_TRUE(user.sees("5 000,00"));

    grid.click(0, "Ano");
    user.click("Generovat soubor plateb").click("OK").yes("Proběhlo vytváření souboru bez chyb ?");
    user.ok("Vybrané faktury byly označeny jako uhrazené").finish();
    EXPECT_THAT(file("BANKA.TXT").toStdString(), HasSubstr("19-2000000018 1000000 4711 "));
    EXPECT_TRUE(stored(invoice).plcfa);
}

TEST_F(PaymentOrders, EachClickOnTheMarkTurnsIt)
{
    supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    start();
    grid.click(0, "Ano");
    EXPECT_EQ(grid.cell(0, "Ano"), "A") << "the click that enters the cell";
    // The cell's editor is open now, and a click on it means the same.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    user.mouse(*editor, editor->rect().center());
    EXPECT_EQ(grid.cell(0, "Ano"), "N") << "a click on the open cell";
    grid.doubleClick(0, "Ano");
    EXPECT_EQ(grid.cell(0, "Ano"), "A") << "a double click begins with one click and turns it once";
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
    user.ok("Faktury byly ponechány jako neuhrazené").finish();
}

TEST_F(PaymentOrders, AnAccountMarkedByTypingStopsTheExportBeforeAnythingIsWritten)
{
    addExport(Abo, "KB", "1000000005/0100");
    supplierInvoice(4800, "100", "1234/0800", QDate(2012, 3, 10));
    start();
    grid.click(0, "Ano");
    EXPECT_EQ(grid.cell(0, "Ano"), "N") << "a click checks the account";
    user.press(Qt::Key_A);
    EXPECT_EQ(grid.cell(0, "Ano"), "A");
    user.click("Generovat soubor plateb").ok("Účet 1234/0800 platby s var. symbolem 4800 nelze zapsat do souboru.");
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
    user.ok("Faktury byly ponechány jako neuhrazené").finish();
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/BANKA.TXT"));
}

// The archive stands for a recorded run: a recording that fails, here while another station reads for longer than a
// write waits, leaves none behind, and the run made again is archived once, under the day's first name.
TEST_F(PaymentOrders, ArchivesARunOnlyOnceItIsRecorded)
{
    addExport(Abo, "KB", "1000000005/0100");
    const Faktury invoice = supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    books.uhradyo.append({.zbyfa = 50, .splfa = station.datum, .uctfa = "55500002/0600"});
    const auto order = [&] {
        start();
        grid.click(0, "Ano");
        user.click("Generovat soubor plateb").click("OK");
    };
    const QDir archives(startFolder.path() + "/#PRIKAZY");

    test::Workstation reader(*this);
    station.store.setPatience(std::chrono::milliseconds(50));
    user.expectsErrors = true;
    order();
    reader.station.store.reading(books.folder, [&] {
        user.yes("Proběhlo vytváření souboru bez chyb ?");
        EXPECT_TRUE(user.sees("Popis chyby: Soubor " + QDir(books.folder).filePath(Store::databaseFileName) + ": "));
    });
    user.click("POKRAČOVAT").finish();
    EXPECT_FALSE(stored(invoice).plcfa);
    EXPECT_EQ(books.uhradyo.all().count(), 1);
    EXPECT_EQ(archives.entryList(QDir::Files).join(' '), "");

    order();
    user.yes("Proběhlo vytváření souboru bez chyb ?").ok("Vybrané faktury byly označeny jako uhrazené").finish();
    EXPECT_TRUE(stored(invoice).plcfa);
    EXPECT_EQ(archives.entryList(QDir::Files).join(' '), "120305.pkb");
    const std::vector<Uhradyo> archived = readPkb(archives.filePath("120305.pkb"));
    ASSERT_EQ(archived.size(), 2u);
    EXPECT_EQ(archived[0].cisfa, 4711);
    EXPECT_EQ(archived[1].zbyfa, Decimal(50));
}

TEST_F(PaymentOrders, ArchivesEachRunOfADayUnderItsOwnNameAndRefusesABrokenFile)
{
    supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    books.uhradyo.append({.zbyfa = 50, .splfa = station.datum, .uctfa = "55500002/0600"});
    PaymentRun run = startRun(books);
    markAll(run);
    QStringList names;
    for (int each = 0; each < 3; ++each)
        names << QFileInfo(writeArchive(books, run, books.uhradyo.rows())).fileName();
    EXPECT_EQ(names, QStringList({"120305.pkb", "12030501.pkb", "12030502.pkb"}));
    // The hundredth run of the day, and the thousand and first, when every earlier name is taken.
    const QDir archives(startFolder.path() + "/#PRIKAZY");
    for (int each = 3; each <= 99; ++each)
        formats::writeBytes(archives.filePath(QString::asprintf("120305%02d.pkb", each)), "older run");
    EXPECT_EQ(QFileInfo(writeArchive(books, run, books.uhradyo.rows())).fileName(), "120305100.pkb");
    EXPECT_EQ(formats::readBytes(archives.filePath("12030599.pkb")), "older run");
    for (int each = 101; each <= 999; ++each)
        formats::writeBytes(archives.filePath(QString::asprintf("120305%03d.pkb", each)), "older run");
    EXPECT_THROW(writeArchive(books, run, books.uhradyo.rows()), FileError);
    EXPECT_EQ(formats::readBytes(archives.filePath("120305999.pkb")), "older run");
    EXPECT_EQ(archives.entryList(QDir::Files).size(), 1000);
    // An archive folder that cannot be written in tells why, in Czech.
    QDir(startFolder.path()).rename("#PRIKAZY", "prikazy-stare");
    formats::writeBytes(startFolder.path() + "/#PRIKAZY", "not a folder");
    try {
        writeArchive(books, run, books.uhradyo.rows());
        FAIL();
    } catch (const FileError& error) {
        EXPECT_EQ(error.text(), "Soubor " + archives.filePath("120305.pkb") +
                                    ": nelze vytvořit (Neplatná cesta nebo název souboru).");
    }
    QFile::remove(startFolder.path() + "/#PRIKAZY");
    QDir(startFolder.path()).rename("prikazy-stare", "#PRIKAZY");

    const QString path = startFolder.path() + "/#PRIKAZY/120305.pkb";
    const QByteArray whole = formats::readBytes(path);
    formats::writeBytes(path, whole.left(whole.size() / 2));
    try {
        readPkb(path);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(QString(refusal.what()), "Soubor 120305.pkb není soubor plateb PKB.");
    }
    formats::writeBytes(path, "no table at all");
    EXPECT_THROW(readPkb(path), Refusal);
    // Fields wider than ours, with an amount or an account that the payments could not hold.
    const Fields wider{{.name = "ZBYFA", .type = FieldType::Number, .width = 20, .decimals = 2},
                       {.name = "UCTFA", .type = FieldType::Text, .width = 30}};
    const std::vector<std::vector<Value>> cases{{Decimal(100000000000000), QString("2000000018/0800")},
                                                {Decimal(100), QString("19-2000000018/0800  0100")},
                                                {Decimal(-100), QString("2000000018/0800")}};
    for (const std::vector<Value>& row : cases) {
        formats::writeDbf(path, Dataset(wider, {row}));
        EXPECT_THROW(readPkb(path), Refusal) << row[1].toString().toStdString();
    }
    formats::writeDbf(path, Dataset(wider, {{Decimal(100), QString("2000000018/0800")}, cases[0]}));
    try {
        readPkb(path);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(), "Soubor 120305.pkb není soubor plateb PKB: věta 2, pole ZBYFA.");
    }
    // A constant symbol of 2^32 + 308, which a narrowing would take for 308.
    formats::writeDbf(path, Dataset({wider[0], wider[1], {.name = "KONFA", .type = FieldType::Number, .width = 12}},
                                    {{Decimal(100), QString("2000000018/0800"), Value(qint64(4'294'967'604))}}));
    try {
        readPkb(path);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_THAT(refusal.text().toStdString(),
                    testing::HasSubstr("120305.pkb: záznam 1: Hodnota 4294967604 se nevejde do pole KONFA."));
    }
    // Many good payments and a last one paid on a 29th of February of a year without one; a leap year's reads.
    const Field paid{.name = "SPLFA", .type = FieldType::Date};
    std::vector<std::vector<Value>> payments(50, {Decimal(100), QString("2000000018/0800"), QDate(2012, 2, 29)});
    formats::writeDbf(path, Dataset({wider[0], wider[1], paid}, payments));
    EXPECT_EQ(readPkb(path).size(), 50U);
    QByteArray leap = formats::readBytes(path);
    leap.replace(leap.lastIndexOf("20120229"), 8, "20110229");
    formats::writeBytes(path, leap);
    try {
        readPkb(path);
        FAIL();
    } catch (const Refusal& refusal) {
        EXPECT_THAT(refusal.text().toStdString(), testing::HasSubstr("120305.pkb: záznam 50 má poškozené pole SPLFA"));
    }
    // A file of the DOS code page with a character that a saved list could not hold again.
    formats::writeDbf(path, Dataset(wider, {{Decimal(100), QString("Q")}}));
    QByteArray dos = formats::readBytes(path);
    dos[29] = '\x64';
    dos[dos.lastIndexOf('Q')] = '\xDF';
    formats::writeBytes(path, dos);
    EXPECT_THROW(readPkb(path), Refusal);
    // An amount of more decimals is read as the payments hold it, so that a list saved again reads back alike.
    formats::writeDbf(path,
                      Dataset({{.name = "ZBYFA", .type = FieldType::Number, .width = 20, .decimals = 5}, wider[1]},
                              {{1234.565_d, QString("2000000018/0800")}}));
    const std::vector<Uhradyo> rounded = readPkb(path);
    ASSERT_EQ(rounded.size(), 1U);
    EXPECT_EQ(rounded[0].zbyfa.toString(), "1234,57");
    formats::writeDbf(path, Dataset(wider, {{Decimal(100), QString("2000000018/0800")}}));
    EXPECT_EQ(readPkb(path).size(), 1U);
    EXPECT_EQ(books.uhradyo.all().count(), 1);
}

// A saved list holds the blank row left to type into; a row whose account begins with six blanks has none.
TEST_F(PaymentOrders, LoadsNoRowWithoutAnAccountFromAFile)
{
    const QString path = startFolder.path() + "/platby.pkb";
    const Fields fields{{.name = "ZBYFA", .type = FieldType::Number, .width = 14, .decimals = 2},
                        {.name = "UCTFA", .type = FieldType::Text, .width = 23}};
    formats::writeDbf(path, Dataset(fields, {{Decimal(0), QString()},
                                             {Decimal(100), QString("      5/0100")},
                                             {Decimal(200), QString("  1234567/0100")},
                                             {Decimal(300), QString("55500002/0600")}}));
    QStringList accounts;
    for (const Uhradyo& row : readPkb(path))
        accounts << row.uctfa;
    EXPECT_EQ(accounts, QStringList({"  1234567/0100", "55500002/0600"}));
}

TEST_F(PaymentOrders, PrintsPaperOrdersAPageForEachDateAndFifteenAtMost)
{
    configure([](Dod& company) {
        company.duct = "1000000005/0100";
        company.dban = "KB";
        company.dnpp = "Třebíči";
    });
    for (int each = 0; each < 16; ++each)
        books.uhradyo.append({.cisfa = each + 1, .zbyfa = 100, .splfa = station.datum, .uctfa = "55500002/0600"});
    start().click("Tisk příkazů k úhradě");
    EXPECT_EQ(user.value("Účet:"), "1000000005/0100");
    user.fill("Kopií:", "2").click("tisk");
    const std::string collective = user.printed().toStdString();
    EXPECT_THAT(collective, testing::HasSubstr("HROMADNÝ PŘÍKAZ K ÚHRADĚ"));
    // Signed in the company's place, the date of the collective order left to be written by hand.
    EXPECT_THAT(collective, testing::HasSubstr("\nV Třebíči dne | Razítko a podpis plátce"));
    user.ok("P O Z O R !   Následuje tisk další strany !");
    const std::string single = user.printed().toStdString();
    EXPECT_THAT(single, testing::HasSubstr("PŘÍKAZ K ÚHRADĚ"));
    EXPECT_THAT(single, testing::HasSubstr("\nV Třebíči dne 06.03.2012 | Razítko a podpis plátce"));
    user.ok("Bylo vytištěno 2 stran příkazů.").no("Proběhl tisk příkazů k úhradě správně ?");
    // Orders whose dialogs were left without printing are not asked about, and cannot be taken as paid.
    user.click("Tisk příkazů k úhradě").click("tisk").click("Konec");
    user.ok("P O Z O R !   Následuje tisk další strany !").click("Konec");
    // Nor are orders that the payer's dialog did not let go to print.
    user.click("Tisk příkazů k úhradě").click("konec");
    user.click("Vytiskne součty po účtech.");
    EXPECT_THAT(user.printed().toStdString(), testing::HasSubstr("06.03.2012 | 16 | 1 600,00"));
    user.click("Vytiskne přehled plateb.");
    EXPECT_THAT(user.printed().toStdString(), testing::HasSubstr("55500002/0600"));
    user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
    EXPECT_EQ(books.dodf.row().ductp, "1000000005/0100");
    EXPECT_EQ(books.dodf.row().dpocpp, 2);
    EXPECT_EQ(books.uhradyo.all().count(), 16);
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

TEST_F(PaymentOrders, WorksByKeyboardAlone)
{
    supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    start();
    for (int step = 0; step < 8 && !grid.hasFocus(); ++step)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(grid.hasFocus());
    EXPECT_EQ(grid.currentHead(), "Ano");
    // Space marks as soon as Tab has entered the grid, although that opens the cell's editor, and unmarks again.
    user.press(Qt::Key_Space);
    EXPECT_EQ(grid.cell(0, "Ano"), "A");
    user.press(Qt::Key_Space);
    EXPECT_EQ(grid.cell(0, "Ano"), "N");
    user.press(Qt::Key_Return);
    EXPECT_EQ(grid.cell(0, "Ano"), "A");
    user.press(Qt::Key_Space);
    EXPECT_EQ(grid.cell(0, "Ano"), "N");
    // So does it when Shift+Tab comes back into the grid from the box after it.
    for (int step = 0; step < 10 && grid.hasFocus(); ++step)
        user.press(Qt::Key_Tab);
    ASSERT_FALSE(grid.hasFocus());
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    for (int step = 0; step < 10 && grid.currentHead() != "Ano"; ++step)
        user.press(Qt::SHIFT | Qt::Key_Backtab);
    ASSERT_TRUE(grid.hasFocus());
    user.press(Qt::Key_Space);
    EXPECT_EQ(grid.cell(0, "Ano"), "A");
    user.press(Qt::Key_Space);
    user.press(Qt::CTRL | Qt::Key_Tab);
    test::GridUser others(user);
    for (int step = 0; step < 8 && !others.hasFocus(); ++step)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(others.hasFocus());
    user.press(Qt::Key_Tab).type("75\n").type("55500002/0600\n");
    EXPECT_THAT(others.rows(), ElementsAre("06.03.2012|75,00|55500002/0600|0|0|0|"));
    user.press(Qt::Key_Escape).no("Ukončit zadávání příkazů k úhradě ?");
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
    user.ok("Faktury byly ponechány jako neuhrazené").finish();
    EXPECT_EQ(books.uhradyo.row().zbyfa, Decimal(75)) << "an other payment is stored as it is typed";
}

// A payment of a negative amount or symbol would go into the bank's file with its sign, and a partial order of a
// negative amount would raise what the invoice is offered for next time.
TEST_F(PaymentOrders, RefusesANegativeAmountOrSymbol)
{
    supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    const struct {
        bool otherPayment;
        const char *head, *reason;
    } cases[] = {
        {false, "Částka", "Zadejte číslo od 0 do 99999999999,99."},
        {false, "Var.s.", "Zadejte číslo od 0 do 9999999999."},
        {false, "K.s.", "Zadejte číslo od 0 do 9999."},
        {true, "Částka", "Zadejte číslo od 0 do 99999999999,99."},
        {true, "Var.s.", "Zadejte číslo od 0 do 9999999999."},
        {true, "Specif.s.", "Zadejte číslo od 0 do 9999999999."},
    };
    for (const auto& each : cases) {
        start().takeNotices();
        if (each.otherPayment)
            user.press(Qt::CTRL | Qt::Key_Tab);
        test::GridUser list(user);
        for (int step = 0; step < 12 && !list.hasFocus(); ++step)
            user.press(Qt::Key_Tab);
        if (each.otherPayment && QString(each.head) != "Částka")
            user.press(Qt::Key_Tab).type("100\n").type("55500002/0600\n");
        for (int step = 0; step < 12 && list.currentHead() != each.head; ++step)
            user.press(Qt::Key_Tab);
        ASSERT_EQ(list.currentHead(), each.head);
        EXPECT_THAT(user.type("-5\n").takeNotices(), ElementsAre(each.reason)) << each.head;
        EXPECT_EQ(list.currentHead(), each.head);
        user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
        user.ok("Faktury byly ponechány jako neuhrazené").finish();
        books.uhradyo.zap();
    }
}

// An invoice of the register often names no account: its cell keeps the focus, but Esc still reaches the question.
TEST_F(PaymentOrders, EscLeavesFromAnAccountCellThatCannotBeLeft)
{
    supplierInvoice(4711, "12100", "", QDate(2012, 3, 10));
    start();
    for (int step = 0; step < 8 && !grid.hasFocus(); ++step)
        user.press(Qt::Key_Tab);
    for (int step = 0; step < 8 && grid.currentHead() != "Účet příjemce"; ++step)
        user.press(Qt::Key_Tab);
    ASSERT_EQ(grid.currentHead(), "Účet příjemce");
    user.press(Qt::Key_Tab);
    EXPECT_EQ(grid.currentHead(), "Účet příjemce") << "an account that fails the check is not left";
    user.press(Qt::Key_Escape).no("Ukončit zadávání příkazů k úhradě ?");
    EXPECT_EQ(grid.currentHead(), "Účet příjemce");
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
    user.ok("Faktury byly ponechány jako neuhrazené").finish();
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

TEST_F(PaymentOrders, KeepsOtherPaymentsAsTemplatesAndInFiles)
{
    books.uhradyo.append({.cisfa = 2012, .zbyfa = 8000, .ad1fa = "Nájem dílny", .uctfa = "2345678/0800"});
    const QString file = startFolder.path() + "/platby.pkb";
    start().page("Jiné platby").click("Uložit jako vzor").yes("Uložit platbu jako vzor ?");
    test::GridUser others(user);
    for (int twice = 0; twice < 2; ++twice) {
        user.click("V Z O R Y");
        EXPECT_EQ(user.title(), "Přehled vzorových plateb");
        user.click("Přidá tuto platbu.");
    }
    EXPECT_THAT(others.column("Popis"), ElementsAre("Nájem dílny", "Nájem dílny", "Nájem dílny"));
    EXPECT_TRUE(user.sees("24 000,00"));
    user.click("Uložení úhrad do souboru (PKB).").pick(file).ok("Platby byly uloženy do souboru " + file);
    others.click(0, "Popis");
    user.click("Vymazat aktuální řádek");
    EXPECT_EQ(others.count(), 2);
    user.click("Uložení úhrad do souboru (PKB).").pick(file).no("již existuje. Přepsat ?");
    user.ok("Platby NEBYLY uloženy do souboru !");
    user.click("Nahrání úhrad ze souboru (PKB).").pick(file);
    EXPECT_EQ(others.count(), 3) << "a load replaces the typed payments by those of the file";
    const QByteArray whole = formats::readBytes(file);
    formats::writeBytes(file, whole.left(whole.size() / 2));
    user.click("Nahrání úhrad ze souboru (PKB).").pick(file).ok("Soubor platby.pkb není soubor plateb PKB.");
    EXPECT_EQ(others.count(), 3) << "a file that cannot be read changes nothing";
    user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
    EXPECT_EQ(books.uhradyk.all().count(), 1);
    EXPECT_EQ(books.uhradyo.all().count(), 3);
}

// The preparation date goes to the other payment by a double click or F2 on its date, and to every one of them by a
// double click on the head of the dates or Shift+F2.
TEST_F(PaymentOrders, GivesOtherPaymentsThePreparationDate)
{
    const auto otherPayment = [&](int day) {
        books.uhradyo.append(
            {.cisfa = day, .zbyfa = Decimal(100), .splfa = QDate(2012, 3, day), .uctfa = "55500002/0600"});
    };
    otherPayment(1);
    otherPayment(2);
    start().page("Jiné platby");
    test::GridUser others(user);
    const auto dates = [&] { return others.column("Datum"); };
    others.click(0, "Datum").press(Qt::Key_F2);
    EXPECT_THAT(dates(), ElementsAre("06.03.2012", "02.03.2012"));
    QHeaderView& heads = *others.control().view().horizontalHeader();
    const int column = heads.logicalIndexAt(1);
    user.mouse(*heads.viewport(), {heads.sectionViewportPosition(column) + 5, heads.height() / 2}, Qt::LeftButton,
               true);
    EXPECT_THAT(dates(), ElementsAre("06.03.2012", "06.03.2012"));
    books.transaction([&] {
        for (const Uhradyo& row : books.uhradyo.rows())
            books.uhradyo.edit(row, [](Uhradyo& stored) { stored.splfa = QDate(2012, 3, 1); });
    });
    others.click(1, "Datum").press(Qt::SHIFT | Qt::Key_F2);
    EXPECT_THAT(dates(), ElementsAre("06.03.2012", "06.03.2012"));
    user.press(Qt::Key_Escape).yes("Ukončit zadávání příkazů k úhradě ?");
    user.ok("Faktury byly ponechány jako neuhrazené").finish();
}

// A run of a few payments of the largest amount each has a total wider than any one of them.
TEST_F(PaymentOrders, TheTotalsShowTheSumOfManyPaymentsOfTheLargestAmountWhole)
{
    for (int each = 0; each < 16; ++each)
        books.uhradyo.append(
            {.cisfa = each + 1, .zbyfa = largestPayment, .splfa = station.datum, .uctfa = "55500002/0600"});
    start();
    const QString text = "1 599 999 999 999,84";
    int shown = 0;
    for (const QLineEdit* box : QApplication::activeWindow()->findChildren<QLineEdit*>()) {
        if (box->text() != text)
            continue;
        ++shown;
        // The frame and the room that a line keeps beside its text on either side.
        const int margins = 2 * (box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box) + 2);
        EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance(text) + margins);
    }
    EXPECT_EQ(shown, 2) << "the other payments and the whole";
    user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
}

TEST_F(PaymentOrders, OneStationPreparesPaymentOrdersAtATime)
{
    start();
    EXPECT_THAT(user.takeNotices(), ElementsAre("Probíhá výběr faktur"));
    const auto waitShown = [] {
        return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* window) {
            const auto* label = qobject_cast<const QLabel*>(window);
            return label && label->isVisible() && label->text() == "Probíhá výběr faktur";
        });
    };
    EXPECT_FALSE(waitShown()) << "the wait ends when the list is made";
    test::Workstation second(*this);
    EXPECT_ANY_THROW(second.books.uhradyo.exclusive());
    user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

TEST_F(PaymentOrders, WritesEachDomesticFormatThroughTheForm)
{
    supplierInvoice(4711, "12100", "19-2000000018/0800", QDate(2012, 3, 10));
    struct Case {
        int format;
        QString own, file;
        std::function<void()> answer;
    };
    const QString folder = startFolder.path() + "/BANKA/";
    const Case cases[] = {
        {HomeBankingCs, "1000000005", "CS.TXT",
         [&] { user.yes("Generovat export pro spořitelnu ?").ok("Vytvořil jsem soubor pro úhrady 1 závazků"); }},
        {MultiCash, "1000000005/0100", "MC.TXT", [&] { user.ok("Byl vytvořen soubor :" + folder + "MC.TXT"); }},
        {FixedText, "1000000005/0100", "TX.TXT", [&] { user.ok("Byl vytvořen soubor :" + folder + "TX.TXT"); }},
        {CitiBank, "1000000005/0100", "CB.TXT", [&] { user.click("OK"); }},
    };
    for (const Case& each : cases) {
        Nastimp row = addExport(each.format, each.file, each.own, each.file);
        books.nastimp.edit(row, [](Nastimp& stored) {
            stored.popis1 = "#\t\t1\t1\t1\t1\r\nvar_s\tVariabilní symbol\tN\t10\t0\t2\t2\r\n";
        });
        start().choose("Export:", each.file);
        grid.click(0, "Ano");
        user.click("Generovat soubor plateb");
        each.answer();
        user.no("Proběhlo vytváření souboru bez chyb ?");
        user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
        EXPECT_TRUE(QFileInfo::exists(folder + each.file)) << each.file.toStdString();
        books.nastimp.remove(row);
    }
    EXPECT_EQ(file("TX.TXT"), "0000004711\r\n");
    EXPECT_FALSE(books.faktury.where(Faktury::Plcfa).exists()) << "No after the file records nothing";
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

// More invoices of one due date than a block of the list holds, among credit notes of that date and of others, and
// invoices that are not offered: read a block at a time, the list still has each candidate once, in the order of due
// dates or in stored order, and the buffer's invoice after them.
TEST_F(PaymentOrders, ListsEachCandidateOnceInOrderAcrossItsBlocks)
{
    configure([](Dod& company) { company.dplruc = true; });
    const QDate busyDay(2012, 3, 20);
    books.transaction([&] {
        int number = 0;
        const auto add = [&](const QString& side, int amount, QDate due, bool settled = false) {
            ++number;
            test::addInvoice(books, {.sbofa = number,
                                     .smefa = side,
                                     .cisfa = number,
                                     .casfa = amount,
                                     .zrufa = settled,
                                     .datfa = due,
                                     .uctfa = "19-2000000018/0800"});
        };
        for (int each = 0; each < 2500; ++each) {
            const QDate due = each % 5 == 0 ? busyDay.addDays(each % 40 - 20) : busyDay;
            add("D", 100, due);
            if (each % 300 == 0)
                add("O", -50, due);
            if (each % 400 == 0)
                add("O", 70, due);
            if (each % 450 == 0)
                add("D", 100, due, true);
        }
    });
    books.fakturyd.append(
        {.smefa = "D", .cisfa = 9001, .casfa = 10, .datfa = busyDay.addDays(-30), .kodfa = "K0000001"});

    for (const bool stored : {false, true}) {
        configure([&](Dod& company) { company.prik_tne = stored; });
        const auto open = openInRegister(books, false);
        std::vector<qint64> expected;
        for (const Faktury& invoice : (stored ? open : open.orderBy(Faktury::Datfa)).rows())
            expected.push_back(invoice.cisfa);
        expected.push_back(9001);

        // Paged a block at a time, and read at once.
        PaymentRun run = startRun(books);
        ui::RowList list(candidateRows(run.invoices));
        EXPECT_EQ(list.sizeRead(), Candidates::keysPerBlock) << "the list opens on its first block";
        std::vector<qint64> paged, whole;
        for (int place = 0; place < list.sizeReaching(place); ++place)
            paged.push_back(static_cast<const Prikazyf*>(list.rowAt(place).get())->cisfa);
        EXPECT_EQ(paged, expected) << (stored ? "in stored order" : "by due date");
        for (const Prikazyf& row : startRun(books).invoices.all())
            whole.push_back(row.cisfa);
        EXPECT_EQ(whole, expected) << (stored ? "in stored order" : "by due date");
    }
}

// With every row marked at the start, the total is that of the whole list before any row is read, and each change of
// a mark or an amount moves it; the payment list counts it again from the rows.
TEST_F(PaymentOrders, KeepsTheTotalOfAListThatStartsMarked)
{
    configure([](Dod& company) { company.dplfa = "A"; });
    supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    supplierInvoice(4712, "250", "300000002/0300", QDate(2012, 3, 12));
    test::addInvoice(books, {.smefa = "O", .cisfa = 5100, .casfa = -300, .datfa = QDate(2012, 3, 11)});
    test::addInvoice(books, {.smefa = "O", .cisfa = 5101, .casfa = 99, .datfa = QDate(2012, 3, 11)});

    PaymentRun run = startRun(books);
    EXPECT_EQ(run.invoices.total(), Decimal(1550));
    run.invoices.edit(0, [&](Prikazyf& row) { clickMark(row, run.dat); });
    run.invoices.edit(2, [](Prikazyf& row) { row.zbyfa = 200; });
    EXPECT_EQ(run.invoices.total(), Decimal(500));
    run.invoices.edit(1, [](Prikazyf& row) { typeMark(row, "a"); });
    EXPECT_EQ(run.invoices.total(), Decimal(500)) << "a mark typed again changes nothing";
    EXPECT_THROW(run.invoices.edit(1,
                                   [](Prikazyf& row) {
                                       row.ano = "N";
                                       throw Refusal({}, Refusal::Style::Silent);
                                   }),
                 Refusal);
    EXPECT_EQ(run.invoices.row(1).ano, "A") << "a refused change leaves the row";

    const std::vector<Uhradyo> payments = paymentList(run, {});
    std::vector<qint64> symbols;
    for (const Uhradyo& payment : payments)
        symbols.push_back(payment.cisfa);
    EXPECT_THAT(symbols, ElementsAre(5100, 4712));
    EXPECT_EQ(run.sumfakt, Decimal(500));
}

// Another station changes what is owed on an invoice of a list that started marked: the row shows it as it stands
// when it is read again, and the total follows what the rows show, also once the row is unmarked.
TEST_F(PaymentOrders, TheTotalOfAListThatStartsMarkedFollowsItsRowsAsTheyAreReadAgain)
{
    configure([](Dod& company) { company.dplfa = "A"; });
    const Faktury first = supplierInvoice(4711, "1000", "19-2000000018/0800", QDate(2012, 3, 10));
    supplierInvoice(4712, "250", "300000002/0300", QDate(2012, 3, 12));
    PaymentRun run = startRun(books);
    ASSERT_EQ(run.invoices.total(), Decimal(1250));

    books.faktury.edit(first, [](Faktury& invoice) { invoice.casfa = invoice.zbyfa = 600; });
    EXPECT_EQ(run.invoices.row(0).zbyfa, Decimal(600));
    EXPECT_EQ(run.invoices.total(), Decimal(850));
    run.invoices.edit(0, [&](Prikazyf& row) { clickMark(row, run.dat); });
    EXPECT_EQ(run.invoices.total(), Decimal(250));
    EXPECT_EQ(run.invoices.row(0).ano, "N");
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

// A list longer than a block is read as it is paged: Enter marks a row and moves on past the end of what was read,
// and the total follows.
TEST_F(PaymentOrders, MarksOnPastTheFirstBlockOfALongList)
{
    books.transaction([&] {
        for (int each = 1; each <= 3 * Candidates::keysPerBlock; ++each)
            supplierInvoice(each, "10", "19-2000000018/0800", QDate(2012, 3, 10));
    });
    start();
    grid.click(0, "Ano").press(Qt::Key_Space);
    EXPECT_EQ(grid.count(), Candidates::keysPerBlock) << "the list opens on its first block";
    for (int row = 1; row < Candidates::keysPerBlock; ++row)
        user.press(Qt::Key_Down);
    user.press(Qt::Key_Return).press(Qt::Key_Return);
    EXPECT_EQ(grid.currentRow(), Candidates::keysPerBlock + 1);
    EXPECT_EQ(grid.cell(Candidates::keysPerBlock - 1, "Ano"), "A");
    EXPECT_EQ(grid.cell(Candidates::keysPerBlock, "Ano"), "A");
    EXPECT_EQ(grid.cell(Candidates::keysPerBlock, "Var.s."), QString::number(Candidates::keysPerBlock + 1));
    EXPECT_TRUE(user.sees("20,00"));
    user.shot("far down");
    user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

// Other payments of no amount go at the start of a run, and one blank row is left to type into; when that row is all
// there is, opening writes nothing.
TEST_F(PaymentOrders, LeavesOneBlankOtherPaymentAndWritesNothingWhenItIsAllThereIs)
{
    const auto descriptions = [&] {
        QStringList texts;
        for (const Uhradyo& row : books.uhradyo.rows())
            texts << row.ad1fa;
        return texts;
    };
    tidyOtherPayments(books);
    EXPECT_EQ(descriptions(), QStringList({""}));
    const qint64 before = books.uhradyo.revision();
    tidyOtherPayments(books);
    EXPECT_EQ(books.uhradyo.revision(), before);

    books.uhradyo.append({.zbyfa = 50, .ad1fa = "Nájem"});
    books.uhradyo.append({.ad1fa = "Bez částky"});
    tidyOtherPayments(books);
    EXPECT_EQ(descriptions(), QStringList({"Nájem"}));
    books.uhradyo.remove(books.uhradyo.row());
    tidyOtherPayments(books);
    EXPECT_EQ(descriptions(), QStringList({""}));
    EXPECT_EQ(books.uhradyo.all().withDeleted().count(), 1) << "the deleted payment is packed away";
}

// The message reads the three characters after the date as the currency: an invoice kept without its code, or with a
// code that is no three letters, would have the amount's digits read as the currency, and the invoice count as ordered.
TEST(ForeignPayments, APaymentWithoutACurrencyOfThreeLettersIsRefused)
{
    const struct {
        const char* currency;
        bool written;
    } cases[] = {{"EUR", true}, {"usd", true}, {"", false}, {"EU", false}, {"E1R", false}, {"KČ", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.currency);
        const PrikCm payment{.ano = "A",
                             .cisfa = 601,
                             .zbyfam = 300,
                             .menafa = each.currency,
                             .datfa = QDate(2012, 3, 6),
                             .pl_swift = "DEUTDEFF",
                             .pl_ucet = "DE89370400440532013000"};
        try {
            checkForeignPayments({payment});
            EXPECT_TRUE(each.written);
        } catch (const Refusal& refusal) {
            EXPECT_FALSE(each.written);
            EXPECT_EQ(refusal.text(), "Platba s var. symbolem 601 nemá třípísmenný kód měny. Soubor nebyl vytvořen.");
        }
    }
}

// The message is addressed to the payee's bank by its code, of 8 letters and digits or 11 with the branch: a code typed
// short, long or with a blank would address no bank, and the invoice would count as ordered.
TEST(ForeignPayments, APaymentWhoseSwiftCodeIsNoBanksCodeIsRefused)
{
    const struct {
        const char* swift;
        bool written;
    } cases[] = {{"DEUTDEFF", true},   {"deutdeff", true},   {"DEUTDEFF500", true}, {"DEUTDEF", false},
                 {"DEUTDEFF5", false}, {"DEUT DEFF", false}, {"DEUTDEFF-50", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.swift);
        const PrikCm payment{.ano = "A",
                             .cisfa = 601,
                             .zbyfam = 300,
                             .menafa = "EUR",
                             .datfa = QDate(2012, 3, 6),
                             .pl_swift = each.swift,
                             .pl_ucet = "DE89370400440532013000"};
        try {
            checkForeignPayments({payment});
            EXPECT_TRUE(each.written);
        } catch (const Refusal& refusal) {
            EXPECT_FALSE(each.written);
            EXPECT_EQ(refusal.text(), "Platba s var. symbolem 601 má SWIFT kód " + QString(each.swift) +
                                          ", který nemá 8 ani 11 písmen a číslic. Soubor nebyl vytvořen.");
        }
    }
}

// An account of a prefix and a number is written in their 6 and 10 places, and a longer one would be cut to another.
TEST(ForeignPayments, APayeeAccountLongerThanItsPlacesIsRefused)
{
    const struct {
        const char* account;
        bool written;
    } cases[] = {{"DE89370400440532013000", true}, {"000019-2000145399/0900", true}, {"19-2000145399", true},
                 {"19-20001453991/0900", false},   {"1234567-2000145399", false},    {"19-1234567-268/0800", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.account);
        const PrikCm payment{.ano = "A",
                             .cisfa = 601,
                             .zbyfam = 300,
                             .menafa = "EUR",
                             .datfa = QDate(2012, 3, 6),
                             .pl_swift = "DEUTDEFF",
                             .pl_ucet = each.account};
        try {
            checkForeignPayments({payment});
            EXPECT_TRUE(each.written);
        } catch (const Refusal& refusal) {
            EXPECT_FALSE(each.written);
            EXPECT_EQ(refusal.text(),
                      "Účet " + QString(each.account) + " platby s var. symbolem 601 nelze zapsat do souboru.");
        }
    }
}

// What a merged payment pays is checked against what its invoices are recorded as ordered for, whatever changed it.
TEST(ForeignPayments, AMergedPaymentThatIsNotTheSumOfItsInvoicesIsRefused)
{
    const QString invoices = QString("  F1         ") + QString("300.00").rightJustified(14) + u'\r' +
                             QString("R F2         ") + QString("100.00").rightJustified(14) + u'\r';
    PrikCm merged;
    merged.cisfa = 601;
    merged.zbyfam = Decimal(400);
    merged.pl_ucet = "DE89370400440532013000";
    merged.pl_swift = "DEUTDEFF";
    merged.datfa = QDate(2012, 3, 6);
    merged.menafa = "EUR";
    merged.pl_faktury = invoices;
    EXPECT_NO_THROW(checkForeignPayments({merged}));
    merged.zbyfam = Decimal(350);
    try {
        checkForeignPayments({merged});
        ADD_FAILURE() << "a merged payment of 350 for invoices of 400 is written";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.text(),
                  "Spojená platba s var. symbolem 601 nezní na součet svých faktur. Soubor nebyl vytvořen.");
    }
}

} // namespace
} // namespace obrix::payorders

namespace obrix::payorders {
namespace {

// A layout that would write the amount rounded stops the run before any file is written or any invoice is recorded.
TEST_F(PaymentOrders, AFileRefusedForARoundedAmountRecordsNothing)
{
    supplierInvoice(4711, "12100,50", "19-2000000018/0800", QDate(2012, 3, 10));
    Nastimp row = addExport(FixedText, "TX.TXT", "1000000005/0100", "TX.TXT");
    books.nastimp.edit(
        row, [](Nastimp& stored) { stored.popis1 = "#\t\t1\t1\t1\t1\r\ncastka\tČástka k úhradě\tN\t14\t0\t2\t2\r\n"; });
    start().choose("Export:", "TX.TXT");
    grid.click(0, "Ano");
    user.click("Generovat soubor plateb");
    user.ok("Hodnota 12100,50 platby s var. symbolem 4711 by se v položce 1 zaokrouhlila. Soubor nebyl vytvořen.");
    user.press(Qt::Key_Escape).yes("Ukončit").ok("Faktury byly ponechány jako neuhrazené").finish();
    EXPECT_FALSE(QFileInfo::exists(startFolder.path() + "/BANKA/TX.TXT"));
    EXPECT_FALSE(books.faktury.where(Faktury::Plcfa).exists());
    EXPECT_FALSE(books.faktury.where(Faktury::Splfa != QDate()).exists());
}

} // namespace
} // namespace obrix::payorders
