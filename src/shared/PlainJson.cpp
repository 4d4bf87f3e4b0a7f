/*
 * Reads JSON tokens by moving a cursor over the text without copying. After a failed step the
 * cursor may already have moved, so the caller cannot simply try another token from there.
 */
#include "shared/PlainJson.h"

namespace shared {

bool PlainJsonCursor::string(std::string_view& out) {
    skipSpace();
    if (at_ == end_ || *at_ != '"') return false;
    const char* start = ++at_;
    for (; at_ != end_; ++at_) {
        const auto c = static_cast<unsigned char>(*at_);
        if (c == '"') {
            // The view points into the source text, so that text must outlive it.
            out = {start, static_cast<std::size_t>(at_++ - start)};
            return true;
        }
        if (c == '\\' || c < 0x20 || c >= 0x80) return false;
    }
    return false;
}

bool PlainJsonCursor::literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
}

bool PlainJsonCursor::digits() {
    const char* start = at_;
    while (at_ != end_ && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ != start;
}

bool PlainJsonCursor::numberText(bool& whole) {
    if (at_ != end_ && *at_ == '-') ++at_;
    // A leading 0 stands alone: of 012 only the 0 is read, and 12 stays for the caller.
    if (at_ != end_ && *at_ == '0')
        ++at_;
    else if (!digits())
        return false;
    whole = true;
    if (at_ != end_ && *at_ == '.') {
        ++at_;
        if (!digits()) return false;
        whole = false;
    }
    if (at_ != end_ && (*at_ == 'e' || *at_ == 'E')) {
        ++at_;
        if (at_ != end_ && (*at_ == '+' || *at_ == '-')) ++at_;
        if (!digits()) return false;
        whole = false;
    }
    return true;
}

}  // namespace shared
