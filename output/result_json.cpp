#include "result_json.h"

#include "shortest_number.h"
#include "store_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gear::file {

namespace {

void AppendNumber(std::string& out, double value) {
    // JSON has no infinity or NaN; a consumer sees "no value" instead.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[ShortestNumberRoom];
    // The shortest text that reads back to the same double.
    out.append(buffer, ShortestNumber(buffer, value));
}

#if defined(__SSE2__)
// True when none of the 16 bytes at `p` must be escaped: none below 0x20
// (unsigned: those the saturating subtraction of 0x1F leaves at zero), no
// quote, no backslash.
bool Plain16(const char* p) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i control =
        _mm_cmpeq_epi8(_mm_subs_epu8(v, _mm_set1_epi8(0x1F)), _mm_setzero_si128());
    const __m128i quote = _mm_cmpeq_epi8(v, _mm_set1_epi8('"'));
    const __m128i slash = _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'));
    return _mm_movemask_epi8(_mm_or_si128(control, _mm_or_si128(quote, slash))) == 0;
}
#endif

} // namespace

void AppendJsonText(std::string& out, std::string_view text) {
    // The bytes a JSON string cannot hold as they are; a report line has none.
    static constexpr auto Escaped = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 0x20; ++c)
            table[std::size_t(c)] = true;
        table['"'] = table['\\'] = true;
        return table;
    }();
    static constexpr char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    const char* const data = text.data();
    const std::size_t size = text.size();
#if defined(__SSE2__)
    // A text of 16 bytes or more with nothing to escape, the report's lines
    // among them, is copied whole: its blocks of 16, then the last 16 bytes
    // (overlapping the block before) instead of a tail a byte at a time.
    if (size >= 16) {
        std::size_t block = 0;
        while (block + 16 <= size && Plain16(data + block))
            block += 16;
        if (block + 16 > size && Plain16(data + size - 16)) {
            out.append(data, size);
            out += '"';
            return;
        }
    }
#endif
    std::size_t plain = 0; // first byte not yet appended
    std::size_t i = 0;
    for (;;) {
        // Sixteen or eight bytes at a time past the plain ones: the report is
        // most of what the batch writes, and a byte at a time cost it a fifth
        // of its time. Each test is exact about whether the block holds a
        // byte to escape.
#if defined(__SSE2__)
        while (i + 16 <= size && Plain16(data + i))
            i += 16;
#endif
        while (i + 8 <= size) {
            std::uint64_t w;
            std::memcpy(&w, data + i, 8);
            constexpr std::uint64_t Ones = 0x0101010101010101u, Highs = 0x8080808080808080u;
            const std::uint64_t quote = w ^ (Ones * '"');
            const std::uint64_t slash = w ^ (Ones * '\\');
            const std::uint64_t hits =
                ((w - Ones * 0x20) & ~w) | ((quote - Ones) & ~quote) | ((slash - Ones) & ~slash);
            if (hits & Highs) break;
            i += 8;
        }
        // The rest, or the word that holds a byte to escape, a byte at a time.
        const std::size_t end = std::min(size, i + 8);
        for (; i < end; ++i) {
            const auto c = static_cast<unsigned char>(data[i]);
            if (!Escaped[c]) continue;
            out.append(data + plain, i - plain);
            plain = i + 1;
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            }
        }
        if (i >= size) break;
    }
    out.append(data + plain, size - plain);
    out += '"';
}

namespace {

// The fixed text around each quantity's value and each check, escaped once:
// the 103 names and units are the same in every result, and escaping them
// again for each cost the batch a tenth of its time.
struct QuantityText {
    std::string before; // "Z1":{"value":
    std::string after;  // ,"unit":""}
};

const std::vector<QuantityText>& QuantityTexts() {
    static const std::vector<QuantityText> texts = [] {
        std::vector<QuantityText> all;
        bool first = true;
        for (const fields::Quantity& q : fields::Quantities()) {
            QuantityText text;
            if (!first) text.before += ',';
            first = false;
            AppendJsonText(text.before, q.name);
            text.before += ":{\"value\":";
            text.after = ",\"unit\":";
            AppendJsonText(text.after, q.unit);
            text.after += '}';
            all.push_back(std::move(text));
        }
        return all;
    }();
    return texts;
}

// "FaceWidthOk":true, and the same with false, for each check.
const std::vector<std::array<std::string, 2>>& CheckTexts() {
    static const std::vector<std::array<std::string, 2>> texts = [] {
        std::vector<std::array<std::string, 2>> all;
        bool first = true;
        for (const fields::Check& check : fields::Checks()) {
            std::string name = first ? "" : ",";
            first = false;
            AppendJsonText(name, check.name);
            all.push_back({name + ":false", name + ":true"});
        }
        return all;
    }();
    return texts;
}

// The report's lines as the elements of a JSON array, written as they are
// composed.
class JsonLineSink : public ReportSink {
public:
    explicit JsonLineSink(std::string& out) : out_(out) {}
    void RemoveAllLines() override {}
    void AppendLine(const std::string& line) override {
        if (!first_) out_ += ',';
        first_ = false;
        AppendJsonText(out_, line);
    }

private:
    std::string& out_;
    bool first_ = true;
};

// Everything but the report, which `writeReport` appends.
template <typename WriteReport>
void AppendResult(std::string& out, std::string_view source, const FileCalculation& result,
                  WriteReport writeReport) {
    out += "{\"source\":";
    AppendJsonText(out, source);
    if (!result.Ok()) {
        out += ",\"ok\":false,\"field\":";
        AppendJsonText(out, result.field);
        out += ",\"message\":";
        AppendJsonText(out, result.message);
        out += '}';
        return;
    }
    out += ",\"ok\":true,\"quantities\":{";
    const TGearResults& g = result.calc.store;
    const auto quantities = fields::Quantities();
    const auto& texts = QuantityTexts();
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        out += texts[i].before;
        AppendNumber(out, fields::Value(g, quantities[i]));
        out += texts[i].after;
    }
    out += "},\"checks\":{";
    const auto checks = fields::Checks();
    const auto& checkTexts = CheckTexts();
    for (std::size_t i = 0; i < checks.size(); ++i)
        out += checkTexts[i][g.*checks[i].member ? 1 : 0];
    out += "},\"report\":[";
    writeReport();
    out += "]}";
}

} // namespace

void AppendResultJson(std::string& out, std::string_view source, const FileCalculation& result) {
    AppendResult(out, source, result, [&] {
        bool first = true;
        for (const std::string& line : result.calc.report) {
            if (!first) out += ',';
            first = false;
            AppendJsonText(out, line);
        }
    });
}

void AppendResultJson(std::string& out, std::string_view source, const FileCalculation& result,
                      const CalcFile& file) {
    AppendResult(out, source, result, [&] {
        JsonLineSink sink(out);
        ReportSections sections;
        sections.ticked = file.sections;
        BuildReport(sink, result.calc.store, sections, file.separator);
    });
}

} // namespace gear::file
