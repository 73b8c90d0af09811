// The JSON text writer of the results and the calculation files: strings
// escaped as JSON wants them, written through a plain pointer into room made
// in advance, because the batch writes tens of thousands of results a second.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace gear::file {

// Writes into a string through a plain pointer, with room made in advance:
// one result is some 1,300 pieces, and std::string's append, a call with its
// own checks for each, cost the batch a seventh of its time. The string
// holds exactly what was written once the writer is gone.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out), used_(out.size()) {}
    // Writes from `used` bytes into `out` on, and leaves the string's size
    // as room for the next writer, telling `used` where it stopped: the
    // batch's block keeps its room from result to result, where a string
    // cut back to its text clears the room again (16 KB a result).
    Writer(std::string& out, std::size_t& used) : out_(out), used_(used), keptUsed_(&used) {}
    ~Writer() {
        if (keptUsed_)
            *keptUsed_ = used_;
        else
            out_.resize(used_);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Room for n more bytes, valid until the next call of Room.
    char* Room(std::size_t n) {
        if (out_.size() - used_ < n) Grow(n);
        return out_.data() + used_;
    }
    // The first n bytes of the room are written.
    void Advance(std::size_t n) { used_ += n; }
    void Put(char c) {
        *Room(1) = c;
        ++used_;
    }
    void Put(std::string_view text) {
        Copy(Room(text.size()), text.data(), text.size());
        used_ += text.size();
    }

    // The n bytes at `from` to `to`, without a call of memcpy for the pieces
    // of a result (from a few bytes to a report line of a hundred): a call
    // for each cost the batch as much as its JSON writing otherwise did.
    // Blocks of 16, the last one ending where the piece ends (overlapping the
    // one before), and for shorter pieces two overlapping words: never a
    // byte read past the piece, never a loop a byte at a time.
    static void Copy(char* to, const char* from, std::size_t n) {
        if (n >= 16) {
            if (n > 256) {
                std::memcpy(to, from, n);
                return;
            }
            for (std::size_t i = 0; i + 16 < n; i += 16)
                Copy16(to + i, from + i);
            Copy16(to + n - 16, from + n - 16);
        } else if (n >= 8) {
            CopyWords<8>(to, from, n);
        } else if (n >= 4) {
            CopyWords<4>(to, from, n);
        } else if (n > 0) {
            // One to three bytes: the first, the middle and the last.
            const char a = from[0], b = from[n / 2], c = from[n - 1];
            to[0] = a;
            to[n / 2] = b;
            to[n - 1] = c;
        }
    }

private:
    static void Copy16(char* to, const char* from) {
        // Through a register: a fixed-size copy of a temporary the compiler
        // keeps in one, and the loop above is not taken for memcpy's.
        char block[16];
        std::memcpy(block, from, 16);
        std::memcpy(to, block, 16);
    }
    // The first w bytes and the last w of n, w <= n <= 2w.
    template <std::size_t W> static void CopyWords(char* to, const char* from, std::size_t n) {
        char head[W], tail[W];
        std::memcpy(head, from, W);
        std::memcpy(tail, from + n - W, W);
        std::memcpy(to, head, W);
        std::memcpy(to + n - W, tail, W);
    }

    // Room for a result at a time: the string's capacity grows by itself,
    // and each byte of room is cleared once by resize. Out of line, so that
    // Room, called for each piece, stays a comparison where it is called.
    void Grow(std::size_t n);

    std::string& out_;
    std::size_t used_; // bytes of out_ written; the rest is room
    std::size_t* keptUsed_ = nullptr;
};

// Room WriteJsonTextAt needs: six bytes for each byte at most (\u001f),
// and the quotes.
constexpr std::size_t JsonTextRoom(std::size_t size) { return 6 * size + 2; }

// `text` as a JSON string with its quotes at `out`, which has
// JsonTextRoom(text.size()) bytes; returns the end. For writers that make
// room once for several pieces.
char* WriteJsonTextAt(char* out, std::string_view text);

// `text` as a JSON string with its quotes.
void WriteJsonText(Writer& out, std::string_view text);

// `text` as a JSON string with its quotes.
void AppendJsonText(std::string& out, std::string_view text);

} // namespace gear::file
