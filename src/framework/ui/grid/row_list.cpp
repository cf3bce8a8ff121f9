#include "framework/ui/grid/row_list.h"

#include <QScopeGuard>

#include <algorithm>

namespace obrix::ui {
namespace {

constexpr int rowsPerBlock = 32;
constexpr std::size_t cachedBlocks = 16;
constexpr int rowsPerSearchRead = 500;
/// Some screens of rows, and few enough to be read in a moment.
constexpr int keysPerRead = 1000;
/// What the first screen shows and is measured on, and some rows to page into, so that a list that passes many rows
/// to find those it shows opens as soon as it has them.
constexpr int keysFirstRead = 128;
/// Kept above a row that a list goes to far from the keys it holds: the screen above it, and a little more.
constexpr int keysAbove = 128;
/// The most keys held, whichever way the list goes.
constexpr int keysHeld = 16 * keysPerRead;

} // namespace

void RowList::setSource(std::shared_ptr<RowSource> source)
{
    settle();
    source_ = std::move(source);
    keys_.clear();
    key_ = 0;
    ++generation_;
    select(0);
}

void RowList::choose(RowChoice choice)
{
    settle();
    choice_ = std::move(choice);
    if (loaded_)
        select(0);
}

void RowList::reload()
{
    settle();
    if (!loaded_ || !revision_ || revision_ != source_->revision())
        select(keys_.empty() ? 0 : place_, key_);
}

void RowList::forgetRows()
{
    settle();
    // The cache holds only rows read since the keys were, and the keys were read at that revision.
    if (!revision_ || revision_ != source_->revision())
        letGoOfRows();
}

void RowList::ensureLoaded()
{
    settle();
    if (!loaded_ || sizeInMemory_ != source_->sizeInMemory())
        reload();
}

void RowList::settle()
{
    if (!counting_)
        return;
    Counting counting = std::move(*counting_);
    counting_.reset();
    try {
        std::optional<qint64> before = counting.before.get();
        // Taken at another moment than the keys were read, the count stands only where the rows have not changed since.
        if (!before || source_->revision() != revision_)
            before = source_->countKeys(choice_, {.before = counting.key});
        const int shift = static_cast<int>(before.value()) - counting.above;
        offset_ += shift;
        if (place_ != nowhere)
            place_ += shift;
        if (whole_)
            total_ = end();
    } catch (...) {
        // The places of the keys held are unknown, so none is held: the next use selects the rows again, and until
        // then no place shows another's row.
        keys_.clear();
        offset_ = 0;
        whole_ = true;
        total_.reset();
        loaded_ = false;
        throw;
    }
}

int RowList::block() const
{
    return source_->keysPerRead().value_or(keysPerRead);
}

int RowList::firstRead() const
{
    return source_->keysPerRead() ? block() : keysFirstRead;
}

bool RowList::counts()
{
    if (!counts_)
        counts_ = source_->countKeys(choice_, {.before = 1}).has_value();
    return *counts_;
}

void RowList::select(int placeWhenGone, RowKey following)
{
    const RowKey before = key_;
    counts_.reset();
    known_ = 0;
    if (sizeInMemory_ != source_->sizeInMemory())
        ++generation_;
    revision_ = source_->revision();
    readKeys();
    sizeInMemory_ = source_->sizeInMemory();
    loaded_ = true;
    letGoOfRows();
    place_ = before ? locate(before) : nowhere;
    // A stored row that is gone leaves its place to the next one, wherever the list stands.
    if (place_ == nowhere && following && !sizeInMemory_)
        if (const auto next = source_->selectAfter(choice_, {.after = following, .count = 1}); next && !next->empty())
            place_ = locate(next->front());
    // A place past the keys read is counted to, and the last rows are read from the end.
    if (place_ == nowhere) {
        const bool far = placeWhenGone >= end() && inPart_ && counts();
        place_ = std::min(placeWhenGone, (far ? size() : sizeReaching(placeWhenGone)) - 1);
    }
    key_ = keyAt(place_);
    if (!key_)
        place_ = nowhere;
    announce();
}

void RowList::readKeys()
{
    offset_ = 0;
    total_.reset();
    const int first = firstRead();
    const auto keys = source_->selectAfter(choice_, {.count = first});
    inPart_ = keys.has_value();
    if (inPart_) {
        keys_ = *keys;
        whole_ = std::ssize(keys_) < first;
    } else {
        keys_ = source_->select(choice_);
        whole_ = true;
    }
    if (whole_)
        total_ = end();
}

void RowList::readMore()
{
    settle();
    if (whole_)
        return;
    // Keys read before a change and after it might miss a row or name one twice.
    if (revision_ != source_->revision()) {
        reload();
        return;
    }
    const int block = this->block();
    const auto more = source_->selectAfter(choice_, {.after = keys_.back(), .count = block}).value();
    addKeys(more);
    whole_ = std::ssize(more) < block;
    if (whole_)
        total_ = end();
}

void RowList::readAll()
{
    if (whole_)
        return;
    if (revision_ != source_->revision()) {
        reload();
        if (whole_)
            return;
    }
    addKeys(source_->selectAfter(choice_, {.after = keys_.back()}).value());
    whole_ = true;
    total_ = end();
}

void RowList::readThrough(RowKey key)
{
    // Only a list in the order of record numbers is ever read in part, so it holds no key below the last one read
    // that it has not read.
    const auto readPast = [&] { return whole_ || (!keys_.empty() && key <= keys_.back()); };
    if (readPast())
        return;
    if (revision_ != source_->revision()) {
        reload();
        if (readPast())
            return;
    }
    addKeys(source_->selectAfter(choice_, {.after = keys_.empty() ? 0 : keys_.back(), .through = key}).value());
}

void RowList::readBack()
{
    if (offset_ == 0)
        return;
    if (revision_ != source_->revision()) {
        reload();
        return;
    }
    const int block = this->block();
    const auto before = source_->selectAfter(choice_, {.count = block, .before = keys_.front(), .last = true}).value();
    keys_.insert(keys_.begin(), before.begin(), before.end());
    offset_ -= static_cast<int>(before.size());
    // What the store holds before the first key is all there is, whatever was counted.
    if (std::ssize(before) < block || offset_ < 0)
        offset_ = 0;
}

bool RowList::jumpTo(RowKey key, std::optional<std::vector<RowKey>> above)
{
    // Only on the way down: then the list stands far below its first screens while the count is taken.
    const bool down = countsAside_ && !keys_.empty() && key > keys_.back();
    auto aside = down ? source_->countKeysAside(choice_, {.before = key}) : std::nullopt;
    const auto before = aside ? std::nullopt : source_->countKeys(choice_, {.before = key});
    counts_ = aside || before;
    if (!*counts_)
        return false;
    known_ = sizeKnown();
    // As much below it as a list reads first: the screen it shows, and some rows to page into.
    const int first = firstRead();
    auto from = source_->selectAfter(choice_, {.after = key - 1, .count = first + 1}).value();
    if (from.empty() || from.front() != key)
        return false;
    keys_ = above ? std::move(*above)
                  : source_->selectAfter(choice_, {.count = keysAbove, .before = key, .last = true}).value();
    keys_.insert(keys_.end(), from.begin(), from.end());
    const int heldAbove = static_cast<int>(keys_.size() - from.size());
    whole_ = std::ssize(from) < first + 1;
    if (aside) {
        offset_ = 0;
        counting_ = Counting{std::move(*aside), key, heldAbove};
        return true;
    }
    offset_ = static_cast<int>(*before) - heldAbove;
    if (whole_)
        total_ = end();
    return true;
}

void RowList::jumpToEnd()
{
    keys_ = source_->selectAfter(choice_, {.count = block(), .last = true}).value();
    offset_ = *total_ - static_cast<int>(keys_.size());
    whole_ = true;
    if (offset_ < 0) {
        offset_ = 0;
        total_ = end();
    }
}

bool RowList::reach(int place)
{
    if (place < 0)
        return false;
    // Keys read before a change and after it might miss a row or name one twice.
    if ((place < offset_ || place >= end()) && revision_ != source_->revision())
        reload();
    // A row nearer the first one than the keys held is read from the first one on. The rows read stay right for their
    // places.
    if (place < offset_ && place < offset_ - place) {
        known_ = sizeKnown();
        const auto total = total_;
        readKeys();
        total_ = total_ ? total_ : total;
    }
    while (place < offset_)
        readBack();
    if (place >= end() && total_ && counts() && place < *total_ && place >= *total_ - block() &&
        end() < *total_ - block())
        jumpToEnd();
    while (place >= end() && !whole_)
        readMore();
    trim(place);
    return place >= offset_ && place < end();
}

void RowList::trim(int place)
{
    const int excess = static_cast<int>(keys_.size()) - keysHeld;
    if (excess <= 0 || !inPart_ || place < offset_ || place >= end())
        return;
    const int at = place - offset_;
    if (at >= std::ssize(keys_) / 2 && counts()) {
        const int dropped = std::min(excess, std::max(at - keysAbove, 0));
        keys_.erase(keys_.begin(), keys_.begin() + dropped);
        offset_ += dropped;
    } else {
        known_ = sizeKnown();
        const int dropped = std::min(excess, std::max(static_cast<int>(keys_.size()) - at - 1 - keysAbove, 0));
        keys_.resize(keys_.size() - dropped);
        whole_ = whole_ && dropped == 0;
    }
}

RowKey RowList::keyAt(int place)
{
    return reach(place) ? keys_[place - offset_] : 0;
}

void RowList::addKeys(const std::vector<RowKey>& keys)
{
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

int RowList::size()
{
    ensureLoaded();
    if (!whole_ && revision_ != source_->revision())
        reload();
    if (!total_) {
        if (const auto rest = source_->countKeys(choice_, {.after = keys_.empty() ? 0 : keys_.back()}))
            total_ = end() + static_cast<int>(*rest);
        else
            readAll();
    }
    return *total_;
}

int RowList::sizeRead()
{
    ensureLoaded();
    return sizeKnown();
}

int RowList::sizeReaching(int place)
{
    ensureLoaded();
    while (place >= sizeKnown() && !whole_)
        readMore();
    trim(std::min(place, end() - 1));
    return sizeKnown();
}

int RowList::place()
{
    ensureLoaded();
    return place_;
}

RowKey RowList::key()
{
    return place() == nowhere ? 0 : key_;
}

std::shared_ptr<const void> RowList::rowAt(int place)
{
    settle();
    if (!reach(place))
        return nullptr;
    if (sizeInMemory_)
        return source_->fetch({&keys_[place - offset_], 1}).front();
    const Block* held = blockHolding(place);
    if (!held)
        held = &readBlock(place, rowsPerBlock);
    return held->rows[place - held->first];
}

void RowList::readRows(int first, int end)
{
    settle();
    if (first >= end || !reach(first) || sizeInMemory_)
        return;
    end = std::min(end, this->end());
    for (int place = first; place < end;) {
        if (const Block* held = blockHolding(place))
            place = held->end();
        else {
            // Rows that only add to a screen read before, as when the list grows or scrolls on by a few, are read
            // alone; the others take at least a block, for the rows to page into.
            const int wanted = blockHolding(place - 1) ? end - place : std::max(end - place, rowsPerBlock);
            place = readBlock(place, std::min(wanted, rowsPerSearchRead)).end();
        }
    }
}

const RowList::Block* RowList::blockHolding(int place) const
{
    const auto after = cache_.upper_bound(place);
    if (after == cache_.begin())
        return nullptr;
    const Block& held = std::prev(after)->second;
    return place < held.end() ? &held : nullptr;
}

const RowList::Block& RowList::readBlock(int place, int rows)
{
    if (cache_.size() >= cachedBlocks)
        cache_.clear();
    const auto after = cache_.upper_bound(place);
    // A block begins at the row asked for, which is the top of the screen that a grid measures or paints first, and
    // ends before the next block read; where that leaves fewer rows than it is to read, it reaches back above the row
    // instead, as a list that goes up asks for the rows above those read. It takes only the keys held.
    const int following = after == cache_.end() ? end() : std::min(after->first, end());
    const int previous = after == cache_.begin() ? offset_ : std::prev(after)->second.end();
    const int first = std::max({std::min(place, following - rows), previous, offset_});
    const int last = std::min(first + rows, following);
    Block& read = cache_[first];
    read = {first, source_->fetch({&keys_[first - offset_], static_cast<std::size_t>(last - first)})};
    return read;
}

std::shared_ptr<const void> RowList::current()
{
    const RowKey current = key();
    return current ? source_->fetch({&current, 1}).front() : nullptr;
}

void RowList::moveTo(int place)
{
    settle();
    // Reading the key may select the rows again, which sets a place of its own.
    const RowKey key = place >= 0 && place < sizeReaching(place) ? keyAt(place) : 0;
    place_ = key ? place : nowhere;
    key_ = key;
    announce();
}

bool RowList::moveToKey(RowKey key)
{
    ensureLoaded();
    const int place = locate(key);
    if (place != nowhere)
        moveTo(place);
    return place != nowhere;
}

int RowList::find(const RowTest& test, int from, int step)
{
    settle();
    std::vector<RowKey> keys;
    for (int place = from, count = size(); place >= 0 && place < count;) {
        keys.clear();
        for (int next = place; next >= 0 && next < count && std::ssize(keys) < rowsPerSearchRead; next += step)
            keys.push_back(keyAt(next));
        for (const auto& row : source_->fetch(keys)) {
            if (row && test(row.get()))
                return place;
            place += step;
        }
    }
    return nowhere;
}

int RowList::findFirst(const Condition& condition, const RowTest& test, int from)
{
    ensureLoaded();
    return firstPlace(condition, test, from);
}

bool RowList::moveToFirst(const Condition& condition, const RowTest& test)
{
    ensureLoaded();
    countsAside_ = true;
    const auto counted = qScopeGuard([this] { countsAside_ = false; });
    const int found = firstPlace(condition, test, 0);
    if (found == nowhere)
        return false;
    if (!counting_) {
        moveTo(found);
        return true;
    }
    // As moveTo() goes to a place among the keys held, whose count is still to come.
    place_ = found;
    key_ = keys_[found - offset_];
    announce();
    return true;
}

int RowList::firstPlace(const Condition& condition, const RowTest& test, int from)
{
    from = std::max(from, 0);
    // Where the keys come in record order, those after the key before `from` are the places from it on.
    const RowKey before = from > 0 ? keyAt(from - 1) : 0;
    if (from > 0 && !before)
        return nowhere;
    RowChoice narrowed = choice_;
    narrowed.condition = choice_.condition ? *choice_.condition && condition : condition;
    if (!choice_.test || choice_.condition)
        if (const auto first = source_->selectAfter(narrowed, {.after = before, .count = 1}))
            return first->empty() ? nowhere : locate(first->front());
    return find(test, from);
}

void RowList::forEach(const std::function<void(const void*)>& visit)
{
    find([&](const void* row) {
        visit(row);
        return false;
    });
}

void RowList::edit(const RowChange& change)
{
    settle();
    if (const RowKey current = key()) {
        source_->edit(current, change);
        letGoOfRows();
    }
}

void RowList::insert(RowKey before, const RowChange& prepare)
{
    settle();
    const AnyRow row = source_->blank();
    if (prepare)
        prepare(row.get());
    ensureLoaded();
    const RowKey current = key_;
    key_ = source_->insert(before, row.get());
    ++generation_;
    // A row that the list does not show leaves the current one where it is.
    select(std::max(place_, 0), current ? current - 1 : 0);
}

void RowList::remove()
{
    settle();
    const RowKey current = key();
    if (!current)
        return;
    source_->remove(current);
    // In a vector the key now names another row.
    key_ = 0;
    select(place_, current);
}

int RowList::locate(RowKey key)
{
    if (const int place = placeOf(key); place != nowhere || keys_.empty())
        return place;
    const bool below = !whole_ && key > keys_.back(), above = offset_ > 0 && key < keys_.front();
    if (!below && !above)
        return nowhere;
    if (revision_ != source_->revision()) {
        reload();
        return locate(key);
    }
    // The keys between those held and that one are read where they are few; else those before it are counted. Below
    // the keys held, the last ones on the way are read, which are those that a list holds above a row far down.
    const auto between =
        below ? source_->selectAfter(choice_,
                                     {.after = keys_.back(), .count = keysAbove + 1, .through = key, .last = true})
              : source_->selectAfter(choice_,
                                     {.after = key - 1, .count = keysAbove, .before = keys_.front(), .last = true});
    const bool near = between && (below ? std::ssize(*between) <= keysAbove
                                        : std::ssize(*between) < keysAbove || between->front() == key);
    std::optional<std::vector<RowKey>> onTheWay;
    if (below && between && !near) {
        // Not the last of the keys on the way: it is not listed.
        if (between->back() != key)
            return nowhere;
        onTheWay.emplace(between->begin(), std::prev(between->end()));
    }
    // Where the source cannot count, the keys on the way are read.
    if (!near && counts_ != false && !jumpTo(key, std::move(onTheWay)) && counts_ == true)
        return nowhere;
    if (near || counts_ == false) {
        if (below) {
            if (between && near)
                addKeys(*between);
            else
                readThrough(key);
        } else {
            const auto keys =
                near ? *between : source_->selectAfter(choice_, {.after = key - 1, .before = keys_.front()}).value();
            keys_.insert(keys_.begin(), keys.begin(), keys.end());
            offset_ = std::max(offset_ - static_cast<int>(keys.size()), 0);
        }
    }
    const int place = placeOf(key);
    trim(place);
    return place;
}

int RowList::placeOf(RowKey key) const
{
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    return found == keys_.end() ? nowhere : offset_ + static_cast<int>(found - keys_.begin());
}

void RowList::announce() const
{
    if (changed)
        changed();
}

} // namespace obrix::ui
