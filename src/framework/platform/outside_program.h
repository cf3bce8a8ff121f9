#pragma once

#include <QStringList>
#include <functional>

// Starting another program of the user's and waiting for its end. Nothing goes through a shell: the program gets
// exactly the arguments given, so no text of a setting can become a command.
namespace obrix::platform {

struct OutsideProgram {
    /// An absolute path.
    QString program;
    QStringList arguments;
    /// The working folder of the program.
    QString folder;
};

struct ProgramEnd {
    /// The program ended by itself rather than by a crash or a signal.
    bool normal = false;
    int exitCode = 0;

    bool succeeded() const { return normal && exitCode == 0; }
};

/// Whether the path names a file that this station may start.
bool isStartable(const QString& path);

/// Starts the program and waits for its end. Events go on being handled meanwhile, so the windows repaint; the caller
/// takes care that none of them starts anything. Throws a Refusal that names the program when it cannot be started.
///
/// With `whileRunning` the caller handles the events instead, as often as the windows repaint; whatever it throws
/// ends the program and goes on to the caller, which is how a window with a cancel button stops it.
ProgramEnd runAndWait(const OutsideProgram& program, const std::function<void()>& whileRunning = {});

} // namespace obrix::platform
