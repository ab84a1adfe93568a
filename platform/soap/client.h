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

    // `request`'s type names the operation's request element (its name and
    // the service namespace); `responseType` the reply element, with the
    // result as its record member `resultMember`.
    RecordPtr Call(const std::string& soapAction, const Record& request, const RecordType& responseType,
                   const std::string& resultMember, SoapError& error);

    // The same, with the SOAP action and result name from a registered port type.
    RecordPtr Call(const PortType& port, const Record& request, const RecordType& responseType, SoapError& error);

private:
    Endpoint endpoint_;
    http::HttpClient http_;
};

} // namespace qk::soap
