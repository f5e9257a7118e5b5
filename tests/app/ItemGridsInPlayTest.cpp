// The item grids of the wide layout as a player opens them: the inventory's pack and the merchant's
// shop show as many cells across and down as the wide layout gives them, every cell whole inside the
// grid, and no empty band of grid beyond the last row or column.
#include <gtest/gtest.h>

#include "app/Game.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/npc/ShopScreen.h"
#include "tests/app/PanelPlayRig.h"
#include "ui/ItemList.h"

namespace {

using testing_support::PanelPlayRig;

// The grid's cells against the widget's rectangle: they fit it, and what is left over is less than
// a cell and its separator, across and down.
void ExpectGridFills(const char* what, i32 columns, i32 rows, i32 cellWidth, i32 cellHeight, i32 gap,
                     const CWidget& widget) {
    SCOPED_TRACE(what);
    const i32 gridWidth = columns * cellWidth + (columns - 1) * gap;
    const i32 gridHeight = rows * cellHeight + (rows - 1) * gap;
    EXPECT_LE(gridWidth, widget.w);
    EXPECT_LE(gridHeight, widget.h);
    EXPECT_LT(widget.w - gridWidth, cellWidth + gap) << "an empty band right of the last column";
    EXPECT_LT(widget.h - gridHeight, cellHeight + gap) << "an empty band below the last row";
}

TEST(ItemGridsInPlay, ThePackAndTheShopShowTheWideLayoutsGrids) {
    PanelPlayRig rig;
    ASSERT_TRUE(rig.StartInTown());
    ASSERT_EQ(rig.Game()->GetLayoutMode(), 15u);

    // The pack: 7 x 8 cells of 64 x 60, set apart by the list frame's pieces.
    ASSERT_TRUE(rig.OpenFromPortrait());
    const CItemList& pack = rig.Panel()->inventory.list;
    EXPECT_EQ(pack.columns, 7);
    EXPECT_EQ(pack.rows, 8);
    EXPECT_EQ(pack.cellWidth, 64);
    EXPECT_EQ(pack.cellHeight, 60);
    ExpectGridFills("the pack", pack.columns, pack.rows, pack.cellWidth, pack.cellHeight, pack.separatorWidth, pack);
    rig.ClosePanel();

    // The merchant's goods: 8 x 7 entries of 64 x 73.
    auto* services = dynamic_cast<CServicesScreen*>(rig.TalkTo("Hesper"));
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(rig.TapService(*services, kServicesBuySell));
    rig.Tick(30);
    auto* shop = dynamic_cast<CShopScreen*>(rig.Current());
    ASSERT_NE(shop, nullptr);
    const CShopItemGrid& goods = shop->grid;
    EXPECT_EQ(goods.columns, 8);
    EXPECT_EQ(goods.rows, 7);
    EXPECT_EQ(goods.entryWidth, 64);
    EXPECT_EQ(goods.entryHeight, 73);
    ExpectGridFills("the shop", goods.columns, goods.rows, goods.entryWidth, goods.entryHeight, 0, goods);
}

}  // namespace
