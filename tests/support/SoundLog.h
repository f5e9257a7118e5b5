// What a running game asks of its sound front-end, in order, as lines a test compares: "play NAME 10",
// "loop NAME 6", "stop channel 5", "stop samples", "music NAME", "stop music". World sounds and
// pieces are named by the world's catalogue, the two interface sounds "click" and "confirm".
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/Game.h"
#include "data/ResourceCatalogue.h"
#include "data/WorldLists.h"
#include "sound/SoundManager.h"

namespace testing_support {

class SoundLog : public ISoundWatcher {
public:
    // Listens to the game's front-end until destroyed.
    explicit SoundLog(CGame& game) : game_(game) {
        if (game_.sound) game_.sound->SetWatcher(this);
    }
    ~SoundLog() override {
        if (game_.sound) game_.sound->SetWatcher(nullptr);
    }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    void EffectStarted(const CSoundEntry* entry, i32 relative, bool looped, i32) override {
        lines.push_back(std::string(looped ? "loop " : "play ") + NameOf(entry) + " " +
                        std::to_string(relative));
    }
    void ChannelStopped(i32 channel) override { lines.push_back("stop channel " + std::to_string(channel)); }
    void SamplesStopped() override { lines.push_back("stop samples"); }
    void MusicStarted(const CMusicEntry* entry, i32) override {
        const auto* song = dynamic_cast<const CSong*>(entry);
        lines.push_back("music " + (song ? song->name : std::string("?")));
    }
    void MusicReleased() override { lines.push_back("stop music"); }

    void Clear() { lines.clear(); }
    // Whether a line was logged, and how often.
    bool Has(const std::string& line) const { return Count(line) > 0; }
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The lines that begin with `prefix` ("loop ", "music "), in order.
    std::vector<std::string> Starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
        return out;
    }

    std::vector<std::string> lines;

private:
    std::string NameOf(const CSoundEntry* entry) const {
        if (entry == game_.GetInterfaceSound(0)) return "click";
        if (entry == game_.GetInterfaceSound(1)) return "confirm";
        if (const auto* sound = dynamic_cast<const CWorldSound*>(entry)) return sound->name;
        return "?";
    }

    CGame& game_;
};

}  // namespace testing_support
