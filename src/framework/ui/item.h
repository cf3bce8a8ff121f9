#pragma once

#include "framework/ui/control.h"

namespace obrix::ui {

/// Anything that a row of a form takes: a text, or a cheap handle of a control. Copies mean the same control.
class Item {
public:
    Item(const char* text);
    Item(const QString& text);
    explicit Item(std::shared_ptr<Control> control) : control_(std::move(control)) {}

    /// Sends the focus here when the running hook ends, or when the form opens.
    void focus() const;

    Control& control() const { return *control_; }

private:
    std::shared_ptr<Control> control_;
};

/// The settings that every kind of control has. Conditions are evaluated again after every hook.
template <class Self>
class Handle : public Item {
public:
    explicit Handle(std::shared_ptr<Control> control) : Item(std::move(control)) {}

    Self enabledIf(Predicate holds) const { return add(traits().enabledIf, std::move(holds)); }
    Self enabledIf(std::same_as<bool> auto holds) const
    {
        return enabledIf([holds] { return holds; });
    }
    /// A caption comes and goes with its boxes.
    Self visibleIf(Predicate holds) const { return add(traits().visibleIf, std::move(holds)); }
    Self visibleIf(std::same_as<bool> auto holds) const
    {
        return visibleIf([holds] { return holds; });
    }
    /// While this fails, the control looks as usual but the keys pass it by and a click does not enter it.
    Self focusIf(Predicate holds) const { return add(traits().focusIf, std::move(holds)); }
    /// Off: only the mouse and focus() reach the control.
    Self tabStop(bool on = true) const { return set(traits().tabStop, on); }
    Self tip(const QString& text) const { return set(traits().tip, text); }
    /// Names a control that has no caption, for screen readers and tests.
    Self named(const QString& name) const { return set(traits().name, name); }
    /// Takes the spare width of the row.
    Self wide() const { return set(traits().wide, true); }
    /// Enter that leads from it to a button presses the button too.
    Self pressesOnEnter() const { return set(traits().enterPresses, true); }

    Self onEnter(Hook hook) const { return add(traits().onEnter, std::move(hook)); }
    /// Runs with the typed value already in the data, changed or not; never for Esc or a cancel button.
    Self onLeave(Hook hook) const { return add(traits().onLeave, std::move(hook)); }
    Self onDoubleClick(Hook hook) const { return add(traits().onDoubleClick, std::move(hook)); }
    Self onRightClick(Hook hook) const { return add(traits().onRightClick, std::move(hook)); }
    /// For keys pressed in this control: `Qt::Key_F2`, `Qt::CTRL | Qt::Key_Return`.
    Self onKey(QKeyCombination keys, Hook hook) const
    {
        return add(traits().onKey, Control::Shortcut{keys, std::move(hook)});
    }

protected:
    Control::Traits& traits() const { return control().traits; }

    template <class T>
    Self set(T& setting, std::type_identity_t<T> value) const
    {
        setting = std::move(value);
        return static_cast<const Self&>(*this);
    }
    template <class T>
    Self add(std::vector<T>& list, T entry) const
    {
        list.push_back(std::move(entry));
        return static_cast<const Self&>(*this);
    }
};

/// A label, a picture, or a group of rows. A group is entered and left as a whole.
class Part : public Handle<Part> {
public:
    using Handle::Handle;

    /// For a caption: Alt with `letter` (Qt::Key_A to Qt::Key_Z) reaches the control that it names, which may stand
    /// outside the tab order, and the caption shows the letter underlined.
    Part accessKey(Qt::Key letter) const { return set(traits().accessKey, letter); }
};

/// A text that the form computes again after every hook.
using TextSource = std::function<QString()>;

enum class TextStyle { Plain, Bold, Heading, Hint, Alert, Good };

/// A text first in its row, or one that ends in a colon, is a caption: it starts a column and names the next box.
Part label(const QString& text, TextStyle style = TextStyle::Plain);
Part label(TextSource text, TextStyle style = TextStyle::Plain);
/// A caption in the middle of a row that has no colon.
Part caption(const QString& text);
Part caption(TextSource text);
/// A longer text, broken into lines of about so many characters.
Part paragraph(const QString& text, int chars = 70);
/// A file of a pictures/ folder, so many text lines high.
Part picture(const QString& name, int lines);
/// Takes the spare width, so that what follows stands at the right edge.
Part gap();
/// A horizontal line.
Part separator();

/// A reusable set of rows that stands in a form as one item. `rows` is called once, as the block is placed.
Part block(std::function<void(Form&)> rows);

/// Any Qt widget. It takes the spare room and, when its focus policy allows, the focus and all keys but Tab and Esc.
Part custom(std::function<QWidget*()> create, std::function<void()> refresh = {});

} // namespace obrix::ui
