// The talk profiles of the town's traders and the scenes their services menus show: the inn's hearth,
// the smith's forge, the enchanter's table, the merchant's stall, the trainer's yard and the card
// player's table. Each scene is a still picture the
// size of the menu's picture place (element 295 of the services menu) and a few small pictures of its
// moving part, drawn over it in turn; each profile names its scene's pictures and the music the menu
// plays.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/content/Canvas.h"
#include "tools/content/world/WorldWriter.h"

namespace world {

// The menu's picture place in the default layout; a scene of exactly that size is drawn texel for
// texel, and so are the pieces over it at their offsets.
inline constexpr int kProfileSceneWidth = 244, kProfileSceneHeight = 200;

// The profiles, by the ids the town's NPC records name.
std::vector<TalkProfile> TownTalkProfiles();
// Every picture the profiles name, by name, as painted: one list a scene, its still first and then
// the pieces of its moving part. A scene's pictures are to be stored on one set of colours.
std::vector<std::vector<std::pair<std::string, Canvas>>> PaintProfileScenes();

}  // namespace world
