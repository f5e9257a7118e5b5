/*
 * Builds and drives the spell-book form. ShowPage removes every widget and places it again at the
 * view's corner, refills the list for the page in mode, keeps the list selection where it can, and
 * writes the page's message. Tabs and the turn keys change mode and rebuild through ShowPage,
 * while the page buttons only scroll the list. Cast and close are handed to the parent. The
 * selection getters turn the chosen entry's key text back into a spell, through the rules, or into
 * a carried item, through the player. mode and the selection survive between openings and are
 * reset only by StartOver and by page changes.
 */
#include "screens/panels/SpellBookDialog.h"

#include "core/Str.h"
#include "data/RuleContext.h"
#include "data/Spells.h"
#include "display/FontSet.h"
#include "screens/npc/CraftWidgets.h"
#include "screens/npc/ListPaging.h"
#include "screens/panels/GameViewDialogHost.h"
#include "screens/panels/SpellBookRules.h"
#include "screens/panels/ViewDialogPlacing.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/PictureSets.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetHost.h"
#include "world/Player.h"

namespace {

// Element ids within kLayoutGroup for the frame and the message label.
constexpr u32 kFrameElement = 207, kMessageElement = 220;
constexpr u32 kInk = 0x00141E;
constexpr u32 kLeather = 0x6496C8;
constexpr u32 kParchment = 0x94D6E7;
constexpr int kUndeadRace = 1;
// Key codes handled by OnKey; all other keys go to CForm.
constexpr u32 kTurnLeft = 1004, kTurnRight = 1006, kAttack = 3000, kSpellBookKey = 3001, kCancelKey = 3007;
constexpr const char* kPageSound = "bsnd_bookpage";
constexpr const char* kCloseSound = "bsnd_bookclose";

}  // namespace

// Attaching resets the page but not the selection, which StartOver also clears.
void CSpellBookDialog::Attach(CWidgetHost* widgetHost) {
    CForm::Attach(widgetHost);
    mode = 1;
}

void CSpellBookDialog::StartOver() {
    mode = 1;
    entries.selection = -1;
    entries.topRow = 0;
}

void CSpellBookDialog::ShowPage() {
    RemoveAllWidgets();
    PlaceInGameViewCorner(*this, kLayoutGroup, 2);
    // Only the widgets are drawn over the view.
    drawBackground = 0;
    craft::PlaceWidget(*this, frame, kLayoutGroup, kFrameElement);
    frame.frameSet = InterfacePictureSet(game, kMessageFrameFirstPicture, 9);
    frame.fill = 1;
    frame.colour = kParchment;
    frame.sides = 0x0F;
    craft::PlaceWidget(*this, message, kLayoutGroup, kMessageElement);
    message.font = 1;
    message.textColour = kInk;
    message.backgroundColour = kLeather;
    message.alignment = CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle;
    message.SetText("");
    // Tab for page p gets command kFirstTab + p and its pictures from kPictureSpellSchoolTabs +
    // 2p; for example, page 3 uses command 211 and picture offset 6.
    for (int page = 0; page < kPageCount; ++page)
        craft::PlaceButton(*this, tabs[page], tabPictures[page], kLayoutGroup, kFirstTab + static_cast<u32>(page),
                           static_cast<u16>(kPictureSpellSchoolTabs + 2 * page), 0);
    UpdateTabs();
    craft::PlaceWidget(*this, entries, kLayoutGroup, kEntries);
    entries.font = 1;
    entries.textColour = kInk;
    entries.backgroundColour = kLeather;
    // Without a font set the row height keeps its previous value.
    if (fonts) {
        fonts->Select(1, 0, 0);
        entries.rowHeight = CurrentLineHeight(fonts);
    }
    craft::PlaceButton(*this, pageUp, upPictures, kLayoutGroup, kPageUp, kPictureListPageUp, 0);
    craft::PlaceButton(*this, pageDown, downPictures, kLayoutGroup, kPageDown, kPictureListPageDown, 0);
    craft::PlaceButton(*this, castButton, castPictures, kLayoutGroup, kCast, kPictureTextButton, 0);
    castButton.SetPicturesAndText(castPictures, "Cast", kCast, 0);
    craft::PlaceButton(*this, closeButton, closePictures, kLayoutGroup, kClose, kPictureTextButton, 0);
    closeButton.SetPicturesAndText(closePictures, "Close", kClose, 0);

    // The selection is saved before the list is emptied and checked against the new count. With
    // kept 5 and 3 entries it becomes 0, with no entries it becomes -1, and with kept 2 and 4
    // entries it stays 2. topRow then moves to the start of the page holding it.
    const i32 kept = entries.selection;
    entries.ResetItems();
    FillEntries();
    entries.visibleRows = RowsPerPage(entries.h, entries.rowHeight);
    const i32 count = entries.GetCount();
    entries.selection = count == 0 ? -1 : kept < 0 || kept >= count ? 0 : kept;
    entries.topRow = PageStartOf(entries.selection, entries.visibleRows);
    entries.state |= kWidgetRedraw;

    const CPlayer* player = host ? host->GetPlayer() : nullptr;
    const CRuleContext* rules = host ? host->GetRules() : nullptr;
    const CSpellSchool* school = rules && rules->spells ? rules->spells->GetSchool(mode) : nullptr;
    CStr text;
    // Without a player the race is passed as 0. The last argument receives any message, which
    // stays empty when there is nothing to report.
    FormatSpellPageMessage(mode, player ? static_cast<int>(player->race) : 0, count == 0,
                           school ? school->name : nullptr, text);
    // A page with entries is headed by its school's name, so the tabs' pictures need no guessing.
    if (text.IsEmpty() && school && school->name) text = school->name;
    message.SetText(text.GetText());
    UpdateScrollButtons();
    flags |= kFormRedrawAll;
    ResetInputGuard();
}

// Entry keys are what the getters look up later: the spell's name for school pages, and the item
// line's index in decimal for the magic-items page.
void CSpellBookDialog::FillEntries() {
    const CPlayer* player = host ? host->GetPlayer() : nullptr;
    if (!player) return;
    if (mode == kMagicItemsPage) {
        for (const CMagicItemLine& line : BuildMagicItemLines(*player, host->GetRules())) {
            CStr key;
            key.Format("%u", static_cast<unsigned>(line.index));
            entries.AddItem(line.text.GetText(), key.GetText(), 0);
        }
        return;
    }
    const bool undead = player->race == kUndeadRace;
    // Undead characters get an empty school 1 and all others an empty school 5.
    if ((undead && mode == 1) || (!undead && mode == 5)) return;
    for (const CSpell* spell : player->spellsBySchool[mode])
        if (spell) entries.AddItem(spell->GetDisplayName(), spell->GetName(), 0);
}

const CSpell* CSpellBookDialog::GetSelectedSpell() const {
    // The entry's key text is used as the spell id, so a spell no longer in the rules gives null.
    if (mode == kMagicItemsPage || entries.ValidSelection() < 0) return nullptr;
    const CRuleContext* rules = host ? host->GetRules() : nullptr;
    return rules && rules->spells ? rules->spells->FindById(entries.GetSelectedText()) : nullptr;
}

CItemInstance* CSpellBookDialog::GetSelectedItem() const {
    if (mode != kMagicItemsPage || entries.ValidSelection() < 0) return nullptr;
    const CPlayer* player = host ? host->GetPlayer() : nullptr;
    return player ? ItemForEntryKey(*player, entries.GetSelectedText()) : nullptr;
}

void CSpellBookDialog::UpdateTabs() {
    // Tab page + 1 is latched because modes count from 1. Every widget on the form is then marked
    // for redraw.
    for (int page = 0; page < kPageCount; ++page) {
        if (page + 1 == mode)
            tabs[page].state |= kWidgetLatched;
        else
            tabs[page].state &= static_cast<u16>(~kWidgetLatched);
    }
    for (int i = 0; i < widgets.GetCount(); ++i)
        if (CWidget* widget = widgets.At<CWidget>(i)) widget->state |= kWidgetRedraw;
}

void CSpellBookDialog::UpdateScrollButtons() { UpdatePageButtons(entries, pageUp, pageDown); }

void CSpellBookDialog::SelectPage(u32 command) {
    // Command 210 gives mode 3.
    mode = static_cast<int>(command - kFirstTab) + 1;
    entries.selection = -1;
    entries.topRow = 0;
    UpdateTabs();
    ShowPage();
}

void CSpellBookDialog::TurnPage(int step) {
    if (host) host->PlayNamedSound(kPageSound, false);
    // The page wraps around the seven modes: mode 7 with step 1 gives (6 + 1 + 7) % 7 + 1 = 1, and
    // mode 1 with step -1 gives 7.
    mode = (mode - 1 + step + kPageCount) % kPageCount + 1;
    entries.selection = -1;
    entries.topRow = 0;
    UpdateTabs();
    ShowPage();
}

u32 CSpellBookDialog::OnCommand(u32 command) {
    // Commands 208 to 214 are the seven tabs.
    if (command >= kFirstTab && command < kFirstTab + kPageCount) {
        if (host) host->PlayNamedSound(kPageSound, false);
        SelectPage(command);
        return 0;
    }
    switch (command) {
    // Only a click is played for the list command; the list keeps its own selection.
    case kEntries: PlayInterfaceSound(game, 0, 10); return 0;
    case kPageUp:
    case kPageDown:
        PlayInterfaceSound(game, 0, 10);
        TurnListPage(entries, pageUp, pageDown, command == kPageUp ? -1 : 1);
        return 0;
    case kCast:
    case kClose:
        if (host) host->PlayNamedSound(kCloseSound, false);
        // Cast and close both play the closing sound and leave the action to the parent; without a
        // parent they return 0.
        return parent ? parent->OnCommand(command) : 0;
    default: return 0;
    }
}

u32 CSpellBookDialog::OnKey(u32 key) {
    switch (key) {
    case kTurnLeft: TurnPage(-1); return 0;
    case kTurnRight: TurnPage(1); return 0;
    // The attack key closes the book without casting.
    case kAttack: return OnCommand(kClose);
    // Escape closes the book as it closes every other dialog.
    case kCancelKey: return OnCommand(kClose);
    case kSpellBookKey: return OnCommand(kCast);
    default: return CForm::OnKey(key);
    }
}

u32 CSpellBookDialog::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    const bool outside = px < static_cast<i32>(x) || px >= static_cast<i32>(x + width) ||
                         py < static_cast<i32>(y) || py >= static_cast<i32>(y + height);
    // The tap that opened the book must not close it: the form's guard holds until the next tick.
    const bool guarded = game != nullptr && game->GetTickCounter() - guardTick < 1;
    // Only a fresh press outside the form, not a drag, closes the book.
    if (down && !moving && outside && !guarded) return OnCommand(kClose);
    return CForm::OnPen(px, py, down, moving);
}
