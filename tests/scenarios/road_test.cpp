#include "admin/tests/backup_fixture.h"
#include "framework/formats/files.h"
#include "novyr/program.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "support/books/checker.h"
#include "support/books/documents.h"
#include "support/core/certificate.h"
#include "support/core/files.h"
#include "support/core/printers.h"
#include "support/core/stand_in.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QLabel>

namespace obrix {
namespace {

using namespace test;
using testing::AllOf;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr auto save = Qt::CTRL | Qt::Key_Return;

/// A bookkeeper's first month, from a folder where nothing is installed yet, through the real menus and mostly by keys.
class Road : public FormTest {
public:
    Road()
    {
        for (const char* folder : {"CIS", "PRAC"})
            QDir(startFolder / folder).removeRecursively();
    }

    User& start()
    {
        return user.start([this] { shell::runProgram(station, shell::Switch(), commands); });
    }

    /// The books of the new company as they are now, read by a command of the test's own.
    template <class Check>
    void look(Check check, const QString& folder = "FIRMA1")
    {
        Books firm(zq, folder);
        check(firm);
    }

    QStringList journal(const Where<Hlaknif>& which = {})
    {
        QStringList lines;
        look([&](Books& firm) { lines = journalOf(firm, which); });
        return lines;
    }

    /// "account MD DAL" of each line of the internal document.
    QStringList internalDocument(int number)
    {
        QStringList lines;
        look([&](Books& firm) {
            for (const Kniha& line : firm.kniha.where(Kniha::Doklad == number).rows())
                lines << QString("%1 %2 %3").arg(line.ucet).arg(line.md.toString(2), line.dal.toString(2));
        });
        return lines;
    }

    QStringList faults()
    {
        QStringList found;
        look([&](Books& firm) { found = faultsOf(firm); });
        return found;
    }

    /// Every row of the company's tables but its log of events, which the restore itself writes to.
    QString content()
    {
        QString text;
        look([&](Books& firm) { text = contentOf(firm, {"AKCE"}); });
        return text;
    }

    QString printed() { return user.click("tisk").printed().replace(QChar::Nbsp, ' '); }

    /// Enter leads through the conditions of a report to its print button and presses it, which opens the print
    /// dialog.
    QString printedByKeys()
    {
        const QString conditions = user.title();
        for (int box = 0; box < 20 && user.title() == conditions; ++box)
            user.type("\n");
        EXPECT_EQ(user.title(), "Tisk sestavy");
        return user.printed().replace(QChar::Nbsp, ' ');
    }

    /// A lone Alt opens the first menu of the bar, the arrows go on to the menu that many to the right (or to the
    /// left), and the underlined letters choose the lines.
    User& menuByKeys(int menusOn, const QString& letters)
    {
        user.press(Qt::ALT | Qt::Key_Alt).press(menusOn < 0 ? Qt::Key_Left : Qt::Key_Right, std::abs(menusOn));
        for (const QChar letter : letters)
            user.press(static_cast<Qt::Key>(letter.toUpper().unicode()));
        return user;
    }

    /// A 16-digit account field of a KB statement: the prefix last, the base number in the bank's order of digits.
    static QByteArray kbAccount(qint64 prefix, qint64 base)
    {
        const QByteArray digits = QByteArray::number(base).rightJustified(10, '0');
        QByteArray field(10, '0');
        const int positions[] = {5, 6, 7, 8, 9, 4, 10, 2, 3, 1};
        for (int i = 0; i < 10; ++i)
            field[positions[i] - 1] = digits[i];
        return field + QByteArray::number(prefix).rightJustified(6, '0');
    }

    QString xmlValue(const QString& path, const QString& attribute)
    {
        return runProgram("xmllint", {"--xpath", "string(//@" + attribute + ")", path}).trimmed();
    }

    Commands commands = shell::allCommands();
};

TEST_F(Road, FromAnEmptyFolderToTheRestoredBooks)
{
    // The first start makes the installation; Enter alone leads through the login and the list of companies.
    start().ok("Jméno ani heslo není vyplněno").type("\n\n\n");
    ASSERT_EQ(user.title(), "Výběr účtované firmy");
    user.type("\n");
    ASSERT_TRUE(user.sees("Firma: Moje firma"));

    // The company's name and numbers, the reduced rate of 2012 and the tax office.
    user.mainMenu("ČÍSELNÍKY > Informace o firmě").type("Alfa s.r.o.\n\nKrátká 5\n60200Brno\n");
    user.press(Qt::CTRL | Qt::Key_Tab).type("25596641CZ25596641\n");
    user.fill("Sazby:    1.:", "14").yes("Opravdu si přejete změnit sazbu DPH ?");
    user.press(Qt::CTRL | Qt::Key_Tab, 6).type("Brno I\n288\n").choose("Typ DS:", "P");
    user.fill("Obch.jm.", "Alfa").fill({"Obec:", 0}, "Brno").click("PSČ:").type("60200").press(Qt::Key_Tab);
    EXPECT_TRUE(user.isAt("Stát (ČESKO):"));
    user.press(Qt::Key_Escape);
    look([](Books& firm) {
        const Dod dod = firm.dod.row();
        EXPECT_EQ(std::tuple(dod.dna1, dod.dobe, dod.dpsc, dod.dico, dod.ddic, dod.dsd1, dod.dsd2),
                  std::tuple("Alfa s.r.o.", "Brno", 60200, 25596641, "CZ25596641", 14, 20));
        EXPECT_EQ(std::tuple(firm.dodn.row().dphfu, firm.dodn.row().dphtyp, firm.dodn.row().dphpsc),
                  std::tuple("Brno I", "P", "60200"));
    });

    // A partner, who both buys and sells.
    user.mainMenu("ČÍSELNÍKY > Partneři").press(Qt::Key_Insert).enter("1").yes("Vložit položku s označením");
    user.type("Beta a.s.\n\nDlouhá 7\n11000Praha\n45274649CZ45274649\n\n\n\n\n14\n\n");
    ASSERT_EQ(user.title(), "Oprava adresáře partnerů");
    user.press(Qt::Key_Escape);
    look([](Books& firm) {
        const Afm partner = firm.afm.row();
        EXPECT_EQ(std::tuple(partner.fcis, partner.fna1, partner.fobe, partner.fico, partner.fdic, partner.fspl),
                  std::tuple(1, "Beta a.s.", "Praha", 45274649, "CZ45274649", 14));
    });

    // A received invoice: the partner's number fills the name, his bank account is typed into his card on the way,
    // the proposed posting is taken, and the buffer goes into the register.
    user.mainMenu("FAKTURY > Dodavatelé > Ruční zadávání").type("\n\n2012001\n1\n\nMateriál\n123456789/0800\n");
    user.type("\n\n\n\n\n12000\n\n\n\n\n");
    ASSERT_TRUE(user.isAt("účtovat"));
    user.type("\n").press(save).press(save).press(Qt::Key_Escape);
    user.press(save).press(Qt::Key_Down, 2).press(Qt::Key_Return).yes("do sborníku").ok("Soubor faktur byl rozšířen");
    EXPECT_THAT(journal(),
                ElementsAre("2012/03 32100 DAL 12000,00", "2012/03 34320 MD 2000,00", "2012/03 51800 MD 10000,00"));

    // An issued invoice the same way; the picker of the partner's accounts is left with Esc.
    user.mainMenu("FAKTURY > Odběratelé > Ruční zadání").type("\n\n2012101\n1\n\nZboží\n").press(Qt::Key_Escape);
    user.type("\n\n\n\n\n24000\n\n\n\n");
    ASSERT_TRUE(user.isAt("účtovat"));
    user.type("\n").press(save).press(save).press(Qt::Key_Escape);
    user.press(save).press(Qt::Key_Down, 2).press(Qt::Key_Return).yes("do sborníku").ok("Soubor faktur byl rozšířen");
    EXPECT_THAT(journal().mid(3),
                ElementsAre("2012/03 31100 MD 24000,00", "2012/03 34320 DAL 4000,00", "2012/03 60200 DAL 20000,00"));

    // The customer pays in cash: the symbol finds his invoice, and the receipt is printed on the way to saving.
    user.mainMenu("FINANCE > Pokladny > Zadávání pohybů").type("\n\n\n\n24000\n1\n\nÚhrada faktury\n2012101\n");
    ASSERT_TRUE(user.isAt("faktury"));
    user.type("\n\n\n");
    EXPECT_THAT(user.paper.take(), AllOf(HasText("Příjmový doklad:     1"), HasText("Slovy: dvacetčtyřitisíce"),
                                         HasText("Platba faktury var.s.:    2012101")));
    user.type("\n").press(Qt::Key_Escape);
    EXPECT_THAT(journal().mid(6), ElementsAre("2012/03 21100 MD 24000,00", "2012/03 31100 DAL 24000,00"));

    // The supplier is paid from the bank: the symbol brings the amount, the name and his account.
    user.mainMenu("FINANCE > Bank.účty > Ruční zadání").type("\n\n1\n\n\n2012001\n\n");
    EXPECT_EQ(user.value("Bank.účet:"), "123456789/0800");
    user.type("\n\n\n\n").press(Qt::Key_Escape);
    EXPECT_THAT(journal().mid(8), ElementsAre("2012/03 22100 DAL 12000,00", "2012/03 32100 MD 12000,00"));
    look([](Books& firm) {
        for (const Faktury& invoice : firm.faktury.rows())
            EXPECT_EQ(std::tuple(invoice.zrufa, invoice.zbyfa), std::tuple(true, 0)) << invoice.cisfa;
    });
    EXPECT_EQ(faults(), noFaults);

    // An internal document: the rent of March, where Enter takes the amount that balances it.
    user.mainMenu("HL.KNIHA > Vstupy > Ruční pořízení").type("518001000\n\nnájem\n325000\n\n\n");
    user.press(save).type("\n").enter("201203").enter("Nájem za březen").press(save).no("vytisknout");
    EXPECT_THAT(internalDocument(1), ElementsAre("51800 1000,00 0,00", "32500 0,00 1000,00"));

    // The VAT return of March on the form that the dialog proposes, and its file.
    user.mainMenu("DPH > Přiznání k DPH").type("\n\n\n\n");
    EXPECT_EQ(user.value("Tvar sestavy:"), "Přiznání - vzor 17 (2011-2012)");
    ASSERT_TRUE(user.isAt("tisk"));
    user.type("\n");
    const std::map<QString, std::map<QString, QString>> returnLines{
        {"I. Zdan. plnění", {{"R01Z", "20 000"}, {"R01D", "4 000"}}},
        {"IV. Odpočet", {{"R40Z", "10 000"}, {"R40D", "2 000"}, {"R46D", "2 000"}}},
        {"VI. Výpočet", {{"R62D", "4 000"}, {"R63D", "2 000"}, {"R64D", "2 000"}}}};
    for (const auto& [page, lines] : returnLines) {
        user.page(page);
        for (const auto& [line, amount] : lines)
            EXPECT_EQ(user.value(line), amount) << line.toStdString();
    }
    const QString filing = startFolder / "EXPORT/dph.xml";
    user.click("vytvořit soubor XML").pick(filing).ok("Byl vytvořen soubor " + filing + '.');
    user.press(Qt::Key_Escape).press(Qt::Key_Escape);
    EXPECT_EQ(runProgram("xmllint", {"--noout", filing}), "");
    const std::pair<const char*, const char*> filed[] = {{"obrat23", "20000"}, {"dan23", "4000"},
                                                         {"pln23", "10000"},   {"odp_tuz23_nar", "2000"},
                                                         {"dano_da", "2000"},  {"dic", "25596641"}};
    for (const auto& [attribute, value] : filed)
        EXPECT_EQ(xmlValue(filing, attribute), value) << attribute;

    // The month's closing of every book, which locks its lines and opens April.
    user.mainMenu("FINANCE > Pokladny > Uzávěrka pokladen").yes("za období 2012/03 ?").ok("Uzávěrka proběhla.");
    user.mainMenu("FINANCE > Bank.účty > Uzávěrka bank.účtů").yes("2012/03").ok("nastaveno období 2012/04");
    user.mainMenu("FAKTURY > Dodavatelé > Uzavření období").yes("DODAV.FA").ok("bylo nastaveno období 2012/04 !");
    user.mainMenu("FAKTURY > Odběratelé > Uzavření období").yes("ODBĚR.FA").ok("bylo nastaveno období 2012/04 !");
    look([](Books& firm) {
        const Dod dod = firm.dod.row();
        EXPECT_THAT((std::array{dod.dobdp, dod.dobdb, dod.dobdd, dod.dobdo}), Each(Period(201204)));
    });
    EXPECT_EQ(journal(!Hlaknif::Zamk), QStringList());
    EXPECT_EQ(std::ranges::count(user.window().findChildren<QLabel*>(), "2012/04", &QLabel::text), 4);
    EXPECT_EQ(faults(), noFaults);

    // The statements of March.
    user.mainMenu("HL.KNIHA > Sestavy > Předvahy");
    EXPECT_THAT(printedByKeys(), AllOf(HasText("Celkem | 0,00 | 0,00 | 73 000,00 | 73 000,00 | 73 000,00 | 73 000,00"),
                                       HasText("343 | Daň z přidané hodnoty | 0,00 | 0,00 | 2 000,00 | 4 000,00")));
    user.press(Qt::Key_Escape);
    user.mainMenu("HL.KNIHA > Sestavy > Výsledovky");
    EXPECT_THAT(printedByKeys(), HasText("*** | Výsledek hospodaření za účetní období (+/-) | 60 | 9 000,00"));
    user.press(Qt::Key_Escape);
    user.mainMenu("HL.KNIHA > Sestavy > Rozvahy");
    const QString balanceSheet = printedByKeys();
    user.press(Qt::Key_Escape);
    EXPECT_THAT(balanceSheet, AllOf(HasText("AKTIVA CELKEM | 001 | 24 000,00 | 0,00 | 24 000,00"),
                                    HasText("PASIVA CELKEM | 067 | 24 000,00"),
                                    HasText("Krátkodobé bankovní úvěry | 118 | 12 000,00")));

    // A backup, a mistake, and the restore that undoes it. Enter leads from the choice of target to "O K".
    user.mainMenu("SPRÁVA > Uložení na diskety").type("\n\n").ok("Počet vytvořených souborů:          1");
    const QString saved = content();
    user.mainMenu("HL.KNIHA > Vstupy > Ruční pořízení").type("5180090000\n\nomyl\n325000\n\n\n");
    user.press(save).type("\n").enter("201203").enter("Omyl").press(save).no("vytisknout");
    ASSERT_THAT(internalDocument(2), ElementsAre("51800 90000,00 0,00", "32500 0,00 90000,00"));
    user.mainMenu("SPRÁVA > Obnovení z disket").type("\n\n").yes("Zaloha ze dne 15.03.2012 / 10:00:00. Obnovit data?");
    user.no("opravu struktur");
    EXPECT_TRUE(content() == saved);
    EXPECT_THAT(internalDocument(2), ElementsAre());
    EXPECT_EQ(faults(), noFaults);

    user.closeWindow().type("\n").finish();
}

/// A first day in a year long after the sample's: the new company's year is that of the working date, and a cash
/// receipt typed by keys alone shows in the trial balance.
TEST_F(Road, AFirstDayByKeysAlone)
{
    clock.time = QDateTime(QDate(2026, 11, 16), QTime(9, 0));
    start().ok("Jméno ani heslo není vyplněno").type("\n\n\n");
    ASSERT_EQ(user.title(), "Výběr účtované firmy");
    user.type("\n");
    ASSERT_TRUE(user.sees("Firma: Moje firma"));
    look([](Books& firm) {
        const Dod dod = firm.dod.row();
        EXPECT_EQ(std::tuple(dod.dobdp, dod.dobdu1, dod.dobdu2, dod.dobds1, dod.dobds2),
                  std::tuple(Period(202611), Period(202601), Period(202612), Period(202501), Period(202512)));
    });
    // The desk, the date, a universal document of 5 000 taken in, and the proposed posting saved by Ctrl+Enter.
    menuByKeys(1, "pa").type("\n\n\n").press(Qt::Key_Down, 2).type("\n5000\n");
    ASSERT_TRUE(user.isAt("Partner"));
    user.type("\n\nTržba\n\n");
    ASSERT_TRUE(user.isAt("účtovat"));
    user.type("\n");
    ASSERT_EQ(user.title(), "Předkontace");
    user.press(save);
    ASSERT_TRUE(user.isAt("doklad"));
    user.type("\n");
    EXPECT_THAT(user.paper.take(), HasText("Příjmový doklad:     1"));
    user.type("\n").press(Qt::Key_Escape);
    EXPECT_THAT(journal(), ElementsAre("2026/11 21100 MD 5000,00", "2026/11 60200 DAL 5000,00"));
    menuByKeys(-3, "sp");
    EXPECT_THAT(printedByKeys(), AllOf(HasText("Moje firma | 2026/01 - 2026/12"),
                                       HasText("211 | Pokladna | 0,00 | 0,00 | 5 000,00 | 0,00 | 5 000,00 | 0,00"),
                                       HasText("Celkem | 0,00 | 0,00 | 5 000,00 | 5 000,00 | 5 000,00 | 5 000,00")));
    user.press(Qt::Key_Escape);
    EXPECT_EQ(faults(), noFaults);
    menuByKeys(0, "u").type("\n").finish();
}

/// A month of invoicing from an empty folder, by keys alone from the menu bar onwards: an invoice issued through the
/// invoicing command goes into the register and the ledger and to the customer as a signed PDF, the bank's statement
/// file pays it, a second one stays unpaid, a received invoice goes into the bank's payment order file, and the VAT
/// return with its file, the month's closing, the year's closing as far as a first year allows, a reminder of the
/// unpaid invoice in April, a backup and its restore follow; at last the transfer refuses 2013, a year it does not
/// know, and the new year's books are made as a new company, where the year's closing closes 2012 and opens 2013 with
/// what it left.
TEST_F(Road, AMonthOfInvoicingByKeysAlone)
{
    start().ok("Jméno ani heslo není vyplněno").type("\n\n\n");
    ASSERT_EQ(user.title(), "Výběr účtované firmy");
    user.type("\n");
    ASSERT_TRUE(user.sees("Firma: Moje firma"));

    // The company's name, numbers and tax office, page by page with Ctrl+Tab.
    menuByKeys(-2, "i").type("Alfa s.r.o.\n\nKrátká 5\n60200Brno\n");
    user.press(Qt::CTRL | Qt::Key_Tab).type("25596641CZ25596641\n");
    user.press(Qt::CTRL | Qt::Key_Tab, 6).type("Brno I\n288\n").press(Qt::Key_Escape);
    look([](Books& firm) {
        EXPECT_EQ(std::tuple(firm.dod.row().dna1, firm.dod.row().ddic, firm.dodn.row().dphfu),
                  std::tuple("Alfa s.r.o.", "CZ25596641", "Brno I"));
    });

    // A customer, by the partners' list of the code-lists menu.
    menuByKeys(-2, "p").press(Qt::Key_Insert).enter("1").yes("Vložit položku s označením");
    user.type("Beta a.s.\n\nDlouhá 7\n11000Praha\n45274649CZ45274649\n\n\n\n\n14\n\n");
    ASSERT_EQ(user.title(), "Oprava adresáře partnerů");
    // His address for invoices, on the card opened again from the list.
    for (int tab = 0; tab < 8 && !user.isAt("oprava"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    for (int page = 0; page < 8 && !user.has("E-maily:"); ++page)
        user.press(Qt::CTRL | Qt::Key_Tab);
    for (int tab = 0; tab < 8 && !user.isAt("E-maily:"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("E-maily:"));
    user.enter("faktury@beta.cz").press(Qt::Key_Escape);
    ASSERT_EQ(user.title(), "Oprava adresáře partnerů");
    user.press(Qt::Key_Escape);
    look([](Books& firm) { EXPECT_EQ(firm.afm.row().femail1, "faktury@beta.cz"); });

    // The bookkeeper's certificate, which signs the invoices he mails: the first user's rights, from the list of users.
    formats::writeBytes(startFolder / "podpis.pfx", makePfx());
    menuByKeys(-1, "p");
    for (int tab = 0; tab < 8 && !user.isAt("nastav"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    ASSERT_EQ(user.title(), "Nastavení práv přístupu");
    for (int page = 0; page < 12 && !user.has("podepisovat faktury"); ++page)
        user.press(Qt::CTRL | Qt::Key_Tab);
    for (int tab = 0; tab < 8 && !user.isAt("Vyhledat certifikát"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space).pick(startFolder / "podpis.pfx");
    for (int tab = 0; tab < 8 && !user.isAt("Jméno podepsané osoby:"); ++tab)
        user.press(Qt::Key_Tab);
    user.enter("Eva Účetní");
    for (int tab = 0; tab < 4 && !user.isAt("OK"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space).ok("Změny byly uloženy.");
    user.press(Qt::Key_Escape);
    look([](Books& firm) {
        const Uzivatel first = firm.uzivatel.row();
        EXPECT_EQ(std::tuple(first.cert, first.cert_name), std::tuple("podpis.pfx", "Eva Účetní"));
    });

    // Issued invoices are numbered from 2012101 and posted as they are stored.
    menuByKeys(-5, "ovn");
    for (int tab = 0; tab < 6 && !user.isAt("Číslo následující faktury:"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("Číslo následující faktury:"));
    user.enter("2012101");
    for (int tab = 0; tab < 20 && !user.isAt("Účtovat faktury při uložení"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("Účtovat faktury při uložení"));
    user.press(Qt::Key_Space).press(Qt::Key_Escape);
    look([](Books& firm) {
        EXPECT_EQ(std::tuple(firm.dodf.row().dfak, firm.dodf.row().uctfakt), std::tuple(2012101, true));
    });

    // The goods invoice, reached leftwards from the first menu, since the bar's two menus share the letter F: its items
    // first, then the customer on the main page, where the second Ctrl+Tab leads from the grid.
    menuByKeys(-5, "ovf");
    user.press(Qt::Key_Tab, 8).type("Skříň\n2\nks\n5000\n20\n");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "12 000,00");
    user.press(Qt::CTRL | Qt::Key_Tab, 2);
    ASSERT_TRUE(user.isAt("Odběratel:"));
    user.type("1\n");
    EXPECT_TRUE(user.sees("Beta a.s."));
    user.press(Qt::Key_F2).yes("Přejete si tento doklad uložit ?");
    ASSERT_EQ(user.title(), "Zaúčtování faktury");
    user.type("\n");
    ASSERT_TRUE(user.isAt("Zaúčtovat"));
    user.type("\n");
    ASSERT_EQ(user.title(), "Předkontace");
    user.press(save);
    user.press(Qt::Key_Escape);

    // The posted invoice waits in the manual entry's buffer, from which Ctrl+Enter takes it into the register.
    menuByKeys(-5, "or");
    user.press(save).press(Qt::Key_Down, 2).press(Qt::Key_Return).yes("do sborníku").ok("Soubor faktur byl rozšířen");
    look([](Books& firm) {
        const std::vector<Faktury> register_ = firm.faktury.rows();
        ASSERT_EQ(register_.size(), 1u);
        EXPECT_EQ(std::tuple(register_[0].smefa, register_[0].cisfa, register_[0].casfa, register_[0].zbyfa,
                             register_[0].ad1fa),
                  std::tuple("O", 2012101, 12000, 12000, "Beta a.s."));
        EXPECT_EQ(firm.fakturyr.all().count(), 0);
    });
    EXPECT_THAT(journal(),
                ElementsAre("2012/03 31100 MD 12000,00", "2012/03 34320 DAL 2000,00", "2012/03 60200 DAL 10000,00"));

    // The invoice goes to the customer from the list of copies, as a PDF signed with the bookkeeper's certificate.
    const StandIn mailer{"xdg-email"};
    menuByKeys(-5, "ovo");
    for (int tab = 0; tab < 8 && !user.isAt("e-mail"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    ASSERT_EQ(user.title(), "Zadání hesla");
    // The Enter that ends the password confirms it.
    user.type("tajné\n");
    ASSERT_EQ(user.title(), "Odeslání souboru e-mailem");
    for (int tab = 0; tab < 6 && !user.isAt("Odeslat"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space);
    ASSERT_EQ(user.title(), "Seznam faktur pro opisy");
    user.press(Qt::Key_Escape);
    const QString signedPdf = startFolder / "PDF/FIRMA1/FA2012101.PDF";
    ASSERT_EQ(mailer.calls().size(), 1u);
    EXPECT_EQ(mailer.calls()[0].mail().attach, QStringList{signedPdf});
    EXPECT_EQ(mailer.calls()[0].mail().to, "faktury@beta.cz");
    EXPECT_THAT(pdfsig(signedPdf).toStdString(),
                AllOf(HasSubstr("Signature is Valid."), HasSubstr("Total document signed"), HasSubstr("Eva Účetní")));
    EXPECT_THAT(runProgram("pdftotext", {"-layout", signedPdf, "-"}).toStdString(),
                AllOf(HasSubstr("2012101"), HasSubstr("12 000,00"), HasSubstr("Beta a.s.")));

    // The bank account's number, split as its bank's statements give it: 1000000-005/0100. Two lines of the bank's
    // menu share the letter B, and two the letter N: the letter steps to the next, and Enter chooses it.
    menuByKeys(1, "bbb").press(Qt::Key_Return);
    user.press(Qt::Key_Return);
    for (int tab = 0; tab < 10 && !user.isAt("Předčíslí"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("Předčíslí"));
    user.enter("0").enter("1000000").enter("5").enter("100").press(Qt::Key_Escape).press(Qt::Key_Escape);
    look([](Books& firm) {
        const Uctyb account = firm.uctyb.row();
        EXPECT_EQ(
            std::tuple(account.druuc, account.ucetb1, account.ucetb2, account.ucetb3, account.kodb, account.uctuc),
            std::tuple("B1", 0, 1000000, 5, 100, 22100));
    });

    // Where the bank's statements are put, in the format of that bank.
    QDir(startFolder.path()).mkdir("VYPISY");
    menuByKeys(1, "bnn").press(Qt::Key_Return);
    user.press(Qt::Key_Tab).press(Qt::Key_Space).type("KB");
    for (int tab = 0; tab < 10 && !user.isAt("Cesta k souborům (dvojklik pro vyhledání):"); ++tab)
        user.press(Qt::Key_Tab);
    user.enter(startFolder / "VYPISY").press(Qt::Key_Escape);
    look([&](Books& firm) {
        const Nastimp import = firm.nastimp.find(Nastimp::Nazev == "KB").value();
        EXPECT_EQ(import.druhimp, 1);
        EXPECT_TRUE(import.soubvf.startsWith(startFolder / "VYPISY")) << import.soubvf;
    });

    // The bank's statement of 15 March: the customer's 12 000 under the invoice's symbol.
    const QByteArray own = kbAccount(0, 1000000005);
    formats::writeBytes(startFolder / "VYPISY/vypis.gpc",
                        "074" + own + QByteArray("Alfa").leftJustified(20) + "140312" + QByteArray(14, '0') + "+" +
                            QByteArray("00000001200000") + "+" + QByteArray(30, '0') + "001150312" +
                            QByteArray(14, ' ') + "\r\n075" + own + kbAccount(19, 2000000018) + QByteArray(13, '0') +
                            "000001200000" + "2" + "0002012101" + "00" + "0800" + "0000" + QByteArray(10, '0') +
                            "150312" + QByteArray("Beta a.s.").leftJustified(20) + "\r\n");

    // The import takes the only setting and the only file, and the review is stored from its button.
    menuByKeys(1, "bn").press(Qt::Key_Return);
    ASSERT_EQ(user.title(), "Výběr importu plateb z banky");
    user.press(Qt::Key_Return);
    ASSERT_EQ(user.title(), "Nahrané platby z banky");
    for (int tab = 0; tab < 10 && !user.isAt("uložit"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space).yes("Uložit nahrané platby do sborníku banky ?").ok("Nahrané platby byly uloženy");
    look([](Books& firm) {
        const Faktury invoice = firm.faktury.row();
        EXPECT_EQ(std::tuple(invoice.zrufa, invoice.zbyfa), std::tuple(true, 0));
        const std::vector<Platby> items = firm.platby.rows();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(std::tuple(items[0].cispl, items[0].zrupl), std::tuple(2012101, true));
        EXPECT_EQ(firm.uctyb.row().zustuc, 12000);
    });
    EXPECT_THAT(journal().mid(3), ElementsAre("2012/03 22100 MD 12000,00", "2012/03 31100 DAL 12000,00"));

    // A second invoice to the customer, which he leaves unpaid.
    menuByKeys(-5, "ovf");
    user.press(Qt::Key_Tab, 8).type("Stůl\n1\nks\n3000\n20\n");
    EXPECT_EQ(user.value("Celkem včetně DPH:"), "3 600,00");
    user.press(Qt::CTRL | Qt::Key_Tab, 2);
    ASSERT_TRUE(user.isAt("Odběratel:"));
    user.type("1\n");
    user.press(Qt::Key_F2).yes("Přejete si tento doklad uložit ?");
    ASSERT_EQ(user.title(), "Zaúčtování faktury");
    user.type("\n\n");
    ASSERT_EQ(user.title(), "Předkontace");
    user.press(save).press(Qt::Key_Escape);
    menuByKeys(-5, "or");
    user.press(save).press(Qt::Key_Down, 2).press(Qt::Key_Return).yes("do sborníku").ok("Soubor faktur byl rozšířen");
    EXPECT_THAT(journal().mid(5),
                ElementsAre("2012/03 31100 MD 3600,00", "2012/03 34320 DAL 600,00", "2012/03 60200 DAL 3000,00"));
    look([](Books& firm) {
        const Faktury unpaid = firm.faktury.find(Faktury::Cisfa == 2012102).value();
        EXPECT_EQ(std::tuple(unpaid.zrufa, unpaid.zbyfa, unpaid.datfa), std::tuple(false, 3600, QDate(2012, 3, 29)));
    });

    // A received invoice, to be paid by a payment order to the supplier's account.
    menuByKeys(-5, "dr").type("\n\n2012001\n1\n\nMateriál\n2000000018/0800\n");
    user.type("\n\n\n\n\n6000\n\n\n\n\n");
    ASSERT_TRUE(user.isAt("účtovat"));
    user.type("\n").press(save).press(save).press(Qt::Key_Escape);
    user.press(save).press(Qt::Key_Down, 2).press(Qt::Key_Return).yes("do sborníku").ok("Soubor faktur byl rozšířen");
    EXPECT_THAT(journal().mid(8),
                ElementsAre("2012/03 32100 DAL 6000,00", "2012/03 34320 MD 1000,00", "2012/03 51800 MD 5000,00"));

    // The export of payments for the bank: the KB format into the folder BANKA, with the payer's account.
    QDir(startFolder.path()).mkdir("BANKA");
    menuByKeys(-5, "dn");
    user.press(Qt::Key_Tab).press(Qt::Key_Space).press(Qt::Key_Space).press(Qt::Key_Tab);
    user.press(Qt::SHIFT | Qt::Key_Backtab);
    ASSERT_TRUE(user.isAt("Název souboru (DDMM=den a měsíc):"));
    // The folder above it, which Tab passes by, opens by F4 from this box.
    user.press(Qt::Key_F4).pick(startFolder / "BANKA");
    user.enter("kb.txt");
    ASSERT_TRUE(user.isAt("nastavení"));
    user.press(Qt::Key_Space).type("1000000005/0100\n7\n");
    ASSERT_TRUE(user.isAt("OK"));
    user.press(Qt::Key_Return);
    user.press(Qt::Key_Escape);

    // The payment order: the supplier's invoice marked by Space in its grid, which checks his account as a click
    // does and makes the order due on the day of the run, and the file for the bank.
    menuByKeys(-5, "dp");
    GridUser invoices(user);
    for (int tab = 0; tab < 10 && !invoices.hasFocus(); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(invoices.hasFocus());
    user.press(Qt::Key_Space);
    EXPECT_EQ(invoices.cell(0, "Ano"), "A");
    for (int tab = 0; tab < 10 && !user.isAt("Generovat soubor plateb"); ++tab)
        user.press(Qt::SHIFT | Qt::Key_Backtab);
    user.press(Qt::Key_Space);
    ASSERT_EQ(user.title(), "Generování souboru příkazů k úhradě");
    for (int box = 0; box < 5 && !user.isAt("OK"); ++box)
        user.type("\n");
    user.press(Qt::Key_Return).yes("Proběhlo vytváření souboru bez chyb ?");
    user.ok("Vybrané faktury byly označeny jako uhrazené");
    EXPECT_EQ(readFile(startFolder / "BANKA/KB.TXT").toStdString(),
              "UHL1150312                              000999000000000000\r\n"
              "1 1501 007000 0100\r\n"
              "2 1000000005 600000 150312\r\n"
              "2000000018 600000 2012001 08000308 0\r\n"
              "3 +\r\n"
              "5 +\r\n");
    look([](Books& firm) {
        const Faktury ordered = firm.faktury.find(Faktury::Smefa == "D").value();
        EXPECT_EQ(std::tuple(ordered.plcfa, ordered.zbyfa), std::tuple(true, 6000));
    });

    // The VAT return of March: Ctrl+Tab leads through its pages, and Tab to the button that writes its file.
    menuByKeys(-4, "p").type("\n\n\n\n");
    ASSERT_TRUE(user.isAt("tisk"));
    user.type("\n");
    const std::pair<const char*, const char*> lines[] = {{"R01Z", "13 000"}, {"R01D", "2 600"}, {"R40Z", "5 000"},
                                                         {"R40D", "1 000"},  {"R62D", "2 600"}, {"R64D", "1 600"}};
    for (const auto& [line, amount] : lines) {
        for (int page = 0; page < 10 && !user.has(line); ++page)
            user.press(Qt::CTRL | Qt::Key_Tab);
        EXPECT_EQ(user.value(line), amount) << line;
    }
    for (int tab = 0; tab < 60 && !user.isAt("vytvořit soubor XML"); ++tab)
        user.press(Qt::Key_Tab);
    const QString filing = startFolder / "EXPORT/dph.xml";
    user.press(Qt::Key_Space).pick(filing).ok("Byl vytvořen soubor " + filing + '.');
    user.press(Qt::Key_Escape).press(Qt::Key_Escape);
    EXPECT_EQ(runProgram("xmllint", {"--noout", filing}), "");
    const std::pair<const char*, const char*> filed[] = {{"obrat23", "13000"}, {"dan23", "2600"},
                                                         {"pln23", "5000"},    {"odp_tuz23_nar", "1000"},
                                                         {"dano_da", "1600"},  {"dic", "25596641"}};
    for (const auto& [attribute, value] : filed)
        EXPECT_EQ(xmlValue(filing, attribute), value) << attribute;

    // The month's closing of every book by its own menu line, which opens April.
    menuByKeys(1, "pu").yes("za období 2012/03 ?").ok("Uzávěrka proběhla.");
    menuByKeys(1, "bu").yes("2012/03").ok("nastaveno období 2012/04");
    menuByKeys(-5, "du").yes("DODAV.FA").ok("bylo nastaveno období 2012/04 !");
    menuByKeys(-5, "ou").yes("ODBĚR.FA").ok("bylo nastaveno období 2012/04 !");
    look([](Books& firm) {
        const Dod dod = firm.dod.row();
        EXPECT_THAT((std::array{dod.dobdp, dod.dobdb, dod.dobdd, dod.dobdo}), Each(Period(201204)));
    });
    EXPECT_EQ(journal(!Hlaknif::Zamk), QStringList());

    // The year's closing is made in the next year's books, which open with the balances of this one; a firm in its
    // first year has no year before, and the command says where the path to it is set, leaving the books as they are.
    const QString beforeClosing = content();
    menuByKeys(-3, "vpu").ok("Nejprve zadejte cestu k minulému roku");
    EXPECT_TRUE(content() == beforeClosing);

    // A month on, the second invoice is long overdue: the program started again on 16 April, and the customer's first
    // reminder, recorded on that invoice alone.
    menuByKeys(0, "u").type("\n").finish();
    clock.time = QDateTime(QDate(2012, 4, 16), QTime(9, 0));
    start().ok("Jméno ani heslo není vyplněno").type("\n\n\n");
    ASSERT_EQ(user.title(), "Výběr účtované firmy");
    user.type("\n");
    menuByKeys(-5, "onj").type("1\n");
    ASSERT_EQ(user.value("Název"), "Beta a.s.");
    GridUser reminded(user);
    EXPECT_THAT(reminded.rows(), ElementsAre(HasText("29.03.2012|18|3 600,00|3 600,00|Beta a.s.")));
    for (int tab = 0; tab < 6 && !reminded.hasFocus(); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(reminded.hasFocus());
    user.press(Qt::Key_Space);
    EXPECT_THAT(reminded.column("Vyber"), ElementsAre("ANO"));
    for (int tab = 0; tab < 20 && !user.isAt("1.upomínka"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("1.upomínka"));
    user.press(Qt::Key_Space);
    EXPECT_THAT(user.printed().replace(QChar::Nbsp, ' '), AllOf(HasText("2012102"), HasText("3 600,00")));
    user.yes("Zaznamenat upomínku do faktur ?");
    user.press(Qt::Key_Escape).yes("Ukončit tisk upomínek ?");
    look([](Books& firm) {
        EXPECT_EQ(firm.faktury.find(Faktury::Cisfa == 2012102).value().cupfa, 1);
        EXPECT_EQ(firm.faktury.find(Faktury::Cisfa == 2012101).value().cupfa, 0);
    });

    // A backup, and the restore of it over a mistake made after.
    menuByKeys(-1, "u").type("\n\n").ok("Počet vytvořených souborů:          1");
    const QString saved = content();
    menuByKeys(-3, "vr").type("5180090000\n\nomyl\n325000\n\n\n");
    user.press(save).type("\n").enter("201204").enter("Omyl").press(save).no("vytisknout");
    ASSERT_THAT(internalDocument(1), ElementsAre("51800 90000,00 0,00", "32500 0,00 90000,00"));
    menuByKeys(-1, "o").type("\n\n").yes("Obnovit data?").no("opravu struktur");
    EXPECT_TRUE(content() == saved);
    EXPECT_THAT(internalDocument(1), ElementsAre());
    EXPECT_EQ(faults(), noFaults);
    menuByKeys(0, "u").type("\n").finish();

    // The turn of the year, on 2 January: the transfer, a program of its own, knows only the year it was built for,
    // and refuses 2013, typed as the first period of the new year by its access key, before it writes anything.
    clock.time = QDateTime(QDate(2013, 1, 2), QTime(8, 0));
    user.start([this] {
        novyr::startUp(station);
        novyr::runTransfer(station);
    });
    ASSERT_TRUE(user.isAt("Číselníky"));
    for (int tab = 0; tab < 8 && !user.isAt("Složka starého roku (vyber dvojklikem):"); ++tab)
        user.press(Qt::Key_Tab);
    user.enter("FIRMA1").enter("FIRMA2013");
    user.press(Qt::ALT | Qt::Key_O).enter("201212");
    user.press(Qt::ALT | Qt::Key_R).enter("201301");
    for (int tab = 0; tab < 8 && !user.isAt({"Převést", 1}); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Return).ok("Převod do roku 2013 program nezná.");
    user.press(Qt::Key_Escape).ok("Nahrání dat nebylo provedeno.").finish();
    EXPECT_FALSE(QFileInfo::exists(startFolder / "FIRMA2013"));

    // So the new year is a company of its own in the list, in a folder made for it, with its name and the path to the
    // old year given in its settings; its ledger opens with the closing of the old one.
    QDir(startFolder.path()).mkdir("FIRMA2013");
    start().ok("Jméno ani heslo není vyplněno").type("\n\n\n");
    ASSERT_EQ(user.title(), "Výběr účtované firmy");
    user.press(Qt::Key_Insert).yes("Přidat do seznamu novou firmu ?").enter("Alfa 2013");
    for (int tab = 0; tab < 6 && !user.isAt("Vybrat"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("Vybrat"));
    user.press(Qt::Key_Space).pick(startFolder / "FIRMA2013");
    for (int tab = 0; tab < 6 && !user.isAt("O K"); ++tab)
        user.press(Qt::Key_Tab);
    user.press(Qt::Key_Space).press(Qt::Key_Down).type("\n");
    EXPECT_EQ(std::ranges::count(user.window().findChildren<QLabel*>(), "2013/01", &QLabel::text), 4);
    menuByKeys(-2, "i").type("Alfa s.r.o.\n");
    for (int page = 0; page < 12 && !user.has("Cesta k HK předch.roku:"); ++page)
        user.press(Qt::CTRL | Qt::Key_Tab);
    for (int tab = 0; tab < 8 && !user.isAt("Vyberte složku pro předcházejícího roku"); ++tab)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("Vyberte složku pro předcházejícího roku"));
    user.press(Qt::Key_Space).pick(startFolder / "FIRMA1");
    user.press(Qt::Key_Escape);
    ASSERT_TRUE(user.sees("Firma: Alfa s.r.o."));
    look(
        [](Books& next) {
            const Dod dod = next.dod.row();
            EXPECT_THAT((std::array{dod.dobdu1, dod.dobdu2, dod.dobds1, dod.dobds2}),
                        ElementsAre(Period(201301), Period(201312), Period(201201), Period(201212)));
            EXPECT_EQ(dod.dcknihas.trimmed(), "FIRMA1/");
        },
        "FIRMA2013");
    menuByKeys(-3, "vpu").yes("Před uzavřením roku zazálohujte");
    ASSERT_EQ(user.title(), "Nahrání počátečního stavu z minulého roku");
    for (int form = 0; form < 2; ++form) {
        for (int box = 0; box < 10 && !user.isAt("uložit"); ++box)
            user.type("\n");
        ASSERT_TRUE(user.isAt("uložit"));
        user.type("\n");
    }
    user.ok("Uzávěrka byla provedena !");
    menuByKeys(0, "u").type("\n").finish();

    // What the year left, worked by hand from its journal: the customer owes the unpaid 3 600, the bank holds the
    // paid 12 000, the supplier waits for his 6 000, the VAT of 2 600 less the 1 000 claimed is due, and sales of
    // 13 000 less material of 5 000 leave a profit of 8 000 for the owners to approve. The old year is closed through
    // its closing balance account, the new one opens through its opening balance account.
    const auto ledgerOf = [&](const QString& folder) {
        QStringList found;
        look(
            [&](Books& books) {
                for (const Kniha& line : books.kniha.all().rows())
                    found << QString("%1 %2 %3 %4 %5")
                                 .arg(line.obdobi.toString())
                                 .arg(line.doklad)
                                 .arg(line.ucet)
                                 .arg(line.md.toString(2), line.dal.toString(2));
            },
            folder);
        return found;
    };
    EXPECT_THAT(ledgerOf("FIRMA2013"), ElementsAre("2013/00 0 22100 12000,00 0,00", "2013/00 0 70100 0,00 12000,00",
                                                   "2013/00 0 31100 3600,00 0,00", "2013/00 0 70100 0,00 3600,00",
                                                   "2013/00 0 32100 0,00 6000,00", "2013/00 0 70100 6000,00 0,00",
                                                   "2013/00 0 34320 0,00 1600,00", "2013/00 0 70100 1600,00 0,00",
                                                   "2013/00 0 43100 0,00 8000,00", "2013/00 0 70100 8000,00 0,00"));
    EXPECT_THAT(ledgerOf("FIRMA1"), ElementsAre("2012/13 99999 51800 0,00 5000,00", "2012/13 99999 60200 13000,00 0,00",
                                                "2012/13 99999 71000 0,00 8000,00", "2012/13 99999 22100 0,00 12000,00",
                                                "2012/13 99999 70200 12000,00 0,00", "2012/13 99999 31100 0,00 3600,00",
                                                "2012/13 99999 70200 3600,00 0,00", "2012/13 99999 32100 6000,00 0,00",
                                                "2012/13 99999 70200 0,00 6000,00", "2012/13 99999 34320 1600,00 0,00",
                                                "2012/13 99999 70200 0,00 1600,00", "2012/13 99999 70200 0,00 8000,00",
                                                "2012/13 99999 71000 8000,00 0,00"));
}

} // namespace
} // namespace obrix
