#include "sound/SoundManager.h"

#include "sound/SampleData.h"

#include <algorithm>

CSoundManager::CSoundManager() = default;

CSoundManager::~CSoundManager() { Release(); }

// Null settings pointers fall back to the manager's own words, so SetVolumes always has somewhere
// to write. The result of Open is ignored, so a mixer with no device still takes calls.
void CSoundManager::Init(u32* soundVolumeSetting, u32* musicVolumeSetting) {
    soundVolume_ = soundVolumeSetting ? soundVolumeSetting : &ownSound_;
    musicVolume_ = musicVolumeSetting ? musicVolumeSetting : &ownMusic_;
    mixer_ = std::make_unique<Mixer>();
    mixer_->Open();
    effectsScale_ = 10;
    musicScale_ = 10;
    SetVolumes(static_cast<i32>(*soundVolume_), static_cast<i32>(*musicVolume_));
}

void CSoundManager::Release() {
    if (mixer_) {
        // Channels stop before the mixer closes and before music_ is freed. The order matters
        // because music channels may still be reading music_.
        mixer_->StopAllSamples();
        mixer_->StopAllMusic();
        mixer_->Close();
    }
    music_.reset();
    mixer_.reset();
}

void CSoundManager::SetVolumes(i32 effects, i32 music) {
    const u32 e = static_cast<u32>(std::clamp(effects, 0, 10));
    const u32 m = static_cast<u32>(std::clamp(music, 0, 10));
    *soundVolume_ = e;
    *musicVolume_ = m;
    if (mixer_) {
        // The 0..10 settings map onto 0..64 with integer division: 10 gives 64, 5 gives 32, 3
        // gives 19.
        mixer_->SetSampleVolume(e * 64 / 10);
        mixer_->SetMusicVolume(m * 64 / 10);
    }
}

i32 CSoundManager::StartEffect(CSoundEntry* entry, i32 relative, bool looped) {
    const i32 channel = StartVoice(entry, relative, looped);
    // The watcher hears every start with an entry, even one that returned kNoChannel.
    if (watcher_ != nullptr && entry != nullptr) watcher_->EffectStarted(entry, relative, looped, channel);
    return channel;
}

i32 CSoundManager::StartVoice(CSoundEntry* entry, i32 relative, bool looped) {
    if (entry == nullptr || !mixer_) return kNoChannel;
    // A level outside 0..10 would have no voice slot.
    const i32 rel = std::clamp(relative, 0, 10);
    // With effectsScale_ at 10, a relative level of 7 selects voice 7 at volume 7*64/10 = 44.
    const u32 level = std::min<u32>(effectsScale_ * static_cast<u32>(rel) / 10, 10);
    SampleData* voice = entry->Voice(level);
    if (voice == nullptr) voice = entry->CreateVoice(level);
    // "Nothing played" must not look like music channel 0 to a caller that keeps the handle.
    if (voice == nullptr) return kNoChannel;
    voice->volume = std::min<u32>(level * 64 / 10, 64);
    // One voice serves both kinds of start, so a looped start must not leave later ones looping.
    voice->loop = looped;
    return mixer_->PlaySample(*voice);
}

i32 CSoundManager::PlayEffect(CSoundEntry* entry, i32 relative) {
    return StartEffect(entry, relative, false);
}

i32 CSoundManager::PlayEffectLooped(CSoundEntry* entry, i32 relative) {
    return StartEffect(entry, relative, true);
}

void CSoundManager::ReleaseMusic() {
    // The module is stopped under the device lock before it is reset, so the mixing thread never
    // reads freed data.
    if (watcher_ != nullptr && music_) watcher_->MusicReleased();
    if (music_ && mixer_) mixer_->StopModule(music_.get());
    music_.reset();
}

i32 CSoundManager::PlayMusic(CMusicEntry* entry) {
    if (entry == nullptr || !mixer_) return kNoChannel;
    // Loading a piece may free the records of the one playing now, so that one stops first.
    ReleaseMusic();
    CMusicSource source;
    // When loading or Set fails, the previous piece stays released and nothing plays.
    if (!entry->LoadMusic(source)) return kNoChannel;
    auto module = std::make_unique<ModuleData>();
    module->volume = 64;
    module->pan = 255;
    module->tempoBaseRate = 44100;
    if (module->Set(source.header, source.patterns, source.samples, source.samples2) != 0) return kNoChannel;
    module->loop = true;
    music_ = std::move(module);
    const i32 channel = mixer_->PlayModule(*music_);
    if (watcher_ != nullptr) watcher_->MusicStarted(entry, channel);
    return channel;
}

i32 CSoundManager::PlaySound(CSoundCatalogue& catalogue, std::string_view name, i32 relative) {
    return PlayEffect(catalogue.FindSound(name), relative);
}

i32 CSoundManager::PlayMusicByName(CSoundCatalogue& catalogue, std::string_view name) {
    return PlayMusic(catalogue.FindMusic(name));
}

void CSoundManager::ReleaseSound(CSoundEntry* entry) {
    if (entry == nullptr) return;
    if (mixer_) {
        const std::span<const u8> image = entry->Image();
        // Channels reading anywhere inside the entry's image are stopped before its voices are
        // deleted.
        mixer_->StopSamplesWithin(image.data(), image.size());
    }
    entry->DeleteVoices();
}

void CSoundManager::StopChannel(i32 index) {
    // The watcher is told even when there is no mixer. An index outside the channel range gets
    // null from Channel and does nothing.
    if (watcher_ != nullptr) watcher_->ChannelStopped(index);
    if (!mixer_) return;
    if (SoundChannel* c = mixer_->Channel(index)) c->Stop();
}

void CSoundManager::StopAllSamples() {
    if (watcher_ != nullptr) watcher_->SamplesStopped();
    if (mixer_) mixer_->StopAllSamples();
}

SoundChannel* CSoundManager::ResumeChannel(i32 index) {
    if (!mixer_) return nullptr;
    SoundChannel* c = mixer_->Channel(index);
    // A stopped channel is not unpaused, but it is still returned.
    if (c != nullptr && !c->IsStopped()) c->SetPaused(false);
    return c;
}
