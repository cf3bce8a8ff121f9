#include "framework/ui/look.h"
#include "framework/values/errors.h"

#include <gtest/gtest.h>

#include <QImage>

namespace obrix::ui {
namespace {

bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

TEST(Icons, AreDrawnAtEachSizeAskedForAndGreyedWhenDisabled)
{
    const QIcon printer = icon("printer");
    ASSERT_FALSE(printer.isNull());
    for (const int size : {16, 24, 64}) {
        const QImage drawn = printer.pixmap(QSize(size, size), 1.0).toImage();
        EXPECT_EQ(drawn.size(), QSize(size, size));
        EXPECT_TRUE(hasInk(drawn)) << size;
    }
    const QImage normal = printer.pixmap(QSize(16, 16), 1.0).toImage();
    const QImage disabled = printer.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    EXPECT_TRUE(hasInk(disabled));
    EXPECT_NE(normal, disabled);
    // Another colour is another picture.
    EXPECT_NE(icon("printer", Qt::red).pixmap(QSize(16, 16), 1.0).toImage(), normal);
    EXPECT_THROW(icon("no-such-icon"), Error);
}

} // namespace
} // namespace obrix::ui
