/*
 * Wraps texts, pictures and the caller's own widgets as parts that a form can lay out. Texts
 * become labels that read a TextSource, while the other widgets go through one adapter that holds
 * a factory and runs it only when the widget is created, so whatever a factory captures must live
 * until then.
 */
#include "framework/ui/item.h"

#include "framework/ui/controls/label.h"
#include "framework/ui/form.h"
#include "framework/ui/form_window.h"
#include "framework/ui/look.h"

#include <QKeyEvent>
#include <QLabel>

namespace obrix::ui {

namespace {

class Custom : public Control {
public:
    Custom(std::function<QWidget*()> create, std::function<void()> refresh, bool expands)
        : create_(std::move(create)), refresh_(std::move(refresh)), expands_(expands)
    {}

    bool expands() const override { return expands_; }
    // The widget's own focus policy decides, so a factory settles this by the widget it makes; a
    // plain QLabel has NoFocus.
    bool takesFocus() const override { return widget()->focusPolicy() != Qt::NoFocus; }
    void refresh() override
    {
        if (refresh_)
            refresh_();
    }
    // Return and the vertical arrows are left to the widget, which may need them to move within
    // itself; every other key, Tab included, is answered with KeyUse::Form.
    KeyUse keyPressed(const QKeyEvent& event) override
    {
        const Qt::Key key = plainKey(event);
        const bool wouldMoveOn = key == Qt::Key_Return || key == Qt::Key_Up || key == Qt::Key_Down;
        return wouldMoveOn ? KeyUse::Widget : KeyUse::Form;
    }

protected:
    QWidget* createWidget() override { return create_(); }

private:
    std::function<QWidget*()> create_;
    std::function<void()> refresh_;
    bool expands_;
};

TextSource fixed(const QString& text)
{
    return [text] { return text; };
}

Part decoration(std::function<QWidget*()> create)
{
    return Part(std::make_shared<Custom>(std::move(create), nullptr, false));
}

} // namespace

// Lets a string literal stand for an item, since C++ would not chain the two conversions through
// QString by itself.
Item::Item(const char* text) : Item(QString(text)) {}

Item::Item(const QString& text) : Item(label(text)) {}

// Works at any time: before the control is built there is no window to ask, so the wish is noted
// in its traits.
void Item::focus() const
{
    if (control_->isBuilt())
        control_->form().window().focus(*control_);
    else
        control_->traits.startsFocused = true;
}

Part label(const QString& text, TextStyle style)
{
    return label(fixed(text), style);
}

Part label(TextSource text, TextStyle style)
{
    return Part(std::make_shared<Label>(std::move(text), style));
}

Part caption(const QString& text)
{
    return caption(fixed(text));
}

Part caption(TextSource text)
{
    return Part(std::make_shared<Label>(std::move(text), TextStyle::Plain, true));
}

Part paragraph(const QString& text, int chars)
{
    const auto create = [text, chars] {
        auto* label = new QLabel(text);
        // Without this QLabel would guess the format and could take a text with tags as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // With 40 characters of 7 pixels on average, the label never gets narrower than 280.
        label->setMinimumWidth(chars * label->fontMetrics().averageCharWidth());
        return label;
    };
    return decoration(create).wide();
}

Part picture(const QString& name, int lines)
{
    return decoration([name, lines] {
        auto* label = new QLabel;
        label->setPixmap(pictureOfHeight(name, lines * label->fontMetrics().height()));
        return label;
    });
}

Part gap()
{
    return Part(std::make_shared<Gap>());
}

Part separator()
{
    const auto create = [] {
        auto* line = new QFrame;
        line->setFrameStyle(static_cast<int>(QFrame::HLine) | QFrame::Sunken);
        return line;
    };
    return decoration(create).wide();
}

// Unlike a decoration it expands. An empty `refresh` is allowed and does nothing.
Part custom(std::function<QWidget*()> create, std::function<void()> refresh)
{
    return Part(std::make_shared<Custom>(std::move(create), std::move(refresh), true));
}

} // namespace obrix::ui
