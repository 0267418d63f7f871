#pragma once
// The log cipher: AES-256-CBC with PKCS#7 padding, the key text NUL-padded or cut to 32
// bytes, a zero initialisation vector, Base64 on the wire. A fixed vector makes equal texts
// give equal cipher texts, so every upload starts with a nonce line ("~" and 14 random
// Base64url characters, 16 bytes in all): under CBC that random first block acts as a fresh
// vector for the rest, and a reader of the plain scheme still decrypts the upload (seeing the
// nonce as an extra first line). Our reader drops that line; older uploads have none.
#include <string>
#include <string_view>

#include "platform/io/Result.h"

namespace Devtools {

class LogCipher {
public:
    static constexpr size_t KeyBytes = 32;
    static constexpr size_t NonceLineBytes = 16;

    // The plain scheme: Base64 of AES-256-CBC (zero vector, PKCS#7) of the text.
    static Platform::Result<std::string> EncryptPlain(std::string_view key, std::string_view plainText);
    // The reverse of EncryptPlain; fails (never throws) on bad Base64, a length that is not a
    // whole number of blocks, or bad padding.
    static Platform::Result<std::string> DecryptPlain(std::string_view key, std::string_view cipherText);

    // A fresh nonce line followed by the text, encrypted by the plain scheme.
    static Platform::Result<std::string> Encrypt(std::string_view key, std::string_view plainText);
    // Decrypts and drops a leading nonce line.
    static Platform::Result<std::string> Decrypt(std::string_view key, std::string_view cipherText);

    static std::string NewNonceLine();
    static bool StartsWithNonceLine(std::string_view plainText);
};

// The process's log key, set once: a second key logs "Key is already full" and the first
// stays. Without a key nothing is encrypted.
class EncryptionManager {
public:
    static void SetKeyForServerLog(const std::string& key);
    static bool HasKey();
    static Platform::Result<std::string> Encrypt(std::string_view plainText);
    static Platform::Result<std::string> Decrypt(std::string_view cipherText);
    // Forgets the key (a fresh process; tests).
    static void Clear();
};

}  // namespace Devtools
