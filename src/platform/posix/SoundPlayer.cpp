#include "platform/posix/SoundPlayer.h"

#include <canberra.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace zelvaret {
namespace {

// canberra tells sounds apart by an id of the caller's choosing.
constexpr std::uint32_t kWaveId = 1;
constexpr std::uint32_t kBellId = 2;

std::string absolutePath(std::string_view path) {
    if (!path.empty() && path.front() == '/') return std::string(path);
    char buffer[PATH_MAX];
    if (::getcwd(buffer, sizeof buffer) == nullptr) return std::string(path);
    return std::string(buffer) + "/" + std::string(path);
}

}  // namespace

SoundPlayer::~SoundPlayer() {
    if (context_) ca_context_destroy(context_);
}

ca_context* SoundPlayer::context() {
    if (context_) return context_;
    ca_context* created = nullptr;
    if (ca_context_create(&created) != CA_SUCCESS) return nullptr;
    ca_context_change_props(created, CA_PROP_APPLICATION_NAME, "Zelvaret", CA_PROP_APPLICATION_ID,
                            "zelvaret", nullptr);
    context_ = created;
    return context_;
}

bool SoundPlayer::play(std::string_view path, SoundOptions options) {
    std::string file = absolutePath(path);
    if (path.empty() || ::access(file.c_str(), R_OK) != 0) return false;
    ca_context* sound = context();
    if (!sound) return false;
    if (isPlaying()) {
        if (options.doNotInterrupt) return false;
        ca_context_cancel(sound, kWaveId);
    }
    int result =
        ca_context_play(sound, kWaveId, CA_PROP_MEDIA_FILENAME, file.c_str(), CA_PROP_MEDIA_ROLE,
                        "event", CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
    return result == CA_SUCCESS;
}

void SoundPlayer::stop() {
    if (!context_) return;
    ca_context_cancel(context_, kWaveId);
    ca_context_cancel(context_, kBellId);
}

void SoundPlayer::beep() {
    ca_context* sound = context();
    if (!sound) return;
    for (const char* event : {"bell-terminal", "bell"}) {
        if (ca_context_play(sound, kBellId, CA_PROP_EVENT_ID, event, nullptr) == CA_SUCCESS) return;
    }
}

bool SoundPlayer::isPlaying() {
    if (!context_) return false;
    int playing = 0;
    if (ca_context_playing(context_, kWaveId, &playing) != CA_SUCCESS) return false;
    return playing != 0;
}

}  // namespace zelvaret
