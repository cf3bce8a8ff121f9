#pragma once

#include "framework/ui/grid/grid_setup.h"

#include <QAbstractTableModel>

namespace obrix::ui {

/// Shows a RowList to Qt's views.
class GridModel : public QAbstractTableModel {
public:
    GridModel(const GridSetup& setup, RowList& list, QStringList heads, QObject* parent);

    /// Takes over the size of the list.
    void sync();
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
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVariant cell(const ColumnSetup& column, const void* row, int role) const;

    const GridSetup& setup_;
    RowList& list_;
    QStringList heads_;
    int rows_ = 0;
    int sorted_ = -1;
};

} // namespace obrix::ui
