/*
 * Exercises SoundPlayer against a real PulseAudio server and against a socket where nobody
 * listens. The tests generate their own wave files, and PulseServer starts a private server and
 * points this process at it through environment variables. The fixture waits until that server
 * accepts connections before a test plays anything. Playback runs in the background, so the tests
 * poll for what happens later and assert directly on what must hold as soon as a call returns.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "PosixTestSupport.h"
#include "platform/posix/SoundPlayer.h"

// POSIX leaves the declaration of this variable to the program; posix_spawnp needs it to hand the
// environment to the child.
extern char** environ;

namespace zelvaret {
namespace {

using testing::eventually;
using testing::ScopedEnv;
using testing::TempDir;

// A 16-bit mono PCM wave of the given length (a quiet tone).
std::string waveFile(int milliseconds) {
    const std::uint32_t rate = 8000;
    // For 5000 ms this is 8000 * 5000 / 1000 = 40000 samples, or 80000 bytes. The product must fit
    // in 32 bits, which limits the length to about 536 seconds.
    const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // The sign changes every 10 samples, so a period is 20 samples and the tone is a 400 Hz
        // square wave.
        std::int16_t value = (i / 10) % 2 ? 2000 : -2000;
        data.append(reinterpret_cast<const char*>(&value), 2);
    }
    // The numbers are copied in the byte order of the host, which is what a RIFF file expects on a
    // little-endian machine.
    auto u32 = [](std::uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); };
    // The 36 counts the header bytes after the RIFF size field: 4 for "WAVE", 24 for the format
    // chunk and 8 for the head of the data chunk. A 50 ms wave has 800 data bytes, so the field
    // holds 836.
    return "RIFF" + u32(36 + static_cast<std::uint32_t>(data.size())) + "WAVEfmt " + u32(16) +
           u16(1) + u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
           u32(static_cast<std::uint32_t>(data.size())) + data;
}

// Makes a real connection and drops it at once, because a socket file alone does not prove that a
// server is listening.
bool socketAccepts(const std::string& path) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // At most size - 1 bytes are copied, so the zeroed structure always keeps a terminating null.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// Collects only standard output and drops the exit status, so a command that fails without output
// looks the same as one with nothing to say.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// A private PulseAudio server with one null sink, on a socket of its own,
// for the life of the object. The client side of this process is pointed at
// it (PULSE_SERVER) and told never to start a server by itself.
class PulseServer {
  public:
    explicit PulseServer(const TempDir& dir)
        : socket_(dir.path("native")),
          runtime_("XDG_RUNTIME_DIR", dir.path()),
          home_("HOME", dir.path()),
          server_("PULSE_SERVER", "unix:" + socket_),
          clientConfig_("PULSE_CLIENTCONFIG", dir.path("client.conf")) {
        testing::writeFile(dir.path("client.conf"), "autospawn = no\n");
        std::vector<std::string> args = {
            "pulseaudio",
            "-n",
            "--daemonize=no",
            "--exit-idle-time=-1",
            "--system=false",
            "--use-pid-file=false",
            "--log-target=file:" + dir.path("pulse.log"),
            "--load=module-null-sink",
            "--load=module-native-protocol-unix socket=" + socket_ + " auth-anonymous=1",
        };
        std::vector<char*> argv;
        // The pointers refer to the strings in args, which must stay unchanged until the spawn
        // call has returned.
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "pulseaudio", nullptr, nullptr, argv.data(), environ) != 0) {
            // The value of pid_ is unspecified after a failed spawn; zero tells ready() and the
            // destructor that there is no child.
            pid_ = 0;
        }
    }
    // The body runs before the members are destroyed, so the server is gone before the environment
    // variables are released. Waiting for the child keeps it from staying behind as a zombie.
    ~PulseServer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // A copy would kill and wait for the same process a second time.
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool ready() {
        return pid_ > 0 && eventually([this] { return socketAccepts(socket_); });
    }

  private:
    // Members are initialised in the order of declaration, and server_ is built from socket_, so
    // socket_ has to stay first.
    std::string socket_;
    ScopedEnv runtime_;
    ScopedEnv home_;
    ScopedEnv server_;
    ScopedEnv clientConfig_;
    pid_t pid_ = 0;
};

class SoundPlayerWithServer : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.ready()) << testing::readFile(dir.path("pulse.log"));
        testing::writeFile(dir.path("long.wav"), waveFile(5000));
    }
    // The server is constructed from dir and writes its log there, so dir is declared first and
    // destroyed last.
    TempDir dir;
    PulseServer server{dir};
};

TEST_F(SoundPlayerWithServer, PlaysWithoutWaitingAndStopsAtOnce) {
    SoundPlayer player;
    ASSERT_TRUE(player.play(dir.path("long.wav"), {}));
    // Back before the five-second wave is over, and the server has a stream.
    EXPECT_TRUE(player.isPlaying());
    // The stream shows up on the server with a delay, hence the polling. Error text is discarded
    // so that it cannot pass for a listed stream.
    EXPECT_TRUE(eventually(
        [] { return !commandOutput("pactl list short sink-inputs 2>/dev/null").empty(); }));

    player.stop();
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(SoundPlayerWithServer, DoNotInterruptLeavesAPlayingWaveAlone) {
    SoundPlayer player;
    ASSERT_TRUE(player.play(dir.path("long.wav"), {}));
    // The refusal is reported as false, though the file is fine and the first wave plays on.
    EXPECT_FALSE(player.play(dir.path("long.wav"), SoundOptions{true}));
    EXPECT_TRUE(player.isPlaying());
    // Without the option the wave starts over.
    EXPECT_TRUE(player.play(dir.path("long.wav"), SoundOptions{false}));
    EXPECT_TRUE(player.isPlaying());
    player.stop();

    // A short wave that has ended is replayed even with the option.
    testing::writeFile(dir.path("short.wav"), waveFile(50));
    ASSERT_TRUE(player.play(dir.path("short.wav"), {}));
    ASSERT_TRUE(eventually([&] { return !player.isPlaying(); }));
    EXPECT_TRUE(player.play(dir.path("short.wav"), SoundOptions{true}));
    player.stop();
}

TEST_F(SoundPlayerWithServer, RefusesFilesItCannotRead) {
    SoundPlayer player;
    EXPECT_FALSE(player.play(dir.path("missing.wav"), {}));
    EXPECT_FALSE(player.play("", {}));
    // This file exists and can be opened, so the refusal has to come from its content.
    testing::writeFile(dir.path("noise.wav"), "not a wave at all");
    EXPECT_FALSE(player.play(dir.path("noise.wav"), {}));
    EXPECT_FALSE(player.isPlaying());
    player.beep();  // the bell needs no file; it may or may not have a theme sound
}

TEST(SoundPlayerWithoutServer, FailsQuicklyAndQuietly) {
    TempDir dir;
    testing::writeFile(dir.path("long.wav"), waveFile(2000));
    testing::writeFile(dir.path("client.conf"), "autospawn = no\n");
    // Nothing creates this socket, and autospawn is off, so a connection attempt has no server to
    // reach.
    ScopedEnv server("PULSE_SERVER", "unix:" + dir.path("nobody-listens"));
    ScopedEnv config("PULSE_CLIENTCONFIG", dir.path("client.conf"));
    ScopedEnv runtime("XDG_RUNTIME_DIR", dir.path());

    SoundPlayer player;
    EXPECT_FALSE(player.play(dir.path("long.wav"), {}));
    EXPECT_FALSE(player.isPlaying());
    player.beep();
    player.stop();
    // And again: each call tries to connect anew and fails the same way.
    EXPECT_FALSE(player.play(dir.path("long.wav"), {}));
}

}  // namespace
}  // namespace zelvaret
