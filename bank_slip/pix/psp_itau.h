#pragma once
// The provider of bank 341 over the system's HTTP client: a token with the
// client credentials over mutual TLS, then the charge calls of the PIX API
// with that token. Addresses come from settings per environment, nothing
// built in:
//   pix341/<ambiente>/token_url, pix341/<ambiente>/api_url   (ambiente: teste, producao, pre_producao)
//   pix341/<ambiente>/client_id, client_secret, certificate_file, private_key_file
//                                 (used when the title's own are empty)
//   pix341/ca_file (extra trusted authorities), pix341/connect_timeout (seconds)
// Neither the secret nor the token ever reaches a message or a log.
//
//   FabricaPsp fabrica = FabricaPspItau();     // for GerarCobrancaPix
#include "bank_slip/pix/cobranca_pix.h"
#include "platform/http/http_client.h"

#include <functional>
#include <memory>
#include <string>

namespace qk::bank_slip::pix {

struct OpcoesPsp {
    std::string urlToken, urlApi;       // the API address without the trailing "/"
    std::string clientId, clientSecret, arqCertificado, arqChavePrivada;
    qk::http::Options http;
};

using LeitorConfiguracao = std::function<std::string(const std::string& chave)>;

// The options of one call from the title's settings and the deployment
// settings. Throws ErroPix when an address or credential is missing.
OpcoesPsp OpcoesPspDe(const ConfiguracaoPix& cfg, const LeitorConfiguracao& ler);

class PspItau : public PspPix {
public:
    explicit PspItau(OpcoesPsp opcoes);
    RespostaCobranca CriarCobrancaVencimento(const std::string& txid, const std::string& corpo) override;
    RespostaCobranca RevisarCobrancaVencimento(const std::string& txid, const std::string& corpo) override;
    RespostaCobranca ConsultarCobrancaImediata(const std::string& txid) override;
    RespostaCobranca CriarCobrancaImediata(const std::string& txid, const std::string& corpo) override;

private:
    RespostaCobranca Chamar(const char* metodo, const std::string& caminho, const std::string& corpo);
    const std::string& Token();
    OpcoesPsp opcoes_;
    std::unique_ptr<qk::http::HttpClient> client_;
    std::string token_;
};

// The factory the title's operations take; reads the deployment settings.
FabricaPsp FabricaPspItau();
FabricaPsp FabricaPspItau(LeitorConfiguracao ler);

} // namespace qk::bank_slip::pix
