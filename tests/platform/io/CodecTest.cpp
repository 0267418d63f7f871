/*
 * Checks the Gzip, Base64 and Sha256 helpers and the on-disk CacheFolder through their public
 * calls. The decoders return a result that is asked IsOk before Value or Error is used, so bad
 * input is tested as an ordinary return. Random input comes from fixed seeds, so a failure repeats
 * with the same bytes. The cache test ties in Sha256, whose hex digest of the URL is the name of
 * the cached file.
 */
#include <random>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/io/Base64.h"
#include "platform/io/CacheFolder.h"
#include "platform/io/Gzip.h"
#include "platform/io/Sha256.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// The output of mt19937 is fixed by the C++ standard, so the same n and seed give the same bytes
// everywhere. The low 8 bits are kept, so NUL and values above 0x7F turn up too.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

TEST(Gzip, RoundTripsTextAndBinary) {
    // Nothing at all, one byte, multi-byte UTF-8, bytes that hardly shrink, and a run of 1048576
    // equal bytes that shrinks very well.
    const std::string inputs[] = {"", "a", "{\"gameData\":\"سلام\"}", RandomBytes(200000, 1), std::string(1 << 20, 'x')};
    for (const auto& in : inputs) {
        auto packed = Gzip::Compress(in);
        ASSERT_TRUE(packed.IsOk());
        // A gzip member has a 10-byte header and an 8-byte trailer, 18 in all, even for empty
        // input. An ASSERT, because the next lines index into the string.
        ASSERT_GE(packed.Value().size(), 18u);
        EXPECT_EQ(static_cast<unsigned char>(packed.Value()[0]), 0x1f);  // a gzip member, not raw zlib
        EXPECT_EQ(static_cast<unsigned char>(packed.Value()[1]), 0x8b);
        auto back = Gzip::Decompress(packed.Value());
        ASSERT_TRUE(back.IsOk()) << back.Error();
        EXPECT_EQ(back.Value(), in);
    }
}

TEST(Gzip, ConcatenatedMembersAreOneStream) {
    auto a = Gzip::Compress("first,").Value();
    auto b = Gzip::Compress("second").Value();
    // The decoder has to go on after the first member's trailer while input remains; stopping
    // there would give just "first,".
    auto r = Gzip::Decompress(a + b);
    ASSERT_TRUE(r.IsOk()) << r.Error();
    EXPECT_EQ(r.Value(), "first,second");
}

TEST(Gzip, BadInputIsAnErrorNotACrash) {
    // Random bytes hardly shrink, so the middle of the packed string lies well inside the
    // compressed data, far from header and trailer.
    const std::string good = Gzip::Compress(RandomBytes(5000, 2)).Value();
    std::string badCrc = good;
    // The last 8 bytes are the CRC (size - 8 to size - 5) and the length (size - 4 to size - 1),
    // so size - 6 is the third CRC byte.
    badCrc[badCrc.size() - 6] ^= 0x55;  // inside the CRC-32 trailer
    std::string badBody = good;
    badBody[good.size() / 2] ^= 0xFF;
    std::string zlibNotGzip(compressBound(5), '\0');
    // In and out: compress reads the room in the buffer from it and writes back the length used,
    // which the resize below then cuts to. Without that cut the input would carry extra bytes
    // behind the zlib stream.
    uLongf zlen = zlibNotGzip.size();
    compress(reinterpret_cast<Bytef*>(zlibNotGzip.data()), &zlen, reinterpret_cast<const Bytef*>("hello"), 5);
    zlibNotGzip.resize(zlen);
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "not gzip at all"},
        {"header only", good.substr(0, 10)},
        {"truncated", good.substr(0, good.size() - 3)},
        {"bad crc", badCrc},
        {"bad body", badBody},
        {"trailing garbage", good + "xyz"},
        {"zlib wrapper", zlibNotGzip},
    };
    for (const auto& [name, input] : cases) {
        SCOPED_TRACE(name);
        auto r = Gzip::Decompress(input);
        EXPECT_FALSE(r.IsOk());
        EXPECT_FALSE(r.Error().empty());
    }
}

TEST(Gzip, UnpackedSizeIsCapped) {
    // 64 MiB of zeros packs into about 64 KiB: a bomb for a small cap.
    std::string bomb = Gzip::Compress(std::string(64u << 20, '\0')).Value();
    // Shows that the packed input is itself well below the 1 MiB cap, so the refusal that follows
    // must come from the unpacked size.
    ASSERT_LT(bomb.size(), 200000u);
    auto r = Gzip::Decompress(bomb, 1u << 20);
    ASSERT_FALSE(r.IsOk());
    EXPECT_NE(r.Error().find("exceeds"), std::string::npos);
    // Exactly at the cap is fine, one byte over is not.
    auto exact = Gzip::Compress(std::string(1000, 'q')).Value();
    EXPECT_TRUE(Gzip::Decompress(exact, 1000).IsOk());
    EXPECT_FALSE(Gzip::Decompress(exact, 999).IsOk());
}

TEST(Base64, KnownVectorsAndRoundTrip) {
    // Lengths 0 to 6 cover the three endings: one byte left over gives "==", two give "=", none
    // gives no padding. The bytes fb ff fe split into the 6-bit values 62, 63, 63, 62, which are
    // the two symbols "+" and "/".
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xfe", "+//+"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(plain), encoded);
        auto d = Base64::Decode(encoded);
        ASSERT_TRUE(d.IsOk()) << encoded;
        EXPECT_EQ(d.Value(), plain);
    }
    // The length is also the seed, so the rounds differ in content as well as in their remainder
    // modulo 3.
    for (size_t n = 0; n < 70; ++n) {
        std::string bytes = RandomBytes(n, static_cast<unsigned>(n));
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)).Value(), bytes);
    }
    // Line-wrapped text (as some encoders write it) decodes.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy\n").Value(), "foobar");
}

TEST(Base64, BadInputIsAnError) {
    // Missing or short padding, padding with no data or in the middle, surplus padding, two
    // encodings joined, characters outside the alphabet, the URL-style "-" and "_", and a byte
    // above 0x7F.
    const char* cases[] = {"Zg", "Zg=", "Z===", "====", "Zm9v!A==", "Zg==Zg==", "Zm=v", "Zm9vYmFy=", "-_-_", "Zm9\x80"};
    for (const char* c : cases) {
        auto r = Base64::Decode(c);
        EXPECT_FALSE(r.IsOk()) << c;
        EXPECT_FALSE(r.Error().empty());
    }
}

TEST(Base64, DecodedSizeIsCapped) {
    std::string text = Base64::Encode(std::string(3000, 'z'));
    // The 3000 bytes are 4000 characters as text, so this passes only if the cap counts decoded
    // bytes.
    EXPECT_TRUE(Base64::Decode(text, 3000).IsOk());
    EXPECT_FALSE(Base64::Decode(text, 2999).IsOk());
}

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // 56 bytes: the padding needs a second block.
    EXPECT_EQ(Sha256::Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // 1000000 bytes are exactly 15625 blocks of 64, so the padding takes a block of its own after
    // many full ones.
    EXPECT_EQ(Sha256::Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(CacheFolder, FilesAreKeyedByHashSoAUrlCannotChooseAPath) {
    std::string tmpl = (fs::temp_directory_path() / "pv-cache-XXXXXX").string();
    // mkdtemp replaces the six X's in place, which is why the template is a writable local string.
    fs::path root = ::mkdtemp(tmpl.data());
    CacheFolder cache(root / "cache");
    const std::string hostile = "https://cdn.example/../../../etc/passwd?x=/tmp/y";
    fs::path p = cache.PathFor(hostile);
    EXPECT_EQ(p.parent_path(), root / "cache");
    EXPECT_EQ(p.filename().string(), Sha256::Hex(hostile));

    EXPECT_FALSE(cache.Has(hostile));
    EXPECT_FALSE(cache.Read(hostile).has_value());
    std::string bytes = RandomBytes(4096, 9);
    ASSERT_TRUE(cache.Write(hostile, bytes));
    ASSERT_TRUE(cache.Write("https://cdn.example/other.png", "png"));
    EXPECT_EQ(cache.Read(hostile).value(), bytes);
    EXPECT_FALSE(cache.Read(hostile, 4095).has_value());  // over the caller's cap
    // A default directory_iterator is the end, so the distance counts entries: one file for each
    // of the two URLs and nothing left over from writing.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "cache"), fs::directory_iterator()), 2);
    cache.Remove(hostile);
    EXPECT_FALSE(cache.Has(hostile));
    cache.Clear();
    EXPECT_FALSE(cache.Has("https://cdn.example/other.png"));
    fs::remove_all(root);
}

}  // namespace
