/*
 * Parses a font's GPOS table into pair-adjustment lookups and applies them to a run of glyphs.
 * Read first clears every earlier result, then follows the header to the default or Latin script's
 * default language system and collects the lookups of its 'kern' and 'dist' features. It keeps the
 * pair subtables of each lookup as sorted ranges, pair lists and value grids. Apply then walks
 * each kept lookup, in ascending lookup index, over the whole run: it pairs each glyph with the
 * next one the lookup does not skip and adds the first matching subtable's scaled x adjustments.
 * All table reads go through Bytes, so offsets past the end read as zero.
 */
#include "platform/common/kerning.hpp"

#include <algorithm>
#include <set>

namespace {

// Big-endian reads that answer 0 past the end, so a damaged table kerns nothing rather than
// reading out of bounds.
struct Bytes {
    const std::string& s;
    uint32_t U16(size_t at) const {
        return at + 2 <= s.size() ? uint32_t(uint8_t(s[at])) << 8 | uint8_t(s[at + 1]) : 0;
    }
    int16_t S16(size_t at) const { return static_cast<int16_t>(U16(at)); }
    uint32_t U32(size_t at) const { return U16(at) << 16 | U16(at + 2); }
    // Written as n <= size - at, so a huge n cannot make the sum wrap.
    bool Has(size_t at, size_t n) const { return at <= s.size() && n <= s.size() - at; }
};

// Packs a four-letter tag big-endian, as tags are stored, so it compares equal to U32 read at a
// record's tag.
constexpr uint32_t Tag(const char (&t)[5]) {
    return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

// Size in bytes of a value record of `format`.
size_t ValueSize(uint32_t format) { return 2 * static_cast<size_t>(__builtin_popcount(format & 0xFF)); }

}  // namespace

void Kerning::Read(const std::string& gpos, const std::string& gdef) {
    kerns_ = false;
    lookups_.clear();
    glyphClasses_.clear();
    Bytes b{gpos};
    // Needs the 10-byte header and major version 1; anything else leaves no lookups and Kerns
    // false.
    if (!b.Has(0, 10) || b.U16(0) != 1) return;

    // Turns a coverage table (coverage true) or a class definition at `at` into ranges sorted by
    // first glyph; an unknown format gives no ranges.
    const auto readRanges = [](const Bytes& t, size_t at, bool coverage) {
        std::vector<Range> out;
        uint32_t format = t.U16(at);
        if (format == 1) {
            // Coverage: a sorted glyph list; class definition: classes from a start glyph.
            uint32_t start = coverage ? 0 : t.U16(at + 2);
            // Coverage keeps its count at +2 and glyphs at +4; a class definition keeps its start
            // glyph at +2, count at +4 and classes at +6.
            uint32_t n = t.U16(at + (coverage ? 2 : 4));
            size_t list = at + (coverage ? 4 : 6);
            for (uint32_t i = 0; i < n && t.Has(list + 2 * i, 2); ++i) {
                uint32_t v = t.U16(list + 2 * i);
                // A coverage glyph maps to its list position: glyphs 40, 55 give {40,40,0} and
                // {55,55,1}. Class 0 is left out, since a glyph found in no range reads as class 0
                // anyway.
                if (coverage)
                    out.push_back({static_cast<uint16_t>(v), static_cast<uint16_t>(v), static_cast<uint16_t>(i)});
                else if (v)
                    out.push_back(
                        {static_cast<uint16_t>(start + i), static_cast<uint16_t>(start + i), static_cast<uint16_t>(v)});
            }
        } else if (format == 2) {
            // Records of 6 bytes: start, end, and the start coverage index or the class.
            uint32_t n = t.U16(at + 2);
            for (uint32_t i = 0; i < n && t.Has(at + 4 + 6 * i, 6); ++i) {
                size_t r = at + 4 + 6 * i;
                out.push_back({static_cast<uint16_t>(t.U16(r)), static_cast<uint16_t>(t.U16(r + 2)),
                               static_cast<uint16_t>(t.U16(r + 4))});
            }
        }
        // The binary searches in find and Skipped rely on this order.
        std::sort(out.begin(), out.end(), [](const Range& a, const Range& c) { return a.first < c.first; });
        return out;
    };

    if (gdef.size() >= 6) {
        Bytes g{gdef};
        // GDEF's glyph class definition offset sits at byte 4; when it is 0, no glyph is ever
        // skipped.
        if (uint32_t classes = g.U16(4)) glyphClasses_ = readRanges(g, classes, false);
    }

    // The script the desktop's shaper picks for text of no stated script: the default one, else
    // Latin; its default language system.
    size_t scripts = b.U16(4), features = b.U16(6), lookupList = b.U16(8);
    size_t script = 0;
    for (uint32_t want : {Tag("DFLT"), Tag("dflt"), Tag("latn")}) {
        // Script records are a tag and an offset from the script list, 6 bytes each; DFLT is tried
        // before dflt and latn.
        for (uint32_t i = 0, n = b.U16(scripts); i < n && !script; ++i)
            if (b.U32(scripts + 2 + 6 * i) == want) script = scripts + b.U16(scripts + 2 + 6 * i + 4);
        if (script) break;
    }
    // No matching script, or one without a default language system, leaves nothing to kern.
    if (!script || !b.U16(script)) return;
    size_t lang = script + b.U16(script);
    std::set<uint32_t> lookupIndices;
    const auto addFeature = [&](uint32_t index) {
        // An index past the feature count is ignored; only 'kern' sets kerns_, while 'dist'
        // lookups are kept without setting it.
        if (index >= b.U16(features)) return;
        size_t rec = features + 2 + 6 * index;
        if (b.U32(rec) == Tag("kern")) kerns_ = true;
        else if (b.U32(rec) != Tag("dist")) return;
        size_t feature = features + b.U16(rec + 4);
        // A set, so a lookup named by both features runs once.
        for (uint32_t k = 0, n = b.U16(feature + 2); k < n; ++k) lookupIndices.insert(b.U16(feature + 4 + 2 * k));
    };
    // 0xFFFF marks no required feature.
    if (b.U16(lang + 2) != 0xFFFF) addFeature(b.U16(lang + 2));
    for (uint32_t i = 0, n = b.U16(lang + 4); i < n; ++i) addFeature(b.U16(lang + 6 + 2 * i));

    for (uint32_t index : lookupIndices) {
        if (index >= b.U16(lookupList)) continue;
        size_t lookup = lookupList + b.U16(lookupList + 2 + 2 * index);
        Lookup l;
        uint32_t type = b.U16(lookup);
        l.flags = static_cast<uint16_t>(b.U16(lookup + 2));
        for (uint32_t s = 0, n = b.U16(lookup + 4); s < n; ++s) {
            size_t sub = lookup + b.U16(lookup + 6 + 2 * s);
            // An extension counts only when it wraps a pair lookup (type 2); its 32-bit offset
            // runs from the extension subtable itself.
            if (type == 9) {  // an extension: the real subtable lies further on
                if (b.U16(sub + 2) != 2) continue;
                sub += b.U32(sub + 4);
            } else if (type != 2) {
                continue;
            }
            Subtable t;
            t.format = static_cast<int>(b.U16(sub));
            uint32_t format1 = b.U16(sub + 4), format2 = b.U16(sub + 6);
            t.secondHasValue = format2 != 0;
            t.coverage = readRanges(b, sub + b.U16(sub + 2), true);
            // Reads XPlacement (bit 1) and XAdvance (bit 4), stepping over YPlacement (bit 2);
            // fields of higher bits follow XAdvance and are never read.
            const auto value = [&](size_t at, uint32_t format) {
                Value v;
                size_t p = at;
                if (format & 1) v.xPlacement = b.S16(p), p += 2;
                if (format & 2) p += 2;
                if (format & 4) v.xAdvance = b.S16(p);
                return v;
            };
            // Each set bit takes two bytes: formats 0x0005 and 0 give 4 + 0, so with the second
            // glyph a pair record is 6 bytes.
            size_t pairSize = ValueSize(format1) + ValueSize(format2);
            if (t.format == 1) {
                for (uint32_t k = 0, n1 = b.U16(sub + 8); k < n1; ++k) {
                    size_t set = sub + b.U16(sub + 10 + 2 * k);
                    std::vector<Pair> pairs;
                    // Has stops at a truncated set instead of reading zero pairs.
                    for (uint32_t p = 0, n2 = b.U16(set); p < n2 && b.Has(set + 2 + p * (2 + pairSize), 2 + pairSize);
                         ++p) {
                        size_t rec = set + 2 + p * (2 + pairSize);
                        pairs.push_back({static_cast<uint16_t>(b.U16(rec)), value(rec + 2, format1),
                                         value(rec + 2 + ValueSize(format1), format2)});
                    }
                    // Apply finds the second glyph by lower_bound on this order.
                    std::sort(pairs.begin(), pairs.end(),
                              [](const Pair& a, const Pair& c) { return a.second < c.second; });
                    t.pairSets.push_back(std::move(pairs));
                }
            } else if (t.format == 2) {
                t.classes1 = readRanges(b, sub + b.U16(sub + 8), false);
                t.classes2 = readRanges(b, sub + b.U16(sub + 10), false);
                t.class1Count = static_cast<uint16_t>(b.U16(sub + 12));
                t.class2Count = static_cast<uint16_t>(b.U16(sub + 14));
                size_t at = sub + 16;
                // The grid holds (first, other) for each class pair, so classes c1, c2 sit at 2 *
                // (c1 * class2Count + c2); records past the end read as zero values.
                for (uint32_t c = 0; c < uint32_t(t.class1Count) * t.class2Count; ++c, at += pairSize) {
                    t.values.push_back(value(at, format1));
                    t.values.push_back(value(at + ValueSize(format1), format2));
                }
            } else {
                continue;
            }
            l.subtables.push_back(std::move(t));
        }
        // A lookup with no pair subtable is dropped.
        if (!l.subtables.empty()) lookups_.push_back(std::move(l));
    }
}

bool Kerning::Skipped(uint32_t glyph, uint16_t flags) const {
    // Bits 0x02, 0x04 and 0x08 skip base glyphs, ligatures and marks (GDEF classes 1, 2, 3);
    // without them GDEF is not searched.
    if (!(flags & 0x0E)) return false;
    auto it = std::upper_bound(glyphClasses_.begin(), glyphClasses_.end(), glyph,
                               [](uint32_t g, const Range& r) { return g < r.first; });
    int cls = it != glyphClasses_.begin() && glyph <= std::prev(it)->last ? std::prev(it)->value : 0;
    return (flags & 0x02 && cls == 1) || (flags & 0x04 && cls == 2) || (flags & 0x08 && cls == 3);
}

void Kerning::Apply(const std::vector<uint32_t>& glyphs, const std::vector<bool>& ignorable, int64_t scale,
                    std::vector<long>& advance, std::vector<long>& offset) const {
    // Each adjustment is scaled on its own, rounded to 1/64 pixel.
    const auto scaled = [scale](int16_t v) { return static_cast<long>((v * scale + 32768) >> 16); };
    // Finds the last range starting at or before `glyph`; a coverage gives value plus the glyph's
    // distance into the range, or -1, and a class definition gives the class, or 0.
    const auto find = [](const std::vector<Range>& ranges, uint32_t glyph, bool coverage) {
        auto it = std::upper_bound(ranges.begin(), ranges.end(), glyph,
                                   [](uint32_t g, const Range& r) { return g < r.first; });
        if (it == ranges.begin() || glyph > std::prev(it)->last) return coverage ? -1 : 0;
        const Range& r = *std::prev(it);
        return coverage ? static_cast<int>(r.value + (glyph - r.first)) : static_cast<int>(r.value);
    };
    for (const Lookup& l : lookups_) {
        for (size_t i = 0; i < glyphs.size();) {
            if (Skipped(glyphs[i], l.flags)) {
                ++i;
                continue;
            }
            size_t j = i + 1;
            while (j < glyphs.size() && (Skipped(glyphs[j], l.flags) || ignorable[j])) ++j;
            // No later partner exists, so the rest of the run cannot pair in this lookup.
            if (j >= glyphs.size()) break;
            bool applied = false;
            // The first subtable that covers glyph i and holds its pair wins; a covered glyph with
            // no pair falls through to the next subtable.
            for (const Subtable& t : l.subtables) {
                int index = find(t.coverage, glyphs[i], true);
                if (index < 0) continue;
                const Value* first = nullptr;
                const Value* other = nullptr;
                if (t.format == 1) {
                    if (static_cast<size_t>(index) >= t.pairSets.size()) continue;
                    const auto& set = t.pairSets[static_cast<size_t>(index)];
                    auto p = std::lower_bound(set.begin(), set.end(), glyphs[j],
                                              [](const Pair& a, uint32_t g) { return a.second < g; });
                    if (p == set.end() || p->second != glyphs[j]) continue;
                    first = &p->first;
                    other = &p->other;
                } else {
                    int c1 = find(t.classes1, glyphs[i], false), c2 = find(t.classes2, glyphs[j], false);
                    // find never answers negative for classes, so only the upper bounds need
                    // checking.
                    if (c1 >= t.class1Count || c2 >= t.class2Count) continue;
                    size_t k = 2 * (static_cast<size_t>(c1) * t.class2Count + static_cast<size_t>(c2));
                    first = &t.values[k];
                    other = &t.values[k + 1];
                }
                // With scale 98304 (1.5/64 pixel per unit), an xAdvance of -3 gives (-294912 +
                // 32768) >> 16 = -4.
                advance[i] += scaled(first->xAdvance);
                offset[i] += scaled(first->xPlacement);
                advance[j] += scaled(other->xAdvance);
                offset[j] += scaled(other->xPlacement);
                applied = true;
                // A pair that moves its second glyph too takes it along.
                i = t.secondHasValue ? j + 1 : j;
                break;
            }
            // No subtable matched, so the next glyph gets its turn to start a pair.
            if (!applied) ++i;
        }
    }
}
