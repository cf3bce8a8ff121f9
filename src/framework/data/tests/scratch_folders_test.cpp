#include "support/books/company.h"

#include <QDir>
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

} // namespace
} // namespace obrix::test
