#pragma once

#include "framework/ui/context.h"
#include "framework/ui/item.h"

#include <QPoint>
#include <QSet>

namespace obrix::ui {

/// One line of a popup menu. An empty text gives a separator, and a line without an action is greyed out.
struct MenuEntry {
    QString text;
    std::function<void()> action;
    bool enabled = true;
};

using Menu = std::vector<MenuEntry>;

/// The text of a menu line with a letter of its own marked for the keyboard: the first letter of one of its words that
/// is not `taken` by the lines above, or else any letter or digit that is not; the letter chosen joins them. Letters
/// with accents are passed over, as not every keyboard types them alike.
QString withOwnLetter(const QString& text, QSet<QChar>& taken);

/// Shows a menu under a control, or else where a key asked for it, or else at the mouse, and runs the line chosen. Its
/// lines that can be chosen have letters of their own. Call it from a hook.
void popup(Context context, const Menu& menu, const Control* under = nullptr);

/// While it lives, a menu of the window in front that names no control opens at this part of the screen, under it or
/// above it where there is no room below, instead of at the mouse pointer, as befits a menu that the user asked for by
/// a key. Places nest; the last one holds.
class KeyMenuPlace {
public:
    explicit KeyMenuPlace(QRect global);
    ~KeyMenuPlace();
    KeyMenuPlace(const KeyMenuPlace&) = delete;
    KeyMenuPlace& operator=(const KeyMenuPlace&) = delete;
};

/// Pressing a button first leaves the current box, which may refuse. A button without an action is greyed out.
class Button : public Handle<Button> {
public:
    using Handle::Handle;

    /// By its Bootstrap name: "printer".
    Button icon(const QString& name) const;
    /// Keys that press the button from anywhere in the form.
    Button key(QKeyCombination keys) const;
    /// The focus goes back to where it was, as befits a button that works on a grid's row.
    Button returnsFocus() const;
    /// A caption that changes.
    Button captioned(TextSource text) const;
    Button onClick(Hook hook) const;

    /// Presses the button from a hook, once that hook has ended.
    void press() const;
};

Button button(const QString& text, Hook action);
/// A button that is greyed out until it gets an onClick().
Button button(const QString& text);
Button iconButton(const QString& icon, const QString& tip, Hook action);
/// Opens a popup menu under itself.
Button menuButton(const QString& text, Menu menu);
Button menuButton(const QString& text, std::function<Menu()> menu);

/// Runs `action` and, unless that refuses, confirms the form.
Button okButton(const QString& text = "OK", Hook action = {});
/// Closes the form unconfirmed and drops what is being typed; Esc and the window's close box press it. `action` runs
/// first and may refuse. An empty text leaves only the picture.
Button cancelButton(const QString& text = "konec", Hook action = {});
/// As cancelButton, for forms that keep their changes: a click first takes what is being typed. Esc does not.
Button closeButton(const QString& text = "konec", Hook action = {});

/// Stores and confirms.
Button zq_uloz(Hook action = {});
/// Its counterpart.
Button zq_zrus();
/// Back to the main menu.
Button zq_konec();
/// Print or back: Form::run is true for print.
Part tisk_k();
/// Yes or no: Form::run is true for yes.
Part ano_ne();

enum class Move { First, Previous, Next, Last };

/// Record navigation: four arrows, also on Ctrl+Home, PgUp, PgDn and Ctrl+End. Place a closeButton("") after it.
Part zq_navigh(std::function<void(Move)> move);

/// The bar of a report's condition form: print, export to a spreadsheet, back. The form stays open after both. `write`
/// tells whether it wrote the file; without it there is no export button.
Part cnt_tisk(std::function<void()> print, std::function<bool(const QString& file)> write = {});

} // namespace obrix::ui
