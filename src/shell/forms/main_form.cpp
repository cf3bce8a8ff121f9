/*
 * Builds the widgets of the start page from data that is already worked out, and keeps no state of
 * its own. hlavni asks contents for the page, which stacks the header, a grid of the periods, the
 * about card and the quick-launch blocks, and the deadlines if there are any. Widgets are made
 * without a parent and get one when their layout is set on a frame or on the form. Object names
 * tie them to the rules of the style sheet. A click goes out through the Launcher, whose isOffered
 * is asked while the page is built.
 */
#include "shell/forms/main_form.h"

#include "framework/ui/buttons.h"
#include "framework/ui/look.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

namespace obrix::shell {
namespace {

constexpr int spacing = 12;
// Multiplied by the average character width of the form's font: at 7 pixels the page stops growing
// at 185 * 7 = 1295.
constexpr int widestInCharacters = 185;

// Every text but the headings of the blocks stands on a card, so that it can be read on any colour of the company.
const char* const styleSheet = R"(
    #card { background: white; border-radius: 6px; }
    #card QLabel, #card QPlainTextEdit { color: #1c2733; background: transparent; }
    #card QLabel#muted { color: #5b6773; }
    #card QLabel#overdue { color: #800000; font-weight: bold; }
    #card QLabel#banner { color: #800000; background: #ffff00; padding: 3px; border-radius: 3px; }
    #card QPlainTextEdit { border: 1px solid transparent; border-radius: 4px; }
    #card QPlainTextEdit:focus { border-color: #1f4e79; }
    #header { background: #1f4e79; border-radius: 6px; }
    #header QLabel { color: white; }
    #card QPushButton { color: #1f4e79; background: #edf2f8; border: 1px solid #edf2f8; border-radius: 4px;
                        padding: 6px 10px; text-align: left; outline: none; }
    #card QPushButton:hover, #card QPushButton:focus { background: #d9e6f5; border-color: #1f4e79; }
    #card QPushButton:pressed { background: #c2d6ee; }
    #card QPushButton:disabled { color: #98a1ab; background: #f5f6f7; border-color: #f5f6f7; }
)";

// The style is the object name that the sheet's rules select by. Plain text keeps a "<" in a
// company's name from being read as markup.
QLabel* label(const QString& text, const char* style = "")
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(style);
    return label;
}

// Scales the label's default font, so sizes follow it: 1.8 turns 10 points into 18.
QLabel* heading(const QString& text, double scale = 1, const char* style = "")
{
    QLabel* heading = label(text, style);
    QFont font = heading->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * scale);
    heading->setFont(font);
    return heading;
}

QLabel* picture(const QString& icon, int size)
{
    auto* picture = new QLabel;
    picture->setPixmap(ui::icon(icon).pixmap(size));
    return picture;
}

// Without an alignment a widget fills the column's width; with one it keeps its preferred width.
// An empty list gives a column for the caller to fill.
QVBoxLayout* column(std::initializer_list<QWidget*> widgets, Qt::Alignment alignment = {})
{
    auto* layout = new QVBoxLayout;
    layout->setSpacing(4);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, alignment);
    return layout;
}

QFrame* card(QLayout* content, const char* style = "card")
{
    auto* frame = new QFrame;
    frame->setObjectName(style);
    content->setContentsMargins(spacing, spacing, spacing, spacing);
    frame->setLayout(content);
    return frame;
}

QWidget* header(const HomeScreen& screen)
{
    auto* row = new QHBoxLayout;
    row->addWidget(heading(screen.company, 1.8), 1);
    row->addLayout(column({label(screen.today), label(screen.user)}, Qt::AlignRight));
    return card(row, "header");
}

QWidget* periods(const HomeScreen& screen)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(3 * spacing);
    for (const auto& [book, period] : screen.periods)
        row->addLayout(column({label(book, "muted"), heading(period, 1.5)}), 1);
    QVBoxLayout* content = column({heading(screen.periodHeading)});
    content->addLayout(row);
    return card(content);
}

QWidget* about(const HomeScreen& screen)
{
    QVBoxLayout* content = column({heading("Obrix - podvojné účetnictví"), label(screen.version, "muted")});
    if (!screen.lastBackup.isEmpty())
        content->addWidget(label(screen.lastBackup, screen.backupOverdue ? "overdue" : ""));
    // The periods beside it may be taller; the stretch keeps these texts at the top.
    content->addStretch();
    return card(content);
}

QWidget* deadlineBox(const Deadlines& deadlines)
{
    QLabel* title = deadlines.banner.isEmpty() ? heading("Nezapomeňte podat nebo zaplatit:")
                                               : heading(deadlines.banner, 1, "banner");
    title->setWordWrap(true);
    auto* list = new QPlainTextEdit(deadlines.lines.join('\n'));
    list->setPlaceholderText("Kalendář neobsahuje žádný další termín.");
    list->setReadOnly(true);
    list->setFrameShape(QFrame::NoFrame);
    // The list is longer than the box: Tab reaches it, so that the keys can scroll it, and leads on from it.
    list->setFocusPolicy(Qt::StrongFocus);
    list->setTabChangesFocus(true);
    // A fixed pitch keeps text that is set out with spaces in columns; the placeholder stays in
    // the normal font.
    if (!deadlines.lines.isEmpty())
        list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Ignored drops the list's preferred height, so it takes what the page has left, down to the
    // minimum below.
    list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Ignored);
    // Four lines of the font in use, so this must come after setFont: at 16 pixels a line, 64.
    list->setMinimumHeight(4 * list->fontMetrics().lineSpacing());
    QVBoxLayout* content = column({title});
    content->addWidget(list, 1);
    return card(content);
}

QPushButton* quickButton(const MenuItem& item, const Launcher& launcher)
{
    auto* button = new QPushButton(item.prompt);
    button->setToolTip(item.statusText);
    // Lets Enter press the focused button outside a dialog too, where a push button otherwise
    // answers to Space.
    button->setAutoDefault(true);
    // The handler returned holds copies of the function and the command, because it outlives the
    // references this builder works with.
    const auto choose = [&](const MenuItem& bar) {
        return [choose = launcher.choose, command = bar.command] { choose(command); };
    };
    if (item.items.empty()) {
        button->setEnabled(launcher.isOffered(item));
        QObject::connect(button, &QPushButton::clicked, choose(item));
        return button;
    }
    auto* popup = new QMenu(button);
    // Passed on from bar to bar, so that the access letters of one popup are chosen together. A
    // greyed bar takes none: its "&" is doubled and drawn as a plain character.
    QSet<QChar> taken;
    for (const MenuItem& bar : item.items) {
        const bool offered = launcher.isOffered(bar);
        const QString line = offered ? ui::withOwnLetter(bar.prompt, taken) : QString(bar.prompt).replace('&', "&&");
        popup->addAction(line, choose(bar))->setEnabled(offered);
    }
    // Not the button's own menu, with which the style would push its text out of line with the others.
    QObject::connect(button, &QPushButton::clicked, [=] {
        // popup() returns at once, unlike exec(), so the highlight is set while the menu is
        // already showing.
        popup->popup(button->mapToGlobal(button->rect().bottomLeft()));
        highlightFirstBar(*popup);
    });
    // The arrow is a child at the right edge; the button still paints its own text at the left.
    auto* inside = new QHBoxLayout(button);
    inside->setContentsMargins(0, 0, 8, 0);
    inside->addWidget(picture("chevron-down", 12), 0, Qt::AlignRight);
    // One bar on offer is enough to open the popup, where the others show greyed.
    button->setEnabled(std::ranges::any_of(item.items, launcher.isOffered));
    return button;
}

QLayout* quickBlock(const QuickBlock& block, const Launcher& launcher)
{
    QLabel* title = heading(block.heading);
    auto* top = new QHBoxLayout;
    // The icon follows the heading's font: a text height of 18 gives 20 pixels.
    top->addWidget(picture(block.icon, title->fontMetrics().height() + 2));
    top->addWidget(title, 1);

    QVBoxLayout* buttons = column({});
    buttons->addLayout(top);
    buttons->addSpacing(4);
    for (const MenuItem& item : block.buttons)
        buttons->addWidget(quickButton(item, launcher));
    // Cards in a grid row share the tallest one's height; the stretch keeps a shorter block's
    // buttons at the top.
    buttons->addStretch();
    return buttons;
}

QLayout* contents(const HomeScreen& screen, const std::vector<QuickBlock>& blocks, const Launcher& launcher)
{
    auto* books = new QGridLayout;
    books->addWidget(periods(screen), 0, 0, 1, 3);
    // The span of -1 reaches the last column: with five blocks this card covers columns 3 and 4.
    books->addWidget(about(screen), 0, 3, 1, -1);
    for (int place = 0; place < std::ssize(blocks); ++place) {
        books->addWidget(card(quickBlock(blocks[place], launcher)), 1, place);
        books->setColumnStretch(place, 1);
    }

    auto* page = new QVBoxLayout;
    page->setSpacing(spacing);
    page->addWidget(header(screen));
    page->addLayout(books);
    // Something must take the spare height, the deadlines or an empty stretch, or the cards above
    // would be pulled apart.
    if (screen.deadlines)
        page->addWidget(deadlineBox(*screen.deadlines), 1);
    else
        page->addStretch(1);
    return page;
}

} // namespace

// If no bar qualifies, the popup's highlight is left as it was.
void highlightFirstBar(QMenu& popup)
{
    // Down then goes on from it, and a greyed bar, a separator or a hidden one is passed over.
    for (QAction* bar : popup.actions())
        if (bar->isVisible() && bar->isEnabled() && !bar->isSeparator()) {
            popup.setActiveAction(bar);
            return;
        }
}

QColor backgroundOf(const HomeScreen& screen)
{
    const auto [red, green, blue] = screen.colour.value_or(std::array{192, 192, 192});
    return {red, green, blue};
}

QWidget* hlavni(const HomeScreen& screen, const std::vector<QuickBlock>& blocks, const Launcher& launcher)
{
    auto* form = new QWidget;
    form->setObjectName("hlavni");
    // Set on the root, the sheet reaches the widgets below it, so none of them needs a style of
    // its own.
    form->setStyleSheet(styleSheet);
    form->setLayout(contents(screen, blocks, launcher));
    form->setMaximumWidth(widestInCharacters * form->fontMetrics().averageCharWidth());
    return form;
}

} // namespace obrix::shell
