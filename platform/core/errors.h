#pragma once
// Error types shared by every module.
//
//  - EAbort: the silent abort. A check that already told the user what went
//    wrong ends the current action with it; handlers drop it without a word.
//  - Exception: an error with a Portuguese message for the user.
//  - EDatabaseError: an error raised by the database server. Its message is
//    the server's text, unchanged, so that the error dialog can look up the
//    friendly text for it; or, for the errors that no table can explain (a
//    full disk, a damaged file, a cancelled statement: see
//    platform/db/error_texts.h), the user's text with the server's as the
//    technical text.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/utf8.h"

namespace qk {

// A value quoted in an error message: the first `most` characters, then "…" when there are more,
// never cutting a character in two. A message quotes what the user or a peer gave, and a huge
// input (a 100,000-digit number) must not make a huge message.
inline std::string Excerpt(std::string_view value, size_t most = 60)
{
    size_t i = 0, chars = 0;
    char32_t cp = 0;
    while (i < value.size() && chars < most) {
        utf8::Next(value, i, cp);
        ++chars;
    }
    if (i >= value.size()) return std::string(value);
    return std::string(value.substr(0, i)) + "\u2026";
}

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    // An error that replaces another keeps the other's text for the error
    // dialog's technical information.
    Exception(const std::string& message, std::string technical)
        : std::runtime_error(message), technical_(std::move(technical)) {}
    std::string Message() const { return what(); }
    // The technical text: the replaced error's text, or the message itself.
    std::string TechnicalText() const { return technical_.empty() ? std::string(what()) : technical_; }

private:
    std::string technical_;
};

class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// Delphi's Abort: raises the silent abort.
[[noreturn]] inline void Abort() { throw EAbort(); }

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

class EDatabaseError : public Exception {
public:
    // code: the server's error number (SQLite extended result code here), 0 if none.
    explicit EDatabaseError(const std::string& serverText, int code = 0)
        : Exception(serverText), code_(code) {}
    // An error whose message is already the user's text (in Portuguese),
    // keeping the server's or driver's text as the technical text.
    EDatabaseError(const std::string& userText, std::string technical, int code)
        : Exception(userText, std::move(technical)), code_(code) {}
    int ErrorCode() const { return code_; }

private:
    int code_;
};

} // namespace qk
