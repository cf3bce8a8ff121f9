#include "framework/platform/lock_file.h"
#include "support/core/files.h"

#include <QFile>
#include <gmock/gmock.h>

namespace obrix::platform {
namespace {

// A holder that removes its lock file when done leaves whoever waited on that file holding a lock on nothing: only
// the file at the path counts.
TEST(LockFile, KnowsWhenItsFileIsNoLongerTheOneAtThePath)
{
    const test::TempFolder folder;
    const QString path = folder / "A.LCK";
    LockFile holder(path), waiting(path);
    ASSERT_TRUE(holder.tryLock({0}, LockFile::Mode::Exclusive));
    EXPECT_FALSE(waiting.tryLock({0}, LockFile::Mode::Exclusive));
    EXPECT_TRUE(waiting.isAtItsPath());

    QFile::remove(path);
    holder.unlock({0});
    EXPECT_TRUE(waiting.tryLock({0}, LockFile::Mode::Exclusive));
    EXPECT_FALSE(waiting.isAtItsPath());
    const LockFile next(path);
    EXPECT_TRUE(next.isAtItsPath());
}

} // namespace
} // namespace obrix::platform
