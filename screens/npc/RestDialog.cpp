#include "screens/npc/RestDialog.h"

#include <string>

#include "core/RecordHolder.h"
#include "data/Npc.h"
#include "platform/Clock.h"
#include "screens/frontend/DialogKit.h"
#include "screens/frontend/FrontendWidgets.h"
#include "screens/npc/LayoutPlacing.h"
#include "ui/InterfacePictureRoles.h"
#include "ui/Layout.h"
#include "ui/WidgetHelpers.h"
#include "core/LayoutTable.h"
#include "ui/PictureSets.h"
#include "ui/WidgetGameData.h"
#include "ui/WidgetHost.h"
#include "sound/SoundManager.h"
#include "world/GameViewTravel.h"

namespace {

constexpr u32 kFire = 1, kTitle = 2, kHour = 3, kHours = 4, kClose = 5, kInnerFrame = 6, kWake = 7;

const char* HoursWord(u32 hour) { return hour == 1 ? "hour" : "hours"; }

}  // namespace

CRestDialog::CRestDialog() = default;
CRestDialog::~CRestDialog() = default;

void CRestDialog::Open(const CNpc* host, INpcCustomer* customer, IGameViewTravel* view) {
    for (int i = 0; i < kFirePictures; ++i) {
        if (!firePictures_[i]) firePictures_[i] = std::make_unique<CRecordHolder>();
        if (!firePictures_[i]->IsLoaded())
            firePictures_[i]->Load(dataDb, static_cast<u16>(kFirstFirePicture + i));
        fireFrames_[i] = firePictures_[i]->IsLoaded() ? firePictures_[i].get() : nullptr;
    }
    RemoveAllWidgets();
    // Centred and framed like the other dialogs; the owner's screen is drawn again beneath it so
    // that nothing of a message it closed just before stays in view.
    CentreDialog(*this, kLayoutGroup);
    PlaceDialogFrame(*this, frame, kLayoutGroup);
    const bool small = IsSmallLayoutMode(game ? game->GetLayoutMode() : 0);
    frame.frameSet = InterfacePictureSet(game, small ? kPictureCompactFrameSet : kPictureLargeFrameSet, 9);
    if (PlaceWidget(*this, innerFrame, kLayoutGroup, kInnerFrame)) {
        innerFrame.frameSet = frame.frameSet;
        innerFrame.transparent = 1;
        innerFrame.sides = 0x0F;
    }
    // A fire without its first picture has no size to be drawn at.
    if (PlaceWidget(*this, fire, kLayoutGroup, kFire)) fire.SetFrames(fireFrames_[0] ? fireFrames_ : nullptr);
    if (parent) parent->flags |= kFormRedrawAll;
    PlaceLabel(*this, title, kLayoutGroup, kTitle, "Resting...", CTextLabel::kAlignCentre, 2, 0xffffff);
    PlaceLabel(*this, hourNumber, kLayoutGroup, kHour, "1",
               CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 2, 0x64c8c8);
    // The count starts at one: "1 hour", and "hours" from the second on.
    PlaceLabel(*this, hoursLabel, kLayoutGroup, kHours, HoursWord(1),
               CTextLabel::kAlignLeft | CTextLabel::kAlignMiddle, 1, 0xc8c8c8);
    // Centred in its element both ways: the element has room for the longest text in every layout.
    PlaceLabel(*this, wakeText, kLayoutGroup, kWake, "", CTextLabel::kAlignCentre | CTextLabel::kAlignMiddle, 1,
               0xc8c8c8);
    PlacePictureButton(*this, closeButton, kLayoutGroup, kClose, kPictureClose,
                       static_cast<u16>(kPictureClose + 1), true);
    closeButton.Show(0);
    host_ = host;
    // The night is had the moment it is paid for, as the rent goes and the clock moves on then: the
    // count only shows it pass, and a game that ends during the count keeps the rest it bought.
    curedPoison_ = host && customer && ApplyInnRest(*customer);
    rained_ = false;
    if (view) view->StopQueuedSounds(true);
    counter_.Start(plat::TickCount());
    WidgetGameData().PlaySoundLooped(kFireSound, kFireVolume);
    flags |= kFormRedrawAll;
    ResetInputGuard();
}

void CRestDialog::Close() {
    RemoveAllWidgets();
    fire.SetFrames(nullptr);
    for (int i = 0; i < kFirePictures; ++i) {
        fireFrames_[i] = nullptr;
        firePictures_[i].reset();
    }
}

u32 CRestDialog::OnKey(u32 key) {
    return closeButton.IsShown() ? OnDialogKey(key, kCloseCommand, kCloseCommand) : CForm::OnKey(key);
}

u32 CRestDialog::OnCommand(u32 command) {
    if (command != kCloseCommand) return 0;
    // Every sample ends, the fire's loop with it.
    if (CSoundManager* sound = game ? game->GetSound() : nullptr) sound->StopAllSamples();
    PlayInterfaceSound(game, 1, 10);
    return parent ? parent->OnCommand(kCloseCommand) : 0;
}

u32 CRestDialog::OnTick(u32 tick) {
    if (counter_.Tick(plat::TickCount())) {
        hourNumber.SetText(std::to_string(counter_.GetHour()).c_str());
        hoursLabel.SetText(HoursWord(counter_.GetHour()));
        if (counter_.IsFinished()) Finish();
        flags |= kFormRedrawAll;
        Draw();
    }
    return CForm::OnTick(tick);
}

void CRestDialog::Finish() {
    std::string text;
    if (host_) {
        text = std::string("As you wake up, ") + (host_->GetName() ? host_->GetName() : "") +
               " serves delicious food and water.\r" +
               "You feel you're fully rested.\r(hp and sp are increased for a while).\r";
        if (curedPoison_) text += "You're no longer poisoned.\r";
    } else {
        text = "You eat and drink as you wake up.\r";
        text += rained_
                    ? "Because it was raining while you slept, your hp and sp may not have recovered fully."
                    : "Your hp and sp have been restored.";
    }
    wakeText.SetText(text.c_str());
    closeButton.Show(1);
}
