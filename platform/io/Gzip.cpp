/*
 * Packs and unpacks gzip data in memory through zlib's streaming calls. Both directions run the
 * same loop: refill the input when zlib has used it up, let it fill a fixed stack buffer, append
 * what it produced. The z_stream is released in one place after the loop, which is why errors
 * inside it break out instead of returning.
 */
#include "platform/io/Gzip.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

namespace Platform {
namespace {
constexpr int GzipWindow = 15 + 16;  // 15-bit window, gzip wrapper only
constexpr size_t Chunk = 64 * 1024;
}  // namespace

Result<std::string> Gzip::Compress(std::string_view data) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return Result<std::string>::Failure("gzip: could not start the compressor");
    std::string out;
    const auto* next = reinterpret_cast<const Bytef*>(data.data());
    size_t left = data.size();
    char buf[Chunk];
    int rc = Z_OK;
    do {
        if (zs.avail_in == 0 && left > 0) {
            // avail_in is a uInt, narrower than size_t on 64-bit platforms, so very large input is
            // handed over in several pieces.
            uInt n = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = n;
            next += n;
            left -= n;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        // Z_FINISH once the last piece has been handed over, repeated until Z_STREAM_END. Empty
        // data starts with Z_FINISH and still gives a valid gzip stream.
        rc = deflate(&zs, left == 0 ? Z_FINISH : Z_NO_FLUSH);
        if (rc == Z_STREAM_ERROR) break;
        out.append(buf, sizeof buf - zs.avail_out);
    } while (rc != Z_STREAM_END);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) return Result<std::string>::Failure("gzip: compression failed");
    return Result<std::string>::Success(std::move(out));
}

Result<std::string> Gzip::Decompress(std::string_view data, size_t maxSize) {
    using R = Result<std::string>;
    if (data.empty()) return R::Failure("gzip: empty input");
    z_stream zs{};
    if (inflateInit2(&zs, GzipWindow) != Z_OK) return R::Failure("gzip: could not start the decompressor");
    std::string out;
    const auto* next = reinterpret_cast<const Bytef*>(data.data());
    size_t left = data.size();
    char buf[Chunk];
    std::string error;
    for (;;) {
        if (zs.avail_in == 0 && left > 0) {
            uInt n = static_cast<uInt>(std::min<size_t>(left, UINT_MAX));
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = n;
            next += n;
            left -= n;
        }
        zs.next_out = reinterpret_cast<Bytef*>(buf);
        zs.avail_out = sizeof buf;
        int rc = inflate(&zs, Z_NO_FLUSH);
        size_t produced = sizeof buf - zs.avail_out;
        // Checked before appending: with a maxSize of 100000 a first full chunk of 65536 fits, a
        // second would make 131072 and fails.
        if (out.size() + produced > maxSize) {
            error = "gzip: unpacked size exceeds " + std::to_string(maxSize) + " bytes";
            break;
        }
        out.append(buf, produced);
        if (rc == Z_STREAM_END) {
            if (zs.avail_in == 0 && left == 0) break;
            // Another member follows (what gzip itself writes when appending).
            if (inflateReset(&zs) != Z_OK) {
                error = "gzip: bad data after the stream";
                break;
            }
            // inflateReset leaves next_in and avail_in alone, so the next member starts at the
            // first unread byte.
            continue;
        }
        if (rc == Z_OK) continue;
        // No input left and no progress possible, yet no end seen: the stream was cut off. A Z_OK
        // on the last bytes only loops round to here.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0 && left == 0) {
            error = "gzip: truncated stream";
            break;
        }
        if (rc == Z_BUF_ERROR) continue;
        error = std::string("gzip: ") + (zs.msg ? zs.msg : "invalid data");
        break;
    }
    inflateEnd(&zs);
    if (!error.empty()) return R::Failure(std::move(error));
    return R::Success(std::move(out));
}

}  // namespace Platform
