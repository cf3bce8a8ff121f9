#include "ledger/forms/outside_program.h"

#include "framework/ui/messages.h"

#include <QFileInfo>
#include <QProcess>

namespace obrix::ledger {

int runOutsideProgram(Books& books, const QString& program, const QStringList& arguments, const QString& folder)
{
    ui::ensureIdle(books);
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted())
        throw Refusal("Program " + QFileInfo(program).fileName() + " nelze spustit. Import nebyl proveden");

    ui::ProgressWindow window(books, "Program " + QFileInfo(program).fileName() + " pracuje", true);
    try {
        while (!process.waitForFinished(50))
            window.report(0, 0);
    } catch (...) {
        process.kill();
        process.waitForFinished();
        throw;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace obrix::ledger
