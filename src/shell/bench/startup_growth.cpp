// The start of the program up to its main form, in the books of a busy year against those of an empty company.
#include "shell/commands.h"
#include "shell/program.h"
#include "support/books/busy_year.h"
#include "support/core/measure.h"
#include "support/ui/user.h"

#include <QApplication>

using namespace obrix;

namespace {

constexpr int rounds = 21;

/// An installation whose user starts the program, logs in and leaves again.
class Start : public test::Company {
public:
    explicit Start(bool busy)
    {
        if (busy)
            test::writeBusyYear(books, size_);
        else
            size_ = {.journalLines = 0, .invoices = 0, .partners = 0};
    }

    /// From the start of the program to its main form.
    double secondsToMainForm()
    {
        test::User user(*this);
        const double seconds = test::secondsOf([&] {
            user.start([this] { shell::runProgram(station, shell::Switch(QString()), commands_); });
            user.type("\n").enter("Správce").type("\n").ok("Nenašel jsem soubor CESTY. Spuštěna monoverze");
            ensure(user.sees("Firma: Zkušební s.r.o."), "the main form shows the company");
        });
        user.closeWindow().type("\n").finish();
        ensure(books.hlaknif.count() == size_.journalLines && books.faktury.count() == size_.invoices,
               "the journal and the invoices stay whole");
        return seconds;
    }

private:
    test::BusyYearSize size_;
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
    std::fprintf(stderr, "to the main form: %.1f ms busy, %.1f ms empty\n", fullSeconds * 1e3, emptySeconds * 1e3);
    test::printFigure("startup_growth", fullSeconds / emptySeconds);
}
