#pragma once
// Document/literal writing and reading of records, inside the SOAP 1.1
// envelope. Writing asks each member's presence and writes only present
// members, qualified with the namespace of the record's type; a nillable
// member without a value becomes a nil element; a required member without a
// value stops the writing, naming the member, so nothing half-made is sent.
// Reading refuses a DOCTYPE, a duplicated member, an enumeration text the
// contract does not know and a malformed value, each as a contract error
// naming the element's path; it skips elements that name no member; nesting
// and size are bounded.
//
// Beyond the plain record: members of a type's ancestors come first, each
// in the namespace of the type that declares it; an unqualified member
// (kUnqualified) goes without namespace; an unbounded array (kUnbounded)
// puts its items straight into the record, each named as the member; an
// anyType value carries xsi:type (Empty is nil); a nillable number,
// Boolean or enumeration read as nil stays nil (Record::IsNil), never 0;
// bytes go as base64. Text that XML cannot carry is refused on writing.
//
//   std::string xml;
//   if (auto err = qk::soap::BuildRequest(serviceNs, "BuscarCarga", params, xml)) … err->text …
//   qk::soap::SoapError err;
//   qk::soap::RecordPtr reply = qk::soap::ParseResponse(body, responseType, limits, err);
#include <cstdint>
#include <optional>
#include <string>

#include "platform/soap/record.h"
#include "platform/soap/soap_error.h"

#include <QStringView>

class QString;
class QXmlStreamWriter;
class QXmlStreamReader;

namespace qk::soap {

inline const char* const kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline const char* const kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
inline const char* const kXsdNs = "http://www.w3.org/2001/XMLSchema";
inline const char* const kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";

// Whether text is only XML white space (space, tab, CR, LF), CDATA or not:
// layout between elements, not a value.
bool IsXmlBlank(QStringView text);

struct Limits {
    int maxDepth = 64;                       // element nesting of a reply
    int64_t maxBytes = 8 * 1024 * 1024;      // a reply's size
    // rpc/encoded: the accessors read in all (a multi-ref value each time it
    // is read, so that sharing cannot multiply the work); the reply, which is
    // held whole while it is read, may have twice as many elements.
    int64_t maxAccessors = 100000;
};

// Text content with each carriage return as a character reference: a reader
// turns a raw CR LF into LF, and a text sent with CR LF must come back so.
void WriteCharacters(QXmlStreamWriter& w, const QString& text);

// The record's present members, as children of the current element.
std::optional<SoapError> WriteMembers(QXmlStreamWriter& w, const Record& record, const std::string& path);

// Reads the element the reader stands on (its start tag just read) into a
// new record of `type`; leaves the reader after its end tag.
RecordPtr ReadRecord(QXmlStreamReader& r, const RecordType& type, const std::string& path, int depth,
                     const Limits& limits, SoapError& error);

// A request envelope whose body holds one element, named and qualified as
// `params`' type, with the parameters as its members.
std::optional<SoapError> BuildRequest(const Record& params, std::string& xml);

// The character encoding of a message: "utf-8" (any case) or "ISO-8859-1"
// (also "latin1"), where a character outside Latin-1 goes as a numeric
// character reference ("&#8364;"). Text with characters that XML does not
// allow is refused on writing, whatever the encoding.
struct WriteOptions {
    std::string encoding = "utf-8";
};
std::optional<SoapError> BuildRequest(const Record& params, std::string& xml, const WriteOptions& options);
// Whether `encoding` names ISO-8859-1; nullopt when it is neither that nor UTF-8.
std::optional<bool> IsLatin1Encoding(const std::string& encoding);
// A document written as text, in `encoding` ("<?xml …?>" declaration first).
std::optional<SoapError> EncodeDocument(const QString& document, const std::string& encoding, std::string& out);

// The value of a simple member read from its text (shared by the two readers).
bool ParseSimpleText(const QString& text, const Member& m, const std::string& path, SoapError& error, Value& out);

// The body's element of `responseType` (name and namespace) read from a reply
// envelope; a SOAP fault is a Fault error.
RecordPtr ParseResponse(const std::string& xml, const RecordType& responseType, const Limits& limits,
                        SoapError& error);

// A reply envelope for tests and the loopback server: the record, or a fault.
std::string BuildResponse(const Record& response);
std::string BuildFault(const std::string& code, const std::string& text);

} // namespace qk::soap
