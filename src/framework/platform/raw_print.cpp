/*
 * Pipes the bytes to lp and turns a failed run or a nonzero exit code into an Error.
 */
#include "framework/platform/raw_print.h"

#include "framework/values/errors.h"

#include <QProcess>

namespace obrix::platform {

void printRaw(const QString& printer, const QByteArray& bytes)
{
    QStringList arguments{"-o", "raw"};
    if (!printer.isEmpty())
        arguments << "-d" << printer;

    QProcess lp;
    lp.start("lp", arguments);
    lp.write(bytes);
    // Without a file argument lp reads its input to the end, so it would wait until this is
    // closed.
    lp.closeWriteChannel();
    if (!lp.waitForFinished() || lp.exitStatus() != QProcess::NormalExit)
        throw Error("Tiskárna není připravena: tiskový program lp nelze spustit.");
    if (lp.exitCode() != 0)
        throw Error("Tiskárna není připravena: " + QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
}

} // namespace obrix::platform
