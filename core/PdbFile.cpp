/*
 * Reads and writes Palm record databases: a 78-byte big-endian header, a list of 8-byte record
 * entries, then the record bytes. Reading goes Open or OpenFound to OpenPath to ReadDirectory,
 * which fills entries_ and the key-ordered byKey_ that ReadRecord searches; Close drops both along
 * with the file. Building goes header set-up, then AddRecord into pending_, then Save, which lays
 * the whole image out with BuildImage before writing it. The free functions resolve names against
 * the finder's folder and free the heap blocks that records and pending records hand out.
 */
#include "core/PdbFile.h"

#include "core/FileFinder.h"
#include "core/Str.h"
#include "platform/Clock.h"
#include "platform/Files.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace {

// Reverses the byte order, for example 0x1234 to 0x3412; applying it twice gives the value back,
// so one function serves both directions.
u16 Swap16(u16 v) { return static_cast<u16>((v >> 8) | (v << 8)); }
u32 Swap32(u32 v) { return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24); }

// Assembles the most significant byte first, so the result does not depend on the host's byte
// order.
u32 LoadBE32(const u8* p) { return (u32(p[0]) << 24) | (u32(p[1]) << 16) | (u32(p[2]) << 8) | u32(p[3]); }

void StoreBE32(u8* p, u32 v) {
    p[0] = u8(v >> 24);
    p[1] = u8(v >> 16);
    p[2] = u8(v >> 8);
    p[3] = u8(v);
}

// Looks for ".pdb" anywhere in the name, so "a.pdb.bak" already counts as carrying it.
bool ContainsPdb(const char* name) { return std::strstr(name, ".pdb") != nullptr; }

// A null name becomes "", so the result is then ".pdb"; "Map" becomes "Map.pdb".
std::string WithPdb(const char* name) {
    std::string s = name ? name : "";
    if (!ContainsPdb(s.c_str())) s += ".pdb";
    return s;
}

u32 Now1904() {
    // The format's dates are 32-bit seconds since 1904; they wrap in 2040 like every other reader's.
    return static_cast<u32>(plat::Time()) + kPdbEpochOffset;
}

}  // namespace

// A null record is ignored; otherwise the bytes go first, then the handle, which must have come
// from ReadRecord's new.
void FreeDataBlock(CRecordData* record) {
    if (!record) return;
    delete[] record->data;
    record->data = nullptr;
    record->size = 0;
    delete record;
}

// Null slots are skipped; RemoveAll only forgets the pointers, so every pending record must be
// freed here first.
void DeleteRecordEntries(CPointerArray& records) {
    for (int i = 0; i < records.GetCount(); ++i) {
        auto* rec = records.At<CPdbPendingRecord>(i);
        if (rec) {
            delete[] rec->data;
            delete rec;
        }
    }
    records.RemoveAll();
}

// The memcpy is skipped for n of 0, so an empty record with a null source pointer never reaches
// memcpy.
u8* CopyBytes(u8* dst, const u8* src, u32 n) {
    if (n) std::memcpy(dst, src, n);
    return dst + n;
}

std::string BuildProgramPath(const char* name, const CFileFinder* finder) {
    std::string n = name ? name : "";
    if (n.find('/') != std::string::npos) return n;
    // The folder and the name are joined as they are, with no separator added between them.
    return (finder ? finder->GetFolder() : plat::ProgramFolder()) + n;
}

std::unique_ptr<plat::File> OpenFileForReading(const char* name, const CFileFinder* finder) {
    return plat::OpenFileForReading(BuildProgramPath(name, finder));
}

std::unique_ptr<plat::File> CreateFileForWriting(const char* name, const CFileFinder* finder) {
    return plat::CreateFileForWriting(BuildProgramPath(name, finder));
}

int DeleteProgramFile(const char* name, const CFileFinder* finder) {
    return plat::DeleteFile(BuildProgramPath(name, finder)) ? 1 : 0;
}

CPdbFile::CPdbFile(CGame* game, CFileFinder* finder) : game_(game), finder_(finder) {
    // Fills the header at once so that a builder that never calls InitSavedGameHeader still saves
    // a dated, well-formed header.
    InitHeader(header_, false, false);
}

CPdbFile::~CPdbFile() {
    // Close releases the reading side and Release the pending records, since an object may hold
    // either.
    Close();
    Release();
}

void CPdbFile::InitHeader(CPdbHeader& header, bool backup, bool resource) {
    // Zeroing first leaves lastBackupDate, the ids, the seed and recordCount at 0, and pads the
    // 32-byte name with zeros.
    std::memset(&header, 0, sizeof header);
    std::memcpy(header.name, "db", 2);
    header.attributes = static_cast<u16>((resource ? 0x0001 : 0) | (backup ? 0x0008 : 0));
    header.version = 1;
    header.creationDate = Now1904();
    header.modificationDate = Now1904();
    std::memcpy(header.type, "    ", 4);
    std::memcpy(header.creator, "    ", 4);
}

void CPdbFile::SwapHeader(CPdbHeader& h) {
    // On a big-endian host the file order is already the host order, so the header is left
    // untouched.
    if constexpr (std::endian::native == std::endian::big) return;
    h.attributes = Swap16(h.attributes);
    h.version = Swap16(h.version);
    h.creationDate = Swap32(h.creationDate);
    h.modificationDate = Swap32(h.modificationDate);
    h.lastBackupDate = Swap32(h.lastBackupDate);
    h.modificationNumber = Swap32(h.modificationNumber);
    h.appInfoId = Swap32(h.appInfoId);
    h.sortInfoId = Swap32(h.sortInfoId);
    h.uniqueIdSeed = Swap32(h.uniqueIdSeed);
    h.nextRecordListId = Swap32(h.nextRecordListId);
    h.recordCount = Swap16(h.recordCount);
}

// The in-memory struct has padding, so the file layout is laid field by field: the fields are
// swapped to file order and copied at their file offsets.
namespace {
// The stored header is the fields back to back with no padding, so both directions walk one list.
template <class Header, class Visit>
void ForEachHeaderField(Header& h, Visit visit) {
    visit(h.name, 32);
    visit(&h.attributes, 2);
    visit(&h.version, 2);
    visit(&h.creationDate, 4);
    visit(&h.modificationDate, 4);
    visit(&h.lastBackupDate, 4);
    visit(&h.modificationNumber, 4);
    visit(&h.appInfoId, 4);
    visit(&h.sortInfoId, 4);
    visit(h.type, 4);
    visit(h.creator, 4);
    visit(&h.uniqueIdSeed, 4);
    visit(&h.nextRecordListId, 4);
    visit(&h.recordCount, 2);
}
}  // namespace

void CPdbFile::EncodeHeader(const CPdbHeader& header, u8* out) {
    // Swaps a copy so that the caller's header stays in host order.
    CPdbHeader h = header;
    SwapHeader(h);
    u8* p = out;
    ForEachHeaderField(h, [&p](const void* field, size_t n) {
        std::memcpy(p, field, n);
        p += n;
    });
}

void CPdbFile::DecodeHeader(const u8* in, CPdbHeader& h) {
    const u8* p = in;
    ForEachHeaderField(h, [&p](void* field, size_t n) {
        std::memcpy(field, p, n);
        p += n;
    });
    // The fields are copied in file order first and swapped only afterwards, so each swap acts on
    // bytes already in place.
    SwapHeader(h);
}

int CPdbFile::Open(const char* name, const char* creator) {
    if (!name) return 0;
    // Fails with the failure reason that OpenPath recorded; a null name fails before that reason
    // is reset.
    if (!OpenPath(BuildProgramPath(WithPdb(name).c_str(), finder_))) return 0;
    // Compares exactly 4 bytes of header_.creator against the code.
    if (!HasCreator(creator ? creator : "VnTl")) {
        // Callers close the object after a failed Open; the header stays readable until then.
        entries_.clear();
        byKey_.clear();
        recordCount_ = 0;
        failure_ = OpenFailure::kOtherCreator;
        return 0;
    }
    return 1;
}

int CPdbFile::OpenFound(const CStr& name) {
    std::string file = name.GetText() ? name.GetText() : "";
    // Appends ".pdb" even when the name already ends in it, unlike Open.
    file += ".pdb";
    return OpenPath(BuildProgramPath(file.c_str(), finder_));
}

int CPdbFile::OpenPath(const std::string& path) {
    // Drops any earlier file and directory first, so a failed open never leaves the previous
    // database readable.
    Close();
    // The reason begins as "no file" and is narrowed by ReadDirectory as its checks proceed, so
    // whichever check fails last names the failure.
    failure_ = OpenFailure::kNoFile;
    failedRecord_ = 0;
    file_ = plat::OpenFileForReading(path);
    if (!file_) return 0;
    if (!ReadDirectory()) {
        Close();
        return 0;
    }
    failure_ = OpenFailure::kNone;
    return 1;
}

// Reads the header and the record list, refusing anything whose sizes could not have come from a
// well-formed database: a damaged file must not lead to huge allocations or reads outside the file.
bool CPdbFile::ReadDirectory() {
    const u64 length = file_->Size();
    // A file too long for the format's 32-bit offsets is refused while the reason is still
    // kNoFile.
    if (length > std::numeric_limits<u32>::max()) return false;
    failure_ = OpenFailure::kCutInRecordList;
    if (length < kPdbHeaderSize) return false;
    u8 raw[kPdbHeaderSize];
    if (!file_->ReadAt(0, raw, sizeof raw)) return false;
    DecodeHeader(raw, header_);

    const u32 n = header_.recordCount;
    // The record list ends here, for example at 78 + 8 * 2 = 94 for two records; computed in 64
    // bits so a 16-bit count cannot overflow it.
    const u64 dataStart = kPdbHeaderSize + u64(kPdbEntrySize) * n;
    if (length < dataStart) return false;
    std::vector<u8> dir(size_t(kPdbEntrySize) * n);
    // Skipped for an empty list, where dir.data() may be null.
    if (n && !file_->ReadAt(kPdbHeaderSize, dir.data(), dir.size())) return false;

    std::vector<CPdbRecordEntry> entries(n);
    for (u32 i = 0; i < n; ++i) {
        const u8* e = &dir[size_t(i) * kPdbEntrySize];
        CPdbRecordEntry& entry = entries[i];
        entry.offset = LoadBE32(e);
        // Bytes 4 and 5 of each entry are not read; the key is the big-endian u16 in bytes 6 and
        // 7.
        entry.key = static_cast<u16>((e[6] << 8) | e[7]);
        // Set before the checks so that FailedRecord names the entry that fails them.
        failedRecord_ = entry.key;
        failure_ = OpenFailure::kRecordPastEnd;
        if (entry.offset > length) return false;
        failure_ = OpenFailure::kRecordMisplaced;
        if (entry.offset < dataStart) return false;
        if (i > 0) {
            // Offsets must not decrease, and each record's size is the gap to the next offset:
            // offsets 96 and 120 make the first record 24 bytes long.
            if (entry.offset < entries[i - 1].offset) return false;
            entries[i - 1].size = entry.offset - entries[i - 1].offset;
        }
    }
    // The last record runs to the end of the file: with a file length of 200 and an offset of 120
    // it is 80 bytes long.
    if (n > 0) entries[n - 1].size = static_cast<u32>(length - entries[n - 1].offset);
    std::vector<u32> byKey(n);
    for (u32 i = 0; i < n; ++i) byKey[i] = i;
    // Stable, so entries with equal keys keep their file order and lower_bound in ReadRecord lands
    // on the first of them.
    std::stable_sort(byKey.begin(), byKey.end(),
                     [&entries](u32 a, u32 b) { return entries[a].key < entries[b].key; });
    // The members change only after every check has passed, so a rejected file leaves nothing
    // half-filled.
    entries_ = std::move(entries);
    byKey_ = std::move(byKey);
    recordCount_ = n;
    return true;
}

CRecordData* CPdbFile::ReadRecord(u32 id) {
    // Keys are 16 bits, so an id above 0xFFFF can never match.
    if (!file_ || id > 0xFFFF) return nullptr;
    auto found = std::lower_bound(byKey_.begin(), byKey_.end(), id,
                                  [this](u32 index, u32 key) { return entries_[index].key < key; });
    if (found == byKey_.end() || entries_[*found].key != id) return nullptr;
    const CPdbRecordEntry& entry = entries_[*found];
    // The file may have shrunk since Open; a short read gives no record rather than garbage.
    auto* data = new u8[entry.size];
    if (entry.size && !file_->ReadAt(entry.offset, data, entry.size)) {
        delete[] data;
        return nullptr;
    }
    // The caller owns the handle and its bytes and frees both through FreeDataBlock or
    // CRecordDataPtr.
    auto* record = new CRecordData;
    record->data = data;
    record->size = entry.size;
    return record;
}

int CPdbFile::HasCreator(const char* code) const {
    // A non-null code must hold at least 4 bytes, since exactly 4 are compared and no terminator
    // is expected.
    return code && std::memcmp(header_.creator, code, 4) == 0 ? 1 : 0;
}

int CPdbFile::HasType(const char* code) const {
    return code && std::memcmp(header_.type, code, 4) == 0 ? 1 : 0;
}

void CPdbFile::Close() {
    // Leaves header_ and the failure reason alone, so both stay readable after a failed open.
    file_.reset();
    entries_.clear();
    byKey_.clear();
    recordCount_ = 0;
}

void CPdbFile::InitSavedGameHeader(const char* name) {
    InitHeader(header_, true, true);
    std::memset(header_.name, 0, sizeof header_.name);
    // Names of 32 bytes or more are cut to 31, so that at least one zero byte always follows the
    // name.
    if (name) std::strncpy(header_.name, name, sizeof header_.name - 1);
    std::memcpy(header_.type, "VnTS", 4);
    std::memcpy(header_.creator, "VnTS", 4);
}

int CPdbFile::AddRecord(u16 id, const void* data, u32 size) {
    auto* rec = new CPdbPendingRecord;
    rec->id = id;
    rec->size = size;
    rec->data = new u8[size];
    // A null source gives a record of zero bytes of the requested size.
    if (size && data)
        std::memcpy(rec->data, data, size);
    else if (size)
        std::memset(rec->data, 0, size);
    if (!pending_.Add(rec)) {
        delete[] rec->data;
        delete rec;
        return 0;
    }
    // BuildImage takes the count from pending_ and not from this field, so the saved count always
    // matches the records.
    header_.recordCount = static_cast<u16>(header_.recordCount + 1);
    return 1;
}

bool CPdbFile::BuildImage(std::vector<u8>& out) {
    const u32 n = pending_.GetCount();
    if (n > 0xFFFF) return false;
    CPdbHeader header = header_;
    header.recordCount = static_cast<u16>(n);

    std::vector<u32> positions(n);
    // The first record can start no earlier than the end of the record list.
    u64 running = kPdbHeaderSize + u64(kPdbEntrySize) * n;
    u64 end = running;
    for (u32 i = 0; i < n; ++i) {
        auto* rec = pending_.At<const CPdbPendingRecord>(static_cast<int>(i));
        // Each record starts on a multiple of 4 and is followed by 2 zero bytes: with two entries
        // the list ends at 94, so a 10-byte record goes at 96 and ends at 106, and the next record
        // starts at 108.
        const u64 pos = (running + 3) & ~u64(3);
        if (pos > std::numeric_limits<u32>::max()) return false;
        positions[i] = static_cast<u32>(pos);
        running = pos + rec->size + 2;
        end = running;
    }
    if (end > std::numeric_limits<u32>::max()) return false;

    // Zero-filling makes the alignment gaps, the 2 trailing bytes and entry bytes 4 and 5 zero
    // without writing them one by one.
    out.assign(static_cast<size_t>(end), 0);
    EncodeHeader(header, out.data());
    for (u32 i = 0; i < n; ++i) {
        auto* rec = pending_.At<const CPdbPendingRecord>(static_cast<int>(i));
        u8* e = &out[kPdbHeaderSize + size_t(i) * kPdbEntrySize];
        StoreBE32(e, positions[i]);
        e[4] = 0;
        e[5] = 0;
        e[6] = u8(rec->id >> 8);
        e[7] = u8(rec->id);
        CopyBytes(&out[positions[i]], rec->data, rec->size);
    }
    return true;
}

int CPdbFile::Save(const char* name) {
    if (!name) return 0;
    std::vector<u8> image;
    if (!BuildImage(image)) return 0;
    const std::string target = BuildProgramPath(WithPdb(name).c_str(), finder_);
    // The image is built in full before anything is written, so an image that does not fit fails
    // without touching the file.
    return plat::ReplaceFileWhole(target, image.data(), image.size()) ? 1 : 0;
}

int CPdbFile::Delete(const char* name) {
    if (!name) return 0;
    return DeleteProgramFile(WithPdb(name).c_str(), finder_);
}

// Frees and forgets every pending record, which lets the object build a fresh database.
void CPdbFile::Release() { DeleteRecordEntries(pending_); }
