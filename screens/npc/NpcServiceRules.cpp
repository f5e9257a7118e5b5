/*
 * Turns an NPC's service flags into the menu's buttons and the talk screen's service links. It
 * also holds the inn's small rules: the rent, taking gold, the rested levels, the open-air restore
 * and the hour count of the rest. The menu list always starts with "Talk" and is cut at
 * kServicePlaces, and ServiceFlagsOverflow tells when that cut drops a flagged service.
 */
#include "screens/npc/NpcServiceRules.h"

#include "data/Npc.h"
#include "world/Player.h"

#include <algorithm>

namespace {

struct FlaggedService {
    u8 flag;
    ServiceButton button;
};

constexpr FlaggedService kMenuServices[] = {
    {kServiceBuySell, {kServicesBuySell, "Buy/sell"}}, {kServiceTraining, {kServicesTraining, "Training"}},
    {kServiceRepair, {kServicesRepair, "Repair"}},     {kServiceEnchant, {kServicesEnchant, "Enchant"}},
    {kServiceSleep, {kServicesSleep, "Sleep"}},        {kServiceCards, {kServicesCards, "Cards"}},
};

constexpr FlaggedService kTalkServices[] = {
    {kServiceBuySell, {kTalkBuySell, "Buy/sell"}}, {kServiceTraining, {kTalkTraining, "Training"}},
    {kServiceRepair, {kTalkRepair, "Repair"}},     {kServiceEnchant, {kTalkEnchant, "Enchant"}},
    {kServiceCards, {kTalkCards, "Cards"}},
};

// Counts "Talk" plus each flagged menu service with no cap, so flags for Buy/sell, Repair and
// Sleep give 4.
int CountMenuServices(u8 flags) {
    int count = 1;  // "Talk"
    for (const FlaggedService& s : kMenuServices) count += (flags & s.flag) ? 1 : 0;
    return count;
}

}  // namespace

std::vector<ServiceButton> GetServiceButtons(u8 serviceFlags) {
    std::vector<ServiceButton> buttons{{kServicesTalk, "Talk"}};
    // "Talk" takes the first place, so at most kServicePlaces - 1 flagged services follow in table
    // order and any later flagged one is dropped.
    for (const FlaggedService& s : kMenuServices)
        if ((serviceFlags & s.flag) && static_cast<int>(buttons.size()) < kServicePlaces)
            buttons.push_back(s.button);
    return buttons;
}

bool ServiceFlagsOverflow(u8 serviceFlags) { return CountMenuServices(serviceFlags) > kServicePlaces; }

std::vector<ServiceButton> GetTalkServiceLinks(u8 serviceFlags, bool hasTalkProfile) {
    std::vector<ServiceButton> links;
    // With a talk profile the list stays empty; Sleep never appears here, as kTalkServices has no
    // entry for it.
    if (hasTalkProfile) return links;
    for (const FlaggedService& s : kTalkServices)
        if (serviceFlags & s.flag) links.push_back(s.button);
    return links;
}

u32 GetInnRent(u32 priceLevel, const INpcCustomer& customer) {
    // Price level 3 gives a base rent of 15 before the customer's price adjustment.
    return customer.AdjustPrice(5 * priceLevel, true);
}

bool TakeGold(INpcCustomer& customer, u32 amount) {
    const u32 gold = customer.GetGold();
    if (gold < amount) return false;
    // What remains after paying is also held to kGoldLimit.
    customer.SetGold(std::min(gold - amount, kGoldLimit));
    return true;
}

bool ApplyInnRest(INpcCustomer& customer) {
    const i32 hp = RestedLevel(customer.GetMaxHitPoints());
    if (customer.GetHitPoints() < hp) customer.SetHitPoints(hp);
    const i32 mana = RestedLevel(customer.GetMaxMana());
    if (customer.GetMana() < mana) customer.SetMana(mana);
    // True only when poison was cured, so the caller can report it.
    if (!customer.IsPoisoned()) return false;
    customer.CurePoison();
    return true;
}

i32 RestoreInOpen(i32 value, i32 maximum, bool rained) {
    if (value >= maximum) return value;
    // Rain restores half the gap: value 20 of maximum 50 gives 20 + 15 = 35; without rain the
    // value goes straight to the maximum.
    return rained ? value + (maximum - value) / 2 : maximum;
}

bool CRestCounter::Tick(u32 now) {
    // Advances at most one hour per 1000 ticks and stops at kLastHour.
    if (hour_ >= kLastHour || !IntervalPassed(now, lastStep_, 1000)) return false;
    ++hour_;
    lastStep_ = now;
    return true;
}
