/*
 * Turns a line of text into mono samples by running a speech program as a child process and
 * reading the WAV that it writes to standard output through a pipe. speak gathers the whole
 * stream, waits for the child to end and hands the bytes to parseWav, which yields samples and
 * their rate. resample then brings them to SAMPLE_RATE, so it depends on parseWav having found a
 * valid rate.
 */
#include "audio/Speech.h"

#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// NOLINTNEXTLINE(readability-redundant-declaration): POSIX has no header that must declare it.
extern char** environ;

namespace assetgen {

namespace {

// The top byte is made unsigned before the shift, because a value of 128 or more moved up by 24
// bits would not fit a signed int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// PCM samples of a 16-bit mono WAV stream; espeak writes "unknown" sizes when streaming, so the
// data chunk runs to the end of what was read.
bool parseWav(const std::vector<std::uint8_t>& wav, Mono& out, int& rate) {
    if (wav.size() < 44 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
        std::memcmp(wav.data() + 8, "WAVE", 4) != 0) {
        return false;
    }
    // The chunks start after the 12-byte RIFF/WAVE header; each has a 4-byte tag and a 4-byte size
    // before its content.
    std::size_t pos = 12;
    int bits = 0, channels = 0;
    while (pos + 8 <= wav.size()) {
        const std::uint32_t size = le32(&wav[pos + 4]);
        if (std::memcmp(&wav[pos], "fmt ", 4) == 0 && pos + 24 <= wav.size()) {
            channels = wav[pos + 10] | (wav[pos + 11] << 8);
            rate = static_cast<int>(le32(&wav[pos + 12]));
            bits = wav[pos + 22] | (wav[pos + 23] << 8);
        } else if (std::memcmp(&wav[pos], "data", 4) == 0) {
            // The format chunk has to come before the data: until it is seen, bits and channels
            // are 0 and the stream is refused here.
            if (bits != 16 || channels != 1 || rate <= 0) {
                return false;
            }
            // With 1044 bytes read and the chunk at 36, a size of 500 ends at 544, while a size of
            // 0 or above 1000 ends at 1044.
            const std::size_t end =
                (size == 0 || size > wav.size() - pos - 8) ? wav.size() : pos + 8 + size;
            for (std::size_t i = pos + 8; i + 1 < end; i += 2) {
                const auto v = static_cast<std::int16_t>(wav[i] | (wav[i + 1] << 8));
                out.push_back(static_cast<float>(v) / 32768.0f);
            }
            return !out.empty();
        }
        // Chunks are padded to an even length, so one of size 5 moves the position on by 14.
        pos += 8 + size + (size & 1);
    }
    return false;
}

// Band-limited resampling by windowed sinc interpolation.
Mono resample(const Mono& in, int from) {
    // Input samples per output sample: speech at 22050 Hz gives 0.5 for a 44.1 kHz output, so 1000
    // samples become 2000.
    const double ratio = static_cast<double>(from) / SAMPLE_RATE;
    const std::size_t n = static_cast<std::size_t>(static_cast<double>(in.size()) / ratio);
    const int taps = 16;
    // The cutoff is a fraction of the input's Nyquist frequency. When the rate goes down it
    // shrinks with it, to 0.475 at a ratio of 2, so that frequencies the output cannot hold do not
    // alias.
    const double cutoff = std::min(1.0, 1.0 / ratio) * 0.95;
    Mono out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) * ratio;
        const long centre = static_cast<long>(t);
        double sum = 0;
        // Up to 32 input samples around t contribute; positions beyond either end count as
        // silence.
        for (long k = centre - taps + 1; k <= centre + taps; ++k) {
            if (k < 0 || k >= static_cast<long>(in.size())) {
                continue;
            }
            const double x = t - static_cast<double>(k);
            const double sinc = x == 0 ? 1 : std::sin(M_PI * x * cutoff) / (M_PI * x * cutoff);
            const double window = 0.5 + 0.5 * std::cos(M_PI * x / taps);
            sum += in[static_cast<std::size_t>(k)] * sinc * window * cutoff;
        }
        out[i] = static_cast<float>(sum);
    }
    return out;
}

} // namespace

bool speak(const std::string& program, const std::string& text, const SpeechStyle& style,
           Mono& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    const std::string speed = std::to_string(style.wordsPerMinute);
    const std::string pitch = std::to_string(style.pitch);
    // "--" keeps a line from being read as an option.
    std::vector<std::string> args = {program, "--stdout", "-v",  style.voice, "-s",
                                     speed,   "-p",       pitch, "--",        text};
    // These pointers refer to the strings inside args, which must stay alive and unchanged until
    // the spawn call returns.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its copy of the write end, or the read loop below would never see the
    // end of the stream.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        std::fprintf(stderr, "assetgen: cannot run %s\n", program.c_str());
        return false;
    }
    std::vector<std::uint8_t> wav;
    std::uint8_t buffer[65536];
    // The pipe is drained before waitpid: a child blocked on a full pipe would never exit if the
    // parent waited first.
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        wav.insert(wav.end(), buffer, buffer + got);
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Mono raw;
    int rate = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !parseWav(wav, raw, rate)) {
        std::fprintf(stderr, "assetgen: %s gave no sound for \"%s\"\n", program.c_str(),
                     text.c_str());
        return false;
    }
    out = resample(raw, rate);
    return true;
}

} // namespace assetgen
