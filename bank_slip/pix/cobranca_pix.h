#pragma once
// The charge logic of a title's PIX: when a charge is created, revised,
// looked up or removed at the provider of bank 341, and what the title
// receives. The provider is reached through PspPix (HTTP in production, a
// fake in the logic's tests); other banks get an empty result without any
// request.
//
//   qk::bank_slip::pix::GerarCobrancaPix(titulo, fabrica);  // due-date charge
//   titulo.QRCodePix->QrCode                           // the copy-and-paste payload
#include "bank_slip/core/bol_model.h"
#include "bank_slip/pix/pix_dados.h"

#include <functional>
#include <memory>
#include <string>

namespace qk::bank_slip::pix {

// The members of a provider's charge reply that the logic uses.
struct RespostaCobranca {
    std::string txid, status, location, pixCopiaECola;
};

// One provider connection. Every call throws ErroPix on a refusal (with the
// provider's title, detail and violations and a status) or on a
// communication failure (status 0).
class PspPix {
public:
    virtual ~PspPix() = default;
    virtual RespostaCobranca CriarCobrancaVencimento(const std::string& txid, const std::string& corpo) = 0;
    virtual RespostaCobranca RevisarCobrancaVencimento(const std::string& txid, const std::string& corpo) = 0;
    virtual RespostaCobranca ConsultarCobrancaImediata(const std::string& txid) = 0;
    virtual RespostaCobranca CriarCobrancaImediata(const std::string& txid, const std::string& corpo) = 0;
};

// Makes the connection for one routine from the title's settings.
using FabricaPsp = std::function<std::unique_ptr<PspPix>(const ConfiguracaoPix&)>;

// 32 hexadecimal digits of a fresh GUID.
std::string NovoTxId();

bool CancelarCobrancaPix(const ConfiguracaoPix& cfg, const Cobranca& cob, const FabricaPsp& fabrica);
DadosQrCode CriarCobrancaPixVencimento(const ConfiguracaoPix& cfg, const Cobranca& cob, const FabricaPsp& fabrica);
DadosQrCode CriarCobrancaPixImediata(const ConfiguracaoPix& cfg, const Cobranca& cob, const FabricaPsp& fabrica);
DadosQrCode GerarQrCodeCobrancaExistente(const ConfiguracaoPix& cfg, const Cobranca& cob);

// The title's operations. The due-date charge creates the new charge first
// and then removes the title's previous one (EmissaoQrCode.TXID); when that
// removal fails, the title already holds the new charge and ErroPix reports
// the failure.
const qk::bank_slip::TQrCodePIX& GerarCobrancaPix(qk::bank_slip::TBolTitulo& titulo, const FabricaPsp& fabrica);
const qk::bank_slip::TQrCodePIX& GerarCobrancaImediataPix(qk::bank_slip::TBolTitulo& titulo, const FabricaPsp& fabrica);

} // namespace qk::bank_slip::pix
