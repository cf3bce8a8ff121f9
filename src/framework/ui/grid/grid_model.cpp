#include "framework/ui/grid/grid_model.h"

#include "framework/ui/grid_column.h"

#include <QBrush>
#include <QFont>

namespace obrix::ui {
namespace {

/// Some screens of rows.
constexpr qsizetype rowsWithTextsKept = 512;

QColor firstColour(const void* row, const RowColour& ofColumn, const RowColour& ofRow, QColor otherwise = {})
{
    for (const RowColour* source : {&ofColumn, &ofRow})
        if (const QColor colour = *source ? (*source)(row) : QColor(); colour.isValid())
            return colour;
    return otherwise;
}

QVariant brushOf(const QColor& colour)
{
    return colour.isValid() ? QVariant(QBrush(colour)) : QVariant();
}

} // namespace

GridModel::GridModel(const GridSetup& setup, RowList& list, QStringList heads, QObject* parent)
    : QAbstractTableModel(parent), setup_(setup), list_(list), heads_(std::move(heads)),
      // A list that still counts its rows has them once its form refreshes it, which comes before it is first shown;
      // the form builds its other widgets meanwhile.
      rows_(list.isCounting() ? 0 : list.sizeRead())
{}

void GridModel::sync()
{
    forgetTexts();
    const int size = list_.sizeRead();
    if (size > rows_) {
        beginInsertRows({}, rows_, size - 1);
        rows_ = size;
        endInsertRows();
    } else if (size < rows_) {
        beginRemoveRows({}, size, rows_ - 1);
        rows_ = size;
        endRemoveRows();
    }
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid())
        return;
    list_.readMore();
    sync();
}

void GridModel::setSorted(int column)
{
    sorted_ = column;
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(setup_.columns.size());
}

// Nothing may be thrown into Qt's painting, and no box shown from it.
QString GridModel::failed(const std::exception& failure) const
{
    if (failedToShow && !told_.contains(failure.what())) {
        told_.insert(failure.what());
        failedToShow(failure);
    }
    return "?";
}

QVariant GridModel::failed(const std::exception& failure, int role) const
{
    const QString shown = failed(failure);
    return role == Qt::DisplayRole ? shown : role == Qt::ToolTipRole ? QString(failure.what()) : QVariant();
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    try {
        ShownRow* row = shownRow(index.row());
        return row ? cell(index.column(), *row, role) : QVariant();
    } catch (const std::exception& failure) {
        return failed(failure, role);
    }
}

void GridModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const
{
    ShownRow* row = nullptr;
    try {
        row = shownRow(index.row());
    } catch (const std::exception& failure) {
        for (QModelRoleData& roleData : roleDataSpan)
            roleData.setData(failed(failure, roleData.role()));
        return;
    }
    for (QModelRoleData& roleData : roleDataSpan) {
        try {
            roleData.setData(row ? cell(index.column(), *row, roleData.role()) : QVariant());
        } catch (const std::exception& failure) {
            roleData.setData(failed(failure, roleData.role()));
        }
    }
}

void GridModel::readRows(int first, int end) const
{
    try {
        list_.readRows(first, end);
    } catch (const std::exception&) {
        // Each row is read again as it is shown, and the grid tells its failure then.
    }
}

QString GridModel::text(int row, int column) const
{
    try {
        ShownRow* shown = shownRow(row);
        return shown && !setup_.columns[column]->isCheck() ? textOf(column, *shown) : QString();
    } catch (const std::exception& failure) {
        return failed(failure);
    }
}

GridModel::ShownRow* GridModel::shownRow(int place) const
{
    std::shared_ptr<const void> row = list_.rowAt(place);
    if (!row)
        return nullptr;
    if (const auto known = shown_.find(row.get()); known != shown_.end() && row.use_count() > 0)
        return &*known;
    // A row that the list holds in memory is not its own: it changes in place, and its texts with it.
    if (row.use_count() == 0) {
        passing_.row = std::move(row);
        return &passing_;
    }
    if (shown_.size() >= rowsWithTextsKept)
        shown_.clear();
    const void* address = row.get();
    return &*shown_.insert(address, {std::move(row), std::vector<std::optional<QString>>(setup_.columns.size())});
}

void GridModel::forgetTexts()
{
    // A stored row that the list holds does not change: a change, or another station's write, makes the list let go
    // of its rows and read them anew, each into a row of its own. So a field's text stays right for as long as its
    // row is held, and a refresh forgets only what a computed column may show, which follows whatever the column
    // depends on. Rows held in memory change in place, and their texts are never kept.
    std::vector<int> computed;
    for (int column = 0; column < std::ssize(setup_.columns); ++column)
        if (!setup_.columns[column]->source.isDeclared())
            computed.push_back(column);
    for (auto shown = shown_.begin(); shown != shown_.end();) {
        // A row that only its texts still hold is read anew when it is shown.
        if (shown->row.use_count() == 1) {
            shown = shown_.erase(shown);
            continue;
        }
        for (const int column : computed)
            shown->texts[column].reset();
        ++shown;
    }
    // The grid measures the texts of a row again only where they may have changed.
    const bool readAnew = std::exchange(readings_, list_.readings()) != list_.readings();
    if (readAnew || list_.source().sizeInMemory())
        ++textGeneration_;
    ++computedGeneration_;
}

QString GridModel::textOf(int column, ShownRow& row) const
{
    if (row.texts.empty())
        return setup_.columns[column]->text(row.row.get());
    std::optional<QString>& text = row.texts[column];
    if (!text)
        text = setup_.columns[column]->text(row.row.get());
    return *text;
}

QVariant GridModel::cell(int at, ShownRow& shown, int role) const
{
    const ColumnSetup& column = *setup_.columns[at];
    const void* row = shown.row.get();
    switch (role) {
    case Qt::DisplayRole:
        return column.isCheck() ? QVariant() : textOf(at, shown);
    case Qt::CheckStateRole:
        if (!column.isCheck())
            return {};
        return column.source.get(row).toLogical() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return alignmentOf(column).toInt();
    case Qt::BackgroundRole:
        return brushOf(background(column, row));
    case Qt::ForegroundRole:
        return brushOf(firstColour(row, column.textColour, setup_.textColour));
    default:
        return {};
    }
}

Qt::Alignment GridModel::alignmentOf(const ColumnSetup& column)
{
    return (column.box.box().alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
}

QColor GridModel::background(const ColumnSetup& column, const void* row) const
{
    return firstColour(row, column.background, setup_.background,
                       setup_.lockedIf && setup_.lockedIf(row) ? marks::grey : QColor());
}

GridModel::Look GridModel::look(const QModelIndex& index) const
{
    std::vector<Look> one;
    const int column = index.column();
    looks(index.row(), {&column, 1}, one);
    return std::move(one.front());
}

void GridModel::looks(int place, std::span<const int> columns, std::vector<Look>& looks) const
{
    looks.resize(columns.size());
    // Each part fails on its own, as each role of data() does.
    ShownRow* shown = nullptr;
    try {
        shown = shownRow(place);
    } catch (const std::exception& failure) {
        const QString text = failed(failure);
        std::fill(looks.begin(), looks.end(), Look{.text = text});
        return;
    }
    if (!shown) {
        std::fill(looks.begin(), looks.end(), Look{});
        return;
    }
    const void* row = shown->row.get();
    // The row's own colours, each asked for once, and only where a column has none of its own; none where asking
    // fails, for every cell that asks.
    struct Asked {
        const RowColour& source;
        bool asked = false;
        std::optional<QColor> colour;

        std::optional<QColor> of(const void* row)
        {
            if (!std::exchange(asked, true)) {
                try {
                    colour = source ? source(row) : QColor();
                } catch (const std::exception&) {
                }
            }
            return colour;
        }
    } rowGround{setup_.background}, rowText{setup_.textColour};
    std::optional<bool> locked;
    try {
        locked = setup_.lockedIf && setup_.lockedIf(row);
    } catch (const std::exception&) {
    }
    const auto groundOf = [&](const ColumnSetup& column) -> QColor {
        if (!locked)
            return {};
        QColor colour;
        try {
            colour = column.background ? column.background(row) : QColor();
        } catch (const std::exception&) {
            return {};
        }
        if (colour.isValid())
            return colour;
        const std::optional<QColor> ofRow = rowGround.of(row);
        return !ofRow ? QColor() : ofRow->isValid() ? *ofRow : *locked ? marks::grey : QColor();
    };
    const auto textColourOf = [&](const ColumnSetup& column) -> QColor {
        QColor colour;
        try {
            colour = column.textColour ? column.textColour(row) : QColor();
        } catch (const std::exception&) {
            return {};
        }
        return colour.isValid() ? colour : rowText.of(row).value_or(QColor());
    };
    for (std::size_t at = 0; at < columns.size(); ++at) {
        const ColumnSetup& column = *setup_.columns[columns[at]];
        Look& look = looks[at];
        look = {.alignment = alignmentOf(column)};
        try {
            look.text = textOf(columns[at], *shown);
            // As Qt's delegate shows a text of several lines.
            if (look.text.contains(u'\n'))
                look.text.replace(u'\n', QChar::LineSeparator);
        } catch (const std::exception& failure) {
            look.text = failed(failure);
        }
        if (const QColor colour = groundOf(column); colour.isValid())
            look.background = colour;
        look.textColour = textColourOf(column);
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return {};
    const ColumnSetup& column = *setup_.columns[section];
    if (role == Qt::DisplayRole)
        return (section != sorted_ ? "" : list_.choice().descending ? "> " : "< ") + heads_[section];
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment across = column.isCheck() ? Qt::AlignHCenter : column.box.box().alignment();
        return ((across & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter).toInt();
    }
    if (role == Qt::ToolTipRole) {
        // The keys that do what the mouse does in the column's cells.
        QStringList keys;
        if (!column.onDoubleClick.empty())
            keys << "dvojklik: F4";
        if (!column.onRightClick.empty())
            keys << "pravé tlačítko: Shift+F10";
        // And those of the head, from any cell of its column.
        if (setup_.sortable || column.order)
            keys << "řazení: Ctrl+F3";
        if (setup_.headMenu || setup_.memory)
            keys << "nabídka záhlaví: Ctrl+Shift+F10";
        const QString keyText = keys.join(", ");
        if (column.tip.isEmpty())
            return keys.isEmpty() ? QVariant() : QVariant(keyText);
        return keys.isEmpty() ? column.tip : column.tip + " (" + keyText + ")";
    }
    if (role == Qt::FontRole && section == sorted_) {
        QFont font;
        font.setUnderline(true);
        return font;
    }
    return {};
}

} // namespace obrix::ui
