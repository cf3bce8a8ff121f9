#include "framework/ui/letter_tabs.h"

#include <QBoxLayout>
#include <QToolButton>

namespace obrix::ui {

namespace {

constexpr int blankTab = 2, lastTab = 28;

class LetterTabs : public BoxControl {
public:
    using BoxControl::BoxControl;

    bool takesFocus() const override { return false; }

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
        return row;
    }
    void show(const Value& value) override
    {
        for (int tab = allLetters; tab <= lastTab; ++tab)
            buttons_[tab - allLetters]->setChecked(value == Value(tab));
    }
    Value read() const override { return binding.get(); }
    void showReadOnly(bool readOnly) override { widget()->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly); }

private:
    QToolButton* newButton(int tab)
    {
        auto* button = new QToolButton;
        button->setText(tab == allLetters ? QChar(u'X') : letterOfTab(tab));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::NoFocus);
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
    return tab == blankTab ? QChar(u' ') : QChar(u'A' + tab - blankTab - 1);
}

} // namespace obrix::ui
