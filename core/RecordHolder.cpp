/*
 * Holds one database record, skips its prefix and, for picture holders, parses the bytes as a
 * picture. Load releases whatever is held before reading the new id through EnsureLoaded, which
 * drops records shorter than the prefix and parses eagerly. Picture caches its parse by the data
 * pointer it came from, so Release must clear that pointer.
 */
#include "core/RecordHolder.h"

#include "core/PdbFile.h"

CRecordHolder::~CRecordHolder() { Release(); }

bool CRecordHolder::Load(CPdbFile* db, u16 id) {
    Release();
    recordId = id;
    database = db;
    return EnsureLoaded();
}

bool CRecordHolder::EnsureLoaded() {
    if (record) return true;
    if (database == nullptr) return false;
    record = database->ReadRecord(recordId);
    if (record && record->size < prefix) {
        FreeDataBlock(record);
        record = nullptr;
    }
    data = record ? record->data + prefix : nullptr;
    if (holdsPicture_ && record) ++pictureGeneration_;
    if (holdsPicture_) Picture();
    return record != nullptr;
}

void CRecordHolder::Release() {
    if (record && holdsPicture_) ++pictureGeneration_;
    if (record) FreeDataBlock(record);
    record = nullptr;
    data = nullptr;
    pictureOf_ = nullptr;
    pictureValid_ = false;
}

u32 CRecordHolder::Size() const { return record ? record->size - prefix : 0; }

const CPictureData* CRecordHolder::Picture() const {
    if (data == nullptr) return nullptr;
    if (pictureOf_ != data) {
        pictureOf_ = data;
        pictureValid_ = ReadPicture(data, Size(), picture_);
    }
    return pictureValid_ ? &picture_ : nullptr;
}
