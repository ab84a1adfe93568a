#pragma once
// How a SOAP call ends when it does not end with a reply: the error the
// caller sees, and the builders that the writers, the readers and the client
// share, so that one failure reads the same whichever style of message it
// came from. Texts are Portuguese, safe to show and to log: anything a peer
// chose (a path, a fault string, a value) is cut short before it goes in.
//
//   if (auto e = qk::soap::CheckXmlText(text, path)) return e;      // nothing half-made is sent
//   error = qk::soap::ContractError("Envelope/Body/X/Objeto", "elemento repetido");
#include <cstdint>
#include <optional>
#include <string>

#include <QStringView>

class QString;

namespace qk::soap {

struct SoapError {
    // Refused: the client would not make the call (a plain-HTTP binding,
    // credentials in the address, an rpc call on a document port type…).
    enum class Kind { None, Serialise, Transport, Http, Fault, Contract, Refused };
    Kind kind = Kind::None;
    std::string text;         // Portuguese, safe to show and log
    std::string path;         // Serialise, Contract: the element path ("Envelope/Body/X/Objeto")
    std::string faultCode;    // Fault
    std::string faultString;  // Fault
    int httpStatus = 0;       // Http
    explicit operator bool() const { return kind != Kind::None; }
};

// A reply outside the contract, at `path`. The path and the whole text are
// cut short: a path carries names the peer chose, and the text ends up in a
// message box and a log line whatever the reply held.
SoapError ContractError(const std::string& path, const std::string& what);
// A peer's fault as the caller sees it: kind, path and text set from the code
// and the string, each cut short (a peer decides how long its faultstring is,
// and the text ends up in a message box and a log line).
SoapError FaultError(const QString& faultCode, const QString& faultString);
// A request that cannot be written as it stands, at `path`; nothing is sent.
SoapError SerialiseError(const std::string& path, const std::string& text);
// A call the client will not make; nothing is sent.
SoapError RefusedError(const std::string& text);

// A piece of the reply (an element name, a prefix, a value) as an error text
// may quote it: at most `most` characters, "…" marking a cut.
std::string PeerText(QStringView text, qsizetype most = 80);
// The same between double quotes.
std::string QuotedPeerText(QStringView text);

// What both message styles say of the same fault:
// text with a character XML does not allow, at `path` (nullopt when there is none);
std::optional<SoapError> CheckXmlText(const std::string& text, const std::string& path);
// a required member without a value;
SoapError MissingValueError(const std::string& path);
// an enumeration position that names no value of `enumeration`;
SoapError UnknownEnumValueError(int32_t position, const std::string& path, const std::string& enumeration);
// a message encoding other than UTF-8 and ISO-8859-1;
SoapError UnsupportedEncodingError(const std::string& encoding);
// a reply nested deeper than the limit, or larger than it.
SoapError TooDeepError(const std::string& path, int maxDepth);
SoapError TooLargeError(int64_t maxBytes);

} // namespace qk::soap
