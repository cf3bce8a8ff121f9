/*
 * Runs small shell scripts through runAndWait and compares what they noted with what was passed.
 * The script writes noted.txt into its working folder, and the test reads it from there, so a
 * wrong folder shows up as well as a wrong argument. The second test covers a nonzero exit code
 * and paths that cannot be started.
 */
#include "framework/platform/outside_program.h"
#include "framework/values/errors.h"
#include "support/core/files.h"

#include <QFile>
#include <QFileInfo>
#include <gmock/gmock.h>

namespace obrix::platform {
namespace {

/// A script that notes its arguments, one to a line, and the folder it runs in, and ends with `exitCode`.
QString noting(const QString& folder, int exitCode)
{
    // The space in the name shows that the program's path is not split either.
    const QString path = folder + "/noting program";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; pwd; } > noted.txt\nexit " +
               QByteArray::number(exitCode) + "\n");
    // The script must be written out and closed before it is run, since Linux refuses to execute a
    // file that is open for writing.
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
}

QStringList notedIn(const QString& folder)
{
    QFile file(folder + "/noted.txt");
    file.open(QIODevice::ReadOnly);
    // Trimming drops the final newline, which would otherwise yield an empty last element.
    return QString::fromUtf8(file.readAll()).trimmed().split('\n');
}

TEST(OutsideProgram, GetsItsArgumentsAsTheyStandInItsFolder)
{
    const test::TempFolder folder;
    const QString program = noting(folder.path(), 0);
    const ProgramEnd end =
        runAndWait({.program = program, .arguments = {"a b;touch x", "$HOME"}, .folder = folder.path()});
    EXPECT_TRUE(end.succeeded());
    EXPECT_THAT(notedIn(folder.path()),
                testing::ElementsAre("2", "a b;touch x", "$HOME", QFileInfo(folder.path()).canonicalFilePath()));
    // Had a shell read the first argument, its "touch x" would have created this file.
    EXPECT_FALSE(QFile::exists(folder.path() + "/x"));
}

TEST(OutsideProgram, TellsAFailureAndRefusesWhatCannotStart)
{
    const test::TempFolder folder;
    EXPECT_FALSE(runAndWait({.program = noting(folder.path(), 3), .folder = folder.path()}).succeeded());

    const QString text = folder.path() + "/popis.txt";
    QFile(text).open(QIODevice::WriteOnly);
    // A file without execute permission, a path that does not exist, and a folder.
    for (const QString& path : {text, folder.path() + "/chybí", folder.path()}) {
        EXPECT_FALSE(isStartable(path));
        try {
            runAndWait({.program = path, .folder = folder.path()});
            ADD_FAILURE() << qPrintable(path);
        } catch (const Refusal& refusal) {
            EXPECT_EQ(refusal.text(), "Program " + path + " nelze spustit.");
        }
    }
}

} // namespace
} // namespace obrix::platform
