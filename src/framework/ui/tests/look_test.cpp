/*
 * Checks the application's look against the pixels it must give. Tests that need the style or
 * palette call setUpLook() first and then read them from QApplication. Their drawn lambdas paint
 * one primitive, or a column of them, into a QImage, and the images are compared whole: with those
 * of a Fusion style made on the spot, or with those the same style gives when it has to draw a
 * part afresh. The rest measure icons, button widths and palette colours, and the last test runs
 * the test program itself as a child process.
 */
#include "framework/ui/look.h"
#include "framework/values/errors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableWidget>

namespace obrix::ui {
namespace {

// Stops at the first pixel with an alpha above 0, so it tells something only about images with an
// alpha channel: an opaque one has ink whatever its colour. An empty image has none.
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
        // The ratio of 1.0 is given so that 16 asked for means 16 pixels drawn; on a scaled screen
        // the pixmap could otherwise be larger.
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
    // An unknown name is an error, not a null icon that would leave an empty place in a form.
    EXPECT_THROW(icon("no-such-icon"), Error);
}

TEST(Look, DrawsTheGroundOfARowAsTheDesktopStyleDoes)
{
    setUpLook();
    // The factory hands the style over to the caller, so the pointer owns it for the length of the
    // test.
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create("Fusion"));
    QTableWidget list(1, 1);
    const auto drawn = [&](const QStyle& style, QStyle::State state, bool alternate, bool enabled) {
        QStyleOptionViewItem row;
        // initFrom() fills the rectangle, state and palette from the widget, so it has to come
        // before the lines that set the case under test; after them it would undo them.
        row.initFrom(&list);
        row.rect = {0, 0, 40, 12};
        row.state = state | (enabled ? QStyle::State_Enabled : QStyle::State_None);
        row.features = alternate ? QStyleOptionViewItem::Alternate : QStyleOptionViewItem::None;
        QImage image(row.rect.size(), QImage::Format_ARGB32_Premultiplied);
        // A transparent ground keeps apart the pixels that a style paints from those it leaves
        // alone, even if it paints in the colour of the list.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        style.drawPrimitive(QStyle::PE_PanelItemViewRow, &row, &painter, &list);
        return image;
    };
    // Each state is tried plain and alternate, enabled and disabled: 6 x 2 x 2 = 24 pairs of
    // pictures. The last entry combines three flags, as a selected row of a focused list has them.
    const QStyle::State states[] = {
        QStyle::State_None,      QStyle::State_Selected,
        QStyle::State_MouseOver, QStyle::State_HasFocus,
        QStyle::State_Active,    QStyle::State_Selected | QStyle::State_Active | QStyle::State_HasFocus};
    for (const QStyle::State state : states)
        for (const bool alternate : {false, true})
            for (const bool enabled : {false, true})
                EXPECT_TRUE(drawn(*QApplication::style(), state, alternate, enabled) ==
                            drawn(*desktop, state, alternate, enabled))
                    << state.toInt() << alternate << enabled;
}

// The style's frame must match Fusion's for translucent colours, moved painters and rectangles too
// small to have four separate sides.
TEST(Look, DrawsAFrameAsTheDesktopStyleDoes)
{
    setUpLook();
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create("Fusion"));
    QFrame frame;
    const auto drawn = [&](const QStyle& style, const QRect& rect, const QPalette& colours, QPoint shift,
                           QImage::Format format) {
        QStyleOptionFrame option;
        option.initFrom(&frame);
        option.rect = rect;
        option.palette = colours;
        // Larger than any case needs: the 40 x 25 rectangle moved by (3, 2) ends at 43 x 27, so a
        // stray line just right of it or below it is still seen.
        QImage image(44, 30, format);
        // The ground has a colour of its own, so that a translucent line blended wrongly, or
        // twice, gives other pixels.
        image.fill(QColor(200, 220, 240));
        QPainter painter(&image);
        // The shift moves the painter and leaves the option's rectangle alone: a style that took
        // the rectangle for a place in the image would draw at (0, 0) what belongs at (3, 2).
        painter.translate(shift);
        style.drawPrimitive(QStyle::PE_Frame, &option, &painter, &frame);
        return image;
    };
    QPalette seeThrough = QApplication::palette();
    seeThrough.setColor(QPalette::Window, QColor(80, 80, 80, 120));
    const QPalette palettes[] = {QApplication::palette(), QPalette(QColor(40, 60, 90)), seeThrough};
    // After an ordinary frame come one a single pixel high, one a single pixel wide, 2 x 2, 1 x 1
    // and one without any width. Where sides meet or overlap, the order in which they are painted
    // shows.
    const QRect rects[] = {{0, 0, 40, 25}, {3, 2, 30, 1}, {5, 5, 1, 12}, {1, 1, 2, 2}, {0, 0, 1, 1}, {2, 3, 0, 5}};
    for (const QPalette& colours : palettes)
        for (const QRect& rect : rects)
            for (const QPoint shift : {QPoint(0, 0), QPoint(3, 2)})
                for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                    EXPECT_TRUE(drawn(*QApplication::style(), rect, colours, shift, format) ==
                                drawn(*desktop, rect, colours, shift, format))
                        << colours.window().color().name(QColor::HexArgb).toStdString() << ' ' << rect.x() << ','
                        << rect.y() << ' ' << rect.width() << 'x' << rect.height() << " by " << shift.x();
}

TEST(Look, DrawsTheFrameOfTabsAsTheDesktopStyleDoes)
{
    setUpLook();
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create("Fusion"));
    QTabWidget tabs;
    const auto drawn = [&](const QStyle& style, const QRect& rect, QTabBar::Shape shape, const QPalette& colours,
                           QPoint shift, QImage::Format format) {
        QStyleOptionTabWidgetFrame option;
        option.initFrom(&tabs);
        option.rect = rect;
        option.shape = shape;
        option.palette = colours;
        // Holds the tallest case with its shift: 60 x 210 moved by (3, 2) ends at 63 x 212.
        QImage image(64, 220, format);
        image.fill(QColor(200, 220, 240));
        QPainter painter(&image);
        painter.translate(shift);
        style.drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, &tabs);
        return image;
    };
    QPalette seeThrough = QApplication::palette();
    seeThrough.setColor(QPalette::Window, QColor(80, 80, 80, 120));
    // Window and Button get different colours and different alphas, so taking one for the other
    // changes the picture.
    seeThrough.setColor(QPalette::Button, QColor(120, 40, 40, 200));
    const QPalette palettes[] = {QApplication::palette(), QPalette(QColor(40, 60, 90)), seeThrough};
    // Taller than the engine fills at once, and the smallest sizes.
    const QRect rects[] = {{0, 0, 60, 210}, {2, 3, 40, 129}, {0, 0, 20, 16}, {1, 1, 5, 6},
                           {1, 1, 6, 7},    {1, 1, 4, 5},    {0, 0, 3, 3},   {2, 2, 0, 8}};
    // 3 palettes, 8 rectangles, 3 shapes, 2 shifts and 2 formats make 288 pairs of pictures.
    for (const QPalette& colours : palettes)
        for (const QRect& rect : rects)
            for (const auto shape : {QTabBar::RoundedNorth, QTabBar::RoundedSouth, QTabBar::RoundedWest})
                for (const QPoint shift : {QPoint(0, 0), QPoint(3, 2)})
                    for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
                        EXPECT_TRUE(drawn(*QApplication::style(), rect, shape, colours, shift, format) ==
                                    drawn(*desktop, rect, shape, colours, shift, format))
                            << colours.window().color().name(QColor::HexArgb).toStdString() << ' ' << rect.x() << ','
                            << rect.y() << ' ' << rect.width() << 'x' << rect.height() << " shape " << shape << " by "
                            << shift.x();
}

// Boxes, tick boxes, options and group frames are copied where they were drawn alike before: each comes out in the
// pixels that drawing it gives, whatever was drawn before it. A dot just beside a part leaves its ground of more than
// one colour, where the part is drawn.
TEST(Look, CopiesTheSmallPartsOfAFormInThePixelsThatDrawingThemGives)
{
    setUpLook();
    const QStyle& style = *QApplication::style();
    QGroupBox titled("Sestava:"), untitled;
    QLineEdit box;
    // One part of the column. The line width has a default, so a row gives it only where it
    // differs, as the line edit with 0 does.
    struct Part {
        QStyle::PrimitiveElement element;
        QSize size;
        QStyle::State state;
        // Passed to the style beside the option. The two group frames have equal options and
        // differ in this widget alone, so only through it can a style tell a titled box from an
        // untitled one.
        const QWidget* widget;
        int lineWidth = 1;
    };
    const QStyle::State on = QStyle::State_Enabled | QStyle::State_On;
    const QStyle::State off = QStyle::State_Enabled | QStyle::State_Off;
    const QStyle::State focused = QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    const Part parts[] = {{QStyle::PE_IndicatorCheckBox, {13, 13}, off, nullptr},
                          {QStyle::PE_IndicatorCheckBox, {13, 13}, on, nullptr},
                          {QStyle::PE_IndicatorCheckBox, {13, 13}, on | focused, nullptr},
                          {QStyle::PE_IndicatorCheckBox, {16, 16}, QStyle::State_On, nullptr},
                          {QStyle::PE_IndicatorRadioButton, {13, 13}, off, nullptr},
                          {QStyle::PE_IndicatorRadioButton, {13, 13}, on, nullptr},
                          {QStyle::PE_IndicatorRadioButton, {13, 13}, on | QStyle::State_Sunken, nullptr},
                          {QStyle::PE_PanelLineEdit, {80, 22}, QStyle::State_Enabled, &box},
                          {QStyle::PE_PanelLineEdit, {80, 22}, QStyle::State_Enabled | QStyle::State_HasFocus, &box},
                          {QStyle::PE_PanelLineEdit, {80, 22}, QStyle::State_Enabled, &box, 0},
                          {QStyle::PE_PanelLineEdit, {80, 22}, QStyle::State_None, &box},
                          {QStyle::PE_FrameGroupBox, {120, 60}, QStyle::State_Enabled, &titled},
                          {QStyle::PE_FrameGroupBox, {120, 60}, QStyle::State_Enabled, &untitled}};
    const QPalette palettes[] = {QApplication::palette(), QPalette(QColor(40, 60, 90))};
    // Draws the parts one below another. With dotted set, a red pixel goes near each part before
    // it is drawn and is painted over at the end, so it can affect how a part is drawn but does
    // not itself show in the result.
    const auto drawn = [&](QImage::Format format, const QPalette& colours, const QColor& ground, QPoint shift,
                           bool dotted) {
        QImage image(140, 420, format);
        image.fill(ground);
        std::vector<QPoint> dots;
        {
            // The painter lives in a block of its own so that it has finished before the dots are
            // painted over and the image is returned.
            QPainter painter(&image);
            painter.translate(shift);
            int y = 0;
            for (const Part& part : parts) {
                QStyleOptionFrame option;
                option.initFrom(&box);
                option.palette = colours;
                option.state = part.state;
                option.rect = QRect(QPoint(6, y + 6), part.size);
                option.lineWidth = part.lineWidth;
                if (dotted) {
                    // setPixelColor() knows nothing of the painter's shift, so it is added here.
                    // The first part, at (6, 6) and shifted by (3, 2), is drawn at (9, 8) and its
                    // dot lies at (7, 6).
                    dots.push_back(option.rect.topLeft() + shift - QPoint(2, 2));
                    image.setPixelColor(dots.back(), Qt::red);
                }
                style.drawPrimitive(part.element, &option, &painter, part.widget);
                // The gap of 12 keeps a dot clear of the part above: the first part covers rows 6
                // to 18, the second starts at row 31 and its dot is in row 29.
                y += part.size.height() + 12;
            }
        }
        // Without dots the list is empty and nothing is painted over.
        for (const QPoint dot : dots)
            image.setPixelColor(dot, ground);
        return image;
    };
    // The same parts come back on another palette, ground, shift and format, so a copy kept for
    // one case and used in another would show as a difference.
    for (const QPalette& colours : palettes)
        for (const QColor& ground : {colours.window().color(), QColor(255, 255, 255)})
            for (const QPoint shift : {QPoint(0, 0), QPoint(3, 2)})
                for (const auto format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
                    const QImage expected = drawn(format, colours, ground, shift, true);
                    // The first time each look is drawn and kept; the second it is copied.
                    for (const int time : {1, 2})
                        EXPECT_TRUE(drawn(format, colours, ground, shift, false) == expected)
                            << colours.window().color().name().toStdString() << " on " << ground.name().toStdString()
                            << " by " << shift.x() << " format " << format << " time " << time;
                }
}

// A part takes the colours of its palette's current group, which a list's cell sets apart from its state: a tick box
// or a box drawn in one group is not copied where another is drawn.
TEST(Look, CopiesAPartOnlyInTheGroupOfColoursItWasDrawnIn)
{
    setUpLook();
    const QStyle& style = *QApplication::style();
    QLineEdit box;
    const auto drawn = [&](QStyle::PrimitiveElement element, QSize size, QPalette::ColorGroup group, bool dotted) {
        QImage image(100, 40, QImage::Format_RGB32);
        const QColor ground(255, 255, 255);
        image.fill(ground);
        QStyleOptionFrame option;
        option.initFrom(&box);
        option.palette = QApplication::palette();
        option.palette.setCurrentColorGroup(group);
        // The state is the same for every group and never has State_Enabled, not even with the
        // Active colours. Only the palette's group tells the cases apart, so a style that keeps
        // its pictures by state alone fails here.
        option.state = QStyle::State_On;
        option.rect = QRect(QPoint(6, 6), size);
        option.lineWidth = 1;
        const QPoint dot = option.rect.topLeft() - QPoint(2, 2);
        if (dotted)
            image.setPixelColor(dot, Qt::red);
        {
            QPainter painter(&image);
            style.drawPrimitive(element, &option, &painter, element == QStyle::PE_PanelLineEdit ? &box : nullptr);
        }
        // Done with and without the dot, so this pixel is equal in both pictures and only the part
        // itself is compared.
        image.setPixelColor(dot, ground);
        return image;
    };
    for (const auto& [element, size] : {std::pair{QStyle::PE_IndicatorCheckBox, QSize(13, 13)},
                                        std::pair{QStyle::PE_IndicatorRadioButton, QSize(13, 13)},
                                        std::pair{QStyle::PE_PanelLineEdit, QSize(80, 22)}})
        for (const auto group : {QPalette::Active, QPalette::Disabled, QPalette::Inactive, QPalette::Disabled})
            EXPECT_TRUE(drawn(element, size, group, false) == drawn(element, size, group, true))
                << "part " << element << " group " << group;
}

// A long caption keeps some room from the frame, with or without a picture; a short one is as wide as the style makes
// it.
TEST(Look, LeavesRoomAroundTheWordsOfAButton)
{
    setUpLook();
    const std::unique_ptr<QStyle> desktop(QStyleFactory::create("Fusion"));
    for (const bool pictured : {false, true}) {
        QPushButton button("Tisk příkazů k úhradě");
        if (pictured)
            button.setIcon(icon("printer"));
        // The width of the words, and with a picture its width and 4 pixels between them. Words of
        // 130 pixels with a picture of 16 make 150, so the button must be at least 170 wide, with
        // 10 on either side.
        const int contents =
            button.fontMetrics().horizontalAdvance(button.text()) + (pictured ? button.iconSize().width() + 4 : 0);
        EXPECT_GE(button.sizeHint().width(), contents + 2 * 10) << pictured;
    }
    QPushButton shortOne("OK");
    // Read before the style is changed, as sizeHint() asks whatever style the button has at that
    // moment.
    const int width = shortOne.sizeHint().width();
    // setStyle() does not take the style over. It is declared before the button and so outlives
    // it.
    shortOne.setStyle(desktop.get());
    EXPECT_EQ(width, shortOne.sizeHint().width());
}

TEST(Look, GivesEveryWidgetTheApplicationsColoursAsTheyAre)
{
    setUpLook();
    const QPalette colours = QApplication::palette();
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        EXPECT_EQ(colours.color(QPalette::Disabled, role), QColor(140, 140, 140)) << role;
    EXPECT_GE(colours.window().color().lightness(), 128);
    // The style keeps what it has drawn by the palette's key: a widget with a copy of its own is drawn anew.
    QWidget window;
    // Declared after their parent, so they are destroyed first and leave its list of children; the
    // window then has nothing to delete a second time.
    const QPushButton first("A", &window), second("B", &window);
    EXPECT_EQ(first.palette().cacheKey(), colours.cacheKey());
    EXPECT_EQ(second.palette().cacheKey(), colours.cacheKey());
}

// Pictures are taken on a screen that a test program describes in a file of its own, which it leaves nowhere.
TEST(Pictures, LeaveNoScreenFileBehind)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("OBRIX_SHOTS", QDir::temp().filePath("obrix-shots-unused"));
    // Taken out so that a value set for this run is not handed on to the child.
    environment.remove("OBRIX_TEST_PLATFORM");
    QProcess program;
    program.setProcessEnvironment(environment);
    // The filter matches no test, so the child only starts up and ends, with exit code 0. Without
    // it the child would run this test too and start a further child.
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=NoTestAtAll"});
    ASSERT_TRUE(program.waitForStarted());
    // Has to be asked while the child runs, as QProcess gives 0 once it has ended. The name of the
    // screen file is made from this number.
    const qint64 pid = program.processId();
    ASSERT_TRUE(program.waitForFinished(60'000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(QDir::temp().filePath(QString("obrix-screen-%1.json").arg(pid))));
}

} // namespace
} // namespace obrix::ui
