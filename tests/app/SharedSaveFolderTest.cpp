// Two copies of the game on one save folder: the copy whose player opens the save screen while the
// other copy is writing a save leaves that save's temporary file alone, so that the save completes;
// what a copy that died while writing left behind goes when the slots are listed.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Game.h"
#include "platform/Files.h"
#include "screens/frontend/LoadSaveScreen.h"
#include "tests/support/FrameRig.h"
#include "ui/ScreenIds.h"

namespace {

constexpr u32 kOthersSlot = 2;

// The other copy: a child process holding the same game, which writes its save of the slot whenever
// the test asks and answers with the result ("ok", or why not).
class OtherCopy {
public:
    bool Start(CGame& game) {
        int ask[2], answer[2];
        if (pipe(ask) != 0 || pipe(answer) != 0) return false;
        pid_ = fork();
        if (pid_ == 0) {
            close(ask[1]);
            close(answer[0]);
            // The test stops this copy between the making of its temporary file and the rename, on the
            // word of a folder watch. On a busy machine the test's process, woken by the watch, must
            // come before this one's rename: at the lowest priority it does, whatever else runs.
            setpriority(PRIO_PROCESS, 0, 19);
            // The test stops this copy between the making of its temporary file and the rename, on the
            // word of a folder watch. On a busy machine the test's process, woken by the watch, must
            // come before this one's rename: at the lowest priority it does, whatever else runs.
            setpriority(PRIO_PROCESS, 0, 19);
            char c = 0;
            while (read(ask[0], &c, 1) == 1) {
                const std::string result =
                    game.saveGames.Save(kOthersSlot) == 1 ? std::string("ok") : game.saveGames.LastError();
                if (write(answer[1], result.data(), result.size()) < 0) _exit(2);
            }
            _exit(0);
        }
        close(ask[0]);
        close(answer[1]);
        ask_ = ask[1];
        answer_ = answer[0];
        return pid_ > 0;
    }
    ~OtherCopy() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (ask_ >= 0) close(ask_);
        if (answer_ >= 0) close(answer_);
    }
    bool AskToSave() { return write(ask_, "s", 1) == 1; }
    std::string Answer() {
        char buffer[512];
        const ssize_t n = read(answer_, buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("(no answer)");
    }
    void Stop() { kill(pid_, SIGSTOP); }
    void Resume() { kill(pid_, SIGCONT); }
    void Kill() {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

private:
    pid_t pid_ = 0;
    int ask_ = -1, answer_ = -1;
};

// Watches the save folder for files that appear in it.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& folder) {
        fd_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (fd_ >= 0) inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~FolderWatch() {
        if (fd_ >= 0) close(fd_);
    }
    bool Ok() const { return fd_ >= 0; }
    // Waits for the next file made in the folder and gives its name. One read may bring several
    // events: each is given in turn.
    std::string NextCreated() {
        while (next_ >= filled_) {
            const ssize_t n = read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd wait{fd_, POLLIN, 0};
                poll(&wait, 1, -1);
                continue;
            }
            if (n < static_cast<ssize_t>(sizeof(inotify_event))) return {};
            next_ = 0;
            filled_ = static_cast<size_t>(n);
        }
        const auto* event = reinterpret_cast<const inotify_event*>(buffer_ + next_);
        next_ += sizeof(inotify_event) + event->len;
        return event->len ? std::string(event->name) : std::string();
    }
    // Forgets every file made so far. A save may make a second temporary file (the first one taken for a
    // leftover by the other copy's tidying before it was locked), and a name left over from one save
    // would be taken for the next save's.
    void Forget() {
        while (read(fd_, buffer_, sizeof buffer_) > 0) {
        }
        next_ = filled_ = 0;
    }

private:
    int fd_ = -1;
    alignas(inotify_event) char buffer_[4096];
    size_t next_ = 0, filled_ = 0;
};

bool IsTemporaryOfTheSlot(const std::string& name) {
    const std::string slot = "VantrelSave" + std::to_string(kOthersSlot) + ".pdb";
    return name.size() > slot.size() && name.compare(0, slot.size(), slot) == 0;
}

// Asks the other copy to save and holds it while its temporary file is there, written in part or not
// at all; a save that renamed its file before the hold came is asked for again. The temporary file's
// name, empty when no save was caught.
std::string HoldWhileWriting(OtherCopy& other, FolderWatch& watch, const std::string& folder) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        watch.Forget();
        if (!other.AskToSave()) return {};
        std::string made;
        while (!IsTemporaryOfTheSlot(made = watch.NextCreated()))
            if (made.empty()) return {};
        other.Stop();
        if (std::filesystem::exists(folder + made)) return made;
        other.Resume();
        if (other.Answer() != "ok") return {};
    }
    return {};
}

}  // namespace

TEST(SharedSaveFolder, TheSaveScreenOfOneCopyLeavesTheOthersSaveInProgressAlone) {
    testing_support::FrameRig rig;
    ASSERT_TRUE(rig.StartNewGameInView());
    CGame& game = *rig.Game();
    const std::string folder = game.saveGames.Folder();
    FolderWatch watch(folder);
    ASSERT_TRUE(watch.Ok());
    OtherCopy other;
    ASSERT_TRUE(other.Start(game));

    ASSERT_FALSE(HoldWhileWriting(other, watch, folder).empty()) << "no save was caught while it wrote";

    // This copy's player opens the save screen, which lists the slots.
    rig.MenuEntry(4);
    rig.Tick(30);
    ASSERT_EQ(rig.Current(), game.GetScreen(kScreenLoadSave));
    other.Resume();
    EXPECT_EQ(other.Answer(), "ok") << "the other copy's save of slot " << kOthersSlot;
    const std::unique_ptr<CSavedGameInfo> info = game.saveGames.List(kOthersSlot);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->damaged);

    // A copy that dies while it writes leaves its temporary file; the next listing removes it.
    const std::string left = HoldWhileWriting(other, watch, folder);
    ASSERT_FALSE(left.empty()) << "no save was caught while it wrote";
    other.Kill();
    ASSERT_TRUE(std::filesystem::exists(folder + left));
    const std::unique_ptr<CSavedGameInfo> after = game.saveGames.List(kOthersSlot);
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_FALSE(IsTemporaryOfTheSlot(entry.path().filename().string())) << entry.path();
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->damaged);
}
