/*
 * Small widget helpers that read the fonts, a picture's header, the interface picture sets and the
 * host's view state, each giving zeros or null when its input is absent. Interface sounds go to a
 * listener when a test has set one, and otherwise to the host's sound manager and interface sound
 * entries.
 */
#include "ui/WidgetHelpers.h"

#include "ui/WidgetHost.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/InterfacePictures.h"
#include "data/RecordHolder.h"
#include "display/FontSet.h"
#include "display/Video.h"
#include "sound/SoundManager.h"
#include "ui/PictureSets.h"
#include "display/ViewState.h"

namespace {

// A function-local static, so it exists on first use and SetInterfaceSoundListener and
// PlayInterfaceSound share the same one; an empty std::function counts as no listener.
InterfaceSoundListener& Listener() {
    static InterfaceSoundListener listener;
    return listener;
}

}  // namespace

i32 CurrentLineHeight(const CFontSet* fonts) {
    if (fonts == nullptr || fonts->CurrentFont() == nullptr) return 0;
    return fonts->CurrentFont()->LineHeight();
}

u16 PackColourWord(u32 colour) {
    // Red sits in the low byte, so 0x0000FF becomes PackRGB565(255, 0, 0).
    return PackRGB565(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

void DrawItemPicture(CVideo* video, const CRecordHolder* picture, const CPaletteRef* palette, i32 x, i32 y) {
    i32 w = 0, h = 0;
    // PictureSizeOf gives 0 x 0 for a null or too-short holder, so nothing is drawn without a
    // readable header.
    PictureSizeOf(picture, w, h);
    if (video != nullptr && w > 0 && h > 0) video->DrawPicturePartTransparentWithPalette(picture, palette, x, y, 0, 0, w, h);
}

void PictureSizeOf(const CRecordHolder* picture, i32& width, i32& height) {
    width = 0;
    height = 0;
    if (picture == nullptr || picture->data == nullptr || picture->Size() < 8) return;
    const u8* d = picture->data;
    // Width and height are little-endian 16-bit words at bytes 2..3 and 4..5, read signed: bytes
    // 0x40, 0x01 give 320.
    const i16 w = static_cast<i16>(d[2] | (d[3] << 8));
    const i16 h = static_cast<i16>(d[4] | (d[5] << 8));
    // A negative size is no size: nothing of it can be drawn or scaled.
    width = w > 0 ? w : 0;
    height = h > 0 ? h : 0;
}

CRecordHolder* const* StandardButtonFrames(CWidgetHost* game, bool pressed) {
    // A run of three pictures from the role's first number, or null when the run is not wholly
    // interface pictures.
    return InterfacePictureSet(game, pressed ? kPictureButtonFramePressed : kPictureButtonFrame, 3);
}

CViewRect GameViewRect(CWidgetHost* game) {
    CViewRect r;
    const CViewState* view = game ? game->GetViewState() : nullptr;
    // Without a host or a view state the rectangle stays all zeros.
    if (view == nullptr) return r;
    r.x = static_cast<i32>(view->viewX);
    r.y = static_cast<i32>(view->viewY);
    r.width = static_cast<i32>(view->viewWidth);
    r.height = static_cast<i32>(view->viewHeight);
    return r;
}

void GameFrameBufferSize(CWidgetHost* game, i32& width, i32& height) {
    const CViewState* view = game ? game->GetViewState() : nullptr;
    width = view ? view->frameBuffer.width : 0;
    height = view ? view->frameBuffer.height : 0;
}

u32 PlayerFacing(CWidgetHost* game) { return game ? game->GetPlayerFacing() : 0; }

i32 PlayInterfaceSound(CWidgetHost* game, u32 which, i32 relativeVolume) {
    // Any value of `which` other than 0 picks the confirm record, not only 1.
    const u16 record = which == 0 ? kInterfaceSoundClick : kInterfaceSoundConfirm;
    // A listener takes the sound in place of the sound system, and no mixer channel is reported.
    if (Listener()) {
        Listener()(record, relativeVolume);
        return kNoChannel;
    }
    CSoundManager* sound = game ? game->GetSound() : nullptr;
    if (sound == nullptr) return kNoChannel;
    // The host is asked with `which` as passed, not with the record chosen above for the listener.
    if (CSoundEntry* entry = game->GetInterfaceSound(static_cast<int>(which)))
        return sound->PlayEffect(entry, relativeVolume);
    return kNoChannel;
}

void SetInterfaceSoundListener(InterfaceSoundListener listener) { Listener() = std::move(listener); }
