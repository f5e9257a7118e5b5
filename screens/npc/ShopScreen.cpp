/*
 * Runs the trading screen with a merchant. Enter finds the merchant and its bag, begins the trade
 * on the shop's stock and builds the widgets; from then on the grid, the description box, the gold
 * line and the buttons are kept in step with the trade. Commands arrive in OnCommand. Buy and Sell
 * go to the trade, and ShowOutcome turns its result into a sound, a grid page and a message in the
 * description box. A timed message is taken down by OnTick, which brings back the selected entry's
 * description. Yes and No join the form only while a sale above the merchant's limit waits for an
 * answer.
 */
#include "screens/npc/ShopScreen.h"

#include "core/LayoutTable.h"
#include "core/Str.h"
#include "data/ItemText.h"
#include "data/ItemType.h"
#include "data/Npc.h"
#include "data/RuleContext.h"
#include "display/FontSet.h"
#include "platform/Clock.h"
#include "screens/ScreenHost.h"
#include "screens/npc/LayoutPlacing.h"
#include "screens/npc/TradeWorld.h"
#include "screens/panels/InventoryRules.h"
#include "ui/Draw.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/Layout.h"
#include "ui/LayoutMath.h"
#include "ui/PictureSets.h"
#include "ui/WidgetHelpers.h"

#include <algorithm>

namespace {

// Layout elements that each get a framed decoration box; the first one gets the frame round the
// whole screen.
constexpr u32 kPictureElements[5] = {0x13, 0x125, 0x131, 0x234, 0x124};
constexpr u32 kPortraitElement = 0x120;
constexpr u32 kNameElement = 0x121;
constexpr u32 kGoldElement = 0x16;
constexpr u32 kGoldBackElement = 0x126;

constexpr u32 kNameColour = 0xBEC8D2;
constexpr u32 kGoldColour = 0xC8C8C8;
constexpr u32 kTextBackground = 0x101418;
constexpr u32 kCaptionColour = 0xFFFFFF;
constexpr u32 kCaptionShade = 0x202020;
constexpr u32 kCaptionPressed = 0x00FFFF;

// Chooses the word in front of an equipped item's description: weapons and subclass 1 of the two
// armour classes read as wielded, everything else as equipped.
bool WornInHand(const CItemType& type) {
    return type.itemClass == kItemWeapon || (type.itemClass == kItemHeavyArmour && type.subclass == 1) ||
           (type.itemClass == kItemLightArmour && type.subclass == 1);
}

}  // namespace

// Clock reading used to time messages in ShowMessage and OnTick.
u32 CShopScreen::Now() const { return plat::TickCount(); }

// The order of calls matters. The trade must begin before Layout, which asks it for the merchant's
// name and hands it to the grid. Layout must come before FillList, because the grid's page size
// comes from the geometry Layout sets. b picks the merchant; c and d are passed on to open its
// bag.
void CShopScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    asking = 0;
    messageActive = 0;
    world_ = host_.GetTradeWorld();
    merchant = world_ ? world_->GetNpc(b) : nullptr;
    GetLayoutSize(game, kLayoutGroup, width, height);
    // Without a creature there is neither stock to create nor a bag to look up.
    merchantBag = world_ && merchant && c != 0 ? world_->OpenMerchantBag(*merchant, c, d) : nullptr;
    // Price level 10 applies when there is no merchant. A merchant's level is worked out with its
    // price variable, looked up among the globals when it names one.
    u32 priceLevel = 10;
    if (merchant) {
        const char* variable = merchant->GetPriceVariable();
        priceLevel =
            GetNpcPriceLevel(*merchant, world_ && variable ? world_->FindGlobalVariable(variable) : nullptr);
    }
    IServicePlayer* player = world_ ? world_->GetServicePlayer() : nullptr;
    trade.Begin(merchant, merchantBag, player, priceLevel, world_ ? world_->GetRuleContext() : nullptr);
    Layout();
    UpdateGoldLabel();
    FillList();
    RedrawAll();
    ResetInputGuard();
}

void CShopScreen::RedrawAll() {
    flags |= kFormRedrawAll;
    Draw();
}

void CShopScreen::Layout() {
    // Every widget is taken off and placed again, so Layout can run more than once without
    // doubling the form's widgets.
    RemoveAllWidgets();
    background = game ? game->GetInterfacePicture(kPictureScreenBackground) : nullptr;
    // With no game the layout is taken as mode 15.
    const u32 mode = game ? game->GetLayoutMode() : 15;
    const bool large = IsLargeLayoutMode(mode);
    // The boxes inside the screen are the thin frames in every layout: the goods' grid of the wide
    // layouts takes nearly the whole height of the screen.
    CRecordHolder* const* frames = InterfacePictureSet(game, kPictureCompactFrameSet, 9);
    // The frame round the whole screen is the panel's and the dialogs': the small screens' own set in
    // the small layouts, the large one elsewhere.
    CRecordHolder* const* screenFrame =
        InterfacePictureSet(game, IsSmallLayoutMode(mode) ? kPictureCompactFrameSet : kPictureLargeFrameSet, 9);
    for (int i = 0; i < 5; ++i) {
        PlaceWidget(*this, decorations[i], kLayoutGroup, kPictureElements[i]);
        decorations[i].frameSet = i == 0 ? screenFrame : frames;
        decorations[i].transparent = 1;
        decorations[i].sides = 0x0F;
    }

    PlaceWidget(*this, portrait, kLayoutGroup, kPortraitElement);
    portrait.fillColour = 0x101010;
    const char* portraitId = merchant ? merchant->GetPortraitId() : nullptr;
    // An empty portrait id counts as none, and the unknown-head picture is shown instead.
    if (portraitId && *portraitId)
        portrait.SetPortrait(portraitId);
    else
        portrait.SetPicture("bres_headunknown");

    PlaceWidget(*this, nameLabel, kLayoutGroup, kNameElement);
    nameLabel.font = 0x12;
    nameLabel.textColour = kNameColour;
    nameLabel.alignment = CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle;
    nameLabel.outline = 1;
    nameLabel.SetText(trade.GetMerchantName());
    nameLabel.Layout();

    // The grid must be placed before SetEntryLayout runs, because that call fits columns and rows
    // to the placed rectangle.
    PlaceWidget(*this, grid, kLayoutGroup, kItemList);
    const CShopGridGeometry geometry = ShopGridGeometry(mode);
    grid.trade = &trade;
    // The entries' frames are the thin list frame in every layout: the interface's large and compact
    // frames are wider than an entry leaves room for round its picture and price.
    grid.SetEntryLayout(InterfacePictureSet(game, kPictureListFrame, 9), geometry.entryWidth,
                        geometry.entryHeight, geometry.columns, geometry.rows);

    PlaceWidget(*this, description, kLayoutGroup, 0x142);
    description.Setup(2, 0xFFFFFF, 0xFF6464, 0xC8C8C8, kTextBackground, 1, large ? 6 : 3, large ? 4 : 2, 0x64C8C8);

    FillButtonPictures(game, linePictures_[0], kPictureArrowButtons);
    FillButtonPictures(game, linePictures_[1], kPictureArrowButtons + 2);
    FillButtonPictures(game, pagePictures_[0], kPictureListPageUp);
    FillButtonPictures(game, pagePictures_[1], kPictureListPageDown);
    PlaceWidget(*this, lineUp, kLayoutGroup, kLineUp);
    lineUp.SetPictures(linePictures_[0], kLineUp, 0);
    lineUp.transparent = 1;
    PlaceWidget(*this, lineDown, kLayoutGroup, kLineDown);
    lineDown.SetPictures(linePictures_[1], kLineDown, 0);
    lineDown.transparent = 1;
    PlaceWidget(*this, pageUp, kLayoutGroup, kPageUp);
    pageUp.SetPictures(pagePictures_[0], kPageUp, 0);
    pageUp.transparent = 1;
    PlaceWidget(*this, pageDown, kLayoutGroup, kPageDown);
    pageDown.SetPictures(pagePictures_[1], kPageDown, 0);
    pageDown.transparent = 1;

    // One table drives the three framed buttons. Each is placed by the same id it is then given
    // with its caption, and only Leave is also given kCommandCancel.
    CRecordHolder* const* pressed = StandardButtonFrames(game, true);
    CRecordHolder* const* normal = StandardButtonFrames(game, false);
    struct {
        CBitmapButton* button;
        const char* caption;
        u32 command;
    } actions[] = {{&buyButton, "Buy", kBuy}, {&sellButton, "Sell", kSell}, {&leaveButton, "Leave", kLeave}};
    for (auto& action : actions) {
        PlaceWidget(*this, *action.button, kLayoutGroup, action.command);
        action.button->SetFramedText(pressed, normal, action.caption, action.command, 2, kCaptionColour,
                                     kCaptionShade, kCaptionPressed, kCaptionShade,
                                     action.command == kLeave ? static_cast<u32>(kCommandCancel) : 0u);
    }

    // Yes and No are placed now but join the form only while the merchant asks.
    for (CTextButton* button : {&yesButton, &noButton}) {
        // Attached to the form but not added. AskDeal adds them and OnCommand removes them again.
        button->Attach(this);
        button->SetLabel(button == &yesButton ? "Yes" : "No", button == &yesButton ? kYes : kNo);
        button->SetLayoutRect(FindLayoutRect(game, kLayoutGroup, button == &yesButton ? kYes : kNo));
    }
    // Centred on the description box as a pair.
    const i32 gap = 16;
    // Example: two buttons 60 wide plus the 16 gap make 136; a box at x 10 and 200 wide gives left
    // = 10 + 32 = 42, so Yes sits at 42 and No at 118. A pair wider than the box gives a negative
    // left, which is clamped to 0.
    const i32 pairWidth = yesButton.w + gap + noButton.w;
    const i32 left = description.x + (static_cast<i32>(description.w) - pairWidth) / 2;
    yesButton.x = static_cast<u16>(std::max(0, left));
    noButton.x = static_cast<u16>(std::max(0, left + yesButton.w + gap));

    PlaceWidget(*this, goldBack, kLayoutGroup, kGoldBackElement);
    goldBack.frameSet = frames;
    goldBack.transparent = 1;
    goldBack.sides = 0x0F;
    // The gold and pack line is drawn again over its box when they change: the box's inside is filled
    // afresh first, as the description's is.
    goldBack.fill = 1;
    goldBack.colour = kTextBackground;
    PlaceWidget(*this, goldLabel, kLayoutGroup, kGoldElement);
    // Modes 5 and 8 use font 0x12 for the gold line, which UpdateGoldLabel breaks into four rows
    // in those modes.
    goldLabel.font = mode == 5 || mode == 8 ? 0x12 : 0x11;
    goldLabel.textColour = kGoldColour;
    goldLabel.alignment = CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle;
    goldLabel.outline = 1;
}

void CShopScreen::FillList() {
    // trade.FillList puts the selection back on the first entry, so the grid goes back to its
    // first page. The page buttons are updated after that because they read firstVisible.
    trade.FillList();
    grid.ShowSelection();
    UpdateListButtons();
    ShowDescription();
}

void CShopScreen::ShowDescription() {
    // The description takes the box: a message still timed there is gone, and its pages' turning
    // must not go on in the description.
    messageActive = 0;
    // With no entry, or an entry lacking an item or a type, the box is emptied and the text
    // buttons are updated to match.
    const CShopEntry* entry = trade.GetSelectedEntry();
    const CRuleContext* rules = world_ ? world_->GetRuleContext() : nullptr;
    if (!entry || !entry->item || !entry->item->type) {
        description.SetText("", "", 0, 0);
        UpdateTextButtons();
        return;
    }
    const CItemType& type = *entry->item->type;
    CStr title, body;
    // Without the world's rule context, a default-made context is used for naming and describing.
    static const CRuleContext kNoTables;
    const CRuleContext& context = rules ? *rules : kNoTables;
    FormatItemName(type, entry->item, false, context, title);
    if (entry->flags & kShopEntryEquipped) body = WornInHand(type) ? "(wielded)\r" : "(equipped)\r";
    FormatItemDescription(type, entry->item, context, body, true);
    ToNumberGlyphs(body);
    // The no-sale and enchanted flags are each passed to the box as 0 or 1.
    description.SetText(title.GetText(), body.GetText(), (entry->flags & kShopEntryNoSale) ? 1 : 0,
                        (entry->flags & kShopEntryEnchanted) ? 1 : 0);
    UpdateTextButtons();
}

void CShopScreen::UpdateGoldLabel() {
    IServicePlayer* player = world_ ? world_->GetServicePlayer() : nullptr;
    // With no player the line shows zero gold and 0.0/0.0; negative weights count as 0.
    const u32 gold = player ? player->GetGold() : 0;
    const i32 carried = player ? std::max(0, player->GetCarriedWeight()) : 0;
    const i32 capacity = player ? std::max(0, player->GetCarryCapacity()) : 0;
    CStr money;
    FormatMoney(gold, money);
    // Weights are read as hundredths and shown with one decimal: carried 1234 gives 12.3 and
    // capacity 25000 gives 250.0. The last digit is dropped, not rounded.
    const unsigned cw = static_cast<unsigned>(carried / 100), ct = static_cast<unsigned>(carried % 100 / 10);
    const unsigned pw = static_cast<unsigned>(capacity / 100),
                   pt = static_cast<unsigned>(capacity % 100 / 10);
    const u32 mode = game ? game->GetLayoutMode() : 15;
    CStr text;
    // Mode 7 puts Gold and its sum on one row and Pack on two. Modes 5 and 8 give each piece its
    // own row. Modes 2, 6, 12 and 13 keep one short row. All other modes use one row with a tab
    // and spaces before Pack.
    if (mode == 7)
        text.Format("Gold:%s\rPack:\r%u.%u/%u.%u", money.GetText(), cw, ct, pw, pt);
    else if (mode == 5 || mode == 8)
        text.Format("Gold:\r%s\rPack:\r%u.%u/%u.%u", money.GetText(), cw, ct, pw, pt);
    else if (mode == 2 || mode == 6 || mode == 12 || mode == 13)
        text.Format("Gold:%s, Pack:%u.%u/%u.%u", money.GetText(), cw, ct, pw, pt);
    else
        text.Format("Gold: %s%c     Pack: %u.%u/%u.%u", money.GetText(), 9, cw, ct, pw, pt);
    ToNumberGlyphs(text);
    // A label narrower than the line takes it on two rows, "Pack:" beginning the second.
    i32 widest = 0, lines = 0;
    // Measured in the label's own font. With no fonts, widest stays 0 and the text is never
    // refitted.
    if (fonts) {
        fonts->Select(goldLabel.font, 0, 0);
        fonts->MeasureText(text.GetText(), 0x7FFF, widest, lines);
    }
    if (widest > static_cast<i32>(goldLabel.w)) FitGoldAndLoadRows(text, 2, false);
    goldLabel.SetText(text.GetText());
    goldLabel.Layout();
    // The box is marked as well, because its fill must clear the old text before the label draws
    // over it.
    goldBack.state |= kWidgetRedraw;
    goldLabel.state |= kWidgetRedraw;
}

void CShopScreen::UpdateListButtons() {
    // Example: 30 entries on a page of 10 at firstVisible 0 enable only Page Down. At firstVisible
    // 20, 30 > 30 fails, so only Page Up is enabled.
    const i32 count = static_cast<i32>(trade.GetEntries().size());
    pageUp.EnablePen(grid.firstVisible > 0 ? 1 : 0);
    pageDown.EnablePen(count > grid.firstVisible + grid.PageSize() ? 1 : 0);
    pageUp.state |= kWidgetRedraw;
    pageDown.state |= kWidgetRedraw;
}

void CShopScreen::UpdateTextButtons() {
    const u32 pages = description.GetPageCount();
    // When the text fits one page and the first page is showing, no line buttons are needed.
    // Otherwise both are shown, and each is enabled only if there is a page in its direction.
    if (description.currentPage == 0 && pages <= 1) {
        lineUp.Show(0);
        lineDown.Show(0);
        return;
    }
    lineUp.Show(1);
    lineDown.Show(1);
    lineUp.EnablePen(description.currentPage > 0 ? 1 : 0);
    lineDown.EnablePen(description.currentPage + 1 < pages ? 1 : 0);
}

void CShopScreen::ShowMessage(const char* text, u32 ms) {
    // The message replaces both the title and the body and shows neither flag.
    description.SetText("", text, 0, 0);
    UpdateTextButtons();
    // A time of 0 leaves the message up until something else takes the box, because OnTick only
    // times active messages.
    messageActive = ms > 0 ? 1 : 0;
    messageStart = Now();
    messageMs = ms;
}

void CShopScreen::AskDeal(const char* text) {
    ShowMessage(text, 0);
    // While asking is set, OnCommand takes Yes and No down before it handles anything else.
    asking = 1;
    AddWidget(&yesButton);
    AddWidget(&noButton);
    yesButton.state |= kWidgetRedraw;
    noButton.state |= kWidgetRedraw;
}

void CShopScreen::ShowOutcome(const CTradeOutcome& outcome) {
    switch (outcome.kind) {
    // Nothing was traded, but the list may have been rebuilt, so the page, the page buttons and
    // the description are brought up to date.
    case CTradeOutcome::kNothing:
        grid.ShowSelection();
        UpdateListButtons();
        ShowDescription();
        return;
    // The other list is now shown with its selection reset, so the grid moves to that page and the
    // message names the list.
    case CTradeOutcome::kSwitchedList:
        PlayInterfaceSound(game, 1, 10);
        grid.ShowSelection();
        UpdateListButtons();
        ShowMessage(outcome.message.GetText(), outcome.messageMs);
        return;
    case CTradeOutcome::kRefused:
        PlayInterfaceSound(game, 1, 10);
        ShowMessage(outcome.message.GetText(), outcome.messageMs);
        return;
    case CTradeOutcome::kAskDeal:
        PlayInterfaceSound(game, 1, 10);
        AskDeal(outcome.message.GetText());
        return;
    case CTradeOutcome::kDone: {
        // If the shop is showing, the player has just bought; if the player's list is showing, the
        // player has just sold.
        if (world_) world_->PlayNamedSound(trade.IsShowingShop() ? "bsnd_pickup" : "bsnd_drop");
        CStr text(outcome.message);
        ToNumberGlyphs(text);
        // The grid keeps its page unless the selection left it.
        if (trade.GetSelection() < grid.firstVisible ||
            trade.GetSelection() >= grid.firstVisible + grid.PageSize())
            grid.ShowSelection();
        // Marked for redraw even when the page stays, because an entry's count or the list itself
        // has changed.
        grid.state |= kWidgetRedraw;
        ShowMessage(text.GetText(), outcome.messageMs);
        // The deal changed both the gold and the pack weight.
        UpdateGoldLabel();
        UpdateListButtons();
        return;
    }
    }
}

void CShopScreen::Buy() { ShowOutcome(trade.Buy()); }

void CShopScreen::Sell(bool confirmed) { ShowOutcome(trade.Sell(confirmed)); }

u32 CShopScreen::OnCommand(u32 command) {
    // Yes and No stand only while the merchant asks; any command takes them down.
    if (asking) {
        RemoveWidget(&yesButton);
        RemoveWidget(&noButton);
        flags |= kFormRedrawAll;
        asking = 0;
        // Yes confirms the pending sale at the merchant's limit, and No drops it and shows the
        // description again. Any other command goes on to the switch below.
        if (command == kYes) {
            Sell(true);
            return kScreenStay;
        }
        if (command == kNo) {
            ShowDescription();
            return kScreenStay;
        }
    }
    switch (command) {
    // Shows the description of whatever entry is selected now.
    case kItemList:
        PlayInterfaceSound(game, 0, 10);
        ShowDescription();
        break;
    case kPageDown:
    // Paging moves the selection to the new page's first entry, so the description follows it.
    case kPageUp:
        PlayInterfaceSound(game, 0, 10);
        if (command == kPageDown)
            grid.PageDown();
        else
            grid.PageUp();
        UpdateListButtons();
        ShowDescription();
        break;
    case kLineUp:
    case kLineDown:
        PlayInterfaceSound(game, 0, 10);
        // The description's page steps by one and stops at either end.
        if (command == kLineUp && description.currentPage > 0)
            --description.currentPage;
        else if (command == kLineDown && description.currentPage + 1 < description.GetPageCount())
            ++description.currentPage;
        description.state |= kWidgetRedraw;
        UpdateTextButtons();
        break;
    case kBuy: Buy(); break;
    case kSell: Sell(false); break;
    // Only Leave returns kScreenBack; every other case keeps the screen.
    case kLeave: PlayInterfaceSound(game, 1, 10); return kScreenBack;
    default: break;
    }
    return kScreenStay;
}

u32 CShopScreen::OnTick(u32 tick) {
    // Unsigned differences, so a wrapping millisecond counter ends a message as it should. A message
    // longer than the box ("You have purchased ... for 34" and then "gold.") shows each of its pages
    // for the message's time in turn: one page's time alone never let its end be seen.
    if (messageActive) {
        // The message's time is per page. With messageMs 3000 and 2 pages, page 1 shows from 3000
        // ms, and the message ends once shown / 2 exceeds 3000, at 6002 ms. At least one page is
        // counted, and a page change only ever moves forward.
        const u32 pages = std::max(description.GetPageCount(), 1u);
        const u32 shown = Now() - messageStart;
        if (shown / pages > messageMs) {
            messageActive = 0;
            ShowDescription();
        } else if (const u32 page = std::min(shown / std::max(messageMs, 1u), pages - 1);
                   page > description.currentPage) {
            description.currentPage = page;
            description.state |= kWidgetRedraw;
            UpdateTextButtons();
        }
    }
    // The form's own tick runs in every case.
    return CForm::OnTick(tick);
}
