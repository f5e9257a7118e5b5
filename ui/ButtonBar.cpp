/*
 * Builds, sizes and runs the game's message box. Layout is the entry point: it shows the buttons
 * named by the flag set, measures the served view's pending text against the button row, sizes and
 * centres the bar, then places the row and fits the view inside the frame. Draw swaps the row for
 * a lone Continue while the view still has lines pending, and puts the flagged row back once it
 * has none. OnKey and OnPen ignore the tick of the layout and turn Use, Cancel or a click into a
 * shown button's command, which OnCommand passes on to the parent. Attach must run before Layout,
 * since it fills the flag table that ShowButton matches.
 */
#include "ui/ButtonBar.h"

#include <bit>

#include "ui/ScreenIds.h"
#include "ui/WidgetHost.h"
#include "ui/InterfacePictureRoles.h"
#include "display/FontSet.h"
#include "platform/Clock.h"
#include "display/Video.h"
#include "ui/Draw.h"
#include "ui/PictureSets.h"
#include "ui/LayoutMath.h"
#include "ui/Screen.h"
#include "ui/WidgetHelpers.h"
#include "ui/TextView.h"

namespace {

// Indexed like the buttons: label i goes with flag 1 << i, so this order must follow the k
// constants of the header.
const char* const kLabels[CButtonBar::kButtonCount] = {"Ok",   "Cancel", "Yes",  "No",     "Continue",
                                                       "Left", "Right",  "Open", "Disarm", "Pick"};
// The bit index of kContinue; Draw and PlaceButtons treat this button apart from the row.
constexpr u32 kContinueIndex = 4;

// The constants of the message box by layout-mode group.
struct BarMetrics {
    // rowAllowance widens the measured row before it is compared with the text, gap separates
    // buttons, rowDrop and rowStart shift the row, and mostLines caps how many text lines the box
    // is sized for.
    i32 rowAllowance, gap, sideMargin, extraWidth, topMargin, minimumHeight, rowDrop, rowStart, mostLines;
};

BarMetrics MetricsFor(u32 mode) {
    // Small modes get tighter margins and a lower box, and modes 5 and 8 size for six lines
    // instead of eight; large modes differ from the rest only by 20 extra pixels of width.
    if (IsSmallLayoutMode(mode)) return {10, 3, 20, 0, 34, 100, 4, 5, (mode == 5 || mode == 8) ? 6 : 8};
    if (IsLargeLayoutMode(mode)) return {30, 5, 24, 20, 50, 154, 0, 15, 10};
    return {30, 5, 24, 0, 41, 154, 0, 15, 10};
}

}  // namespace

CButtonBar::CButtonBar() = default;

CButtonBar::~CButtonBar() = default;

void CButtonBar::Attach(CWidgetHost* g) {
    CForm::Attach(g);
    for (u32 i = 0; i < kButtonCount; ++i) {
        // Until this runs the table is all zero, so ShowButton and Layout match no single-bit
        // flag.
        flagTable[i] = 1u << i;
        buttons[i].Attach(this);
    }
}

i32 CButtonBar::Gap() const { return MetricsFor(game->GetLayoutMode()).gap; }

bool CButtonBar::IsOwnButton(const CWidget* widget) const {
    // The form's widget list can hold widgets other than these ten; only pointers into the buttons
    // array count as the row.
    return widget >= &buttons[0] && widget < &buttons[kButtonCount];
}

bool CButtonBar::IsShown(u32 index) { return buttons[index].IsShown(); }

void CButtonBar::ShowButton(u32 flag) {
    for (u32 i = 0; i < kButtonCount; ++i) {
        // Only a single-bit flag matches an entry; a combined or unknown flag shows nothing.
        if (flagTable[i] != flag) continue;
        buttons[i].SetLabel(kLabels[i], flag);
        AddWidget(&buttons[i]);
        return;
    }
}

i32 CButtonBar::MeasureButtons() {
    const i32 gap = Gap();
    i32 total = 0;
    for (u32 i = 0; i < static_cast<u32>(widgets.GetCount()); ++i) {
        CWidget* widget = widgets.At<CWidget>(static_cast<int>(i));
        if (!IsOwnButton(widget)) continue;
        total += widget->w;
        // The gap is added for every counted widget except one at list position 0: three 60-pixel
        // buttons with gap 5 measure 60 + 65 + 65 = 190.
        if (i != 0) total += gap;
    }
    return total;
}

void CButtonBar::PlaceButtons(i32 xOffset, i32 yOffset) {
    const i32 gap = Gap();
    i32 running = xOffset;
    for (u32 i = 0; i < static_cast<u32>(widgets.GetCount()); ++i) {
        CWidget* widget = widgets.At<CWidget>(static_cast<int>(i));
        if (!IsOwnButton(widget)) continue;
        if (widget == &buttons[kContinueIndex]) {
            // "Continue" is centred on its own and does not move the row.
            widget->x = static_cast<u16>(x + (static_cast<i32>(width) - widget->w) / 2);
            widget->y = static_cast<u16>(y + yOffset);
            continue;
        }
        // Offsets are relative to the bar's own x and y, so the bar's position must be set before
        // the row is placed.
        widget->x = static_cast<u16>(x + running);
        widget->y = static_cast<u16>(y + yOffset);
        running += widget->w + gap;
    }
}

void CButtonBar::Layout(CTextView* view, u32 buttonFlags, u32 placement) {
    const BarMetrics m = MetricsFor(game->GetLayoutMode());
    servedView = view;
    flags = buttonFlags;
    RemoveAllWidgets();
    // Only the low 16 bits are counted; flagCount only decides whether the height reserves a line
    // for the row.
    flagCount = static_cast<u32>(std::popcount(buttonFlags & 0xFFFFu));
    for (u32 i = 0; i < kButtonCount; ++i)
        if ((buttonFlags & flagTable[i]) != 0) ShowButton(flagTable[i]);

    const i32 rowWidth = MeasureButtons() + m.rowAllowance;
    const CViewRect viewRect = GameViewRect(game);
    i32 widest = 0, lines = 0;
    // The text is measured at four fifths of the 3D view's width, the width ShowMessageText gives
    // the view; widest receives the longest line's width.
    if (view != nullptr) lines = view->MeasurePending(viewRect.width * 4 / 5, widest);
    if (lines > m.mostLines) lines = m.mostLines;

    i32 barWidth = (widest > rowWidth ? widest : rowWidth) + 2 * m.sideMargin + m.extraWidth;
    // The box is never narrower than 180 pixels, even for one short word and no buttons.
    if (barWidth < 180) barWidth = 180;
    const i32 innerWidth = barWidth - 2 * m.sideMargin;

    const i32 pitch = CurrentLineHeight(fonts) + 1;
    const i32 rowLine = flagCount != 0 ? 1 : 0;
    // One pitch per text line plus one for the button row if there is one: in the default group
    // with a 12-pixel line, two lines and buttons give 13 * 3 + 82 + 5 = 126.
    i32 barHeight = pitch * (lines + rowLine) + 2 * m.topMargin + 5;
    i32 textTop = m.topMargin;
    if (barHeight < m.minimumHeight) {
        // A box raised to its minimum pushes the text down by a share of the added height, a
        // quarter with a button row and a half without: 126 raised to 154 adds 28, so the text
        // starts at 41 + 7 = 48.
        textTop = m.topMargin + (m.minimumHeight - barHeight) / (2 * rowLine + 2);
        if (lines == 1) textTop += 10;
        barHeight = m.minimumHeight;
    }
    // With the 154-pixel box of that example the text gets 154 - 102 = 52 pixels, and the row goes
    // 52 + 41 = 93 pixels below the top.
    const i32 textHeight = barHeight - (2 * m.topMargin + 20);

    i32 left, top;
    if (placement != 0) {
        i32 fbWidth = 0, fbHeight = 0;
        GameFrameBufferSize(game, fbWidth, fbHeight);
        left = (fbWidth - barWidth) / 2;
        top = (fbHeight - barHeight) / 2;
        // In layout mode 16 a message over the main menu moves right by a quarter of the frame
        // buffer's width.
        if (game->GetLayoutMode() == 16 && game->GetCurrentScreen() != nullptr &&
            game->GetCurrentScreen() == game->GetScreen(kScreenMainMenu))
            left += fbWidth / 4;
    } else {
        left = viewRect.x + (viewRect.width - barWidth) / 2;
        top = viewRect.y + (viewRect.height - barHeight) / 2;
    }
    x = static_cast<u32>(left);
    y = static_cast<u32>(top);
    width = static_cast<u32>(barWidth);
    height = static_cast<u32>(barHeight);

    PlaceButtons((barWidth - rowWidth) / 2 + m.rowStart, m.rowDrop + textHeight + m.topMargin);
    if (view != nullptr) {
        view->SetRect(static_cast<u16>(left + m.sideMargin), static_cast<u16>(top + textTop),
                      static_cast<u16>(innerWidth), static_cast<u16>(textHeight < 0 ? 0 : textHeight));
        view->noPauses = 1;
    }
    // These resets arm the input guards: the tick and the clock stamp feed OnKey and OnPen, and
    // the owner must set keysWaitForReading again after each layout.
    guardTick = game->GetTickCounter();
    laidOutAtMs_ = plat::TickCount();
    penDownSeen = 0;
    keysWaitForReading = false;
}

void CButtonBar::DrawFrameAndView() {
    CRecordHolder* const* frame = InterfacePictureSet(game, kMessageFrameFirstPicture, 9);
    DrawLayoutFrame(game, frame, 1, x, y, width, height);
    if (servedView == nullptr) return;
    servedView->Draw();
    // The view has no background of its own in a message box: rows that it scrolled up were drawn
    // over the lines below them. Paint the box again under the final rows.
    DrawLayoutFrame(game, frame, 1, x, y, width, height);
    servedView->DrawLines();
}

void CButtonBar::Draw() {
    DrawFrameAndView();
    // Once Draw rearranges the row, it goes 41 pixels below the view's height, whatever the layout
    // group's margins.
    const i32 rowTop = (servedView != nullptr ? servedView->h : 0) + 41;
    if (servedView != nullptr && servedView->HasPending()) {
        // On the first draw with text pending, every button leaves the row and Continue alone
        // takes its place, and the frame is drawn again without the old row.
        if (!IsShown(kContinueIndex)) {
            for (u32 i = 0; i < kButtonCount; ++i) RemoveWidget(&buttons[i]);
            ShowButton(kContinue);
            PlaceButtons(0, rowTop);
            DrawFrameAndView();
        }
        // Only Continue is drawn while text is pending.
        buttons[kContinueIndex].Draw();
        return;
    }
    if (IsShown(kContinueIndex)) {
        RemoveWidget(&buttons[kContinueIndex]);
        for (u32 i = 0; i < kButtonCount; ++i)
            if ((flags & flagTable[i]) != 0) ShowButton(flagTable[i]);
        // Once nothing is pending, the flagged buttons return, centred on the bar by their
        // measured width alone.
        PlaceButtons((static_cast<i32>(width) - MeasureButtons()) / 2, rowTop);
        DrawFrameAndView();
    }
    for (u32 i = 0; i < static_cast<u32>(widgets.GetCount()); ++i)
        widgets.At<CWidget>(static_cast<int>(i))->Draw();
}

u32 CButtonBar::OnCommand(u32 command) {
    if (command == kContinue) {
        PlayInterfaceSound(game, 0, 10);
        // Clearing scrolled lets the view go on to its next lines; the command stays in the bar
        // and returns 0.
        if (servedView != nullptr) servedView->scrolled = 0;
        Draw();
        return 0;
    }
    PlayInterfaceSound(game, 1, 10);
    if (parent != nullptr) return parent->OnCommand(command);
    // Without a parent the command itself comes back, with 0 turned into 1, so the result is never
    // 0.
    return command != 0 ? command : 1;
}

u32 CButtonBar::OnKey(u32 key) {
    // No key is taken in the tick of the layout.
    if (game->GetTickCounter() == guardTick) return 0;
    // reading is true during the first kUnaskedScreenReadingMs milliseconds after the layout.
    const bool reading = plat::TickCount() - laidOutAtMs_ < kUnaskedScreenReadingMs;
    if (keysWaitForReading && reading) return 0;
    // Any key that passes the guards closes a box without buttons, as command 0.
    if (static_cast<u32>(widgets.GetCount()) == 0) return OnCommand(0);
    u32 k = key & 0xFFFFu;
    // Where Enter strikes (the wide layouts) it reaches a message as the attack command. A message
    // with nothing to refuse takes it as its answer, so a player who fought with Enter can go on;
    // a question still wants its answer chosen. A message a fight brought up (a kill's experience, a
    // level) is read first: the strikes of its first second do not answer it.
    if (k == kCommandAttack) {
        if (IsShown(1) || IsShown(3) || reading) return 0;
        k = kCommandUse;
    }
    if (k == kCommandUse) {
        // Use answers with the first shown of Ok, Yes and Continue; with none of them shown it
        // does nothing.
        for (u32 index : {0u, 2u, 4u})
            if (IsShown(index)) return OnCommand(flagTable[index]);
        return 0;
    }
    if (k == kCommandCancel) {
        // Cancel answers with Cancel or No; with neither shown it does nothing.
        for (u32 index : {1u, 3u})
            if (IsShown(index)) return OnCommand(flagTable[index]);
        return 0;
    }
    return 0;
}

u32 CButtonBar::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    if (game->GetTickCounter() == guardTick) return 0;
    // Only a press that is not a move arms the pen, so the release of a press begun before the box
    // came up does nothing.
    if (down != 0 && moving == 0) penDownSeen = 1;
    if (penDownSeen == 0) return 0;
    if (static_cast<u32>(widgets.GetCount()) != 0) return CForm::OnPen(px, py, down, moving);
    const bool inside = px >= static_cast<i32>(x) && px < static_cast<i32>(x + width) &&
                        py >= static_cast<i32>(y) && py < static_cast<i32>(y + height);
    // Without buttons, a release inside the box closes it as command 0.
    if (down == 0 && moving == 0 && inside) return OnCommand(0);
    return 0;
}

void ShowMessageText(CWidgetHost* game, CTextView* view, const char* text, u32 buttonFlags, CButtonBar* bar,
                     CForm* owner, u32 placement) {
    const CViewRect viewRect = GameViewRect(game);
    // The same four fifths of the view width that Layout measures the text at.
    view->w = static_cast<u16>(4 * viewRect.width / 5);
    view->Attach(owner);
    view->Clear();
    view->AddText(text, 1, 0);
    auto setColours = [&] {
        view->SetColors(0x161616, 0x161616, 0x285050, 0x94D6E7,
                        game->GetInterfacePicture(kPictureMessageBackground));
        view->backgroundOn = 0;
        view->centred = 1;
        view->margin = 0;
    };
    setColours();
    bar->Layout(view, buttonFlags, placement);
    // The bar's layout gave the view its height: the rows follow it.
    setColours();
}
