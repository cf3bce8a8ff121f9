/*
 * Makes the one-line text box, the password box and the memo of several lines. The line box
 * changes and tests a text in `admit` against mask and length, and `read` drops its trailing
 * blanks; the memo wraps a plain text editor and tests the length only when it is read. The
 * functions at the end set the format that the controls look up later.
 */
#include "framework/ui/boxes.h"
#include "framework/ui/controls/line_box.h"
#include "framework/values/text.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace obrix::ui {

namespace {

// May change the character in place. '9' takes the digits 0 to 9, 'N' ASCII letters and digits,
// 'A' letters, 'U' letters made capital, and '!' anything, made capital. Other signs let
// everything through.
bool admitCharacter(QChar& character, QChar sign)
{
    if (sign == u'!' || sign == u'U')
        character = character.toUpper();
    if (sign == u'9')
        return character >= u'0' && character <= u'9';
    if (sign == u'N')
        return character.unicode() < 128 && character.isLetterOrNumber();
    return (sign != u'A' && sign != u'U') || character.isLetter();
}

class TextBox : public LineBox {
public:
    using LineBox::LineBox;

protected:
    // A limit of 10 gives 10 + 12 / 3 = 14 characters, and 12 gives 16. From 13 on the width
    // itself counts, but at least 16, so that a longer field is never narrower than a shorter one.
    // A limit of 60 stops at 40.
    int screenChars() const override
    {
        constexpr int usual = 30, widest = 40;
        const int width = limit() > 0 ? std::min(limit(), widest) : usual;
        // Codes are mostly capitals, which are wider than digits.
        return width <= 12 ? width + (width + 2) / 3 : std::max(width, 16);
    }
    bool admit(QString& text) const override
    {
        for (int i = 0; i < text.size(); ++i) {
            if (format.upper)
                text[i] = text[i].toUpper();
            // Characters beyond the end of the mask are free.
            if (i < format.mask.size() && !admitCharacter(text[i], format.mask[i]))
                return false;
        }
        // Stored text that is longer than the box allows can still be shortened.
        return limit() == 0 || text.size() <= limit() || text.size() < binding.get().toString().size();
    }
    bool isFull(const QString& text) const override { return text.size() == limit(); }
    int longest() const override { return limit(); }
    Value read() const override { return rtrim(typed()); }

private:
    // A width in the format limits a field of any type; without one only a text field brings its
    // own. 0 means no limit.
    int limit() const { return format.width || binding.field.type == FieldType::Text ? field().width : 0; }
};

class MemoBox : public BoxControl {
public:
    using BoxControl::BoxControl;

    /// A text that is only shown still has to be scrolled.
    bool takesFocus() const override { return true; }
    bool expands() const override { return format.lines == 0 || format.lines >= 8; }
    KeyUse keyPressed(const QKeyEvent& event) override
    {
        const Qt::Key key = plainKey(event);
        // In a memo that is only shown, Enter goes to the form, while the arrows still reach the
        // editor.
        const bool edits = key == Qt::Key_Up || key == Qt::Key_Down || (key == Qt::Key_Return && !isReadOnly());
        return edits ? KeyUse::Widget : KeyUse::Form;
    }

protected:
    class Edit : public QPlainTextEdit {
    public:
        Edit(int chars, int lines) : chars_(chars), lines_(lines) {}
        QSize sizeHint() const override
        {
            return {fontMetrics().horizontalAdvance(u'0') * chars_, fontMetrics().lineSpacing() * lines_ + 14};
        }
        // The minimum stays within 200 by 60, so a large memo can shrink with its form.
        QSize minimumSizeHint() const override { return sizeHint().boundedTo({200, 60}); }

    private:
        int chars_, lines_;
    };

    QWidget* createWidget() override
    {
        edit_ = new Edit(format.chars > 0 ? format.chars : 50, format.lines > 0 ? format.lines : 8);
        if (format.fixedPitch)
            edit_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        edit_->setSizePolicy(QSizePolicy::Expanding, expands() ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        edit_->viewport()->setFocusPolicy(Qt::NoFocus);
        QObject::connect(edit_, &QPlainTextEdit::textChanged, edit_, [this] { markEdited(); });
        return edit_;
    }
    void show(const Value& value) override
    {
        // Without the blocker, filling in the value would emit `textChanged` and mark the box as
        // edited.
        const QSignalBlocker quiet(edit_);
        edit_->setPlainText(value.toString());
    }
    Value read() const override
    {
        const QString text = rtrim(edit_->toPlainText());
        // Trailing blanks are gone by now and do not count. Only a field of type Text has a limit
        // here.
        if (const Field limit = field(); limit.type == FieldType::Text && !limit.fits(text))
            refuseInput(QString("Text může mít nejvýše %1 znaků.").arg(limit.width));
        return text;
    }
    void showReadOnly(bool readOnly) override
    {
        if (readOnly == edit_->isReadOnly())
            return;
        edit_->setReadOnly(readOnly);
        paintReadOnly(*edit_, readOnly);
    }

private:
    QPlainTextEdit* edit_ = nullptr;
};

} // namespace

Box text(Binding value, int width)
{
    const Box box(std::make_shared<TextBox>(std::move(value)));
    // Without a width the format stays unset, and `limit` falls back on the field.
    if (width > 0)
        box.box().format.width = width;
    return box;
}

Box password(Binding value)
{
    constexpr int longest = 10;
    // The mask has one 'N' for each of the ten places, so only ASCII letters and digits can be
    // typed.
    return text(std::move(value), longest).mask(QString(longest, u'N')).hidden().pressesOnEnter();
}

Box memo(Binding value, int lines)
{
    return Box(std::make_shared<MemoBox>(std::move(value))).lines(lines).wide();
}

} // namespace obrix::ui
