/*
 * Resolves the path of a registered action against the start folder and runs a program file from
 * that same folder.
 */
#include "admin/rules/registered_programs.h"

#include "framework/platform/outside_program.h"

#include <QDir>

namespace obrix::admin {

QString programPath(const Station& station, const OstAkce& action)
{
    const QString path = action.prg.trimmed();
    // QDir leaves a path that is already absolute as it is.
    return path.isEmpty() ? QString() : QDir(station.startFolder).absoluteFilePath(QDir::fromNativeSeparators(path));
}

void runRegisteredProgram(const Station& station, const QString& program)
{
    ensure(station.store.isIdle(), "no transaction is open while an outside program runs");
    platform::runAndWait({.program = program, .folder = station.startFolder});
}

} // namespace obrix::admin
