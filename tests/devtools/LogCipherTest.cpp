// The log cipher against vectors made by an outside tool (openssl enc -aes-256-cbc with the
// NUL-padded key and a zero vector), and the reader of uploaded reports.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>

#include "devtools/logs/EncryptionManager.h"
#include "devtools/logs/LogReader.h"
#include "platform/core/Debug.h"
#include "platform/io/Base64.h"

namespace {

using Devtools::EncryptionManager;
using Devtools::LogCipher;
using Devtools::LogReader;

// Eleven characters, so the cipher key is these followed by 21 NUL bytes.
constexpr const char* FixtureKey = "fixture-key";
// "[2027-01-01 10:00:00] [Log] hello from the plain scheme " under FixtureKey.
constexpr const char* PlainSchemeUpload =
    "exzDavm+w5veT0dBNEe0c7GtTV7XqkYePh19v3zA0MEI4n6r0i6LUymJMTkqirlK0LJ75FDJFl8s4CCZPqZJaQ==";

// A reader of the plain scheme written apart from ours: the key bytes given in full.
std::string PlainSchemeDecrypt(const std::string& key32, const std::string& base64) {
    auto bytes = Platform::Base64::Decode(base64);
    // EXPECT and not ASSERT, because the ASSERT macros of GoogleTest return without a value and
    // can't be used in a function that returns a string.
    EXPECT_TRUE(bytes.IsOk());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    const unsigned char iv[16] = {};
    EVP_DecryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(key32.data()), iv);
    // EVP_DecryptUpdate may write up to one block more than its input, hence the 16 extra bytes.
    std::string out(bytes.Value().size() + 16, '\0');
    int n = 0, tail = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n,
                      reinterpret_cast<const unsigned char*>(bytes.Value().data()), int(bytes.Value().size()));
    // The last block is held back until here, where its padding is checked, and is written after
    // the first n bytes. The result is 1 only if the padding is valid.
    const bool ok = EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n, &tail) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_TRUE(ok);
    // Cuts the buffer to the real text; the padding is in neither count.
    out.resize(size_t(n + tail));
    return out;
}

// AES-256 needs exactly 32 key bytes. resize does both halves of the key rule: it fills a short
// key and cuts a long one.
std::string Padded(const std::string& key) {
    std::string k = key;
    k.resize(32, '\0');
    return k;
}

TEST(LogCipher, AnUploadOfThePlainSchemeDecrypts) {
    // The reader takes one report a line and ends each decrypted report with a newline, so the
    // expected text has one that the upload lacks.
    auto text = LogReader::DecryptReports(FixtureKey, std::string(PlainSchemeUpload) + "\n");
    ASSERT_TRUE(text.IsOk()) << text.Error();
    EXPECT_EQ(text.Value(), "[2027-01-01 10:00:00] [Log] hello from the plain scheme \n");
    // The plain scheme itself is ours too, byte for byte.
    EXPECT_EQ(LogCipher::EncryptPlain(FixtureKey, "[2027-01-01 10:00:00] [Log] hello from the plain scheme ").Value(),
              PlainSchemeUpload);
    EXPECT_EQ(LogCipher::EncryptPlain(FixtureKey, "").Value(), "50G3KdU1JolQYQxVzGBqEQ==");
}

TEST(LogCipher, ANewUploadCarriesANonceLineThatOnlyOurReaderDrops) {
    const std::string text = "[2027-01-01 10:00:00] [Error] something broke \n[2027-01-01 10:00:01] [Log] ok ";
    auto first = LogCipher::Encrypt(FixtureKey, text);
    auto second = LogCipher::Encrypt(FixtureKey, text);
    ASSERT_TRUE(first.IsOk() && second.IsOk());
    // With key, vector and text the same, the nonce line is what makes the two uploads differ.
    EXPECT_NE(first.Value(), second.Value());

    // Decrypted by the separate reader, the nonce line is still there: it starts with '~', ends
    // with a newline and has a fixed length, so the real text begins at NonceLineBytes. Our own
    // Decrypt removes it.
    const std::string plain = PlainSchemeDecrypt(Padded(FixtureKey), first.Value());
    ASSERT_EQ(plain.size(), LogCipher::NonceLineBytes + text.size());
    EXPECT_EQ(plain[0], '~');
    EXPECT_EQ(plain[LogCipher::NonceLineBytes - 1], '\n');
    EXPECT_EQ(plain.substr(LogCipher::NonceLineBytes), text);
    EXPECT_EQ(LogCipher::Decrypt(FixtureKey, first.Value()).Value(), text);
}

TEST(LogCipher, KeysArePaddedWithNulOrCutTo32Characters) {
    // A 40-character key uses its first 32 (vector from the outside tool).
    EXPECT_EQ(LogCipher::EncryptPlain("0123456789abcdefghijklmnopqrstuvwxyzABCD", "forty").Value(), "fmkXI58cT//KCdGSbfeLhc==");
    // The first 32 characters are the ten digits and the letters a to v, so this shorter key opens
    // what the 40-character key encrypted.
    EXPECT_EQ(LogCipher::DecryptPlain("0123456789abcdefghijklmnopqrstuv", "fmkXI58cT//KCdGSbfeLhc==").Value(), "forty");
    auto shortKey = LogCipher::Encrypt("abc", "short key");
    EXPECT_EQ(PlainSchemeDecrypt(Padded("abc"), shortKey.Value()).substr(LogCipher::NonceLineBytes), "short key");
}

TEST(LogCipher, BadReportsAreRefusedWithAReason) {
    const std::string good = LogCipher::Encrypt(FixtureKey, "x").Value();
    struct Case {
        const char* name;
        std::string key, input;
    };
    const Case cases[] = {
        {"not Base64", FixtureKey, "%%%%\n"},
        {"not whole blocks", FixtureKey, Platform::Base64::Encode("0123456789") + "\n"},
        {"wrong key", "another key", good + "\n"},
        {"no report", FixtureKey, "\n\n  \n"},
        {"no key", "", good + "\n"},
        {"second line broken", FixtureKey, good + "\n" + good.substr(0, good.size() - 4) + "\n"},
    };
    for (const auto& c : cases) {
        auto r = LogReader::DecryptReports(c.key, c.input);
        EXPECT_FALSE(r.IsOk()) << c.name;
        EXPECT_FALSE(r.Error().empty()) << c.name;
    }
    // Eight Base64 characters are 6 bytes, again no whole block. The message names the line,
    // counting from 1, so a bad report can be found in a long upload.
    EXPECT_NE(LogReader::DecryptReports(FixtureKey, good + "\n" + good.substr(0, 8) + "\n").Error().find("line 2"),
              std::string::npos);
    // Several reports, blank lines and CR line ends between them.
    auto two = LogReader::DecryptReports(FixtureKey, good + "\r\n\n" + std::string(PlainSchemeUpload));
    ASSERT_TRUE(two.IsOk()) << two.Error();
    EXPECT_EQ(two.Value(), "x\n[2027-01-01 10:00:00] [Log] hello from the plain scheme \n");
}

TEST(EncryptionManager, KeepsTheFirstKeyAndEncryptsNothingWithoutOne) {
    // The key is static, so one left by another test would make the first expectation fail.
    EncryptionManager::Clear();
    EXPECT_FALSE(EncryptionManager::Encrypt("text").IsOk());
    EncryptionManager::SetKeyForServerLog("");
    EXPECT_FALSE(EncryptionManager::HasKey());
    Platform::LogCapture capture;
    EncryptionManager::SetKeyForServerLog(FixtureKey);
    EncryptionManager::SetKeyForServerLog("second key");
    EXPECT_TRUE(capture.Contains("Key is already full"));
    auto cipher = EncryptionManager::Encrypt("kept");
    ASSERT_TRUE(cipher.IsOk());
    // Decrypting with the first key proves that the second call changed nothing, beyond logging
    // that it was refused.
    EXPECT_EQ(LogCipher::Decrypt(FixtureKey, cipher.Value()).Value(), "kept");
    // The key itself must not appear in the log, not even in the message about a second key.
    for (const auto& line : capture.Lines()) EXPECT_EQ(line.text.find(FixtureKey), std::string::npos);
    EncryptionManager::Clear();
}

}  // namespace
