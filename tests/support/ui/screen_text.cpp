/*
 * Turns widgets into the text a user would see, names the files of saved pictures, and checks
 * drawing by pixels or in a second run of the test program. valueIn() is the base for reading:
 * textsIn() applies it to every visible widget of a window, with check boxes giving their caption
 * instead of their state. failuresOnAScaledScreen() starts this same program again with a scale
 * factor in its environment, and that variable also keeps the second run from starting a third.
 */
#include "support/ui/screen_text.h"

#include "framework/values/text.h"
#include "support/core/files.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>

namespace obrix::test {

// For comparing captions: "&Popis:" becomes "Popis". Every ampersand goes, a doubled one too, and
// one closing colon at most.
QString bare(const QString& caption)
{
    QString text = caption.trimmed().remove('&');
    return (text.endsWith(':') ? text.chopped(1) : text).trimmed();
}

QString withoutAccessKey(const QString& caption)
{
    QString text;
    // An ampersand is skipped and the character after it taken as it is, so "A && &B" gives "A &
    // B". A lone one at the end is dropped.
    for (qsizetype i = 0; i < caption.size(); ++i)
        if (caption[i] != '&' || (++i < caption.size()))
            text += caption[i];
    return text;
}

// The order of the tests matters: a check box is also an abstract button and has to be caught
// before the buttons are.
QString valueIn(const QWidget& box)
{
    // An empty masked edit still returns its separators, ".." for a date mask with two dots, so up
    // to two characters under a mask count as empty.
    if (const auto* edit = qobject_cast<const QLineEdit*>(&box))
        return edit->inputMask().isEmpty() || edit->text().size() > 2 ? edit->text() : QString();
    if (qobject_cast<const QAbstractSpinBox*>(&box))
        return valueIn(*box.findChild<QLineEdit*>());
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(&box))
        return memo->toPlainText();
    if (const auto* check = qobject_cast<const QCheckBox*>(&box))
        return check->isChecked() ? "ANO" : "NE";
    if (const auto* list = qobject_cast<const QComboBox*>(&box))
        return list->currentText();
    if (const auto* list = qobject_cast<const QListView*>(&box))
        return list->currentIndex().data().toString();
    if (const auto* label = qobject_cast<const QLabel*>(&box))
        return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&box))
        return withoutAccessKey(button->text()).trimmed();
    if (const auto* group = qobject_cast<const QGroupBox*>(&box))
        return group->title();
    // Only direct children count here, unlike in entriesIn(). A group box has already answered
    // with its title.
    for (const auto* option : box.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (option->isChecked())
            return option->text();
    return {};
}

QStringList entriesIn(const QWidget& box)
{
    QStringList entries;
    const auto* dropDown = qobject_cast<const QComboBox*>(&box);
    // A combo box is read through the view of its drop-down list. For other widgets than these two
    // the view is null and only radio buttons are listed.
    if (const QAbstractItemView* view = dropDown ? dropDown->view() : qobject_cast<const QListView*>(&box))
        for (int row = 0; row < view->model()->rowCount(); ++row)
            entries << view->model()->index(row, 0).data().toString();
    for (const auto* option : box.findChildren<QRadioButton*>())
        entries << option->text();
    return entries;
}

QStringList textsIn(const QWidget& window)
{
    QStringList texts;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        const auto* check = qobject_cast<const QCheckBox*>(widget);
        // A dialog owned by the window is among its children too, but it is a window of its own,
        // so its widgets are left out.
        if (widget->isVisible() && widget->window() == &window)
            texts << (check ? withoutAccessKey(check->text()) : valueIn(*widget));
    }
    texts.removeAll(QString());
    return texts;
}

QString shotPath(int number, const QString& name)
{
    const QString folder = qEnvironmentVariable("OBRIX_SHOTS");
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    if (folder.isEmpty() || !test)
        return {};
    const QString file = QString("%1.%2-%3-%4").arg(test->test_suite_name(), test->name(), zeroFilled(number, 2), name);
    QDir().mkpath(folder);
    // Each run of other characters becomes one underscore: a name "A / B" ends as "A_B", and its
    // slash cannot lead into another folder.
    return folder + '/' + withoutDiacritics(file).replace(QRegularExpression("[^\\w.-]+"), "_");
}

QStringList edgesWithoutLine(QWidget& window, const QWidget& framed)
{
    // Where the pixels of a line fall depends on where the frame stands in the window, so the whole window is drawn.
    const QImage shown = window.grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    const QRectF place(framed.mapTo(&window, QPoint()), framed.size());
    // The grabbed image counts device pixels, so the frame's place is scaled and rounded outwards.
    // At 1.25 a frame from 10 to 111 covers 12.5 to 138.75, which becomes pixels 12 to 138.
    const QImage frame = shown.copy(
        QRect(QPoint(int(std::floor(place.left() * scale)), int(std::floor(place.top() * scale))),
              QPoint(int(std::ceil(place.right() * scale)) - 1, int(std::ceil(place.bottom() * scale)) - 1)));
    // The band is how many pixel rows inwards from an edge are searched, to allow for rounding: 2
    // at scale 1, 3 at 1.25.
    const int ground = qGray(window.palette().color(QPalette::Window).rgb()), band = int(std::ceil(scale)) + 1;
    const auto isLine = [&](bool across, int at) {
        const int length = across ? frame.width() : frame.height();
        int dark = 0;
        // A pixel is dark when it is more than 20 grey levels below the window's ground. Nine
        // tenths of the length suffice, so 90 of 100 pixels make a line and small gaps do not
        // matter.
        for (int along = 0; along < length; ++along)
            dark += qGray(across ? frame.pixel(along, at) : frame.pixel(at, along)) < ground - 20;
        return dark >= length * 9 / 10;
    };
    QStringList missing;
    // Missing edges are listed in the order top, bottom, left, right.
    for (const bool across : {true, false})
        for (const bool far : {false, true}) {
            const int size = across ? frame.height() : frame.width();
            bool found = false;
            for (int step = 0; step < band && !found; ++step)
                found = isLine(across, far ? size - 1 - step : step);
            if (!found)
                missing << (across ? (far ? "bottom" : "top") : (far ? "right" : "left"));
        }
    return missing;
}

QString failuresOnAScaledScreen(const QString& filter, bool pictures)
{
    // Set in the run started below, which therefore returns at once. A program started under a
    // scale factor does not start another run either.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return {};
    const TempFolder shots;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", "1.25");
    if (pictures)
        environment.insert("OBRIX_SHOTS", shots.path());
    environment.remove("OBRIX_TEST_PLATFORM");
    QProcess program;
    program.setProcessEnvironment(environment);
    // Both output streams come back as one, so the returned text holds whatever the run wrote to
    // either.
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=" + filter});
    // The run has ten minutes to finish.
    if (!program.waitForStarted() || !program.waitForFinished(600'000))
        return "the tests did not run to their end";
    // The exit code means something only after a normal exit, so a crash counts as a failure
    // whatever the code.
    if (program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0)
        return {};
    return QString::fromUtf8(program.readAll());
}

} // namespace obrix::test
