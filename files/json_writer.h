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

    // The n bytes at `from` to `to`: most pieces are a few dozen bytes, which
    // two overlapping loads and stores copy without a call of memcpy.
    static void Copy(char* to, const char* from, std::size_t n) {
        char block[16], end[16];
        if (n > 32) {
            std::memcpy(to, from, n);
        } else if (n >= 16) {
            std::memcpy(block, from, 16);
            std::memcpy(end, from + n - 16, 16);
            std::memcpy(to, block, 16);
            std::memcpy(to + n - 16, end, 16);
        } else if (n >= 8) {
            std::memcpy(block, from, 8);
            std::memcpy(end, from + n - 8, 8);
            std::memcpy(to, block, 8);
            std::memcpy(to + n - 8, end, 8);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                to[i] = from[i];
        }
    }

private:
    // Room for a result at a time: the string's capacity grows by itself,
    // and each byte of room is cleared once by resize.
    void Grow(std::size_t n) { out_.resize(used_ + std::max<std::size_t>(n, 16384)); }

    std::string& out_;
    std::size_t used_; // bytes of out_ written; the rest is room
    std::size_t* keptUsed_ = nullptr;
};

// `text` as a JSON string with its quotes.
void WriteJsonText(Writer& out, std::string_view text);

// `text` as a JSON string with its quotes.
void AppendJsonText(std::string& out, std::string_view text);

} // namespace gear::file
