/*
 * Holds an ordered list of lines and converts it to and from plain text, NAME=value pairs and
 * comma text. Changes run between the OnChanging and OnChange hooks, so a throw from OnChanging
 * leaves the lines as they were. The two parsers, SetText and SetCommaText, build their result in
 * a local vector first and swap it in between the hooks. The name lookups all rest on IndexOfName,
 * and SetValues changes the list through Add or SetStrings, which fire the hooks for it.
 */
#include "platform/db/strings.h"
#include <cstdint>
#include <stdexcept>
#include "platform/core/format.h"

namespace qk::db {

void TStringList::SetStrings(int i, const std::string& s)
{
    Changing();
    lines_.at(size_t(i)) = s;
    Changed();
}

int TStringList::Add(const std::string& s)
{
    Changing();
    lines_.push_back(s);
    Changed();
    return int(lines_.size()) - 1;
}

void TStringList::Insert(int i, const std::string& s)
{
    // The index is checked before the hooks, so a bad one fires neither. An index equal to the
    // count is allowed and appends; the sign test comes first because a negative int cast to
    // size_t would turn huge.
    if (i < 0 || size_t(i) > lines_.size())
        throw std::out_of_range("TStringList::Insert");
    Changing();
    lines_.insert(lines_.begin() + i, s);
    Changed();
}

void TStringList::Delete(int i)
{
    if (i < 0 || size_t(i) >= lines_.size())
        throw std::out_of_range("TStringList::Delete");
    Changing();
    lines_.erase(lines_.begin() + i);
    Changed();
}

void TStringList::Clear()
{
    Changing();
    lines_.clear();
    Changed();
}

void TStringList::Assign(const TStringList& other)
{
    if (&other == this)
        return;
    Changing();
    lines_ = other.lines_;
    Changed();
}

void TStringList::AddStrings(const TStringList& other)
{
    Changing();
    // The copy matters when a list is added to itself: inserting a vector's own range would read
    // through iterators that the insertion invalidates. With it, a, b becomes a, b, a, b.
    auto copy = other.lines_;
    lines_.insert(lines_.end(), copy.begin(), copy.end());
    Changed();
}

int TStringList::IndexOf(std::string_view s) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (SameText(lines_[i], s))
            return int(i);
    return -1;
}

std::string TStringList::Text() const
{
    std::string out;
    for (const auto& l : lines_) {
        out += l;
        out += '\n';
    }
    return out;
}

void TStringList::SetText(std::string_view text)
{
    std::vector<std::string> lines;
    std::string cur;
    // True while characters have been read since the last break, so a final break adds no empty
    // line: "a\n" gives one line, "a\n\nb" gives three.
    bool pending = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(cur);
            cur.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            cur += c;
            pending = true;
        }
    }
    if (pending)
        lines.push_back(cur);
    Changing();
    lines_ = std::move(lines);
    Changed();
}

std::string TStringList::Names(int i) const
{
    const auto& l = Strings(i);
    auto p = l.find('=');
    return p == std::string::npos ? std::string() : l.substr(0, p);
}

std::string TStringList::ValueFromIndex(int i) const
{
    // Only the first '=' splits: A=B=C has the name A and the value B=C.
    const auto& l = Strings(i);
    auto p = l.find('=');
    return p == std::string::npos ? std::string() : l.substr(p + 1);
}

int TStringList::IndexOfName(std::string_view name) const
{
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto p = lines_[i].find('=');
        if (p != std::string::npos && SameText(std::string_view(lines_[i]).substr(0, p), name))
            return int(i);
    }
    return -1;
}

std::string TStringList::Values(std::string_view name) const
{
    int i = IndexOfName(name);
    // An absent name and a line "NAME=" both give an empty string; IndexOfName tells them apart.
    return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty value keeps the line as "NAME=" and does not delete it. A replaced line takes the name
// in the caller's spelling.
void TStringList::SetValues(std::string_view name, const std::string& value)
{
    int i = IndexOfName(name);
    if (i < 0)
        Add(std::string(name) + "=" + value);
    else
        SetStrings(i, std::string(name) + "=" + value);
}

std::string TStringList::CommaText() const
{
    std::string out;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i)
            out += ',';
        const auto& s = lines_[i];
        bool quote = s.empty() ? false : s.find_first_of(" ,\"") != std::string::npos;
        // Control characters force quotes too, since SetCommaText reads them as blanks. The cast
        // keeps bytes from 0x80 up from looking negative, and so below ' ', where char is signed.
        for (char c : s)
            if (uint8_t(c) < ' ')
                quote = true;
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

void TStringList::SetCommaText(std::string_view text)
{
    std::vector<std::string> items;
    size_t i = 0;
    auto skipBlanks = [&] { while (i < text.size() && uint8_t(text[i]) <= ' ') ++i; };
    skipBlanks();
    while (i < text.size()) {
        std::string item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // A doubled quote is one literal quote and a single one closes the item, so "x
                    // ""y""" reads as x "y". Without a closing quote the item runs to the end of
                    // the text.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && uint8_t(text[i]) > ' ')
                item += text[i++];
        }
        items.push_back(item);
        skipBlanks();
        if (i < text.size() && text[i] == ',') {
            ++i;
            skipBlanks();
            // A comma with nothing after it stands for a last empty item: "a," gives a and an
            // empty string, while "a , b" gives just a and b.
            if (i >= text.size())
                items.push_back(std::string());
        }
    }
    Changing();
    lines_ = std::move(items);
    Changed();
}

} // namespace qk::db
