/*
 * Answers the widgets' questions about the running game from the world's texture set and
 * resources. Each picture lookup loads the picture before handing it back, so a caller gets either
 * a loaded picture or null. Sounds are played only while a world is open.
 */
#include "app/GameWidgetData.h"

#include "app/Game.h"
#include "data/ItemType.h"
#include "data/Npc.h"
#include "data/WorldLists.h"

// Returns the id itself only when a portrait with that id exists, and null for a null id or an
// unknown portrait.
const char* CGameWidgetData::FindPortraitPictureName(const char* id) {
    // A portrait's picture bears the portrait's own id.
    return id != nullptr && game_.GetPortraits().FindById(id) != nullptr ? id : nullptr;
}

CRecordHolder* CGameWidgetData::FindPicture(const char* name) {
    // A picture that is found but fails to load is reported as not found.
    CRecordHolder* picture = name != nullptr ? game_.textureSet.FindPicture(name) : nullptr;
    return picture != nullptr && game_.textureSet.EnsureLoaded(picture) ? picture : nullptr;
}

CRecordHolder* CGameWidgetData::PictureAt(u32 index) {
    CRecordHolder* picture = index != 0 ? game_.textureSet.PictureAt(index) : nullptr;
    return picture != nullptr && game_.textureSet.EnsureLoaded(picture) ? picture : nullptr;
}

void CGameWidgetData::PlaySound(const char* name, u32 volume) {
    if (game_.worldLists && name) game_.worldLists->resources.PlaySound(name, static_cast<i32>(volume));
}

void CGameWidgetData::PlaySoundLooped(const char* name, u32 volume) {
    if (game_.worldLists && name) game_.worldLists->resources.PlaySoundLooped(name, static_cast<i32>(volume));
}

bool CGameWidgetData::EnsurePictureLoaded(CRecordHolder* picture) {
    return picture != nullptr && game_.textureSet.EnsureLoaded(picture);
}

// Clears both outputs first, so every false return leaves them null. Only slots 1 through
// kEquipmentSlotCount are accepted. The palette is never set here, and the picture comes from the
// equipped item type's second text.
bool CGameWidgetData::FindEquippedItemPicture(int slot, CRecordHolder*& picture, const CPaletteRef*& palette) {
    picture = nullptr;
    palette = nullptr;
    if (slot < 1 || slot > kEquipmentSlotCount) return false;
    const CItemInstance* item = game_.player.equipment[slot];
    if (item == nullptr || item->type == nullptr) return false;
    picture = FindPicture(item->type->texts[1]);
    return picture != nullptr;
}
