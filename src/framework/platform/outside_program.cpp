/*
 * Runs a program in a loop of short waits, handling events or calling the caller's function
 * between them, then turns the result into a ProgramEnd.
 */
#include "framework/platform/outside_program.h"

#include "framework/values/errors.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>

namespace obrix::platform {
namespace {

// In milliseconds, so about twenty rounds a second.
constexpr int repaintInterval = 50;

} // namespace

bool isStartable(const QString& path)
{
    const QFileInfo file(path);
    return !path.trimmed().isEmpty() && file.isFile() && file.isExecutable();
}

ProgramEnd runAndWait(const OutsideProgram& program, const std::function<void()>& whileRunning)
{
    if (!isStartable(program.program))
        throw Refusal("Program " + program.program + " nelze spustit.", Refusal::Style::Stop);
    QProcess running;
    running.setProgram(program.program);
    running.setArguments(program.arguments);
    running.setWorkingDirectory(program.folder);
    running.setProcessChannelMode(QProcess::ForwardedChannels);
    running.setInputChannelMode(QProcess::ForwardedInputChannel);

    running.start();
    // Typing and clicks wait for the program's end; the windows go on being painted.
    try {
        // waitForFinished() gives false both on timeout and when nothing runs, so the state is
        // asked first; a failed start thus ends the loop.
        while (running.state() != QProcess::NotRunning && !running.waitForFinished(repaintInterval))
            if (whileRunning)
                whileRunning();
            else
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } catch (...) {
        // Waiting after the kill lets the program be gone before the caller sees the exception.
        running.kill();
        running.waitForFinished();
        throw;
    }
    // Checked before the exit status, which tells nothing of a program that never ran.
    if (running.error() == QProcess::FailedToStart)
        throw Refusal("Program " + program.program + " nelze spustit.", Refusal::Style::Stop);
    return {.normal = running.exitStatus() == QProcess::NormalExit, .exitCode = running.exitCode()};
}

} // namespace obrix::platform
