/*
 * Serves the 3D view and the cell window the texture set's pictures, palettes and item pictures,
 * and answers their cell questions from the map-object table and the cell window. Pictures,
 * palettes and item pictures are each cached in a map by id or type. A failed read is cached as an
 * empty entry, so a later call answers null without reading again. Refresh and Forget empty all
 * three caches. Refresh also rebuilds the object table from the world lists' records and resolves
 * its picture ids, and it must run before the view reads objects of newly opened worlds.
 */
#include "world/GameViewWorld.h"

#include <iterator>

#include "data/MapObjectRecords.h"
#include "data/ItemBag.h"
#include "data/MapSection.h"
#include "data/TextureSet.h"
#include "data/WorldLists.h"

// The caches are emptied before the rebuild so that no picture read under the old lists is served
// afterwards.
void CGameViewWorld::Refresh() {
    pictures_.clear();
    palettes_.clear();
    itemPictures_.clear();
    objects_->Build(lists_.mapObjects, objectHost_);
    objects_->ResolvePictureIds(textures_, nullptr);
}

u16 CGameViewWorld::PictureIndex(const char* name) const {
    // A null or empty name gives 0, the index that means none, without asking the texture set.
    if (!name || !*name) return 0;
    const u16 index = textures_.FindPictureIndex(name);
    // Loading is tried only for a found index; its result is not checked, so the index comes back
    // even when the load fails.
    if (index != 0) textures_.EnsureLoaded(textures_.PictureAt(index));
    return index;
}

const CPictureData* CGameViewWorld::GetViewPicture(u16 id) const {
    auto it = pictures_.find(id);
    // A cached entry without data stands for a picture that could not be read.
    if (it != pictures_.end()) return it->second.data ? &it->second : nullptr;
    // operator[] inserts the entry before the read, so a failure is remembered as well. Id 0 never
    // gets a holder and so always caches as empty.
    CPictureData& p = pictures_[id];
    CRecordHolder* holder = id ? textures_.PictureAt(id) : nullptr;
    // A picture that cannot be read or checked is none: the view leaves its polygons out.
    const CPictureData* read = holder && textures_.EnsureLoaded(holder) ? holder->Picture() : nullptr;
    p = read ? *read : CPictureData{};
    return p.data ? &p : nullptr;
}

const CRecordHolder* CGameViewWorld::MapMark(u16 i) const {
    const CMapObject* object = objects_->At(i);
    if (!object || object->typeCode != 18 || object->pictureIds.empty()) return nullptr;
    // The wall shows the first picture; a second, where the world names one, is the picture's small
    // mark for the map. Without it the map shows what hangs on the wall.
    const u16 id = object->pictureIds.size() > 1 && object->pictureIds[1] != 0 ? object->pictureIds[1]
                                                                               : object->pictureIds[0];
    if (id == 0) return nullptr;
    CRecordHolder* picture = textures_.PictureAt(id);
    return picture && textures_.EnsureLoaded(picture) ? picture : nullptr;
}

CViewPalette CGameViewWorld::GetViewPalette(u16 id) const {
    auto it = palettes_.find(id);
    if (it == palettes_.end()) {
        CPictureData& p = palettes_[id];
        CSecondPicture* second = textures_.SecondAt(id);
        const CPictureData* read = second && second->EnsureLoaded() ? second->Picture() : nullptr;
        p = read ? *read : CPictureData{};
        it = palettes_.find(id);
    }
    const CPictureData& p = it->second;
    // A palette with no table or no entries comes back as an empty CViewPalette.
    if (!p.table || p.tableCount == 0) return {};
    return {p.table, p.tableCount};
}

const char* CGameViewWorld::ObjectSound(u16 index, int which) const {
    // An index past the record list, a `which` outside 0..2 or an empty sound string all give
    // null.
    const CMapObjectRecord* r = index < lists_.mapObjects.Count() ? lists_.mapObjects.At(index) : nullptr;
    const char* sound = r && which >= 0 && which < 3 ? r->sounds[which] : nullptr;
    return sound && *sound ? sound : nullptr;
}

void CGameViewWorld::FillPictureGroup(i32 x, i32 y, CPictureGroup& group) {
    // The group is reset first, so a cell without a bag leaves every picture 0.
    group = CPictureGroup{};
    const CItemBag* bag = window_.PileAt(x, y);
    if (!bag) return;
    size_t filled = 0;
    // `filled` counts only items that show a picture, so an item without one takes no slot. If the
    // second item has none, the third item's picture goes into slot 1. The loop ends once the
    // group's array is full.
    for (int i = 0; i < bag->GetItemCount() && filled < std::size(group.pictures); ++i) {
        const CItemInstance* item = bag->GetItem(i);
        if (!item || !item->type) continue;
        if (const u16 picture = ItemPicture(*item->type)) group.pictures[filled++] = picture;
    }
}

// The picture is named by the type's second text. A miss is stored as 0, so that type is not
// searched for again until the cache is cleared.
u16 CGameViewWorld::ItemPicture(const CItemType& type) {
    auto it = itemPictures_.find(&type);
    if (it == itemPictures_.end()) {
        const char* name = type.texts[1];
        it = itemPictures_.emplace(&type, name && *name ? textures_.FindPictureIndex(name) : u16(0)).first;
    }
    return it->second;
}
