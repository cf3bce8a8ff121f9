/*
 * Checks the two helpers behind print layouts for other languages: one judges a layout's suffix,
 * the other finds or makes the layout file in a folder.
 */
#include "issuing/forms/foreign_layouts.h"
#include "support/core/files.h"

#include <gtest/gtest.h>

namespace obrix::issuing {

namespace {

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

TEST(ForeignLayouts, ASuffixTakesLettersAndDigitsOnly)
{
    for (const char* good : {"EN", "D1", "", " "})
        EXPECT_FALSE(layoutSuffixFault(good)) << good;
    for (const char* bad : {"E/", "..", "a\\", "E."})
        EXPECT_EQ(layoutSuffixFault(bad), "Označení sestavy smí obsahovat jen písmena a číslice.") << bad;
}

TEST(ForeignLayouts, AMissingLayoutIsMadeFromTheUsersTemplateOrElseExtendsTheStandardOne)
{
    const test::TempFolder folder;
    // The order matters: this call runs while the folder holds no faktc.yaml, so the new file can
    // only extend tifaktc.
    const QString made = makeForeignLayout({folder.path()}, folder.path(), "FAKTCEN");
    EXPECT_TRUE(textOf(made).contains("extends: tifaktc"));

    QFile own(folder.path() + "/faktc.yaml");
    // Closing flushes the text to the disk, so that the next call finds a complete template to
    // copy.
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("extends: tifaktc\nwords:\n  Celkem: Total\n");
    own.close();
    const QString copied = makeForeignLayout({folder.path()}, folder.path(), "FAKTCDE");
    EXPECT_TRUE(textOf(copied).contains("Total"));
    EXPECT_EQ(makeForeignLayout({folder.path()}, folder.path(), "FAKTCEN"), made);
}

} // namespace

} // namespace obrix::issuing
