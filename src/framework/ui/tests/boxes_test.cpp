#include "framework/ui/forms.h"
#include "framework/ui/ranges.h"
#include "support/ui/user.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QWidget>

namespace obrix::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Boxes : public test::FormTest {
public:
    /// Opens a form with the item under the caption "Box".
    void open(const Item& item)
    {
        if (!user.isDone())
            user.press(Qt::Key_Escape);
        user.start([this, item] {
            Form form(books, "Zkouška");
            form.row("Box:", item);
            form.buttons(okButton(), cancelButton());
            form.run();
        });
    }

    QString words;
    Decimal amount;
    int whole = 0;
    QDate day;
    Period from, to;
};

TEST_F(Boxes, TakeOnlyWhatFitsAndShowItInItsProperForm)
{
    const struct {
        Box box;
        const char *typed, *shown;
    } cases[] = {
        {text(words, 8).upper(), "žák 1", "ŽÁK 1"},
        {text(words, 8).mask("!"), "brno", "Brno"},
        {text(words, 8).mask("UU99"), "1cz-42", "CZ42"},
        {number(amount), "-1234.5", "-1 234,50"},
        // Thousands may be parted as they are written by hand.
        {number(amount), "1.234,56", "1 234,56"},
        {number(amount), "1.234.567.8", "1 234 567,80"},
        {number(amount), "12 345.6", "12 345,60"},
        {number(whole, 8), "1.234.567", "1234567"},
        // A whole number ended by a separator, as "5," is typed out of habit, is the number before it.
        {number(whole, 5), "5,", "5"},
        {number(whole, 8), "1.234.", "1234"},
        {number(amount), ",5", "0,50"},
        {number(amount), "1x2-,,3", "12,30"},
        {number(amount, 6, 2), "12345,6", "123,60"},
        {number(amount).blankZero(), "", ""},
        {number(whole, 5).zeroFilled(), "311", "00311"},
        {date(day), "29022012", "29.02.2012"},
        {date(day), "1.4.13", "01.04.2013"},
        // Two digits of a year: up to twenty years after the working date's (2012), else the century before.
        {date(day), "1.1.32", "01.01.2032"},
        {date(day), "31.12.69", "31.12.1969"},
        {date(day), "1.1.99", "01.01.1999"},
        {date(day), "7", "07.03.2012"},
        {date(day), "", ""},
        {period(from), "201215", "2012/12"},
        {period(from), "2012/00", "2012/01"},
    };
    for (const auto& each : cases) {
        open(each.box);
        EXPECT_EQ(user.enter(each.typed).value("Box"), each.shown) << each.typed;
        EXPECT_TRUE(user.isAt("OK")) << each.typed;
    }
}

TEST_F(Boxes, APasswordTakesDigitsAndPlainLettersAndItsEnterConfirms)
{
    open(password(words));
    user.type("ě a-B1\n").finish();
    EXPECT_EQ(words, "aB1");
}

TEST_F(Boxes, WrongInputStaysAndIsExplained)
{
    const struct {
        Box box;
        const char *typed, *reason;
    } cases[] = {
        {date(day), "30.02.2012", "Neplatné datum."},
        {period(from, {Period(201201), Period(201212)}), "2012/15", "Zadejte období od 2012/01 do 2012/12."},
        {spinner(whole, 1, 12), "13", "Zadejte číslo od 1 do 12."},
        {number(whole, 10), "9999999999", "Číslo je příliš velké."},
        // Never an amount other than the one typed: more decimals than the box keeps, or a short group of thousands.
        {number(amount), "1234,567", "Chybně zadané číslo."},
        {number(amount), "1,2345", "Chybně zadané číslo."},
        {number(whole, 5), "31,1", "Chybně zadané číslo."},
    };
    for (const auto& each : cases) {
        open(each.box);
        EXPECT_THAT(user.enter(each.typed).takeNotices(), ElementsAre(each.reason));
        EXPECT_TRUE(user.isAt("Box"));
        EXPECT_EQ(user.value("Box"), each.typed);
    }
    EXPECT_EQ(whole, 0);
}

TEST_F(Boxes, TypingReplacesATextButOverwritesADate)
{
    words = "staré";
    open(text(words));
    user.type("nové\n");
    EXPECT_EQ(words, "nové");

    day = QDate(2011, 12, 15);
    open(date(day));
    user.type("2.\n");
    EXPECT_EQ(day, QDate(2011, 12, 2));
    user.click("Box").type("02122011");
    EXPECT_TRUE(user.isAt("OK"));

    // The year and the month, last in their boxes, are typed afresh: no digits of the old one are left behind them.
    open(date(day));
    user.type("1.1.30\n");
    EXPECT_EQ(day, QDate(2030, 1, 1));
    open(date(day));
    user.type("29.2.28\n");
    EXPECT_EQ(day, QDate(2028, 2, 29));
    from = Period(202612);
    open(period(from));
    user.type("20271\n");
    EXPECT_EQ(from, Period(202701));
}

TEST(PeriodSteps, StayWithinTheirBounds)
{
    const PeriodBounds months, closing(0, 14), year(Period(201207), Period(201306), Period(201200));
    const struct {
        PeriodBounds bounds;
        int period, up, down;
    } cases[] = {
        {months, 201201, 201202, 201112},  {months, 201212, 201301, 201211},  {months, 201255, 201301, 201212},
        {closing, 201200, 201201, 201114}, {closing, 201214, 201300, 201213}, {year, 201200, 201207, 201200},
        {year, 201207, 201208, 201200},    {year, 201212, 201301, 201211},    {year, 201301, 201302, 201212},
        {year, 201306, 201306, 201305},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.bounds.stepUp(Period(each.period)).number(), each.up) << each.period;
        EXPECT_EQ(each.bounds.stepDown(Period(each.period)).number(), each.down) << each.period;
    }
}

TEST_F(Boxes, ARangeKeepsItsOrder)
{
    from = to = Period(201203);
    open(periodRange(from, to, {0, 14}));
    user.press(Qt::Key_Up);
    EXPECT_EQ(to, Period(201204));
    user.fill({"Box", 1}, "201201");
    EXPECT_EQ(from, Period(201201));
    user.fill("Box", "201255");
    EXPECT_EQ(to, Period(201255));
}

TEST_F(Boxes, AnOptionalRangeIsEnteredOnlyWhileTicked)
{
    bool limited = false;
    QDate last;
    open(optionalRange(limited, dateRange(day, last)));
    EXPECT_FALSE(user.isEnabled({"Box", 1}));
    user.type("\n\t").enter("5.4.2012");
    EXPECT_EQ(last, QDate(2012, 4, 5));
}

TEST_F(Boxes, ChoicesStandForTheirValues)
{
    std::vector<Key> keys;
    words = "ZZ";
    open(list(words, {{"DF - dodavatelské", "DF"}, {"OF - odběratelské", "OF"}}).onChange([&](Key key) {
        keys.push_back(key);
    }));
    EXPECT_EQ(user.value("Box"), "");
    user.press(Qt::Key_Down).choose("Box", "OF");
    EXPECT_EQ(words, "OF");
    EXPECT_THAT(keys, ElementsAre(Key::Down, Key::Other));
    // Enter in the open list takes the line and closes the list, and the box stays where it is.
    user.click("Box").press(Qt::Key_Up).press(Qt::Key_Return);
    EXPECT_EQ(words, "DF");
    EXPECT_EQ(user.title(), "Zkouška");
    EXPECT_TRUE(user.isAt("Box"));

    // A box of no value opens its list on F4 on the first line, so Enter takes it and Down the next one; Alt+Down
    // opens it alike.
    for (const QKeyCombination opening : {QKeyCombination(Qt::Key_F4), Qt::ALT | Qt::Key_Down})
        for (const bool down : {false, true}) {
            words = "ZZ";
            open(list(words, {{"DF - dodavatelské", "DF"}, {"OF - odběratelské", "OF"}}));
            user.press(opening);
            if (down)
                user.press(Qt::Key_Down);
            user.press(Qt::Key_Return);
            EXPECT_EQ(words, down ? "OF" : "DF");
        }

    open(options(whole, {"první", "druhá", "třetí"}).onChange([&] {
        if (whole == 3)
            stay();
    }));
    user.choose("Box", "druhá").press(Qt::Key_Right).choose("Box", "třetí");
    EXPECT_EQ(whole, 2);
    EXPECT_EQ(user.value("Box"), "druhá");

    enum class Side { Debit, Credit } side = Side::Debit;
    open(list(side, {"MD", "DAL"}).lines(4));
    user.choose("Box", "DAL");
    EXPECT_EQ(side, Side::Credit);
}

TEST_F(Boxes, ADropDownListIsAsWideAsQtMakesOneThatAdjustsToItsChoices)
{
    Choices offered;
    const Choices first[] = {{}, {"Vše", "O", "D"}};
    const Choices later[] = {{}, {"Ďábelské čárky — dlouhá volba", "W"}, {" "}, {"i  ", "K1"}};
    for (const int chars : {0, 6})
        for (const Choices& initial : first) {
            offered = initial;
            open(list(words, [&] { return offered; }).chars(chars));
            auto& ours = *user.window().findChild<QComboBox*>();
            // The list drops down for the first time when it is asked to.
            EXPECT_EQ(ours.findChild<QListView*>(), nullptr);
            // Beside ours, so that it has the same font and style, and laid out first with the same choices.
            QComboBox theirs(ours.parentWidget());
            theirs.setMinimumContentsLength(chars);
            theirs.setSizeAdjustPolicy(chars > 0 ? QComboBox::AdjustToMinimumContentsLengthWithIcon
                                                 : QComboBox::AdjustToContents);
            auto* model = new QStandardItemModel(&theirs);
            theirs.setModel(model);
            const auto show = [&](const Choices& choices) {
                model->clear();
                for (const Choice& choice : choices)
                    model->appendRow(new QStandardItem(choice.text));
            };
            show(initial);
            theirs.minimumSizeHint();
            for (const Choices& choices : later) {
                offered = choices;
                user.press(Qt::Key_Tab);
                show(choices);
                EXPECT_EQ(ours.count(), theirs.count());
                EXPECT_EQ(ours.sizeHint(), theirs.sizeHint()) << chars << " " << theirs.count();
                EXPECT_EQ(ours.minimumSizeHint(), theirs.minimumSizeHint()) << chars << " " << theirs.count();
            }
        }
    user.press(Qt::Key_Escape);
}

TEST_F(Boxes, APathIsCheckedAndShortenedAndKeepsItsCase)
{
    open(pathEntry(words));
    user.enter(startFolder / "Nová").no("Má se vytvořit ?");
    EXPECT_EQ(words, startFolder / "Nová");
    user.click("Box").press(Qt::Key_Return).yes("Má se vytvořit ?");
    EXPECT_EQ(words, "Nová/");
    user.click("...").pick(startFolder.path()).press(Qt::Key_Return);
    EXPECT_EQ(words, "");

    startFolder.write("Nová/Data.txt", "");
    open(pathEntry(words, "DATA.TXT"));
    user.enter("CIS").ok("Soubor se na zadané cestě nenachází.");
    EXPECT_EQ(words, "CIS");
    user.fill("Box", "nová\\");
    EXPECT_EQ(words, "Nová/Data.txt");
}

TEST_F(Boxes, TheReportBarAsksBeforeItOverwrites)
{
    const QString old = startFolder.write("old.xls", "");
    QStringList written;
    open(cnt_tisk([&] { written << "printer"; }, [&](const QString& file) { return written << file, file != old; }));
    user.click("export").pick(old).cancel("již existuje").pick(old).no("již existuje");
    user.click("export").pick(old).yes("již existuje");
    user.click("export").pick(startFolder / "new").ok("Uloženo do souboru").click("tisk");
    EXPECT_THAT(written, ElementsAre(old, startFolder / "new.xls", "printer"));

    open(cnt_tisk([] {}));
    EXPECT_FALSE(user.has("export"));
}

TEST_F(Boxes, AFormFollowsTheLanguageAndItsSizeSetting)
{
    const auto boxSize = [&] {
        user.start([&] {
            Form form(books, "Hlavní kniha");
            form.translated();
            zvetsi("avpoklw", form);
            form.row("Období :", text(words, 20));
            form.row(tisk_k());
            EXPECT_FALSE(form.run());
        });
        EXPECT_EQ(user.title(), "Hauptbuch");
        EXPECT_TRUE(user.has("Drucken"));
        const QSize size = user.control("Zeitraum").widget()->size();
        user.press(Qt::Key_Escape);
        return size;
    };
    station.txjazyk = 1;
    const QSize usual = boxSize();
    station.store.create(station.startFolder, "ST_FORMS", StForms::structure().fields());
    auto sizes = zq.use<StForms>("ST_FORMS");
    const StForms row = sizes.append({.nazev = "AVPOKLW", .nastav = true, .sirka = 120, .pismo = 9, .txvyska = 45});
    const QSize enlarged = boxSize();
    EXPECT_GT(enlarged.width(), usual.width());
    EXPECT_EQ(enlarged.height(), 30);
    sizes.append(row);
    EXPECT_EQ(boxSize(), usual);
}

TEST_F(Boxes, OnlyTheBoxWithTheFocusShowsItsTextSelected)
{
    words = "slovo";
    amount = 5;
    whole = 3;
    day = QDate(2012, 3, 1);
    from = Period(201203);
    user.start([this] {
        Form form(books, "Zkouška");
        form.row("Text:", text(words, 8), "Číslo:", number(amount), "Kusy:", spinner(whole, 1, 12));
        form.row("Datum:", date(day), "Období:", period(from));
        form.buttons(okButton(), cancelButton());
        form.run();
    });
    // A form that is not the active window, as one under a message or not yet raised by the desktop, hears of no
    // change of its focus from the system.
    user.act([] { QApplication::setActiveWindow(nullptr); });
    // A box with places to fill, as a date, starts at its first place instead.
    const struct {
        const char* box;
        bool selectsAll;
    } boxes[] = {{"Text", true}, {"Číslo", true}, {"Kusy", true}, {"Datum", false}, {"Období", false}};
    for (const auto& each : boxes) {
        ASSERT_TRUE(user.isAt(each.box));
        const QWidget* focused = user.window().focusWidget();
        QStringList elsewhere;
        QString here;
        for (const QLineEdit* edit : user.window().findChildren<QLineEdit*>())
            if (edit == focused || focused->isAncestorOf(edit))
                here = edit->selectedText();
            else if (edit->hasSelectedText())
                elsewhere << edit->selectedText();
        EXPECT_THAT(elsewhere, IsEmpty()) << each.box;
        EXPECT_EQ(here, each.selectsAll ? user.value(each.box) : "") << each.box;
        user.press(Qt::Key_Tab);
    }
    user.press(Qt::Key_Escape);
}

TEST_F(Boxes, EditingKeysChangeWhatTheBoxShows)
{
    const auto keys = [this](Box box, const QList<QKeyCombination>& pressed, const QString& typed) {
        open(box);
        for (const QKeyCombination each : pressed)
            user.press(each);
        user.type(typed);
        const QString shown = user.value("Box");
        user.type("\n");
        return shown;
    };
    from = Period(202612);
    EXPECT_EQ(keys(period(from), {Qt::Key_End, Qt::Key_Backspace}, "1"), "2026/11");
    EXPECT_EQ(from, Period(202611));
    from = Period(202612);
    EXPECT_EQ(keys(period(from), {Qt::Key_End, Qt::Key_Backspace, Qt::Key_Backspace}, "09"), "2026/09");
    EXPECT_EQ(from, Period(202609));
    day = QDate(2026, 12, 15);
    EXPECT_EQ(keys(date(day), {Qt::Key_End, Qt::Key_Backspace}, "5"), "15.12.2025");
    EXPECT_EQ(day, QDate(2025, 12, 15));
    EXPECT_EQ(keys(date(day), {Qt::Key_Delete}, "2"), "25.12.2025");
    from = Period(202612);
    EXPECT_EQ(keys(period(from, {Period(202601), Period(202612)}), {Qt::Key_End, Qt::Key_Backspace}, "1"), "2026/11");
    EXPECT_EQ(from, Period(202611));
    from = Period(202612);
    EXPECT_EQ(keys(period(from, {0, 14}), {Qt::Key_End, Qt::Key_Backspace}, "3"), "2026/13");
    EXPECT_EQ(from, Period(202613));
    from = Period(202612);
    EXPECT_EQ(keys(period(from), {Qt::Key_End, Qt::Key_Backspace}, "0"), "2026/10");
    EXPECT_EQ(from, Period(202610));
}

TEST_F(Boxes, APastedTextIsTakenAsTyped)
{
    // Over what the box shows as it is entered: a number or a text wholly selected, a date with its cursor in front.
    amount = 7;
    words = "staré";
    day = QDate(2011, 12, 15);
    from = Period(201112);
    const auto paste = [this](Box box, const QString& text) {
        open(box);
        QApplication::clipboard()->setText(text);
        user.press(Qt::CTRL | Qt::Key_V).type("\n");
        return user.takeNotices();
    };
    const struct {
        Box box;
        QString pasted, shown;
    } cases[] = {
        {number(amount), "1 234,56", "1 234,56"},
        {number(amount), "1\u00a0234,56", "1 234,56"},
        {number(amount), "-12\u202f345,6 ", "-12 345,60"},
        {number(whole, 8), " 1.234 \r\n", "1234"},
        {date(day), "5.3.2026", "05.03.2026"},
        {date(day), "05.03.2026", "05.03.2026"},
        {date(day), "5. 3. 2026\n", "05.03.2026"},
        {period(from), " 2026/04 ", "2026/04"},
        {period(from), "2026/03", "2026/03"},
        {text(words, 5), "abcdefgh", "abcde"},
    };
    for (const auto& each : cases) {
        EXPECT_THAT(paste(each.box, each.pasted), IsEmpty()) << each.pasted;
        EXPECT_EQ(user.value("Box"), each.shown) << each.pasted;
    }
}

// A period box is reached by Tab or Enter with its cursor on the year; the month typed alone there is a month of the
// year shown, while the whole period and a digit of the year moved to are typed as before.
TEST_F(Boxes, AMonthTypedAloneIsOfTheYearShown)
{
    const struct {
        Qt::Key reaching;
        int held;
        QList<QKeyCombination> moves;
        const char* typed;
        int period;
        PeriodBounds bounds = {};
    } cases[] = {
        {Qt::Key_Tab, 201202, {}, "3", 201203},
        {Qt::Key_Return, 201202, {}, "3", 201203},
        {Qt::Key_Tab, 201202, {}, "12", 201212},
        {Qt::Key_Tab, 201202, {}, "201305", 201305},
        {Qt::Key_Tab, 0, {}, "4", 201204},
        {Qt::Key_Tab, 201202, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, "3", 201302},
        // In a fiscal year from July to June, March is that of the second calendar year and September of the first.
        {Qt::Key_Tab, 201207, {}, "3", 201303, {Period(201207), Period(201306)}},
        {Qt::Key_Tab, 201305, {}, "9", 201209, {Period(201207), Period(201306)}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        from = Period(each.held);
        user.start([this, &each] {
            Form form(books, "Zkouška");
            form.row("Text:", text(words, 8), "Období:", period(from, each.bounds));
            form.buttons(okButton(), cancelButton());
            form.run();
        });
        user.press(each.reaching);
        ASSERT_TRUE(user.isAt("Období"));
        for (const QKeyCombination move : each.moves)
            user.press(move);
        user.type(QString(each.typed) + "\n");
        EXPECT_THAT(user.takeNotices(), IsEmpty()) << each.typed;
        EXPECT_EQ(from, Period(each.period)) << each.typed;
        // A whole period fills the box and moves on, and Enter confirms the form.
        if (!user.isDone())
            user.press(Qt::Key_Escape);
        user.finish();
    }
}

} // namespace
} // namespace obrix::ui
