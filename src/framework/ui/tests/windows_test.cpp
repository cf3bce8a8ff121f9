#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "framework/ui/news.h"
#include "framework/ui/news.table.h"
#include "support/ui/screen_text.h"
#include "support/ui/user.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QThread>
#include <QWindow>

namespace obrix::ui {
namespace {

using Windows = test::FormTest;

TEST_F(Windows, AQuestionIsAnsweredFromTheKeyboard)
{
    const struct {
        bool defaultYes;
        Qt::Key key;
        bool answer;
    } cases[] = {{false, Qt::Key_Return, false},
                 {true, Qt::Key_Return, true},
                 {true, Qt::Key_Escape, false},
                 {false, Qt::Key_A, true},
                 {true, Qt::Key_N, false}};
    for (const auto& each : cases) {
        std::optional<bool> answer;
        user.start([&] { answer = jistota(books, "<b>Opravdu#ano ?", each.defaultYes); });
        EXPECT_EQ(user.message(), "<b>Opravdu#ano ?");
        user.act([&] {
            QKeyEvent key(QEvent::KeyPress, each.key, Qt::NoModifier);
            QApplication::sendEvent(user.window().focusWidget(), &key);
        });
        // A letter presses its button with a short animation.
        for (int wait = 0; !user.isDone() && wait < 200; ++wait)
            user.act([] { QThread::msleep(5); });
        EXPECT_EQ(answer, each.answer) << each.key;
    }
}

TEST_F(Windows, AKeyPressedBeforeABoxAppearedDoesNotAnswerIt)
{
    // The Enter waits in the queue while the program is still busy, and would reach whatever has the focus next.
    const auto typeAhead = [] {
        QMetaObject::invokeMethod(
            qApp,
            [] {
                QWidget* front = QApplication::activeModalWidget();
                QWidget* target = front && front->focusWidget() ? front->focusWidget() : front;
                for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, "\r");
                    if (target)
                        QApplication::sendEvent(target, &key);
                }
            },
            Qt::QueuedConnection);
    };
    std::optional<bool> answer;
    user.start([&] {
        typeAhead();
        answer = jistota(books, "Opravdu ?", true);
        typeAhead();
        oznam(books, "Hotovo.");
    });
    user.no("Opravdu ?").ok("Hotovo.").finish();
    EXPECT_EQ(answer, false);
}

TEST_F(Windows, AQuestionTallerThanTheScreenScrollsItsTextAndKeepsItsButtonsOnIt)
{
    // Short lines, each kept whole beside the scroll bar, and lines so long that the box is as wide as the screen lets
    // it be: they break, and its scroll bar stays in it.
    for (const QString& line : {QString("Doklad 0123 pokladny P1 nemá vyplněný protiúčet"), QString(400, 'x')}) {
        const QString text = QStringList(300, line).join('\n') + "\n\nObnovit data ?";
        std::optional<bool> answer;
        user.start([&] { answer = jistota(books, text, true); });
        EXPECT_EQ(user.message(), text);
        const QWidget& box = user.window();
        EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry())) << box.height();
        const auto* view = box.findChild<QPlainTextEdit*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->toPlainText(), text);
        EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
        int broken = 0;
        for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
            broken += block.layout()->lineCount() > 1;
        EXPECT_EQ(broken > 0, line.size() == 400) << broken;
        EXPECT_TRUE(box.rect().contains(view->geometry())) << view->geometry().right() << " " << box.width();
        EXPECT_TRUE(box.rect().contains(box.findChild<QPushButton*>()->geometry()));
        user.no("Obnovit data ?").finish();
        EXPECT_EQ(answer, false);
    }

    // A short one stays as it was.
    user.start([&] { oznam(books, "Hotovo."); });
    EXPECT_EQ(user.window().findChild<QPlainTextEdit*>(), nullptr);
    user.ok("Hotovo.").finish();
}

// Past half the screen a box would break its text, and a question would put its last words on a line of their own. A
// text too long for the room is still broken, and the box stays on the screen.
TEST_F(Windows, EachLineThatHasTheRoomStaysOnOneLine)
{
    const QString question = "Zaloha ze dne 15.03.2012 / 10:00:00. Obsahuje 3 disket. Obnovit data? Obnovit data?";
    // A refusal under a heading of its own keeps its file and record on the line of what is wrong with them.
    const QString refusal = "Import se nezdařil.\nSoubor /data/pokladna/vendix/DATA_KAS.DBF, věta 2: pole DATUM má "
                            "nepřípustnou hodnotu.";
    // The scaled screen leaves less room than two thirds of its width: there the lines break, but none is cut.
    const bool scaled = qEnvironmentVariableIsSet("QT_SCALE_FACTOR");
    for (const auto& [text, lines] : {std::pair(question, 1), {refusal, 2}, {question.repeated(4), 0}}) {
        user.start([&] { jistota(books, text); });
        const auto* label = user.window().findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        const int spacing = label->fontMetrics().lineSpacing();
        if (!scaled) {
            if (lines > 0)
                EXPECT_LT(label->height(), (lines + 1) * spacing) << text;
            else
                EXPECT_GE(label->height(), 2 * spacing) << text;
        }
        EXPECT_GE(label->width(), label->minimumWidth()) << text;
        EXPECT_TRUE(user.window().rect().contains(label->geometry())) << text;
        EXPECT_TRUE(label->screen()->availableGeometry().contains(user.window().frameGeometry())) << text;
        user.no(text.left(10)).finish();
    }
    EXPECT_EQ(test::failuresOnAScaledScreen("Windows.EachLineThatHasTheRoomStaysOnOneLine", false), "");
}

TEST_F(Windows, TheKeysGoBackToTheFormWhenWhatItOpenedCloses)
{
    // Without a window manager nobody else gives the form its keys back.
    QString a, b;
    const std::function<void()> opens[] = {[&] { oznam(books, "Hotovo."); }, [&] { jistota(books, "Opravdu ?"); },
                                           [&] { pickFile(books, {"Soubor"}); },
                                           [&] {
                                               Form picker(books, "Výběr");
                                               picker.row("C:", text(b));
                                               picker.run();
                                           },
                                           [&] {
                                               ProgressWindow window(books, "Práce");
                                               QThread::msleep(450);
                                               window.setText("Chvíli");
                                           }};
    const std::function<void()> closes[] = {[&] { user.ok("Hotovo."); }, [&] { user.no("Opravdu"); },
                                            [&] { user.pick({}); }, [&] { user.press(Qt::Key_Escape); }, [] {}};
    for (int way = 0; way < std::ssize(opens); ++way) {
        user.start([&] {
            Form form(books, "Zkouška");
            form.row("A:", text(a).onDoubleClick([&] { opens[way](); }), "B:", text(b));
            form.buttons(okButton(), cancelButton());
            form.run();
        });
        user.press(Qt::Key_Tab).press(Qt::Key_Backtab).press(Qt::Key_F4);
        closes[way]();
        EXPECT_EQ(QApplication::activeWindow(), &user.form()) << way;
        EXPECT_EQ(QApplication::focusWidget(), user.control("A").focusWidget()) << way;
        user.press(Qt::Key_Escape).finish();
    }
}

TEST_F(Windows, AListThatIsNotWaitedForStaysInFrontOfTheMainWindowAndGoesWhenClosed)
{
    QWidget main;
    main.show();
    main.activateWindow();
    QApplication::processEvents();
    QString a;
    std::vector<std::unique_ptr<Form>> lists;
    int closed = 0;
    const auto openList = [&] {
        lists.push_back(std::make_unique<Form>(books, "Seznam"));
        lists.back()->row("B:", text(a));
        lists.back()->show([&] { ++closed; });
    };
    // As from the menu, whose window takes the keys back once the command is over; and from a form over the main
    // window, which closes before the list does.
    user.start([&] {
        openList();
        main.activateWindow();
    });
    user.finish();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &lists[0]->window());
    EXPECT_EQ(lists[0]->window().windowHandle()->transientParent(), main.windowHandle());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(closed, 1);
    main.activateWindow();
    QApplication::processEvents();
    user.start([&] {
        Form form(books, "Zkouška");
        form.row("A:", text(a).onDoubleClick(openList));
        form.run();
    });
    user.press(Qt::Key_F4).press(Qt::Key_Escape).finish();

    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(lists[1]->window().windowHandle()->transientParent(), main.windowHandle());
    EXPECT_FALSE(lists[0]->window().isVisible());
    EXPECT_TRUE(lists[1]->window().isVisible());
}

TEST_F(Windows, AShortBoxOrFormLeavesRoomForItsTitle)
{
    // As a window manager may write it: bold, in 12 points, between an icon and three buttons.
    const QString title = "Upozornění na neuhrazené faktury odběratelů";
    const auto fits = [&](const QWidget& window) {
        QFont font = window.font();
        font.setBold(true);
        font.setPointSize(12);
        const QFontMetrics metrics(font);
        return window.width() >= metrics.horizontalAdvance(title) + 4 * metrics.height();
    };
    user.start([&] { oznam(books, "Hotovo.", title); });
    EXPECT_TRUE(fits(user.window())) << user.window().width();
    user.ok("Hotovo.").start([&] {
        Form form(books, title);
        form.buttons(okButton());
        form.run();
    });
    EXPECT_TRUE(fits(user.window())) << user.window().width();
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Windows, AFormKeepsItsSizeUnlessItHoldsAList)
{
    const auto resizable = [](const QWidget& window) { return window.minimumSize() != window.maximumSize(); };
    const auto buttons = [](const QWidget& window) {
        const Qt::WindowFlags flags = window.windowFlags();
        return std::tuple(flags.testFlag(Qt::WindowMinimizeButtonHint), flags.testFlag(Qt::WindowMaximizeButtonHint),
                          flags.testFlag(Qt::WindowCloseButtonHint));
    };
    QString name, note;
    bool more = false;
    user.start([&] {
        Form form(books, "Zkouška");
        form.row("Název:", text(name));
        form.row("Poznámka:", text(note).visibleIf([&] { return more; }));
        form.row(button("více", [&] { more = true; }));
        form.buttons(okButton());
        form.run();
    });
    QWidget& window = user.window();
    EXPECT_FALSE(resizable(window));
    EXPECT_EQ(buttons(window), std::tuple(false, false, true));
    // A row shown later gets its room: the window grows, and stays of one size.
    const int before = window.height();
    user.click("více");
    EXPECT_TRUE(user.sees("Poznámka:"));
    EXPECT_GT(window.height(), before);
    EXPECT_GE(window.height(), window.layout()->totalMinimumSize().height());
    EXPECT_FALSE(resizable(window));
    user.press(Qt::Key_Escape).finish();

    int side = 0;
    user.start([&] {
        Form form(books, "Zkouška");
        form.row(list(side, {"MD", "DAL"}).lines(8));
        form.buttons(okButton());
        form.run();
    });
    EXPECT_TRUE(resizable(user.window()));
    EXPECT_EQ(buttons(user.window()), std::tuple(false, false, true));
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Windows, SlowWorkShowsItsProgressAndCanBeCancelled)
{
    ProgressWindow window(books, "Práce", true);
    window.report(1, 10);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QThread::msleep(450);
    window.report(2, 10);
    ASSERT_NE(QApplication::activeModalWidget(), nullptr);
    const QWidget& shown = *QApplication::activeModalWidget();
    EXPECT_EQ(shown.minimumSize(), shown.maximumSize());
    QApplication::activeModalWidget()->findChild<QPushButton*>()->click();
    EXPECT_THROW(window.progress()(3, 10), Refusal);
}

TEST_F(Windows, NewsComeNewestFirst)
{
    station.store.create(station.startFolder, "NOVINKY", Novinky::structure().fields());
    auto news = zq.use<Novinky>("NOVINKY");
    news.append({QDate(2011, 1, 5), "Starší", "Loňská změna"});
    news.append({QDate(2012, 1, 5), "Novější", "Letošní změna"});
    user.start([&] { fmzmeny(books); });
    EXPECT_TRUE(user.sees("Letošní změna"));
    EXPECT_TRUE(user.press(Qt::Key_Down).sees("Loňská změna"));
    user.press(Qt::Key_Escape).finish();
}

} // namespace
} // namespace obrix::ui
