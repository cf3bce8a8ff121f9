#include "support/books/company.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <stdexcept>

namespace obrix::test {
namespace {

[[noreturn]] void fail()
{
    throw std::runtime_error("nobody catches it");
}

/// A company of the tests lies in the system's temporary folder; a test program that an exception ends must not leave
/// it there, as it must not when it ends as usual.
TEST(ScratchFolders, GoAlsoWhenAnExceptionThatNobodyCatchesEndsTheProgram)
{
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const auto endByException = []() noexcept {
        const Company company;
        company.startFolder.write("CIS/zkouska.txt", "x");
        fail();
    };
    EXPECT_DEATH(
        {
            qputenv("TMPDIR", QFile::encodeName(scratch.path()));
            endByException();
        },
        "nobody catches it");
    EXPECT_THAT(QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), testing::IsEmpty());
}

/// A folder that could not be made has no path, and an empty path names the working folder: nothing of it goes.
TEST(ScratchFolders, AFolderThatCouldNotBeMadeTakesNothingWithItWhenAnExceptionEndsTheProgram)
{
    const QTemporaryDir working;
    ASSERT_TRUE(working.isValid());
    const QString kept = working.filePath("zustane.txt");
    QFile file(kept);
    ASSERT_TRUE(file.open(QFile::WriteOnly));
    file.close();
    const auto endByException = []() noexcept {
        const TempFolder unmade;
        fail();
    };
    EXPECT_DEATH(
        {
            QDir::setCurrent(working.path());
            // No folder can be made in a file.
            qputenv("TMPDIR", QFile::encodeName(kept));
            endByException();
        },
        "nobody catches it");
    EXPECT_TRUE(QFileInfo::exists(kept));
}

} // namespace
} // namespace obrix::test
