// The kerning pairs of a face's OpenType positioning table (GPOS 'kern'), read once when the face
// opens and kept compact, applied as the desktop's text always had them applied: the shaper's
// adjustments in font units, scaled to 1/64 pixel, the pen left unrounded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Kerning {
public:
    // Reads the pairs from the GPOS table's bytes (and the glyph classes of GDEF, for the lookups
    // that skip marks); empty when there is none.
    void Read(const std::string& gpos, const std::string& gdef);
    // True when the table kerns in the script it is read for: the older kerning table is then
    // left unread, as the shaper leaves it.
    bool Kerns() const { return kerns_; }
    // Adds each pair's adjustments to `advance` and `offset` (one per glyph, 1/64 pixel), font units
    // scaled by `scale` (16.16 of 1/64 pixel per unit). An `ignorable` glyph never ends a pair.
    void Apply(const std::vector<uint32_t>& glyphs, const std::vector<bool>& ignorable, int64_t scale,
               std::vector<long>& advance, std::vector<long>& offset) const;

    struct Range {
        uint16_t first, last, value;  // glyphs first..last: coverage index from value, or a class
    };

private:
    struct Value {
        int16_t xPlacement = 0, xAdvance = 0;
    };
    struct Pair {
        uint16_t second;
        Value first, other;
    };
    struct Subtable {
        int format = 0;
        bool secondHasValue = false;
        std::vector<Range> coverage;
        std::vector<std::vector<Pair>> pairSets;  // format 1, by coverage index
        std::vector<Range> classes1, classes2;    // format 2
        uint16_t class1Count = 0, class2Count = 0;
        std::vector<Value> values;  // format 2: class1Count x class2Count x (first, other)
    };
    struct Lookup {
        uint16_t flags = 0;
        std::vector<Subtable> subtables;
    };
    bool Skipped(uint32_t glyph, uint16_t flags) const;
    bool kerns_ = false;
    std::vector<Lookup> lookups_;
    std::vector<Range> glyphClasses_;  // GDEF: 1 base, 2 ligature, 3 mark, 4 component
};
