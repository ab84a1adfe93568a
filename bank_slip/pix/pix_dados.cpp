/*
 * Turns a title's PIX settings into plain records and those records into the JSON bodies sent to
 * the provider. ConfiguracaoDe and CobrancaDe copy fields without checking them; the checks on the
 * debtor come later, when a body is built. Both charge bodies share the same debtor and amount
 * helpers, and differ in the calendar, in whether a debtor is compulsory and in the charges and
 * discounts they carry. The ordered JSON type keeps members in the order they are assigned, so
 * moving an assignment changes the text sent.
 */
#include "bank_slip/pix/pix_dados.h"

#include "bank_slip/pix/erro_pix.h"
#include "platform/core/datetime.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <cstdio>

namespace qk::bank_slip::pix {

using json = nlohmann::ordered_json;

ConfiguracaoPix ConfiguracaoDe(const qk::bank_slip::TEmissaoQrCode& e) {
    ConfiguracaoPix c;
    c.ChavePIX = e.ChavePIX;
    c.RecebedorNome = e.RecebedorNome;
    c.RecebedorCEP = e.RecebedorCEP;
    c.RecebedorCidade = e.RecebedorCidade;
    c.RecebedorUF = e.RecebedorUF;
    c.Ambiente = e.Ambiente;
    c.TimeOut = e.TimeOut;
    c.CodigoBanco = e.CodigoBanco;
    c.ClientID = e.ClientID;
    c.ClientSecret = e.ClientSecret;
    c.ArqChavePrivada = e.ArqChavePrivada;
    c.ArqCertificado = e.ArqCertificado;
    return c;
}

Cobranca CobrancaDe(const qk::bank_slip::TEmissaoQrCode& e, bool imediata) {
    Cobranca c;
    c.CompradorDocumento = e.CompradorDocumento;
    c.CompradorNome = e.CompradorNome;
    c.Vencimento = e.Vencimento;
    c.DiasPagarAposVenc = e.DiasPagarAposVenc;
    c.ValorOriginal = e.ValorOriginal;
    c.MultaModaliade = e.MultaModaliade;
    c.MultaValorPerc = e.MultaValorPerc;
    c.JurosModaliade = e.JurosModaliade;
    c.JurosValorPerc = e.JurosValorPerc;
    c.DescontoModaliade = e.DescontoModaliade;
    c.DescontoValorPerc = e.DescontoValorPerc;
    // Carried for both kinds of charge: the due-date one removes this earlier charge, the
    // immediate one looks it up for reuse.
    c.QR_TXID = e.TXID;
    if (imediata) {
        c.TempoExpiracao = e.TempoExpiracao;
        c.AlterarValor = e.AlterarValor;
        c.QR_IDLOCATION = e.idLocation;
    }
    return c;
}

// Rounds halves away from zero before printing: 0.125 becomes 12.5, then 13, and gives "0.13". A
// whole 150 gives "150.00".
std::string ValorApi(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(v * 100) / 100);
    return buf;
}

namespace {

std::string Trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

std::string Digitos(const std::string& s) {
    std::string d;
    for (char ch : s)
        if (ch >= '0' && ch <= '9') d += ch;
    return d;
}

std::string DataApi(qk::TDateTime d) {
    int y, m, dd;
    qk::DecodeDate(d, y, m, dd);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
    return buf;
}

// The debtor object, or null when no name is given.
json Devedor(const Cobranca& c) {
    const std::string nome = Trim(c.CompradorNome);
    if (nome.empty()) return nullptr;
    const std::string doc = Digitos(c.CompradorDocumento);
    // A document with no digits at all counts as missing, since punctuation has already been
    // dropped.
    if (doc.empty()) throw ErroPix(kMsgDevedorSemDocumento);
    json d;
    // The digit count alone picks the member: 11 digits or fewer go out as "cpf", 12 or more as
    // "cnpj". Check digits are not verified here.
    d[doc.size() > 11 ? "cnpj" : "cpf"] = doc;
    d["nome"] = nome;
    return d;
}

// The kind goes out as a number but the amount as text, so that its two decimals are kept: 2
// becomes "2.00".
json ModalidadeValor(int modalidade, double valor) {
    return json{{"modalidade", modalidade}, {"valorPerc", ValorApi(valor)}};
}

} // namespace

std::string CorpoCobrancaVencimento(const Cobranca& c, const std::string& chave) {
    json devedor = Devedor(c);
    // The provider refuses a due-date charge without a debtor; say so before sending.
    if (devedor.is_null()) throw ErroPix("Cobrança PIX com vencimento exige o nome e o CPF ou CNPJ do devedor");
    json corpo;
    corpo["calendario"] = json{{"dataDeVencimento", DataApi(c.Vencimento)},
                               {"validadeAposVencimento", c.DiasPagarAposVenc}};
    corpo["devedor"] = devedor;
    json valor;
    valor["original"] = ValorApi(c.ValorOriginal);
    // Kind 0 means the title has no such charge, and the member is then left out rather than sent
    // as zero.
    if (c.MultaModaliade != 0) valor["multa"] = ModalidadeValor(c.MultaModaliade, c.MultaValorPerc);
    if (c.JurosModaliade != 0) valor["juros"] = ModalidadeValor(c.JurosModaliade, c.JurosValorPerc);
    // Kinds 1 and 2 carry their value in a list of dated discounts. The title has a single
    // discount, so the list gets one entry, valid up to the due date; the remaining kinds put the
    // value beside the kind.
    if (c.DescontoModaliade == 1 || c.DescontoModaliade == 2) {
        valor["desconto"] = json{{"modalidade", c.DescontoModaliade},
                                 {"descontoDataFixa", json::array({json{{"data", DataApi(c.Vencimento)},
                                                                        {"valorPerc", ValorApi(c.DescontoValorPerc)}}})}};
    } else if (c.DescontoModaliade != 0) {
        valor["desconto"] = ModalidadeValor(c.DescontoModaliade, c.DescontoValorPerc);
    }
    corpo["valor"] = valor;
    corpo["chave"] = chave;
    return corpo.dump();
}

std::string CorpoCobrancaImediata(const Cobranca& c, const std::string& chave) {
    json corpo;
    corpo["calendario"] = json{{"expiracao", c.TempoExpiracao}};
    json devedor = Devedor(c);
    // Unlike a due-date charge, an immediate one may go without a debtor; the member is then
    // omitted, not sent as null.
    if (!devedor.is_null()) corpo["devedor"] = devedor;
    json valor;
    valor["original"] = ValorApi(c.ValorOriginal);
    if (c.AlterarValor) valor["modalidadeAlteracao"] = 1;
    corpo["valor"] = valor;
    corpo["chave"] = chave;
    return corpo.dump();
}

std::string CorpoRemocao() {
    return json{{"status", "REMOVIDA_PELO_USUARIO_RECEBEDOR"}}.dump();
}

} // namespace qk::bank_slip::pix
