#pragma once
// How a bank's slips print where they differ from the standard slip: the form they print on, the
// logo, the bank's name and code in each section's header, the payment place and a few boxes.
// Each bank rule carries its bank's (bank_slip/banks); the slip filling reads it and names no bank.
//
//   const ImpressaoBoleto i = regra->ImpressaoDoTitulo(titulo);
//   codigo = i.codigoImpresso.empty() ? banco.Codigo() + "-" + banco.Digito() : std::string(i.codigoImpresso);
//
// Every member has the standard slip's value, so a bank states only what is its own:
//
//   constexpr ImpressaoBoleto kSicredi{.logo = {"Sicredi", 0xff3fa110}, .codigoImpresso = "748-X"};
#include <array>
#include <cstdint>
#include <string_view>

namespace qk::bank_slip {

// The payment place of the standard slip; "%s" stands for what the section's bank-name label shows.
inline constexpr std::string_view kLocalPagamentoPadrao =
    "Local de Pagamento (Pagável preferencialmente em qualquer Agência %s)";

// A logo drawn for the slips: the bank's short name in white on its colour.
struct LogoBoleto {
    std::string_view texto{};   // empty: the bank has no logo
    uint32_t cor = 0;         // 0xAARRGGBB
};

struct ImpressaoBoleto {
    // The form the bank's slips print on, by its name ("TBoleto104"); empty: the standard form.
    std::string_view formulario{};

    // --- header of each section --------------------------------------------------------------
    LogoBoleto logo{};
    // The logo is raised above the other controls of its section, over the bank-name label, which
    // is then emptied; false: it keeps its place in the drawing order.
    bool logoNaFrente = true;
    // The bank-name label keeps the bank's name in its design font; it is opaque and lies over the
    // logo, of which only an edge would show around it, so the logo does not print.
    bool nomeSobreOLogo = false;
    // A bank without logo: the name label's caption instead of the bank's name (empty: the name),
    // then brought to the front at its top in each section (delivery receipt, payer's receipt,
    // registration slip, compensation slip).
    std::string_view nomeImpresso{};
    std::array<double, 4> topoNome{};
    // Size of the bank-name label when it shows a name of a bank without logo.
    double pontosNome = 10;
    // The payment-place caption ("%s": the bank-name label's caption).
    std::string_view localPagamento = kLocalPagamentoPadrao;
    // The bank code as printed; empty: the code, "-" and its check digit.
    std::string_view codigoImpresso{};

    // --- boxes -----------------------------------------------------------------------------------
    // The title's payment place as stored (not upper-cased), and its size in points.
    bool localPagamentoComoGravado = false;
    double pontosLocalPagamento = 8;
    std::string_view moeda = "R$";
    // The kind of document printed instead of the rule's own (empty: the rule's).
    std::string_view especieDocumento{};
    // The agency / beneficiary box starts as the beneficiary code alone (the rule may still rewrite it).
    bool agenciaSoCodigoCedente = false;
    // A portfolio printed under another name ("101" as "RCR").
    std::string_view carteira{}, carteiraImpressa{};
    // The write-off code box shows the printed own number.
    bool codigoBaixa = true;
    // The portfolio and amount boxes print (with their captions).
    bool blocoValores = true;
    // The title's own instruction lines come before the standard ones, not after them.
    bool instrucoesDoTituloAntes = false;

    // --- what the correspondent bank through which the title is issued adds ------------------------
    std::string_view sufixoCedente{};          // after the beneficiary's name
    bool cnpjAposCedente = false;            // "CNPJ: " and the beneficiary's number after its name
    bool cessaoFiduciaria = false;           // the lines of a title assigned to the correspondent
};

} // namespace qk::bank_slip
