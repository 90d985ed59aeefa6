// What sound costs at start-up and while it plays: preloading a music track as long as the
// title music (53 s of 44.1 kHz stereo) and a one-second effect through the SDL2_mixer backend
// (SDL's dummy driver), and decoding a second of streamed music as the audio thread does.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/VorbisStream.h"
#include "engine/base/log/Log.h"

namespace {

// At 44.1 kHz this makes 2,350,530 sample frames, and it is also the figure reported as the
// `seconds` counter.
constexpr double MUSIC_SECONDS = 53.3;
constexpr long RATE = 44100;

// Ogg Vorbis of a chord that moves, so the encoder has music-like work to do.
std::vector<uint8_t> encode(double seconds, int channels) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, RATE, 0.3f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The stream's serial number can be any value, since the file holds a single logical stream.
    ogg_stream_init(&stream, 1);
    ogg_page page;
    auto append = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };
    // A Vorbis decoder needs these three packets (identification, comment, set-up) before any
    // audio, so they go in first.
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) {
        ogg_stream_packetin(&stream, &header);
    }
    // Flush, unlike pageout, writes out a page that is not yet full; emptying the stream here
    // makes the audio begin on a page of its own.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }
    // Moves whatever the encoder has ready from blocks to packets to pages. It may append nothing:
    // blockout waits for enough samples to fill a block, and pageout holds packets back until a
    // page is worth writing, so leftovers wait in `dsp` and `stream` for a later call.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                }
            }
        }
    };
    const long total = std::lround(seconds * RATE);
    // Feeds the encoder at most 1,024 frames at a time. The music takes 2,295 full chunks and a
    // last one of 450 frames.
    for (long written = 0; written < total;) {
        const long count = std::min(1024L, total - written);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(written + i) / RATE;
            // The root steps every two seconds through 146.8, 220.2 and 293.6 Hz: at t = 5 s, 5 /
            // 2 truncates to 2, giving 146.8 * 2. The one-second effect never leaves the first.
            const double root = 146.8 * (1.0 + 0.5 * (static_cast<long>(t / 2.0) % 3));
            // The three amplitudes add up to 0.35, so the sum stays well inside the encoder's
            // range of -1 to 1.
            const double sample = 0.2 * std::sin(2 * M_PI * root * t) +
                                  0.1 * std::sin(2 * M_PI * root * 1.5 * t) +
                                  0.05 * std::sin(2 * M_PI * root * 2.01 * t);
            // The second channel is quieter, so the two are not identical.
            for (int c = 0; c < channels; ++c) {
                buffer[c][i] = static_cast<float>(sample * (c == 0 ? 1.0 : 0.8));
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        written += count;
        drain();
    }
    // Writing zero samples marks the end of the stream; the drain after it then gets the encoder's
    // remaining blocks.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    // The last page is seldom full, so pageout would leave it behind.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }
    // The block goes before the dsp state it was made from, and `info` last, because the dsp state
    // points to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// The sounds as files, written once for the process.
struct Sounds {
    std::filesystem::path folder;
    std::string music;
    std::string effect;
    // Kept in memory as well, so the streaming benchmark needs no file.
    std::vector<uint8_t> musicBytes;

    Sounds() {
        folder = std::filesystem::temp_directory_path() / "tavelorn_audio_bench";
        std::filesystem::create_directories(folder);
        musicBytes = encode(MUSIC_SECONDS, 2);
        music = write("music.ogg", musicBytes);
        effect = write("effect.ogg", encode(1.0, 1));
    }
    ~Sounds() {
        // With an error code, remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const auto path = folder / name;
        // The stream is a temporary, so the file is flushed and closed before its path is
        // returned.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
};

const Sounds& sounds() {
    // Made on the first call, so the encoding is paid for before a benchmark's timed loop; the
    // folder is removed when the process exits normally.
    static const Sounds made;
    return made;
}

bool sdlAudio(benchmark::State& state) {
    // Runs once; later benchmarks reuse the outcome, failure included.
    static const bool opened = [] {
        if (std::getenv("BENCH_LOG") == nullptr) {
            engine::setLogSink([](const std::string&) {});
        }
        // Set before the backend is chosen, because SDL reads it when it opens audio. The final 0
        // keeps a driver already named in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::AudioEngine::setBackend(engine::AudioEngine::Backend::Sdl);
        return engine::AudioEngine::getActiveBackend() == engine::AudioEngine::Backend::Sdl;
    }();
    if (!opened) {
        state.SkipWithError("SDL cannot open an audio device here");
    }
    return opened;
}

void preload(benchmark::State& state, const std::string& path) {
    if (!sdlAudio(state)) {
        return;
    }
    for (auto _ : state) {
        if (!engine::AudioEngine::preload(path)) {
            state.SkipWithError("the sound did not load");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        state.PauseTiming();
        // Dropped outside the timing, so the next iteration has to load the sound again.
        engine::AudioEngine::uncache(path);
        state.ResumeTiming();
    }
}

void BM_PreloadMusic(benchmark::State& state) {
    preload(state, sounds().music);
    state.counters["seconds"] = MUSIC_SECONDS;
}
BENCHMARK(BM_PreloadMusic)->Unit(benchmark::kMillisecond);

void BM_PreloadEffect(benchmark::State& state) {
    preload(state, sounds().effect);
}
BENCHMARK(BM_PreloadEffect)->Unit(benchmark::kMillisecond);

// The audio thread's share of playing music: one second of output per iteration.
void BM_StreamOneSecondOfMusic(benchmark::State& state) {
    auto file = std::make_shared<const std::vector<uint8_t>>(sounds().musicBytes);
    auto stream = engine::VorbisStream::open(file, RATE, 2);
    if (!stream) {
        state.SkipWithError("the music does not stream");
        return;
    }
    // As the mixer asks: one output buffer (1024 frames) at a time.
    std::vector<uint8_t> buffer(1024 * stream->frameBytes());
    // 44,100 frames are not a multiple of 1,024, so an iteration makes 44 reads, 45,056 frames,
    // slightly over a second.
    const size_t perSecond = RATE * stream->frameBytes();
    for (auto _ : state) {
        for (size_t done = 0; done < perSecond; done += buffer.size()) {
            // A short read means the track ran out. The stream starts again for the next read, and
            // the short buffer is not topped up.
            if (stream->read(buffer.data(), buffer.size()) < buffer.size()) {
                stream->rewind();
            }
        }
        benchmark::DoNotOptimize(buffer.data());
    }
}
BENCHMARK(BM_StreamOneSecondOfMusic)->Unit(benchmark::kMillisecond);

} // namespace
