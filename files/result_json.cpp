#include "result_json.h"

#include "json_writer.h"
#include "number_text.h"
#include "shortest_number.h"
#include "store_fields.h"
#include "user_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace gear::file {

namespace {

// The number at `o`, which has ShortestNumberRoom bytes; returns the end.
char* WriteNumberAt(char* o, double value) {
    // JSON has no infinity or NaN; a consumer sees "no value" instead.
    if (!std::isfinite(value)) {
        std::memcpy(o, "null", 4);
        return o + 4;
    }
    // The shortest text that reads back to the same double.
    return ShortestNumber(o, value);
}

// Text from outside (a file name, a message quoting one) as a JSON string:
// JSON is UTF-8, a file name any bytes. Valid text, nearly all of it, goes
// in as it is, without the copy ValidUtf8 makes.
void WriteOutsideText(Writer& out, std::string_view text) {
    if (IsValidUtf8(text))
        WriteJsonText(out, text);
    else
        WriteJsonText(out, ValidUtf8(text));
}

// The fixed text between the quantities' values, escaped once: the 103
// names and units are the same in every result, and escaping them again for
// each cost the batch a tenth of its time. Text i comes before value i (the
// unit of the quantity before it, the name of its own); the last one closes
// the quantities and opens the checks.
const std::vector<std::string>& QuantityTexts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> all;
        std::string text = ",\"quantities\":{";
        for (const fields::Quantity& q : fields::Quantities()) {
            if (!all.empty()) text += ',';
            AppendJsonText(text, q.name);
            text += ":{\"value\":";
            all.push_back(text);
            text = ",\"unit\":";
            AppendJsonText(text, q.unit);
            text += '}';
        }
        all.push_back(text + "},\"checks\":{");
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

// Room for the quantities and the checks: their fixed texts and every number
// at its longest, made once for a result instead of for each of its some
// 200 pieces.
std::size_t QuantitiesRoom() {
    static const std::size_t room = [] {
        std::size_t all = 0;
        for (const std::string& text : QuantityTexts())
            all += text.size() + ShortestNumberRoom;
        for (const auto& texts : CheckTexts())
            all += std::max(texts[0].size(), texts[1].size());
        return all;
    }();
    return room;
}

// "eZ1": for each entry, with the comma before it but for the first: the
// same in every result, so composed once rather than in four pieces each
// time.
const std::array<std::string, entries::Names.size()>& EntryKeys() {
    static const auto keys = [] {
        std::array<std::string, entries::Names.size()> all;
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = (i > 0 ? ",\"" : "\"") + std::string(EntryNameOf(i)) + "\":";
        return all;
    }();
    return keys;
}

// The fixed start of every result.
const std::string& FormatText() {
    static const std::string text = [] {
        std::string start = "{\"format\":";
        AppendJsonText(start, ResultFormatName);
        return start + ",\"version\":" + std::to_string(ResultFormatVersion) + ",\"source\":";
    }();
    return text;
}

// The entry of the kind of pair, found once rather than by its name in
// every result.
std::size_t PairIndex() {
    static const std::size_t index = *entries::IndexOf("cbPair");
    return index;
}

void WriteTyped(Writer& out, const CalcFile& typed) {
    out.Put(typed.centreDistanceGiven ? ",\"variant\":\"rb1\"" : ",\"variant\":\"rb2\"");
    out.Put(typed.separator == ',' ? ",\"separator\":\",\"" : ",\"separator\":\".\"");
    // Room for every key and every text escaped at its longest at once:
    // a typed text is any length, but known before it is written.
    const auto& keys = EntryKeys();
    std::size_t room = 2; // the braces
    for (std::size_t i = 0; i < typed.texts.size(); ++i)
        room += keys[i].size() + JsonTextRoom(typed.texts[i].size());
    const std::string_view open = ",\"entries\":{";
    char* const first = out.Room(open.size() + room);
    char* o = first;
    Writer::Copy(o, open.data(), open.size());
    o += open.size();
    for (std::size_t i = 0; i < typed.texts.size(); ++i) {
        // The kind of pair is the result's "pair", as in the file.
        if (i == PairIndex()) continue;
        Writer::Copy(o, keys[i].data(), keys[i].size());
        o = WriteJsonTextAt(o + keys[i].size(), typed.texts[i]);
    }
    *o++ = '}';
    out.Advance(static_cast<std::size_t>(o - first));
}

// Everything but the report, which `writeReport` writes.
template <typename WriteReport>
void WriteResult(Writer& out, const ResultHeader& header, const FileCalculation& result,
                 WriteReport writeReport) {
    out.Put(FormatText());
    WriteOutsideText(out, header.source);
    if (header.line > 0) {
        constexpr std::string_view key = ",\"line\":";
        char* const first = out.Room(key.size() + 24);
        Writer::Copy(first, key.data(), key.size());
        char* const end =
            std::to_chars(first + key.size(), first + key.size() + 24, header.line).ptr;
        out.Advance(static_cast<std::size_t>(end - first));
    }
    // The kind of pair: what the entries chose, external when they were not
    // read at all.
    const CalcFile& chosen = header.typed ? *header.typed : result.typed;
    const bool internal = entries::ChoiceIndex(entries::PairKinds, chosen.texts[PairIndex()]) ==
                          std::optional<std::size_t>(1);
    out.Put(internal ? ",\"pair\":\"internal\"" : ",\"pair\":\"external\"");
    if (!result.Ok()) {
        out.Put(",\"ok\":false,\"field\":");
        WriteOutsideText(out, result.field);
        out.Put(",\"message\":");
        WriteOutsideText(out, result.message);
        if (header.typed) WriteTyped(out, *header.typed);
        out.Put('}');
        return;
    }
    out.Put(",\"ok\":true");
    if (header.typed) WriteTyped(out, *header.typed);
    const TGearResults& g = result.calc.store;
    const auto quantities = fields::Quantities();
    const auto& texts = QuantityTexts();
    const auto checks = fields::Checks();
    const auto& checkTexts = CheckTexts();
    // Written through a plain pointer into room made once (QuantitiesRoom).
    char* const first = out.Room(QuantitiesRoom());
    char* o = first;
    const auto put = [&o](std::string_view text) {
        Writer::Copy(o, text.data(), text.size());
        o += text.size();
    };
    for (std::size_t i = 0; i < quantities.size(); ++i) {
        put(texts[i]);
        o = WriteNumberAt(o, fields::Value(g, quantities[i]));
    }
    put(texts.back());
    for (std::size_t i = 0; i < checks.size(); ++i)
        put(checkTexts[i][g.*checks[i].member ? 1 : 0]);
    out.Advance(static_cast<std::size_t>(o - first));
    if (header.report) {
        out.Put("},\"report\":[");
        writeReport();
        out.Put(']');
    } else {
        out.Put('}');
    }
    // Only where there is something to say: every other line stays as it was.
    if (!result.notices.empty()) {
        out.Put(",\"notices\":[");
        for (std::size_t i = 0; i < result.notices.size(); ++i) {
            if (i > 0) out.Put(',');
            WriteJsonText(out, result.notices[i]);
        }
        out.Put(']');
    }
    out.Put('}');
}

} // namespace

void AppendResultJson(std::string& out, const ResultHeader& header, const FileCalculation& result) {
    Writer writer(out);
    AppendResultJson(writer, header, result);
}

void AppendResultJson(std::string& out, const ResultHeader& header, const FileCalculation& result,
                      const CalcFile& file) {
    Writer writer(out);
    AppendResultJson(writer, header, result, file);
}

void AppendResultJson(Writer& writer, const ResultHeader& header, const FileCalculation& result) {
    WriteResult(writer, header, result, [&] {
        // The report's lines as the elements of a JSON array.
        bool first = true;
        for (const std::string_view line : result.calc.report) {
            if (!first) writer.Put(',');
            first = false;
            WriteJsonText(writer, line);
        }
    });
}

void AppendResultJson(Writer& writer, const ResultHeader& header, const FileCalculation& result,
                      const CalcFile& file) {
    WriteResult(writer, header, result, [&] {
        // Every piece of a line is plain text and every number plain digits
        // (ComposeReport), so a line goes in as the JSON string it is, with
        // no line composed first and nothing looked at for escaping: that
        // cost the batch a tenth of its time.
        const char separator = file.separator;
        bool first = true;
        char* start = nullptr;
        // Room for `size` bytes of a line with its comma and quotes; the
        // comma and the opening quote written.
        const auto open = [&](std::size_t size) {
            start = writer.Room(size + 3);
            char* o = start;
            if (!first) *o++ = ',';
            first = false;
            *o++ = '"';
            return o;
        };
        const auto close = [&](char* o) {
            *o++ = '"';
            writer.Advance(static_cast<std::size_t>(o - start));
        };
        ComposeReport(
            result.calc.store, SectionsOf(file),
            [&](std::string_view line) {
                char* const o = open(line.size());
                Writer::Copy(o, line.data(), line.size());
                close(o + line.size());
            },
            [&](std::string_view label, double number, int p, int d) {
                char* const o = open(label.size() + report::NumberRoom);
                Writer::Copy(o, label.data(), label.size());
                close(WriteFixed(o + label.size(), number, p, d, separator));
            });
    });
}

} // namespace gear::file
