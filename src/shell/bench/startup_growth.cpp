#include "framework/values/unique_names.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "support/core/measure.h"
#include "support/ui/user.h"

#include <QApplication>

using namespace obrix;

namespace {

constexpr int lines = 1'000'000;
constexpr int rounds = 21;

/// A year of cash documents, each posted to the journal with two lines.
void fillJournal(Books& books)
{
    books.transaction([&] {
        for (int document = 0; document < lines / 2; ++document) {
            const QDate day = QDate(2012, 1, 1).addDays(document * 365LL / (lines / 2));
            Hlaknif line{.dat = day,
                         .obdobi = obdobi(day),
                         .ucet = 21100,
                         .md = Decimal::fromScaled(100 + document % 9000, 2),
                         .dtyp = "PP",
                         .ddruh = "P1",
                         .dobdobi = obdobi(day),
                         .dintcis = document,
                         .did = "P" + uniqueName()};
            books.hlaknif.append(line);
            line.ucet = 60200;
            std::swap(line.md, line.dal);
            books.hlaknif.append(line);
        }
    });
}

/// An installation whose user starts the program, logs in and leaves again.
class Start : public test::Company {
public:
    explicit Start(bool withJournal) : journalLines_(withJournal ? lines : 0)
    {
        if (withJournal)
            fillJournal(books);
    }

    /// From the start of the program to its main form.
    double secondsToMainForm()
    {
        test::User user(*this);
        const double seconds = test::secondsOf([&] {
            user.start([this] { shell::runProgram(station, shell::Switch(QString()), commands_); });
            user.type("\n").enter("Správce").type("\n\n").ok("Nenašel jsem soubor CESTY. Spuštěna monoverze");
            ensure(user.sees("Firma: Zkušební s.r.o."), "the main form shows the company");
        });
        user.closeWindow().type("\n").finish();
        ensure(books.hlaknif.count() == journalLines_, "the journal stays whole");
        return seconds;
    }

private:
    const int journalLines_;
    Commands commands_ = shell::allCommands();
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    Start empty(false), full(true);
    // Taken in turns, each first as often as the other, so that the other work of the machine weighs on both alike.
    double emptySeconds = INFINITY, fullSeconds = INFINITY;
    for (int round = 0; round < rounds; ++round) {
        const auto take = [](Start& start, double& best) { best = std::min(best, start.secondsToMainForm()); };
        if (round % 2 == 0) {
            take(empty, emptySeconds);
            take(full, fullSeconds);
        } else {
            take(full, fullSeconds);
            take(empty, emptySeconds);
        }
    }
    test::printFigure("startup_growth", fullSeconds / emptySeconds);
}
