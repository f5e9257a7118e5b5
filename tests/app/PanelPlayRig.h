// The new game of PlayRig with the handles of the panel screen and the game view's HUD that tests
// of the panels, the crafts and the services use: the portrait's tap, the inventory grid's cells, items
// given and found, the enchanter's selection, the book, the potion button and a bag dropped at the
// player's feet.
#pragma once

#include <cstdlib>
#include <initializer_list>

#include "app/Game.h"
#include "data/ItemBag.h"
#include "data/ItemType.h"
#include "data/MapSection.h"
#include "data/Spells.h"
#include "data/WorldLists.h"
#include "screens/npc/EnchantSelectDialog.h"
#include "screens/npc/PotionDialog.h"
#include "screens/npc/ServicesScreen.h"
#include "screens/panels/PanelScreen.h"
#include "screens/panels/SpellBookDialog.h"
#include "app/GameViewDialogs.h"
#include "tests/app/PlayRig.h"
#include "world/GameScreen.h"

namespace testing_support {

constexpr u16 kHudGroup = 43;
constexpr u32 kPortrait = 36;
constexpr u32 kPotionButton = 546;

struct PanelPlayRig : testing_support::PlayRig {
    CPanelScreen* Panel() const { return Game()->GetPanelScreen(); }
    CPlayer& Player() const { return Game()->GetPlayer(); }
    const CItemType* Type(const char* id) const { return Game()->worldLists->items.FindItemType(id); }
    CItemInstance* Give(const char* id, int count = 1) {
        const CItemType* type = Type(id);
        return type ? Player().AddItemCopies(count, *type) : nullptr;
    }
    bool TapElement(u16 group, u32 element) {
        const bool ok = TapLayoutElement(group, element);
        Tick(30);
        return ok;
    }
    bool OpenFromPortrait() {
        if (!TapElement(kHudGroup, kPortrait)) return false;
        Tick(30);
        return Current() == Panel();
    }
    // A tap in the lowest tenth of the 3D view, where the bag lying in the player's cell is picked up.
    void TapLowInView() {
        const CWidget& v = View()->viewWidget;
        Tap(v.x + v.w / 2, v.y + v.h - v.h / 20);
        Tick(30);
        Tick(30);
    }
    void ClosePanel() {
        TapWidget(Panel()->closeButton);
        Tick(30);
    }
    // A cell of the inventory grid: its middle selects (or takes), its top-left corner is the wear mark.
    void TapCell(int index, bool corner = false) {
        const CItemList& list = Panel()->inventory.list;
        i32 cx = 0, cy = 0;
        ASSERT_TRUE(list.CellOf(index, cx, cy)) << "entry " << index << " is on the page shown";
        if (corner)
            Tap(cx + 3, cy + 3);
        else
            Tap(cx + list.cellWidth / 2, cy + list.cellHeight / 2);
        Tick(30);
    }
    int EntryOf(const CItemType* type) const {
        const auto& entries = Panel()->inventory.lists.GetEntries();
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].item && entries[i].item->type == type) return static_cast<int>(i);
        return -1;
    }
    bool Carries(const CItemInstance* item) const {
        for (const auto& owned : Player().items)
            if (owned.get() == item) return true;
        return false;
    }
    // Ysolde's enchanting service, the item chosen in its selection and Use tapped: the services
    // screen, or null (with the failure said) when a step does not come.
    CServicesScreen* ChooseAtEnchanter(const CItemInstance* item) {
        auto* services = dynamic_cast<CServicesScreen*>(TalkTo("Ysolde"));
        if (!services || !TapService(*services, kServicesEnchant)) {
            ADD_FAILURE() << "the enchanter's service does not open";
            return nullptr;
        }
        CEnchantSelectDialog& selection = services->enchanting.selection;
        int row = -1;
        for (int i = 0; services->modalChild == &selection && i < selection.items.GetCount(); ++i)
            if (selection.ItemOfRow(i) == item) row = i;
        if (row < 0) {
            ADD_FAILURE() << "the item is not offered";
            return nullptr;
        }
        selection.items.selection = row;
        TapWidget(selection.useButton);
        Tick(30);
        return services;
    }
    // Reads a book from the inventory page as the player does: selected, Use, the notice's Ok, the
    // reader closed.
    void ReadFromInventory(const CItemInstance& book) {
        CPanelScreen& panel = *Panel();
        panel.inventory.Refresh(false);
        TapCell(EntryOf(book.type));
        TapWidget(panel.inventory.useButton);
        Key(32);
        Tick(30);
        TapWidget(panel.reader.closeButton);
    }
    // The spell key opens the book; the spell's school page, its row chosen, the key again casts it.
    // False when the book does not offer it.
    bool CastFromBook(const CSpell& spell) {
        Key('C');
        Tick(30);
        CSpellBookDialog& book = Game()->GetViewDialogs().spellBook;
        if (View()->modalChild != &book) return false;
        book.OnCommand(CSpellBookDialog::kFirstTab + static_cast<u32>(spell.school) - 1);
        for (i32 i = 0; i < book.entries.GetCount(); ++i) {
            book.entries.selection = i;
            if (book.GetSelectedSpell() == &spell) {
                Key('C');
                Tick(30);
                return true;
            }
        }
        return false;
    }
    // The spell key opens the book; its page of magic items, the item's row chosen, the key again uses
    // it, and the view idle after. False when the book does not offer it.
    bool CastFromBook(const CItemInstance& item) {
        Key('C');
        Tick(30);
        CSpellBookDialog& book = Game()->GetViewDialogs().spellBook;
        if (View()->modalChild != &book) return false;
        book.OnCommand(CSpellBookDialog::kFirstTab + 6);
        for (i32 i = 0; i < book.entries.GetCount(); ++i) {
            book.entries.selection = i;
            if (book.GetSelectedItem() == &item) {
                Key('C');
                for (int t = 0; t < 100 && View()->IsBusy(); ++t) Tick(30);
                return true;
            }
        }
        return false;
    }
    // The Ok of every message the view shows, then the view idle.
    void CloseMessages() {
        for (int i = 0; i < 10; ++i) {
            SettleView();
            if (View()->screenMode != CGameScreen::kModeMessage) break;
            Key(32);
            Tick(30);
        }
        SettleView();
    }
    // The view's potion button, the potion of that type chosen in its list and drunk; false when the
    // list does not offer it.
    bool DrinkFromView(const CItemType* type) {
        if (!TapElement(kHudGroup, kPotionButton)) return false;
        Tick(30);
        auto* potions = dynamic_cast<CPotionDialog*>(View()->modalChild);
        if (!potions) return false;
        // A row's key is the potion's place among the carried items.
        for (i32 i = 0; i < potions->potions.GetCount(); ++i) {
            const int index = std::atoi(potions->potions.GetItem(i)->key.GetText());
            if (index >= 0 && index < static_cast<int>(Player().items.size()) &&
                Player().items[static_cast<size_t>(index)]->type == type) {
                potions->potions.selection = i;
                TapWidget(potions->drinkButton);
                return View()->modalChild == nullptr;
            }
        }
        return false;
    }
    // Ticks until a dialog shows over the view or the view is idle without one.
    CForm* TickUntilDialog() {
        for (int i = 0; i < 120 && !View()->modalChild; ++i) Tick(30);
        Tick(30);  // a dialog takes taps from the tick after the one it opened in
        return View()->modalChild;
    }
    // A bag on the ground of the player's cell holding the items, as a fallen creature leaves one.
    CItemBag* DropBagHere(std::initializer_list<const char*> ids) {
        CGameScreen* view = View();
        CMapSection* at = nullptr;
        i32 sx = 0, sy = 0;
        if (!view->window.WindowToSectionCell(view->playerX, view->playerY, at, sx, sy) || !at) return nullptr;
        CItemBag* bag = at->bags.CreateBag(0);
        if (!bag) return nullptr;
        for (const char* id : ids)
            if (const CItemType* type = Type(id)) bag->AddItem(CreateItemInstance(*type, -1, Game()->random.get()));
        view->window.PutBagInCell(at, sx, sy, *bag);
        return bag;
    }
};

}  // namespace testing_support
