#pragma once

#include "framework/ui/binding.h"
#include "framework/ui/control.h"

#include <QColor>
#include <optional>

namespace obrix::ui {

/// How a box shows its value and what it lets the user type.
struct Format {
    /// Replace those of the field.
    std::optional<int> width, decimals;
    /// The width on the screen in characters, where it is not to follow from the field.
    int chars = 0;
    int lines = 0;
    QString mask;
    bool upper = false;
    bool password = false;
    /// Text laid out in columns by blanks keeps them in a font of one width.
    bool fixedPitch = false;
    bool zeroFilled = false;
    bool blankZero = false;
    std::optional<bool> grouped;
    std::optional<bool> across;
    bool selectOnEntry = true;
    bool movesOnWhenFull = true;
    bool live = false;
    std::optional<Decimal> low, high;
};

/// A control that edits one value: the base of all boxes, on a form or as the editor of a grid's cell.
class BoxControl : public Control {
public:
    explicit BoxControl(Binding binding) : binding(std::move(binding)) {}

    Binding binding;
    Format format;
    std::vector<Predicate> readOnlyIf;
    std::vector<Hook> onChange;
    /// Told instead of the form when the box has taken its last character.
    std::function<void()> whenFull;
    /// The box's background at each refresh; an invalid colour leaves the usual one.
    std::function<QColor()> ground;

    /// The binding's field with the format's width and decimals.
    Field field() const;
    bool isReadOnly() const;
    /// Any value as this box would show it. Needs no widget.
    virtual QString display(const Value& value) const { return value.toString(); }
    virtual Qt::Alignment alignment() const { return Qt::AlignLeft; }

    bool takesFocus() const override { return !isReadOnly(); }
    void refresh() override;
    void commit() override;
    void revert() override;
    void enter(Key key) override;
    /// When a hook refuses, the data gets its old value back and the box keeps what was typed.
    void leave(Key key) override;
    bool isEdited() const override { return edited_; }
    void dropHooks() override;

protected:
    void prepare() override;
    virtual void show(const Value& value) = 0;
    /// What the widget holds. Throws Refusal for wrong input.
    virtual Value read() const = 0;
    virtual void showReadOnly(bool readOnly) = 0;
    virtual void showGround(const QColor&) {}
    virtual void placeCursor() {}

    /// The user has typed; the value is taken when the box is left.
    void markEdited();
    /// The user has chosen; the value is taken at once.
    void choose(const Value& value, Key key);

private:
    void take(Key key, const std::function<void()>& then);

    std::optional<Value> shown_;
    bool edited_ = false;
};

} // namespace obrix::ui
