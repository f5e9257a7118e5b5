#include "tools/content/world/AdditionalWorld.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/content/Canvas.h"
#include "tools/content/PictureEncoder.h"
#include "tools/content/world/GameWorlds.h"
#include "tools/content/world/Scenery.h"
#include "tools/content/world/Sections.h"
#include "tools/scriptasm/ScriptAssembler.h"

namespace world {

// Named, not anonymous: the tests compile the builder's sources into one unit.
namespace ember_caves {

using namespace parts;

// The caves' own 'C' table after the floor and the wall that the shared cell pieces name: the
// chest in the wall, the sign and the boat at the landing.
inline constexpr uint16_t kChest = 3, kSign = 4, kBoat = 5, kAltar = 6;

// Placement ids.
enum : uint8_t { kArrival = 1, kBoatId, kSignId, kChestId, kAltarId };

// Dark rock; the wall's has glowing seams, as if a fire burned behind it.
Canvas EmberRock(Rgba base, uint32_t seed, bool seams) {
    Canvas c(256, 128, base);
    c.Grain(0, 0, 256, 128, 0.16f, seed);
    if (!seams) return c;
    uint32_t s = seed;
    auto next = [&s](uint32_t n) {
        s = s * 1103515245u + 12345u;
        return (s >> 16) % n;
    };
    for (int i = 0; i < 7; ++i) {
        // One draw per statement: the argument order of a call is the compiler's choice.
        const float x = static_cast<float>(next(256));
        const float y = static_cast<float>(next(128));
        const float dx = static_cast<float>(next(60)) - 30.0f;
        const float dy = static_cast<float>(next(40)) - 20.0f;
        c.Line({x, y}, {x + dx, y + dy}, 2.0f, Shade(Rgb(0xE06020), 0.8f));
        c.Line({x, y}, {x + dx, y + dy}, 0.8f, Rgb(0xFFB040));
    }
    return c;
}

// The altar at the head of the hall: a slab of black stone on a block of the same, rough as the
// caves' rock, with a hollow in its top where a heap of embers glows; the glow lights the slab's
// edge and the rock above it a little.
Canvas EmberAltar() {
    constexpr int kW = 200, kH = 150;
    Canvas c(kW, kH, Rgba{0, 0, 0, 0});
    const Rgba stone = Rgb(0x26221F), slab = Rgb(0x302B27);
    c.Fill(26, 70, 148, 80, stone);
    c.Grain(26, 70, 148, 80, 0.22f, 331);
    c.Fill(10, 52, 180, 20, slab);
    c.Grain(10, 52, 180, 20, 0.18f, 332);
    c.Fill(10, 70, 180, 3, Shade(stone, 0.6f));  // the slab's shadow on the block
    for (int x = 40; x < 170; x += 34) c.Fill(x, 74, 2, 76, Shade(stone, 0.7f));  // joints
    // The hollow, and the heap of embers in it, glowing brighter towards its middle.
    c.Polygon({{52, 52}, {148, 52}, {136, 60}, {64, 60}}, Rgb(0x120D0A));
    for (int i = 0; i < 14; ++i) {
        const float x = 62.0f + static_cast<float>((i * 37) % 76);
        const float y = 46.0f + static_cast<float>((i * 13) % 9);
        c.Disc(x, y, 6.0f - static_cast<float>(i % 3), Rgb(0xC84818));
    }
    for (int i = 0; i < 10; ++i) {
        const float x = 70.0f + static_cast<float>((i * 29) % 60);
        const float y = 44.0f + static_cast<float>((i * 7) % 8);
        c.Disc(x, y, 3.0f, Rgb(0xF08028));
    }
    for (int i = 0; i < 6; ++i) c.Disc(84.0f + static_cast<float>(i * 7), 46.0f + (i % 2), 1.6f, Rgb(0xFFC860));
    // Sparks rising from the heap.
    for (int i = 0; i < 8; ++i)
        c.Fill(66 + (i * 23) % 70, 12 + (i * 11) % 26, 2, 2, i % 2 ? Rgb(0xFFB040) : Rgb(0xE06020));
    // The glow on the slab's front edge under the hollow.
    for (int x = 56; x < 144; ++x) {
        const float t = 1.0f - std::abs(static_cast<float>(x) - 100.0f) / 44.0f;
        c.Fill(x, 62, 1, 6, Mix(slab, Rgb(0xA03A14), 0.55f * t));
    }
    return c;
}

std::vector<uint8_t> Compiled(const char* id, const char* source) {
    scriptasm::Options options;
    options.lineRecords = true;
    scriptasm::Result result = scriptasm::Assemble(source, options);
    if (!result.ok) throw std::runtime_error(std::string("script ") + id + ": " + result.error);
    return std::move(result.bytes);
}

struct Room {
    int x0, y0, x1, y1;
};

// A landing on the underground lake where the boat puts in, a passage north into the hall of the
// embers, and a side chamber west of the hall with an old chest.
Section Cave() {
    Section s = Underground("embr_cave", "Ember Caves", 0x3082, 60, 110);  // a dull red glow
    std::vector<CellSpec> cells(35 * 35, WallBlock());
    auto at = [&](int x, int y) -> CellSpec& { return cells[static_cast<size_t>(y * 35 + x)]; };
    const Room rooms[] = {{14, 26, 20, 31}, {17, 20, 17, 25}, {9, 9, 25, 19}, {5, 12, 8, 12}, {2, 8, 6, 15}};
    for (const Room& r : rooms)
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) at(x, y) = Floor();
    auto centre = [&](int x, int y, uint16_t object, uint8_t id) {
        CellSpec& c = at(x, y);
        c.centre = object;
        c.centrePicture = kTexWall;
        c.centreId = id;
    };
    centre(17, 29, kBoat, kBoatId);
    centre(12, 18, kSign, kSignId);
    // The old altar at the head of the hall, where the embers that keep the caves awake are fed.
    centre(17, 9, kAltar, kAltarId);
    // The chest stands against the side chamber's north wall, facing into the chamber.
    CellSpec& wall = at(4, 7);
    wall.side[2] = kChest;
    wall.sidePicture[2] = kTexWall;
    wall.sideId[2] = kChestId;

    const std::vector<PlacementSpec> placements = {
        // Where a voyage to these caves puts the player: the start entry that the worlds list offers.
        {0, "embr_STARTGAME", "", "", kArrival, 0, 17, 28, 0x01},
        {0, "embr_boat", "", "embr_boat", kBoatId, 0, 17, 29, 0x01},
        // What the sign says is its script's to show (a sign with a script shows no text of its own).
        {0, "embr_sign", "", "embr_sign", kSignId, 0, 12, 18, 0x01},
        {0, "embr_chest", "", "", kChestId, 1, 4, 7, 0x01},
        {0, "embr_altar", "A slab of black stone, warm to the touch; embers glow in a hollow on top.",
         "embr_altar", kAltarId, 0, 17, 9, 0x01},
    };
    // Two rats in the hall and a skeleton warrior at its far end, all hostile by their types.
    const std::vector<MonsterSpec> monsters = {
        {1, 1, 0x02, 0, 20, 15, 0}, {1, 2, 0x02, 0, 11, 11, 0}, {2, 3, 0x02, 0, 23, 10, 0}};
    const std::vector<BagSpec> bags = {
        // The old chest's hoard, with a ring of protection that no merchant of the vale sells.
        {1, 0, 255, 255,
         {"base_money_100", "base_money_100", "base_pstrengthsmall", "base_alc_powerberries",
          "base_ring_protection"}}};
    s.marksAt = [cells](const Content& c) { return MarkSides(c, cells, 35, 35); };
    s.recordsAt = [cells, monsters, placements, bags](uint8_t v) {
        return std::vector<std::vector<uint8_t>>{UndergroundCells(cells, v), {}, MonsterRecord(monsters, v),
                                                 PlacementRecord(placements, v), BagRecord(bags)};
    };
    return s;
}

}  // namespace ember_caves

Content AdditionalWorld() {
    using namespace ember_caves;
    Content c;
    c.dbName = kAdditionalWorldDatabase;
    c.type = "VnTW";
    c.shortName = kAdditionalWorldShortName;
    c.title = kAdditionalWorldTitle;
    c.stringC = kAdditionalWorldShortName;
    c.headerWord = 1;
    c.expansion = 1;  // offered beside the first expansion's start entries, at the lowest price

    // The caves' own rock: a sooty floor, seamed walls and a low black ceiling.
    const Canvas floor = EmberRock(Rgb(0x3A302C), 21, false);
    const Canvas wall = EmberRock(Rgb(0x4A3A32), 22, true);
    const Canvas ceiling = EmberRock(Rgb(0x201A18), 23, false);
    const struct {
        const char* texture;
        const char* picture;
        const Canvas& canvas;
    } rock[] = {{"embr_tex_floor", "embr_floorrock", floor},
                {"embr_tex_wall", "embr_wallrock", wall},
                {"embr_tex_ceiling", "embr_ceilingrock", ceiling}};
    for (const auto& r : rock) {
        c.pictures.push_back({r.picture, EncodePicture(r.canvas, Encoding::Palette)});
        c.seconds.push_back({r.texture, r.picture, 0, EncodePicture(r.canvas, Encoding::Palette)});
        c.tableF.push_back(r.texture);
    }

    MapObject ground;
    ground.typeCode = 1;
    ground.id = "embr_floor";
    ground.frames = {"embr_floorrock"};
    MapObject rockWall;
    rockWall.typeCode = 5;
    rockWall.id = "embr_wall";
    rockWall.frames = {"embr_wallrock"};
    // The old chest built into the chamber's wall: the vale's wall chest, standing on the floor.
    for (const ScenerySprite& h : PaintWallHangings(wall))
        if (h.name == "bres_wallchest") c.pictures.push_back({"embr_wallchest", EncodePicture(h.picture)});
    MapObject chest;
    chest.typeCode = 14;
    chest.id = "embr_chestobj";
    chest.frames = {"embr_wallchest"};
    // The sign and the boat look like what they are: the vale's signpost, blackened by the caves'
    // soot, and a rowing boat drawn up on the landing.
    Canvas sooty = SignpostPicture();
    for (int y = 0; y < sooty.Height(); ++y)
        for (int x = 0; x < sooty.Width(); ++x) {
            Rgba p = sooty.Get(x, y);
            if (p.a == 0) continue;
            const uint8_t a = p.a;
            p = Shade(Mix(p, Rgb(0x2A2420), 0.45f), 0.8f);
            p.a = a;
            sooty.Set(x, y, p);
        }
    c.pictures.push_back({"embr_signpost", EncodePicture(sooty)});
    c.pictures.push_back({"embr_boat", EncodePicture(RowingBoat())});
    MapObject sign;
    sign.typeCode = 19;
    sign.id = "embr_signobj";
    sign.frames = {"embr_signpost"};
    MapObject boat = sign;
    boat.id = "embr_boatobj";
    boat.frames = {"embr_boat"};
    // The altar works as a sign does (the use key runs its script) but looks like the altar its text
    // and the errand speak of: black stone with embers glowing on top.
    c.pictures.push_back({"embr_altarstone", EncodePicture(EmberAltar())});
    MapObject altar = sign;
    altar.id = "embr_altarobj";
    altar.frames = {"embr_altarstone"};
    c.mapObjects = {ground, rockWall, chest, sign, boat, altar};
    c.tableC = {"embr_floor", "embr_wall", "embr_chestobj", "embr_signobj", "embr_boatobj", "embr_altarobj"};
    if (c.tableC.size() != kAltar) throw std::logic_error("the caves' references moved");
    // The creatures are the vale's kinds: its rat and the caves' skeleton warrior (lighter than the
    // crypt's, for a character that may come here straight from creation).
    c.tableE = {"base_rat_small", "base_skeleton_cavewarrior"};
    c.globals = {"embr_embers_out"};
    c.quests = {
        {"embr_q_embers", "Embers in the Dark",
         "Something keeps the old fires of the Ember Caves burning. A warning scratched into the soot at "
         "the hall's entrance says to stop the draught under the altar at the head of the hall."}};
    c.scripts = {
        // What a new game runs when it begins in these caves.
        {"embr_STARTGAME", 5, ScriptCode({})},
        {"embr_sign", 5,
         Compiled(
             "embr_sign",
             "// The soot tells whoever reads it of the caves' trouble, and what to do about it.\n"
             "if (evtuse()) {\n"
             "    message(\"Scratched into the soot: \\\"The fire under the rock never sleeps. Neither do "
             "they.\\\" Someone has added: \\\"Stop the draught under the altar at the head of the "
             "hall.\\\"\");\n"
             "    if (!player.hasquest(\"embr_q_embers\")) player.addquest(\"embr_q_embers\");\n"
             "}\n")},
        // What the altar shows never changes (embers glowing on top), so what ends the errand lies out
        // of sight: the draught-hole beneath the embers, stopped with a stone.
        {"embr_altar", 5,
         Compiled(
             "embr_altar",
             "// Stopping the draught under the altar ends the caves' trouble, once, with gold and\n"
             "// experience.\n"
             "if (evtuse()) {\n"
             "    if (getglobal(\"embr_embers_out\") == 1) {\n"
             "        message(\"The embers on top glow on, but the hole beneath them stays stopped. Nothing "
             "feeds the seams in the walls now.\");\n"
             "    } else if (player.hasquest(\"embr_q_embers\")) {\n"
             "        setglobal(\"embr_embers_out\", 1);\n"
             "        message(\"You wedge a stone into the hole beneath the hollow and the hot draught "
             "stops. "
             "The embers on top glow on, but nothing feeds the seams in the walls now: the caves will "
             "cool.\");\n"
             "        player.solvequest(\"embr_q_embers\");\n"
             "        player.receivegold(120);\n"
             "        player.addxp(80);\n"
             "    } else message(\"An old altar of black stone, warm to the touch; embers glow in a hollow "
             "on top, and a hot draught breathes up through a hole beneath them. Whoever tends them, you "
             "have no cause yet to meddle.\");\n"
             "}\n")},
        {"embr_boat", 5,
         Compiled("embr_boat",
                  "// The boatman waits at the landing to row the player home to the vale.\n"
                  "if (evtuse()) player.movebyship(\"base_city1\", \"The boatman rows you back across the "
                  "still water to Vantrel Town.\");\n")},
    };
    c.sections = {Cave()};
    return c;
}

bool WriteAdditionalWorld(const std::string& folder, uint8_t version) {
    const Content c = AdditionalWorld();
    const std::string path = folder + "/" + c.dbName + ".pdb";
    if (WriteWorldDatabase(c, BuildWorld(c, version), path)) return true;
    std::fprintf(stderr, "vantrel_content: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace world
