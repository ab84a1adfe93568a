/*
 * Builds the SoapError values of the SOAP layer: replies outside the contract, faults reported by
 * a service, values that cannot be written, and refusals. The functions return the error and leave
 * it to the caller to raise or pass on. Text that comes from a peer is shortened on the way in, so
 * a huge reply cannot produce a huge message. The more specific functions at the end only word a
 * message and go through ContractError or SerialiseError, which fix the kind.
 */
#include "platform/soap/soap_error.h"

#include <QString>

#include "platform/core/quoting.h"
#include "platform/core/utf8.h"
#include "platform/soap/values.h"

namespace qk::soap {
namespace {

SoapError Make(SoapError::Kind kind, const std::string& path, const std::string& text) {
    SoapError e;
    e.kind = kind;
    e.path = path;
    e.text = text;
    return e;
}

} // namespace

SoapError ContractError(const std::string& path, const std::string& what) {
    // A path is made of the contract's names and the peer's; its start and
    // its end tell where, the middle of a very deep one can go.
    std::string shown = path;
    // Sizes are in bytes. A path of 400 stays whole; one of 401 keeps a start cut at 100 and its
    // last 280.
    if (shown.size() > 400) {
        // The cut may fall inside a UTF-8 character. Bytes of the form 10xxxxxx are continuations,
        // so they are dropped until the tail starts on a whole character: of "é" (C3 A9) cut in
        // the middle, the stray A9 goes.
        std::string tail = shown.substr(shown.size() - 280);
        while (!tail.empty() && (static_cast<unsigned char>(tail[0]) & 0xC0) == 0x80) tail.erase(0, 1);
        shown = std::string(utf8::Prefix(shown, 100)) + "/…" + tail;
    }
    SoapError e = Make(SoapError::Kind::Contract, shown, "Resposta fora do contrato em " + shown + ": " + what);
    // The path is already short here, so this limit mainly catches a long description.
    if (e.text.size() > 1000) e.text = std::string(utf8::Prefix(e.text, 1000)) + "…";
    return e;
}

SoapError FaultError(const QString& faultCode, const QString& faultString) {
    // Limits count UTF-16 units, not bytes. The message below is put together from the shortened
    // parts and so stays bounded too.
    auto cut = [](const QString& s, qsizetype most) {
        return (s.size() <= most ? s : s.left(most) + QStringLiteral("…")).toStdString();
    };
    SoapError fault;
    fault.kind = SoapError::Kind::Fault;
    fault.path = "Envelope/Body/Fault";
    fault.faultCode = cut(faultCode, 100);
    fault.faultString = cut(faultString, 500);
    fault.text = "O serviço respondeu com falha SOAP " + fault.faultCode + ": " + fault.faultString;
    return fault;
}

// Unlike ContractError, it keeps path and text as given, with no prefix and no shortening.
SoapError SerialiseError(const std::string& path, const std::string& text) {
    return Make(SoapError::Kind::Serialise, path, text);
}

SoapError RefusedError(const std::string& text) { return Make(SoapError::Kind::Refused, "", text); }

std::string PeerText(QStringView text, qsizetype most) {
    if (text.size() <= most) return text.toString().toStdString();
    // Not between the two halves of a surrogate pair.
    qsizetype end = most;
    // With a limit of 3, "ab" followed by an emoji has 4 units and the third is a high surrogate,
    // so the cut moves back to 2 and gives "ab…". The test for end > 0 keeps a limit of 0 from
    // reading before the text.
    if (end > 0 && text[end - 1].isHighSurrogate()) --end;
    return text.left(end).toString().toStdString() + "…";
}

std::string QuotedPeerText(QStringView text) { return qk::Quoted(PeerText(text)); }

std::optional<SoapError> CheckXmlText(const std::string& text, const std::string& path) {
    size_t at = FirstCharNotAllowedInXml(text);
    if (at == std::string::npos) return std::nullopt;
    // The index counts from 0 and the message from 1, so a bad first byte is reported as byte 1.
    return SerialiseError(path, "O texto de " + path + " tem um caractere que o XML não admite (byte " +
                                    std::to_string(at + 1) + "); nada foi enviado.");
}

SoapError MissingValueError(const std::string& path) {
    return SerialiseError(path, "O membro obrigatório " + path + " não tem valor; nada foi enviado.");
}

// The message shows the number because a position outside the enumeration has no wire text to
// show.
SoapError UnknownEnumValueError(int32_t position, const std::string& path, const std::string& enumeration) {
    return SerialiseError(path, "O valor " + std::to_string(position) + " de " + path +
                                    " não existe na enumeração " + enumeration + ".");
}

SoapError UnsupportedEncodingError(const std::string& encoding) {
    return SerialiseError("Envelope", "A codificação " + encoding + " não é suportada; nada foi enviado.");
}

SoapError TooDeepError(const std::string& path, int maxDepth) {
    return ContractError(path, "aninhamento além de " + std::to_string(maxDepth) + " níveis");
}

// The limit concerns the reply as a whole, so the error names the envelope and no member.
SoapError TooLargeError(int64_t maxBytes) {
    return ContractError("Envelope", "resposta maior que " + std::to_string(maxBytes) + " bytes");
}

} // namespace qk::soap
