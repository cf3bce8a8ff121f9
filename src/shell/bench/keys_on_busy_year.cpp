// The time of each key once a form is open, in the books of a busy year: moving through the big lists, sorting by a
// column, a search, a filter, opening a card and coming back, and typing an invoice or a document of many lines. The
// figure is the slowest of those keys in milliseconds, apart from a filter by a text that a name contains, which reads
// every row whatever it does and has a figure of its own. stderr names every step with its time. Arguments: the
// commands to take, all when none is named.
#include "shell/commands.h"
#include "support/books/busy_year.h"
#include "support/core/measure.h"
#include "support/ui/grid_user.h"
#include "support/ui/user.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QRegularExpression>

using namespace obrix;

namespace {

using Step = std::function<void(test::User&)>;

struct Timed {
    QString name;
    Step step;
    /// The time counts for each of this many keys.
    int keys = 1;
};

struct Scenario {
    QString command;
    /// What the user does to reach the form, untimed.
    Step reach;
    std::vector<Timed> steps;
};

Timed press(const QString& name, QKeyCombination combination, int times = 1)
{
    return {name, [=](test::User& user) { user.press(combination, times); }, times};
}

Timed fill(const QString& box, const QString& text)
{
    return {box + " " + text, [=](test::User& user) { user.fill(box, text); }};
}

Timed sortBy(int column)
{
    return {"sort by column " + QString::number(column + 1), [=](test::User& user) {
                const test::GridUser grid(user);
                QStringList heads = grid.heads();
                ensure(column < heads.size(), "the list has that column");
                grid.clickHead(heads[column].remove(QRegularExpression("[▲▼↑↓]")).trimmed());
            }};
}

Timed filterBy(const QString& field, const QString& value)
{
    return {"filter " + field + " " + value, [=](test::User& user) {
                user.click("filtr").choose("Pole 1", field).fill("Hodnota 1", value).click("O K");
            }};
}

/// The keys of every big list; with a card, Enter opens it.
std::vector<Timed> listSteps(bool withCard)
{
    std::vector<Timed> steps{
        press("Down", Qt::Key_Down),
        press("Down x20", Qt::Key_Down, 20),
        press("PgDn", Qt::Key_PageDown),
        press("End", Qt::Key_End),
        press("Home", Qt::Key_Home),
        press("Ctrl+End", Qt::ControlModifier | Qt::Key_End),
        press("PgUp", Qt::Key_PageUp),
        press("Up", Qt::Key_Up),
        press("Ctrl+Home", Qt::ControlModifier | Qt::Key_Home),
        sortBy(1),
        press("Down after the sort", Qt::Key_Down),
        press("Ctrl+End after the sort", Qt::ControlModifier | Qt::Key_End),
        sortBy(2),
        sortBy(0),
        press("PgUp x3", Qt::Key_PageUp, 3),
    };
    if (withCard)
        for (Timed card : {press("Enter (the card)", Qt::Key_Return), press("Esc (back)", Qt::Key_Escape),
                           press("Down after the card", Qt::Key_Down)})
            steps.push_back(std::move(card));
    return steps;
}

/// A filter asked and given up, then one set, and the keys in what it leaves.
std::vector<Timed> filterSteps(const QString& field, const QString& value)
{
    return {
        {"filter dialog", [](test::User& user) { user.click("filtr"); }},
        press("Esc", Qt::Key_Escape),
        filterBy(field, value),
        press("End", Qt::Key_End),
        press("Home", Qt::Key_Home),
        press("PgDn", Qt::Key_PageDown),
    };
}

void leave(test::User& user)
{
    for (int step = 0; step < 60 && !user.isDone(); ++step) {
        QWidget& window = user.window();
        if (const auto* box = qobject_cast<QMessageBox*>(&window)) {
            if (box->button(QMessageBox::Yes))
                user.yes(box->text());
            else if (box->button(QMessageBox::Ok))
                user.ok(box->text());
            else
                user.closeWindow();
        } else {
            user.press(Qt::Key_Escape);
            if (!user.isDone() && &user.window() == &window)
                user.closeWindow();
        }
    }
}

/// The busy year keeps its payments in the journal alone: its bank items, cash documents and their pairings with the
/// invoices are added here, as many of each as it has invoices.
void addBankAndCash(Books& books)
{
    constexpr int count = 100'000;
    books.transaction([&] {
        for (int number = 1; number <= count; ++number) {
            const Period period(2012, 1 + (number - 1) * 12 / count);
            const QDate date(2012, period.month(), 1 + number % 28);
            const QString bank = "B" + QString::number(number).rightJustified(10, u'0'),
                          cash = "P" + QString::number(number).rightJustified(10, u'0');
            books.platby.append({.id = bank,
                                 .obdpl = period,
                                 .banpl = "B1",
                                 .cvupl = (number / 50 % 999 + 1) * 1000 + number % 50,
                                 .cispl = 2012000000 + number,
                                 .caspl = number % 2 ? 1210 : -605,
                                 .zrupl = true,
                                 .datpl = date,
                                 .adrpl = "Platba " + QString::number(number),
                                 .anupl = 22100});
            books.pokladna.append({.id = cash,
                                   .obdpo = period,
                                   .cvupo = number,
                                   .oznpo = "P1",
                                   .typpo = "U",
                                   .datpo = date,
                                   .caspop = 100,
                                   .zrupo = true,
                                   .nazpo = "Tržba " + QString::number(number),
                                   .anupo = 21100});
            Plafa paid;
            paid.zidpl = bank;
            paid.zidfa = "F" + QString::number(number);
            books.plafa.append(paid);
        }
    });
}

QString where(const test::User& user)
{
    if (user.isDone())
        return "(ended)";
    return user.message().isEmpty() ? user.title() : "box: " + user.message().left(60);
}

std::vector<Scenario> scenarios()
{
    const auto none = [](test::User&) {};
    std::vector<Scenario> all;
    for (const QString command : {"hlakni(' ')", "plafa", "psuct"})
        all.push_back({command, none, listSteps(false)});
    for (const QString command : {"hledfa('D')", "hledfa('O')", "hledpl", "hledpo", "pafm", "uctfas"})
        all.push_back({command, none, listSteps(true)});

    // The movements of a year on the customers' account, and the keys in them.
    std::vector<Timed> movements{{"choose them", [](test::User& user) { user.click("vyber"); }}};
    for (Timed key : listSteps(false))
        movements.push_back(std::move(key));
    all.push_back({"pohyby_uct",
                   [](test::User& user) {
                       user.fill("Synt.účet:", "311").fill({"Období:", 0}, "201201").fill({"Období:", 1}, "201212");
                   },
                   movements});

    all.push_back({"hlakni(' ')",
                   none,
                   {{"find the period 2012/12", [](test::User& user) { user.press(Qt::Key_F3).type("201212\n"); }},
                    {"find it on", [](test::User& user) { user.press(Qt::Key_F3).click("Další"); }},
                    {"find a period not there", [](test::User& user) {
                         user.press(Qt::Key_F3).type("201101").tick("Od začátku").click("Hledej");
                     }}}});
    for (const auto& [command, field, value] :
         std::vector<std::array<QString, 3>>{{"hlakni(' ')", "Účet", "31100"},
                                             {"hledfa('O')", "Var.symb.", "12345"},
                                             {"hledpo", "Příjem", "100"},
                                             {"hledpl", "Období", "201206"}})
        all.push_back({command, none, filterSteps(field, value)});

    // An invoice typed in, with an unknown partner first.
    all.push_back({"vstfakt(false, 'O')",
                   none,
                   {press("Insert (new)", Qt::Key_Insert),
                    fill("Variabilní symbol:", "77123456"),
                    fill("Odběratel:", "99999"),
                    {"no new partner", [](test::User& user) { user.no("Zavést nového partnera"); }},
                    fill("Odběratel:", "17"),
                    fill("Název:", "A"),
                    fill("Účet:", "311"),
                    fill("Částka:", "1210")}});

    // A document of many lines, and moving through them.
    std::vector<Timed> lines;
    const Step line = [](test::User& user) { user.type("50100300\n\n\n"); };
    for (int count = 1; count <= 300; ++count)
        lines.push_back({count == 1 || count % 100 == 0 ? "line " + QString::number(count) : QString(), line});
    for (Timed more : {press("Up", Qt::Key_Up), press("Up x20", Qt::Key_Up, 20), press("PgUp", Qt::Key_PageUp),
                       press("Ctrl+Home", Qt::ControlModifier | Qt::Key_Home), press("Down", Qt::Key_Down),
                       press("Ctrl+End", Qt::ControlModifier | Qt::Key_End), press("F5 (insert a line)", Qt::Key_F5)})
        lines.push_back(std::move(more));
    all.push_back({"poriz(1)", none, lines});
    return all;
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList only = application.arguments().mid(1);
    test::Company office;
    test::writeBusyYear(office.books);
    addBankAndCash(office.books);
    const Commands commands = shell::allCommands();

    double worst = 0;
    for (const Scenario& scenario : scenarios()) {
        if (!only.isEmpty() && !only.contains(scenario.command))
            continue;
        const auto found = commands.find(scenario.command);
        ensure(found != commands.end(), "every command is in the menu");
        test::User user(office);
        QElapsedTimer clock;
        clock.start();
        user.start([&] {
            Zq own(office.station);
            Books fresh(own);
            found->second(fresh);
        });
        std::fprintf(stderr, "== %s: opens in %lld ms at %s\n", qPrintable(scenario.command), clock.elapsed(),
                     qPrintable(where(user)));
        scenario.reach(user);
        for (const Timed& timed : scenario.steps) {
            ensure(!user.isDone(), "the command waits for the next key");
            clock.restart();
            timed.step(user);
            const double ms = clock.nsecsElapsed() / 1e6 / timed.keys;
            if (timed.name.isEmpty())
                continue;
            worst = std::max(worst, ms);
            std::fprintf(stderr, "   %-28s %8.1f ms  %s\n", qPrintable(timed.name), ms, qPrintable(where(user)));
        }
        leave(user);
    }
    test::printFigure("keys_on_busy_year_worst_ms", worst);

    // A filter by a text that a field contains, in any letter case, tests every line of the journal.
    test::User user(office);
    user.start([&] {
        Zq own(office.station);
        Books fresh(own);
        commands.at("hlakni(' ')")(fresh);
    });
    const Timed textFilter{"filter Poznámka obsahuje zzz", [](test::User& user) {
                               user.click("filtr")
                                   .choose("Pole 1", "Poznámka")
                                   .choose("Operátor 1", "obsahuje")
                                   .fill("Hodnota 1", "zzz")
                                   .click("O K");
                           }};
    const double seconds = test::secondsOf([&] { textFilter.step(user); });
    std::fprintf(stderr, "== hlakni(' '): %s %.1f ms\n", qPrintable(textFilter.name), seconds * 1e3);
    test::printFigure("keys_text_filter_ms", seconds * 1e3);
    leave(user);
}
