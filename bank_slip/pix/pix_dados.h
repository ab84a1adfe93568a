#pragma once
// The three records a PIX charge works on, filled from a title's
// EmissaoQrCode, and the provider's request bodies (PIX API of the Banco
// Central, members in the API's order).
//
//   ConfiguracaoPix cfg = ConfiguracaoDe(*titulo.EmissaoQrCode);
//   std::string corpo = CorpoCobrancaVencimento(CobrancaDe(*titulo.EmissaoQrCode, true), cfg.ChavePIX);
#include "bank_slip/core/bol_model.h"

#include <string>

namespace qk::bank_slip::pix {

struct ConfiguracaoPix {
    std::string ChavePIX, RecebedorNome, RecebedorCEP, RecebedorCidade, RecebedorUF;
    int Ambiente = 0;          // 0 test, 1 production, 2 pre-production
    int TimeOut = 0;           // milliseconds; 0: the client's default
    double CodigoBanco = 0;
    std::string ClientID, ClientSecret, ArqChavePrivada, ArqCertificado;
};

struct Cobranca {
    std::string CompradorDocumento, CompradorNome;
    qk::TDateTime Vencimento = 0;
    int DiasPagarAposVenc = 0;
    double ValorOriginal = 0;
    int MultaModaliade = 0;
    double MultaValorPerc = 0;
    int JurosModaliade = 0;
    double JurosValorPerc = 0;
    int DescontoModaliade = 0;
    double DescontoValorPerc = 0;
    int TempoExpiracao = 0;
    bool AlterarValor = false;
    std::string QR_TXID, QR_IDLOCATION;
};

struct DadosQrCode {
    std::string idLocation, QrCode, IdTX;
    bool operator==(const DadosQrCode&) const = default;
};

ConfiguracaoPix ConfiguracaoDe(const qk::bank_slip::TEmissaoQrCode& e);
// `imediata` false: the due-date charge, whose expiry, changeable amount and
// location are not carried.
Cobranca CobrancaDe(const qk::bank_slip::TEmissaoQrCode& e, bool imediata);

// The bank whose provider is served.
constexpr int kBancoPsp = 341;

// Amounts as the API wants them: "." and two places, no grouping.
std::string ValorApi(double v);

// Bodies. They throw ErroPix with the debtor message when a name comes
// without a CPF or CNPJ; a due-date charge also needs a debtor document.
std::string CorpoCobrancaVencimento(const Cobranca& c, const std::string& chave);
std::string CorpoCobrancaImediata(const Cobranca& c, const std::string& chave);
std::string CorpoRemocao();

} // namespace qk::bank_slip::pix
