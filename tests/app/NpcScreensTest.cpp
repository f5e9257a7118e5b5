// The town's people met in a new game as a user meets them: a talk from the game view opens the NPC's
// screen over it, its services open their dialogs or the shop (stocked from the merchant's bag on the
// map), and leaving gives the game view back. Taps on the screens' own widgets drive every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/Game.h"
#include "core/LayoutTable.h"
#include "core/RecordHolder.h"
#include "display/Video.h"
#include "data/Effect.h"
#include "data/ItemBag.h"
#include "data/ItemType.h"
#include "data/MapSection.h"
#include "data/Npc.h"
#include "data/World.h"
#include "data/WorldList.h"
#include "data/WorldLists.h"
#include "platform/Files.h"
#include "screens/frontend/MainMenuScreen.h"
#include "screens/npc/CraftRules.h"
#include "screens/npc/EnchantTypeEntryDialog.h"
#include "screens/npc/LockPickDialog.h"
#include "screens/npc/PotionDialog.h"
#include "screens/npc/RestDialog.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/ShopScreen.h"
#include "screens/npc/TalkScreen.h"
#include "script/ScriptContext.h"
#include "script/ScriptMessages.h"
#include "tests/app/MenuPlayRig.h"
#include "tests/app/NewGameRig.h"
#include "tests/app/PlayRig.h"
#include "tests/support/FrameRig.h"
#include "tests/support/Png.h"
#include "tests/support/SoundLog.h"
#include "tests/support/TextRoom.h"
#include "ui/Buttons.h"
#include "ui/Layout.h"
#include "ui/PictureWidgets.h"
#include "ui/ScreenIds.h"
#include "ui/WidgetGameData.h"
#include "ui/WidgetHelpers.h"
#include "world/GameScreen.h"

#include "tools/content/world/ProfileScenes.h"

namespace {

using testing_support::TownRig;

TEST(NpcScreensInGame, TheMerchantSellsFromTheStockInItsBagAndTheViewComesBack) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    game.player.gold = 5000;

    // The merchant trades: its menu opens, and the words name it, its creature and the town's bags.
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Hesper"));
    ASSERT_NE(services, nullptr);
    ASSERT_NE(services->GetNpc(), nullptr);
    EXPECT_STREQ(services->GetNpc()->GetName(), "Hesper");
    EXPECT_EQ(services->entryC, 4u);  // the merchant's creature id in the town piece
    EXPECT_EQ(game.GetSectionForEntry(services->entryD), view->section);
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_services_merchant", rig.Capture()));

    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    rig.Settle();
    auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->merchant, services->GetNpc());
    ASSERT_NE(shop->merchantBag, nullptr);
    const int stocked = shop->merchantBag->GetItemCount();
    ASSERT_GT(stocked, 0);
    for (int i = 0; i < stocked; ++i) {
        const u8 cls = shop->merchantBag->GetItem(i)->type->itemClass;
        EXPECT_TRUE(shop->merchant->classMask & CItemCatalogue::GetClassFlag(cls).bit)
            << "class " << int(cls) << " is not among the merchant's";
    }
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_shop_merchant", rig.Capture()));

    // Buy the first entry: the gold goes down by what the trade said, the item moves to the player.
    const size_t carried = game.player.items.size();
    ASSERT_TRUE(rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kBuy));
    EXPECT_EQ(game.player.items.size(), carried + 1);
    EXPECT_EQ(shop->merchantBag->GetItemCount(), stocked - 1);
    EXPECT_LT(game.player.gold, 5000u);
    EXPECT_GT(game.player.gold, 0u);

    // Leave the shop and the menu: the view is back, and a second visit keeps the stock made once.
    rig.Tick(30);
    ASSERT_TRUE(rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kLeave));
    EXPECT_EQ(rig.Current(), services);
    rig.Settle();
    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    rig.Settle();
    ASSERT_EQ(rig.Current(), shop);
    EXPECT_EQ(shop->merchantBag->GetItemCount(), stocked - 1);
    ASSERT_TRUE(rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kLeave));
    rig.Settle();
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), view);
}

namespace {

struct PicturePixel {
    int x, y;
    u16 colour;
};

// The pixels a picture draws on its own, drawn with its transparency over a colour it does not use.
std::vector<PicturePixel> PicturePixels(testing_support::FrameRig& rig, const CRecordHolder* picture) {
    constexpr u16 kUnused = 0xF81F;
    CVideo& video = *rig.Game()->video;
    video.FillRect(0, 0, 100, 100, kUnused);
    video.DrawPictureTransparent(picture, 0, 0);
    const testing_support::Rgb565Image drawn = rig.Capture();
    std::vector<PicturePixel> pixels;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            if (drawn.At(x, y) != kUnused) pixels.push_back({x, y, drawn.At(x, y)});
    return pixels;
}

// Whether the frame shows every pixel of the picture unchanged somewhere inside the rectangle.
bool ShowsWhole(const testing_support::Rgb565Image& frame, const std::vector<PicturePixel>& picture, int x,
                int y, int width, int height) {
    for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx) {
            bool all = true;
            for (const PicturePixel& p : picture) {
                const int px = x + dx + p.x, py = y + dy + p.y;
                if (dx + p.x >= width || dy + p.y >= height || frame.At(px, py) != p.colour) {
                    all = false;
                    break;
                }
            }
            if (all) return true;
        }
    return false;
}

}  // namespace

// The merchant's grid shows each single item's picture whole, with its price below it: neither the
// price nor the entry's frame covers the picture. A stack's count lies on no pixel of the frame.
TEST(NpcScreensInGame, TheShopGridShowsEachPictureWholeAndItsCountClearOfTheFrame) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    rig.Game()->player.gold = 5000;
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Hesper"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    rig.Settle();
    auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
    ASSERT_NE(shop, nullptr);
    const CShopItemGrid& grid = shop->grid;
    const auto& entries = shop->trade.GetEntries();
    ASSERT_LT(static_cast<int>(entries.size()), grid.PageSize()) << "an empty cell shows the bare frame";
    auto cellX = [&](size_t i) { return grid.x + static_cast<int>(i) % grid.columns * grid.entryWidth; };
    auto cellY = [&](size_t i) { return grid.y + static_cast<int>(i) / grid.columns * grid.entryHeight; };
    auto draw = [&] {
        shop->flags |= kFormRedrawAll;
        shop->Draw();
        return rig.Capture();
    };

    // A stack, selected, before and after it is bought down to one item: the pixels its count takes.
    size_t stack = entries.size();
    for (size_t i = 0; i < entries.size() && stack == entries.size(); ++i)
        if (entries[i].count > 1) stack = i;
    ASSERT_LT(stack, entries.size()) << "the merchant's stock holds a stack";
    shop->trade.Select(static_cast<int>(stack));
    const testing_support::Rgb565Image counted = draw();
    for (u16 n = entries[stack].count; n > 1; --n) shop->OnCommand(CShopScreen::kBuy);
    ASSERT_EQ(entries[stack].count, 1);
    shop->trade.Select(static_cast<int>(stack));
    const testing_support::Rgb565Image single = draw();

    // The frame: the pixels of an empty cell that are not the grid's ground, which shows in its
    // middle.
    const size_t empty = entries.size();
    const u16 ground = single.At(cellX(empty) + grid.entryWidth / 2, cellY(empty) + grid.entryHeight / 2);
    int countInk = 0, countOnFrame = 0;
    for (int y = 0; y < grid.entryHeight; ++y)
        for (int x = 0; x < grid.entryWidth; ++x) {
            if (counted.At(cellX(stack) + x, cellY(stack) + y) ==
                single.At(cellX(stack) + x, cellY(stack) + y))
                continue;
            ++countInk;
            if (single.At(cellX(empty) + x, cellY(empty) + y) != ground) ++countOnFrame;
        }
    EXPECT_GT(countInk, 0);
    EXPECT_EQ(countOnFrame, 0);

    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].count > 1) continue;
        const CItemType* type = entries[i].item->type;
        SCOPED_TRACE(type->name);
        const CRecordHolder* picture = WidgetGameData().FindPicture(type->texts[1]);
        ASSERT_NE(picture, nullptr);
        const std::vector<PicturePixel> pixels = PicturePixels(rig, picture);
        ASSERT_FALSE(pixels.empty());
        const testing_support::Rgb565Image frame = draw();
        EXPECT_TRUE(ShowsWhole(frame, pixels, cellX(i), cellY(i), grid.entryWidth, grid.entryHeight));
    }
}

TEST(NpcScreensInGame, TheSmithRepairsAndTheInnkeeperLetsARoom) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    game.player.gold = 1000;
    // A worn dagger.
    const CItemType* dirk = game.worldLists->items.FindItemType("base_weap_dirkcheap");
    ASSERT_NE(dirk, nullptr);
    CItemInstance* weapon = game.player.AddItemCopies(1, *dirk);
    ASSERT_NE(weapon, nullptr);
    weapon->count = static_cast<u16>(dirk->maxCondition / 2);

    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Corwen"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesRepair));
    rig.Settle();
    ASSERT_EQ(services->modalChild, &services->repairDialog);
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_smith_repair", rig.Capture()));
    CSmithRepairDialog& repair = services->repairDialog;
    ASSERT_FALSE(repair.items.empty());
    int row = -1;
    for (size_t i = 0; i < repair.items.size(); ++i)
        if (repair.items[i] == weapon) row = static_cast<int>(i);
    ASSERT_GE(row, 0);
    repair.list.selection = row;
    const u32 price = repair.PriceOf(*weapon);
    EXPECT_GT(price, 0u);
    rig.TapWidget(repair.actionButton);
    EXPECT_EQ(weapon->count, weapon->type->maxCondition);
    EXPECT_EQ(game.player.gold, 1000u - price);
    rig.CloseWith(*services, repair.cancelButton);

    // The smith trades too, from a bag of its own: the shop names the smith, not the NPC that comes
    // first in the world's list (the merchant).
    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    rig.Settle();
    auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->merchant, services->GetNpc());
    ASSERT_NE(shop->merchantBag, nullptr);
    EXPECT_EQ(shop->merchantBag->id, 2);
    ASSERT_TRUE(rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kLeave));
    rig.Settle();
    rig.TapWidget(services->leaveButton);
    ASSERT_EQ(rig.Current(), view);
    rig.Tick(30);

    // The inn: Sleep offers a room, Yes takes the rent and opens the rest dialog; eight hours pass.
    services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Maren"));
    ASSERT_NE(services, nullptr);
    const u32 gold = game.player.gold;
    const u32 clock = view->gameClock.Minutes();
    ASSERT_TRUE(rig.TapService(*services, kServicesSleep));
    rig.Settle();
    ASSERT_EQ(services->modalChild, &services->messageBar);
    services->OnCommand(CButtonBar::kYes);
    ASSERT_EQ(services->modalChild, &services->restDialog);
    EXPECT_LT(game.player.gold, gold);
    EXPECT_EQ(view->gameClock.Minutes(), clock + 8 * 60);
    rig.Settle();
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_inn_rest", rig.Capture()));

    // Eight hours of a second each; then the close button gives the menu back, the player rested.
    for (int hour = 1; hour < 8; ++hour) rig.Tick(1001);
    EXPECT_EQ(services->restDialog.GetHour(), 8u);
    EXPECT_NE(std::string(services->restDialog.GetWakeText()).find("serves delicious food"), std::string::npos);
    // Every line of it shows, down to the last ("(hp and sp are increased for a while).").
    rig.Settle();
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_inn_woken", rig.Capture()));
    EXPECT_EQ(game.player.hp, game.player.GetMaxHp() * 5 / 4);
    rig.CloseWith(*services, services->restDialog.closeButton);
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), view);
}

namespace {

// The eight fire pictures of the rest dialog, each as it shows when drawn whole at its own size.
struct FirePictures {
    int width = 0, height = 0;
    std::vector<std::vector<uint16_t>> frames;
    explicit FirePictures(testing_support::FrameRig& rig) {
        CGame& game = *rig.Game();
        for (u16 record = 3062; record < 3070; ++record) {
            CRecordHolder picture;
            if (!picture.Load(game.GetDataDb(), record)) return;
            PictureSizeOf(&picture, width, height);
            game.video->DrawPicture(&picture, 0, 0);
            frames.push_back(testing_support::Crop(rig.Capture(), 0, 0, width, height).pixels);
        }
    }
    // Which picture the frame shows at (x, y); -1 for none.
    int ShownAt(const testing_support::Rgb565Image& frame, int x, int y) const {
        const std::vector<uint16_t> shown = testing_support::Crop(frame, x, y, width, height).pixels;
        for (size_t k = 0; k < frames.size(); ++k)
            if (frames[k] == shown) return static_cast<int>(k);
        return -1;
    }
};

}  // namespace

// A night at the inn as the player sees and hears it: the fire burns in the dialog, its pictures in
// turn, and crackles in a loop while the hours pass; the close button silences every sample before
// the menu comes back.
TEST(NpcScreensInGame, TheRestFireBurnsAndCracklesUntilTheCloseButton) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    game.player.gold = 1000;
    const FirePictures fire(rig);
    ASSERT_EQ(fire.frames.size(), 8u);
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Maren"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesSleep));
    rig.Settle();
    testing_support::SoundLog sounds(game);
    services->OnCommand(CButtonBar::kYes);
    CRestDialog& rest = services->restDialog;
    ASSERT_EQ(services->modalChild, &rest);
    EXPECT_EQ(sounds.Starting("loop "), std::vector<std::string>{"loop bsnd_fire 6"});

    // The fire stands at its layout element and moves on a picture at a time.
    const u8* place = FindLayoutRect(&game, CRestDialog::kLayoutGroup, 1);
    ASSERT_NE(place, nullptr);
    const CLayoutElement e = ReadLayoutElement(place);
    const int fx = static_cast<int>(rest.x) + e.x, fy = static_cast<int>(rest.y) + e.y;
    rig.Tick(30);
    const int first = fire.ShownAt(rig.Capture(), fx, fy);
    EXPECT_GE(first, 0) << "the fire burns in the dialog";
    rig.Tick(210);
    EXPECT_EQ(fire.ShownAt(rig.Capture(), fx, fy), (first + 1) % 8);

    for (int hour = 1; hour < 8; ++hour) rig.Tick(1001);
    ASSERT_EQ(rest.GetHour(), 8u);
    rig.Tick(30);
    sounds.Clear();
    rig.CloseWith(*services, rest.closeButton);
    ASSERT_GE(sounds.lines.size(), 2u);
    EXPECT_EQ(sounds.lines[0], "stop samples");
    EXPECT_EQ(sounds.lines[1], "play confirm 10");
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), rig.View());
}

// A trader's menu is his place: its scene moves at the menu's picture place and its own music plays;
// the view's music gives way to it and comes back when the player leaves. Every townsman with a
// service has one, the trainer on the square and the card player at the inn as much as the others.
TEST(NpcScreensInGame, EveryTradersMenuShowsItsSceneAndPlaysItsMusic) {
    struct Trader {
        const char* npc;
        const char* music;
    };
    const Trader traders[] = {
        {"Maren", "bmus_inn"},   {"Fenn", "bmus_inn"},  {"Corwen", "bmus_town"},
        {"Hesper", "bmus_town"}, {"Aldo", "bmus_town"}, {"Ysolde", "bmus_main"},
    };
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    const CNpcList& npcs = game.worldLists->npcs;
    for (int i = 0; i < npcs.Count(); ++i) {
        const CNpc* npc = npcs.At(i);
        if (npc->GetServiceFlags() == 0) continue;
        const bool listed = std::any_of(std::begin(traders), std::end(traders), [&](const Trader& t) {
            return std::strcmp(t.npc, npc->GetName()) == 0;
        });
        EXPECT_TRUE(listed) << npc->GetName() << " has services but no place here";
    }
    const u8* place = FindLayoutRect(&game, CServicesScreen::kLayoutGroup, 295);
    ASSERT_NE(place, nullptr);
    const CLayoutElement e = ReadLayoutElement(place);

    for (const Trader& trader : traders) {
        SCOPED_TRACE(trader.npc);
        testing_support::SoundLog sounds(game);
        auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo(trader.npc));
        ASSERT_NE(services, nullptr);
        EXPECT_EQ(sounds.Starting("music "), std::vector<std::string>{std::string("music ") + trader.music});

        const CAnimation* scene = nullptr;
        for (int i = 0; i < services->widgets.GetCount(); ++i)
            if (auto* a = dynamic_cast<const CAnimation*>(services->widgets.At<CWidget>(i));
                a && a->IsShown())
                scene = a;
        EXPECT_NE(scene, nullptr) << "the profile's scene";
        if (scene) {
            EXPECT_EQ(scene->x, e.x);
            EXPECT_EQ(scene->y, e.y);
            EXPECT_NE(scene->basePicture, nullptr);
        }
        // The scene moves: its place shows something else a moment later, and nothing black.
        auto sceneNow = [&] { return testing_support::Crop(rig.Capture(), e.x, e.y, e.w, e.h).pixels; };
        rig.Tick(30);
        const std::vector<uint16_t> before = sceneNow();
        EXPECT_LT(std::count(before.begin(), before.end(), 0), static_cast<long>(before.size() / 4));
        bool moved = false;
        for (int i = 0; i < 20 && !moved; ++i) {
            rig.Tick(30);
            moved = sceneNow() != before;
        }
        EXPECT_TRUE(moved) << "the scene stands still";

        rig.TapWidget(services->leaveButton);
        ASSERT_EQ(rig.Current(), view);
        EXPECT_EQ(view->screenMusic, nullptr) << "the view chooses its music again";
        rig.Tick(30);
    }
}

// A trader's scene changes only where its painting moves, and shows it in one set of colours: the
// pictures of its moving part, drawn over the still in turn, show every texel that the painter gave no
// motion as the still does, so no rectangle flickers round the fire, the bag or the candle; and a
// colour painted in the part shows as it does in the still around it, so no seam marks the part's edges.
TEST(NpcScreensInGame, ATradersSceneChangesOnlyWhereItsPaintingMovesInOneSetOfColours) {
    std::map<std::string, Canvas> painted;
    for (auto& scene : world::PaintProfileScenes())
        for (auto& [name, picture] : scene) painted.emplace(name, std::move(picture));
    const std::vector<world::TalkProfile> profiles = world::TownTalkProfiles();
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    const u8* place = FindLayoutRect(&game, CServicesScreen::kLayoutGroup, 295);
    ASSERT_NE(place, nullptr);
    const CLayoutElement e = ReadLayoutElement(place);
    for (const char* trader : {"Maren", "Fenn", "Corwen", "Hesper", "Aldo", "Ysolde"}) {
        SCOPED_TRACE(trader);
        const CNpc* npc = game.worldLists->npcs.FindById(trader);
        ASSERT_NE(npc, nullptr);
        ASSERT_NE(npc->GetTalkProfileId(), nullptr);
        const auto profile = std::find_if(profiles.begin(), profiles.end(), [&](const world::TalkProfile& p) {
            return p.id == npc->GetTalkProfileId();
        });
        ASSERT_NE(profile, profiles.end());
        ASSERT_GE(profile->pictures.size(), 3u) << "a still and at least two pictures of its moving part";
        // The texels of the menu's picture place that every picture of the moving part paints alike.
        std::vector<char> still(static_cast<size_t>(e.w) * e.h, 1);
        const Canvas& first = painted.at(profile->pictures[1].picture);
        const int px = profile->pictures[1].values[0], py = profile->pictures[1].values[1];
        for (size_t k = 2; k < profile->pictures.size(); ++k) {
            const Canvas& piece = painted.at(profile->pictures[k].picture);
            ASSERT_EQ(profile->pictures[k].values[0], px);
            ASSERT_EQ(profile->pictures[k].values[1], py);
            ASSERT_EQ(piece.Width(), first.Width());
            for (int y = 0; y < piece.Height(); ++y)
                for (int x = 0; x < piece.Width(); ++x) {
                    const Rgba a = piece.Get(x, y), b = first.Get(x, y);
                    if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a)
                        still[static_cast<size_t>(py + y) * e.w + px + x] = 0;
                }
        }
        auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo(trader));
        ASSERT_NE(services, nullptr);
        std::vector<std::vector<uint16_t>> shown;
        for (int i = 0; i < 40; ++i) {
            rig.Tick(30);
            std::vector<uint16_t> now = testing_support::Crop(rig.Capture(), e.x, e.y, e.w, e.h).pixels;
            if (std::find(shown.begin(), shown.end(), now) == shown.end()) shown.push_back(std::move(now));
        }
        EXPECT_GE(shown.size(), 2u) << "the scene moves";
        // Each colour painted where nothing moves shows as one colour, in the part and around it.
        const Canvas& whole = painted.at(profile->pictures[0].picture);
        ASSERT_EQ(whole.Width(), e.w);
        ASSERT_EQ(whole.Height(), e.h);
        std::map<uint32_t, uint16_t> shownAs;
        int twoWays = 0;
        std::string firstTwoWays;
        for (int y = 0; y < e.h; ++y)
            for (int x = 0; x < e.w; ++x) {
                const size_t i = static_cast<size_t>(y) * e.w + x;
                if (!still[i]) continue;
                const bool inPart = x >= px && x < px + first.Width() && y >= py && y < py + first.Height();
                const Rgba c = inPart ? first.Get(x - px, y - py) : whole.Get(x, y);
                const uint32_t colour = (static_cast<uint32_t>(c.r) << 16) | (c.g << 8) | c.b;
                const auto [at, added] = shownAs.emplace(colour, shown[0][i]);
                if (!added && at->second != shown[0][i] && twoWays++ == 0)
                    firstTwoWays = std::to_string(x) + "," + std::to_string(y);
            }
        EXPECT_EQ(twoWays, 0) << "texels whose painted colour shows otherwise elsewhere in the scene, the first at "
                              << firstTwoWays;
        for (size_t k = 1; k < shown.size(); ++k) {
            int flickering = 0, firstX = -1, firstY = -1;
            for (size_t i = 0; i < still.size(); ++i)
                if (still[i] && shown[k][i] != shown[0][i] && flickering++ == 0) {
                    firstX = static_cast<int>(i % e.w);
                    firstY = static_cast<int>(i / e.w);
                }
            EXPECT_EQ(flickering, 0) << "texels painted still that change, the first at " << firstX << ","
                                     << firstY << " (the moving part at " << px << "," << py << ")";
        }
        rig.TapWidget(services->leaveButton);
        ASSERT_EQ(rig.Current(), rig.View());
    }
}

// A trader without a scene of its own still brings quiet: the view's music stops when the menu comes,
// and none other starts. Every trader of the town has a scene, so the trainer is made one without.
TEST(NpcScreensInGame, AServicesMenuStopsTheViewsMusic) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    const CSurroundings& heard = rig.View()->surroundings;
    ASSERT_FALSE(heard.currentMusic.empty()) << "the view has chosen its music";
    CNpc* trainer = rig.Game()->worldLists->npcs.FindById("Aldo");
    ASSERT_NE(trainer, nullptr);
    trainer->texts[1] = nullptr;
    testing_support::SoundLog sounds(*rig.Game());
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Aldo"));
    ASSERT_NE(services, nullptr);
    ASSERT_EQ(services->GetProfile(), nullptr);
    EXPECT_TRUE(heard.currentMusic.empty()) << heard.currentMusic;
    EXPECT_TRUE(sounds.Starting("music ").empty());
}

// The inn's door in the gallery: the player goes in by it, and whichever of the inn's screens he leaves
// last closes it behind him, once; a visit that did not come through the door ends with the interface's
// sound.
TEST(NpcScreensInGame, TheDoorThePlayerCameInByClosesBehindHim) {
    testing_support::PlayRig rig;
    ASSERT_TRUE(rig.Start());
    CGame& game = *rig.Game();
    const CPlacement* door = rig.Placement("base_gallery11");
    ASSERT_NE(door, nullptr);
    ASSERT_STREQ(door->text, "Maren");
    const struct {
        const char* what;
        bool throughDoor;
        bool talkFirst;
        int doorCloses, confirms;
    } visits[] = {
        {"in by the door, out of the menu", true, false, 1, 0},
        {"in by the door, a talk, out of the menu", true, true, 1, 1},
        {"a talk event, out of the menu", false, false, 0, 1},
    };
    for (const auto& visit : visits) {
        SCOPED_TRACE(visit.what);
        testing_support::SoundLog sounds(game);
        CServicesScreen* services = nullptr;
        if (visit.throughDoor) {
            // The kitchen door hangs on the east face of its wall.
            rig.PlaceAt(door->x + 1, door->y, testing_support::kWest);
            rig.Use();
            for (int i = 0; i < 3; ++i) rig.Tick(30);
            services = dynamic_cast<CServicesScreen*>(rig.Current());
            ASSERT_NE(services, nullptr);
            EXPECT_TRUE(sounds.Has("play bsnd_cdooropen 10"));
        } else {
            services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Maren"));
            ASSERT_NE(services, nullptr);
        }
        if (visit.talkFirst) {
            rig.Tick(30);
            rig.TapWidget(services->menuButtons[0]);  // "Talk"
            for (int i = 0; i < 3; ++i) rig.Tick(30);
            auto* talk = dynamic_cast<CTalkScreen*>(rig.Current());
            ASSERT_NE(talk, nullptr);
            rig.TapWidget(talk->exitLink);
            rig.Tick(30);
            ASSERT_EQ(rig.Current(), services);
        }
        rig.Tick(30);
        rig.TapWidget(services->leaveButton);
        rig.Tick(30);
        ASSERT_EQ(rig.Current(), rig.View());
        EXPECT_EQ(sounds.Count("play bsnd_cdoorclose 10"), visit.doorCloses);
        EXPECT_EQ(sounds.Count("play confirm 10"), visit.confirms);
        rig.SettleView();
    }
}

// The innkeeper keeps her inn open day and night: the kitchen door into it lets the player in at any
// hour, as she does when met in the inn's room.
TEST(NpcScreensInGame, TheInnsDoorOpensOnItsKeeperAtAnyHourAsSheDoesInPerson) {
    testing_support::PlayRig rig;
    ASSERT_TRUE(rig.Start());
    const CPlacement* door = rig.Placement("base_gallery11");
    ASSERT_NE(door, nullptr);
    ASSERT_STREQ(door->text, "Maren");
    const struct {
        const char* when;
        u32 minutes;
    } hours[] = {{"2:40 pm", 14 * 60 + 40}, {"11:30 pm", 23 * 60 + 30}, {"5:59 am", 24 * 60 + 5 * 60 + 59},
                 {"6:00 am", 24 * 60 + 6 * 60}};
    for (const auto& hour : hours) {
        for (const bool throughDoor : {true, false}) {
            SCOPED_TRACE(std::string(hour.when) + (throughDoor ? ", the door" : ", in person"));
            rig.View()->gameClock.minutes = hour.minutes;
            CScreen* shown = nullptr;
            if (throughDoor) {
                rig.PlaceAt(door->x + 1, door->y, testing_support::kWest);
                rig.Use();
                for (int i = 0; i < 3; ++i) rig.Tick(30);
                shown = rig.Current();
            } else {
                shown = rig.TalkTo("Maren");
            }
            auto* services = dynamic_cast<CServicesScreen*>(shown);
            ASSERT_NE(services, nullptr) << (rig.View()->screenMode == CGameScreen::kModeMessage
                                                 ? rig.View()->messageText.GetText()
                                                 : "no message");
            rig.Tick(30);
            rig.TapWidget(services->leaveButton);
            rig.Tick(30);
            ASSERT_EQ(rig.Current(), rig.View());
            rig.SettleView();
        }
    }
}

// The trainer has a service and so its menu; its talk shows the service again as a link.
TEST(NpcScreensInGame, TheTrainerTeachesFromItsMenuAndFromItsTalk) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    game.player.gold = 1000;
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Aldo"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesTraining));
    rig.Settle();
    ASSERT_EQ(services->modalChild, &services->trainingDialog);
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_training", rig.Capture()));
    CTrainingDialog& training = services->trainingDialog;
    const u32 skill = training.skill;
    ASSERT_TRUE(skill >= 1 && skill <= 20);
    const u16 before = game.player.skills[skill];
    const u32 price = training.price;
    ASSERT_GT(price, 0u);
    rig.TapWidget(training.trainButton);
    EXPECT_EQ(game.player.skills[skill], before + 1);
    EXPECT_EQ(game.player.gold, 1000u - price);
    rig.CloseWith(*services, training.cancelButton);

    // His menu is where he teaches: his talk, with a profile behind it, offers no lesson.
    ASSERT_TRUE(rig.TapService(*services, kServicesTalk));
    rig.Settle();
    auto* talk = dynamic_cast<CTalkScreen*>(rig.Current());
    ASSERT_NE(talk, nullptr);
    const std::vector<std::string> links = talk->ShownLinks();
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(std::count(links.begin(), links.end(), "Training"), 0);
    EXPECT_EQ(links.back(), "Back");
    rig.TapWidget(talk->exitLink);
    rig.Settle();
    rig.TapWidget(services->leaveButton);
    rig.Settle();
    ASSERT_EQ(rig.Current(), rig.View());

    // A trainer without a scene of his own teaches from his talk as well, where the service stands
    // as a link.
    CNpc* trainer = game.worldLists->npcs.FindById("Aldo");
    ASSERT_NE(trainer, nullptr);
    trainer->texts[1] = nullptr;
    services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Aldo"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesTalk));
    rig.Settle();
    talk = dynamic_cast<CTalkScreen*>(rig.Current());
    ASSERT_NE(talk, nullptr);
    ASSERT_TRUE(rig.TapTalkLink(*talk, kTalkTraining));
    rig.Settle();
    ASSERT_EQ(talk->modalChild, &talk->trainingDialog);
    const u32 gold = game.player.gold;
    rig.TapWidget(talk->trainingDialog.trainButton);
    EXPECT_EQ(game.player.skills[skill], before + 2);
    EXPECT_LT(game.player.gold, gold);
    rig.CloseWith(*talk, talk->trainingDialog.cancelButton);
    rig.TapWidget(talk->exitLink);
    EXPECT_EQ(rig.Current(), services);
    rig.Settle();
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), rig.View());
}

// The shepherd has no services: the talk screen opens at once with its portrait and greeting.
TEST(NpcScreensInGame, TheShepherdTalksOfTheWolves) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    auto* talk = dynamic_cast<CTalkScreen*>(rig.TalkTo("Tamsin"));
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_talk_shepherd", rig.Capture()));

    // A message of a script run in the talk (a dialogue line's) joins the speech.
    CScriptContext* context = rig.Game()->GetScriptContext();
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(context->GetRouting(), kRouteTalk);
    ShowGameMessage(*context, "A dog barks somewhere.", 0);
    std::string speech;
    for (const CTextViewLineArray* lines : {&talk->speechView.rows, &talk->speechView.pending})
        for (u32 i = 0; i < lines->Count(); ++i) speech += std::string(lines->At(i).text.GetText()) + " ";
    EXPECT_NE(speech.find("A dog barks"), std::string::npos) << speech;

    // The wolves: the shepherd asks, the answers stand under her words; one answer and the talk goes on.
    bool tapped = false;
    for (const auto& link : talk->links)
        if (std::strcmp(link->text.GetText(), "The wolves") == 0) {
            rig.TapWidget(*link);
            tapped = true;
            break;
        }
    ASSERT_TRUE(tapped);
    rig.Settle();
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_talk_wolves", rig.Capture()));
    EXPECT_EQ(talk->ShownAnswers(), (std::vector<std::string>{"I will clear the den.", "Not today."}));
    ASSERT_TRUE(rig.TapTalkLink(*talk, kTalkAnswerBase));
    rig.Settle();
    EXPECT_TRUE(talk->ShownAnswers().empty());
    EXPECT_EQ(talk->ShownLinks().back(), "Goodbye");
    rig.TapWidget(talk->exitLink);

    EXPECT_EQ(rig.Current(), rig.View());
}

// The rest command of the game view: its prompt, then the same rest dialog in the open, over the view.
TEST(NpcScreensInGame, TheRestCommandSleepsInTheOpen) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    game.player.hp = 1;
    // Without a meal for the night the rest is refused; bread and water make one.
    auto meals = [&] {
        int n = 0;
        for (const auto& item : game.player.items) n += item->type && item->type->itemClass == 14;
        return n;
    };
    for (size_t i = game.player.items.size(); i-- > 0;)
        if (game.player.items[i]->type && game.player.items[i]->type->itemClass == 14)
            game.player.RemoveItem(game.player.items[i].get());
    ASSERT_EQ(meals(), 0);
    ASSERT_TRUE(rig.TapLayoutElement(43, 547));  // the rest button
    rig.Settle();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeMessage);
    rig.Key(32);
    rig.Settle();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeNormal);
    for (const char* id : {"base_food_bread", "base_drink_water"}) {
        const CItemType* type = game.worldLists->items.FindItemType(id);
        ASSERT_NE(type, nullptr) << id;
        ASSERT_NE(game.player.AddItemCopies(1, *type), nullptr);
    }
    const u32 clock = view->gameClock.Minutes();
    ASSERT_TRUE(rig.TapLayoutElement(43, 547));
    rig.Settle();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeRestPrompt);
    rig.Key(32);  // Yes: the space bar is "use" (return hits, in the wide layouts)
    ASSERT_EQ(view->screenMode, CGameScreen::kModeRest);
    auto* rest = dynamic_cast<CRestDialog*>(view->modalChild);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(view->gameClock.Minutes(), clock + 8 * 60);
    EXPECT_EQ(meals(), 0) << "the bread and the water were the meal";
    if (view->weather.Intensity() == 0) {
        EXPECT_EQ(game.player.hp, game.player.GetMaxHp());
    } else {
        EXPECT_GT(game.player.hp, 1);  // in the rain: half of what was lacking
    }
    rig.Tick(30);
    EXPECT_TRUE(testing_support::MatchesGolden("app_gameview_rest", rig.Capture()));
    for (int hour = 1; hour < 8; ++hour) rig.Tick(1001);
    EXPECT_EQ(rest->GetHour(), 8u);
    EXPECT_NE(std::string(rest->GetWakeText()).find("You eat and drink"), std::string::npos);
    rig.Tick(30);
    rig.TapWidget(rest->closeButton);
    EXPECT_EQ(view->modalChild, nullptr);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal);
}

namespace {

// Hesper's shop, opened from her services menu as a player opens it; null when it does not come.
CShopScreen* OpenHespersShop(TownRig& rig, CServicesScreen*& services) {
    services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Hesper"));
    if (!services || !rig.TapService(*services, kServicesBuySell)) return nullptr;
    rig.Settle();
    return dynamic_cast<CShopScreen*>(rig.Current());
}

// The first entry of the shop's list whose item is of the class and subclass; -1 for none.
int FirstEntryOf(const CShopScreen& shop, u8 itemClass, u8 subclass) {
    const auto& entries = shop.trade.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].item->type->itemClass == itemClass && entries[i].item->type->subclass == subclass)
            return static_cast<int>(i);
    return -1;
}

// The shop left by its Leave and the services menu by its own: true when the view is back.
bool LeaveShopAndServices(TownRig& rig, CServicesScreen& services) {
    if (!rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kLeave)) return false;
    rig.Settle();
    rig.TapWidget(services.leaveButton);
    rig.Settle();
    return rig.Current() == rig.View();
}

// An entry of the first page bought as a player buys it: a tap on its cell selects it, Buy buys it.
void BuyEntry(TownRig& rig, CShopScreen& shop, int entry) {
    const CShopItemGrid& grid = shop.grid;
    ASSERT_LT(entry, grid.PageSize()) << "on the first page";
    rig.Tap(grid.x + entry % grid.columns * grid.entryWidth + grid.entryWidth / 2,
            grid.y + entry / grid.columns * grid.entryHeight + grid.entryHeight / 2);
    rig.Tick(30);
    ASSERT_EQ(shop.trade.GetSelection(), entry);
    ASSERT_TRUE(rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kBuy));
    rig.Tick(30);
}

}  // namespace

// A rest in the open wants a meal, and the start kit's one water goes on the first night: the merchant
// on the square sells food and drink beside her arms and armour, so that nights outside go on.
TEST(NpcScreensInGame, TheMerchantSellsTheMealARestInTheOpenWants) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    CPlayer& player = game.player;
    player.gold = 200;
    for (size_t i = player.items.size(); i-- > 0;)
        if (player.items[i]->type && player.items[i]->type->itemClass == 14)
            player.RemoveItem(player.items[i].get());

    CServicesScreen* services = nullptr;
    CShopScreen* shop = OpenHespersShop(rig, services);
    ASSERT_NE(shop, nullptr);
    const int food = FirstEntryOf(*shop, 14, 1), drink = FirstEntryOf(*shop, 14, 2);
    ASSERT_GE(food, 0) << "no food in the stock";
    ASSERT_GE(drink, 0) << "no drink in the stock";
    // A meal for the night, for a few coins.
    for (int entry : {drink, food}) {
        BuyEntry(rig, *shop, entry);
        if (HasFatalFailure()) return;
    }
    EXPECT_LT(player.gold, 200u);
    EXPECT_GE(player.gold, 150u);
    ASSERT_TRUE(LeaveShopAndServices(rig, *services));

    // The rest button offers the night, and the night eats the meal.
    ASSERT_TRUE(rig.TapLayoutElement(43, 547));
    rig.Settle();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeRestPrompt);
    rig.Key(32);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeRest);
    for (const auto& item : player.items) EXPECT_NE(item->type->itemClass, 14) << "the meal was left uneaten";
}

// The rats' fever is cured by a potion the merchant sells: bought and drunk by the potion button, it
// takes the fever and its lost endurance away, for the price the shop asked. Beside a healing potion
// it is not the row the potion list opens on, so a quick drink to heal does not spend it.
TEST(NpcScreensInGame, TheMerchantSellsTheCureForTheRatsFever) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    CPlayer& player = game.player;
    player.gold = 200;
    const CItemType* healing = game.GetWorldLists()->items.FindItemType("base_phealsmall");
    ASSERT_NE(healing, nullptr);
    ASSERT_NE(player.AddItemCopies(1, *healing), nullptr);
    const int endurance = player.GetAttribute(3);
    player.InfectDisease("base_disease_ratfever");
    ASSERT_TRUE(player.IsDiseased("base_disease_ratfever"));
    ASSERT_LT(player.GetAttribute(3), endurance);
    rig.Settle();
    ASSERT_EQ(view->screenMode, CGameScreen::kModeMessage) << "the word of the infection";
    view->OnCommand(CButtonBar::kOk);
    rig.Settle();

    CServicesScreen* services = nullptr;
    CShopScreen* shop = OpenHespersShop(rig, services);
    ASSERT_NE(shop, nullptr);
    int cure = -1;
    const auto& entries = shop->trade.GetEntries();
    for (size_t i = 0; i < entries.size() && cure < 0; ++i) {
        const CEffectList* effects = entries[i].item->type->effects;
        for (int e = 0; effects && e < effects->Count(); ++e)
            if (effects->At(e)->kind == 14 && std::strcmp(effects->At(e)->id, "base_disease_ratfever") == 0)
                cure = static_cast<int>(i);
    }
    ASSERT_GE(cure, 0) << "nothing in the stock cures the fever";
    const u32 price = entries[static_cast<size_t>(cure)].price;
    const CItemType* potion = entries[static_cast<size_t>(cure)].item->type;
    BuyEntry(rig, *shop, cure);
    if (HasFatalFailure()) return;
    EXPECT_EQ(player.gold, 200u - price);
    ASSERT_TRUE(LeaveShopAndServices(rig, *services));

    rig.TapWidget(view->potionButton);
    rig.Settle();
    auto* potions = dynamic_cast<CPotionDialog*>(view->modalChild);
    ASSERT_NE(potions, nullptr);
    // A row's key is the potion's place among the carried items.
    auto rowType = [&](i32 row) -> const CItemType* {
        const int index = row >= 0 ? std::atoi(potions->potions.GetItem(row)->key.GetText()) : -1;
        return index >= 0 && index < static_cast<int>(player.items.size())
                   ? player.items[static_cast<size_t>(index)]->type
                   : nullptr;
    };
    EXPECT_EQ(rowType(potions->potions.selection), healing) << "the list opens on the cure";
    int row = -1;
    for (i32 i = 0; i < potions->potions.GetCount(); ++i)
        if (rowType(i) == potion) row = i;
    ASSERT_GE(row, 0) << "the cure is not among the potions offered";
    potions->potions.selection = row;
    rig.TapWidget(potions->drinkButton);
    rig.Settle();
    EXPECT_FALSE(player.IsDiseased(""));
    EXPECT_EQ(player.GetAttribute(3), endurance);
}

// Whatever the merchant says of a purchase or a sale is seen to its last word before the box gives
// way to the description again: "You have purchased a potion of Cure Disease for 34 gold." takes a
// page more than the box, and its "gold." was never shown unless the player paged down in time.
TEST(NpcScreensInGame, TheShopsMessagesAreSeenToTheirLastWord) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Game()->player;
    player.gold = 9999;
    CServicesScreen* services = nullptr;
    CShopScreen* shop = OpenHespersShop(rig, services);
    ASSERT_NE(shop, nullptr);
    // The pages of the box while a message stands in it, joined as they were shown.
    auto seen = [&]() {
        std::string text;
        u32 last = ~0u;
        for (int ms = 0; ms < 20000 && shop->messageActive; ms += 50) {
            if (shop->description.currentPage != last) {
                last = shop->description.currentPage;
                text += std::string(shop->description.pages.GetText(last)) + "\r";
            }
            rig.Tick(50);
        }
        return text;
    };
    const size_t stock = std::min<size_t>(shop->trade.GetEntries().size(), shop->grid.PageSize());
    ASSERT_GT(stock, 4u);
    size_t longer = 0;
    for (size_t n = 0; n < stock; ++n) {
        // The stock shrinks as it sells: the last entry of the first page, bought one after another.
        const int entry = static_cast<int>(std::min<size_t>(n, shop->trade.GetEntries().size() - 1));
        const std::string name = shop->trade.GetEntries()[static_cast<size_t>(entry)].item->type->GetName();
        BuyEntry(rig, *shop, entry);
        if (HasFatalFailure()) return;
        if (shop->description.GetPageCount() > 1) ++longer;
        const std::string text = seen();
        SCOPED_TRACE(name + ": " + text);
        EXPECT_NE(text.find("You have"), std::string::npos) << "the message was shown";
        EXPECT_NE(text.find("gold."), std::string::npos) << "its last word was seen";
    }
    EXPECT_GT(longer, 0u) << "no message took more than the box";

    // An item chosen while a message stands shows its description, which stays on its first page
    // until the player pages it, and pages by the box's arrows.
    player.gold = 9999;
    const auto& entries = shop->trade.GetEntries();
    int paged = -1;
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(shop->grid.PageSize()) && paged < 0;
         ++i) {
        shop->trade.Select(static_cast<int>(i));
        shop->ShowDescription();
        if (shop->description.GetPageCount() > 1) paged = static_cast<int>(i);
    }
    ASSERT_GE(paged, 0) << "no description of the first page takes more than the box";
    BuyEntry(rig, *shop, paged == 0 ? 1 : 0);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(shop->messageActive);
    const CShopItemGrid& grid = shop->grid;
    rig.Tap(grid.x + paged % grid.columns * grid.entryWidth + grid.entryWidth / 2,
            grid.y + paged / grid.columns * grid.entryHeight + grid.entryHeight / 2);
    rig.Tick(30);
    ASSERT_EQ(shop->trade.GetSelection(), paged);
    u32 furthest = 0;
    for (int ms = 0; ms < 10000; ms += 50) {
        rig.Tick(50);
        furthest = std::max(furthest, shop->description.currentPage);
    }
    EXPECT_EQ(furthest, 0u) << "the description turned its pages by itself";
    ASSERT_TRUE(rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kLineDown));
    rig.Tick(30);
    EXPECT_EQ(shop->description.currentPage, 1u);
    ASSERT_TRUE(rig.TapLayoutElement(CShopScreen::kLayoutGroup, CShopScreen::kLineUp));
    rig.Tick(30);
    EXPECT_EQ(shop->description.currentPage, 0u) << "the arrow did not page back";
}

// A bow's arrows are spent as they fly: beside the quivers a bowman finds in the cellar and the
// crypt, the merchant sells more, so that a character of a shooting class keeps its weapon.
TEST(NpcScreensInGame, TheMerchantSellsQuiversForTheBow) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Game()->player;
    player.gold = 500;
    auto quivers = [&] {
        int n = 0;
        for (const auto& item : player.items)
            n += item->type && item->type->itemClass == 1 && item->type->subclass == 11;
        return n;
    };
    const int carried = quivers();
    CServicesScreen* services = nullptr;
    CShopScreen* shop = OpenHespersShop(rig, services);
    ASSERT_NE(shop, nullptr);
    const int quiver = FirstEntryOf(*shop, 1, 11);
    ASSERT_GE(quiver, 0) << "no quiver in the stock";
    EXPECT_GT(shop->trade.GetEntries()[static_cast<size_t>(quiver)].item->count, 0)
        << "the quiver holds arrows";
    BuyEntry(rig, *shop, quiver);
    if (HasFatalFailure()) return;
    EXPECT_EQ(quivers(), carried + 1);
    EXPECT_LT(player.gold, 500u);
}

// A locked door's Pick: the lock-picking dialog over the view, on the door's lock word. A good hand
// opens a light lock; a trapped lock that holds springs the trap at its strength.
TEST(NpcScreensInGame, ALockIsPickedFromTheGameView) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    const CItemType* pickType = game.worldLists->items.FindItemType("base_key_lockpickbeginner");
    ASSERT_NE(pickType, nullptr);
    ASSERT_NE(game.player.AddItemCopies(1, *pickType), nullptr);
    game.player.skills[craft::kLockpickSkill] = 100;

    u16 lock = 1u << 6;  // level 1, no trap
    view->PickLock(lock);
    ASSERT_EQ(view->screenMode, CGameScreen::kModeLockPick);
    auto* dialog = dynamic_cast<CLockPickDialog*>(view->modalChild);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->PickCount(), 1);
    // The pick shows in its slot although no other screen has shown it yet (as after loading a game).
    ASSERT_NE(dialog->pickPicture.picture, nullptr);
    EXPECT_TRUE(dialog->pickPicture.picture->IsLoaded());
    rig.Settle();
    EXPECT_TRUE(testing_support::MatchesGolden("app_gameview_lockpick", rig.Capture()));
    rig.TapWidget(dialog->pickButton);
    EXPECT_EQ(lock & 0x3C0u, 0u);
    EXPECT_EQ(view->modalChild, nullptr);
    EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal);

    // A lock beyond any hand (level 15) with a trap of 3: the attempt fails and the trap fires.
    u16 sprung = 0;
    view->springTrap = [&](u16 word) { sprung = word; };
    game.player.skills[craft::kLockpickSkill] = 1;
    u16 trapped = static_cast<u16>((15u << 6) | (3u << 10));
    rig.Tick(30);
    view->PickLock(trapped);
    ASSERT_EQ(view->screenMode, CGameScreen::kModeLockPick);
    rig.Settle();
    rig.TapWidget(static_cast<CLockPickDialog*>(view->modalChild)->pickButton);
    EXPECT_EQ(sprung, trapped);
    EXPECT_EQ(trapped & 0x3C0u, 15u << 6);
    EXPECT_EQ(view->modalChild, nullptr);
}

// Escape in the lock-picking dialog is its Cancel: the dialog goes, the lock stays as it was, and
// neither the main menu nor anything else opens behind it. The key comes as the window's key press.
TEST(NpcScreensInGame, EscapeClosesTheLockPickingDialogAsCancelDoes) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    const CItemType* pickType = game.worldLists->items.FindItemType("base_key_lockpickbeginner");
    ASSERT_NE(pickType, nullptr);
    CItemInstance* pick = game.player.AddItemCopies(1, *pickType);
    ASSERT_NE(pick, nullptr);
    const u16 condition = pick->count;
    const struct {
        const char* what;
        bool withPick;
    } cases[] = {{"with a pick to try", true}, {"with no usable pick", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.withPick) game.player.RemoveItem(pick);
        u16 lock = static_cast<u16>((3u << 6) | (2u << 10));  // level 3, trapped
        const u16 before = lock;
        view->PickLock(lock);
        ASSERT_EQ(view->screenMode, CGameScreen::kModeLockPick);
        auto* dialog = dynamic_cast<CLockPickDialog*>(view->modalChild);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->PickCount(), c.withPick ? 1 : 0);
        rig.Settle();
        rig.window->PushKeyDown(27);
        rig.Drain();
        rig.Tick(30);
        EXPECT_EQ(view->modalChild, nullptr);
        EXPECT_EQ(view->screenMode, CGameScreen::kModeNormal);
        EXPECT_EQ(rig.Current(), view) << "Escape closed the dialog only";
        EXPECT_EQ(lock, before);
        if (c.withPick) {
            EXPECT_EQ(pick->count, condition) << "no attempt was made";
        }
        rig.Settle();
    }
}

// A failed attempt on an untrapped lock: "Failed" stays on the screen for the second the player has
// to read it, whatever the view does behind the dialog meanwhile, then the chance shows again.
TEST(NpcScreensInGame, AFailedPickShowsFailedForASecond) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    const CItemType* pickType = game.worldLists->items.FindItemType("base_key_lockpickbeginner");
    ASSERT_NE(pickType, nullptr);
    ASSERT_NE(game.player.AddItemCopies(1, *pickType), nullptr);
    game.player.skills[craft::kLockpickSkill] = 1;
    u16 lock = 15u << 6;  // beyond any hand, no trap: every attempt fails
    view->PickLock(lock);
    auto* dialog = dynamic_cast<CLockPickDialog*>(view->modalChild);
    ASSERT_NE(dialog, nullptr);
    rig.Settle();
    const CTextLabel& label = dialog->result;
    auto labelPixels = [&] {
        const testing_support::Rgb565Image frame = rig.Capture();
        return testing_support::Crop(frame, label.x, label.y, static_cast<int>(label.w), static_cast<int>(label.h))
            .pixels;
    };
    const std::vector<uint16_t> chance = labelPixels();
    rig.TapWidget(dialog->pickButton);
    rig.Tick(30);
    ASSERT_EQ(view->modalChild, dialog);
    EXPECT_STREQ(label.text.GetText(), "Failed");
    const std::vector<uint16_t> failed = labelPixels();
    EXPECT_NE(failed, chance) << "the label shows the failure";
    for (u32 shown = 60; shown < 960; shown += 30) {
        rig.Tick(30);
        ASSERT_STREQ(label.text.GetText(), "Failed") << "after " << shown << " ms";
        ASSERT_EQ(labelPixels(), failed) << "after " << shown << " ms";
    }
    for (int i = 0; i < 4; ++i) rig.Tick(30);
    EXPECT_EQ(labelPixels(), chance) << "the chance again after the second";
}

// The same failure as a player clicks it in the window: the press and the release come as window
// events, the button held for a tenth of a second while the frame's timer runs (and repeats the
// pen over the view), and every frame the window shows is read. From the frame after the release
// on, "Failed" stands alone in its place, drawn over nothing of the chance it replaced, for the
// whole second; then the chance alone again.
TEST(NpcScreensInGame, AFailedPickClickedInTheWindowShowsOnlyFailedInEveryFrameForASecond) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    CGameScreen* view = rig.View();
    const CItemType* pickType = game.worldLists->items.FindItemType("base_key_lockpickbeginner");
    ASSERT_NE(pickType, nullptr);
    ASSERT_NE(game.player.AddItemCopies(1, *pickType), nullptr);
    game.player.skills[craft::kLockpickSkill] = 1;
    u16 lock = 15u << 6;  // beyond any hand, no trap: every attempt fails
    view->PickLock(lock);
    auto* dialog = dynamic_cast<CLockPickDialog*>(view->modalChild);
    ASSERT_NE(dialog, nullptr);
    rig.Settle();
    const CTextLabel& label = dialog->result;
    auto shownLabel = [&] {
        plat::ClientImage shown;
        EXPECT_TRUE(rig.window->ReadClientImage(shown));
        testing_support::Rgb565Image frame{shown.width, shown.height, shown.pixels};
        return testing_support::Crop(frame, label.x, label.y, static_cast<int>(label.w), static_cast<int>(label.h))
            .pixels;
    };
    // The chance as it shows, and "Failed" as a whole redraw of the dialog shows it.
    const std::vector<uint16_t> chance = shownLabel();
    const std::string chanceText = label.text.GetText();
    dialog->result.SetText("Failed");
    dialog->flags |= kFormRedrawAll;
    rig.Tick(30);
    const std::vector<uint16_t> failedAlone = shownLabel();
    dialog->result.SetText(chanceText.c_str());
    dialog->flags |= kFormRedrawAll;
    rig.Tick(30);
    ASSERT_TRUE(shownLabel() == chance);
    ASSERT_TRUE(failedAlone != chance);

    const i32 px = dialog->pickButton.x + static_cast<i32>(dialog->pickButton.w) / 2;
    const i32 py = dialog->pickButton.y + static_cast<i32>(dialog->pickButton.h) / 2;
    auto run = [&](u32 ms) {
        for (u32 t = 0; t < ms; t += 10) {
            rig.env.clock.Advance(10);
            rig.Drain();
        }
    };
    rig.window->SetKeyDown(plat::vk::LButton, true);
    rig.window->PushMouse(plat::EventType::LButtonDown, px, py);
    rig.Drain();
    run(100);
    ASSERT_EQ(std::string(label.text.GetText()), chanceText) << "the press alone tries nothing";
    rig.window->SetKeyDown(plat::vk::LButton, false);
    rig.window->PushMouse(plat::EventType::LButtonUp, px, py);
    rig.Drain();
    ASSERT_STREQ(label.text.GetText(), "Failed");
    EXPECT_TRUE(shownLabel() == failedAlone) << "the frame of the release";
    for (u32 shown = 10; shown < 960; shown += 10) {
        run(10);
        ASSERT_TRUE(shownLabel() == failedAlone) << "after " << shown << " ms";
    }
    run(100);
    EXPECT_TRUE(shownLabel() == chance) << "the chance again after the second";
    EXPECT_EQ(view->modalChild, dialog);
}

// The enchanter's service: the selection of the player's enchantable items over its menu.
TEST(NpcScreensInGame, TheEnchanterOffersTheItemsToEnchant) {
    TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CGame& game = *rig.Game();
    const CItemCatalogue& catalogue = game.worldLists->items;
    const CItemType* plain = nullptr;
    for (int i = 0; i < catalogue.GetItemTypeCount() && !plain; ++i) {
        const CItemType* t = catalogue.GetItemType(i);
        if (t && t->itemClass >= 1 && t->itemClass <= 4 && t->enchantCapacity > 0 && !t->effects) plain = t;
    }
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(game.player.AddItemCopies(1, *plain), nullptr);

    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Ysolde"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesEnchant));
    rig.Settle();
    CEnchantSelectDialog& selection = services->enchanting.selection;
    ASSERT_EQ(services->modalChild, &selection);
    EXPECT_GT(selection.items.GetCount(), 0);
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_enchant_select", rig.Capture()));

    // The first item into the enchanting screen; one entry of the first type; OK pays and enchants.
    selection.items.selection = 0;
    CItemInstance* item = selection.ItemOfRow(0);
    ASSERT_NE(item, nullptr);
    rig.TapWidget(selection.useButton);
    rig.Settle();
    CEnchantDialog& enchanting = selection.enchanting;
    ASSERT_EQ(selection.modalChild, &enchanting);
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_enchanting", rig.Capture()));
    rig.TapWidget(enchanting.addButton);
    rig.Settle();
    CEnchantTypeEntryDialog& entry = services->enchanting.entries.typeEntry;
    ASSERT_EQ(enchanting.modalChild, &entry);
    ASSERT_GT(entry.types.GetCount(), 0);
    // "Fortify skill" and its first skill: a kind that needs a datum stores nothing without one.
    rig.Tap(entry.types.x + entry.types.w / 2, entry.types.y + entry.types.rowHeight / 2);
    rig.Settle();
    rig.Tap(entry.data.x + entry.data.w / 2, entry.data.y + entry.data.rowHeight / 2);
    rig.Settle();
    EXPECT_TRUE(testing_support::MatchesGolden("app_npc_enchant_entry", rig.Capture()));
    rig.TapWidget(entry.okButton);
    rig.Settle();
    ASSERT_EQ(enchanting.modalChild, nullptr);
    ASSERT_EQ(enchanting.Count(), 1);
    const u32 gold = game.player.gold = 100000;
    const u32 price = static_cast<u32>(enchanting.Totals().price);
    rig.TapWidget(enchanting.okButton);
    rig.Settle();
    ASSERT_NE(item->effects, nullptr);
    EXPECT_EQ(item->effects->Count(), 1);
    EXPECT_GT(price, 0u);
    EXPECT_EQ(game.player.gold, gold - price);
    // The success message; its Ok gives the selection back.
    ASSERT_EQ(enchanting.modalChild, &enchanting.messageBar);
    rig.Key(32);
    rig.Settle();
    EXPECT_EQ(selection.modalChild, nullptr);
    rig.TapWidget(selection.closeButton);
    EXPECT_EQ(services->modalChild, nullptr);
    rig.Settle();
    rig.TapWidget(services->leaveButton);
    EXPECT_EQ(rig.Current(), rig.View());
}

}  // namespace

// The inn's rest leaves hit points and spell points a quarter above their maxima "for a while": a game
// saved then, and loaded, gives them back as they were, not cut to the maxima.
TEST(NpcScreensInGame, TheInnsRestOutlastsASaveAndALoad) {
    testing_support::MenuPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    rig.Game()->saveGames.folder = rig.env.dir.Path();
    CPlayer& player = rig.Game()->player;
    player.gold = 500;
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Maren"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesSleep));
    rig.Tick(30);
    rig.Tick(30);
    ASSERT_EQ(services->modalChild, &services->messageBar);
    services->OnCommand(CButtonBar::kYes);
    ASSERT_EQ(services->modalChild, &services->restDialog);
    for (int hour = 0; hour < 8; ++hour) rig.Tick(1001);
    rig.TapWidget(services->restDialog.closeButton);
    rig.Tick(30);
    rig.TapWidget(services->leaveButton);
    rig.Tick(30);
    ASSERT_EQ(rig.Current(), rig.View());
    const u16 hp = player.hp, mana = player.mana;
    ASSERT_EQ(hp, player.GetMaxHp() * 5 / 4);
    ASSERT_EQ(mana, player.GetMaxMana() * 5 / 4);
    ASSERT_GT(hp, player.GetMaxHp());

    ASSERT_EQ(rig.SaveFromMenu(1), "Game saved.");
    ASSERT_EQ(rig.LoadFromMenu(1), "");
    EXPECT_EQ(player.hp, hp);
    EXPECT_EQ(player.mana, mana);
}

// A night paid for is a night slept, however the game ends during it: the window closed while the
// hours are counted keeps in its automatic save the rent taken, the eight hours gone and the rest
// they bought.
TEST(NpcScreensInGame, ANightAtTheInnIsKeptWhenTheWindowClosesDuringIt) {
    u32 gold = 0, clock = 0;
    i32 maxHp = 0, maxMana = 0;
    std::string folder;
    testing_support::TownRig rig;
    ASSERT_TRUE(rig.StartInTown());
    CPlayer& player = rig.Game()->player;
    player.gold = 500;
    player.hp = 3;
    player.mana = 0;
    maxHp = player.GetMaxHp();
    maxMana = player.GetMaxMana();
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Maren"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesSleep));
    rig.Settle();
    ASSERT_EQ(services->modalChild, &services->messageBar);
    const u32 clockBefore = rig.View()->gameClock.Minutes();
    services->OnCommand(CButtonBar::kYes);
    ASSERT_EQ(services->modalChild, &services->restDialog);
    rig.Tick(1001);
    ASSERT_LT(services->restDialog.GetHour(), 8u) << "the hours are still counted";
    gold = player.gold;
    clock = rig.View()->gameClock.Minutes();
    ASSERT_LT(gold, 500u);
    ASSERT_EQ(clock, clockBefore + 8 * 60);
    folder = rig.env.dir.Path();
    rig.Stop();

    testing_support::FrameRig next;
    plat::SetUserDataFolder(folder);
    ASSERT_TRUE(next.StartOnBuiltDatabase());
    next.Key(27);
    auto* menu = dynamic_cast<CMainMenuScreen*>(next.Current());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->pendingPrompt, kPromptLoadAutoSave);
    next.Command(CButtonBar::kYes);
    ASSERT_EQ(next.Current(), next.Game()->GetGameScreen()) << next.Game()->saveGames.LastError();
    const CPlayer& loaded = next.Game()->player;
    EXPECT_EQ(loaded.gold, gold);
    EXPECT_EQ(next.Game()->GetGameScreen()->gameClock.Minutes(), clock);
    EXPECT_EQ(loaded.hp, maxHp * 5 / 4) << "the rest paid for was not had";
    EXPECT_EQ(loaded.mana, maxMana * 5 / 4);
}
