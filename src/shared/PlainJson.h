#pragma once

#include <string_view>

namespace shared {

// The lexical steps of JSON as our own tools write it (strings in plain ASCII without escapes),
// for one-pass readers of large generated files. Each step returns false at anything else, so the
// reader can hand the file to the document parser, which names what is wrong.
class PlainJsonCursor {
protected:
    explicit PlainJsonCursor(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

    void skipSpace() {
        while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t')) ++at_;
    }
    bool next(char c) {
        skipSpace();
        if (at_ == end_ || *at_ != c) return false;
        ++at_;
        return true;
    }
    // The text between the quotes, without them.
    bool string(std::string_view& out);
    bool literal(std::string_view word);
    // JSON's number grammar; `whole` when it has neither fraction nor exponent.
    bool numberText(bool& whole);

    const char* at_;
    const char* end_;

private:
    bool digits();
};

}  // namespace shared
