/*
 * Encodes planar float samples into an Ogg Vorbis stream held in memory. The mono and stereo entry
 * points pass pointers to their channels to one encode(), which writes the headers, then feeds
 * chunks through libvorbis and collects blocks as packets, packets as pages and pages as bytes.
 * Writing zero samples ends the stream, and the last pages are drained before the codec state is
 * released. An empty result means that the encoder refused the settings.
 */
#include "audio/OggVorbis.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

namespace assetgen {

namespace {

// The page points into memory owned by the Ogg stream, so its bytes are copied before the next
// call on that stream.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

std::vector<std::uint8_t> encode(const std::vector<const Mono*>& channels, const std::string& name,
                                 float quality) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, static_cast<long>(channels.size()), SAMPLE_RATE, quality) !=
        0) {
        vorbis_info_clear(&info);
        return {};
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", name.c_str());
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);

    int serial = 0x7A5E;
    for (char c : name) {
        serial = serial * 31 + static_cast<unsigned char>(c);
    }
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial & 0x7FFFFFFF);

    std::vector<std::uint8_t> out;
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing forces the headers out now, so the audio starts on a fresh page as Vorbis in Ogg
    // requires.
    while (ogg_stream_flush(&stream, &page) != 0) {
        appendPage(out, page);
    }

    // The first channel sets the length for the others, so there must be at least one channel and
    // they must be equally long.
    const std::size_t frames = channels.front()->size();
    const std::size_t chunk = 4096;
    bool finished = false;
    for (std::size_t pos = 0; !finished;) {
        // pos never passes frames, so this cannot wrap. 10000 frames give chunks of 4096, 4096 and
        // 1808, then 0; empty input goes straight to 0.
        const std::size_t n = std::min(chunk, frames - pos);
        if (n == 0) {
            // Zero tells libvorbis that the input has ended, so it can mark the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            for (std::size_t c = 0; c < channels.size(); ++c) {
                std::memcpy(buffer[c], channels[c]->data() + pos, n * sizeof(float));
            }
            vorbis_analysis_wrote(&dsp, static_cast<int>(n));
            pos += n;
        }
        // One chunk may yield no block or several, so each stage is drained before more input is
        // written.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    appendPage(out, page);
                    if (ogg_page_eos(&page)) {
                        finished = true;
                    }
                }
            }
        }
        if (n == 0 && !finished) {
            // Everything is written; flush whatever page is left.
            while (ogg_stream_flush(&stream, &page) != 0) {
                appendPage(out, page);
            }
            finished = true;
        }
    }
    // Released in reverse order of dependence: the block and dsp state refer to info, so info goes
    // last.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

} // namespace

std::vector<std::uint8_t> encodeVorbis(const Mono& samples, const std::string& name,
                                       float quality) {
    return encode({&samples}, name, quality);
}

std::vector<std::uint8_t> encodeVorbis(const Stereo& samples, const std::string& name,
                                       float quality) {
    return encode({&samples.left, &samples.right}, name, quality);
}

} // namespace assetgen
