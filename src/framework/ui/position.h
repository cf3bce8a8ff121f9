#pragma once

#include "framework/ui/buttons.h"
#include "framework/ui/grid/row_list.h"

namespace obrix::ui {

/// Rows in an order, at most one of them current. Every Grid is a Position, and copies share their place: a card that
/// is given the grid's position pages through the list, and the list follows.
template <class Row>
class Position {
public:
    /// Both start at the first row. The vector is not copied, and must outlive the position.
    explicit Position(const Query<Row>& query) : list_(std::make_shared<RowList>(rowSource(query))) {}
    explicit Position(std::vector<Row>& rows) : list_(std::make_shared<RowList>(rowSource(rows))) {}
    /// Over rows kept elsewhere, which the source hands out as `Row`.
    explicit Position(std::shared_ptr<RowSource> source) : list_(std::make_shared<RowList>(std::move(source))) {}

    /// The current row as it is now; no value in an empty list, or past the last row.
    std::optional<Row> current() const
    {
        const auto row = list_->current();
        return row ? std::optional<Row>(*static_cast<const Row*>(row.get())) : std::nullopt;
    }
    /// The current row's record number, or its place in the vector counted from 1; 0 without a current row.
    RecordNumber recno() const { return list_->key(); }
    /// The current row's place among those listed, from 0; -1 without a current row.
    int place() const { return list_->place(); }
    int count() const { return list_->size(); }
    /// The rows listed, in the order shown.
    std::vector<Row> rows() const
    {
        std::vector<Row> rows;
        list_->reload();
        list_->forEach([&](const void* row) { rows.push_back(*static_cast<const Row*>(row)); });
        return rows;
    }

    /// These stop at the ends of the list.
    void first() const { list_->moveTo(0); }
    void previous() const { list_->moveTo(place() < 0 ? count() - 1 : std::max(place() - 1, 0)); }
    void next() const { list_->moveTo(place() < 0 ? count() - 1 : std::min(place() + 1, count() - 1)); }
    void last() const { list_->moveTo(count() - 1); }
    /// For a card: `zq_navigh([&](Move move) { position.move(move); ... })`.
    void move(Move to) const
    {
        to == Move::First ? first() : to == Move::Previous ? previous() : to == Move::Next ? next() : last();
    }
    /// Leaves no row current.
    void pastEnd() const { list_->moveTo(RowList::nowhere); }

    /// Goes to the row of that recno(). False, and no move, when it is not listed.
    bool goTo(RecordNumber recno) const
    {
        list_->reload();
        return list_->moveToKey(recno);
    }
    /// Goes to the first row that passes: `find(Str::Scis == 100)`, or a lambda. False, and no move, when none does.
    bool find(const std::function<bool(const Row&)>& test) const
    {
        list_->reload();
        const int found = list_->find([&](const void* row) { return test(*static_cast<const Row*>(row)); });
        if (found != RowList::nowhere)
            list_->moveTo(found);
        return found != RowList::nowhere;
    }
    /// The same for a condition, which the store tests where it can, so that no row before the one found is read.
    bool find(const Where<Row>& where) const
    {
        list_->reload();
        return list_->moveToFirst(where.condition,
                                  [where](const void* row) { return where(*static_cast<const Row*>(row)); });
    }
    /// As find(), but past the end when no row passes: `seek(Str::Scis >= 300)` goes to the nearest key.
    bool seek(const std::function<bool(const Row&)>& test) const
    {
        const bool found = find(test);
        if (!found)
            pastEnd();
        return found;
    }
    bool seek(const Where<Row>& where) const
    {
        const bool found = find(where);
        if (!found)
            pastEnd();
        return found;
    }

    /// Changes the current row, if there is one, and stores what changed. `change` may open a dialog.
    void edit(std::function<void(Row&)> change) const { list_->edit(untyped(std::move(change))); }
    /// The new row becomes current. Without a current row insertBefore() appends.
    void append(const Row& row = {}) const { list_->append(assigning(row)); }
    void insertBefore(const Row& row = {}) const { list_->insertBefore(assigning(row)); }
    /// Marks the current row deleted, or erases it from the vector. The next row becomes current.
    void remove() const { list_->remove(); }

    /// Lists other rows, from the first. The filter and the sorting stay.
    void show(const Query<Row>& query) const { list_->setSource(rowSource(query)); }
    void show(std::vector<Row>& rows) const { list_->setSource(rowSource(rows)); }
    /// Lists only the rows that pass; `filter({})` lists all again.
    void filter(std::function<bool(const Row&)> test, std::optional<Condition> sameInStore = {}) const
    {
        RowChoice choice = list_->choice();
        choice.test = untyped(std::move(test));
        choice.condition = std::move(sameInStore);
        list_->choose(std::move(choice));
    }
    /// Selects the rows again. A grid does that by itself after every button and box of its form.
    void reload() const { list_->reload(); }

    const std::shared_ptr<RowList>& list() const { return list_; }

private:
    static RowChange assigning(const Row& row)
    {
        return [&row](void* to) { *static_cast<Row*>(to) = row; };
    }

    std::shared_ptr<RowList> list_;
};

} // namespace obrix::ui
