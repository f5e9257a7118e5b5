/*
 * Shows a sequence of pages that the host looks up by the entry's second word. Each page has an
 * optional picture, a text roll that scrolls on timer ticks and an optional script. The first
 * entry word records the caller: credits centre their text, and the intro leads on to player
 * creation. Enter loads the frame and button pictures and places the widgets, and ShowPage lays
 * out the current page. The tick, key and tap handlers advance through the pages until EndCode
 * picks the next screen. Leave releases the pictures and any music the sequence started.
 */
#include "screens/frontend/PagesScreen.h"

#include "data/RecordHolder.h"
#include "display/Video.h"
#include "platform/Clock.h"
#include "screens/ScreenHost.h"
#include "screens/frontend/DialogKit.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/Layout.h"
#include "ui/PictureSets.h"
#include "ui/WidgetHelpers.h"
#include "world/GameScreen.h"

CPagesScreen::~CPagesScreen() {
    for (std::unique_ptr<CRecordHolder>& holder : holders)
        if (holder != nullptr) holder->Release();
}

void CPagesScreen::Enter(u32 a, u32 b, u32 c, u32 d) {
    CScreen::Enter(a, b, c, d);
    const u32 layoutMode = game != nullptr ? game->GetLayoutMode() : 15;
    const bool compact = IsCompactLayout(layoutMode);
    // Compact layouts start at 150 and the others at 100. The speed buttons then move the interval
    // by kIntervalStep, between kFastestInterval and kSlowestInterval.
    scrollInterval = compact ? 150 : 100;
    caller = a;
    musicName.Assign("");
    centreText = a == kCredits ? 1 : 0;

    const u16 buttonBase = compact ? kCompactButtonPictures : kButtonPictures;
    // Holders 0..8 are the frame pieces kFramePictures+0..8, and 9..16 are the button pictures
    // from buttonBase. For example, i = 12 loads buttonBase+3.
    for (int i = 0; i < 17; ++i) {
        const u16 record =
            i < 9 ? static_cast<u16>(kFramePictures + i) : static_cast<u16>(buttonBase + i - 9);
        holders[i] = std::make_unique<CRecordHolder>();
        holders[i]->Load(dataDb, record);
    }
    for (int i = 0; i < 9; ++i) framePieces_[i] = holders[i].get();
    // Each button set holds two consecutive holders and ends with nullptr. Slower gets holders 9
    // and 10, faster gets 11 and 12, and SetPauseLook uses 13..16.
    auto pair = [&](CRecordHolder*(&set)[3], int first) {
        set[0] = holders[9 + first].get();
        set[1] = holders[9 + first + 1].get();
        set[2] = nullptr;
    };
    pair(slowerPictures_, 0);
    pair(fasterPictures_, 2);

    RemoveAllWidgets();
    GetLayoutSize(game, kLayoutGroup, width, height);
    if (PlaceInLayout(*this, frame, kLayoutGroup, 19)) {
        frame.frameSet = framePieces_;
        frame.transparent = 0;
    }
    PlaceInLayout(*this, picture, kLayoutGroup, kPictureId);
    // The roll is built for ticks alone; the form offers it no tap unless it is told the roll takes
    // them. Which pages listen is ShowPage's choice, through the roll's pen switch.
    if (PlaceInLayout(*this, text, kLayoutGroup, kTextId)) text.capabilities |= kWidgetTakesPen;
    if (PlaceInLayout(*this, faster, kLayoutGroup, kFasterId)) {
        faster.SetPictures(fasterPictures_, kFasterId, 0);
        faster.transparent = 1;
    }
    if (PlaceInLayout(*this, slower, kLayoutGroup, kSlowerId)) {
        slower.SetPictures(slowerPictures_, kSlowerId, 0);
        slower.transparent = 1;
    }
    PlaceInLayout(*this, pause, kLayoutGroup, kPauseId);
    scrolling = 1;
    text.running = 1;
    SetPauseLook();

    // The view is cleared first so nothing from an earlier entry stays. An empty page list makes
    // the tick, key and pen handlers end the screen at once.
    sequence = CPageSequenceView();
    host_.GetPageSequence(b, sequence);
    pageIndex = 0;
    if (!sequence.pages.empty()) ShowPage();
    // ShowPage sets the interval only when there is a page, so it is set here as well.
    text.stepInterval = scrollInterval;
    UpdateSpeedButtons();

    if (sequence.music != nullptr) musicName.Assign(sequence.music);
    if (!musicName.IsEmpty()) {
        if (CGameScreen* view = host_.GetGameScreen()) {
            view->StopMusic();
            view->screenMusic = musicName.GetText();
            view->UpdateMusic();
        }
    }
    flags |= kFormRedrawAll;
    Draw();
    if (video != nullptr) video->Present();
    ResetInputGuard();
}

void CPagesScreen::SetPauseLook() {
    // Holders 15 and 16 are shown while the text scrolls, and 13 and 14 while it is paused.
    const int first = scrolling != 0 ? 6 : 4;
    pausePictures_[0] = holders[9 + first] != nullptr ? holders[9 + first].get() : nullptr;
    pausePictures_[1] = holders[9 + first + 1] != nullptr ? holders[9 + first + 1].get() : nullptr;
    pausePictures_[2] = nullptr;
    // The state from placement is put back after SetPictures, with the redraw flag added so the
    // new look is drawn.
    const u16 placed = pause.state;
    pause.SetPictures(pausePictures_, kPauseId, 0);
    pause.state = static_cast<u16>(placed | kWidgetRedraw);
    pause.transparent = 1;
}

void CPagesScreen::ShowPage() {
    flags |= kFormRedrawAll;
    // The previous page's picture is unloaded even when the index has run past the last page.
    host_.UnloadTexturePicture(shownPicture_);
    shownPicture_ = nullptr;
    if (pageIndex >= sequence.pages.size()) return;
    const CPageView& page = sequence.pages[pageIndex];
    const u32 layoutMode = game != nullptr ? game->GetLayoutMode() : 15;
    picture.SetLayoutRect(FindLayoutRect(game, kLayoutGroup, kPictureId));
    text.SetLayoutRect(FindLayoutRect(game, kLayoutGroup, kTextId));
    const bool textPlaced = (text.state & kWidgetEnabled) != 0;
    if (page.picture != nullptr && page.picture[0] != 0) {
        CRecordHolder* shown = host_.LoadTexturePicture(page.picture);
        shownPicture_ = shown;
        picture.Show(1);
        picture.SetPicture(shown, 0, 1, 1);
        picture.frame = 1;
        picture.frameSet = InterfacePictureSet(game, kPictureCompactFrameSet, 9);
        picture.frameMarginX = picture.frameMarginY = 4;
        // The text moves below the picture by the margin and keeps its bottom. For example,
        // picture y 20, h 100 and m 5 give top 125; with a text bottom of 300 the height becomes
        // 175, and it becomes 0 if the bottom is not below the top.
        if (layoutMode != 16 && textPlaced) {
            const i32 m = IsLargeLayoutMode(layoutMode) ? 25 : 5;
            const i32 bottom = text.y + text.h;
            const i32 top = picture.y + picture.h + m;
            text.y = static_cast<u16>(top);
            text.h = static_cast<u16>(bottom > top ? bottom - top : 0);
        }
        // On a page with a picture, only a tap on the picture turns the page.
        text.EnablePen(0);
    } else {
        picture.Show(0);
        // In layout mode 16 a page without a picture gives the text the picture's top-left corner,
        // while the text keeps its own right edge.
        if (layoutMode == 16 && textPlaced) {
            const i32 right = text.x + text.w;
            text.x = picture.x;
            text.y = picture.y;
            text.w = static_cast<u16>(right > picture.x ? right - picture.x : 0);
            text.h = picture.h;
        }
        text.EnablePen(1);
    }
    text.Start(page.text != nullptr ? page.text : "");
    text.stepInterval = scrollInterval;
    if ((page.picture == nullptr || page.picture[0] == 0) && centreText != 0) {
        // The credits stop with their text in the middle of the area.
        const i32 textHeight = text.endPosition;
        // The end moves down by half the space left below the text. For example, an end of 100 in
        // an area 300 high becomes 200. Text taller than the area pulls the end up, but never
        // above the current position.
        text.endPosition = textHeight + (static_cast<i32>(text.h) - textHeight) / 2;
        if (text.endPosition < text.position) text.endPosition = text.position;
    }
    if (page.script != nullptr && page.script[0] != 0) host_.RunPageScript(page.script);
}

void CPagesScreen::AppendText(const char* message) {
    text.SetText(message ? message : "");
    text.state |= kWidgetRedraw;
}

// The intro goes on to player creation with cleared entry words and leaves the stack. Any other
// caller returns to the screen below.
u32 CPagesScreen::EndCode() {
    if (caller == kIntro) {
        entryA = entryB = entryC = entryD = 0;
        keepOnStack = 0;
        return kScreenCreatePlayer;
    }
    return kScreenBack;
}

u32 CPagesScreen::NextPage() {
    ++pageIndex;
    if (pageIndex >= sequence.pages.size()) return EndCode();
    ShowPage();
    ResetInputGuard();
    return kScreenStay;
}

void CPagesScreen::UpdateSpeedButtons() {
    slower.EnablePen(scrollInterval < kSlowestInterval ? 1 : 0);
    faster.EnablePen(scrollInterval > kFastestInterval ? 1 : 0);
    slower.state |= kWidgetRedraw;
    faster.state |= kWidgetRedraw;
}

void CPagesScreen::ToggleScrolling() {
    scrolling = scrolling != 0 ? 0 : 1;
    text.running = scrolling;
    if (scrolling != 0) text.lastStepTime = plat::TickCount();
    SetPauseLook();
}

u32 CPagesScreen::OnCommand(u32 command) {
    switch (command) {
    case kPictureId: PlayInterfaceSound(game, 0, 10); return NextPage();
    case kTextId:
        // Intro text cannot be tapped past; only the picture, a key or the roll's end turns its
        // pages.
        if (caller == kIntro) return kScreenStay;
        PlayInterfaceSound(game, 0, 10);
        return NextPage();
    case kFasterId:
    case kSlowerId:
        PlayInterfaceSound(game, 0, 10);
        // The buttons turn inert at the ends; a stray command must not leave the range either.
        if (command == kFasterId && scrollInterval > kFastestInterval) scrollInterval -= kIntervalStep;
        if (command == kSlowerId && scrollInterval < kSlowestInterval) scrollInterval += kIntervalStep;
        text.stepInterval = scrollInterval;
        UpdateSpeedButtons();
        return kScreenStay;
    case kPauseId:
        PlayInterfaceSound(game, 0, 10);
        ToggleScrolling();
        return kScreenStay;
    default: return kScreenStay;
    }
}

u32 CPagesScreen::OnKey(u32 key) {
    // Any key turns the page.
    if (sequence.pages.empty()) return EndCode();
    return NextPage();
}

u32 CPagesScreen::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    if (sequence.pages.empty()) return EndCode();
    return CScreen::OnPen(px, py, down, moving);
}

u32 CPagesScreen::OnTick(u32 tick) {
    // A sequence without pages has nothing to show: it ends on the first tick.
    if (sequence.pages.empty()) return EndCode();
    u32 code = CScreen::OnTick(tick);
    if (code != kScreenStay) return code;
    // A finished roll turns the page by itself.
    if (text.finished != 0) return NextPage();
    return kScreenStay;
}

void CPagesScreen::Leave() {
    // The holders are released and reset here, so the destructor finds them empty and releases
    // nothing twice.
    for (std::unique_ptr<CRecordHolder>& holder : holders) {
        if (holder != nullptr) holder->Release();
        holder.reset();
    }
    for (CRecordHolder*& p : framePieces_) p = nullptr;
    host_.UnloadTexturePicture(shownPicture_);
    shownPicture_ = nullptr;
    picture.SetPicture(nullptr, 0, 0, 0);
    sequence = CPageSequenceView();
    // Music is stopped only when a screen music was set, which Enter does only for sequences that
    // name one.
    if (CGameScreen* view = host_.GetGameScreen()) {
        if (view->screenMusic != nullptr) {
            view->screenMusic = nullptr;
            view->StopMusic();
        }
    }
    flags |= kFormRedrawAll;
    keepOnStack = 0;
    CScreen::Leave();
}
