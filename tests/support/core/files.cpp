#include "support/core/files.h"

#include "framework/values/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <exception>
#include <mutex>
#include <set>

namespace obrix::test {

namespace {

/// The folders of the TempFolders that exist, each with the process that made it: a child forked by a test ends on its
/// own and leaves those of its parent alone.
struct LiveFolders {
    std::mutex mutex;
    std::set<std::pair<QString, qint64>> paths;
    std::terminate_handler previous = nullptr;
};

LiveFolders& liveFolders()
{
    static LiveFolders* const live = new LiveFolders;
    return *live;
}

/// An exception that nobody catches ends the program without destructors, which would leave whole companies in the
/// system's temporary folder.
[[noreturn]] void removeLiveFoldersAndTerminate()
{
    LiveFolders& live = liveFolders();
    std::terminate_handler previous = nullptr;
    {
        const std::lock_guard lock(live.mutex);
        for (const auto& [path, process] : live.paths)
            if (process == QCoreApplication::applicationPid())
                QDir(path).removeRecursively();
        live.paths.clear();
        previous = live.previous;
    }
    if (previous)
        previous();
    std::abort();
}

} // namespace

TempFolder::TempFolder()
{
    static std::once_flag installed;
    std::call_once(installed, [] { liveFolders().previous = std::set_terminate(removeLiveFoldersAndTerminate); });
    // A folder that could not be made has no path, which would name the working folder.
    if (!folder_.isValid())
        return;
    LiveFolders& live = liveFolders();
    const std::lock_guard lock(live.mutex);
    live.paths.emplace(folder_.path(), QCoreApplication::applicationPid());
}

TempFolder::~TempFolder()
{
    LiveFolders& live = liveFolders();
    const std::lock_guard lock(live.mutex);
    live.paths.erase({folder_.path(), QCoreApplication::applicationPid()});
}

SystemTempFolder::SystemTempFolder()
    : before_(qEnvironmentVariableIsSet("TMPDIR") ? std::optional(qgetenv("TMPDIR")) : std::nullopt)
{
    qputenv("TMPDIR", QFile::encodeName(path()));
}

SystemTempFolder::~SystemTempFolder()
{
    before_ ? qputenv("TMPDIR", *before_) : qunsetenv("TMPDIR");
}

QString TempFolder::write(const QString& name, const QByteArray& content) const
{
    QFile file(*this / name);
    QDir().mkpath(QFileInfo(file).path());
    if (!file.open(QFile::WriteOnly) || file.write(content) != content.size())
        throw FileError(file.fileName(), file.errorString());
    return file.fileName();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QFile::ReadOnly))
        throw FileError(path, file.errorString());
    return file.readAll();
}

QString runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(program + " failed: " + process.errorString() + "\n" + process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString runPython(const QString& script, const QStringList& arguments)
{
    return runProgram("/usr/bin/python3", QStringList{"-X", "utf8", "-c", script} + arguments);
}

} // namespace obrix::test
