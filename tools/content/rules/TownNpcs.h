// The town's people: a talker with news and a task, an innkeeper, a trainer, a smith and an enchanter,
// beside the merchant of the base rules. Each uses one path of the talk and services screens.
#pragma once

#include <string>
#include <vector>

#include "tools/content/rules/RuleRecords.h"

// Stored conditions on a quest (the answer words of the condition kinds 42 and 43): the player holds
// it; the player does not hold it; the player has not solved it (held or not); the player has solved
// it. A quest's topic carries the third, so that it is no longer offered once the quest is done.
ConditionDef QuestHeld(const std::string& questId);
ConditionDef QuestNotHeld(const std::string& questId);
ConditionDef QuestNotSolved(const std::string& questId);
ConditionDef QuestSolved(const std::string& questId);
// At least one of the item is in the player's pack (condition kind 18).
ConditionDef ItemCarried(const std::string& itemId);

// Appends the town's NPCs, and the elder who lives by the north road.
void AddTownNpcs(std::vector<NpcDef>& npcs);
// The script variables the town's talk keeps (which line of a topic comes next); the world declares
// them.
std::vector<std::string> TownTalkVariables();
// A topic's lines said one per asking, in turn, and from the first again after the last, their turn
// kept in one of those variables; the merchant's rumours keep theirs in this one.
std::vector<LineDef> LinesInTurn(const char* variable, std::vector<LineDef> lines);
inline constexpr const char* kMerchantRumoursTurn = "base_hesper_rumoursturn";

// One line per NPC whose service flags ask for more buttons than the services menu has places
// ("Talk" and five services before "Leave"); the menu would drop the last ones.
std::vector<std::string> NpcServiceWarnings(const std::vector<NpcDef>& npcs);
