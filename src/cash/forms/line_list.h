#pragma once

#include "framework/ui/forms.h"
#include "framework/ui/grid.h"

namespace obrix::cash {

ui::Button insertLineButton(ui::Hook insert);
ui::Button deleteLineButton(ui::Hook remove);
ui::Button nextLineButton(ui::Hook next);
ui::Button previousLineButton(ui::Hook previous);

/// The read-only list of a document's lines, of which the boxes below it edit a copy of one. The keys pass the list by.
template <class Row>
class LineList {
public:
    /// `loaded` completes each copy as it is made.
    LineList(std::vector<Row>& rows, std::function<void()> loaded) : grid(rows), rows_(rows), loaded_(std::move(loaded))
    {
        grid.lines(7).tabStop(false).onRowChange([this] {
            if (grid.place() >= 0 && grid.place() != place_)
                load(grid.place());
        });
    }
    LineList(const LineList&) = delete;

    int place() const { return place_; }
    bool isOnLast() const { return place_ + 1 == std::ssize(rows_); }
    /// The current row as it is in the list.
    Row& listed() { return rows_[place_]; }

    /// Drops what the boxes hold. Past the last row there is a new one.
    void load(int place)
    {
        if (place >= std::ssize(rows_))
            rows_.emplace_back();
        place_ = std::clamp(place, 0, int(rows_.size()) - 1);
        grid.goTo(place_ + 1);
        line = listed();
        loaded_();
    }

    void insert()
    {
        rows_.emplace(rows_.begin() + place_);
        load(place_);
    }

    void remove()
    {
        rows_.erase(rows_.begin() + place_);
        load(place_);
    }

    const ui::Grid<Row> grid;
    /// The copy in the boxes.
    Row line;

private:
    std::vector<Row>& rows_;
    std::function<void()> loaded_;
    int place_ = 0;
};

} // namespace obrix::cash
