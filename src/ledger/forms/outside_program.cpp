/*
 * Starts a program and waits for it behind a progress window, after making sure that the books are
 * idle and that the program can be started.
 */
#include "ledger/forms/outside_program.h"

#include "framework/platform/outside_program.h"
#include "framework/ui/messages.h"

#include <QFileInfo>

namespace obrix::ledger {

int runOutsideProgram(Books& books, const QString& program, const QStringList& arguments, const QString& folder)
{
    ui::ensureIdle(books);
    const QString name = QFileInfo(program).fileName();
    if (!platform::isStartable(program))
        throw Refusal("Program " + name + " nelze spustit. Import nebyl proveden");
    ui::ProgressWindow window(books, "Program " + name + " pracuje", true);
    const platform::ProgramEnd end = platform::runAndWait(
        {.program = program, .arguments = arguments, .folder = folder}, [&] { window.report(0, 0); });
    // An abnormal end gives -1, since there is then no exit code to rely on.
    return end.normal ? end.exitCode : -1;
}

} // namespace obrix::ledger
