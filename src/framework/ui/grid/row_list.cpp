#include "framework/ui/grid/row_list.h"

#include <algorithm>

namespace obrix::ui {
namespace {

constexpr int rowsPerBlock = 32;
constexpr std::size_t cachedBlocks = 16;
constexpr int rowsPerSearchRead = 500;
/// Some screens of rows, and few enough to be read in a moment.
constexpr int keysPerRead = 1000;

} // namespace

void RowList::setSource(std::shared_ptr<RowSource> source)
{
    source_ = std::move(source);
    keys_.clear();
    ++generation_;
    select(0);
}

void RowList::choose(RowChoice choice)
{
    choice_ = std::move(choice);
    if (loaded_)
        select(0);
}

void RowList::reload()
{
    if (!loaded_ || !revision_ || revision_ != source_->revision())
        select(keys_.empty() ? 0 : place_);
}

void RowList::forgetRows()
{
    // The cache holds only rows read since the keys were, and the keys were read at that revision.
    if (!revision_ || revision_ != source_->revision())
        cache_.clear();
}

void RowList::ensureLoaded()
{
    if (!loaded_ || sizeInMemory_ != source_->sizeInMemory())
        reload();
}

void RowList::select(int placeWhenGone)
{
    const RowKey before = place_ >= 0 && place_ < std::ssize(keys_) ? keys_[place_] : 0;
    if (sizeInMemory_ != source_->sizeInMemory())
        ++generation_;
    revision_ = source_->revision();
    readKeys();
    sizeInMemory_ = source_->sizeInMemory();
    loaded_ = true;
    cache_.clear();
    place_ = before ? locate(before) : nowhere;
    if (place_ == nowhere) {
        if (placeWhenGone >= std::ssize(keys_))
            readAll();
        place_ = std::min(placeWhenGone, static_cast<int>(keys_.size()) - 1);
    }
    announce();
}

void RowList::readKeys()
{
    const int block = source_->keysPerRead().value_or(keysPerRead);
    if (auto first = source_->selectAfter(choice_, {.count = block})) {
        keys_ = std::move(*first);
        whole_ = std::ssize(keys_) < block;
    } else {
        keys_ = source_->select(choice_);
        whole_ = true;
    }
}

void RowList::readMore()
{
    if (whole_)
        return;
    // Keys read before a change and after it might miss a row or name one twice.
    if (revision_ != source_->revision()) {
        reload();
        return;
    }
    const int block = source_->keysPerRead().value_or(keysPerRead);
    const auto more = source_->selectAfter(choice_, {.after = keys_.back(), .count = block}).value();
    addKeys(more);
    whole_ = std::ssize(more) < block;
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

void RowList::addKeys(const std::vector<RowKey>& keys)
{
    // The block that held the last rows read holds more now.
    cache_.erase(static_cast<int>(keys_.size()) / rowsPerBlock * rowsPerBlock);
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

int RowList::size()
{
    ensureLoaded();
    readAll();
    return static_cast<int>(keys_.size());
}

int RowList::sizeRead()
{
    ensureLoaded();
    return static_cast<int>(keys_.size());
}

int RowList::sizeReaching(int place)
{
    ensureLoaded();
    while (place >= std::ssize(keys_) && !whole_)
        readMore();
    return static_cast<int>(keys_.size());
}

int RowList::place()
{
    ensureLoaded();
    return place_;
}

RowKey RowList::key()
{
    return place() == nowhere ? 0 : keys_[place_];
}

std::shared_ptr<const void> RowList::rowAt(int place)
{
    if (place >= std::ssize(keys_) && !whole_)
        sizeReaching(place);
    if (place < 0 || place >= std::ssize(keys_))
        return nullptr;
    if (sizeInMemory_)
        return source_->fetch({&keys_[place], 1}).front();

    const int first = place - place % rowsPerBlock;
    if (!cache_.contains(first)) {
        if (cache_.size() >= cachedBlocks)
            cache_.clear();
        const auto count = std::min<std::size_t>(rowsPerBlock, keys_.size() - first);
        cache_.emplace(first, source_->fetch({&keys_[first], count}));
    }
    return cache_[first][place - first];
}

std::shared_ptr<const void> RowList::current()
{
    const RowKey current = key();
    return current ? source_->fetch({&current, 1}).front() : nullptr;
}

void RowList::moveTo(int place)
{
    place_ = place >= 0 && place < sizeReaching(place) ? place : nowhere;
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
    std::vector<RowKey> keys;
    for (int place = from, count = size(); place >= 0 && place < count;) {
        keys.clear();
        for (int next = place; next >= 0 && next < count && std::ssize(keys) < rowsPerSearchRead; next += step)
            keys.push_back(keys_[next]);
        for (const auto& row : source_->fetch(keys)) {
            if (row && test(row.get()))
                return place;
            place += step;
        }
    }
    return nowhere;
}

int RowList::findFirst(const Condition& condition, const RowTest& test)
{
    ensureLoaded();
    RowChoice narrowed = choice_;
    narrowed.condition = choice_.condition ? *choice_.condition && condition : condition;
    if (!choice_.test || choice_.condition)
        if (const auto first = source_->selectAfter(narrowed, {.count = 1}))
            return first->empty() ? nowhere : locate(first->front());
    return find(test);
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
    if (const RowKey current = key()) {
        source_->edit(current, change);
        cache_.clear();
    }
}

void RowList::insert(RowKey before, const RowChange& prepare)
{
    const AnyRow row = source_->blank();
    if (prepare)
        prepare(row.get());
    ensureLoaded();
    keys_ = {source_->insert(before, row.get())};
    ++generation_;
    const int place = std::exchange(place_, 0);
    select(std::max(place, 0));
}

void RowList::remove()
{
    const RowKey current = key();
    if (!current)
        return;
    source_->remove(current);
    // In a vector the key now names another row.
    keys_[place_] = 0;
    select(place_);
}

int RowList::locate(RowKey key)
{
    const int place = placeOf(key);
    if (place != nowhere || whole_)
        return place;
    readThrough(key);
    return placeOf(key);
}

int RowList::placeOf(RowKey key) const
{
    const auto found = std::find(keys_.begin(), keys_.end(), key);
    return found == keys_.end() ? nowhere : static_cast<int>(found - keys_.begin());
}

void RowList::announce() const
{
    if (changed)
        changed();
}

} // namespace obrix::ui
