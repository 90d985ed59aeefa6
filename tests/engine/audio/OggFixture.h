/*
 * Builds Ogg Vorbis audio in memory, so tests can ask for a sound of known length without stored
 * files. Samples of a 440 Hz sine pass through the libvorbis analysis buffer, finished blocks
 * become packets, and an Ogg stream gathers the packets into pages whose bytes are appended to the
 * returned vector. Header packets go in first, then the audio, then the end-of-input mark; the
 * format depends on that order.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>
#include <vorbis/vorbisenc.h>

namespace audiotest {

/// An Ogg Vorbis file of a sine tone lasting exactly `seconds` (rounded to whole samples).
inline std::vector<uint8_t> encodeOgg(double seconds, long rate = 44100, int channels = 1,
                                      int serial = 1) {
    std::vector<uint8_t> out;
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.0f) != 0) {
        // A refused rate or channel count yields an empty vector, which callers can tell from a
        // real file.
        vorbis_info_clear(&info);
        return out;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;
    auto append = [&out](const ogg_page& p) {
        out.insert(out.end(), p.header, p.header + p.header_len);
        out.insert(out.end(), p.body, p.body + p.body_len);
    };

    ogg_packet header, commentHeader, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codebooks);
    // Flushing, rather than waiting for full pages, closes the header pages here, because Vorbis
    // requires audio to begin on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }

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
    const long total = std::lround(seconds * static_cast<double>(rate));
    constexpr long block_size = 1024;
    for (long written = 0; written < total;) {
        // The last block may be short: 0.2 s at 44100 Hz is 8820 samples, eight blocks of 1024 and
        // one of 628.
        const long count = std::min(block_size, total - written);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (int c = 0; c < channels; ++c) {
            for (long i = 0; i < count; ++i) {
                const double t = static_cast<double>(written + i) / static_cast<double>(rate);
                buffer[c][i] = static_cast<float>(0.3 * std::sin(2.0 * M_PI * 440.0 * t));
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        written += count;
        drain();
    }
    // Zero samples marks the end of input, which lets the encoder emit what it still holds and
    // record the exact final length.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        append(page);
    }

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace audiotest
