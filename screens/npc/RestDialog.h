// The night's sleep: a fire that burns and crackles, the title "Resting...", an hour count from 1 to 8
// at one hour per second and, at hour 8, the wake-up text and the close button, which silences the
// fire. The owner advances the clock before the count; at an inn the dialog gives the inn's benefits
// itself when the count ends, in the open the owner has restored the player and the dialog only
// reports it.
#pragma once

#include <memory>

#include "core/Types.h"
#include "screens/npc/NpcServiceRules.h"
#include "ui/Buttons.h"
#include "ui/Form.h"
#include "ui/PictureWidgets.h"
#include "ui/TextLabel.h"

class CNpc;
class CRecordHolder;
class IGameViewTravel;

class CRestDialog : public CForm {
public:
    static constexpr u16 kLayoutGroup = 1;
    static constexpr u32 kCloseCommand = 5;
    // The fire's eight pictures, shown in turn.
    static constexpr u16 kFirstFirePicture = 3062;
    static constexpr int kFirePictures = 8;
    static constexpr const char* kFireSound = "bsnd_fire";
    static constexpr i32 kFireVolume = 6;

    CRestDialog();
    ~CRestDialog() override;

    // host: the innkeeper, or null in the open. customer: whom the inn's benefits go to (may be null).
    // view: the game view, whose own sounds and music fall silent for the night (may be null).
    void Open(const CNpc* host, INpcCustomer* customer, IGameViewTravel* view = nullptr);
    // Takes the dialog down and frees the fire's pictures; the next Open reads them again.
    void Close();
    // Set by the owner after Open when it rained while the player slept.
    void SetRained(bool rained) { rained_ = rained; }

    u32 OnCommand(u32 command) override;
    // Once the sleep is over, the use key and Escape close the dialog as its close button does.
    u32 OnKey(u32 key) override;
    u32 OnTick(u32 tick) override;

    u32 GetHour() const { return counter_.GetHour(); }
    const char* GetWakeText() const { return wakeText.text.GetText(); }

    CPicture frame, innerFrame;
    CAnimation fire;
    CTextLabel title;
    CTextLabel hourNumber;
    CTextLabel hoursLabel;
    CTextLabel wakeText;
    CBitmapButton closeButton;

private:
    void Finish();

    std::unique_ptr<CRecordHolder> firePictures_[kFirePictures];
    CRecordHolder* fireFrames_[kFirePictures] = {};
    const CNpc* host_ = nullptr;
    bool curedPoison_ = false;
    bool rained_ = false;
    CRestCounter counter_;
};
