/*
 * Runs saved views and filters over a small set of partners and documents, and checks the rules
 * behind their editors. A filter starts as ConditionLine values, which writeConditions turns into
 * the memo text kept in Filtry; runView takes that memo with a view and returns rows, and
 * readConditions gives the lines back to the editor. Most query tests go through the memo, so they
 * cover its format as well. The tests of SavedRows set a second Workstation beside the fixture's
 * station to show what one user may do with the rows of another.
 */
#include "shell/rules/query_builder.h"
#include "shell/tests/catalogue.h"
#include "support/books/company.h"

namespace obrix::shell {
namespace {

using testing::ElementsAre;

/// Partners and their documents, related by PARTNER; users 1 "Nováková" and 2 "Svoboda".
class SavedViews : public testing::Test, public test::Company {
protected:
    SavedViews()
    {
        // The finds are dereferenced without a check, so the Company base must already hold users
        // 1 and 2. The names are set because the list of saved rows shows the owner by name.
        books.uzivatel.edit(*books.uzivatel.find(Uzivatel::JmCislo == 1), [](Uzivatel& u) { u.jm_uziv = "Nováková"; });
        books.uzivatel.edit(*books.uzivatel.find(Uzivatel::JmCislo == 2), [](Uzivatel& u) { u.jm_uziv = "Svoboda"; });
    }

    /// The rows as "amount name" texts.
    QStringList run(const QString& conditions, const FilterPrompt& prompt = {})
    {
        // Each field name in vyber and tridit ends with "\r". Sorting by the amount fixes the
        // order of the rows, on which the ElementsAre checks rely.
        Pohledy view{.tabulka = "DOKLADY", .vyber = "DOKLADY.CASTKA\rPARTNERI.NAZEV\r", .tridit = "DOKLADY.CASTKA\r"};
        Filtry filter{.tabulka = "DOKLADY", .filtr = conditions};
        QStringList rows;
        for (const auto& row : runView(station.store, catalogue, view, filter, prompt).rows)
            rows << row[0].toNumber().toString() + " " + row[1].toString();
        return rows;
    }

    // Must stay above catalogue: members are initialised in the order of their declaration, and
    // partnersAndDocuments needs the path of this folder.
    test::TempFolder data;
    Catalogue catalogue = partnersAndDocuments(station.store, data.path());
};

// Makes one condition, with an empty join for the first line of a filter. Of the relations used
// here, 1 is equality, 3 finds what is below the value, 5 what is at or above it and 6 what is
// above it. Relation 7 means between two values for numbers and dates, but "contains" for texts,
// where the second value stays empty.
ConditionLine line(QString join, QString field, int relation, QString value1, QString value2 = {})
{
    return {.join = join, .field = field, .relation = relation, .value1 = value1, .value2 = value2};
}

TEST_F(SavedViews, AskForPromptsJoinAndSort)
{
    // A value that begins with "?" is a question to the user. The answer 600 becomes the upper
    // bound, so the condition reads as 100 to 600 and finds 150 and 300 but not 50.
    std::vector lines{line("", "DOKLADY.CASTKA", 7, "100", "?Do")};
    QStringList asked;
    const auto answer = [&](const QString& prompt) {
        asked << prompt;
        return QString("600");
    };
    EXPECT_THAT(run(writeConditions(lines), answer), ElementsAre("150,00 Alfa", "300,00 O'Neil"));
    // The name is searched without regard to case, and the apostrophe is an ordinary character of
    // the value.
    lines.push_back(line("AND", "PARTNERI.NAZEV", 7, "o'n"));
    EXPECT_THAT(run(writeConditions(lines), answer), ElementsAre("300,00 O'Neil"));
    // One question for each of the two runs: an answer is used for its run only and not kept in
    // the filter. The prompt gets the text with its "?".
    EXPECT_THAT(asked, ElementsAre("?Do", "?Do"));
}

TEST_F(SavedViews, AndBindsTighterThanOrAndBracketsGroup)
{
    const auto amount = [](QString join, int relation, QString value) {
        return line(join, "DOKLADY.CASTKA", relation, value);
    };
    // 50 or (amount > 100 and amount > 60)
    std::vector lines{amount("", 1, "50"), amount("OR", 6, "100"), amount("AND", 6, "60")};
    // The row of 50 is in the result only because AND binds first. Read from left to right, the
    // last condition would have thrown it out.
    EXPECT_THAT(run(writeConditions(lines)), ElementsAre("50,00 Alfa", "150,00 Alfa", "300,00 O'Neil"));
    // (50 or > 100) and > 60
    lines[0].opens = lines[1].closes = true;
    // The brackets put the last condition over the whole group, so 50 falls out, as it is not
    // above 60.
    EXPECT_THAT(run(writeConditions(lines)), ElementsAre("150,00 Alfa", "300,00 O'Neil"));
    // Raised to 200, the last condition drops 150 too, which the bracket alone would let through.
    lines[2].value1 = "200";
    EXPECT_THAT(run(writeConditions(lines)), ElementsAre("300,00 O'Neil"));
}

TEST_F(SavedViews, AValueFinerThanItsFieldIsComparedExactly)
{
    Pohledy view{.tabulka = "DOKLADY", .vyber = "DOKLADY.ID"};
    // Returns the numbers of the documents whose PARTNER meets the condition. The results below
    // show that documents 1 and 2 belong to partner 1, and document 3 to partner 2.
    const auto ids = [&](int relation, const QString& value1, const QString& value2 = {}) {
        QStringList found;
        const Filtry filter{.filtr = writeConditions({line("", "DOKLADY.PARTNER", relation, value1, value2)})};
        for (const auto& row : runView(station.store, catalogue, view, filter, {}).rows)
            found << row[0].toNumber().toString();
        return found;
    };
    // PARTNER has no decimals: 1,2 is no partner's number, though it rounds to one.
    EXPECT_THAT(ids(1, "1,2"), ElementsAre());
    EXPECT_THAT(ids(3, "1,4"), ElementsAre("1", "2"));
    // From 1,2 to 2,4 only partner 2 fits. Bounds rounded to 1 and 2 would bring in partner 1 with
    // documents 1 and 2.
    EXPECT_THAT(ids(7, "1,2", "2,4"), ElementsAre("3"));
    // Decimals that are zero do not matter: 2,0 is the same number as 2.
    EXPECT_THAT(ids(1, "2,0"), ElementsAre("3"));
}

TEST_F(SavedViews, ComparesTextsWholeAndValuesStayPlain)
{
    AnyTable partners = station.store.table({data.path()}, "PARTNERI");
    // The names "1" and "11" share their beginning, so an equality that compared only the length
    // of the value would find both.
    partners.appendRecord({.values = {Decimal(11), QString("1")}});
    partners.appendRecord({.values = {Decimal(12), QString("11")}});
    Pohledy view{.tabulka = "PARTNERI", .vyber = "PARTNERI.NAZEV"};
    // Joined by OR to a line that no row meets, the condition is tested row by row.
    const auto names = [&](const ConditionLine& condition, bool byRow = false) {
        std::vector conditions{condition};
        // No partner has the number 999, so the added line changes nothing in the result, only the
        // way in which it is found.
        if (byRow)
            conditions.push_back(line("OR", "PARTNERI.ID", 1, "999"));
        QStringList found;
        for (const auto& row :
             runView(station.store, catalogue, view, Filtry{.filtr = writeConditions(conditions)}, {}).rows)
            found << row[0].toString();
        return found;
    };
    EXPECT_THAT(names(line("", "PARTNERI.NAZEV", 1, "1")), ElementsAre("1"));
    EXPECT_THAT(names(line("", "PARTNERI.NAZEV", 1, "o'neil")), ElementsAre("O'Neil"));
    // An invalid relation is read as equality.
    EXPECT_THAT(names(line("", "PARTNERI.NAZEV", 9, "alfa")), ElementsAre("Alfa"));
    // A text that an import left with a tab or a line end at its edge is compared trimmed.
    partners.appendRecord({.values = {Decimal(13), QString("\tGama\r\n")}});
    // Trimming serves the comparison alone: the row comes back with its text as stored, tab and
    // line end included.
    EXPECT_THAT(names(line("", "PARTNERI.NAZEV", 1, "gama")), ElementsAre("\tGama\r\n"));
    // In capitals "ß" is "SS", whether the lines are put to the database or tested row by row.
    partners.appendRecord({.values = {Decimal(14), QString("Hauptstraße")}});
    // Equality in both spellings and then a part of the word, each run both ways, since the
    // database and the test by row must agree on capitals.
    for (const auto& [relation, value] : {std::pair(1, "hauptstraße"), {1, "HAUPTSTRASSE"}, {7, "strasse"}}) {
        EXPECT_THAT(names(line("", "PARTNERI.NAZEV", relation, value)), ElementsAre("Hauptstraße")) << value;
        EXPECT_THAT(names(line("", "PARTNERI.NAZEV", relation, value), true), ElementsAre("Hauptstraße")) << value;
    }
}

TEST_F(SavedViews, RefusesUnknownNamesAndValuesThatAreNone)
{
    // Returns the text of the refusal, or an empty string when the view ran, which one check below
    // expects.
    const auto refusal = [&](const QString& conditions, const QString& columns = "DOKLADY.CASTKA") {
        try {
            runView(station.store, catalogue, Pohledy{.tabulka = "DOKLADY", .vyber = columns},
                    Filtry{.filtr = conditions}, {});
        } catch (const Refusal& refused) {
            return refused.text();
        }
        return QString();
    };
    EXPECT_EQ(refusal(writeConditions({line("", "DOKLADY.CASTKA", 1, "abc")})), "Hodnota abc není číslo.");
    // A date that is none would compare as the empty date, before every other.
    for (const char* wrong : {"31.2.2012", "1.1.12", "1.1."})
        EXPECT_EQ(refusal(writeConditions({line("", "PARTNERI.DATAKT", 5, wrong)})),
                  QString("Hodnota %1 není datum.").arg(wrong));
    // With relation 7 the second value is used too, so it has to be a date like the first.
    EXPECT_EQ(refusal(writeConditions({line("", "PARTNERI.DATAKT", 7, "1.1.2012", "32.12.2012")})),
              "Hodnota 32.12.2012 není datum.");
    // Relation 5 uses one value only, so the leftover in the second is not checked. The empty
    // first value is the empty date and no mistake.
    EXPECT_EQ(refusal(writeConditions({line("", "PARTNERI.DATAKT", 5, "", "zbytek")})), QString());
    EXPECT_EQ(refusal(writeConditions({line("", "DOKLADY.SUMA", 1, "1")})), "Položka DOKLADY.SUMA v databázi není.");
    // A column of the view is held to the same check, with the same message, as the field of a
    // condition.
    EXPECT_EQ(refusal({}, "UZIVATEL.JM_HESLO"), "Položka UZIVATEL.JM_HESLO v databázi není.");
}

// A date condition is put to the database when the lines are all joined by AND, and tested row by row when one is
// joined by OR: both find the same rows, those without a date counting as before every date.
TEST_F(SavedViews, ADateConditionFindsTheSameRowsInEitherWay)
{
    station.store.create(
        data.path(), "AKCE",
        {{.name = "ID", .type = FieldType::Number, .width = 5}, {.name = "DATUM", .type = FieldType::Date}}, {});
    AnyTable events = station.store.table({data.path()}, "AKCE");
    events.appendRecord({.values = {Decimal(1), QDate(2012, 1, 5)}});
    events.appendRecord({.values = {Decimal(2), QDate(2012, 3, 1)}});
    // Two ways of having no date: an empty one, and in the next record no value at all. The
    // results have to treat both alike.
    events.appendRecord({.values = {Decimal(3), QDate()}});
    events.appendRecord({.values = {Decimal(4)}});
    const Catalogue withEvents{catalogue.folder, {{"AKCE", "Akce"}}, {}};
    // Joined by OR to a line that no row meets, the condition alone decides, row by row.
    const auto ids = [&](const ConditionLine& condition, bool byRow) {
        std::vector conditions{condition};
        if (byRow)
            conditions.push_back(line("OR", "AKCE.ID", 1, "999"));
        QStringList found;
        // Sorted by ID, because the database and the test by row need not yield the rows in the
        // same order.
        const Pohledy view{.tabulka = "AKCE", .vyber = "AKCE.ID\r", .tridit = "AKCE.ID\r"};
        for (const auto& row :
             runView(station.store, withEvents, view, Filtry{.filtr = writeConditions(conditions)}, {}).rows)
            found << row[0].toNumber().toString();
        return found.join(' ');
    };
    // Before 1 February are event 1, of 5 January, and both events without a date. From 5 January
    // on, that day itself counts, but the empty dates do not. The range up to 1 March includes its
    // last day, which brings in event 2. Equality with an empty value finds just the two events
    // without a date.
    const struct {
        ConditionLine condition;
        const char* found;
    } cases[] = {
        {line("", "AKCE.DATUM", 3, "1.2.2012"), "1 3 4"},
        {line("", "AKCE.DATUM", 5, "5.1.2012"), "1 2"},
        {line("", "AKCE.DATUM", 7, "1.1.2012", "1.3.2012"), "1 2"},
        {line("", "AKCE.DATUM", 1, ""), "3 4"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.found);
        EXPECT_EQ(ids(each.condition, false), each.found);
        EXPECT_EQ(ids(each.condition, true), each.found) << "row by row";
    }
}

TEST_F(SavedViews, AFieldNameWithAQuoteNamesThatFieldAlone)
{
    // Another program's table may name its fields as it likes; the name must not become a part of the statement.
    station.store.create(data.path(), "CIZI",
                         {{.name = "KOD\"", .width = 5}, {.name = "NAZEV\" FROM t0 --", .width = 10}}, {});
    AnyTable foreign = station.store.table({data.path()}, "CIZI");
    foreign.appendRecord({.values = {QString("A"), QString("první")}});
    foreign.appendRecord({.values = {QString("B"), QString("druhý")}});
    const Catalogue withForeign{catalogue.folder, {{"CIZI", "Cizí"}}, {}};
    // The quote in the second field's name would end a quoted name early if put in as it stands,
    // and the rest would be read as SQL, with "--" hiding whatever follows. The odd names are used
    // in all three places where a field enters the statement: as a column, as the sort and as the
    // field of a condition.
    const Pohledy view{.tabulka = "CIZI", .vyber = "CIZI.NAZEV\" FROM t0 --\r", .tridit = "CIZI.KOD\"\r"};
    const Filtry filter{.filtr = writeConditions({line("", "CIZI.KOD\"", 1, "B")})};
    const QueryResult found = runView(station.store, withForeign, view, filter, {});
    // An ASSERT, because the next line reads the first row and would reach past the end of an
    // empty result.
    ASSERT_EQ(found.rows.size(), 1);
    EXPECT_EQ(found.rows[0][0].toString(), "druhý");
}

TEST_F(SavedViews, EveryJoinIsInnerAndAViewWithoutColumnsShowsAll)
{
    // No columns are chosen, so those of DOKLADY come first and those of the related PARTNERI
    // after them. The condition asks for an "a" in the name in either case, which Alfa has and
    // O'Neil lacks, leaving the two documents of Alfa.
    const QueryResult all = runView(station.store, catalogue, Pohledy{.tabulka = "DOKLADY"},
                                    Filtry{.filtr = writeConditions({line("", "PARTNERI.NAZEV", 7, "a")})}, {});
    EXPECT_THAT(all.columns, ElementsAre("DOKLADY.ID", "DOKLADY.PARTNER", "DOKLADY.CASTKA", "PARTNERI.ID",
                                         "PARTNERI.NAZEV", "PARTNERI.DATAKT", "PARTNERI.UZIVAKT"));
    EXPECT_EQ(all.rows.size(), 2); // the document of partner 9 has no partner
}

TEST(ConditionLines, WriteAndReadBack)
{
    ConditionLine first = line("", "DOKLADY.CASTKA", 7, "100", "?Do");
    first.opens = true;
    ConditionLine second = line("OR", "PARTNERI.NAZEV", 7, "o'n");
    second.closes = true;
    const QString memo = writeConditions({first, second});
    // Fixes the layout of the memo, which saved filters depend on: the join filled to three
    // places, the bracket, the field name filled to twenty, the relation and the values, parted by
    // tabs.
    EXPECT_TRUE(memo.startsWith("   \t(\tDOKLADY.CASTKA      \t7\t100"));
    // Two damaged lines are added, one without any tab and one that ends after its relation. Both
    // are skipped, and the two good lines before them are still read.
    const auto read = readConditions(memo + "x\rAND\t \tDOKLADY.ID\t1\r");
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].value2, "?Do");
    EXPECT_TRUE(read[0].opens);
    EXPECT_EQ(read[1].join, "OR");
    EXPECT_TRUE(read[1].closes);

    // Wider than their columns, a field name and a value come back whole.
    const ConditionLine wide = line("", "VYDANE_FAKTURY.ZAKAZKA", 1, "?Zakázka, jak ji uvádí smlouva s odběratelem");
    // The field name has 22 characters for a column of 20. The widths only pad what is shorter and
    // must never cut, or the filter would name another field when it is read back.
    const auto back = readConditions(writeConditions({wide}));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].field, wide.field);
    EXPECT_EQ(back[0].value1, wide.value1);
}

TEST(ConditionLines, AValuePastedWithATabOrALineEndStaysTheValueOfItsLine)
{
    // A cell copied from a spreadsheet ends with a line end; the memo parts its fields by tabs and its lines by them.
    for (const auto& [pasted, kept] :
         {std::pair("250\r\n", "250"), {"250\n", "250"}, {"2\t50", "2 50"}, {"2\r50", "2 50"}}) {
        // The pasted text stands once as a second value and once as a first. A tab let through
        // would shift the columns behind it, and a line end would start a line of its own, so
        // size, field and values are all checked. Line ends at the edge are dropped, while a tab
        // or "\r" inside the value becomes a blank, so "2\t50" is kept as "2 50".
        const auto read = readConditions(
            writeConditions({line("", "DOKLADY.CASTKA", 7, "100", pasted), line("AND", "PARTNERI.NAZEV", 1, pasted)}));
        ASSERT_EQ(read.size(), 2) << pasted;
        EXPECT_EQ(read[0].value1, "100");
        EXPECT_EQ(read[0].value2, kept);
        EXPECT_FALSE(read[0].closes);
        EXPECT_EQ(read[1].field, "PARTNERI.NAZEV");
        EXPECT_EQ(read[1].value1, kept);
    }
}

TEST(ConditionLines, FieldsOfALine)
{
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    // Fields count from 1. Number 0 and a number past the last field give an empty text, a text
    // without the separator is wholly its field 1, and blanks at the edges of a field are dropped.
    for (const Case& c : {Case{"A\tB\tC", 2, "B"}, Case{"ABC", 1, "ABC"}, Case{"\tB", 1, ""}, Case{"A\tB", 3, ""},
                          Case{"  X  ", 1, "X"}, Case{"A\tB", 0, ""}})
        EXPECT_EQ(vrat_pole(c.text, c.n, "\t"), c.field) << c.text << " " << c.n;
}

TEST(ConditionLines, RelationsByType)
{
    // The same number reads differently by the type of the field: 7 is "between" for a date and
    // "contains" for a text.
    EXPECT_EQ(relationText(7, u'D'), "JE MEZI");
    EXPECT_EQ(relationText(7, u'C'), "OBSAHUJE");
    EXPECT_EQ(relationText(2, u'L'), "NEPRAVDA");
    // A number without a meaning for the type is shown as the type and the number, so a damaged
    // filter can still be displayed. validRelation turns such a number into 1, equality.
    EXPECT_EQ(relationText(9, u'N'), "N-9");
    EXPECT_EQ(validRelation(9, u'N'), 1);
    // A logical field knows only the relations 1 and 2, so 3 is already out of range for it.
    EXPECT_EQ(validRelation(3, u'L'), 1);
    EXPECT_EQ(relationTexts(u'L').size(), 2);
}

TEST(ConditionLines, BracketsPairOnOneLevel)
{
    // Builds lines from pairs of opening and closing brackets and returns the message of the first
    // fault, or an empty string when the brackets pair.
    const auto fault = [](std::vector<std::pair<bool, bool>> brackets) {
        std::vector<ConditionLine> lines;
        for (auto [opens, closes] : brackets)
            lines.push_back({.opens = opens, .closes = closes});
        const auto found = checkBrackets(lines);
        return found ? found->message : QString();
    };
    // Brackets do not nest: a second one opened before the first is closed is already one too
    // many.
    EXPECT_EQ(fault({{true, false}, {true, false}}), "Chyba v závorkách - navíc levá závorka.");
    EXPECT_EQ(fault({{false, true}}), "Chyba v závorkách - navíc pravá závorka.");
    // Here only one is opened, on the last line, so the fault shows at the end of the list and has
    // a message of its own.
    EXPECT_EQ(fault({{false, false}, {true, false}}), "Chyba v závorkách - neuzavřená poslední závorka.");
    // A line may open and close its own bracket, after which a new pair can begin.
    EXPECT_EQ(fault({{true, true}, {true, false}, {false, true}}), "");
}

TEST_F(SavedViews, UsersSeeTheirOwnAndPublicRows)
{
    SavedRows mine(station, SavedRows::Filters);
    // The table is named in small letters here and in capitals below, and both must mean the same
    // table.
    const qint64 id = mine.create("doklady");
    EXPECT_EQ(id, 1);
    test::Workstation svoboda(*this);
    SavedRows his(svoboda.station, SavedRows::Filters);
    // A new row is private, so the other user does not see it until its owner marks it public.
    EXPECT_TRUE(his.visible("DOKLADY").empty());

    Filtry saved = *mine.filter(id);
    // "V" makes the row public and "S" private, as the kind shown and the type of the copy
    // confirm.
    saved.typ = "V";
    saved.nazev = "Velké";
    mine.save(saved);
    const auto seen = his.visible("DOKLADY");
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].kind, "Veřejný");
    EXPECT_EQ(seen[0].owner, "Nováková");

    // The inner catch checks the message and throws again, so that EXPECT_THROW can still check
    // the type.
    EXPECT_THROW(
        {
            try {
                his.remove(id);
            } catch (const Refusal& refused) {
                EXPECT_EQ(refused.text(), "Nemůžete mazat cizí filtry !");
                throw;
            }
        },
        Refusal);
    // The copy of a public row belongs to the user who made it and is private again, whatever the
    // original was. So the owner of the original goes on seeing one row.
    const qint64 copied = his.copy(id);
    EXPECT_EQ(his.filter(copied)->nazev, "Kopie:Velké");
    EXPECT_EQ(his.filter(copied)->vlastnik, 2);
    EXPECT_EQ(his.filter(copied)->typ, "S");
    EXPECT_EQ(mine.visible("DOKLADY").size(), 1);
    mine.remove(id);
    // The copy stands on its own and stays when the original is deleted.
    EXPECT_EQ(his.visible("DOKLADY").size(), 1);
}

TEST_F(SavedViews, ASaveOfARowDeletedMeanwhileIsRefused)
{
    SavedRows filters(station, SavedRows::Filters), views(station, SavedRows::Views);
    Filtry filter = *filters.filter(filters.create("DOKLADY"));
    Pohledy view = *views.view(views.create("DOKLADY"));
    // The same user 1 at another station, who may therefore delete the rows although they are
    // private.
    test::Workstation other(*this, "B", 1);
    SavedRows(other.station, SavedRows::Filters).remove(filter.id);
    SavedRows(other.station, SavedRows::Views).remove(view.id);
    filter.nazev = view.nazev = "Velké";
    EXPECT_EQ(test::refusalOf([&] { filters.save(filter); }), "Filtr mezitím vymazal jiný uživatel.");
    EXPECT_EQ(test::refusalOf([&] { views.save(view); }), "Výběr mezitím vymazal jiný uživatel.");
    // A refused save must not bring the row back by adding it as a new one.
    EXPECT_TRUE(filters.visible("DOKLADY").empty());
    EXPECT_TRUE(views.visible("DOKLADY").empty());
}

TEST_F(SavedViews, AnotherUsersPrivateRowIsNeitherReadNorOverwritten)
{
    SavedRows filters(station, SavedRows::Filters), views(station, SavedRows::Views);
    Filtry filter = *filters.filter(filters.create("DOKLADY"));
    Pohledy view = *views.view(views.create("DOKLADY"));
    // Made public at first, so that the other user can open both rows before they are closed to
    // him.
    filter.typ = view.typ = "V";
    filter.filtr = writeConditions({{.field = "DOKLADY.CASTKA", .value1 = "100"}});
    filters.save(filter);
    views.save(view);

    test::Workstation svoboda(*this);
    SavedRows hisFilters(svoboda.station, SavedRows::Filters), hisViews(svoboda.station, SavedRows::Views);
    Filtry his = *hisFilters.filter(filter.id);
    Pohledy hisView = *hisViews.view(view.id);
    // The owner makes both private while the other user has them open.
    filter.typ = view.typ = "S";
    filters.save(filter);
    views.save(view);

    his.filtr.clear();
    hisView.vyber = "DOKLADY.ID\r";
    // The right to the row is checked again at the save, against what is stored now. The copy in
    // his hands still says public and would let him write over a private row.
    EXPECT_EQ(test::refusalOf([&] { hisFilters.save(his); }), "Filtr mezitím jiný uživatel označil jako soukromý.");
    EXPECT_EQ(test::refusalOf([&] { hisViews.save(hisView); }), "Výběr mezitím jiný uživatel označil jako soukromý.");
    // The owner finds his conditions and columns as he saved them, so nothing was written before
    // the refusal.
    EXPECT_EQ(filters.filter(filter.id)->filtr, filter.filtr);
    EXPECT_EQ(views.view(view.id)->vyber, view.vyber);
    // Neither opened, run nor copied by him.
    EXPECT_FALSE(hisFilters.filter(filter.id));
    EXPECT_FALSE(hisViews.view(view.id));
    // A copy of a row that he may not see gives 0 and makes nothing, where a save is refused with
    // a message.
    EXPECT_EQ(hisFilters.copy(filter.id), 0);
    EXPECT_TRUE(hisFilters.visible("DOKLADY").empty());
}

TEST_F(SavedViews, TheEditorOffersFieldsAndKeepsTheTopRowFirst)
{
    QStringList offered;
    for (const AvailableField& field : availableFields(station.store, catalogue, "doklady"))
        offered << field.name + ":" + field.type;
    // Fewer fields than runView shows for a view without columns: PARTNERI.ID, PARTNERI.DATAKT and
    // PARTNERI.UZIVAKT are not offered.
    EXPECT_THAT(offered, ElementsAre("DOKLADY.ID:N", "DOKLADY.PARTNER:N", "DOKLADY.CASTKA:N", "PARTNERI.NAZEV:C"));

    std::vector<ConditionLine> lines;
    for (const char* field : {"DOKLADY.ID", "DOKLADY.CASTKA", "PARTNERI.NAZEV"})
        addCondition(lines, field);
    lines[1].join = "OR";
    // The result is the new place of the line, for the editor to keep it selected. Moving the top
    // line up or the last one down does nothing and returns the place it had.
    EXPECT_EQ(moveCondition(lines, 1, true), 0);
    EXPECT_EQ(moveCondition(lines, 0, true), 0);
    EXPECT_EQ(moveCondition(lines, 2, false), 2);
    const auto shape = [&] {
        QStringList rows;
        for (const ConditionLine& line : lines)
            rows << line.join + " " + line.field;
        return rows;
    };
    // The line moved to the top loses its OR, since nothing stands before it to be joined to. The
    // line it pushed down had no join and gets AND.
    EXPECT_THAT(shape(), ElementsAre(" DOKLADY.CASTKA", "AND DOKLADY.ID", "AND PARTNERI.NAZEV"));
    removeCondition(lines, 0);
    // The same holds after a removal: the next line becomes the first and gives up its AND.
    EXPECT_THAT(shape(), ElementsAre(" DOKLADY.ID", "AND PARTNERI.NAZEV"));
    EXPECT_TRUE(writeConditions(lines).startsWith("   \t"));

    SavedRows filters(station, SavedRows::Filters);
    Filtry filter = *filters.filter(filters.create("DOKLADY"));
    // Two brackets opened and none closed. saveConditions has to refuse before it writes, and the
    // stored filter read below must still be empty.
    lines[0].opens = lines[1].opens = true;
    try {
        filters.saveConditions(filter, lines);
        ADD_FAILURE() << "saved brackets that do not pair";
    } catch (const Refusal& refused) {
        EXPECT_EQ(refused.text(), "Chyba v závorkách - navíc levá závorka.");
    }
    EXPECT_TRUE(filters.filter(filter.id)->filtr.isEmpty());
    lines[1].opens = false;
    lines[1].closes = true;
    filters.saveConditions(filter, lines);
    // Read from the stored row and not from the local one, to show that the conditions reached the
    // table.
    EXPECT_EQ(readConditions(filters.filter(filter.id)->filtr).size(), 2);
}

TEST_F(SavedViews, AViewKeepsItsSortFieldsAmongItsColumns)
{
    const auto available = availableFields(station.store, catalogue, "DOKLADY");
    // ZRUSENO is not among the available fields, so it is dropped from the view when it is opened.
    ViewFields fields = ViewFields::of(
        {.vyber = "DOKLADY.CASTKA\rDOKLADY.ZRUSENO\rPARTNERI.NAZEV\r", .tridit = "PARTNERI.NAZEV\r"}, available);
    EXPECT_THAT(fields.chosen, ElementsAre("DOKLADY.CASTKA", "PARTNERI.NAZEV"));
    // Selects PARTNERI.NAZEV, which the view sorts by. It cannot leave the columns while it is in
    // the sort.
    fields.chosenAt = 1;
    EXPECT_THROW(fields.removeChosen(), Refusal);
    // Choosing a field that is already a column adds no second one but moves the selection to it.
    fields.choose("DOKLADY.CASTKA");
    EXPECT_EQ(fields.chosenAt, 0);
    fields.sortBySelected();
    // sortBySelected put DOKLADY.CASTKA behind PARTNERI.NAZEV. Moved up it comes first, and the
    // selection goes with it to 0.
    fields.moveSort(true);
    EXPECT_THAT(fields.sort, ElementsAre("DOKLADY.CASTKA", "PARTNERI.NAZEV"));
    EXPECT_EQ(fields.sortAt, 0);
    fields.choose("DOKLADY.ID");
    // Choosing DOKLADY.ID added it at the end and selected it, at place 2, so it is the one
    // removed. The selection then falls back to 1, the last column left, and not past the end.
    fields.removeChosen();
    EXPECT_THAT(fields.chosen, ElementsAre("DOKLADY.CASTKA", "PARTNERI.NAZEV"));
    EXPECT_EQ(fields.chosenAt, 1);
    Pohledy view;
    fields.writeInto(view);
    // The last name has its "\r" too, the form in which the views above are given to runView.
    EXPECT_EQ(view.tridit, "DOKLADY.CASTKA\rPARTNERI.NAZEV\r");
}

} // namespace
} // namespace obrix::shell
