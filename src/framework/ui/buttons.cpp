/*
 * Builds the buttons, button bars and popup menus that forms are made of. The functions that make
 * a button wrap a ButtonControl in a Button handle, and the handle's setters fill in its picture,
 * keys and hooks before the form builds it. A click, a key or a hook then ends in
 * ButtonControl::press, which hands act() to the form's window; act() runs the hooks and
 * afterwards confirms or closes the form according to the role. Menus run through popup(), which
 * shares a stack of screen places with KeyMenuPlace to decide where a menu opens.
 */
#include "framework/ui/buttons.h"

#include "framework/data/translation.h"
#include "framework/data/zq.h"
#include "framework/ui/form.h"
#include "framework/ui/form_window.h"
#include "framework/ui/look.h"
#include "framework/ui/messages.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>

namespace obrix::ui {

namespace {

// One entry of the stack that KeyMenuPlace pushes and popup() reads.
struct MenuPlace {
    QRect global;
    /// A menu of another window, one that the key's work opened, is placed as usual.
    const QWidget* window;
};

std::vector<MenuPlace>& keyMenuPlaces()
{
    static std::vector<MenuPlace> places;
    return places;
}

/// The usual captions get the same picture on every form.
QString usualIcon(const QString& caption)
{
    // The caption is trimmed and lowercased before the lookup, so " Tisk" finds "printer". An
    // unlisted caption gives an empty name, which prepare() may still replace by the picture of
    // the role.
    static const QHash<QString, QString> icons = {
        {"tisk", "printer"},       {"opis", "printer"},   {"vlož", "plus-lg"},    {"nová", "plus-lg"},
        {"nový", "plus-lg"},       {"oprava", "pencil"},  {"oprav", "pencil"},    {"vymaž", "trash"},
        {"vymazat", "trash"},      {"smazat", "trash"},   {"filtr", "funnel"},    {"hledej", "search"},
        {"info", "info-circle"},   {"vyber", "check-lg"}, {"uložit", "check-lg"}, {"import", "box-arrow-in-down"},
        {"export", "box-arrow-up"}};
    return icons.value(caption.trimmed().toLower());
}

// The control behind a Button handle. The role decides what follows the hooks: Confirm confirms
// the form, Cancel and Close close it, Plain does nothing more.
class ButtonControl : public Control {
public:
    enum class Role { Plain, Confirm, Cancel, Close };

    ButtonControl(const QString& text, Role role) : caption([text] { return text; }), role_(role) {}

    TextSource caption;
    QString iconName;
    std::vector<Hook> onClick;
    std::vector<QKeyCombination> keys;
    bool returnsFocus = false;

    // Needs the form for the translation, so it can be called only once build() has set it. The
    // trimming turns " ano" into "ano".
    QString text() const override { return form().tx(caption()).trimmed(); }
    bool takesFocus() const override { return true; }
    bool entersOnMousePress() const override { return false; }
    bool isPressable() const override { return true; }
    std::vector<QKeyCombination> ownKeys() const override { return keys; }
    void addOwnKey(QKeyCombination key) override { keys.push_back(key); }
    void dropOwnKey(QKeyCombination key) override { std::erase(keys, key); }
    /// A button out of the way of the Tab key gives the focus back to where it was.
    void pressByKey() override
    {
        // press() reads returnsFocus at once, so the flag has to be raised just for this call; the
        // setting made by the handle is put back afterwards. With tabStop false and returnsFocus
        // false it is true during the press and false again after it.
        const bool returns = std::exchange(returnsFocus, returnsFocus || !traits.tabStop);
        press(Key::Other);
        returnsFocus = returns;
    }
    void refresh() override
    {
        // The style leaves no room between picture and word.
        const QString words = withAccessKey(text(), accessKeyOf(keys));
        button_->setText(words.isEmpty() || iconName.isEmpty() ? words : ' ' + words);
    }
    void dropHooks() override
    {
        // The base clears the hooks kept in the traits, but onClick is a field of this class and
        // has to be emptied here. A click hook holding this button's own handle would otherwise
        // keep the control alive.
        Control::dropHooks();
        onClick.clear();
    }

    KeyUse keyPressed(const QKeyEvent& event) override
    {
        // A repeated Enter or Space is still reported as Done, so it is swallowed here and does
        // not travel on to the form.
        const Qt::Key pressed = plainKey(event);
        if (pressed == Qt::Key_Return || pressed == Qt::Key_Space) {
            // A key held down while it runs through the boxes stops at the first button.
            if (!event.isAutoRepeat())
                press(Key::Enter);
        } else if (pressed == Qt::Key_Left || pressed == Qt::Key_Right) {
            // Left and Right move through the form as Up and Down do, so a row of buttons can be
            // walked with the arrows.
            form().moveOn(pressed == Qt::Key_Left ? Key::Up : Key::Down);
        } else {
            return KeyUse::Form;
        }
        return KeyUse::Done;
    }

    void press(Key key)
    {
        // Two ways lead to act(). Plain and Confirm buttons go through the window's press(), which
        // is told whether the focus should return. Cancel and Close take the deferred way below
        // and do not pass through it.
        FormWindow& window = form().window();
        if (!cancels()) {
            window.press(*this, key, returnsFocus, [this, key] { act(key); });
            return;
        }
        window.later([this, key, &window] {
            // Close pressed by the mouse is the one case that validates the input, and a failed
            // validation leaves the form open. Cancel, or Close by Esc or another key, skips that.
            // The enabling conditions are tested here, when the deferred call runs, and not at the
            // time of the press.
            const bool keepsInput = role_ == Role::Close && key == Key::Mouse;
            if (allHold(traits.enabledIf) && (!keepsInput || window.validate()))
                window.attempt([&] { act(key); });
        });
    }

protected:
    void prepare() override
    {
        // The condition looks at onClick each time it is evaluated, so a hook added after the
        // build enables the button. Confirm and the closing roles have work to do without a hook
        // and get no such condition.
        if (role_ == Role::Plain && onClick.empty())
            traits.enabledIf.push_back([this] { return !onClick.empty(); });
        // An explicit picture or one found by the caption wins: okButton("tisk") keeps "printer",
        // while okButton(" ano") gets "check-lg" here.
        if (iconName.isEmpty())
            iconName = role_ == Role::Confirm ? "check-lg" : cancels() ? "x-lg" : QString();
        // Shortcuts are registered for the keys known at this moment. Each one asks the widget
        // whether it is enabled, so a greyed out button does not answer its key.
        for (const QKeyCombination shortcut : keys)
            form().window().addShortcut(
                shortcut, [this] { press(Key::Other); }, [this] { return widget()->isEnabled(); });
        // The window has one cancel function, so a closing button prepared later replaces the one
        // set by an earlier button.
        if (cancels())
            form().window().cancel = [this](bool byMouse) { press(byMouse ? Key::Mouse : Key::Other); };
    }

    QWidget* createWidget() override
    {
        button_ = new QPushButton;
        // In a dialog Qt would otherwise let Enter press an auto-default button by itself, past
        // the key handling above.
        button_->setAutoDefault(false);
        // A button without a picture is as high as one with it.
        button_->setMinimumHeight(std::max(button_->iconSize().height(), button_->fontMetrics().height()) + 8);
        if (!iconName.isEmpty())
            button_->setIcon(ui::icon(iconName));
        // A button with a picture alone gets at least 36 pixels. A short caption such as "..."
        // gets a fixed width: text 12 pixels wide asks for 22 and gets 28, text 25 pixels wide
        // gets 35.
        if (const QString words = text(); words.isEmpty())
            button_->setMinimumWidth(36);
        else if (words == "..." || (words.size() <= 2 && iconName.isEmpty()))
            button_->setFixedWidth(std::max(28, button_->fontMetrics().horizontalAdvance(words) + 10));
        QObject::connect(button_, &QPushButton::clicked, button_, [this] { press(Key::Mouse); });
        return button_;
    }

private:
    bool cancels() const { return role_ == Role::Cancel || role_ == Role::Close; }

    // A hook that throws ends this method before the form is confirmed or closed; that is how an
    // action refuses.
    void act(Key key)
    {
        runHooks(onClick, key);
        if (role_ == Role::Confirm)
            form().confirm();
        else if (cancels())
            form().close();
    }

    Role role_;
    QPushButton* button_ = nullptr;
};

using Role = ButtonControl::Role;

// The cast is unchecked, so the handle must hold a ButtonControl, as those from newButton() do.
ButtonControl& controlOf(const Button& button)
{
    return static_cast<ButtonControl&>(button.control());
}

Button newButton(const QString& text, Role role)
{
    return Button(std::make_shared<ButtonControl>(text, role)).icon(usualIcon(text));
}

Button closingButton(const QString& text, Role role, Hook action)
{
    return newButton(text, role).onClick(std::move(action)).tip(text.isEmpty() ? "konec" : "");
}

Part bar(std::vector<Item> buttons)
{
    return block([buttons = std::move(buttons)](Form& form) { form.addButtons(buttons); });
}

} // namespace

Button Button::icon(const QString& name) const
{
    return set(controlOf(*this).iconName, name);
}

Button Button::key(QKeyCombination keys) const
{
    return add(controlOf(*this).keys, keys);
}

Button Button::returnsFocus() const
{
    return set(controlOf(*this).returnsFocus, true);
}

// Replaces the fixed caption by a function that text() calls anew at each refresh. The picture
// stays the one chosen from the first caption.
Button Button::captioned(TextSource text) const
{
    return set(controlOf(*this).caption, std::move(text));
}

Button Button::onClick(Hook hook) const
{
    return add(controlOf(*this).onClick, std::move(hook));
}

// Key::Other counts as a key press, so a close button pressed this way does not validate the input
// first.
void Button::press() const
{
    controlOf(*this).press(Key::Other);
}

Button button(const QString& text)
{
    return newButton(text, Role::Plain);
}

Button button(const QString& text, Hook action)
{
    return button(text).onClick(std::move(action));
}

Button iconButton(const QString& icon, const QString& tip, Hook action)
{
    return button({}, std::move(action)).icon(icon).tip(tip);
}

namespace {

/// Under the part of the screen that the menu belongs to, or above it where the screen has no room below, and moved
/// left as far as the screen's right edge asks: wholly on the screen and covering none of it.
QPoint besides(QRect part, QSize menu)
{
    // Null when the centre of the part lies on no screen; the primary screen then stands in.
    const QScreen* screen = QGuiApplication::screenAt(part.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return part.bottomLeft() + QPoint(0, 1);
    const QRect room = screen->availableGeometry();
    // QRect::bottom() is the last row inside the rectangle, hence the added 1. On a screen with
    // rows 0 to 1079, a part in rows 1000 to 1029 and a menu 100 high give 1030 + 100 > 1080, so
    // the menu goes above, at 900.
    int top = part.bottom() + 1;
    if (top + menu.height() > room.bottom() + 1 && part.top() - menu.height() >= room.top())
        top = part.top() - menu.height();
    const int left = std::max(std::min(part.left(), room.right() + 1 - menu.width()), room.left());
    // Matters when neither side has room: the menu is pushed up to end at the screen's lower edge
    // and may then cover the part.
    return {left, std::min(std::max(top, room.top()), room.bottom() + 1 - menu.height())};
}

} // namespace

void popup(Context context, const Menu& menu, const Control* under)
{
    ensureIdle(context);
    QMenu shown(frontWindow());
    QStringList texts;
    for (const MenuEntry& entry : menu)
        texts << entry.text;
    const QStringList lettered = withOwnLetters(texts);
    // Each entry adds exactly one action, separators included, so an action's index equals that of
    // its entry. The lookup after exec() depends on this.
    for (qsizetype at = 0; at < lettered.size(); ++at) {
        const MenuEntry& entry = menu[std::size_t(at)];
        QAction* line = shown.addAction(lettered[at]);
        line->setSeparator(entry.text.isEmpty());
        // A line without a function cannot be chosen, so the call below never meets an empty one.
        line->setEnabled(entry.enabled && entry.action);
    }
    const QWidget* anchor = under ? under->widget() : nullptr;
    // The pointer is the last resort. A built control comes first, then the innermost key place,
    // provided it was made for the window now in front.
    QPoint place = QCursor::pos();
    if (anchor)
        place = besides({anchor->mapToGlobal(QPoint()), anchor->size()}, shown.sizeHint());
    else if (const auto& places = keyMenuPlaces(); !places.empty() && places.back().window == frontWindow())
        place = besides(places.back().global, shown.sizeHint());
    // exec() returns null when the menu is dismissed. The action runs after the menu has closed,
    // and `menu` must live until it ends.
    if (QAction* chosen = shown.exec(place))
        menu[shown.actions().indexOf(chosen)].action();
}

KeyMenuPlace::KeyMenuPlace(QRect global)
{
    keyMenuPlaces().push_back({global, frontWindow()});
}

KeyMenuPlace::~KeyMenuPlace()
{
    // Removes the last entry, whichever object pushed it, so these objects must end in the reverse
    // order of their making.
    keyMenuPlaces().pop_back();
}

Button menuButton(const QString& text, Menu menu)
{
    return menuButton(text, [menu = std::move(menu)] { return menu; });
}

Button menuButton(const QString& text, std::function<Menu()> menu)
{
    const Button opener = button(text);
    // The hook keeps a reference to its control, not a handle, which would make the control own
    // itself. menu() is called at each press, so the lines can follow the current data.
    return opener.onClick([&control = opener.control(), menu] { popup(control.form().zq(), menu(), &control); });
}

Button okButton(const QString& text, Hook action)
{
    return newButton(text, Role::Confirm).onClick(std::move(action));
}

Button cancelButton(const QString& text, Hook action)
{
    return closingButton(text, Role::Cancel, std::move(action));
}

Button closeButton(const QString& text, Hook action)
{
    return closingButton(text, Role::Close, std::move(action));
}

Button zq_uloz(Hook action)
{
    return okButton("Uložit", std::move(action));
}

Button zq_zrus()
{
    return cancelButton("Zrušit");
}

Button zq_konec()
{
    return closeButton("K O N E C").tip("Návrat do hlavního menu.");
}

Part tisk_k()
{
    return bar({okButton("tisk").tip("Vytiskne vybranou sestavu"), cancelButton().tip("Zpět bez tisku")});
}

Part ano_ne()
{
    return bar({okButton(" ano").tip("Souhlas s volbou"), cancelButton(" ne").tip("Nesouhlas s volbou")});
}

Part zq_navigh(std::function<void(Move)> move)
{
    // The inner hook copies `move` and `way`, because it outlives this function; the outer lambda
    // may capture by reference as it is used only here.
    const auto arrow = [&](Move way, const char* icon, const char* tip, QKeyCombination keys) -> Item {
        return iconButton(icon, tip, [move, way] { move(way); }).key(keys).returnsFocus();
    };
    return bar({arrow(Move::First, "chevron-bar-up", "Skok na první řádek", Qt::CTRL | Qt::Key_Home),
                arrow(Move::Previous, "chevron-up", "Skok o jeden nahoru", Qt::Key_PageUp),
                arrow(Move::Next, "chevron-down", "Skok o jeden dolů", Qt::Key_PageDown),
                arrow(Move::Last, "chevron-bar-down", "Skok na poslední řádek.", Qt::CTRL | Qt::Key_End)});
}

Part cnt_tisk(std::function<void()> print, std::function<bool(const QString& file)> write)
{
    return block([print, write](Form& form) {
        // The lambda is mutable so that `soubor` keeps the file picked last and passes it to the
        // next pickNewFile(). It starts as "EXPORT", and a cancelled pick leaves it unchanged.
        const auto exportFile = [&zq = form.zq(), write, soubor = QString("EXPORT")]() mutable {
            const auto file = pickNewFile(zq, {"EXPORT", soubor, {"XLS"}, tx(zq.station, "Název souboru"), "EXPORT"});
            if (!file)
                return;
            soubor = *file;
            if (write(soubor))
                oznam(zq, tx(zq.station, "Uloženo do souboru") + ' ' + soubor);
        };
        const QString tip = "Tisk sestavy podle zadaných podmínek";
        // Both work buttons are plain ones, so the form stays open after them.
        form.buttons(iconButton("printer", tip, print).named("tisk"),
                     iconButton("file-earmark-spreadsheet", tip, exportFile).named("export").visibleIf(bool(write)),
                     cancelButton({}).named("konec").tip("Zpět do hlavní nabídky"));
    });
}

} // namespace obrix::ui
