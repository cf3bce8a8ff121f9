/*
 * Drives the forms for saved filters, saved views and queries as a user would, by clicking, typing
 * and reading captions and grids, then checks the stored rows where the screen cannot show them.
 * The fixture stores one view and one filter over DOKLADY as user 1, and the tests reach them by
 * id 1. Changing station.uz_cislo switches the acting user. Changes by others come through
 * SavedRows or a second workstation while a form is open. Most tests open a form through
 * OpenForms, work it through user and the grid helpers, and close it with Esc or a saving button
 * before finish().
 */
#include "framework/formats/code_page.h"
#include "framework/formats/files.h"
#include "framework/ui/form_window.h"
#include "shell/tests/catalogue.h"
#include "shell/tests/open_forms.h"
#include "support/ui/grid_user.h"
#include "support/ui/proposal.h"

#include <QToolBar>
#include <QtTest/QTest>

namespace obrix::shell {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Documents of partners, a public view of them by amount and a filter that asks for its upper bound.
class QueryForm : public test::FormTest {
protected:
    QueryForm()
    {
        // The user must be set before the two saves, because the rows are stored as his: tests
        // that switch to user 2 find neither of them until they are made public.
        station.uz_cislo = 1;
        saveView("DOKLADY", "Podle částky", "DOKLADY.CASTKA\rPARTNERI.NAZEV\r", "DOKLADY.CASTKA\r");
        // Relation 7 on a number means a range, here from 100 up to a value not yet known. The
        // leading question mark makes the run ask for it, and "?Do" is also the label under which
        // the tests fill in the answer.
        saveFilter("DOKLADY", "Rozmezí",
                   {{.field = "DOKLADY.CASTKA", .relation = 7, .value1 = "100", .value2 = "?Do"}});
    }

    // Creates an empty row for the table, reads it back by its new id, fills it and saves it. The
    // returned copy carries the id. Each entry in the column and sort lists ends with a carriage
    // return, the last one included.
    Pohledy saveView(const QString& table, const QString& name, const QString& columns, const QString& order = {})
    {
        SavedRows views(station, SavedRows::Views);
        Pohledy view = *views.view(views.create(table));
        view.nazev = name;
        view.vyber = columns;
        view.tridit = order;
        views.save(view);
        return view;
    }

    // Works like saveView, except that the conditions go into the row as one text made by
    // writeConditions. Callers that later remove or change the filter need the id in the returned
    // row.
    Filtry saveFilter(const QString& table, const QString& name, const std::vector<ConditionLine>& conditions)
    {
        SavedRows filters(station, SavedRows::Filters);
        Filtry filter = *filters.filter(filters.create(table));
        filter.nazev = name;
        filter.filtr = writeConditions(conditions);
        filters.save(filter);
        return filter;
    }

    // Members are built in the order declared, and this order matters: the catalogue needs the
    // folder's path, and the forms need the catalogue.
    test::TempFolder data;
    Catalogue catalogue = partnersAndDocuments(station.store, data.path());
    test::GridUser grid{user};
    OpenForms forms{user, books, catalogue};
};

TEST_F(QueryForm, RunsTheViewWithTheFilterAndAsksForItsValue)
{
    forms.open("FMZPR_POHL", "Dotaz");
    EXPECT_EQ(user.value("Pohled"), "Podle částky - DOKLADY");
    EXPECT_EQ(user.value("Filtr"), "Rozmezí");
    user.click("Provést výběr");
    // The question stands over the form, which stays the only one listed, and holds the toolbar off.
    EXPECT_EQ(user.title(), "Doplnění hodnoty filtru:");
    EXPECT_FALSE(forms.manager.toolbar()->isEnabled());
    EXPECT_THAT(forms.manager.captions(), ElementsAre("Dotaz"));
    // The range 100 to 600 also covers the document of 500,00, but that one belongs to partner 9,
    // who is not among the partners. The view shows PARTNERI.NAZEV, so the join leaves the
    // document out and two rows remain.
    user.fill("?Do", "600").click("OK");
    EXPECT_EQ(user.title(), "Výsledek výběru");
    EXPECT_THAT(grid.rows(), ElementsAre("150,00|Alfa", "300,00|O'Neil"));
    // The first Esc closes the result and gives the toolbar back; the second closes the query form
    // itself, after which the manager counts no open form.
    user.press(Qt::Key_Escape);
    EXPECT_TRUE(forms.manager.toolbar()->isEnabled());
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(forms.manager.posledni(), 0);
}

TEST_F(QueryForm, AViewDeletedMeanwhileShowsEveryColumnOfItsTable)
{
    forms.open("FMZPR_POHL", "Dotaz");
    // The view goes after the form has offered it, so the form still holds a choice whose row is
    // gone. The run goes on with the table of that view and still applies the filter.
    SavedRows(station, SavedRows::Views).remove(1);
    user.click("Provést výběr");
    user.fill("?Do", "600").click("OK");
    EXPECT_EQ(user.title(), "Výsledek výběru");
    // The main table alone, so the document of partner 9 is not dropped by a join. A number and a partner are whole.
    EXPECT_THAT(grid.rows(), ElementsAre("2|1|150,00", "3|2|300,00", "4|9|500,00"));
    user.press(Qt::Key_Escape);
    user.press(Qt::Key_Escape).finish();
}

TEST_F(QueryForm, RunsTheFilterThatTheListShowsChosenWhateverAnotherStationDeletes)
{
    SavedRows filters(station, SavedRows::Filters);
    // Relation 6 is "greater than", so this filter keeps amounts above 200. It has no value to ask
    // for, which is why the run below goes straight to its result.
    const Filtry large = saveFilter("DOKLADY", "Velké", {{.field = "DOKLADY.CASTKA", .relation = 6, .value1 = "200"}});
    forms.open("FMZPR_POHL", "Dotaz");
    user.choose("Filtr", "Velké");
    // The list offered "Rozmezí" above it when the user chose.
    filters.remove(1);
    user.click("Provést výběr");
    EXPECT_EQ(user.title(), "Výsledek výběru");
    EXPECT_THAT(grid.rows(), ElementsAre("300,00|O'Neil"));
    user.press(Qt::Key_Escape);

    // Now the chosen filter itself is gone. The run is refused with a message instead of going on
    // without conditions, which would show more rows than the user asked for.
    filters.remove(large.id);
    user.click("Provést výběr").ok("Filtr mezitím vymazal jiný uživatel.");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(QueryForm, AFilterMadePrivateMeanwhileIsRefusedAsPrivate)
{
    SavedRows views(station, SavedRows::Views), filters(station, SavedRows::Filters);
    Pohledy view = *views.view(1);
    Filtry filter = *filters.filter(1);
    // Type "V" makes a row public and "S" private. Both rows must be public here, or user 2 would
    // find neither a view nor a filter in the form.
    view.typ = filter.typ = "V";
    views.save(view);
    filters.save(filter);
    station.uz_cislo = 2;
    forms.open("FMZPR_POHL", "Dotaz");
    EXPECT_EQ(user.value("Filtr"), "Rozmezí");
    // Its owner makes it private again at his station.
    test::Workstation owner(*this);
    owner.station.uz_cislo = 1;
    // The local copy still holds the row as last saved, so this save changes nothing but the type.
    // The view stays public, and the refusal below can therefore come from the filter alone.
    filter.typ = "S";
    SavedRows(owner.station, SavedRows::Filters).save(filter);
    user.click("Provést výběr").ok("Filtr mezitím jiný uživatel označil jako soukromý.");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(QueryForm, ChoosingAViewOffersTheFiltersOfItsTable)
{
    // A second table with a view and a filter of its own lets the test tell whether the filter box
    // follows the table of the chosen view.
    saveView("PARTNERI", "Seznam", "PARTNERI.NAZEV\r");
    saveFilter("PARTNERI", "Jen Alfa", {{.field = "PARTNERI.NAZEV", .relation = 1, .value1 = "Alfa"}});

    forms.open("FMZPR_POHL", "Dotaz");
    user.choose("Pohled", "Seznam - PARTNERI");
    // The filter of the new table is chosen without the user touching the box. Had "Rozmezí"
    // stayed, the run would set a condition on documents against a list of partners.
    EXPECT_EQ(user.value("Filtr"), "Jen Alfa");
    user.click("Provést výběr");
    EXPECT_EQ(user.title(), "Výsledek výběru");
    EXPECT_THAT(grid.rows(), ElementsAre("Alfa"));
    user.press(Qt::Key_Escape);
    // Back on the documents, their own filter is offered again.
    user.choose("Pohled", "Podle částky - DOKLADY");
    EXPECT_EQ(user.value("Filtr"), "Rozmezí");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(QueryForm, WithoutAViewTheRunIsRefused)
{
    // The fixture's view is private to user 1, so user 2 gets a form with a placeholder in place
    // of a view.
    station.uz_cislo = 2;
    forms.open("FMZPR_POHL", "Dotaz");
    EXPECT_EQ(user.value("Pohled"), "Není zadán pohled");
    // Two buttons share this caption, and the number picks one of them, counting from 0. The
    // second can be pressed before any selection and answers with a message.
    user.click({"Export seznamu", 1}).ok("Nejprve proveďte výběr.");
    user.click("Provést výběr").ok("Zadejte pohled do tabulky !").press(Qt::Key_Escape).finish();
}

TEST_F(QueryForm, TheFirstExportWaitsForRowsFoundAndBothExportThem)
{
    forms.open("FMZPR_POHL", "Dotaz");
    // The two export buttons behave differently without rows: the first is disabled, while the
    // second stays enabled and refuses when clicked.
    EXPECT_FALSE(user.isEnabled("Export seznamu"));
    user.click({"Export seznamu", 1}).ok("Nejprve proveďte výběr.");
    user.click("Provést výběr").fill("?Do", "600").click("OK");
    ASSERT_EQ(user.title(), "Výsledek výběru");
    user.press(Qt::Key_Escape);
    ASSERT_TRUE(user.isEnabled("Export seznamu"));

    for (const int button : {0, 1}) {
        const QString file = station.path(QString("dotaz%1.csv").arg(button));
        user.click({"Export seznamu", button}).pick(file).ok("Export byl uložen do souboru:");
        // The export leaves the rows on the screen, in the grid it was made from.
        EXPECT_EQ(user.title(), "Výsledek výběru");
        EXPECT_TRUE(grid.hasFocus());
        EXPECT_THAT(grid.rows(), ElementsAre("150,00|Alfa", "300,00|O'Neil"));
        // The file is not a copy of the grid's text. Names are in lower case with an underscore,
        // 150,00 becomes 150.00, and texts stand in quotes. The last line also ends with a line
        // break, so splitting leaves an empty string at the end.
        EXPECT_THAT(formats::decode(formats::readBytes(file)).split("\r\n"),
                    ElementsAre("doklady_castka,partneri_nazev", "150.00,\"Alfa\"", "300.00,\"O'Neil\"", ""));
        // Each export brings the result to the front, so it has to be closed before the next
        // button of the query form can be clicked.
        user.press(Qt::Key_Escape);
    }

    // A selection that finds nothing takes the first export away again, and so does one that is refused: neither
    // exports the rows of the selection before.
    for (const auto& [answer, refusal] :
         {std::pair("50", "Zadaným podmínkám nevyhovují žádná data."), {"sto", "Hodnota sto není číslo."}}) {
        // Every round begins with a selection that finds rows, so that the first export is enabled
        // again. Without it the second round would find the button already disabled by the first
        // and prove nothing.
        user.click("Provést výběr").fill("?Do", "600").click("OK");
        ASSERT_EQ(user.title(), "Výsledek výběru");
        user.press(Qt::Key_Escape);
        // With the lower bound 100, the answer 50 gives a range that holds nothing, while "sto"
        // cannot be compared with a numeric field and is refused before any rows are found.
        user.click("Provést výběr").fill("?Do", answer).click("OK").ok(refusal);
        EXPECT_FALSE(user.isEnabled("Export seznamu")) << answer;
        user.click({"Export seznamu", 1}).ok("Nejprve proveďte výběr.");
    }
    user.press(Qt::Key_Escape).finish();
}

TEST_F(QueryForm, OthersSeeAPublicFilterAndCopyItButCannotDeleteIt)
{
    station.uz_cislo = 2;
    forms.open("FMFILTRY", "Filtry");
    user.choose("Tabulka", "Doklady  (DOKLADY)");
    // The filter is still private to user 1, so the list of the same table is empty for user 2.
    EXPECT_TRUE(grid.rows().isEmpty());
    user.press(Qt::Key_Escape).finish();

    // Its owner makes it public.
    station.uz_cislo = 1;
    SavedRows filters(station, SavedRows::Filters);
    Filtry shared = *filters.filter(1);
    shared.typ = "V";
    filters.save(shared);
    // The user changes back only after the save, which is made as the owner. The form is then
    // opened anew and reads its list as user 2.
    station.uz_cislo = 2;
    forms.open("FMFILTRY", "Filtry");
    user.choose("Tabulka", "Doklady  (DOKLADY)");
    EXPECT_THAT(grid.rows(), ElementsAre("Veřejný|Správce|Rozmezí"));
    user.click("Odstranit filtr.").ok("Nemůžete mazat cizí filtry !");
    user.click("Uložit filtr jako kopii.").yes("Zavést kopii filtru do tabulky: Doklady");
    // The copy belongs to the user who made it, not to the owner of the original, and starts as
    // private even though the original is public. Its name is the old one with "Kopie:" in front.
    EXPECT_THAT(grid.rows(), ElementsAre("Veřejný|Správce|Rozmezí", "Soukromý|Účetní|Kopie:Rozmezí"));
    user.click("Otevřít filtr.").ok("Volání procedury FRM_REG.").press(Qt::Key_Escape).finish();
    EXPECT_EQ(interaction.icons.back(), Interaction::Icon::Stop);
}

TEST_F(QueryForm, ACatalogueWithoutTablesGetsNoNewFilterOrView)
{
    // This set of forms has its own catalogue with no tables in it. The rows saved by the fixture
    // belong to DOKLADY, which is not on offer here, so both grids start empty and must stay so
    // after the click.
    OpenForms bare{user, books, Catalogue{data.path(), {}, {}}};
    for (const auto& [form, button] : {std::pair("FMFILTRY", "Nový filtr."), {"FMPOHLEDY", "Nový výběr."}}) {
        bare.open(form, "Bez tabulek");
        user.click(button);
        EXPECT_TRUE(grid.rows().isEmpty()) << form;
        user.press(Qt::Key_Escape).finish();
    }
    EXPECT_TRUE(SavedRows(station, SavedRows::Filters).visible("").empty());
    EXPECT_TRUE(SavedRows(station, SavedRows::Views).visible("").empty());
}

/// A question of the saved filters and the query, what Enter answers to it, and what stands after Esc.
struct Question {
    // Becomes the last part of the test's name, so it may hold letters, digits and underscores but
    // no spaces.
    const char* name;
    const char* button;
    QString text;
    // The answer that Enter gives, written as "Yes" or "No".
    QString proposal;
};

class QueryQuestions : public QueryForm, public testing::WithParamInterface<Question> {};

TEST_P(QueryQuestions, EnterGivesTheUsualAnswerAndEscChangesNothing)
{
    const Question& question = GetParam();
    // The button's caption decides which form the case runs in: three of the questions belong to
    // the list of filters and one to the query.
    const bool inQuery = QString(question.button) == "Provést výběr";
    if (inQuery) {
        // The filter must be gone before the form opens. The query then has nothing to choose, and
        // the run asks whether to show all items instead of asking for an upper bound.
        SavedRows(station, SavedRows::Filters).remove(1);
        forms.open("FMZPR_POHL", "Dotaz");
    } else {
        forms.open("FMFILTRY", "Filtry");
        user.choose("Tabulka", "Doklady  (DOKLADY)");
    }
    user.click(question.button);
    EXPECT_EQ(test::enterAnswers(user, question.text), question.proposal);
    test::escape(user, question.text);
    // After Esc the query must still be in front with no result over it, and the list must hold
    // its single row: none added, copied or deleted.
    if (inQuery)
        EXPECT_EQ(user.title(), "Dotaz");
    else
        EXPECT_THAT(grid.rows(), ElementsAre("Soukromý|Správce|Rozmezí"));
    user.press(Qt::Key_Escape).finish();
}

// Deleting is the one case here where Enter means No, so confirming a question out of habit does
// not lose a filter. In the other three Enter goes ahead.
INSTANTIATE_TEST_SUITE_P(
    SavedFilters, QueryQuestions,
    testing::Values(Question{"New", "Nový filtr.", "Zavést nový filtr do tabulky: Doklady", "Yes"},
                    Question{"Copy", "Uložit filtr jako kopii.", "Zavést kopii filtru do tabulky: Doklady", "Yes"},
                    Question{"Delete", "Odstranit filtr.", "Vymazat filtr do tabulky: Doklady", "No"},
                    Question{"QueryWithoutAFilter", "Provést výběr", "Přejete si zobrazit všechny položky ?", "Yes"}),
    [](const testing::TestParamInfo<Question>& info) { return info.param.name; });

TEST_F(QueryForm, TheFilterEditorChecksBracketsAndKeepsTheTopRowFirst)
{
    SavedRows filters(station, SavedRows::Filters);
    Filtry filter = *filters.filter(1);
    std::vector<ConditionLine> lines = readConditions(filter.filtr);
    addCondition(lines, "PARTNERI.NAZEV");
    // Both rows open a bracket and neither closes one, which gives the editor two faults to find
    // one after the other. The added row comes with "AND" and "equals" already filled in.
    lines[0].opens = lines[1].opens = true;
    filter.filtr = writeConditions(lines);
    filters.save(filter);

    test::GridUser conditions(user, 1);
    forms.open("FMFILTR1", "Rozmezí", "1");
    EXPECT_EQ(user.title(), "Rozmezí");
    EXPECT_THAT(conditions.rows(),
                ElementsAre("|(|DOKLADY.CASTKA|N|JE MEZI|100|?Do|", "AND|(|PARTNERI.NAZEV|C|JE ROVNO|||"));
    user.click("Uložit výběr.").ok("Chyba v závorkách - navíc levá závorka.");
    // The refusal leaves the user on the second row, whose bracket is one too many.
    user.press(Qt::CTRL | Qt::Key_Up);
    EXPECT_THAT(conditions.rows(),
                ElementsAre("|(|PARTNERI.NAZEV|C|JE ROVNO|||", "AND|(|DOKLADY.CASTKA|N|JE MEZI|100|?Do|"));
    conditions.click(1);
    user.click("Odstranit položku.");
    EXPECT_THAT(conditions.rows(), ElementsAre("|(|PARTNERI.NAZEV|C|JE ROVNO|||"));
    // With one row left the second opening bracket is gone, but the first is still not closed, so
    // the message changes from an extra bracket to an unclosed one.
    user.click("Uložit výběr.").ok("Chyba v závorkách - neuzavřená poslední závorka.");
    user.tick(")").click("změnit").click("Uložit výběr.").finish();
    const auto saved = readConditions(filters.filter(1)->filtr);
    // Stops the test here if the count is wrong, since the lines below read the first element.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].field, "PARTNERI.NAZEV");
    EXPECT_TRUE(saved[0].closes);
}

TEST_F(QueryForm, ABracketThatDoesNotPairIsShownOnItsRow)
{
    // Each pair says whether the row opens and whether it closes a bracket. The row is the one the
    // editor must stop at, counted from 0, and the box is the tick that must have the focus.
    struct Case {
        std::vector<std::pair<bool, bool>> brackets;
        QString message;
        int row;
        QString box;
    };
    // In the first case row 1 opens a second bracket while that of row 0 is open, so the fault is
    // there, not at the end. In the second, row 1 closes a bracket that nothing opened. In the
    // third, row 1 opens one that is still open after the last row, so row 2 is shown with its
    // closing box.
    for (const Case& c :
         {Case{{{true, false}, {true, false}, {false, true}}, "navíc levá závorka.", 1, "("},
          Case{{{false, false}, {false, true}, {false, false}}, "navíc pravá závorka.", 1, ")"},
          Case{{{false, false}, {true, false}, {false, false}}, "neuzavřená poslední závorka.", 2, ")"}}) {
        SavedRows filters(station, SavedRows::Filters);
        Filtry filter = *filters.filter(1);
        std::vector<ConditionLine> lines;
        for (const auto& [opens, closes] : c.brackets) {
            addCondition(lines, "DOKLADY.CASTKA");
            lines.back().opens = opens;
            lines.back().closes = closes;
        }
        filter.filtr = writeConditions(lines);
        // Every pass writes its conditions over the same filter, id 1, so the editor must be
        // opened after this save to read them.
        filters.save(filter);

        test::GridUser conditions(user, 1);
        forms.open("FMFILTR1", "Rozmezí", "1");
        user.click("Uložit výběr.").ok(c.message);
        EXPECT_EQ(conditions.currentRow(), c.row) << c.message;
        EXPECT_TRUE(user.isAt(c.box)) << c.message;
        user.press(Qt::Key_Escape).finish();
    }
}

TEST_F(QueryForm, TheFilterEditorKeepsWhatWasTypedWithoutChange)
{
    test::GridUser conditions(user, 1);
    forms.open("FMFILTR1", "Rozmezí", "1");
    // Typed into the boxes of one row, then another row added, then saved: "změnit" was never pressed.
    user.fill("Hodnota1:", "250");
    user.click("Přidat položku.");
    // Adding a row first stores what was typed into the old one, so 250 replaces 100. The new row
    // starts with DOKLADY.ID, "equals" and "AND".
    EXPECT_THAT(conditions.rows(), ElementsAre("||DOKLADY.CASTKA|N|JE MEZI|250|?Do|", "AND||DOKLADY.ID|N|JE ROVNO|||"));
    user.choose("Podm.:", "OR").fill("Hodnota1:", "7");
    user.click("Uložit výběr.").finish();
    const auto saved = readConditions(SavedRows(station, SavedRows::Filters).filter(1)->filtr);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].value1, "250");
    EXPECT_EQ(saved[1].join, "OR");
    EXPECT_EQ(saved[1].value1, "7");
}

TEST_F(QueryForm, TheFilterEditorOffersWhatTheRowsPlaceAndTypeAllow)
{
    SavedRows filters(station, SavedRows::Filters);
    Filtry filter = *filters.filter(1);
    // The same relation number is read by the type of the field: 7 is a range for the number in
    // the first row and "contains" for the text in the second.
    filter.filtr = writeConditions({{.field = "DOKLADY.CASTKA", .relation = 7, .value1 = "100", .value2 = "200"},
                                    {.join = "AND", .field = "PARTNERI.NAZEV", .relation = 7, .value1 = "Al"}});
    filters.save(filter);

    test::GridUser conditions(user, 1);
    forms.open("FMFILTR1", "Rozmezí", "1");
    EXPECT_TRUE(user.sees("Vybrané položky:"));
    // The order matters, as a relation is stored by its place in this list counted from 1.
    // "MENŠÍ,ROVNO" stands fourth and is saved below as 4.
    const QStringList compared{"JE ROVNO", "NENÍ ROVNO", "MENŠÍ", "MENŠÍ,ROVNO", "VĚTŠÍ,ROVNO", "VĚTŠÍ"};
    EXPECT_EQ(user.value("Relace:"), "JE MEZI");
    EXPECT_EQ(user.entries("Relace:"), compared + QStringList{"JE MEZI"});
    // The first condition has nothing before it to be joined to, so its join box is disabled; the
    // second row enables it.
    EXPECT_FALSE(user.isEnabled("Podm.:"));
    conditions.click(1);
    EXPECT_TRUE(user.isEnabled("Podm.:"));
    EXPECT_EQ(user.value("Relace:"), "OBSAHUJE");
    EXPECT_EQ(user.entries("Relace:"), compared + QStringList{"OBSAHUJE"});
    user.choose("Relace:", "MENŠÍ,ROVNO").click("změnit");
    EXPECT_EQ(conditions.cell(1, "Relace"), "MENŠÍ,ROVNO");
    user.click("Uložit výběr.").finish();
    const auto saved = readConditions(filters.filter(1)->filtr);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].relation, 7);
    EXPECT_EQ(saved[1].relation, 4);
}

TEST_F(QueryForm, TheViewEditorKeepsASortFieldAmongTheColumns)
{
    test::GridUser chosen(user, 1), sort(user, 2);
    forms.open("FMPOHL1", "Podle částky", "1");
    EXPECT_THAT(chosen.rows(), ElementsAre("DOKLADY.CASTKA", "PARTNERI.NAZEV"));
    EXPECT_THAT(sort.rows(), ElementsAre("DOKLADY.CASTKA"));
    // The current row is DOKLADY.CASTKA, by which the view is sorted. Removing it would leave a
    // sort field that is not among the columns, so the editor refuses.
    user.click("Odstranit položku.").ok("Nelze vyřadit třídící znak");
    // A double click on a chosen column adds it to the end of the sort fields, and saving writes
    // both in that order.
    chosen.doubleClick(1);
    EXPECT_THAT(sort.rows(), ElementsAre("DOKLADY.CASTKA", "PARTNERI.NAZEV"));
    user.click("Uložit výběr.").finish();
    EXPECT_EQ(SavedRows(station, SavedRows::Views).view(1)->tridit, "DOKLADY.CASTKA\rPARTNERI.NAZEV\r");
}

TEST_F(QueryForm, AFormsTablesCloseWithIt)
{
    test::Workstation second(*this);
    // Tells whether the second station can open FILTRY for itself alone, which fails as long as
    // the form keeps the table open. Success after closing also shows that nothing else in the
    // fixture holds it.
    const auto canHaveAlone = [&] {
        return second.zq.attempt(
            [&] { second.zq.use<Filtry>(second.station.commonFolder(), "FILTRY", Access::Exclusive).open(); });
    };
    forms.open("FMFILTRY", "Filtry");
    EXPECT_FALSE(canHaveAlone());
    user.press(Qt::Key_Escape).finish();
    EXPECT_TRUE(canHaveAlone());
}

TEST_F(QueryForm, FormsStandSideBySideAndTheListFollowsItsEditor)
{
    // The toolbar's keys need it on the screen, as the main window has it.
    forms.main.show();
    // The three forms are opened within one run and stay side by side, unlike the question and the
    // result of a query. The last opened is in front, and places are counted from 1.
    user.start([&] {
        forms.manager.run_form("FMFILTRY", "Filtry");
        forms.manager.run_form("FMFILTR1", "Rozmezí", "1");
        forms.manager.run_form("FMZPR_POHL", "Dotaz");
        forms.manager.untilAllClosed();
    });
    EXPECT_EQ(forms.manager.posledni(), 3);
    EXPECT_EQ(forms.manager.active_form, 3);
    EXPECT_EQ(forms.manager.pre_form, 2);
    EXPECT_THAT(forms.manager.captions(), ElementsAre("Filtry", "Rozmezí", "Dotaz"));
    EXPECT_EQ(user.title(), "Dotaz");
    EXPECT_THAT(user.form().unreachable(), IsEmpty());

    // The same form with the same parameter is already open, so no second one is made: the user
    // gets a notice and the open editor comes to the front.
    user.act([&] { forms.manager.run_form("FMFILTR1", "Rozmezí", "1"); });
    EXPECT_THAT(user.takeNotices(), testing::Contains("Formulář existuje."));
    EXPECT_EQ(user.title(), "Rozmezí");
    EXPECT_THAT(user.form().unreachable(), IsEmpty());
    user.fill("Popis:", "Do 600").click("Uložit výběr.");
    EXPECT_THAT(forms.manager.captions(), ElementsAre("Filtry", "Dotaz"));

    user.act([&] { forms.manager.run_form("FMFILTRY", "Filtry"); });
    EXPECT_EQ(user.title(), "Filtry");
    // The list was read before the filter was renamed in the editor. Coming to the front again, it
    // shows "Do 600", so it has read the rows anew.
    EXPECT_THAT(grid.rows(), ElementsAre("Soukromý|Správce|Do 600"));
    EXPECT_THAT(user.form().unreachable(), IsEmpty());
    // The toolbar's keys work from the form in front, and its close button closes that form.
    user.act([&] { QTest::keyClick(&user.window(), Qt::Key_F4, Qt::ControlModifier); });
    EXPECT_THAT(forms.manager.captions(), ElementsAre("Dotaz"));
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(forms.manager.posledni(), 0);
}

TEST_F(QueryForm, TheQueryOffersWhatTheFormsBesideItHaveStoredOnceItIsInFrontAgain)
{
    forms.main.show();
    user.start([&] {
        forms.manager.run_form("FMZPR_POHL", "Dotaz");
        forms.manager.run_form("FMFILTR1", "Rozmezí", "1");
        forms.manager.untilAllClosed();
    });
    // The editor was opened last and is in front. Saving closes it, which puts the query in front
    // again, and its filter box takes over the new name.
    user.fill("Popis:", "Do 600").click("Uložit výběr.");
    ASSERT_EQ(user.title(), "Dotaz");
    EXPECT_EQ(user.value("Filtr"), "Do 600");

    // These two rows are stored directly, without any form. The query learns of them when the list
    // of views opened below is closed and it comes to the front again.
    saveFilter("DOKLADY", "Velké", {{.field = "DOKLADY.CASTKA", .relation = 6, .value1 = "200"}});
    saveView("PARTNERI", "Seznam", "PARTNERI.NAZEV\r");
    user.act([&] { forms.manager.run_form("FMPOHLEDY", "Pohledy"); });
    user.press(Qt::Key_Escape);
    ASSERT_EQ(user.title(), "Dotaz");
    EXPECT_THAT(user.entries("Pohled"), ElementsAre("Podle částky - DOKLADY", "Seznam - PARTNERI"));
    // Reading the lists anew adds entries but must not move the user's choice: the view and the
    // filter chosen before are still chosen.
    EXPECT_EQ(user.value("Pohled"), "Podle částky - DOKLADY");
    EXPECT_THAT(user.entries("Filtr"), ElementsAre("Do 600", "Velké"));
    EXPECT_EQ(user.value("Filtr"), "Do 600");
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::shell
