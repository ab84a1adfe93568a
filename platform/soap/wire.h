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
//   std::string xml;
//   if (auto err = qk::soap::BuildRequest(serviceNs, "BuscarCarga", params, xml)) … err->text …
//   qk::soap::SoapError err;
//   qk::soap::RecordPtr reply = qk::soap::ParseResponse(body, responseType, limits, err);
#include <cstdint>
#include <optional>
#include <string>

#include "platform/soap/record.h"

class QXmlStreamWriter;
class QXmlStreamReader;

namespace qk::soap {

inline const char* const kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline const char* const kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";

struct SoapError {
    enum class Kind { None, Serialise, Transport, Http, Fault, Contract };
    Kind kind = Kind::None;
    std::string text;         // Portuguese, safe to show and log
    std::string path;         // Serialise, Contract: the element path ("Envelope/Body/X/Objeto")
    std::string faultCode;    // Fault
    std::string faultString;  // Fault
    int httpStatus = 0;       // Http
    explicit operator bool() const { return kind != Kind::None; }
};

struct Limits {
    int maxDepth = 64;                       // element nesting of a reply
    int64_t maxBytes = 8 * 1024 * 1024;      // a reply's size
};

// The record's present members, as children of the current element.
std::optional<SoapError> WriteMembers(QXmlStreamWriter& w, const Record& record, const std::string& path);

// Reads the element the reader stands on (its start tag just read) into a
// new record of `type`; leaves the reader after its end tag.
RecordPtr ReadRecord(QXmlStreamReader& r, const RecordType& type, const std::string& path, int depth,
                     const Limits& limits, SoapError& error);

// A request envelope whose body holds one element, named and qualified as
// `params`' type, with the parameters as its members.
std::optional<SoapError> BuildRequest(const Record& params, std::string& xml);

// The body's element of `responseType` (name and namespace) read from a reply
// envelope; a SOAP fault is a Fault error.
RecordPtr ParseResponse(const std::string& xml, const RecordType& responseType, const Limits& limits,
                        SoapError& error);

// A reply envelope for tests and the loopback server: the record, or a fault.
std::string BuildResponse(const Record& response);
std::string BuildFault(const std::string& code, const std::string& text);

} // namespace qk::soap
