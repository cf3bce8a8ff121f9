#include "framework/platform/outside_program.h"

#include "framework/values/errors.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace obrix::platform {

bool isStartable(const QString& path)
{
    const QFileInfo file(path);
    return !path.trimmed().isEmpty() && file.isFile() && file.isExecutable();
}

ProgramEnd runAndWait(const OutsideProgram& program)
{
    if (!isStartable(program.program))
        throw Refusal("Program " + program.program + " nelze spustit.", Refusal::Style::Stop);
    QProcess running;
    running.setProgram(program.program);
    running.setArguments(program.arguments);
    running.setWorkingDirectory(program.folder);
    running.setProcessChannelMode(QProcess::ForwardedChannels);
    running.setInputChannelMode(QProcess::ForwardedInputChannel);

    QEventLoop waiting;
    bool ended = false;
    QObject::connect(&running, &QProcess::finished, &waiting, [&] {
        ended = true;
        waiting.quit();
    });
    QObject::connect(&running, &QProcess::errorOccurred, &waiting, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            ended = true;
            waiting.quit();
        }
    });
    running.start();
    if (!ended)
        // Typing and clicks wait for the program's end; painting goes on.
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    if (running.error() == QProcess::FailedToStart)
        throw Refusal("Program " + program.program + " nelze spustit.", Refusal::Style::Stop);
    return {.normal = running.exitStatus() == QProcess::NormalExit, .exitCode = running.exitCode()};
}

} // namespace obrix::platform
