/*
 * Holds the record lists that every loaded world shares, together with hooks the world loader uses
 * to look up item and monster types by id. Clear empties the lists in an order where dependent
 * entries go first. AfterLoad rebuilds derived indices after each load, and BindRuleContext points
 * a rule context at the rule lists. GetMark records the size of each list, and RollBack cuts every
 * list back to those sizes.
 */
#include "data/WorldLists.h"

#include "data/RuleContext.h"
#include "data/TextureSet.h"

CWorldLists::CWorldLists(CTextureSet& textures) : textures(textures) {
    // The lambdas capture `this`, so they always read the lists of the object that built them.
    findItemType = [this](const char* id) -> const void* { return items.FindItemType(id); };
    findMonsterType = [this](const char* id) -> const void* { return creatures.FindMonsterType(id); };
    // The pointer passed in must be one that findMonsterType returned, because it is cast straight
    // back to CMonsterType.
    monsterMaxHp = [](const void* type) -> u16 { return static_cast<const CMonsterType*>(type)->values[3]; };
    // Collects every non-null sound name from all creature kinds and all map objects, keeping
    // duplicates, for AfterLoad.
    namedSounds = [this] {
        std::vector<const char*> names;
        for (int i = 0; i < creatures.GetKindCount(); ++i)
            for (const char* sound : creatures.GetKind(i)->sounds)
                if (sound) names.push_back(sound);
        for (size_t i = 0; i < mapObjects.Count(); ++i)
            for (const char* sound : mapObjects.At(i)->sounds)
                if (sound) names.push_back(sound);
        return names;
    };
}

void CWorldLists::Clear() {
    resources.Clear();
    globals.Clear();
    talkProfiles.Clear();
    quests.Clear();
    scripts.Clear();
    pageSequences.Clear();
    // The page-sequence ids are emptied separately from the sequences themselves.
    pageSequences.ids.clear();
    skies.Clear();
    pictureSets.Clear();
    mapObjects.Clear();
    // The NPCs' own dialogues and the monster types name the shared lists' entries: they go first.
    npcs.Clear();
    portraits.Clear();
    dialogue.Clear();
    creatures.Free();
    items.Free();
    spells.Clear();
    abilities.Free();
    recipes.Free();
    diseases.Free();
    races.Fill();
    skills.Fill();
    attributes.Fill();
    // The textures are released last, after every list that might refer to them.
    textures.ReleaseAll();
}

void CWorldLists::BindRuleContext(CRuleContext& context) const {
    context.attributes = &attributes;
    context.skills = &skills;
    context.races = &races;
    context.spells = &spells;
    context.diseases = &diseases;
    context.abilities = &abilities;
    context.creatures = &creatures;
    context.items = &items;
}

void CWorldLists::AfterLoad() {
    // The texture index is rebuilt first because the picture sets resolve their indices against
    // it.
    textures.RebuildIndex();
    pictureSets.ResolvePictureIndices(textures);
    // If namedSounds is unset, MarkSharedSounds receives an empty list.
    resources.MarkSharedSounds(namedSounds ? namedSounds() : std::vector<const char*>{});
}

namespace {

// Indices 0 to 7 are the slots of Mark::lists, so GetMark and RollBack must both visit the lists
// in this order.
template <class F>
void ForEachList(CWorldLists& l, F&& f) {
    f(0, l.globals);
    f(1, l.talkProfiles);
    f(2, l.quests);
    f(3, l.scripts);
    f(4, l.pageSequences);
    f(5, l.skies);
    f(6, l.pictureSets);
    f(7, l.mapObjects);
}

}  // namespace

CWorldLists::Mark CWorldLists::GetMark() const {
    Mark m;
    m.textures = textures.GetMark();
    m.resources = resources.GetMark();
    // ForEachList takes a non-const reference, but this lambda only reads sizes.
    ForEachList(const_cast<CWorldLists&>(*this), [&m](int i, auto& list) {
        m.lists[i][0] = list.items.size();
        m.lists[i][1] = list.records.size();
    });
    m.pageIds = pageSequences.ids.size();
    m.abilities = abilities.GetMark();
    m.recipes = recipes.GetMark();
    m.diseases = diseases.GetMark();
    m.portraits = portraits.GetMark();
    m.npcs = npcs.GetMark();
    m.spells = spells.GetMark();
    m.items = items.GetMark();
    m.creatures = creatures.GetMark();
    m.dialogue = dialogue.GetMark();
    m.races = races.GetMark();
    m.skills = skills.GetMark();
    m.attributes = attributes.GetMark();
    return m;
}

// Dependent lists are cut back first and textures last, following the same order as Clear.
void CWorldLists::RollBack(const Mark& m) {
    npcs.RollBack(m.npcs);
    portraits.RollBack(m.portraits);
    dialogue.RollBack(m.dialogue);
    creatures.RollBack(m.creatures);
    items.RollBack(m.items);
    spells.RollBack(m.spells);
    abilities.RollBack(m.abilities);
    recipes.RollBack(m.recipes);
    diseases.RollBack(m.diseases);
    races.RollBack(m.races);
    skills.RollBack(m.skills);
    attributes.RollBack(m.attributes);
    ForEachList(*this, [&m](int i, auto& list) {
        list.TruncateTo(m.lists[i][0]);
        // Records are only ever shrunk: with 10 recorded and 14 present the list drops to 10, and
        // with 8 present it stays at 8.
        if (list.records.size() > m.lists[i][1]) list.records.resize(m.lists[i][1]);
    });
    if (pageSequences.ids.size() > m.pageIds) pageSequences.ids.resize(m.pageIds);
    resources.TruncateTo(m.resources);
    textures.TruncateTo(m.textures);
}
