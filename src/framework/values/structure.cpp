#include "framework/values/structure.h"

#include "framework/values/errors.h"

#include <map>
#include <mutex>
#include <utility>

namespace obrix::inline values {
namespace {

/// For each field of `from`, the field of `to` under its name, or -1. Rows are copied in long loops, and matching the
/// names of two wide structures anew for each row cost more than the copying; every structure is a static of its row
/// type, so the pair of addresses names the pair for the life of the program.
const std::vector<int>& sameNames(const Structure& from, const Structure& to)
{
    static std::mutex guard;
    static std::map<std::pair<const Structure*, const Structure*>, std::vector<int>> matched;
    const std::lock_guard held(guard);
    const auto [entry, isNew] = matched.try_emplace({&from, &to});
    if (isNew)
        for (const Field& field : from.fields())
            entry->second.push_back(indexOf(to.fields(), field.name));
    return entry->second;
}

template <class T>
T& memberAt(void* row, std::size_t offset)
{
    return *reinterpret_cast<T*>(static_cast<char*>(row) + offset);
}

template <class Visitor>
auto visitMember(void* row, const Structure::Member& member, Visitor visitor)
{
    switch (member.storage) {
    case Storage::Int:
        return visitor(memberAt<int>(row, member.offset));
    case Storage::Long:
        return visitor(memberAt<qint64>(row, member.offset));
    case Storage::Decimal:
        return visitor(memberAt<Decimal>(row, member.offset));
    case Storage::Period:
        return visitor(memberAt<Period>(row, member.offset));
    case Storage::Date:
        return visitor(memberAt<QDate>(row, member.offset));
    case Storage::DateTime:
        return visitor(memberAt<QDateTime>(row, member.offset));
    case Storage::Logical:
        return visitor(memberAt<bool>(row, member.offset));
    case Storage::Text:
        break;
    }
    return visitor(memberAt<QString>(row, member.offset));
}

} // namespace

Structure::Structure(const char* name, std::span<const Member> members, std::size_t recnoOffset,
                     std::size_t deletedOffset)
    : name_(name), members_(members), recnoOffset_(recnoOffset), deletedOffset_(deletedOffset)
{
    for (const Member& member : members)
        fields_.push_back(
            {member.name, member.type, member.width, member.decimals, member.storage == Storage::Period, member.path});
}

Value Structure::get(const void* row, int field) const
{
    const Member& member = members_[field];
    const Value value = visitMember(const_cast<void*>(row), member, [](const auto& content) { return Value(content); });
    if (member.storage == Storage::Decimal && value.toNumber().decimals() < member.decimals)
        return value.toNumber().round(member.decimals);
    return value;
}

void Structure::set(void* row, int field, const Value& value) const
{
    visitMember(row, members_[field], [&]<class T>(T& content) {
        // A field laid out wider elsewhere (an older year, another program's table) may hold more than the member:
        // that is refused, never wrapped round into another number.
        if constexpr (std::same_as<T, int> || std::same_as<T, Period>)
            if (!std::in_range<int>(value.toNumber().toInteger()))
                throw Refusal("Hodnota " + value.toString() + " se nevejde do pole " + fields_[field].name + ".");
        content = value.to<T>();
    });
}

int Structure::fieldAt(const void* row, const void* member) const
{
    for (int field = 0; field < std::ssize(members_); ++field)
        if (static_cast<const char*>(row) + members_[field].offset == member)
            return field;
    return -1;
}

RecordNumber& Structure::recno(void* row) const
{
    return memberAt<RecordNumber>(row, recnoOffset_);
}

bool& Structure::deleted(void* row) const
{
    return memberAt<bool>(row, deletedOffset_);
}

void Structure::copyFields(const void* row, const Structure& targetStructure, void* target) const
{
    const std::vector<int>& same = sameNames(*this, targetStructure);
    for (int field = 0; field < std::ssize(fields_); ++field)
        if (same[field] >= 0)
            targetStructure.set(target, same[field], get(row, field));
}

} // namespace obrix::inline values
