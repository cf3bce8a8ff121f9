#pragma once

#include "framework/ui/grid/grid_setup.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QHash>
#include <QSet>
#include <span>

namespace obrix::ui {

/// Shows a RowList to Qt's views.
class GridModel : public QAbstractTableModel {
public:
    GridModel(const GridSetup& setup, RowList& list, QStringList heads, QObject* parent);

    /// Told of a failure to read or show a row for the screen, once for each text; the cell shows "?" meanwhile.
    std::function<void(const std::exception&)> failedToShow;

    /// Takes over the size of the list.
    void sync();
    /// Reads the rows of those places together, ahead of their texts; a row that fails tells so when it is shown.
    void readRows(int first, int end) const;
    /// Grows whenever the texts of the rows may have changed.
    int textGeneration() const { return textGeneration_; }
    /// The same for the texts of computed columns, which may change whenever the form refreshes.
    int computedGeneration() const { return computedGeneration_; }
    /// The column whose head carries the sort mark; -1 for none.
    void setSorted(int column);
    /// Without the sort mark.
    const QString& head(int column) const { return heads_[column]; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override;
    /// A long list shows the rows read so far, and reads on when the view reaches its end.
    bool canFetchMore(const QModelIndex& parent) const override { return !parent.isValid() && !list_.isWhole(); }
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role) const override;
    /// All that a cell is painted with, from one look at its row.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    /// What a cell shows. The grid measures the same texts that it paints, and paints them again as the rows scroll,
    /// so the texts of the rows on hand are kept while the list holds them; those of computed columns only until the
    /// form refreshes.
    QString text(int row, int column) const;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// What a cell that is not a tick box is painted with: what data() gives for it, as Qt's delegate takes it from
    /// there, from one look at its row.
    struct Look {
        QString text;
        /// None where data() gives none.
        std::optional<Qt::Alignment> alignment;
        QBrush background;
        /// Invalid for the palette's.
        QColor textColour;
    };
    Look look(const QModelIndex& index) const;
    /// Those of the cells of a row in `columns`, into `looks`: the row is looked up once for all its cells, and so
    /// are its own colours.
    void looks(int row, std::span<const int> columns, std::vector<Look>& looks) const;

private:
    struct ShownRow {
        /// Held, so that no other row can take its address while its texts are kept.
        std::shared_ptr<const void> row;
        /// Empty for a row whose texts are not kept.
        std::vector<std::optional<QString>> texts;
    };

    QVariant cell(int column, ShownRow& row, int role) const;
    /// The row at that place, with the texts of its cells shown so far.
    ShownRow* shownRow(int place) const;
    QString textOf(int column, ShownRow& row) const;
    static Qt::Alignment alignmentOf(const ColumnSetup& column);
    QColor background(const ColumnSetup& column, const void* row) const;
    /// A refresh follows whatever a computed column may depend on.
    void forgetTexts();
    /// What a cell whose row or text failed shows, and who is told of it.
    QString failed(const std::exception& failure) const;
    QVariant failed(const std::exception& failure, int role) const;

    const GridSetup& setup_;
    RowList& list_;
    QStringList heads_;
    int rows_ = 0;
    int sorted_ = -1;
    int textGeneration_ = 0, computedGeneration_ = 0;
    /// The list's readings() when the texts were last forgotten.
    std::optional<int> readings_;
    /// Stored rows as read, whose texts can be kept.
    mutable QHash<const void*, ShownRow> shown_;
    mutable ShownRow passing_;
    /// The failures told of, so that every painting does not tell them again.
    mutable QSet<QString> told_;
};

} // namespace obrix::ui
