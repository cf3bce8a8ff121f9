#include "framework/ui/controls/line_box.h"

#include "framework/ui/form.h"
#include "framework/values/errors.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QValidator>

namespace obrix::ui {

namespace {

constexpr int frameWidth = 14;
constexpr int arrowsWidth = 18;

/// A widget as wide as so many digits of its font.
template <class Widget>
class Sized : public Widget {
public:
    Sized(int chars, int extra, const Enlargement& enlargement)
        : chars_(chars), extra_(extra), enlargement_(enlargement)
    {}

    QSize sizeHint() const override
    {
        const QFontMetricsF metrics(this->font());
        const int width = qRound(metrics.horizontalAdvance(u'0') * chars_) + extra_;
        return {width * enlargement_.widthPercent / 100,
                std::max(qRound(metrics.height()) + 9, enlargement_.boxHeight)};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    int chars_, extra_;
    Enlargement enlargement_;
};

class Spinner : public Sized<QAbstractSpinBox> {
public:
    using Sized::lineEdit;
    using Sized::Sized;

    std::function<void(bool up)> step;

    void stepBy(int steps) override { step(steps > 0); }

protected:
    StepEnabled stepEnabled() const override { return isReadOnly() ? StepNone : StepUpEnabled | StepDownEnabled; }
};

class Admission : public QValidator {
public:
    Admission(std::function<bool(QString&)> admit, QObject* parent) : QValidator(parent), admit_(std::move(admit)) {}

    State validate(QString& text, int&) const override { return admit_(text) ? Acceptable : Invalid; }

private:
    std::function<bool(QString&)> admit_;
};

} // namespace

void refuseInput(const QString& reason)
{
    throw Refusal(reason, Refusal::Style::Passing);
}

void paintReadOnly(QWidget& box, bool readOnly, const QColor& ground)
{
    QPalette colours;
    if (ground.isValid())
        colours.setColor(QPalette::Base, ground);
    else if (readOnly)
        colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    box.setPalette(colours);
}

QWidget* LineBox::createWidget()
{
    const int chars = format.chars > 0 ? format.chars : screenChars();
    QWidget* box = nullptr;
    if (hasArrows()) {
        auto* spinner = new Spinner(chars, frameWidth + arrowsWidth, form().enlargement());
        spinner->step = [this](bool up) { step(up); };
        edit_ = spinner->lineEdit();
        edit_->setFocusPolicy(Qt::TabFocus);
        box = spinner;
    } else {
        box = edit_ = new Sized<QLineEdit>(chars, frameWidth, form().enlargement());
    }
    box->setSizePolicy(traits.wide ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    edit_->setAlignment(alignment() | Qt::AlignVCenter);
    edit_->setEchoMode(format.password ? QLineEdit::Password : QLineEdit::Normal);
    if (format.password)
        edit_->setStyleSheet("lineedit-password-character: 42");
    if (!places().isEmpty())
        edit_->setInputMask(places());
    else
        // Stored data is shown as it is, even when it could not be typed.
        edit_->setValidator(new Admission([this](QString& text) { return showing_ || admit(text); }, edit_));
    QObject::connect(edit_, &QLineEdit::textEdited, box, [this] {
        if (!showing_)
            markEdited();
    });
    return box;
}

void LineBox::show(const Value& value)
{
    const QScopedValueRollback showing(showing_, true);
    edit_->setText(display(value));
    edit_->setCursorPosition(0);
}

void LineBox::showReadOnly(bool readOnly)
{
    if (readOnly == edit_->isReadOnly())
        return;
    if (auto* spinner = qobject_cast<QAbstractSpinBox*>(widget()))
        spinner->setReadOnly(readOnly);
    edit_->setReadOnly(readOnly);
    paintReadOnly(*widget(), readOnly, ground_);
}

void LineBox::showGround(const QColor& colour)
{
    if (colour == ground_)
        return;
    ground_ = colour;
    paintReadOnly(*widget(), edit_->isReadOnly(), ground_);
}

void LineBox::placeCursor()
{
    keyedFromStart_.clear();
    keyedElsewhere_ = false;
    if (!places().isEmpty())
        edit_->setCursorPosition(0);
    else if (format.selectOnEntry)
        edit_->selectAll();
    else
        edit_->end(false);
}

void LineBox::leave(Key key)
{
    BoxControl::leave(key);
    edit_->deselect();
}

QString LineBox::typed() const
{
    return edit_->text();
}

QStringList LineBox::typedParts() const
{
    return edit_->displayText().remove(' ').split(places().remove('0').front());
}

Control::KeyUse LineBox::keyPressed(const QKeyEvent& event)
{
    const Qt::Key key = plainKey(event);
    const QString character = event.text();
    if (event.matches(QKeySequence::Paste) && !edit_->isReadOnly()) {
        keyedElsewhere_ = true;
        paste();
        return KeyUse::Done;
    }
    if (hasArrows() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        keyedElsewhere_ = true;
        step(key == Qt::Key_Up);
        return KeyUse::Done;
    }
    if (character.size() != 1 || !character[0].isPrint() || event.modifiers().testFlag(Qt::ControlModifier) ||
        event.modifiers().testFlag(Qt::AltModifier) || edit_->isReadOnly()) {
        // Keys that edit or move within the box; those that leave it change nothing of what was typed.
        if (QList{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End}.contains(
                key))
            keyedElsewhere_ = true;
        return KeyUse::Form;
    }
    noteKey(character);
    if (!places().isEmpty() && QString(".,/- ").contains(character))
        closePart();
    else
        typeCharacter(character);
    return KeyUse::Done;
}

void LineBox::noteKey(const QString& character)
{
    const bool atStart = edit_->hasSelectedText() ? edit_->selectionStart() == 0 : edit_->cursorPosition() == 0;
    if (keyedFromStart_.isEmpty() && !atStart)
        keyedElsewhere_ = true;
    keyedFromStart_ += character;
}

/// A separator ends the part being typed: "1." over "15.03.2012" gives "01.03.2012".
void LineBox::closePart()
{
    const QString pattern = places();
    const int cursor = edit_->cursorPosition();
    int start = cursor, end = cursor;
    while (start > 0 && pattern[start - 1] == u'0')
        --start;
    while (end < pattern.size() && pattern[end] == u'0')
        ++end;
    if (start == cursor || end == pattern.size())
        return;
    QString text = edit_->displayText();
    edit_->setText(text.replace(start, end - start, text.mid(start, cursor - start).rightJustified(end - start, u'0')));
    edit_->setCursorPosition(end + 1);
    markEdited();
}

/// A pasted text is taken on one line, and as far as it fits: the rest of a long one is left out, as it would be when
/// typed. A copied cell of a spreadsheet brings its line break, which is no part of it. In fixed places a blank would
/// take a place of its own, and "5. 3. 2026" is the 5 March 2026 as "5.3.2026" is.
void LineBox::paste()
{
    QString text = QGuiApplication::clipboard()->text().remove(u'\r');
    while (text.endsWith(u'\n'))
        text.chop(1);
    if (!places().isEmpty()) {
        text.removeIf([](QChar c) { return c.isSpace(); });
        // It takes the places from the cursor on, as the rest of the one shown would make another value of it.
        if (!edit_->hasSelectedText())
            edit_->setSelection(edit_->cursorPosition(), int(places().size()) - edit_->cursorPosition());
    }
    text.replace(u'\n', u' ').replace(u'\t', u' ');
    if (const int limit = longest(); limit > 0)
        text.truncate(std::max(0, limit - int(edit_->text().size() - edit_->selectedText().size())));
    if (!text.isEmpty())
        edit_->insert(text);
}

void LineBox::step(bool up)
{
    std::optional<Value> from;
    if (form().attempt([&] { from = isEdited() ? read() : binding.get(); }))
        choose(stepped(*from, up), up ? Key::Up : Key::Down);
}

/// The last part of fixed places has no separator to close it, so its first digit starts it afresh: "30" over the year
/// 2026 is the year 30, not 3026, and "1" over the month 12 is January.
void LineBox::startLastPart(const QString& character)
{
    const QString pattern = places();
    const int start = int(pattern.lastIndexOf(QRegularExpression("[^0]"))) + 1;
    if (start == 0 || edit_->cursorPosition() != start || edit_->hasSelectedText() || !character[0].isDigit())
        return;
    QString text = edit_->displayText();
    edit_->setText(text.replace(start, pattern.size() - start, QString(pattern.size() - start, u' ')));
    edit_->setCursorPosition(start);
}

void LineBox::typeCharacter(const QString& character)
{
    if (!places().isEmpty())
        startLastPart(character);
    const auto state = [this] { return std::pair(edit_->displayText(), edit_->cursorPosition()); };
    const auto before = state();
    const bool replaces = edit_->hasSelectedText();
    edit_->insert(character);
    const auto [text, cursor] = state();
    const bool taken = state() != before || (replaces && !edit_->hasSelectedText());
    if (!taken || !format.movesOnWhenFull || cursor < text.size() || !isFull(text))
        return;
    if (whenFull)
        whenFull();
    else if (form().current() == this)
        form().moveOn(Key::Full);
}

} // namespace obrix::ui
