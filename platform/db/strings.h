#pragma once
// TStringList: an ordered list of text lines, as the statement texts, the
// update statements and the connection parameters are kept.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qk::db {

class TStringList {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines) : lines_(lines) {}
    TStringList(const TStringList& o) : lines_(o.lines_) {}
    TStringList& operator=(const TStringList& o) { Assign(o); return *this; }

    int Count() const { return int(lines_.size()); }
    const std::string& Strings(int i) const { return lines_.at(size_t(i)); }
    const std::string& operator[](int i) const { return Strings(i); }
    void SetStrings(int i, const std::string& s);

    int Add(const std::string& s);               // returns the new line's index
    void Insert(int i, const std::string& s);
    void Delete(int i);
    void Clear();
    void Assign(const TStringList& other);
    void AddStrings(const TStringList& other);
    int IndexOf(std::string_view s) const;       // letter case ignored (a-z), -1 when absent

    // Lines joined, each followed by a line break ("\n").
    std::string Text() const;
    // Replaces the lines with the text split at CR LF, CR or LF.
    void SetText(std::string_view text);

    // NAME=value lines. The first line whose name matches (letter case ignored) wins.
    std::string Values(std::string_view name) const;
    void SetValues(std::string_view name, const std::string& value);   // replaces the first match or adds
    int IndexOfName(std::string_view name) const;
    std::string Names(int i) const;
    std::string ValueFromIndex(int i) const;

    // Comma text: items separated by commas (or blanks); an item holding a
    // blank, comma or double quote is written in double quotes, inner quotes doubled.
    std::string CommaText() const;
    void SetCommaText(std::string_view text);

    const std::vector<std::string>& Lines() const { return lines_; }

    // Called before and after every change. OnChanging may throw to refuse it.
    std::function<void()> OnChanging;
    std::function<void()> OnChange;

private:
    void Changing() { if (OnChanging) OnChanging(); }
    void Changed() { if (OnChange) OnChange(); }
    std::vector<std::string> lines_;
};

} // namespace qk::db
