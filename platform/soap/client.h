#pragma once
// A SOAP 1.1 call over the system's HTTP client: the request record is
// written as the body's element, posted with its SOAP action, and the
// reply's result member handed back. A fault, a transport failure, an HTTP
// error, a reply outside the contract and a reply without its result are
// errors the caller sees, never an empty success.
//
//   qk::soap::SoapClient client({.url = settings.url, .http = {.totalTimeoutMs = 30000}});
//   qk::soap::SoapError err;
//   qk::soap::RecordPtr reply = client.Call(port->SoapAction("BuscarCarga"), request,
//                                           kBuscarCargaResponse, "BuscarCargaResult", err);
#include <stdexcept>
#include <string>

#include "platform/http/http_client.h"
#include "platform/soap/registry.h"
#include "platform/soap/wire.h"

namespace qk::soap {

struct Endpoint {
    std::string url;
    bool basicAuth = false;
    std::string user;
    std::string password;
    http::Options http;
    Limits limits;
};

class SoapClient {
public:
    explicit SoapClient(Endpoint endpoint);
    const Endpoint& GetEndpoint() const { return endpoint_; }

    // `request`'s type names the operation's request element (its name and
    // the service namespace); `responseType` the reply element, with the
    // result as its record member `resultMember`.
    RecordPtr Call(const std::string& soapAction, const Record& request, const RecordType& responseType,
                   const std::string& resultMember, SoapError& error);

    // The same, with the SOAP action and result name from a registered port
    // type. A plain-HTTP binding is refused, nothing sent.
    RecordPtr Call(const PortType& port, const Record& request, const RecordType& responseType, SoapError& error);

    // A document/literal call whose reply element is handed back whole, for
    // results that are not records (text, arrays, unqualified elements) and
    // operations without result (`resultMember` empty). The result member,
    // when named, must be present and not nil. The body goes in the port
    // type's encoding; a plain-HTTP binding is refused.
    RecordPtr CallDocument(const PortType& port, const Record& request, const RecordType& responseType,
                           const std::string& resultMember, SoapError& error);

    // An rpc/encoded call of a port type registered without the document
    // option: `request` (named after the operation, in the port type's
    // namespace) holds the in and in-out parameters; the reply is read by
    // position into a record of `responseType`, whose members are the
    // result (when `hasResult`), then the in-out and out parameters. The
    // body goes in the port type's encoding (ISO-8859-1 included). A nil or
    // missing result is an error, never an empty success.
    RecordPtr CallRpc(const PortType& port, const Record& request, const RecordType& responseType, bool hasResult,
                      SoapError& error);

    // The same calls, throwing SoapException instead of handing back an error.
    RecordPtr InvokeDocument(const PortType& port, const Record& request, const RecordType& responseType,
                             const std::string& resultMember);
    RecordPtr InvokeRpc(const PortType& port, const Record& request, const RecordType& responseType, bool hasResult);

    // Why this client makes no call of `port` (any port type, when null) at
    // its address: credentials in the address, a plain-HTTP binding.
    // nullopt when it does.
    std::optional<SoapError> Refusal(const PortType* port) const;

private:
    enum class Style { Document, Rpc };
    // Writes `request` in `style` and `encoding`, posts it with `soapAction`
    // and reads the reply as a record of `responseType`; nullptr with `error`.
    RecordPtr Exchange(Style style, const std::string& soapAction, const std::string& encoding, const Record& request,
                       const RecordType& responseType, SoapError& error);

    Endpoint endpoint_;
    http::HttpClient http_;
};

// A call that ended in an error, for callers that want it raised.
class SoapException : public std::runtime_error {
public:
    explicit SoapException(SoapError e) : std::runtime_error(e.text), error(std::move(e)) {}
    SoapError error;
};

// `reply`, or the exception of `error` when there is none.
inline RecordPtr ReplyOrThrow(RecordPtr reply, const SoapError& error) {
    if (!reply) throw SoapException(error);
    return reply;
}

} // namespace qk::soap
