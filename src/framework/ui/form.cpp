#include "framework/ui/form.h"

#include "framework/data/tables/system.table.h"
#include "framework/data/translation.h"
#include "framework/data/zq.h"
#include "framework/ui/controls/container.h"
#include "framework/ui/form_window.h"
#include "framework/ui/messages.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

namespace obrix::ui {

namespace {

using Kind = Container::Kind;

/// Whether the rows of the window need more than the room.
bool needsMore(QWidget& window, const QSize& room)
{
    for (QWidget* widget : window.findChildren<QWidget*>())
        widget->updateGeometry();
    const QSize needed = window.layout()->totalMinimumSize();
    return needed.width() > room.width() || needed.height() > room.height();
}

/// A form that falls only a little short of the window it opens over takes that window's width or height: a thin strip
/// of the window's frame around it would look like a fault of the form.
QSize covering(const QWidget& form, QSize size)
{
    constexpr int strip = 32;
    const QWidget* under = frontWindow();
    if (!under || under == &form || !under->isVisible())
        return size;
    const QSize beneath = under->size();
    if (size.width() < beneath.width() && beneath.width() - size.width() <= strip)
        size.setWidth(beneath.width());
    if (size.height() < beneath.height() && beneath.height() - size.height() <= strip)
        size.setHeight(beneath.height());
    return size;
}

/// Brings the rows closer together, and the frames closer around them.
void compact(QWidget& window)
{
    constexpr int spacing = 2, margin = 4;
    for (QLayout* layout : window.findChildren<QLayout*>()) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout))
            grid->setVerticalSpacing(std::min(grid->verticalSpacing(), spacing));
        else if (auto* box = qobject_cast<QBoxLayout*>(layout);
                 box && (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop))
            box->setSpacing(std::min(box->spacing(), spacing));
        QMargins around = layout->contentsMargins();
        around.setTop(std::min(around.top(), margin));
        around.setBottom(std::min(around.bottom(), margin));
        layout->setContentsMargins(around);
    }
}

/// Fits the form's rows to a screen that is too small for them, a small laptop at a larger scale of its screen: first
/// closer together, and then, when that is not enough, in an area that scrolls and keeps the focused box in view.
void fitRows(QWidget& window, const QSize& room)
{
    if (!needsMore(window, room))
        return;
    compact(window);
    if (!needsMore(window, room))
        return;
    QLayout* layout = window.layout();
    QWidget* rows = layout->itemAt(0)->widget();
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setFocusPolicy(Qt::NoFocus);
    layout->removeWidget(rows);
    area->setWidget(rows);
    layout->addWidget(area);
    QObject::connect(qApp, &QApplication::focusChanged, area, [area](QWidget*, QWidget* now) {
        if (now && area->widget()->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
}

} // namespace

struct Form::Description {
    struct BoundRow {
        const Structure* structure;
        const void* row;
        std::function<void()> store;
    };

    Zq& zq;
    TextSource title;
    Container root{Kind::Rows};
    /// Where the next row goes.
    Container* open = &root;
    std::vector<BoundRow> rows;
    std::vector<Hook> onOpen;
    std::vector<std::function<void()>> derivations;
    Enlargement enlargement;
    bool translated = false;
    bool fillsScreen = false;
    /// Whether the rows were measured against the screen, once, when the form first showed.
    bool measured = false;
};

Form::Form(Context context, const QString& title)
    : description_(new Description{context.zq, [title] { return title; }}), window_(std::make_unique<FormWindow>(*this))
{
    window_->afterRefresh = [this] { window_->setWindowTitle(tx(description_->title())); };
}

Form::~Form() = default;

void Form::bindRow(const Structure& structure, const void* row, std::function<void()> store)
{
    description_->rows.push_back({&structure, row, std::move(store)});
}

void Form::carryEdits(const Structure& structure, const void* before, const void* after, void* target)
{
    for (int field = 0; field < int(structure.fields().size()); ++field)
        if (const Value value = structure.get(after, field); !(value == structure.get(before, field)))
            structure.set(target, field, value);
}

void Form::deletedMeanwhile()
{
    refuseDeletedMeanwhile();
}

void Form::addRow(std::vector<Item> items)
{
    ensure(!description_->root.isBuilt(), "a form is described before it runs");
    Container& open = *description_->open;
    const bool fillsRow = items.size() == 1 && open.kind != Kind::ButtonRow && open.kind != Kind::ButtonColumn;
    for (const Item& item : items) {
        auto* block = dynamic_cast<Container*>(&item.control());
        if (!block || !block->describe)
            continue;
        const QScopedValueRollback inside(description_->open, block);
        // The description is kept, since what it captured may be the state of the block.
        block->describe(*this);
        block->traits.wide = block->traits.wide || fillsRow;
    }
    if (open.kind == Kind::Beside && items.size() > 1)
        section([&] { description_->open->rows.push_back(items); });
    else
        open.rows.push_back(std::move(items));
}

void Form::addButtons(std::vector<Item> items, Qt::Orientation orientation)
{
    const bool across = orientation == Qt::Horizontal;
    const Part bar = nest(std::make_shared<Container>(across ? Kind::ButtonRow : Kind::ButtonColumn),
                          [&] { addRow(std::move(items)); });
    bar.control().traits.wide = across;
}

Part Form::nest(std::shared_ptr<Container> container, const Rows& rows)
{
    container->traits.wide = true;
    description_->open->rows.push_back({Item(container)});
    const QScopedValueRollback inside(description_->open, container.get());
    rows();
    return Part(container);
}

Part Form::group(const QString& title, const Rows& rows)
{
    return nest(std::make_shared<Container>(Kind::Group, title), rows);
}

Part Form::section(const Rows& rows)
{
    return nest(std::make_shared<Container>(Kind::Rows), rows);
}

Part Form::table(const Rows& rows)
{
    return nest(std::make_shared<Container>(Kind::Table), rows);
}

Part Form::beside(const Rows& rows)
{
    return nest(std::make_shared<Container>(Kind::Beside), rows);
}

Part Form::page(const QString& title, const Rows& rows)
{
    std::vector<Container::Row>& siblings = description_->open->rows;
    if (siblings.empty() || siblings.back().empty() || !dynamic_cast<Pages*>(&siblings.back().front().control()))
        siblings.push_back({Item(std::make_shared<Pages>())});
    const QScopedValueRollback inside(description_->open, static_cast<Container*>(&siblings.back().front().control()));
    return nest(std::make_shared<Container>(Kind::Page, title), rows);
}

void Form::translated()
{
    description_->translated = true;
}

void Form::setTitle(TextSource title)
{
    description_->title = std::move(title);
}

void Form::setBackground(const QColor& colour)
{
    QPalette colours;
    colours.setColor(QPalette::Window, colour);
    if (qGray(colour.rgb()) < 128)
        colours.setColor(QPalette::WindowText, Qt::white);
    window_->setPalette(colours);
}

void Form::enlarge(const Enlargement& enlargement)
{
    description_->enlargement = enlargement;
    QFont font;
    if (enlargement.fontPoints > 0)
        font.setPointSize(enlargement.fontPoints);
    font.setBold(enlargement.bold);
    window_->setFont(font);
}

void Form::fillScreen()
{
    description_->fillsScreen = true;
}

void Form::staysOnTop()
{
    window_->staysOnTop = true;
}

void Form::onOpen(Hook hook)
{
    description_->onOpen.push_back(std::move(hook));
}

void Form::derive(std::function<void()> update)
{
    description_->derivations.push_back(std::move(update));
}

void Form::onKey(QKeyCombination keys, Hook hook)
{
    window_->addShortcut(keys, [this, hook = std::move(hook)] {
        attempt([&] {
            if (current())
                current()->commit();
            hook(Key::Other);
        });
    });
}

void Form::prepare()
{
    ensureIdle(zq());
    zq().leaveIfEnded();
    if (!description_->root.isBuilt()) {
        auto* layout = new QVBoxLayout(window_.get());
        layout->addWidget(enlist(description_->root, nullptr));
    }
    // The letters go to the buttons before they first show their words, so that each is measured with the letter it
    // keeps.
    window_->giveKeys();
    window_->refresh();

    // The free area of the screen, less the window's frame and title. Rows that need more scroll in it.
    const QSize room = window_->screen()->availableSize() - QSize(16, 48);
    // A hidden window does not pass the sizes that the refresh has changed up to its outer layouts.
    for (QWidget* widget : window_->findChildren<QWidget*>())
        widget->updateGeometry();
    if (!description_->measured) {
        description_->measured = true;
        fitRows(*window_, room);
    }
    if (description_->fillsScreen)
        return window_->resize(room);
    QSize size = window_->sizeHint();
    if (auto* area = qobject_cast<QScrollArea*>(window_->layout()->itemAt(0)->widget())) {
        // What the rows ask for and the bars beside them, as far as the screen has room.
        const QMargins margins = window_->layout()->contentsMargins();
        size = area->widget()->sizeHint().grownBy(margins);
        const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        size += QSize(size.height() > room.height() ? bar : 0, size.width() > room.width() ? bar : 0);
    }
    size.setWidth(std::max(size.width(), titleWidth(*window_)));
    // Only a form that holds a list may be made larger, so that the list shows more of its rows.
    if (!description_->root.expands())
        return window_->keepSize(covering(*window_, size).boundedTo(room));
    size = QSize(size.width() * enlargement().widthPercent, size.height() * enlargement().heightPercent) / 100;
    window_->resize(covering(*window_, size).boundedTo(room));
}

std::function<void()> Form::opening() const
{
    // The controls were refreshed before the window came up, and nothing that could change them runs before the first
    // control is entered, which refreshes them again.
    const auto stores = [](const Description::BoundRow& bound) { return bool(bound.store); };
    if (description_->onOpen.empty() && description_->derivations.empty() &&
        std::none_of(description_->rows.begin(), description_->rows.end(), stores))
        return {};
    return [this] { runHooks(description_->onOpen, Key::Other); };
}

bool Form::run()
{
    prepare();
    const bool confirmed = window_->run(opening());
    zq().leaveIfEnded();
    return confirmed;
}

void Form::show(std::function<void()> closed)
{
    prepare();
    window_->showModeless(opening(), std::move(closed));
}

void Form::every(int milliseconds, Hook hook)
{
    window_->repeat(milliseconds, [this, hook = std::move(hook)] {
        if (zq().station.store.isIdle())
            attempt([&] { hook(Key::Other); });
    });
}

void Form::confirm()
{
    window_->finish(true);
}

void Form::close()
{
    window_->finish(false);
}

Zq& Form::zq() const
{
    return description_->zq;
}

bool Form::attempt(const std::function<void()>& hook)
{
    return window_->attempt(hook);
}

void Form::store()
{
    for (const auto& update : description_->derivations)
        update();
    for (const auto& bound : description_->rows)
        if (bound.store)
            bound.store();
}

void Form::moveOn(Key key)
{
    window_->moveOn(key);
}

QWidget* Form::enlist(Control& control, Control* parent)
{
    return window_->enlist(control, parent);
}

Control* Form::current() const
{
    return window_->current();
}

const Field* Form::fieldAt(const void* member) const
{
    for (const auto& bound : description_->rows)
        if (const int field = bound.structure->fieldAt(bound.row, member); field >= 0)
            return &bound.structure->fields()[field];
    return nullptr;
}

QString Form::tx(const QString& caption) const
{
    return description_->translated ? preloz(zq().station, caption) : caption;
}

bool Form::showsTips() const
{
    return !description_->translated || zq().station.txjazyk == 0;
}

const Enlargement& Form::enlargement() const
{
    return description_->enlargement;
}

void zvetsi(const QString& name, Form& form)
{
    const auto forms = form.zq().use<StForms>("ST_FORMS");
    if (!forms.exists())
        return;
    const auto rows = forms.where(StForms::Nazev == name.toUpper()).rows();
    if (rows.size() != 1 || !rows[0].nastav)
        return;
    const StForms& row = rows[0];
    form.enlarge({std::clamp(row.sirka, 100, 150), std::clamp(row.vyska, 100, 150), std::clamp(row.pismo, 8, 14),
                  std::clamp(row.txvyska, 20, 30), row.tucne});
}

} // namespace obrix::ui
