// What a new player can reach in the built world, found by playing it: from the start cell the
// explorer walks every way the game lets it step, uses whatever stands in front (doors, levers, signs,
// chests, stairs, ladders, the boatman, people), takes what containers and bags hold, and asks every
// person it meets for their services (buying what merchants sell). Then it checks, with the game's
// own rules, the services and screens that need things in hand: alchemy wants a mortar and herbs
// that brew, the enchanter's recharge a wand short of charges, her enchanting a wand without a spell
// and a spell that fits it, and a bow arrows beyond its kit's quiver. It
// prints one line per service, screen and object type with the way a player reaches it, and fails
// on those it could not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Game.h"
#include "app/GameViewDialogs.h"
#include "app/PlayerWays.h"
#include "data/Effect.h"
#include "data/ItemBag.h"
#include "data/ItemType.h"
#include "data/MapSection.h"
#include "data/Npc.h"
#include "data/Spells.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "screens/npc/CraftRules.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/ShopScreen.h"
#include "screens/npc/ShopTrade.h"
#include "screens/npc/NpcServiceRules.h"
#include "screens/npc/TradeRules.h"
#include "screens/npc/TalkScreen.h"
#include "screens/panels/PanelScreen.h"
#include "tests/app/PlayRig.h"
#include "ui/ActionMenu.h"
#include "ui/ButtonBar.h"
#include "ui/ScreenIds.h"
#include "world/Creatures.h"
#include "world/GameScreen.h"
#include "world/GameViewWorld.h"
#include "world/MapInteractions.h"
#include "world/MapObject.h"

namespace {

using testing_support::kUseKey;
using testing_support::PlayRig;

std::string IdOf(const CItemType& type) { return type.GetName() ? type.GetName() : ""; }

// The facing of the view for a step direction (0 north, 1 east, 2 south, 3 west).
i32 FacingOf(int direction) { return (360 - direction * 90) % 360; }

const char* ServiceName(u32 command) {
    switch (command) {
    case kServicesTalk: return "Talk";
    case kServicesBuySell: return "Buy/sell";
    case kServicesEnchant: return "Enchant";
    case kServicesRepair: return "Repair";
    case kServicesTraining: return "Training";
    case kServicesSleep: return "Sleep";
    case kServicesCards: return "Cards";
    default: return "?";
    }
}

// The service of a talk screen's link (0 for topics and the rest).
u32 TalkService(u32 command) {
    switch (command) {
    case kTalkBuySell: return kServicesBuySell;
    case kTalkEnchant: return kServicesEnchant;
    case kTalkTraining: return kServicesTraining;
    case kTalkRepair: return kServicesRepair;
    case kTalkCards: return kServicesCards;
    default: return 0;
    }
}

struct Cell {
    CWorld* world;
    CMapSection* section;
    i32 x, y;
    bool operator<(const Cell& o) const {
        return std::tie(world, section, x, y) < std::tie(o.world, o.section, o.x, o.y);
    }
};

// Exploring is deciding, not showing: the explorer stands the player on a cell as a finished step
// leaves him and asks the view's own step rule where he may go from there, so the 3D view draws a
// frame only when something is used, walked onto or answered, as the game's ticks then draw it.
class Explorer : public PlayRig {
public:
    Explorer() { env.withAdditionalWorld = true; }

    // Everything a player reaches, the way to each kept beside it.
    std::map<std::string, std::string> items;     // item type id -> how it is had
    std::map<int, std::string> objectTypes;       // type code -> where it was met
    std::map<std::string, std::string> services;  // "NPC: service" -> where it was offered
    std::map<std::string, std::string> shops;     // NPC -> what the shop sold
    std::map<std::string, std::string> enchanters;
    std::set<std::string> screensSeen;

    void Explore() {
        CGameScreen* view = View();
        Cell start{view->world, view->section, 0, 0};
        SectionCell(view->playerX, view->playerY, start);
        seeds_.push_back({start, "the map a new game begins in"});
        // The worlds beyond the vale last: the way there leaves the vale behind.
        while (!seeds_.empty() || !voyages_.empty() || MapToRetry()) {
            if (seeds_.empty() && voyages_.empty()) {
                // A key found in one map for a door of another: back there.
                const CMapSection* map = MapToRetry();
                for (const Use& u : shut_)
                    if (u.from.section == map) {
                        ExploreMap(u.from, MapWay(map));
                        break;
                    }
                for (Use& u : shut_)
                    if (u.from.section == map) std::get<5>(u.keys) = keysInHand_;
                continue;
            }
            if (seeds_.empty()) {
                TakeVoyage();
                continue;
            }
            auto [cell, way] = seeds_.front();
            seeds_.pop_front();
            if (reached_.count(cell)) continue;
            if (cell.world != View()->world) {
                deferred_.push_back({cell, way});
                continue;
            }
            ExploreMap(cell, way);
        }
    }

    std::string Where(const Cell& c) const {
        return std::string(c.section->GetName()) + " (" + std::to_string(c.x) + "," + std::to_string(c.y) + ")";
    }

private:
    // A thing to use: what stands in `direction` from the cell `from`.
    struct Use {
        Cell from;
        int direction;
        std::tuple<CWorld*, CMapSection*, i32, i32, int, size_t> keys{};  // what it was tried with
    };

    std::string MapWay(const CMapSection* s) const {
        auto it = mapWays_.find(s);
        return it == mapWays_.end() ? "?" : it->second;
    }
    bool SectionCell(i32 wx, i32 wy, Cell& out) const {
        CMapSection* at = nullptr;
        i32 x = 0, y = 0;
        if (!View()->window.WindowToSectionCell(wx, wy, at, x, y) || !at) return false;
        out = {View()->world, at, x, y};
        return true;
    }
    // A placed thing is there while its placement is active (or it has none).
    static bool Active(const Cell& at, u8 id) {
        const CPlacement* p = id ? at.section->FindPlacement(id) : nullptr;
        return !p || (p->flags & CPlacement::kVisible);
    }
    u8 TypeCodeOf(u16 index) const { return index == kNoCellIndex ? 0 : View()->viewWorld->TypeCode(index); }
    CMapCell* Ahead(int direction, i32& wx, i32& wy) const {
        wx = View()->playerX + CGameScreen::kDx[direction];
        wy = View()->playerY + CGameScreen::kDy[direction];
        return View()->window.Cell(wx, wy);
    }

    // The map of the cell is entered as a map change enters it (its cells and creatures filled in);
    // the creatures that would fight go, as the explorer looks for ways, not fights.
    void EnterMap(const Cell& c, int direction) {
        CGameScreen* view = View();
        view->EnterMapAt(c.world, c.section, c.x, c.y, static_cast<u32>(direction));
        SettleView();
        SendHostilesAway();
    }
    // The player on a cell of the current map, facing a direction, as a step and a turn leave him:
    // nothing moving, nothing drawn.
    void Place(const Cell& c, int direction) {
        CGameScreen* view = View();
        if (view->section != c.section || view->world != c.world) EnterMap(c, direction);
        i32 wx = 0, wy = 0;
        if (!view->window.SectionToWindowCell(c.section, c.x, c.y, wx, wy)) return;
        view->playerX = wx;
        view->playerY = wy;
        view->facing = view->targetFacing = FacingOf(direction);
        view->previousX = view->previousY = -1;
        view->turning = view->stepping = view->bump = false;
        view->stepDx = view->stepDy = 0;
        view->bumpTravel = view->bumpPause = 0;
        view->window.SetPlayer(wx, wy, static_cast<u32>(view->facing));
    }
    // Traps and fires on the way do not end the exploring: a player heals between them.
    void Heal() { Game()->player.hp = 30000; }
    void SendHostilesAway() {
        CGameScreen* view = View();
        CMapSection* s = view->section;
        if (!s) return;
        bool removed = false;
        for (auto it = s->monsters.begin(); it != s->monsters.end();) {
            const CMonsterType* type = it->Type();
            if (type && type->npcId && *type->npcId) {
                ++it;
                continue;
            }
            view->window.RemoveCreatureFromCell(s, *it);
            it = s->monsters.erase(it);
            removed = true;
        }
        if (removed) view->EnterCreatures();
    }

    void ExploreMap(const Cell& start, const std::string& way) {
        if (std::getenv("REACH_TRACE")) std::fprintf(stderr, "map %s by %s\n", start.section->GetName(), way.c_str());
        if (!mapWays_.count(start.section)) mapWays_[start.section] = way;
        Place(start, 0);
        if (View()->section != start.section) return;
        open_.clear();
        if (reached_.insert(start).second) open_.push_back(start);
        for (;;) {
            while (!open_.empty()) {
                const Cell c = open_.front();
                open_.pop_front();
                Visit(c);
            }
            // What stood in the way is used; whatever opened is walked next.
            std::vector<Use> uses;
            uses.swap(uses_);
            for (const Use& u : uses) UseThing(u);
            WalkThroughOpenedDoors(start.section);
            if (!open_.empty() || !uses_.empty()) continue;
            TalkToPeople(start);
            // A key found since a door refused is tried on it.
            if (open_.empty() && uses_.empty() && !RetryShut(start.section)) break;
        }
    }

    // A cell walked onto: what lies and stands in it, and what each step from it meets.
    void Visit(const Cell& c) {
        CGameScreen* view = View();
        Place(c, 0);
        if (const CMapCell* own = view->window.Cell(view->playerX, view->playerY)) {
            for (u16 index : {own->layer1, own->layer2, own->centre, own->layer4}) Note(index, "standing on " + Where(c));
            // Things hung on the cell's own walls, inside a room.
            for (int s = 0; s < 4; ++s)
                if (own->side[s] != kNoCellIndex) {
                    Note(own->side[s], "on a wall of " + Where(c));
                    if (own->sideId[s]) Want({c, s});
                }
        }
        for (int i = 0; i < c.section->bags.Count(); ++i) {
            CItemBag* bag = c.section->bags.At(i);
            if (bag && bag->x == c.x && bag->y == c.y) Take(*bag, "a bag lying at " + Where(c));
        }
        for (int d = 0; d < 4; ++d) {
            Place(c, d);
            i32 wx = 0, wy = 0;
            CMapCell* ahead = Ahead(d, wx, wy);
            Cell to;
            if (!ahead || !SectionCell(wx, wy, to)) continue;
            const int face = (d + 2) & 3;
            Note(ahead->centre, Where(to) + " seen from " + Where(c) + " (" + MapWay(c.section) + ")");
            Note(ahead->side[face], Where(to) + " seen from " + Where(c) + " (" + MapWay(c.section) + ")");
            // People are spoken to face to face; they step aside for a player who walks on.
            if (ahead->creature[0] || ahead->creature[1]) {
                if (FacesMe(wx, wy)) Want({c, d});
            }
            // A thing of its own (a door, a chest on the wall, a sign, a lever) answers the use key;
            // a passage or a stair is walked into.
            const CGameScreen::StepAhead step = view->LookAhead(d);
            if ((ahead->centreId && Active(to, ahead->centreId)) || ahead->sideId[face] ||
                (step != CGameScreen::StepAhead::kStep && step != CGameScreen::StepAhead::kBump &&
                 step != CGameScreen::StepAhead::kNone))
                Want({c, d});
            if (step != CGameScreen::StepAhead::kStep) continue;
            Walk(c, d, to);
        }
    }

    // A free step from `from` to `to`: a cell of another map is that map's seed; a cell where
    // something stands (stairs, a plate, a trap, a flower) is stepped onto as the game steps, so that
    // the cell's own event runs.
    void Walk(const Cell& from, int direction, const Cell& to) {
        if (reached_.count(to)) return;
        if (to.section != from.section) {
            if (!mapWays_.count(to.section)) mapWays_[to.section] = "walking from " + Where(from);
            seeds_.push_back({to, mapWays_[to.section]});
            return;
        }
        CGameScreen* view = View();
        i32 wx = 0, wy = 0;
        Place(from, direction);
        const CMapCell* ahead = Ahead(direction, wx, wy);
        reached_.insert(to);
        if (ahead->centre != kNoCellIndex && Active(to, ahead->centreId)) {
            Heal();
            CMapSection* before = view->section;
            view->MoveStep(direction);
            SettleView();
            if (Answer(from, direction, before, "walking from " + Where(from) + " onto " + Where(to))) return;
            // Thrown back (a step refused): not arrived.
            if (view->playerX != wx || view->playerY != wy) {
                reached_.erase(to);
                return;
            }
            // A trap that holds the player lets go after a while.
            const int back = (direction + 2) & 3;
            for (int i = 0; i < 200 && view->LookAhead(back) == CGameScreen::StepAhead::kNone; ++i) Tick(30);
        }
        open_.push_back(to);
    }

    // Whether the person in the window cell looks at the player's cell.
    bool FacesMe(i32 wx, i32 wy) const {
        const CMapCell* cell = View()->window.Cell(wx, wy);
        CMapSection* at = View()->window.SectorSection(wx, wy);
        if (!cell || !at) return false;
        for (u16 id : cell->creature) {
            const CMonster* m = id ? at->FindMonster(static_cast<u8>(id)) : nullptr;
            i32 bx = 0, by = 0;
            if (m && CellBefore(*View(), *at, *m, bx, by) && bx == View()->playerX && by == View()->playerY)
                return true;
        }
        return false;
    }

    // A thing wanted once from each side (again once a new key is in hand).
    void Want(const Use& u) {
        Place(u.from, u.direction);
        i32 wx = 0, wy = 0;
        Ahead(u.direction, wx, wy);
        Cell there;
        if (!SectionCell(wx, wy, there)) return;
        const auto key = std::make_tuple(there.world, there.section, there.x, there.y, (u.direction + 2) & 3, keysInHand_);
        if (usedOnce_.insert(key).second) uses_.push_back({u.from, u.direction, key});
    }

    // The use key on the thing (or the step into a passage); a way that opened is walked.
    void UseThing(const Use& u) {
        CGameScreen* view = View();
        Place(u.from, u.direction);
        if (view->section != u.from.section) return;
        Heal();
        i32 wx = 0, wy = 0;
        CMapCell* target = Ahead(u.direction, wx, wy);
        Cell there;
        if (!target || !SectionCell(wx, wy, there)) return;
        const u8 code = TypeCodeOf(target->centre);
        CPlacement* door = target->centreId && (code == typecode::kDoor || code == typecode::kDoorB)
                               ? there.section->FindPlacement(target->centreId)
                               : nullptr;
        const CGameScreen::StepAhead step = view->LookAhead(u.direction);
        const bool passage = step == CGameScreen::StepAhead::kWalkedInto ||
                             step == CGameScreen::StepAhead::kUseThenStep || step == CGameScreen::StepAhead::kUseThenBump;
        const bool person = target->creature[0] || target->creature[1];
        const std::string what = std::string(passage ? "walking into the way at " :
                                             person  ? "speaking to the person at " :
                                                       "using the thing at ") +
                                 Where(there) + " (" + MapWay(u.from.section) + ")";
        CMapSection* before = view->section;
        Key(passage ? kForwardKey : kUseKey);
        Tick(30);
        if (Answer(u.from, u.direction, before, what)) return;
        if (door) TickUntilOpen(*door);
        Place(u.from, u.direction);
        if (view->LookAhead(u.direction) == CGameScreen::StepAhead::kStep &&
            !(target->creature[0] || target->creature[1]))
            Walk(u.from, u.direction, there);
        else if (IsClosedDoorCell(*view, wx, wy))
            shut_.push_back(u);
    }

    // A door that something else opened (a lever, a plate) is walked through, as a player who sees
    // it open does.
    void WalkThroughOpenedDoors(const CMapSection* map) {
        for (auto it = shut_.begin(); it != shut_.end();) {
            if (it->from.section != map) {
                ++it;
                continue;
            }
            Place(it->from, it->direction);
            i32 wx = 0, wy = 0;
            Ahead(it->direction, wx, wy);
            Cell there;
            if (View()->LookAhead(it->direction) == CGameScreen::StepAhead::kStep && SectionCell(wx, wy, there)) {
                Walk(it->from, it->direction, there);
                it = shut_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The doors of the map that stayed shut, again once a new key is in hand.
    bool RetryShut(const CMapSection* map) {
        std::vector<Use> shut;
        for (auto it = shut_.begin(); it != shut_.end();)
            if (it->from.section == map) {
                shut.push_back(*it);
                it = shut_.erase(it);
            } else {
                ++it;
            }
        for (const Use& u : shut) Want(u);
        return !uses_.empty();
    }
    // A map with a door that stayed shut before a key was found elsewhere.
    const CMapSection* MapToRetry() const {
        for (const Use& u : shut_)
            if (std::get<5>(u.keys) < keysInHand_) return u.from.section;
        return nullptr;
    }

    // The people of the map not yet spoken to, found where they stand now (some wander), from the
    // cell before their face when the explorer walked there; a wanderer gets a little time to turn up.
    void TalkToPeople(const Cell& start) {
        CGameScreen* view = View();
        for (int attempt = 0; attempt < 3; ++attempt) {
            Place(start, 0);
            if (view->section != start.section) return;
            std::vector<Use> talks;
            bool waiting = false;
            for (const CMonster& m : start.section->monsters) {
                const CMonsterType* type = m.Type();
                if (!type || !type->npcId || !*type->npcId || services.count(std::string(type->npcId) + ": Talk"))
                    continue;
                waiting = true;
                i32 bx = 0, by = 0, mx = 0, my = 0;
                Cell before;
                if (!CellBefore(*view, *start.section, m, bx, by) || !SectionCell(bx, by, before) ||
                    !reached_.count(before) || !view->window.SectionToWindowCell(start.section, m.x, m.y, mx, my))
                    continue;
                const int direction = static_cast<int>(DirectionTowardsCell(bx, by, mx, my));
                if (talkTried_.insert(std::make_tuple(before.section, before.x, before.y, direction, m.id)).second)
                    talks.push_back({before, direction});
            }
            for (const Use& u : talks) UseThing(u);
            if (!waiting) return;
            for (int i = 0; i < 20; ++i) Tick(30);
        }
    }
    static u32 DirectionTowardsCell(i32 fx, i32 fy, i32 tx, i32 ty) {
        return tx > fx ? 1u : tx < fx ? 3u : ty > fy ? 2u : 0u;
    }

    // Answers what an act opened (messages, prompts, screens, lists) as a player would; true when it
    // took the player to another map, which is then queued.
    bool Answer(const Cell& c, int direction, CMapSection* before, const std::string& what) {
        CGameScreen* view = View();
        for (int i = 0; i < 12; ++i) {
            if (Current() != view) {
                HandleScreen(what);
                continue;
            }
            if (view->screenMode == CGameScreen::kModeMessage) {
                view->OnCommand(CButtonBar::kOk);
                SettleView();
            } else if (view->screenMode == CGameScreen::kModeMapPrompt) {
                screensSeen.insert("map prompt");
                view->OnCommand(CButtonBar::kYes);
                SettleView();
            } else if (view->screenMode == CGameScreen::kModeDoorPrompt) {
                // A trapped door is opened, trap and all (a player heals after); a lock is tried
                // with a pick when one is in hand.
                screensSeen.insert("door prompt");
                const u32 options = view->messageOptions;
                view->OnCommand((options & CMapInteractions::kOpen)   ? CMapInteractions::kOpen
                                : (options & CMapInteractions::kPick) ? CMapInteractions::kPick
                                                                      : CMapInteractions::kCancel);
                SettleView();
            } else if (view->screenMode == CGameScreen::kModeObjectList) {
                // A voyage to another world: taken when the vale is done.
                voyages_.push_back({c, direction});
                screensSeen.insert("object list");
                view->OnDialogResult(CActionMenu::kCancel);
                SettleView();
            } else if (view->screenMode == CGameScreen::kModeStealPrompt) {
                // Behind a person's back: no stealing, the face is found from another side.
                view->OnCommand(CButtonBar::kNo);
                SettleView();
            } else if (view->screenMode == CGameScreen::kModeRealmTravel) {
                // The boat home from another world: seen, not taken (the vale is explored already).
                screensSeen.insert("realm travel");
                view->CloseModal();
                SettleView();
            } else if (view->screenMode == CGameScreen::kModeLockPick) {
                screensSeen.insert("lock picking");
                view->CloseModal();
                SettleView();
            } else if (view->screenMode == CGameScreen::kModeTransition) {
                SettleView();
            } else if (view->screenMode != CGameScreen::kModeNormal) {
                view->CloseModal();
                SettleView();
            } else {
                break;
            }
        }
        for (int i = 0; i < 200 && view->IsBusy(); ++i) Tick(30);
        if (view->section == before) return false;
        Cell arrived{view->world, view->section, 0, 0};
        SectionCell(view->playerX, view->playerY, arrived);
        SendHostilesAway();
        if (!mapWays_.count(arrived.section)) mapWays_[arrived.section] = what + " -> " + Where(arrived);
        seeds_.push_back({arrived, mapWays_[arrived.section]});
        return true;
    }

    void Note(u16 index, const std::string& where) {
        const u8 code = TypeCodeOf(index);
        if (code && !objectTypes.count(code)) objectTypes[code] = where;
    }

    void Take(CItemBag& bag, const std::string& way) {
        for (int i = 0; i < bag.GetItemCount(); ++i) {
            const CItemInstance* item = bag.GetItem(i);
            if (!item || !item->type) continue;
            Obtain(*item->type, "taken from " + way);
        }
    }
    void Obtain(const CItemType& type, const std::string& way) {
        const std::string id = IdOf(type);
        if (items.count(id)) return;
        items[id] = way;
        // Keys and picks are carried, so that the doors they open open.
        if (type.itemClass == 11) {
            Game()->player.AddItemCopies(1, type);
            ++keysInHand_;
        }
    }

    // A screen that a use opened: a container's panel, a person's talk or services.
    void HandleScreen(const std::string& way) {
        CScreen* screen = Current();
        if (auto* panel = dynamic_cast<CPanelScreen*>(screen)) {
            screensSeen.insert("panels");
            if (panel->container) Take(*panel->container, "a container, " + way);
            Game()->SwitchScreen(kScreenBack);
            Tick(30);
            return;
        }
        if (auto* servicesScreen = dynamic_cast<CServicesScreen*>(screen)) {
            screensSeen.insert("services");
            const CNpc* npc = servicesScreen->GetNpc();
            const std::string name = npc && npc->GetName() ? npc->GetName() : "?";
            std::vector<u32> offered;
            for (const auto& b : servicesScreen->buttons) offered.push_back(static_cast<u32>(b.command));
            for (u32 command : offered) {
                services.emplace(name + ": " + ServiceName(command), way);
                if (command == kServicesBuySell) {
                    Tick(30);  // the screen takes taps from its second tick
                    if (TapService(*servicesScreen, kServicesBuySell)) VisitShop(name);
                }
                if (command == kServicesEnchant) enchanters.emplace(name, way);
            }
            LeaveNpcScreen(servicesScreen->leaveButton);
            return;
        }
        if (auto* talk = dynamic_cast<CTalkScreen*>(screen)) {
            screensSeen.insert("talk");
            const CNpc* npc = talk->GetNpc();
            const std::string name = npc && npc->GetName() ? npc->GetName() : "?";
            services.emplace(name + ": Talk", way);
            bool buys = false;
            for (const auto& link : talk->links) {
                if (!link->IsShown()) continue;
                const u32 command = TalkService(link->commandId);
                if (command == 0) continue;
                services.emplace(name + ": " + ServiceName(command), way);
                if (command == kServicesEnchant) enchanters.emplace(name, way);
                if (command == kServicesBuySell) buys = true;
            }
            if (buys) {
                for (const auto& link : talk->links)
                    if (link->IsShown() && link->commandId == kTalkBuySell) {
                        TapWidget(*link);
                        Tick(30);
                        VisitShop(name);
                        break;
                    }
            }
            if (Current() == talk) LeaveNpcScreen(talk->exitLink);
            return;
        }
        Game()->SwitchScreen(kScreenBack);
        Tick(30);
    }
    void LeaveNpcScreen(const CWidget& leave) {
        TapWidget(leave);
        Tick(30);
        Tick(30);
        if (Current() != View()) Game()->SwitchScreen(kScreenBack);
        Tick(30);
    }

    // The merchant's stock as the shop shows it, bought (a player earns the gold in the vale).
    void VisitShop(const std::string& name) {
        auto* shop = dynamic_cast<CShopScreen*>(Current());
        if (!shop) return;
        screensSeen.insert("shop");
        std::string sold;
        for (const CShopEntry& entry : shop->trade.GetEntries()) {
            if (!entry.item || !entry.item->type) continue;
            Obtain(*entry.item->type, "bought from " + name);
            if (sold.find(IdOf(*entry.item->type)) == std::string::npos)
                sold += std::string(sold.empty() ? "" : ", ") + IdOf(*entry.item->type);
        }
        shops.emplace(name, sold);
        TapWidget(shop->leaveButton);
        Tick(30);
    }

    void TakeVoyage() {
        auto [c, direction] = voyages_.front();
        voyages_.clear();
        if (voyageTaken_) return;
        voyageTaken_ = true;
        Place(c, direction);
        CGameScreen* view = View();
        CMapSection* before = view->section;
        Key(kUseKey);
        SettleView();
        if (view->screenMode != CGameScreen::kModeObjectList) return;
        CListBox& list = view->objectList;
        for (i32 i = 0; i < list.items.GetCount(); ++i) {
            if (std::string(list.items.GetAt(i)->key.GetText()) == "stay") continue;
            Game()->player.gold += 1000;  // the fare, earned in the vale
            Tap(list.x + list.w / 2, list.y + (i - list.topRow) * list.rowHeight + list.rowHeight / 2);
            Tick(30);
            TapWidget(view->objectMenu.okButton);
            SettleView();
            break;
        }
        for (int i = 0; i < 8 && view->screenMode == CGameScreen::kModeMessage; ++i) CloseMessage();
        if (view->screenMode == CGameScreen::kModeRealmTravel) {
            screensSeen.insert("realm travel");
            TapWidget(Game()->GetViewDialogs().voyage.okButton);
            SettleView();
        }
        if (view->section == before) return;
        SendHostilesAway();
        Cell arrived{view->world, view->section, 0, 0};
        SectionCell(view->playerX, view->playerY, arrived);
        mapWays_[arrived.section] = "the voyage from " + Where(c) + " (" + MapWay(before) + ")";
        for (auto& d : deferred_) seeds_.push_back(d);
        deferred_.clear();
        seeds_.push_back({arrived, mapWays_[arrived.section]});
    }

    static constexpr u32 kForwardKey = 38;

    std::deque<std::pair<Cell, std::string>> seeds_;
    std::vector<std::pair<Cell, std::string>> deferred_;
    std::vector<std::pair<Cell, int>> voyages_;
    std::deque<Cell> open_;
    std::vector<Use> uses_, shut_;
    std::set<Cell> reached_;
    bool voyageTaken_ = false;
    size_t keysInHand_ = 0;
    std::set<std::tuple<CWorld*, CMapSection*, i32, i32, int, size_t>> usedOnce_;
    std::set<std::tuple<CMapSection*, i32, i32, int, u8>> talkTried_;
    std::map<const CMapSection*, std::string> mapWays_;
};

}  // namespace

TEST(WorldReach, EveryServiceScreenAndObjectTypeHasAWayFromANewGame) {
    Explorer rig;
    ASSERT_TRUE(rig.StartNewGame());
    // The explorer reads the game, never the screen: no frame is drawn.
    rig.DrawFrames(false);
    rig.Explore();
    CGame& game = *rig.Game();
    const CWorldLists& lists = *game.GetWorldLists();

    struct Line {
        std::string what, way;
    };
    std::vector<Line> lines;
    auto line = [&](const std::string& what, const std::string& way) { lines.push_back({what, way}); };
    auto itemWay = [&](const std::string& id) {
        auto it = rig.items.find(id);
        return it == rig.items.end() ? std::string() : it->second;
    };

    // Every service each NPC record offers.
    for (int i = 0; i < lists.npcs.Count(); ++i) {
        const CNpc* npc = lists.npcs.At(i);
        const std::string name = npc->GetName() ? npc->GetName() : "?";
        const std::string talkKey = name + ": Talk";
        line("NPC " + name + ": Talk",
             rig.services.count(talkKey) ? rig.services[talkKey] : std::string());
        for (u32 flag : {0x01u, 0x02u, 0x04u, 0x08u, 0x20u, 0x40u}) {
            if (!(npc->GetServiceFlags() & flag)) continue;
            const u32 command = flag == 0x01   ? kServicesBuySell
                                : flag == 0x02 ? kServicesTraining
                                : flag == 0x04 ? kServicesEnchant
                                : flag == 0x08 ? kServicesRepair
                                : flag == 0x20 ? kServicesSleep
                                               : kServicesCards;
            const std::string key = name + ": " + ServiceName(command);
            std::string way = rig.services.count(key) ? rig.services[key] : std::string();
            if (command == kServicesBuySell && !way.empty()) {
                // A shop counts when it has something to sell.
                const std::string sold = rig.shops[name];
                way = sold.empty() ? std::string() : way + "; sells " + sold;
            }
            line("NPC " + name + ": " + ServiceName(command), way);
        }
    }

    // Alchemy: a mortar in hand and herbs that brew a potion by the world's recipes.
    {
        std::string mortarWay, brew;
        std::vector<const CItemType*> herbs;
        for (const auto& [id, way] : rig.items) {
            const CItemType* type = lists.items.FindItemType(id.c_str());
            if (!type) continue;
            if (type->itemClass == 6 && mortarWay.empty()) mortarWay = IdOf(*type) + " " + way;
            if (type->itemClass == 7) herbs.push_back(type);
        }
        for (size_t a = 0; a < herbs.size() && brew.empty(); ++a)
            for (size_t b = a + 1; b < herbs.size() && brew.empty(); ++b) {
                const CItemType* slots[3] = {herbs[a], herbs[b], nullptr};
                const auto choices = craft::FindMatchingRecipes(lists.recipes, lists.items, 100, slots);
                if (!choices.empty())
                    brew = IdOf(*herbs[a]) + " (" + itemWay(IdOf(*herbs[a])) + ") and " + IdOf(*herbs[b]) + " (" +
                           itemWay(IdOf(*herbs[b])) + ") brew " + choices[0].label;
            }
        line("screen alchemy", mortarWay.empty() || brew.empty() ? std::string() : "use " + mortarWay + "; " + brew);
    }
    // The enchanter's recharge and her enchanting, judged by the game's own rules for a new player's
    // purse: a wand one charge short is offered for recharging when its spell recharges, at a price he
    // can pay; a wand without a spell is offered for enchanting, and a spell he knows or learns from a
    // book found fits it (one charge at skill 1) within the storage she fills, at a price he can pay.
    {
        const CRuleContext& rules = game.GetRules();
        constexpr i64 kNewPlayerGold = 500;
        std::string enchanter = rig.enchanters.empty() ? std::string() : rig.enchanters.begin()->first;
        const CNpc* npc = nullptr;
        for (int i = 0; i < lists.npcs.Count() && !enchanter.empty(); ++i)
            if (lists.npcs.At(i)->GetName() && enchanter == lists.npcs.At(i)->GetName()) npc = lists.npcs.At(i);
        const int level = npc ? static_cast<int>(GetNpcPriceLevel(*npc, nullptr)) : 0;
        const int limit = npc ? craft::EnchantStorageLimit(npc->GetEnchantLevel()) : 0;
        const std::string at = npc ? " to " + enchanter + " (" + rig.enchanters[enchanter] + ")" : std::string();
        // The spells a player can come to know: the new character's own, and those of the books found
        // that the race may learn.
        std::vector<std::pair<const CSpell*, std::string>> spells;
        for (const auto& school : game.player.spellsBySchool)
            for (const CSpell* spell : school) spells.push_back({spell, "known from the start"});
        for (const auto& [id, way] : rig.items) {
            const CItemType* type = lists.items.FindItemType(id.c_str());
            if (!type || type->itemClass != 9 || type->subclass != 2 || !type->effects) continue;
            for (int e = 0; e < type->effects->Count(); ++e) {
                const CSpell* spell = lists.spells.FindById(type->effects->At(e)->id);
                if (spell && game.player.IsSpellSchoolAllowed(spell->school))
                    spells.push_back({spell, "learnt from " + id + " " + way});
            }
        }
        std::string recharge, enchant, wholeWand;
        for (const auto& [id, way] : rig.items) {
            const CItemType* type = lists.items.FindItemType(id.c_str());
            if (!type || !npc) continue;
            std::unique_ptr<CItemInstance> item(CreateItemInstance(*type, 100, nullptr));
            if (recharge.empty() && craft::IsWandItem(*item) && craft::WandMaximum(*item) > 0) {
                item->count = static_cast<u16>(craft::WandMaximum(*item) - 1);
                const i32 price = craft::ComputeRechargePrice(*item, rules, level);
                if (craft::IsListedForSelection(*item, true) && craft::IsWandRechargeable(*item, &lists.spells) &&
                    price <= kNewPlayerGold)
                    recharge = "a spent " + id + " " + way + at + " for " + std::to_string(price) + " gold";
            }
            if (type->itemClass != 9 || craft::FirstEffect(*item) || !craft::IsListedForSelection(*item, false))
                continue;
            const int capacity = std::min<int>(type->enchantCapacity, limit);
            if (wholeWand.empty() && limit >= type->enchantCapacity)
                wholeWand = id + " holds " + std::to_string(type->enchantCapacity) + ", " + enchanter + " fills up to " +
                            std::to_string(limit);
            for (const auto& [spell, learnt] : spells) {
                CEffect entry;
                entry.SetId(spell->GetName());
                entry.kind = 31;
                entry.mode = 2;
                entry.amount = 1;          // one charge
                entry.amountPerLevel = 1;  // at skill 1
                i32 storage = 0, gold = 0;
                ComputeEffectCost(entry, rules, kSourceWand, storage, gold);
                const i32 price = craft::ApplyPriceLevel(gold, level);
                if (enchant.empty() && storage <= capacity && price <= kNewPlayerGold)
                    enchant = id + " " + way + ", the spell " + spell->GetName() + " " + learnt + at + ", needs " +
                              std::to_string(storage) + " of " + std::to_string(capacity) + " storage";
            }
        }
        line("screen wand recharge", recharge);
        line("screen enchant a wand's spell", enchant);
        line("the enchanter fills a blank wand whole", wholeWand);
    }
    // A bow's quiver holds a dozen arrows or so: an archer finds more in the world.
    {
        std::string arrows;
        for (const auto& [id, way] : rig.items) {
            const CItemType* type = lists.items.FindItemType(id.c_str());
            if (arrows.empty() && type && type->itemClass == 1 && type->subclass == 11) arrows = id + " " + way;
        }
        line("arrows for a bow", arrows);
    }
    for (const char* screen : {"talk", "services", "shop", "panels", "map prompt", "object list", "realm travel"})
        line(std::string("screen ") + screen, rig.screensSeen.count(screen) ? "met while exploring" : "");

    // Every map object type the world's objects have.
    std::set<int> codes;
    for (size_t i = 0; i < lists.mapObjects.Count(); ++i) codes.insert(lists.mapObjects.At(i)->typeCode);
    for (int code : codes) {
        auto it = rig.objectTypes.find(code);
        line("object type " + std::to_string(code), it == rig.objectTypes.end() ? std::string() : it->second);
    }

    std::string missing;
    for (const Line& l : lines) {
        std::printf("%-40s %s\n", l.what.c_str(), l.way.empty() ? "UNREACHABLE" : l.way.c_str());
        if (l.way.empty()) missing += "\n  " + l.what;
    }
    EXPECT_TRUE(missing.empty()) << "no way from a new game to:" << missing;
}
