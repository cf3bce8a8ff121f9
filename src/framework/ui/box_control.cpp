/*
 * Carries a value between a binding and the widget of a box. Typing only marks the box as edited;
 * commit() and leave() then go through take(), which reads the widget, writes the binding, runs
 * the hooks and stores the form, or puts the old value back on an exception. choose() writes a
 * picked value without reading the widget. refresh() goes the other way and redraws only when the
 * binding differs from what was last shown.
 */
#include "framework/ui/box_control.h"

#include "framework/ui/form.h"
#include "framework/values/errors.h"

namespace obrix::ui {

Field BoxControl::field() const
{
    Field field = binding.field;
    field.width = format.width.value_or(field.width);
    field.decimals = format.decimals.value_or(field.decimals);
    return field;
}

bool BoxControl::isReadOnly() const
{
    return !binding.set ||
           std::any_of(readOnlyIf.begin(), readOnlyIf.end(), [](const Predicate& holds) { return holds(); });
}

void BoxControl::prepare()
{
    // Only a field without a name is looked up by the member's address, so a named one given
    // beforehand stays.
    if (const Field* known = binding.field.name.isEmpty() ? form().fieldAt(binding.address) : nullptr)
        binding.field = *known;
}

void BoxControl::dropHooks()
{
    Control::dropHooks();
    onChange.clear();
    readOnlyIf.clear();
    ground = {};
}

void BoxControl::refresh()
{
    showReadOnly(isReadOnly());
    if (ground)
        showGround(ground());
    // An unchanged binding leaves the widget alone, so a refresh in the middle of typing does not
    // wipe the text.
    if (const Value value = binding.get(); !shown_ || !(*shown_ == value)) {
        shown_ = value;
        edited_ = false;
        show(value);
        if (form().current() == this)
            placeCursor();
    }
}

void BoxControl::revert()
{
    // With nothing remembered as shown, refresh() has to redraw, which drops the typed text.
    shown_.reset();
    refresh();
}

void BoxControl::commit()
{
    if (edited_)
        take(Key::Other, [] {});
}

void BoxControl::enter(Key key)
{
    Control::enter(key);
    refresh();
    placeCursor();
}

void BoxControl::leave(Key key)
{
    // If this throws, the lines below are skipped and the typed text stays in the box.
    take(key, [&] { runHooks(traits.onLeave, key); });
    // What was typed is shown in its proper form now: a refresh while the box is still the current one would place the
    // cursor in it again, and leave its text selected beside the box that gets the focus.
    shown_ = binding.get();
    show(*shown_);
}

void BoxControl::take(Key key, const std::function<void()>& then)
{
    const Value old = binding.get();
    const bool wasEdited = edited_;
    Value typed = old;
    try {
        if (wasEdited) {
            const Value input = read();
            binding.set(input);
            // Read back, because the bound type may not hold the number as typed; a difference is
            // refused below.
            typed = binding.get();
            if (input.is<Decimal>() && typed.toNumber() != input.toNumber())
                throw Refusal("Číslo je příliš velké.", Refusal::Style::Passing);
            shown_ = typed;
            edited_ = false;
            if (!(typed == old))
                runHooks(onChange, key);
        }
        then();
        form().store();
    } catch (...) {
        // A value that a hook has put in place of the typed one stands.
        if (const Value now = binding.get(); wasEdited && (now == typed || now == old)) {
            // With 5 replaced by 8 and a hook refusing, 5 returns to the binding. Remembering 5 as
            // shown keeps the typed 8 in the widget, and the edited mark has it read again at the
            // next attempt. Had the hook set 9, 9 would stand.
            binding.set(old);
            shown_ = old;
            edited_ = true;
        }
        if (!format.live)
            placeCursor();
        throw;
    }
}

void BoxControl::markEdited()
{
    edited_ = true;
    if (format.live)
        form().attempt([this] { commit(); });
}

void BoxControl::choose(const Value& value, Key key)
{
    form().attempt([&] {
        const Value old = binding.get();
        // Makes the next refresh redraw the widget even if the choice is turned down and the
        // binding keeps its value.
        shown_.reset();
        edited_ = false;
        if (isReadOnly())
            return;
        binding.set(value);
        try {
            if (!(binding.get() == old))
                runHooks(onChange, key);
            form().store();
        } catch (...) {
            binding.set(old);
            throw;
        }
    });
}

} // namespace obrix::ui
