// Reads one large reply and says what came of it; the peak memory is what
// `/usr/bin/time -v` reports around it (its input is counted in):
//   /usr/bin/time -v bench/soap_memory/soap_reply_memory literal 400000
//   /usr/bin/time -v bench/soap_memory/soap_reply_memory rpc 50000
// literal: the cargo service's list of loads with N empty CargaIntegracao
// items; rpc: the postal-code service's array of N empty CepStruct items.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/soap/encoded.h"
#include "platform/soap/wire.h"
#include "services/cargo/icargas.h"
#include "services/provider_server/contrato.h"

using namespace qk::soap;

namespace {

std::string Literal(long n) {
    std::string xml =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>"
        "<BuscarCargaResponse xmlns=\"http://tempuri.org/\"><BuscarCargaResult "
        "xmlns:a=\"http://schemas.datacontract.org/2004/07/RUZ.WebService\" "
        "xmlns:b=\"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService.Carga\">"
        "<a:Objeto>";
    for (long k = 0; k < n; ++k) xml += "<b:CargaIntegracao/>";
    return xml + "</a:Objeto><a:Status>true</a:Status></BuscarCargaResult></BuscarCargaResponse></s:Body></s:Envelope>";
}

std::string Rpc(long n) {
    std::string xml =
        "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body>"
        "<NS1:ConsultaCepResponse xmlns:NS1=\"urn:U_KVB-IKVBCep\"><return>";
    for (long k = 0; k < n; ++k) xml += "<item/>";
    return xml + "</return></NS1:ConsultaCepResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "literal") != 0 && std::strcmp(argv[1], "rpc") != 0)) {
        std::fprintf(stderr, "usage: soap_reply_memory literal|rpc ITEMS\n");
        return 2;
    }
    const bool literal = std::strcmp(argv[1], "literal") == 0;
    const long n = std::atol(argv[2]);
    const std::string xml = literal ? Literal(n) : Rpc(n);
    SoapError err;
    RecordPtr reply;
    if (literal) {
        reply = ParseResponse(xml, *qk::services::cargo::Resposta("BuscarCarga"), {}, err);
    } else {
        reply = ParseRpcResponse(xml, *qk::services::provider_server::ContratoIKVBCep().Response("ConsultaCep"), {}, err);
    }
    std::printf("%s, %ld items, reply %zu bytes: %s\n", argv[1], n, xml.size(),
                reply ? "read" : ("refused: " + err.text).c_str());
    return 0;
}
