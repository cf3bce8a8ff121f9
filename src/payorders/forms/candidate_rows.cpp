/*
 * Adapts the candidate list of a run to the row source that a grid reads, translating between keys
 * counted from 1 and places counted from 0. Without a test or an order, keys are plain consecutive
 * numbers and can be handed out piece by piece; with either, the whole list is read and scanned.
 * Rows are fetched by key afterwards, and edits go straight through to the candidates, which must
 * outlive the source because it holds them by reference.
 */
#include "payorders/forms/candidate_rows.h"

#include "framework/values/errors.h"

#include <limits>
#include <numeric>

namespace obrix::payorders {

namespace {

using ui::RowKey;

class CandidateRows : public ui::RowSource {
public:
    explicit CandidateRows(Candidates& candidates) : candidates_(candidates) {}

    std::vector<RowKey> select(const ui::RowChoice& choice) const override
    {
        if (!choice.test && !choice.order) {
            std::vector<RowKey> keys(candidates_.size());
            std::iota(keys.begin(), keys.end(), 1);
            return keys;
        }
        return selectByScan(choice, [&](const Visitor& visit) {
            const std::vector<Prikazyf> rows = candidates_.all();
            for (std::size_t at = 0; at < rows.size(); ++at)
                visit(static_cast<RowKey>(at) + 1, &rows[at]);
        });
    }

    std::optional<std::vector<RowKey>> selectAfter(const ui::RowChoice& choice, const KeyRange& range) const override
    {
        // A tested or sorted choice does not yield consecutive keys, so it cannot be continued
        // from the last key; the empty answer leaves it to select.
        if (choice.test || choice.order)
            return std::nullopt;
        // The end is the smallest of the asked bound, the asked count and what the list holds.
        // After key 20 with a count of 10 it is 30; if readThrough then answers 25, the keys are
        // 21 to 25.
        qint64 end = range.through ? *range.through : std::numeric_limits<qint64>::max();
        if (range.count)
            end = std::min(end, range.after + *range.count);
        end = std::min(end, candidates_.readThrough(end));
        std::vector<RowKey> keys;
        for (RowKey key = range.after + 1; key <= end; ++key)
            keys.push_back(key);
        return keys;
    }

    std::vector<std::shared_ptr<const void>> fetch(std::span<const RowKey> keys) const override
    {
        std::vector<qint64> places;
        for (const RowKey key : keys)
            if (has(key))
                places.push_back(key - 1);
        // The rows come back for the present keys alone, so the iterator advances just for those,
        // while the answer keeps one entry per key. Keys 3, 0 and 5 ask for places 2 and 4 and
        // give a row, a null and a row.
        std::vector<Prikazyf> rows = candidates_.rows(places);
        std::vector<std::shared_ptr<const void>> fetched;
        auto next = rows.begin();
        for (const RowKey key : keys)
            fetched.push_back(has(key) ? std::make_shared<const Prikazyf>(std::move(*next++)) : nullptr);
        return fetched;
    }

    // Each block costs a look at the invoices that it passes by.
    std::optional<int> keysPerRead() const override { return Candidates::keysPerBlock; }
    std::optional<qint64> revision() const override { return candidates_.revision(); }
    ui::AnyRow blank() const override { return std::make_shared<Prikazyf>(); }

    void edit(RowKey key, const ui::RowChange& change) override
    {
        if (has(key))
            candidates_.edit(key - 1, [&](Prikazyf& row) { change(&row); });
    }

    // The run offers what the books hold: no row is added to its list or taken from it.
    RowKey insert(RowKey, void*) override
    {
        ensure(false, "the candidates of a run are not added to");
        return 0;
    }
    void remove(RowKey) override { ensure(false, "the candidates of a run are not removed"); }

private:
    /// Only keys that have been selected are asked for, so the list has been read as far as them.
    bool has(RowKey key) const { return key >= 1 && key <= candidates_.readThrough(key); }

    Candidates& candidates_;
};

} // namespace

std::shared_ptr<ui::RowSource> candidateRows(Candidates& candidates)
{
    return std::make_shared<CandidateRows>(candidates);
}

} // namespace obrix::payorders
