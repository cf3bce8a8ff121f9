#pragma once

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::masterdata {

/// The row that the user of a picker chose. Another station may remove that row meanwhile, and the list then gives its
/// place to the next row as soon as it is shown again, which happens as the list is left for "vyber": so the row on
/// which the list was left counts, not the one that took its place. The picker reads it again before it answers.
template <class Row>
class ChosenRow {
public:
    /// Enter and a double click on `grid` choose and confirm `form`.
    ChosenRow(const ui::Grid<Row>& grid, ui::Form& form) : grid_(grid)
    {
        grid.onChoose([this, &form] {
                chosen_ = grid_.current();
                form.confirm();
            })
            .onEnter([this] { left_.reset(); })
            .onLeave([this] { left_.emplace(grid_.current()); });
    }
    ChosenRow(const ChosenRow&) = delete;
    ChosenRow& operator=(const ChosenRow&) = delete;

    /// What "vyber" does before it confirms.
    void take() { chosen_ = left_ ? *left_ : grid_.current(); }
    /// The list was left by the picker itself, before it showed rows that the user has not seen yet.
    void forgetLeaving() { left_.reset(); }
    void set(Row row) { chosen_ = std::move(row); }
    const std::optional<Row>& row() const { return chosen_; }

private:
    ui::Grid<Row> grid_;
    std::optional<Row> chosen_;
    /// The row on which the list was left, which may be none, while the list is not entered again.
    std::optional<std::optional<Row>> left_;
};

} // namespace obrix::masterdata
