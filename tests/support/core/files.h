#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace obrix::test {

/// A folder that is gone after the test, also when a program of the tests ends by an exception that nobody catches.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    QString path() const { return folder_.path(); }
    QString operator/(const QString& name) const { return folder_.filePath(name); }

    /// Creates the file with any folders above it, and gives its path.
    QString write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir folder_;
};

/// The system's temporary folder of a test alone, for the processes that it starts too: one of its own until the test
/// ends, then the one before, or none where none was set.
class SystemTempFolder : public TempFolder {
public:
    SystemTempFolder();
    ~SystemTempFolder();
    SystemTempFolder(const SystemTempFolder&) = delete;
    SystemTempFolder& operator=(const SystemTempFolder&) = delete;

private:
    std::optional<QByteArray> before_;
};

/// Throws when the file cannot be read.
QByteArray readFile(const QString& path);

/// Runs an outside judge and gives what it printed. Throws when it fails.
QString runProgram(const QString& program, const QStringList& arguments);
/// Runs a script with Debian's own interpreter, which has the judges' modules.
QString runPython(const QString& script, const QStringList& arguments = {});

} // namespace obrix::test
