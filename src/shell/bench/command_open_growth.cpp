// The time from starting a command of the menu to its first form, in the books of a busy year against those of an
// empty company. The figure is the largest ratio of all commands that open a form; stderr names the worst ten and every
// other one above 1.5, each with its first form in the busy company and, where it differs, in the empty one. Arguments:
// the commands to take, all when none is named, and "--rounds=N".
//
// The first form is whatever window the command first waits at: a form, a question, a notice, a file picker or the
// print dialog. All of them count, since the user waits for each alike and a command may well count or read its rows
// before it asks even the plainest question. So does a command whose empty company gets a notice ("nothing to
// post") where the busy one gets its list: that is the time the user waits in each. A command that ends without
// waiting at any window in either company opens no form and is left out; one that opens a form in one company only
// is timed to its end in the other.
//
// Where both times lie below a few milliseconds, the ratio is that of a few turns of the event loop and of the
// machine's noise, not of the books (the same command differs by half between two runs there), so such a command
// counts with a ratio of one.
#include "shell/commands.h"
#include "support/books/busy_year.h"
#include "support/core/measure.h"
#include "support/ui/user.h"

#include <QFileDialog>
#include <QMessageBox>

#include <cmath>

using namespace obrix;

namespace {

/// Rounds of every command in each company; the best of them counts.
constexpr int usualRounds = 5;
/// Below this the two times are noise.
constexpr double floorSeconds = 0.005;

/// Leaves a command that waits as a careful user would: No, Cancel or OK to each question, no file chosen, and Esc
/// on each form, until the command has ended. A question that Esc brings back after No asks whether to leave, and gets
/// Yes the second time.
void leave(test::User& user)
{
    QString refused;
    bool escaped = false;
    for (int step = 0; step < 60 && !user.isDone(); ++step) {
        QWidget& window = user.window();
        if (const auto* box = qobject_cast<QMessageBox*>(&window)) {
            const QString text = box->text();
            const bool leaving = std::exchange(escaped, false);
            if (leaving && text == refused && box->button(QMessageBox::Yes))
                user.yes(text);
            else if (box->button(QMessageBox::No)) {
                refused = leaving ? text : QString();
                user.no(text);
            } else if (box->button(QMessageBox::Cancel))
                user.cancel(text);
            else if (box->button(QMessageBox::Ok))
                user.ok(text);
            else
                user.closeWindow();
        } else if (qobject_cast<QFileDialog*>(&window))
            user.pick({});
        else {
            user.press(Qt::Key_Escape);
            escaped = true;
            if (!user.isDone() && &user.window() == &window)
                user.closeWindow();
        }
    }
    if (!user.isDone())
        throw std::runtime_error("the command does not end; " + user.title().toStdString());
}

/// A company whose user runs the commands of the menu one by one.
class Office : public test::Company {
public:
    explicit Office(bool busy)
    {
        if (busy)
            test::writeBusyYear(books);
    }

    struct Opening {
        double seconds;
        /// The title of the first form; empty when there was none.
        QString form;
    };

    /// From the start of the command to its first form, or to its end when it opens none.
    Opening firstForm(const std::function<void(Books&)>& command)
    {
        test::User user(*this);
        QString form;
        const double seconds = test::secondsOf([&] {
            // As in the main loop, each command has a framework object of its own, and its tables close with it.
            user.start([&] {
                Zq own(station);
                Books fresh(own);
                command(fresh);
            });
            if (!user.isDone())
                form = user.message().isEmpty() ? user.title() : user.message().left(40);
        });
        leave(user);
        return {seconds, form};
    }
};

struct Times {
    double busy = INFINITY, empty = INFINITY;
    /// The first forms in the busy company and in the empty one.
    QString busyForm, emptyForm;

    bool opens() const { return !busyForm.isEmpty() || !emptyForm.isEmpty(); }

    double ratio() const { return busy < floorSeconds && empty < floorSeconds ? 1.0 : busy / empty; }
};

void take(Office& office, const std::function<void(Books&)>& command, double& best, QString& form)
{
    const auto opening = office.firstForm(command);
    best = std::min(best, opening.seconds);
    form = opening.form;
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    // Arguments: the commands to take, all when none is named, and "--rounds=N".
    QStringList only = application.arguments().mid(1);
    int rounds = usualRounds;
    for (const QString& argument : QStringList(only))
        if (argument.startsWith("--rounds=")) {
            rounds = argument.mid(9).toInt();
            only.removeAll(argument);
        }
    Office empty(false), busy(true);
    Commands commands;
    for (auto& [key, command] : shell::allCommands())
        if (key != "konec" && (only.isEmpty() || only.contains(key)))
            commands.emplace(key, command);

    std::map<QString, Times> times;
    // Taken in turns, each company first as often as the other, so that the other work of the machine weighs on both
    // alike, and every command once in a round before any is taken again.
    for (int round = 0; round < rounds; ++round)
        for (const auto& [key, command] : commands) {
            Times& those = times[key];
            if (round % 2 == 0) {
                take(empty, command, those.empty, those.emptyForm);
                take(busy, command, those.busy, those.busyForm);
            } else {
                take(busy, command, those.busy, those.busyForm);
                take(empty, command, those.empty, those.emptyForm);
            }
        }

    std::vector<std::pair<QString, Times>> opening;
    for (const auto& entry : times)
        if (entry.second.opens())
            opening.push_back(entry);
    ensure(!opening.empty(), "some command opens a form");
    std::ranges::sort(opening, std::greater(), [](const auto& entry) { return entry.second.ratio(); });
    for (std::size_t index = 0; index < opening.size(); ++index) {
        const auto& [key, those] = opening[index];
        if (index >= 10 && those.ratio() <= 1.5)
            break;
        std::fprintf(stderr, "%-22s %8.1f ms busy %7.1f ms empty x%-6.2f %s%s\n", qPrintable(key), those.busy * 1e3,
                     those.empty * 1e3, those.ratio(), qPrintable(those.busyForm),
                     those.busyForm == those.emptyForm ? "" : qPrintable(" / " + those.emptyForm));
    }
    std::fprintf(stderr, "%zu of %zu commands open a form\n", opening.size(), commands.size());
    test::printFigure("command_open_growth", opening.front().second.ratio());
}
