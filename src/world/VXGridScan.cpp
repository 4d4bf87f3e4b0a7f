/*
 * Reads a cell table by recursive descent straight from its text into grid cells. A scanner steps
 * a single cursor forward: the table reader hands over to the list reader, that to the cell
 * reader, and that to small readers for points, numbers and strings. The first reader to return
 * false ends the scan, because its callers pass the false straight up. Cells and grid places are
 * gathered in local lists and moved to the caller after the whole text has been accepted, so a
 * failure halfway costs nothing but those lists.
 */
#include "world/VXGridScan.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

#include "shared/PlainJson.h"

namespace {

// Bounded so that qtdeI x qtdeJ stays far inside an int, as the document reader has it.
constexpr std::int64_t kMaxCount = 1 << 15;
// Limits the recursion of skipValue, so a deeply nested value under an unknown key ends the scan
// instead of using up the stack.
constexpr int kDeepest = 64;

class CellScanner : shared::PlainJsonCursor {
public:
    CellScanner(std::string_view text, std::vector<CellKeys>* keys) : PlainJsonCursor(text), keys_(keys) {}

    // Takes the keys in whatever order they come. A second qtdeI, qtdeJ or lst is refused, and
    // other keys are passed over.
    bool table(std::vector<VXGridItem>& lst, int& ni, int& nj) {
        std::int64_t i = 0, j = 0;
        bool seenI = false, seenJ = false, seenList = false;
        std::vector<VXGridItem> items;
        if (!next('{')) return false;
        if (!next('}')) {
            do {
                std::string_view key;
                if (!string(key) || !next(':')) return false;
                if (key == "qtdeI" || key == "qtdeJ") {
                    bool& seen = key == "qtdeI" ? seenI : seenJ;
                    std::int64_t& count = key == "qtdeI" ? i : j;
                    // Both counts must lie in 1..32768; the largest product, 32768 x 32768 =
                    // 1073741824, still fits an int.
                    if (seen || !integer(count) || count <= 0 || count > kMaxCount) return false;
                    seen = true;
                } else if (key == "lst") {
                    if (seenList || !cells(items)) return false;
                    seenList = true;
                } else if (!skipValue(0)) {
                    return false;
                }
            } while (next(','));
            if (!next('}')) return false;
        }
        skipSpace();
        // Nothing but space may follow the closing brace. An empty object also ends here, since
        // none of the three keys was seen.
        if (at_ != end_ || !seenI || !seenJ || !seenList) return false;
        // The list must hold one cell for each grid place: 3 by 2 needs exactly 6 entries.
        if (items.size() != static_cast<std::size_t>(i) * static_cast<std::size_t>(j)) return false;
        lst = std::move(items);
        ni = static_cast<int>(i);
        nj = static_cast<int>(j);
        return true;
    }

private:
    // One bit per known key, so the keys met in a cell fit in one unsigned and a repeat shows with
    // a single AND.
    enum Key : unsigned {
        Position = 1u << 0,
        PrefabName = 1u << 1,
        EulerAngles = 1u << 2,
        Scala = 1u << 3,
        Textos = 1u << 4,
        Positions = 1u << 5,
        Sizes = 1u << 6,
        Offset = 1u << 7,
        Qtde = 1u << 8,
        I = 1u << 9,
        J = 1u << 10,
    };

    // Returns 0 for an unknown key, which matches no bit: such keys may repeat and their values
    // are skipped.
    static unsigned keyOf(std::string_view key) {
        if (key == "position") return Position;
        if (key == "prefabName") return PrefabName;
        if (key == "eulerAngles") return EulerAngles;
        if (key == "scala") return Scala;
        if (key == "textos") return Textos;
        if (key == "positions") return Positions;
        if (key == "sizes") return Sizes;
        if (key == "offset") return Offset;
        if (key == "qtde") return Qtde;
        if (key == "i") return I;
        if (key == "j") return J;
        return 0;
    }

    // Items and keys grow in step, so entry k of one belongs to entry k of the other. An empty
    // list passes here but fails the size check in table(), where both counts are at least 1.
    bool cells(std::vector<VXGridItem>& items) {
        if (!next('[')) return false;
        if (next(']')) return true;
        do {
            if (!cell(items.emplace_back(), keys_ ? &keys_->emplace_back() : nullptr)) return false;
        } while (next(','));
        return next(']');
    }

    // A key that is absent leaves the item's default, so {} is a valid cell without a tile, and
    // its CellKeys stay at 0 and false.
    bool cell(VXGridItem& item, CellKeys* keys) {
        if (!next('{')) return false;
        if (next('}')) return true;
        unsigned seen = 0;
        std::int64_t place = 0;
        do {
            std::string_view key;
            if (!string(key) || !next(':')) return false;
            const unsigned k = keyOf(key);
            if (seen & k) return false;
            seen |= k;
            std::string_view text;
            bool ok = true;
            switch (k) {
                case Position: ok = point(item.position); break;
                case EulerAngles: ok = point(item.eulerAngles); break;
                case Scala: ok = point(item.scala); break;
                case Offset: ok = point(item.offset); break;
                case PrefabName:
                    ok = string(text);
                    item.prefabName = text;
                    break;
                case Textos:
                    ok = string(text);
                    item.textos = text;
                    break;
                case Positions: ok = points(item.positions); break;
                case Sizes: ok = sizes(item.sizes); break;
                case Qtde: ok = qtde(item.qtde); break;
                case I:
                case J:
                    // Not the grid's: only a reader given `keys` takes them, as whole numbers.
                    if (!keys) {
                        ok = skipValue(1);
                        break;
                    }
                    // The range is tested before the value is narrowed. The store below runs even
                    // after a failure, but the whole scan is then dropped.
                    ok = integer(place) && place >= INT_MIN && place <= INT_MAX;
                    (k == I ? keys->i : keys->j) = static_cast<int>(place);
                    break;
                default: ok = skipValue(1); break;
            }
            if (!ok) return false;
        } while (next(','));
        // Presence is recorded apart from the value, because a cell without a position holds the
        // same zeros as one placed at the origin.
        if (keys) {
            keys->position = seen & Position;
            keys->eulerAngles = seen & EulerAngles;
        }
        return next('}');
    }

    // Needs exactly three numbers, and writes the result once the closing bracket has been read.
    bool point(engine::vec3& out) {
        engine::vec3 p;
        if (!next('[') || !coordinate(p.x) || !next(',') || !coordinate(p.y) || !next(',') || !coordinate(p.z) || !next(']'))
            return false;
        out = p;
        return true;
    }

    bool points(std::vector<engine::vec3>& out) {
        if (!next('[')) return false;
        if (next(']')) return true;
        do {
            if (!point(out.emplace_back())) return false;
        } while (next(','));
        return next(']');
    }

    bool sizes(std::vector<int>& out) {
        if (!next('[')) return false;
        if (next(']')) return true;
        do {
            std::int64_t v = 0;
            // Checked before the cast, so a size that does not fit an int refuses the table
            // instead of wrapping.
            if (!integer(v) || v < INT_MIN || v > INT_MAX) return false;
            out.push_back(static_cast<int>(v));
        } while (next(','));
        return next(']');
    }

    // Only a whole number is taken; anything else under this key is passed over.
    bool qtde(int& out) {
        // Space goes first so that start marks the number's first character; from_chars does not
        // skip it.
        skipSpace();
        const char* start = at_;
        bool whole = false;
        if (at_ != end_ && (*at_ == '-' || (*at_ >= '0' && *at_ <= '9'))) {
            if (!numberText(whole)) return false;
        } else {
            return skipValue(1);
        }
        // With 2.5 the field keeps its default 0 and the scan goes on, 3 is stored, and 3000000000
        // fails the range check below and refuses the table.
        if (!whole) return true;
        std::int64_t v = 0;
        const auto r = std::from_chars(start, at_, v);
        if (r.ec != std::errc() || r.ptr != at_ || v < INT_MIN || v > INT_MAX) return false;
        out = static_cast<int>(v);
        return true;
    }

    // A number a float can hold, with the document reader's value: a whole number is read as an
    // integer first where one holds it (so "-0" is +0), anything else to the nearest double.
    bool coordinate(float& out) {
        skipSpace();
        const char* start = at_;
        bool whole = false;
        if (!numberText(whole)) return false;
        double v = 0.0;
        // A whole number too long for 64 bits, such as one of 25 digits, falls through to the
        // double reading.
        if (!(whole && wholeValue(start, v))) {
            const auto r = std::from_chars(start, at_, v);
            if (r.ec != std::errc() || r.ptr != at_) return false;
        }
        // 1e39 is a finite double but beyond the largest float, about 3.4e38, so it is refused
        // before the cast.
        if (!std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return false;
        out = static_cast<float>(v);
        return true;
    }

    // Negative numbers go through a signed integer and the rest through an unsigned one, which
    // reaches up to 18446744073709551615. On overflow it returns false and leaves out alone.
    bool wholeValue(const char* start, double& out) const {
        if (*start == '-') {
            std::int64_t v = 0;
            const auto r = std::from_chars(start, at_, v);
            if (r.ec != std::errc() || r.ptr != at_) return false;
            out = static_cast<double>(v);
            return true;
        }
        std::uint64_t v = 0;
        const auto r = std::from_chars(start, at_, v);
        if (r.ec != std::errc() || r.ptr != at_) return false;
        out = static_cast<double>(v);
        return true;
    }

    // The number must be whole and fit 64 bits. Narrower limits are left to the callers, who test
    // them before casting.
    bool integer(std::int64_t& out) {
        skipSpace();
        const char* start = at_;
        bool whole = false;
        if (!numberText(whole) || !whole) return false;
        const auto r = std::from_chars(start, at_, out);
        return r.ec == std::errc() && r.ptr == at_;
    }

    // Steps over one value while still checking its form, so broken JSON under an unknown key also
    // fails. Callers start at depth 0 in the table and 1 in a cell, and each nested array or
    // object adds one.
    bool skipValue(int depth) {
        skipSpace();
        if (at_ == end_ || depth > kDeepest) return false;
        std::string_view text;
        bool whole = false;
        switch (*at_) {
            case '"': return string(text);
            case 't': return literal("true");
            case 'f': return literal("false");
            case 'n': return literal("null");
            case '[':
                ++at_;
                if (next(']')) return true;
                do {
                    if (!skipValue(depth + 1)) return false;
                } while (next(','));
                return next(']');
            case '{':
                ++at_;
                if (next('}')) return true;
                do {
                    if (!string(text) || !next(':') || !skipValue(depth + 1)) return false;
                } while (next(','));
                return next('}');
            default: return numberText(whole);
        }
    }

    // Null when the caller wants no grid places; "i" and "j" are then skipped like unknown keys.
    std::vector<CellKeys>* keys_;
};

}  // namespace

bool scanCellTable(std::string_view text, std::vector<VXGridItem>& lst, int& qtdeI, int& qtdeJ,
                   std::vector<CellKeys>* keys) {
    std::vector<CellKeys> scanned;
    // table() writes its outputs as its last step, and nothing after it can fail, so the cells and
    // the keys change together or not at all.
    if (!CellScanner(text, keys ? &scanned : nullptr).table(lst, qtdeI, qtdeJ)) return false;
    if (keys) *keys = std::move(scanned);
    return true;
}
