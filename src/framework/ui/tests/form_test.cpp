#include "framework/ui/form_window.h"
#include "framework/ui/forms.h"
#include "support/ui/screen_text.h"
#include "support/ui/user.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>

namespace obrix::ui {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

class Forms : public test::FormTest {
public:
    /// Opens a form with these rows above "OK" and "konec".
    void open(std::function<void(Form&)> rows)
    {
        user.start([this, rows] {
            Form form(books, "Zkouška");
            rows(form);
            form.buttons(okButton(), cancelButton());
            confirmed = form.run();
        });
    }
    Hook note(const QString& event)
    {
        return [this, event] { events << event; };
    }

    QString a, b, c;
    int count = 0;
    bool flag = false;
    QStringList events;
    std::optional<bool> confirmed;
};

TEST_F(Forms, HooksKnowTheKey)
{
    std::vector<Key> keys;
    open([&](Form& form) { form.row("A:", text(a, 3).onLeave([&](Key key) { keys.push_back(key); }), "B:", text(b)); });
    user.type("x\n").press(Qt::Key_Up).type("\t").press(Qt::Key_Backtab).press(Qt::Key_Down).click("A");
    user.type("abc");
    EXPECT_TRUE(user.isAt("B"));
    user.click("A").click("OK").finish();
    EXPECT_THAT(keys, ElementsAre(Key::Enter, Key::Tab, Key::Down, Key::Full, Key::Mouse));
    EXPECT_EQ(a, "abc");
    EXPECT_EQ(confirmed, true);
}

TEST_F(Forms, ARefusalKeepsTheFocusAndTheTypedTextButNotTheValue)
{
    a = "staré";
    open([&](Form& form) {
        form.row("A:", text(a).onLeave([&] {
            if (a != "dobré")
                throw Refusal("Špatně#zadáno");
        }));
        form.row("B:", list(count, {"jedna", "dvě"}), check(flag, "Volba"));
    });
    user.type("jiné\n").ok("Špatně\nzadáno");
    for (const char* target : {"OK", "B", "Volba"})
        user.click(target).ok("Špatně");
    EXPECT_TRUE(user.isAt("A"));
    EXPECT_EQ(user.value("A"), "jiné");
    EXPECT_EQ(a, "staré");
    EXPECT_FALSE(flag);
    user.enter("dobré");
    EXPECT_TRUE(user.isAt("B"));
}

TEST_F(Forms, CancellingAndSwitchingWindowsRunNoHook)
{
    const std::function<void()> ways[] = {[&] { user.press(Qt::Key_Escape); }, [&] { user.click("konec"); },
                                          [&] { user.closeWindow(); }};
    for (const auto& leave : ways) {
        open([&](Form& form) { form.row("A:", text(a).onEnter(note("enter")).onLeave(note("leave"))); });
        user.type("ab");
        QWidget other;
        QWidget* form = &user.window();
        user.act([&] { other.show(), other.activateWindow(); }).act([&] { other.hide(), form->activateWindow(); });
        user.type("c");
        EXPECT_EQ(user.value("A"), "abc");
        leave();
        user.finish();
        EXPECT_THAT(std::exchange(events, {}), ElementsAre("enter"));
        EXPECT_EQ(a, "");
        EXPECT_EQ(confirmed, false);
    }
}

TEST_F(Forms, ALeaveHookOpensAPickerOnceAndTheClickStillCounts)
{
    open([&](Form& form) {
        form.row("A:", text(a).onLeave([&] {
            Form picker(books, "Výběr");
            picker.row("Kód:", text(b));
            picker.buttons(okButton("vyber"), cancelButton());
            if (picker.run())
                a = b;
        }));
    });
    user.type("?").click("OK");
    EXPECT_EQ(user.title(), "Výběr");
    user.enter("311").click("vyber").finish();
    EXPECT_EQ(a, "311");
    EXPECT_EQ(confirmed, true);
}

TEST_F(Forms, HooksRedirectTheFocusAndBoxesRefuseIt)
{
    open([&](Form& form) {
        const Box last = text(c).onLeave(note("left C"));
        form.row("A:", text(a).onLeave([&, last] {
            if (a == "skok")
                last.focus();
        }));
        form.row("Zamčeno:", number(count).focusIf([&] { return flag; }), check(flag, "Volba"));
        form.row("Průchozí:", text(b).onEnter([&](Key key) { form.moveOn(key); }).onLeave(note("never")));
        form.row("C:", last);
    });
    user.click("Zamčeno");
    EXPECT_TRUE(user.isAt("A"));
    user.enter("x");
    EXPECT_TRUE(user.isAt("C"));
    user.tick("Volba").fill("A", "y");
    EXPECT_TRUE(user.isAt("Zamčeno"));
    user.fill("A", "skok");
    EXPECT_TRUE(user.isAt("C"));
    EXPECT_THAT(events, ElementsAre("left C"));
}

TEST_F(Forms, TheFocusShowsOnABoxACheckBoxAndAButtonReachedByTheKeys)
{
    open([&](Form& form) {
        form.row("A:", text(a, 3));
        form.row(check(flag, "Volba").tabStop());
    });
    // Enter goes from the box to the check box and on to "OK", and Right to "konec".
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Right}) {
        QWidget* const held = user.window().focusWidget();
        ASSERT_TRUE(held);
        const QImage focused = held->grab().toImage();
        user.press(key);
        ASSERT_NE(user.window().focusWidget(), held);
        EXPECT_NE(held->grab().toImage(), focused)
            << held->metaObject()->className() << " looks the same without focus";
    }
    user.press(Qt::Key_Escape).finish();
}

// A faint shade of the highlight, which the style gives, is lost on the red of the restore.
TEST_F(Forms, TheFocusShowsClearlyOnADarkGround)
{
    open([&](Form& form) {
        form.setBackground(QColor(192, 0, 0));
        form.row(check(flag, "Volba").tabStop());
        form.row("A:", text(a, 3));
    });
    QWidget* const held = user.window().focusWidget();
    ASSERT_TRUE(held);
    const QImage focused = held->grab().toImage();
    user.press(Qt::Key_Return);
    ASSERT_NE(user.window().focusWidget(), held);
    const QImage left = held->grab().toImage();
    int marked = 0;
    for (int y = 0; y < focused.height(); ++y)
        for (int x = 0; x < focused.width(); ++x)
            marked += std::abs(QColor(focused.pixel(x, y)).lightness() - QColor(left.pixel(x, y)).lightness()) > 96;
    EXPECT_GT(marked, focused.height()) << "the mark of the focus is hard to see";
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Forms, AShortcutIsNotTurnedAsideByAJumpButIsHeldBack)
{
    open([&](Form& form) {
        const Box first = text(a), second = text(b);
        form.row("A:", first.onLeave([&, first, second] { (a == "zpět" ? first : second).focus(); }), "B:", second);
        form.row(button("akce", note("pressed")).key(Qt::Key_F2));
    });
    user.type("zpět").press(Qt::Key_F2);
    EXPECT_THAT(events, IsEmpty());
    user.type("dál").press(Qt::Key_F2);
    EXPECT_THAT(events, ElementsAre("pressed"));
}

TEST_F(Forms, TheDataIsShownAgainAfterEveryHook)
{
    open([&](Form& form) {
        form.row("Počet:", number(count, 4), "Dvakrát:", shown([&] { return Decimal(count) * 2; }));
        form.row("A:", text(a).enabledIf([&] { return count > 0; }), "B:", text(b).visibleIf([&] { return flag; }));
        form.row(button("změna", [&] { flag = true, b = "nové"; }));
    });
    EXPECT_FALSE(user.isEnabled("A"));
    EXPECT_FALSE(user.sees("B:"));
    user.enter("600");
    EXPECT_TRUE(user.isAt("A"));
    EXPECT_EQ(user.value("Dvakrát"), "1 200,00");
    EXPECT_EQ(user.click("změna").value("B"), "nové");
}

TEST_F(Forms, WhatOpeningDerivesIsShownBeforeTheFirstBoxIsEntered)
{
    open([&](Form& form) {
        form.derive([&] { count = 2; });
        form.onOpen([&] { flag = true, b = "otevřeno"; });
        form.row("A:", text(a).enabledIf([&] { return count > 0; }), "B:", text(b).visibleIf([&] { return flag; }));
    });
    EXPECT_TRUE(user.isAt("A"));
    EXPECT_TRUE(user.sees("B:"));
    EXPECT_EQ(user.value("B"), "otevřeno");
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Forms, ABlockIsEnteredAndLeftAsAWhole)
{
    open([&](Form& form) {
        const Part pair = block([&](Form& inner) { inner.row(text(a), text(b)); });
        form.row("Dvojice:", pair.onEnter(note("in")).onLeave(note("out")));
        form.page("První", [&] { form.row("Počet:", number(count)); });
        form.page("Druhá", [&] { form.row("C:", text(c)); }).onEnter(note("page"));
    });
    user.enter("1");
    EXPECT_TRUE(user.isAt({"Dvojice", 1}));
    user.enter("2").type("7").page("Druhá");
    EXPECT_TRUE(user.isAt("C"));
    EXPECT_EQ(count, 7);
    EXPECT_TRUE(user.press(Qt::CTRL | Qt::Key_Tab).isAt("Počet"));
    EXPECT_THAT(events, ElementsAre("in", "out", "page"));
}

TEST_F(Forms, TheKeysTurnThePagesThatHoldTheFocus)
{
    QString d, e;
    open([&](Form& form) {
        form.page("První", [&] { form.row("A:", text(a)); });
        form.page("Druhá", [&] { form.row("B:", text(b)); });
        form.row("C:", text(c));
        form.page("Třetí", [&] { form.row("D:", text(d)); });
        form.page("Čtvrtá", [&] { form.row("E:", text(e)); });
    });
    EXPECT_TRUE(user.isAt("A"));
    EXPECT_TRUE(user.press(Qt::CTRL | Qt::Key_Tab).isAt("B"));
    EXPECT_TRUE(user.enter("").enter("").isAt("D"));
    EXPECT_TRUE(user.press(Qt::CTRL | Qt::Key_Tab).isAt("E"));
    EXPECT_TRUE(user.press(Qt::CTRL | Qt::Key_PageUp).isAt("D"));
    // Outside every set of pages the first set turns.
    EXPECT_TRUE(user.press(Qt::SHIFT | Qt::Key_Tab).isAt("C"));
    EXPECT_TRUE(user.press(Qt::CTRL | Qt::Key_Tab).isAt("A"));
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Forms, CommandsComeFromKeysClicksAndMenus)
{
    open([&](Form& form) {
        form.row("A:", text(a).onDoubleClick(note("double")).onKey(Qt::CTRL | Qt::Key_Return, note("key")));
        form.row(button("akce", [&] { events << a; }).key(Qt::Key_F2).returnsFocus().onRightClick(note("right")),
                 menuButton("tisk", {{"První", [&] { events << "menu"; }},
                                     {},
                                     {"Poslední & jiné", [] {}},
                                     {"Šedá"},
                                     {"Předposlední", [] {}}}),
                 button("nehotové"));
    });
    user.doubleClick("A").press(Qt::CTRL | Qt::Key_Enter).type("text").press(Qt::Key_F2);
    EXPECT_TRUE(user.isAt("A"));
    EXPECT_FALSE(user.isEnabled("nehotové"));
    // Each line has a letter of its own, one that starts a word where it can.
    EXPECT_THAT(user.rightClick("akce").click("tisk").menuLines(),
                ElementsAre("&První", "Poslední && &jiné", "Př&edposlední"));
    user.menu("První");
    EXPECT_THAT(events, ElementsAre("double", "key", "text", "right", "menu"));
}

TEST_F(Forms, AMenuAskedForByAKeyOpensAtItsBoxWhollyOnTheScreen)
{
    Menu lines;
    for (int line = 1; line <= 12; ++line)
        lines.push_back({QString("Dlouhá řádka nabídky číslo %1").arg(line), [] {}});
    open([&](Form& form) { form.row("B:", text(b, 40), "A:", text(a, 5).onRightClick([&] { popup(books, lines); })); });
    user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("A"));
    QWidget& window = user.window();
    const QRect screen = window.screen()->availableGeometry();
    const QWidget& box = *user.control("A").widget();
    // Below the box while there is room; at the bottom and the right edge of the screen above it, moved to the left.
    for (const bool inTheCorner : {false, true}) {
        user.act(
            [&] { window.move(inTheCorner ? screen.bottomRight() - window.rect().bottomRight() : screen.topLeft()); });
        const QRect at(box.mapToGlobal(QPoint()), box.size());
        user.press(Qt::SHIFT | Qt::Key_F10);
        const QRect menu = user.window().frameGeometry();
        EXPECT_TRUE(screen.contains(menu)) << inTheCorner;
        EXPECT_EQ(inTheCorner ? menu.bottom() + 1 : menu.top(), inTheCorner ? at.top() : at.bottom() + 1)
            << inTheCorner;
        EXPECT_EQ(menu.left(), inTheCorner ? screen.right() + 1 - menu.width() : at.left()) << inTheCorner;
        user.press(Qt::Key_Escape);
    }
    user.press(Qt::Key_Escape).finish();
}

// A menu button's menu opens under the button; one taller than the screen stays wholly on it.
TEST_F(Forms, AMenuButtonsMenuOpensUnderItAndATallMenuStaysOnTheScreen)
{
    for (const int count : {3, 200}) {
        Menu lines;
        for (int line = 1; line <= count; ++line)
            lines.push_back({QString("Řádka %1").arg(line), [] {}});
        open([&](Form& form) {
            form.row("A:", text(a, 5));
            form.buttons(menuButton("akce", lines));
        });
        QWidget& window = user.window();
        const QRect screen = window.screen()->availableGeometry();
        user.act([&] { window.move(screen.topLeft() + QPoint(0, 100)); });
        const QWidget& button = *user.control("akce").widget();
        const QRect at(button.mapToGlobal(QPoint()), button.size());
        user.click("akce");
        const QRect menu = user.window().frameGeometry();
        if (count == 3)
            EXPECT_EQ(menu.topLeft(), at.bottomLeft() + QPoint(0, 1));
        else
            EXPECT_TRUE(screen.contains(menu));
        user.press(Qt::Key_Escape).press(Qt::Key_Escape).finish();
    }
}

// A small screen, or a large scale of it, has less room than a form needs: the rows scroll within the screen, and the
// box that has the focus stays in view.
TEST_F(Forms, RowsThatTheScreenCannotHoldScrollWithTheFocus)
{
    std::vector<QString> texts(60);
    open([&](Form& form) {
        form.row("Široký:", text(a, 250));
        for (std::size_t line = 0; line < texts.size(); ++line)
            form.row(QString("Řádek %1:").arg(line + 1), text(texts[line], 10));
    });
    QWidget& window = user.window();
    const QRect screen = window.screen()->availableGeometry();
    EXPECT_LE(window.frameGeometry().width(), screen.width());
    EXPECT_LE(window.frameGeometry().height(), screen.height());
    for (int line = 0; line < 60; ++line)
        user.press(Qt::Key_Tab);
    ASSERT_TRUE(user.isAt("Řádek 60"));
    const QWidget& last = *user.control("Řádek 60").widget();
    const QRect shown(last.mapTo(&window, QPoint()), last.size());
    EXPECT_TRUE(window.rect().contains(shown)) << shown.y() << " " << window.height();
    user.press(Qt::Key_Escape).finish();
}

// A screen at a quarter larger scale gives a line a pixel and a quarter: a framed box keeps the four lines of its
// frame wherever it stands between two pixels.
TEST_F(Forms, FramedBoxesKeepEveryLineOfTheirFrames)
{
    std::vector<QString> notes(5);
    open([&](Form& form) {
        for (std::size_t row = 0; row < notes.size(); ++row)
            form.row(QString("Poznámka %1:").arg(row + 1), memo(notes[row], 2));
    });
    QWidget& window = user.window();
    const QList<QPlainTextEdit*> boxes = window.findChildren<QPlainTextEdit*>();
    ASSERT_EQ(boxes.size(), 5);
    for (const QPlainTextEdit* box : boxes)
        EXPECT_EQ(test::edgesWithoutLine(window, *box), QStringList()) << box->y();
    user.press(Qt::Key_Escape).finish();
}

TEST(FormsScaled, FramedBoxesKeepEveryLineOfTheirFramesAtAQuarterLargerScale)
{
    EXPECT_EQ(test::failuresOnAScaledScreen("Forms.FramedBoxesKeepEveryLineOfTheirFrames", false), "");
}

TEST_F(Forms, WhatTheTabKeyPassesByHasAKeyNamedInItsTip)
{
    open([&](Form& form) {
        form.row("A:", text(a).onDoubleClick(note("double")).onRightClick(note("right")));
        form.row(check(flag, "Plátce"), button("Přepočet", note("button")).tabStop(false));
        form.row("Aktivní:", check(count));
        form.row("Složka:", shown(b).onDoubleClick(note("folder")));
        // A caption without a letter takes one from the tip.
        form.row(button("...", note("browse")).tabStop(false).tip("Zvolte adresář"));
    });
    ASSERT_TRUE(user.isAt("A"));
    user.press(Qt::Key_F4).press(Qt::SHIFT | Qt::Key_F10);
    user.press(Qt::ALT | Qt::Key_P).press(Qt::ALT | Qt::Key_R).press(Qt::ALT | Qt::Key_A);
    EXPECT_TRUE(user.isAt("A"));
    EXPECT_THAT(events, ElementsAre("double", "right", "button"));
    user.press(Qt::Key_Tab).press(Qt::Key_F4);
    EXPECT_THAT(events, ElementsAre("double", "right", "button", "folder"));
    EXPECT_EQ(user.control("Složka").widget()->toolTip(), "F4");
    EXPECT_EQ(std::pair(flag, count), std::pair(true, 1));
    EXPECT_EQ(user.control("Plátce").widget()->toolTip(), "Alt+P");
    EXPECT_EQ(user.control("Přepočet").widget()->toolTip(), "Alt+R");
    EXPECT_EQ(user.control("A").widget()->toolTip(), "F4, Shift+F10");
    EXPECT_EQ(user.control("...").widget()->toolTip(), "Zvolte adresář (Alt+Z)");
    user.press(Qt::ALT | Qt::Key_Z);
    EXPECT_THAT(events, ElementsAre("double", "right", "button", "folder", "browse"));
    EXPECT_THAT(user.form().unreachable(), IsEmpty());
    user.press(Qt::Key_Escape).finish();
}

// F4 opens the nearest box that is only shown, but a list keeps it for its own list: a box whose nearest controls are
// lists is left without a way in.
TEST_F(Forms, F4OpensTheNearestShownBoxButAListKeepsIt)
{
    open([&](Form& form) {
        form.row("Složka:", shown(b).onDoubleClick(note("folder")));
        form.row("Druh:", list(count, {"jedna", "dvě"}));
        form.row("Soubor:", shown(c).onDoubleClick(note("file")));
    });
    ASSERT_TRUE(user.isAt("Druh"));
    const auto* kinds = static_cast<QComboBox*>(user.control("Druh").focusWidget());
    user.press(Qt::Key_F4);
    EXPECT_TRUE(kinds->view()->isVisible());
    user.press(Qt::Key_Escape).press(Qt::Key_Tab).press(Qt::Key_F4);
    EXPECT_THAT(events, ElementsAre("file"));
    EXPECT_THAT(user.form().unreachable(), ElementsAre("Složka: (dvojklik)"));
    user.press(Qt::Key_Escape).finish();
}

// A box that Tab passes by is reached through its caption's letter; one whose caption has none, or has a letter that
// another caption took first, cannot be reached at all.
TEST_F(Forms, ABoxThatTabPassesByNeedsALetterOfItsOwn)
{
    open([&](Form& form) {
        form.row("A:", text(a));
        form.row(caption("Bez DPH:").accessKey(Qt::Key_B), text(b).tabStop(false));
        form.row(caption("Běžné:").accessKey(Qt::Key_B), number(count).tabStop(false));
        form.row("Celkem:", text(c).tabStop(false));
    });
    EXPECT_THAT(user.form().unreachable(), ElementsAre("Běžné: (Tab)", "Celkem: (Tab)"));
    user.press(Qt::ALT | Qt::Key_B);
    EXPECT_TRUE(user.isAt("Bez DPH"));
    user.press(Qt::Key_Escape).finish();
}

// A plain box opens with F4 only a shown box that Tab passes by on its way from it or to it, not one rows away.
TEST_F(Forms, F4InAPlainBoxOpensOnlyAShownBoxBesideIt)
{
    open([&](Form& form) {
        form.row("A:", text(a));
        form.row("B:", text(b));
        form.row("Soubor:", shown(c).onDoubleClick(note("file")));
    });
    ASSERT_TRUE(user.isAt("A"));
    user.press(Qt::Key_F4);
    EXPECT_THAT(events, IsEmpty());
    user.press(Qt::Key_Tab).press(Qt::Key_F4);
    EXPECT_THAT(events, ElementsAre("file"));
    EXPECT_TRUE(user.isAt("B"));
    user.press(Qt::Key_Escape).finish();
}

// The letter that Alt presses a button or a check box with is underlined in its caption, wherever it stands in it; Qt's
// own handling of that letter would press the button past the hooks of the box that is being left.
TEST_F(Forms, ButtonsShowTheLetterOfTheirKey)
{
    open([&](Form& form) {
        form.row("Částka:", text(a).onLeave(note("leave")));
        form.row(check(flag, "Tisk & mail"), button("opis", note("opis")), button("oprava", note("oprava")),
                 button("e-mail", note("mail")));
    });
    const auto caption = [&](const QString& name) {
        return static_cast<QAbstractButton*>(user.control(name).widget())->text().trimmed();
    };
    EXPECT_EQ(caption("Tisk & mail"), "&Tisk && mail");
    EXPECT_EQ(caption("opis"), "&opis");
    EXPECT_EQ(caption("oprava"), "o&prava");
    EXPECT_EQ(caption("e-mail"), "&e-mail");
    EXPECT_EQ(caption("OK"), "O&K");
    EXPECT_EQ(user.value("e-mail"), "e-mail");

    // As from the keyboard, where the key is first offered to Qt's shortcuts.
    user.act([&] { QTest::keyClick(user.window().focusWidget(), Qt::Key_T, Qt::AltModifier); });
    EXPECT_THAT(events, ElementsAre("leave"));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(user.isAt("Částka"));
    user.press(Qt::ALT | Qt::Key_E).press(Qt::ALT | Qt::Key_P);
    EXPECT_THAT(events, ElementsAre("leave", "leave", "mail", "oprava"));
    user.press(Qt::Key_Escape).finish();
}

// A check box without words of its own is known by the caption beside it, which underlines the letter that ticks it;
// a caption keeps a letter of its own, and a letter taken from a tip shows only there.
TEST_F(Forms, ACaptionShowsTheLetterOfTheBoxItNames)
{
    bool taxed = false, other = false;
    open([&](Form& form) {
        form.row("DIČ:", text(a), "Plátce DPH:", check(taxed));
        form.row(caption("Název:").accessKey(Qt::Key_N), text(b), "Nový:", check(other));
        form.row("...", check(flag).tip("Tisk"));
        form.row(button("Přepočet", note("button")));
        // The caption names the list; the icon button further on in its row keeps its letter to its tip.
        form.row("Export:", list(count, {"jedna", "dvě"}), iconButton("printer", "Exportuje součty", note("sums")));
    });
    QStringList labels;
    for (const QLabel* label : user.window().findChildren<QLabel*>())
        labels << label->text();
    EXPECT_THAT(labels,
                IsSupersetOf({"DIČ:", "<u>P</u>látce DPH:", "<u>N</u>ázev:", "N<u>o</u>vý:", "...", "Export:"}));
    EXPECT_EQ(user.control("Přepočet").widget()->toolTip(), "Alt+R");
    user.press(Qt::ALT | Qt::Key_P).press(Qt::ALT | Qt::Key_O).press(Qt::ALT | Qt::Key_T);
    EXPECT_TRUE(taxed && other && flag);
    EXPECT_TRUE(user.isAt("DIČ"));
    user.press(Qt::ALT | Qt::Key_E);
    EXPECT_THAT(events, ElementsAre("sums"));
    user.press(Qt::Key_Escape).finish();
}

// A button whose letters are all taken is pressed by a digit of its caption; one with a key of its own gets a letter
// too, once every other button has had its own, but only one that its caption shows.
TEST_F(Forms, ADigitServesWhereNoLetterIsLeftAndAButtonWithAKeyGetsALetterLeftOver)
{
    open([&](Form& form) {
        form.row("Částka:", text(a).onLeave(note("leave")));
        form.row(button("vlož", note("vlož")).key(Qt::Key_F5), button("obr", note("obr")), button("rob", note("rob")),
                 button("bor", note("bor")), button("4.obr", note("4")), button("vymaž", note("vymaž")),
                 button("bro", note("bro")).key(Qt::Key_F6).tip("Hotovo"), button("opis", note("opis")).tip("Tisk"));
    });
    const auto caption = [&](const QString& name) {
        return static_cast<QAbstractButton*>(user.control(name).widget())->text().trimmed();
    };
    EXPECT_EQ(caption("obr"), "&obr");
    EXPECT_EQ(caption("rob"), "&rob");
    EXPECT_EQ(caption("bor"), "&bor");
    EXPECT_EQ(caption("4.obr"), "&4.obr");
    EXPECT_EQ(caption("vymaž"), "&vymaž");
    EXPECT_EQ(caption("vlož"), "v&lož");
    EXPECT_EQ(caption("bro"), "bro");
    EXPECT_EQ(caption("opis"), "o&pis");
    EXPECT_EQ(user.control("bro").widget()->toolTip(), "Hotovo (F6)");

    user.act([&] { QTest::keyClick(user.window().focusWidget(), Qt::Key_4, Qt::AltModifier); });
    EXPECT_THAT(events, ElementsAre("leave", "4"));
    user.press(Qt::ALT | Qt::Key_L).press(Qt::Key_F5).press(Qt::ALT | Qt::Key_H);
    EXPECT_THAT(events, ElementsAre("leave", "4", "vlož", "vlož"));
    // A Czech keyboard types "č" on the key of the 4 unless Shift is held.
    user.act(
        [&] { QTest::sendKeyEvent(QTest::Click, user.window().focusWidget(), Qt::Key(u'Č'), "č", Qt::AltModifier); });
    EXPECT_THAT(events, ElementsAre("leave", "4", "vlož", "vlož", "4"));
    user.press(Qt::Key_Escape).finish();
}

// A button whose caption changes takes the first free letter of its new caption, so that each caption comes with its
// own letter; with none free it keeps the one it has. The other buttons keep theirs, and the tip names the key of the
// moment.
TEST_F(Forms, AButtonWhoseCaptionChangesShowsTheLetterThatPressesIt)
{
    count = 1;
    open([&](Form& form) {
        form.row("Druh:", list(count, {"faktura", "účet", "rozpis", "jiný"}));
        form.row(button("faktury", note("post"))
                     .captioned([&] {
                         return QStringList{"faktury", "účtovat", "rozepsat", "ok"}[count - 1];
                     })
                     .tip("Zaúčtovat")
                     .named("post")
                     .returnsFocus(),
                 button("uložit", note("save")).returnsFocus());
    });
    const auto caption = [&](const QString& name) {
        return static_cast<QAbstractButton*>(user.control(name).widget())->text().trimmed();
    };
    const auto tip = [&] { return user.control("post").widget()->toolTip(); };
    EXPECT_EQ(caption("post"), "&faktury");
    user.press(Qt::ALT | Qt::Key_F);
    EXPECT_THAT(events, ElementsAre("post"));
    // "uložit" has the U, so the first letter of each word cannot serve.
    user.choose("Druh", "účet");
    EXPECT_EQ(caption("post"), "ú&čtovat");
    EXPECT_EQ(tip(), "Zaúčtovat (Alt+C)");
    user.press(Qt::ALT | Qt::Key_F).press(Qt::ALT | Qt::Key_C).press(Qt::ALT | Qt::Key_U);
    EXPECT_THAT(events, ElementsAre("post", "post", "save"));
    user.choose("Druh", "rozpis");
    EXPECT_EQ(caption("post"), "&rozepsat");
    user.choose("Druh", "faktura");
    EXPECT_EQ(caption("post"), "&faktury");
    EXPECT_EQ(tip(), "Zaúčtovat (Alt+F)");
    // "OK" and "konec" have both letters of "ok".
    user.choose("Druh", "jiný");
    EXPECT_EQ(caption("post"), "ok");
    user.press(Qt::ALT | Qt::Key_F);
    EXPECT_EQ(caption("uložit"), "&uložit");
    EXPECT_EQ(caption("OK"), "&OK");
    EXPECT_THAT(events, ElementsAre("post", "post", "save", "post"));
    user.press(Qt::Key_Escape).finish();
}

TEST_F(Forms, WriteThroughStoresOnlyAcceptedChanges)
{
    test::Workstation second(*this);
    Str centre = books.str.append({.scis = 777, .snaz = "Správa"});
    const auto stored = [&] { return second.books.str.read(centre.recno); };
    user.start([&] {
        Form form(books, "Středisko");
        form.writeThrough(books.str, centre);
        form.row("Název:", text(centre.snaz).onLeave([&] {
            if (centre.snaz == "ne")
                stay();
        }));
        form.buttons(closeButton());
        form.run();
    });
    second.books.str.edit(centre, [](Str& row) { row.scis = 778; });
    user.enter("Sklad").fill("Název", "ne");
    EXPECT_EQ(stored().snaz, "Sklad");
    EXPECT_EQ(stored().scis, 778);
    {
        const Lock lock = second.books.str.lockRecord(centre.recno);
        user.enter("Zamčeno").ok("");
        EXPECT_EQ(centre.snaz, "Sklad");
    }
    user.type("Výroba").click("konec").finish();
    EXPECT_EQ(stored().snaz, "Výroba");
}

TEST_F(Forms, WriteThroughBuildsOnTheRecordAsAnotherStationLeftIt)
{
    test::Workstation second(*this);
    Str centre = books.str.append({.scis = 777, .snaz = "Správa"});
    std::vector<std::pair<Str, Str>> checked;
    user.start([&] {
        Form form(books, "Středisko");
        form.writeThrough(books.str, centre,
                          [&](const Str& stored, const Str& changed) { checked.emplace_back(stored, changed); });
        form.row("Název:", text(centre.snaz));
        form.row("Číslo:", number(centre.scis));
        form.buttons(closeButton());
        form.run();
    });
    second.books.str.edit(centre, [](Str& row) { row.scis = 778; });
    user.fill("Název", "Sklad");
    ASSERT_EQ(checked.size(), 1u);
    EXPECT_EQ(std::pair(checked[0].first.scis, checked[0].first.snaz), std::pair(778, QString("Správa")));
    EXPECT_EQ(std::pair(checked[0].second.scis, checked[0].second.snaz), std::pair(778, QString("Sklad")));
    EXPECT_EQ(std::pair(centre.scis, centre.snaz), std::pair(778, QString("Sklad")));
    EXPECT_EQ(user.value("Číslo").trimmed(), "778");

    second.books.str.remove(centre);
    user.fill("Název", "Výroba").ok("Záznam mezitím smazal jiný uživatel. Změna nebyla uložena.");
    EXPECT_EQ(centre.snaz, "Sklad");
    // The refused text stays in its box, as with a locked record; Escape leaves it unstored.
    user.press(Qt::Key_Escape).finish();
    EXPECT_EQ(second.books.str.read(centre.recno).snaz, "Sklad");
}

TEST_F(Forms, NothingWaitsForTheUserInsideATransaction)
{
    const std::function<void()> dialogs[] = {[&] { Form(books, "Zkouška").run(); }, [&] { oznam(books, "text"); },
                                             [&] { pickFolder(books); }};
    for (const auto& dialog : dialogs)
        EXPECT_THROW(books.transaction(dialog), Error);
}

TEST_F(Forms, AnUnexpectedBoxStopsTheScriptWithItsText)
{
    open([&](Form& form) { form.row("A:", text(a).onLeave([&] { oznam(books, "Překvapení"); })); });
    user.enter("x");
    EXPECT_THAT([&] { user.click("OK"); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("Překvapení")));
    user.ok("Překvapení");
    EXPECT_THAT(user.takeNotices(), IsEmpty());
}

} // namespace
} // namespace obrix::ui
