/*
 * Encrypts and decrypts log text with a key held once per process. EncryptionManager copies the
 * key out of a locked holder and hands it to LogCipher, which adds or removes the nonce line and
 * the Base64 layer around a single OpenSSL routine for both directions. Failures come back as
 * Result values with a text, so callers must test the result before they read it.
 */
#include "devtools/logs/EncryptionManager.h"

#include <openssl/evp.h>

#include <memory>
#include <mutex>
#include <optional>

#include "platform/core/Debug.h"
#include "platform/core/SecureRandom.h"
#include "platform/io/Base64.h"

namespace Devtools {

namespace {

using Platform::Result;

// The cipher reads exactly 32 bytes through a bare pointer, so the buffer must have that size. A
// key of 5 characters gets 27 NULs, and one of 40 loses its last 8.
std::string KeyBytesOf(std::string_view key) {
    std::string k(key.substr(0, LogCipher::KeyBytes));
    k.resize(LogCipher::KeyBytes, '\0');
    return k;
}

// Frees the context on each return path of Run, the early failures included.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    EVP_CIPHER_CTX* ctx;
};

Result<std::string> Run(bool encrypt, std::string_view key, std::string_view input) {
    CipherContext c;
    if (!c.ctx) return Result<std::string>::Failure("cipher: out of memory");
    const std::string k = KeyBytesOf(key);
    const unsigned char iv[16] = {};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(k.data());
    if (EVP_CipherInit_ex(c.ctx, EVP_aes_256_cbc(), nullptr, keyBytes, iv, encrypt ? 1 : 0) != 1)
        return Result<std::string>::Failure("cipher: cannot start");
    // Padding adds 1 to 16 bytes, so 32 spare bytes are enough. An input of 20 bytes gets a buffer
    // of 52 and encrypts to 32.
    std::string out(input.size() + 32, '\0');
    int written = 0, tail = 0;
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(c.ctx, o, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         int(input.size())) != 1)
        return Result<std::string>::Failure("cipher: update failed");
    // The last block goes right behind what the update wrote. When decrypting, this is also the
    // step that checks the padding.
    if (EVP_CipherFinal_ex(c.ctx, o + written, &tail) != 1)
        return Result<std::string>::Failure(encrypt ? "cipher: cannot finish" : "cipher: bad padding or wrong key");
    // Cuts the spare room off; left in, the NULs would become part of the result.
    out.resize(size_t(written + tail));
    return Result<std::string>::Success(std::move(out));
}

// Has neither a line break nor a tilde, so the only line break of a nonce line is its last byte,
// as StartsWithNonceLine expects.
constexpr const char* NonceAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

struct KeyHolder {
    std::mutex mutex;
    std::optional<std::string> key;
};

KeyHolder& Holder() {
    // Built on the first call, so the key can be set from any start-up code whatever the order of
    // static objects.
    static KeyHolder holder;
    return holder;
}

// Returns a copy, so the lock is not held during the encryption and a Clear in the meantime does
// not disturb it.
std::optional<std::string> StoredKey() {
    auto& h = Holder();
    std::lock_guard lock(h.mutex);
    return h.key;
}

}  // namespace

Result<std::string> LogCipher::EncryptPlain(std::string_view key, std::string_view plainText) {
    auto bytes = Run(true, key, plainText);
    if (!bytes) return bytes;
    return Result<std::string>::Success(Platform::Base64::Encode(bytes.Value()));
}

Result<std::string> LogCipher::DecryptPlain(std::string_view key, std::string_view cipherText) {
    // A cipher text is never longer than its Base64 text.
    auto bytes = Platform::Base64::Decode(cipherText, cipherText.size());
    if (!bytes) return Result<std::string>::Failure("not Base64: " + bytes.Error());
    // Padding turns even an empty text into 16 bytes, so an empty input cannot come from
    // EncryptPlain; the remainder test alone would let it pass.
    if (bytes.Value().empty() || bytes.Value().size() % 16 != 0)
        return Result<std::string>::Failure("cipher text is not a whole number of blocks");
    return Run(false, key, bytes.Value());
}

std::string LogCipher::NewNonceLine() {
    return "~" + Platform::SecureRandom::FromAlphabet(NonceLineBytes - 2, NonceAlphabet) + "\n";
}

bool LogCipher::StartsWithNonceLine(std::string_view plainText) {
    // The length is tested first because the indexes rely on it. The first line break must be at
    // index 15; a text with an earlier one is left whole.
    return plainText.size() >= NonceLineBytes && plainText[0] == '~' && plainText[NonceLineBytes - 1] == '\n' &&
           plainText.substr(0, NonceLineBytes - 1).find('\n') == std::string_view::npos;
}

// The text "hi" becomes 18 bytes with its nonce line, 32 after padding and 44 characters of
// Base64.
Result<std::string> LogCipher::Encrypt(std::string_view key, std::string_view plainText) {
    std::string text = NewNonceLine();
    text.append(plainText);
    return EncryptPlain(key, text);
}

Result<std::string> LogCipher::Decrypt(std::string_view key, std::string_view cipherText) {
    auto plain = DecryptPlain(key, cipherText);
    // A failure, or a text without a nonce line, is passed on unchanged.
    if (plain && StartsWithNonceLine(plain.Value())) return Result<std::string>::Success(plain.Value().substr(NonceLineBytes));
    return plain;
}

void EncryptionManager::SetKeyForServerLog(const std::string& key) {
    auto& h = Holder();
    // An unset setting is no key: it neither encrypts nor blocks the real key.
    if (key.empty()) return;
    std::lock_guard lock(h.mutex);
    // Test and store happen under one lock, so when two threads set a key the first one wins.
    if (h.key) {
        Platform::Debug::Log("Key is already full");
        return;
    }
    h.key = key;
}

bool EncryptionManager::HasKey() {
    auto key = StoredKey();
    return key && !key->empty();
}

Result<std::string> EncryptionManager::Encrypt(std::string_view plainText) {
    auto key = StoredKey();
    // Without a key the call fails and never hands back the plain text, which Upload relies on to
    // send nothing.
    if (!key || key->empty()) return Result<std::string>::Failure("no log key is set");
    return LogCipher::Encrypt(*key, plainText);
}

Result<std::string> EncryptionManager::Decrypt(std::string_view cipherText) {
    auto key = StoredKey();
    if (!key || key->empty()) return Result<std::string>::Failure("no log key is set");
    return LogCipher::Decrypt(*key, cipherText);
}

void EncryptionManager::Clear() {
    auto& h = Holder();
    std::lock_guard lock(h.mutex);
    // After this, SetKeyForServerLog accepts a key again.
    h.key.reset();
}

}  // namespace Devtools
