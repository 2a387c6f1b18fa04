/*
 * Wraps a std::string as the host's text type and adds the list type that holds the fields of a
 * split text. Lengths and positions count bytes, so a character outside ASCII counts for more than
 * one. The two classes need each other: the list stores strings and Split returns a list, so
 * Split's body comes after both.
 */
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace XSI {

class CStringArray;

// Host string. Holds UTF-8; GetAsciiString returns those bytes unchanged.
class CString {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    CString() = default;
    // A null pointer gives the empty string; std::string itself does not accept one.
    CString(const char* text) : text_(text ? text : "") {}
    CString(std::string text) : text_(std::move(text)) {}
    CString(std::string_view text) : text_(text) {}

    const char* GetAsciiString() const { return text_.c_str(); }
    const std::string& Str() const { return text_; }
    operator std::string_view() const { return text_; }

    bool IsEmpty() const { return text_.empty(); }
    size_t Length() const { return text_.size(); }
    void Clear() { text_.clear(); }

    // Position of the first or last occurrence of a text, or npos.
    size_t FindString(const CString& what, size_t start = 0) const { return text_.find(what.text_, start); }
    // `start` limits where a match may begin, not where it ends.
    size_t ReverseFindString(const CString& what, size_t start = npos) const { return text_.rfind(what.text_, start); }
    CString GetSubString(size_t start, size_t count = npos) const;
    // Fields between separators; a text without separator gives one field.
    CStringArray Split(const CString& separator) const;

    CString& operator+=(const CString& other) { text_ += other.text_; return *this; }
    CString& operator+=(const char* other) { text_ += other; return *this; }
    CString& operator+=(char c) { text_ += c; return *this; }

    friend CString operator+(CString a, const CString& b) { a += b; return a; }
    friend CString operator+(CString a, const char* b) { a += b; return a; }
    friend CString operator+(const char* a, const CString& b) { return CString(a) += b; }
    friend bool operator==(const CString& a, const CString& b) { return a.text_ == b.text_; }
    friend bool operator==(const CString& a, const char* b) { return a.text_ == b; }
    friend bool operator<(const CString& a, const CString& b) { return a.text_ < b.text_; }

private:
    std::string text_;
};

class CStringArray {
public:
    CStringArray() = default;
    int GetCount() const { return static_cast<int>(items_.size()); }
    void Add(const CString& item) { items_.push_back(item); }
    // An index out of range throws std::out_of_range; a negative one turns into a huge size_t and
    // throws too.
    const CString& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }
    CString& operator[](int index) { return items_.at(static_cast<size_t>(index)); }

private:
    std::vector<CString> items_;
};

inline CString CString::GetSubString(size_t start, size_t count) const {
    // substr throws for a start past the end, so that case is answered here; a count that runs
    // past the end is cut short by substr.
    if (start >= text_.size()) return CString();
    return CString(text_.substr(start, count));
}

inline CStringArray CString::Split(const CString& separator) const {
    CStringArray fields;
    // An empty separator would be found at `begin` without moving it, and the loop below would not
    // end.
    if (separator.IsEmpty()) {
        fields.Add(*this);
        return fields;
    }
    size_t begin = 0;
    for (;;) {
        size_t at = text_.find(separator.text_, begin);
        if (at == std::string::npos) {
            // What follows the last separator is a field even when empty: "a,,b," split at ","
            // gives "a", "", "b" and "".
            fields.Add(CString(text_.substr(begin)));
            return fields;
        }
        fields.Add(CString(text_.substr(begin, at - begin)));
        begin = at + separator.text_.size();
    }
}

}  // namespace XSI
