/*
 * Runs the ship-voyage dialog over the game view. Open loads the travel picture and strip only
 * when they are not yet loaded, then places the frames, OK button, picture view and text label,
 * and starts the strip animation and the looped travel sound. OnTick redraws the whole form on
 * every tick. The OK command, from the button or from OnDialogKey, stops all samples, plays a
 * click, changes to the stored destination map and passes kOk to the parent. ReleasePicture clears
 * the view before it frees the two holders.
 */
#include "screens/panels/RealmTravelDialog.h"

#include "core/LayoutTable.h"
#include "core/RecordHolder.h"
#include "screens/npc/CraftWidgets.h"
#include "screens/panels/GameViewDialogHost.h"
#include "screens/panels/ViewDialogPlacing.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/WidgetHelpers.h"
#include "ui/WidgetHost.h"

namespace {

// Element ids within kLayoutGroup that are placed by Open.
constexpr u32 kFrameElement = 19, kPictureElement = 227, kInnerFrameElement = 229, kTextElement = 230;

}  // namespace

CRealmTravelDialog::CRealmTravelDialog() = default;
CRealmTravelDialog::~CRealmTravelDialog() = default;

bool CRealmTravelDialog::HoldsPicture() const { return picture && picture->IsLoaded(); }

void CRealmTravelDialog::Open(const char* voyageText, const char* voyageDestination) {
    // The picture is kept from one Open to the next and is read again only after ReleasePicture or
    // a failed load.
    if (!HoldsPicture()) {
        if (!picture) picture = std::make_unique<CRecordHolder>();
        picture->Load(dataDb, kTravelPicture);
    }
    if (!strip) strip = std::make_unique<CRecordHolder>();
    if (!strip->IsLoaded()) strip->Load(dataDb, kTravelStrip);
    // Every Open removes and places the widgets again, so the layout follows the current layout
    // mode.
    RemoveAllWidgets();
    CentreInGameView(*this, kLayoutGroup);
    background = game ? game->GetInterfacePicture(kPictureDialogBackground) : nullptr;
    drawBackground = 1;
    // Without a game the layout mode is taken as 0.
    const u16 frameSet =
        IsSmallLayoutMode(game ? game->GetLayoutMode() : 0) ? kPictureCompactFrameSet : kPictureLargeFrameSet;
    craft::PlaceWidget(*this, frame, kLayoutGroup, kFrameElement);
    craft::SetupFrame(frame, game, frameSet);
    craft::PlaceWidget(*this, innerFrame, kLayoutGroup, kInnerFrameElement);
    craft::SetupFrame(innerFrame, game, frameSet);
    craft::PlaceButton(*this, okButton, okPictures, kLayoutGroup, kOk, kPictureOk, 0);
    craft::PlaceWidget(*this, view, kLayoutGroup, kPictureElement);
    craft::PlaceWidget(*this, text, kLayoutGroup, kTextElement);
    text.font = 1;
    text.textColour = 0xC8C8C8;
    text.outline = 1;
    text.alignment = CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle;

    if (host) host->StopQueuedSounds(true);
    // A null or empty destination leaves the previous one in place.
    if (voyageDestination && *voyageDestination) destination = voyageDestination;
    // If the picture failed to load, the view gets neither picture nor strip, even when the strip
    // is loaded.
    view.SetPicture(HoldsPicture() ? picture.get() : nullptr, 0, 0, 0);
    view.SetOverlayStrip(HoldsPicture() && strip->IsLoaded() ? strip.get() : nullptr, kStripFrames,
                         kStripTicks);
    view.SetAnimating(true);
    if (host) host->PlayNamedSound(kTravelSound, true);
    text.SetText(voyageText ? voyageText : "");
    flags |= kFormRedrawAll;
    ResetInputGuard();
}

// The view is cleared before the holders are released, so it never holds released records.
void CRealmTravelDialog::ReleasePicture() {
    view.SetPicture(nullptr, 0, 0, 0);
    view.SetOverlayStrip(nullptr, 0, 0);
    if (picture) picture->Release();
    if (strip) strip->Release();
}

u32 CRealmTravelDialog::OnTick(u32 tick) {
    flags |= kFormRedrawAll;
    Draw();
    return CForm::OnTick(tick);
}

u32 CRealmTravelDialog::OnKey(u32 key) { return OnDialogKey(key, kOk, kOk); }

u32 CRealmTravelDialog::OnCommand(u32 command) {
    // Any command other than kOk is ignored and returns 0.
    if (command != kOk) return 0;
    // The looped sound ends before the new map is entered.
    if (host) host->StopAllSamples();
    PlayInterfaceSound(game, 1, 10);
    if (host) host->ChangeMap(destination.GetText());
    // Without a parent the dialog changes the map but nobody takes it down.
    return parent ? parent->OnCommand(kOk) : 0;
}
