#pragma once

#include <string_view>

#include "platform/Platform.h"

struct ca_context;

namespace zelvaret {

// Wave files and the bell through libcanberra (its PulseAudio backend). Plays
// never wait. Without a sound server every call fails at once and quietly:
// nothing is shown, and the next call tries to connect again.
class SoundPlayer {
  public:
    SoundPlayer() = default;
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Starts the file playing and returns. With doNotInterrupt a wave that
    // still plays is left alone and the call returns false (the new sound is
    // not played); otherwise the old one is stopped first. False as well when
    // the file is unreadable or no sound server takes it.
    bool play(std::string_view path, SoundOptions options);
    // Stops the wave (and the bell) at once.
    void stop();
    // The desktop's bell sound; silent when there is none.
    void beep();
    // True while the last wave started still plays.
    bool isPlaying();

  private:
    ca_context* context();

    ca_context* context_ = nullptr;
};

}  // namespace zelvaret
