#include "framework/values/unique_names.h"
#include "shell/commands.h"
#include "shell/program.h"
#include "support/core/measure.h"
#include "support/ui/user.h"

#include <QApplication>

using namespace obrix;

namespace {

constexpr int lines = 1'000'000;
constexpr int rounds = 5;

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

    /// From the start of the program to its main form, the best of several starts.
    double secondsToMainForm()
    {
        double best = INFINITY;
        for (int round = 0; round < rounds; ++round) {
            best = std::min(
                best, test::secondsOf([&] {
                    user_.start([this] { shell::runProgram(station, shell::Switch(QString()), commands_); });
                    user_.type("\n").enter("Správce").type("\n\n").ok("Nenašel jsem soubor CESTY. Spuštěna monoverze");
                    ensure(user_.sees("Firma: Zkušební s.r.o."), "the main form shows the company");
                }));
            user_.closeWindow().type("\n").finish();
        }
        ensure(books.hlaknif.count() == journalLines_, "the journal stays whole");
        return best;
    }

private:
    const int journalLines_;
    test::User user_{*this};
    Commands commands_ = shell::allCommands();
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const double empty = Start(false).secondsToMainForm();
    const double full = Start(true).secondsToMainForm();
    test::printFigure("startup_growth", full / empty);
}
