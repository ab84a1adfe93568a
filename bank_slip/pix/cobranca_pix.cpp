/*
 * Decides which provider requests a title's PIX needs and stores the outcome in the title. The two
 * title operations copy the settings and charge data out of EmissaoQrCode, let the matching
 * creation routine talk to a PspPix from the factory, and write payload, location and id to
 * QRCodePix. A due-date charge replaces the previous one, which is removed afterwards; an
 * immediate charge is reused while the provider still reports it active. An empty DadosQrCode
 * means that no charge was made.
 */
#include "bank_slip/pix/cobranca_pix.h"

#include "bank_slip/pix/br_code.h"
#include "bank_slip/pix/erro_pix.h"

#include <QUuid>

#include <cctype>

namespace qk::bank_slip::pix {

namespace {

bool BancoServido(const ConfiguracaoPix& cfg) { return cfg.CodigoBanco == kBancoPsp; }

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

RecebedorBrCode Recebedor(const ConfiguracaoPix& cfg) {
    return {cfg.RecebedorNome, cfg.RecebedorCidade, cfg.RecebedorCEP};
}

// The payload of a generated charge: the provider's copy-and-paste text, or
// the dynamic code of its location when the provider sent none.
DadosQrCode Resultado(const ConfiguracaoPix& cfg, const RespostaCobranca& r, const std::string& txid) {
    // Trimming first lets a reply of mere blanks count as no text and fall back to the location.
    // The id returned is the one generated here, not the one in the provider's reply.
    DadosQrCode d;
    d.QrCode = Trim(r.pixCopiaECola);
    if (d.QrCode.empty() && !r.location.empty()) d.QrCode = BrCodeDinamico(Recebedor(cfg), r.location);
    d.idLocation = r.location;
    d.IdTX = txid;
    return d;
}

} // namespace

std::string NovoTxId() {
    return QUuid::createUuid().toString(QUuid::Id128).toUpper().toStdString();
}

// True also covers the case of nothing to remove, while false means the bank is not served and no
// request was made. A refusal or communication failure leaves as ErroPix.
bool CancelarCobrancaPix(const ConfiguracaoPix& cfg, const Cobranca& cob, const FabricaPsp& fabrica) {
    if (cob.QR_TXID.empty()) return true;
    if (!BancoServido(cfg)) return false;
    auto psp = fabrica(cfg);
    psp->RevisarCobrancaVencimento(cob.QR_TXID, CorpoRemocao());
    return true;
}

DadosQrCode CriarCobrancaPixVencimento(const ConfiguracaoPix& cfg, const Cobranca& cob, const FabricaPsp& fabrica) {
    if (!BancoServido(cfg)) return {};
    const std::string corpo = CorpoCobrancaVencimento(cob, cfg.ChavePIX);   // refuses a missing debtor before any request
    auto psp = fabrica(cfg);
    const std::string txid = NovoTxId();
    return Resultado(cfg, psp->CriarCobrancaVencimento(txid, corpo), txid);
}

// Makes no request: the payload is rebuilt from the stored location. If that fails, for instance
// because the location is too long for its field, QrCode stays empty, which
// CriarCobrancaPixImediata takes as the signal to create a new charge.
DadosQrCode GerarQrCodeCobrancaExistente(const ConfiguracaoPix& cfg, const Cobranca& cob) {
    DadosQrCode d;
    if (cob.QR_TXID.empty() || cob.QR_IDLOCATION.empty()) return d;
    d.idLocation = cob.QR_IDLOCATION;
    d.IdTX = cob.QR_TXID;
    try {
        // A dynamic code carries its transaction id in the location, so "***" goes in its own field.
        d.QrCode = BrCodeDinamico(Recebedor(cfg), cob.QR_IDLOCATION);
    } catch (const std::exception&) {
        d.QrCode.clear();
    }
    return d;
}

DadosQrCode CriarCobrancaPixImediata(const ConfiguracaoPix& cfg, const Cobranca& cob, const FabricaPsp& fabrica) {
    DadosQrCode d;
    if (!BancoServido(cfg)) return d;
    // Built before the lookup, so a debtor name without a document is refused before any request,
    // even where the existing charge could have been reused.
    const std::string corpo = CorpoCobrancaImediata(cob, cfg.ChavePIX);
    auto psp = fabrica(cfg);
    if (!cob.QR_TXID.empty()) {
        try {
            if (psp->ConsultarCobrancaImediata(cob.QR_TXID).status == "ATIVA")
                d = GerarQrCodeCobrancaExistente(cfg, cob);
        } catch (const ErroPix& e) {
            if (e.status == 0) throw;   // no answer: the charge may still be active
            // Refused (unknown to the provider): a new charge follows.
        }
    }
    // Reached with no payload when there was no earlier id, the earlier charge is not "ATIVA", its
    // location is missing or unusable, or the provider refused the lookup.
    if (d.QrCode.empty()) {
        const std::string txid = NovoTxId();
        d = Resultado(cfg, psp->CriarCobrancaImediata(txid, corpo), txid);
    }
    return d;
}

const qk::bank_slip::TQrCodePIX& GerarCobrancaPix(qk::bank_slip::TBolTitulo& titulo, const FabricaPsp& fabrica) {
    if (titulo.EmissaoQrCode->Gerar != 1) {
        titulo.QRCodePix.Editar() = qk::bank_slip::TQrCodePIX{};
        return *titulo.QRCodePix;
    }
    const ConfiguracaoPix cfg = ConfiguracaoDe(*titulo.EmissaoQrCode);
    const Cobranca cob = CobrancaDe(*titulo.EmissaoQrCode, false);
    // The previous id survives in cob, which was filled before this line and is what the removal
    // below works from.
    titulo.EmissaoQrCode.Editar().TXID.clear();
    const DadosQrCode d = CriarCobrancaPixVencimento(cfg, cob, fabrica);
    auto& q = titulo.QRCodePix.Editar();
    q.QrCode = d.QrCode;
    q.idLocation = d.idLocation;
    q.IdTX = d.IdTX;
    // The old charge goes only once a new one exists. For a bank that is not served IdTX is empty,
    // so nothing is removed.
    if (!cob.QR_TXID.empty() && !d.IdTX.empty()) {
        try {
            CancelarCobrancaPix(cfg, cob, fabrica);
        } catch (const ErroPix& e) {
            throw ErroPix("A cobrança PIX anterior (" + cob.QR_TXID + ") não pôde ser removida: " + e.what(),
                          e.status, e.titulo, e.detalhe, e.violacoes);
        }
    }
    return *titulo.QRCodePix;
}

const qk::bank_slip::TQrCodePIX& GerarCobrancaImediataPix(qk::bank_slip::TBolTitulo& titulo, const FabricaPsp& fabrica) {
    if (titulo.EmissaoQrCode->Gerar != 1) {
        titulo.QRCodePix.Editar() = qk::bank_slip::TQrCodePIX{};
        return *titulo.QRCodePix;
    }
    const ConfiguracaoPix cfg = ConfiguracaoDe(*titulo.EmissaoQrCode);
    const Cobranca cob = CobrancaDe(*titulo.EmissaoQrCode, true);
    // Cleared before the requests, so a creation that throws leaves no earlier payload on the
    // title to be printed.
    titulo.QRCodePix.Editar().QrCode.clear();
    titulo.EmissaoQrCode.Editar().TXID.clear();
    const DadosQrCode d = CriarCobrancaPixImediata(cfg, cob, fabrica);
    auto& q = titulo.QRCodePix.Editar();
    q.QrCode = d.QrCode;
    q.idLocation = d.idLocation;
    q.IdTX = d.IdTX;
    return *titulo.QRCodePix;
}

} // namespace qk::bank_slip::pix
