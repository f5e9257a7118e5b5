/*
 * Holds a world's named pictures in two tables that grow record by record as worlds load. Each
 * first-table entry has a parallel entry giving its loaded data, width and height. A picture added
 * by LoadFirstTable or Add gets its position as tableIndex, and RefreshEntry uses that index to
 * find its parallel entry. The name look-ups go through two lazily kept name indexes, which are
 * reset whenever entries are dropped. GetMark and TruncateTo let a caller undo everything a failed
 * world added.
 */
#include "data/TextureSet.h"

#include "core/PdbFile.h"
#include "core/Stream.h"
#include "core/Str.h"

namespace {

// World pictures carry a 4-byte prefix before the picture data (the builder writes zeros).
constexpr u8 kWorldPicturePrefix = 4;
// Indices are u16 throughout (the 'F' table, picture sets, the sky): a table never passes this.
constexpr u32 kMaxEntries = 65535;

}  // namespace

// Reads the header's little-endian u16 width at bytes 2..3 and height at bytes 4..5. For example,
// 0x40 0x01 gives 320. At least 6 bytes are needed, otherwise both sizes stay 0 and null is
// returned.
const u8* GetPictureSize(const CRecordHolder* picture, u16& width, u16& height) {
    width = height = 0;
    if (picture == nullptr || picture->data == nullptr || picture->Size() < 6) return nullptr;
    const u8* d = picture->data;
    width = static_cast<u16>(d[2] | d[3] << 8);
    height = static_cast<u16>(d[4] | d[5] << 8);
    return d;
}

CTextureSet::CTextureSet() = default;

CTextureSet::~CTextureSet() { ReleaseAll(); }

// Capacity is tracked separately from size, and the loaders grow it 100 at a time before it is
// reached.
void CTextureSet::GrowFirstTable(u32 n) {
    firstCapacity_ += n;
    first_.reserve(firstCapacity_);
    firstData_.reserve(firstCapacity_);
}

void CTextureSet::GrowSecondTable(u32 n) {
    secondCapacity_ += n;
    second_.reserve(secondCapacity_);
}

bool CTextureSet::LoadFirstTable(CPdbFile* database, CRecordPtr record) {
    if (!record) return false;
    // Entry 0 stands for "no picture" in every index that refers to this table, so it is a reserved
    // slot and the first named picture is entry 1 and can be found.
    if (first_.empty()) {
        // The reserved slot is added only once, so `before` below already counts it and a rollback
        // never removes it.
        if (firstCapacity_ == 0) GrowFirstTable(kGrowthStep);
        first_.push_back(std::make_unique<CRecordHolder>());
        firstData_.emplace_back();
    }
    const size_t before = first_.size();
    CStream s;
    s.InitForReading(*record);
    s.MatchByte('<');
    u16 count = 0;
    s.SerializeU16(count);
    for (u32 i = 0; i < count && !s.HasError(); ++i) {
        const char* name = nullptr;
        u32 ignored = 0;
        u16 id = 0;
        s.SerializeStringRef(name);
        s.SerializeU32(ignored);
        s.SerializeU16(id);
        // Reaching 65535 entries stops the loop early, so the count check below treats a table
        // that would overflow u16 indices as damaged.
        if (s.HasError() || first_.size() >= kMaxEntries) break;
        // With a capacity of 100 and 99 entries, the capacity grows to 200 before the 100th entry
        // is added.
        if (first_.size() + 1 >= firstCapacity_) GrowFirstTable(kGrowthStep);
        auto holder = std::make_unique<CRecordHolder>();
        holder->name = name;
        holder->database = database;
        holder->recordId = id;
        holder->prefix = kWorldPicturePrefix;
        holder->tableIndex = static_cast<u16>(first_.size());
        first_.push_back(std::move(holder));
        firstData_.emplace_back();
    }
    // For example, with before = 1 and count = 3, success leaves exactly 4 entries. Any shortfall
    // drops the new entries and the name index that may already cover them.
    if (s.HasError() || first_.size() - before != count) {
        first_.resize(before);
        firstData_.resize(before);
        firstIndex_.Reset();
        return false;
    }
    // The record is kept only when entries were read, because their names point into it.
    if (count > 0) records_.push_back(std::move(record));
    return true;
}

bool CTextureSet::LoadSecondTable(CPdbFile* database, CRecordPtr record) {
    if (!record) return false;
    const size_t before = second_.size();
    CStream s;
    s.InitForReading(*record);
    s.MatchByte('=');
    u16 count = 0;
    s.SerializeU16(count);
    // Unlike the first table, this table has no reserved slot, so its first entry is index 0.
    for (u32 i = 0; i < count && !s.HasError(); ++i) {
        auto entry = std::make_unique<CSecondPicture>();
        s.SerializeStringRef(entry->name);
        s.SerializeStringRef(entry->secondName);
        s.SerializeU16(entry->value);
        s.SerializeU16(entry->recordId);
        if (s.HasError() || second_.size() >= kMaxEntries) break;
        if (second_.size() + 1 >= secondCapacity_) GrowSecondTable(kGrowthStep);
        entry->database = database;
        entry->prefix = kWorldPicturePrefix;
        entry->tableIndex = static_cast<u16>(second_.size());
        second_.push_back(std::move(entry));
    }
    if (s.HasError() || second_.size() - before != count) {
        second_.resize(before);
        secondIndex_.Reset();
        return false;
    }
    if (count > 0) records_.push_back(std::move(record));
    return true;
}

CRecordHolder* CTextureSet::FindPicture(const char* name) const {
    u16 index = FindPictureIndex(name);
    return index ? first_[index].get() : nullptr;
}

u16 CTextureSet::FindPictureIndex(const char* name) const {
    // Entry 0 is the table's empty first entry, never a picture.
    const i32 i = firstIndex_.Find(name, static_cast<u32>(first_.size()),
                                   [this](u32 k) -> const char* { return k ? first_[k]->name : nullptr; });
    return i > 0 ? static_cast<u16>(i) : 0;
}

CSecondPicture* CTextureSet::FindSecondByName(const char* name) const {
    const i32 i = secondIndex_.Find(name, static_cast<u32>(second_.size()),
                                    [this](u32 k) -> const char* { return second_[k]->name; });
    return i < 0 ? nullptr : second_[static_cast<size_t>(i)].get();
}

u16 CTextureSet::FindSecondIndex(const char* name) const {
    CSecondPicture* entry = FindSecondByName(name);
    // An entry stored at index 0 also yields 0 here.
    return entry ? entry->tableIndex : 0;
}

u16 CTextureSet::IndexOfSecond(const CSecondPicture* entry) const {
    for (size_t i = 0; i < second_.size(); ++i)
        if (second_[i].get() == entry) return static_cast<u16>(i);
    return 65535;
}

CRecordHolder* CTextureSet::PictureAt(u32 index) const {
    return index < first_.size() ? first_[index].get() : nullptr;
}

CSecondPicture* CTextureSet::SecondAt(u32 index) const {
    return index < second_.size() ? second_[index].get() : nullptr;
}

const u8* CTextureSet::DataAt(u32 index) const {
    return index < firstData_.size() ? firstData_[index].data : nullptr;
}
u16 CTextureSet::WidthAt(u32 index) const { return index < firstData_.size() ? firstData_[index].width : 0; }
u16 CTextureSet::HeightAt(u32 index) const {
    return index < firstData_.size() ? firstData_[index].height : 0;
}

bool CTextureSet::EnsureLoaded(CRecordHolder* picture) {
    if (picture == nullptr) return false;
    // An already loaded picture returns without a refresh, so its parallel entry is assumed
    // current.
    if (picture->IsLoaded()) return true;
    bool loaded = picture->EnsureLoaded();
    // Refreshed even when loading failed, so the parallel entry then reads null and 0 by 0.
    RefreshEntry(picture);
    return loaded;
}

void CTextureSet::RefreshEntry(CRecordHolder* picture) {
    if (picture == nullptr) return;
    const u32 index = picture->tableIndex;
    // A picture whose tableIndex does not name its own slot is left alone. This covers one
    // truncated away or held by another set.
    if (index >= first_.size() || first_[index].get() != picture) return;
    Parallel& p = firstData_[index];
    p.data = GetPictureSize(picture, p.width, p.height);
}

void CTextureSet::UnloadEntry(CRecordHolder* picture) {
    if (picture == nullptr) return;
    picture->Release();
    RefreshEntry(picture);
}

void CTextureSet::RebuildIndex() {
    for (size_t i = 0; i < first_.size(); ++i) {
        // Positions are reassigned first, so the refresh that follows finds each picture in its
        // own slot.
        first_[i]->tableIndex = static_cast<u16>(i);
        RefreshEntry(first_[i].get());
    }
    for (size_t i = 0; i < second_.size(); ++i) second_[i]->tableIndex = static_cast<u16>(i);
}

void CTextureSet::ReleaseAll() {
    first_.clear();
    firstData_.clear();
    firstCapacity_ = 0;
    second_.clear();
    secondCapacity_ = 0;
    ownedNames_.clear();
    records_.clear();
    firstIndex_.Reset();
    secondIndex_.Reset();
}

void CTextureSet::TruncateTo(const Mark& mark) {
    if (first_.size() > mark.first) {
        first_.resize(mark.first);
        firstData_.resize(mark.first);
    }
    if (second_.size() > mark.second) second_.resize(mark.second);
    // Both name indexes are reset even when nothing was cut, so later look-ups never reach past
    // the new sizes.
    firstIndex_.Reset();
    secondIndex_.Reset();
    if (records_.size() > mark.records) records_.resize(mark.records);
}

void CTextureSet::Add(const char* name, std::unique_ptr<CRecordHolder> picture) {
    // This adds the reserved entry 0 just as LoadFirstTable does, but without growing the
    // capacity.
    if (first_.empty()) {
        first_.push_back(std::make_unique<CRecordHolder>());
        firstData_.emplace_back();
    }
    // Each name lives in its own heap string, so its c_str stays put when ownedNames_ reallocates.
    ownedNames_.push_back(std::make_unique<std::string>(name ? name : ""));
    picture->name = ownedNames_.back()->c_str();
    picture->tableIndex = static_cast<u16>(first_.size());
    first_.push_back(std::move(picture));
    firstData_.emplace_back();
    RefreshEntry(first_.back().get());
}
