/*
 * Builds WAVE files in memory and checks what the parser makes of them. A layout describes the
 * header and chunk order, MakeWav turns it and some samples into bytes, and the table tests feed
 * those to ParseWav and compare the samples or the exact error text. LoadWav is tried only on a
 * path that does not exist.
 */
#include "backend/desktop/wav_file.hpp"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sw {
namespace {

// WAVE numbers are little-endian, so the low byte goes first whatever the byte order of the
// machine running the test.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Low half first: 22050 is 0x5622 and becomes the bytes 22 56 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
    Put16(out, static_cast<uint16_t>(value & 0xffff));
    Put16(out, static_cast<uint16_t>(value >> 16));
}

// Copies four characters without a terminator; the tag must have at least four, which is why "fmt
// " carries a space.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The defaults describe plain mono 16-bit PCM, so a case names only the fields in which it
// differs. Format tag 1 is PCM and 3 is floating point.
struct Layout {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    bool extensible = false;
    bool oddChunkFirst = false;  // a padded chunk to skip before the format
    bool dataFirst = false;
};

// Samples are written as 16 bits whatever the layout says, so the 8-bit and floating-point cases
// differ from a good file in the header alone. The format body is 16 bytes, or 40 when extensible.
std::vector<uint8_t> MakeWav(const Layout& layout, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> format;
    Put16(format, layout.extensible ? 0xFFFE : layout.tag);
    Put16(format, layout.channels);
    Put32(format, layout.rate);
    // Bytes per second, then bytes per frame: stereo at 44100 gives 176400 and 4.
    Put32(format, layout.rate * layout.channels * layout.bits / 8);
    Put16(format, static_cast<uint16_t>(layout.channels * layout.bits / 8));
    Put16(format, layout.bits);
    if (layout.extensible) {
        // Counts the extension bytes after this field: 2 for the valid bits, 4 for the channel
        // mask and 16 for the sub-format.
        Put16(format, 22);
        Put16(format, layout.bits);
        Put32(format, 4);
        Put16(format, layout.tag);  // the sub-format's first two bytes name the real format
        format.insert(format.end(), 14, 0);
    }
    std::vector<uint8_t> data;
    for (int16_t s : samples) {
        Put16(data, static_cast<uint16_t>(s));
    }
    std::vector<uint8_t> chunks;
    const auto add = [&](const char* tag, const std::vector<uint8_t>& body) {
        PutTag(chunks, tag);
        Put32(chunks, static_cast<uint32_t>(body.size()));
        chunks.insert(chunks.end(), body.begin(), body.end());
        // Chunks start on even offsets, but the size field leaves the padding out: the three-byte
        // LIST body declares 3 and takes up 4.
        if (body.size() % 2 == 1) {
            chunks.push_back(0);
        }
    };
    if (layout.oddChunkFirst) {
        add("LIST", {1, 2, 3});
    }
    if (layout.dataFirst) {
        add("data", data);
        add("fmt ", format);
    } else {
        add("fmt ", format);
        add("data", data);
    }
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // The RIFF size leaves out its own tag and size field but counts the WAVE tag. Six mono
    // samples make chunks of 24 and 20 bytes, so the field holds 48 and the file is 56 bytes long.
    Put32(file, static_cast<uint32_t>(chunks.size() + 4));
    PutTag(file, "WAVE");
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

TEST(WavFileTest, ReadsSixteenBitPcm) {
    struct Case {
        const char* name;
        Layout layout;
        int frames;
    };
    // Includes both ends of the 16-bit range, and an even count so that the stereo case splits
    // into three whole frames.
    const std::vector<int16_t> samples{0, 1000, -1000, 32767, -32768, 7};
    const Case cases[] = {
        {"mono", {}, 6},
        {"stereo", {.channels = 2, .rate = 44100}, 3},
        {"extensible header, as OpenAL's wave writer makes", {.extensible = true}, 6},
        {"padded chunk before the format", {.oddChunkFirst = true}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavData wav;
        std::string error;
        ASSERT_TRUE(ParseWav(MakeWav(c.layout, samples), wav, error)) << error;
        EXPECT_EQ(wav.channels, c.layout.channels);
        EXPECT_EQ(wav.sampleRate, static_cast<int>(c.layout.rate));
        EXPECT_EQ(wav.samples, samples);
        EXPECT_EQ(wav.frameCount(), static_cast<size_t>(c.frames));
    }
}

TEST(WavFileTest, RefusesWhatItCannotPlay) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    std::vector<uint8_t> truncatedHeader = MakeWav({}, {1, 2});
    // Twenty bytes hold the 12-byte RIFF header and the 8-byte chunk header, so the format chunk
    // declares 16 bytes and has none.
    truncatedHeader.resize(20);
    const Case cases[] = {
        {"empty", {}, "not a WAVE file"},
        {"another format", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAVE file"},
        {"8-bit", MakeWav({.bits = 8}, {1, 2}), "not 16-bit PCM"},
        {"floating point", MakeWav({.tag = 3, .bits = 16}, {1, 2}), "not 16-bit PCM"},
        {"floating point, extensible", MakeWav({.tag = 3, .extensible = true}, {1}),
         "not 16-bit PCM"},
        {"three channels", MakeWav({.channels = 3}, {1, 2, 3}),
         "unsupported channel count or sample rate"},
        {"rate 0", MakeWav({.rate = 0}, {1}), "unsupported channel count or sample rate"},
        {"data before format", MakeWav({.dataFirst = true}, {1}),
         "sound data before the format header"},
        {"cut off in the format header", truncatedHeader, "format header too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WavData wav;
        std::string error;
        EXPECT_FALSE(ParseWav(c.bytes, wav, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(WavFileTest, KeepsWholeFramesOfACutOffFile) {
    // A writer killed before it could fix up the sizes leaves more data declared than there is.
    std::vector<uint8_t> bytes = MakeWav({.channels = 2}, {1, 2, 3, 4, 5, 6});
    // Three stereo frames take 12 bytes. Nine remain: two frames of 4 bytes and one stray byte,
    // which must be dropped along with the broken third frame.
    bytes.resize(bytes.size() - 3);
    WavData wav;
    std::string error;
    ASSERT_TRUE(ParseWav(bytes, wav, error)) << error;
    EXPECT_EQ(wav.samples, (std::vector<int16_t>{1, 2, 3, 4}));
}

TEST(WavFileTest, NamesTheFileThatWillNotLoad) {
    WavData wav;
    std::string error;
    EXPECT_FALSE(LoadWav("/nonexistent/clip.wav", wav, error));
    EXPECT_EQ(error, "cannot open '/nonexistent/clip.wav'");
}

}  // namespace
}  // namespace sw
