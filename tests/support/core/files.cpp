#include "support/core/files.h"

#include "framework/values/errors.h"

#include <QFileInfo>
#include <QProcess>

namespace obrix::test {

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
