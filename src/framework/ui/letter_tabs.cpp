/*
 * Shows a row of 28 toggle buttons bound to one integer, and turns clicks, arrows and typed
 * characters into the number of a tab. Mouse and keys both end in choose, and show marks the
 * button whose number equals the value. The buttons are not the source of the value: read returns
 * the binding. Tabs count from 1 and buttons_ from 0, so an index is the tab less one.
 */
#include "framework/ui/letter_tabs.h"

#include "framework/ui/form.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QToolButton>

#include <algorithm>

namespace obrix::ui {

namespace {

constexpr int blankTab = 2, lastTab = 28;

/// The tab of a typed letter, "č" being filed under "C", or of a blank. Zero for anything else.
int tabOfLetter(const QString& typed)
{
    if (typed == " ")
        return blankTab;
    if (typed.size() != 1)
        return 0;
    const QChar letter = typed.front().toUpper();
    // For "č", the upper "Č" decomposes to "C" and a caron, and 2 + 1 + 2 gives tab 5. A digit has
    // no base from A to Z and gives 0.
    const QString decomposed = letter.decomposition();
    const QChar base = decomposed.isEmpty() ? letter : decomposed.front();
    return base >= u'A' && base <= u'Z' ? blankTab + 1 + (base.unicode() - u'A') : 0;
}

/// Reached by the keys as the other choices are: the arrows step from tab to tab, and a letter presses its own.
class LetterTabs : public BoxControl {
public:
    using BoxControl::BoxControl;

    QWidget* focusWidget() const override
    {
        // The value can be 0, with no tab pressed; the clamp then gives the first button.
        return buttons_.empty() ? widget() : buttons_[std::clamp(binding.get().to<int>(), allLetters, lastTab) - 1];
    }

    KeyUse keyPressed(const QKeyEvent& event) override
    {
        const Qt::Key key = plainKey(event);
        const int tab = binding.get().to<int>();
        // From 0, Right gives max(0, 0) + 1 = 1, and Left gives 1 too; at 28 Right stays there.
        // Zero means that no tab is found yet.
        int wanted = key == Qt::Key_Left    ? std::max(tab - 1, allLetters)
                     : key == Qt::Key_Right ? std::min(std::max(tab, allLetters - 1) + 1, lastTab)
                     : key == Qt::Key_Home  ? allLetters
                     : key == Qt::Key_End   ? lastTab
                                            : 0;
        // The first tab shows an "X" as the letter tab does, so a star, which stands for all, is its key.
        if (wanted == 0 && !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            wanted = event.text() == "*" ? allLetters : tabOfLetter(event.text());
        if (wanted == 0)
            return KeyUse::Form;
        choose(wanted, Key::Other);
        return KeyUse::Done;
    }

protected:
    QWidget* createWidget() override
    {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int tab = allLetters; tab <= lastTab; ++tab)
            layout->addWidget(buttons_.emplace_back(newButton(tab)));
        buttons_.front()->setStyleSheet("color: rgb(64, 64, 128); font-weight: bold");
        if (form().showsTips())
            buttons_.front()->setToolTip("Všichni (Home, *)");
        return row;
    }
    void show(const Value& value) override
    {
        for (int tab = allLetters; tab <= lastTab; ++tab)
            buttons_[tab - allLetters]->setChecked(value == Value(tab));
    }
    Value read() const override { return binding.get(); }
    // The buttons are not disabled, so they are not greyed; the attribute keeps the mouse from the
    // row and its children.
    void showReadOnly(bool readOnly) override { widget()->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly); }

private:
    QToolButton* newButton(int tab)
    {
        auto* button = new QToolButton;
        button->setText(tab == allLetters ? QChar(u'X') : letterOfTab(tab));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        // The width of the text is ignored, so that the tabs share the row evenly.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(u'W') + 10);
        QObject::connect(button, &QToolButton::clicked, button, [this, tab] { choose(tab, Key::Mouse); });
        return button;
    }

    std::vector<QToolButton*> buttons_;
};

} // namespace

Box pismena(int& tab)
{
    return Box(std::make_shared<LetterTabs>(tab)).wide().named("pismena");
}

QChar letterOfTab(int tab)
{
    // The reverse of tabOfLetter: 5 gives 'A' + 5 - 2 - 1, which is 'C'.
    return tab == blankTab ? QChar(u' ') : QChar(u'A' + tab - blankTab - 1);
}

} // namespace obrix::ui
