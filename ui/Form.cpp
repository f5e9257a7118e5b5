/*
 * Implements the form's widget list, its drawing, how it passes input on, and its modal child.
 * Keys, pen events and ticks go to the modal child if one is open. Otherwise they are offered to
 * the widgets from the end of the list to the start until one returns a nonzero command.
 * AfterCommand then draws, passes that command to OnCommand, and draws again if the form is still
 * on screen. Full repaints depend on the kFormRedrawAll bit: removals, OpenModal and CloseModal
 * set it, and DrawWidgets clears it. OpenModal and CloseModal also reset the input guard that
 * OnPen checks.
 */
#include "ui/Form.h"

#include "ui/WidgetHost.h"
#include "ui/Draw.h"
#include "ui/Screen.h"
#include "ui/ScreenIds.h"
#include "ui/Widget.h"

// The widgets are members of the form or of the screen around it: the list only points at them.
CForm::CForm() { widgets.SetOwnsElements(0); }

CForm::~CForm() = default;

void CForm::Attach(CWidgetHost* g) {
    game = g;
    // A null host clears every cached pointer along with the game, so Attach(nullptr) detaches the
    // form completely.
    video = g ? g->GetVideo() : nullptr;
    fonts = g ? g->GetFonts() : nullptr;
    dataDb = g ? g->GetDataDb() : nullptr;
}

void CForm::AddWidget(CWidget* widget) {
    if (widget == nullptr) return;
    bool present = false;
    // The scan keeps the list free of duplicates: a widget that is already listed is only marked
    // as placed again.
    for (int i = 0; i < widgets.GetCount(); ++i) present = present || widgets.GetAt(i) == widget;
    if (!present) widgets.Add(widget);
    widget->state |= kWidgetPlaced;
}

void CForm::RemoveWidget(CWidget* widget) {
    if (widget == nullptr) return;
    widgets.Remove(widget);
    widget->state &= static_cast<u16>(~kWidgetVisible);
    // The widget's owner may be a different form from this one, so both forms get a full redraw
    // and the area it leaves is repainted.
    if (widget->owner) widget->owner->flags |= kFormRedrawAll;
    flags |= kFormRedrawAll;
}

void CForm::RemoveAllWidgets() {
    for (int i = 0; i < widgets.GetCount(); ++i) {
        auto* widget = widgets.At<CWidget>(i);
        if (widget == nullptr) continue;
        widget->state &= static_cast<u16>(~kWidgetVisible);
        if (widget->owner) widget->owner->flags |= kFormRedrawAll;
    }
    widgets.RemoveAll();
    flags |= kFormRedrawAll;
}

void CForm::DrawWidgets() {
    bool full = (flags & kFormRedrawAll) != 0;
    // The background is painted only on a full redraw; a partial pass repaints just the widgets
    // that carry kWidgetRedraw.
    if (full && drawBackground) DrawFormBackground(*this);
    for (int i = 0; i < widgets.GetCount(); ++i) {
        auto* widget = widgets.At<CWidget>(i);
        if (widget == nullptr || !widget->IsShown()) continue;
        if (full || (widget->state & kWidgetRedraw)) {
            widget->Draw();
            widget->state &= static_cast<u16>(~kWidgetRedraw);
        }
    }
    flags &= static_cast<u8>(~kFormRedrawAll);
}

void CForm::Draw() {
    if (modalChild) {
        // A full repaint of this form paints over the child, so the child is told to repaint fully
        // as well.
        if (flags & kFormRedrawAll) {
            DrawWidgets();
            modalChild->flags |= kFormRedrawAll;
        }
        modalChild->Draw();
        return;
    }
    DrawWidgets();
}

bool CForm::IsCurrentScreen() const {
    return game != nullptr && game->GetCurrentScreen() != nullptr &&
           static_cast<const CForm*>(game->GetCurrentScreen()) == this;
}

bool CForm::IsShownForm() const {
    if (IsCurrentScreen()) return true;
    return parent != nullptr && parent->modalChild == this && parent->IsShownForm();
}

u32 CForm::AfterCommand(u32 command, bool redrawAgain) {
    Draw();
    if (command == 0) return 0;
    u32 code = OnCommand(command);
    // The command may have closed this form (a message box answered by a tap): drawing it again
    // would paint a dead box over its owner.
    if (redrawAgain && IsShownForm()) Draw();
    return code;
}

u32 CForm::OnKey(u32 key) {
    if (modalChild) return modalChild->OnKey(key);
    u32 command = 0;
    // Widgets near the end of the list are asked first, and the loop stops at the first nonzero
    // command.
    for (int i = widgets.GetCount(); i-- > 0 && command == 0;) {
        auto* widget = widgets.At<CWidget>(i);
        if (widget && (widget->capabilities & kWidgetTakesKeys) && widget->IsShown())
            command = widget->OnKey(key);
    }
    return AfterCommand(command, true);
}

u32 CForm::OnPen(i32 px, i32 py, u32 down, u32 moving) {
    u32 tick = game ? game->GetTickCounter() : 0;
    // If the guard was reset at tick 40, events during tick 40 are dropped and events from tick 41
    // onwards pass.
    if (tick - guardTick < 1) return 0;
    // Only a fresh pen-down opens the gate, so a drag or release left over from the tap that
    // opened the form is ignored.
    if (down != 0 && moving == 0) penDownSeen = 1;
    if (penDownSeen == 0) return 0;
    if (modalChild) return modalChild->OnPen(px, py, down, moving);
    u32 command = 0;
    for (int i = widgets.GetCount(); i-- > 0 && command == 0;) {
        auto* widget = widgets.At<CWidget>(i);
        if (widget && (widget->capabilities & kWidgetTakesPen) && widget->IsShown() &&
            (widget->state & kWidgetPenEnabled))
            command = widget->OnPen(px, py, down, moving);
    }
    return AfterCommand(command, true);
}

u32 CForm::OnTick(u32 tick) {
    if (modalChild) return modalChild->OnTick(tick);
    u32 command = 0;
    for (int i = widgets.GetCount(); i-- > 0 && command == 0;) {
        auto* widget = widgets.At<CWidget>(i);
        if (widget && (widget->capabilities & kWidgetTakesTicks) && widget->IsShown())
            command = widget->OnTick(tick);
    }
    // Ticks do not draw a second time after their command.
    return AfterCommand(command, false);
}

void CForm::ResetInputGuard() {
    guardTick = game ? game->GetTickCounter() : 0;
    penDownSeen = 0;
}

void CForm::OpenModal(CForm* dialog) {
    if (dialog == nullptr) return;
    dialog->flags |= kFormRedrawAll;
    dialog->ResetInputGuard();
    // Clearing the dialog's own child stops a reused dialog from forwarding input to a child left
    // from before.
    dialog->modalChild = nullptr;
    dialog->parent = this;
    modalChild = dialog;
    if (game) game->NoteKeyTargetChanged();
}

void CForm::CloseModal() {
    modalChild = nullptr;
    flags |= kFormRedrawAll;
    ResetInputGuard();
    if (game) game->NoteKeyTargetChanged();
}

u32 CForm::OnDialogKey(u32 key, u32 confirm, u32 cancel) {
    if (modalChild == nullptr) {
        // The use and attack keys map to confirm, the cancel key to cancel, and any other key to
        // 0. A 0 result, including a zero confirm or cancel id, falls through to the widgets.
        const u32 command = key == kCommandUse || key == kCommandAttack ? confirm
                            : key == kCommandCancel                     ? cancel
                                                                        : 0;
        if (command != 0) return AfterCommand(command, true);
    }
    // The qualified call skips virtual dispatch, so a subclass whose OnKey calls OnDialogKey does
    // not end up calling itself.
    return CForm::OnKey(key);
}
