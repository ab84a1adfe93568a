// The one vocabulary of field forms: what each form prints for a value, and
// the width the page check counts for it.
#include <optional>

#include "invoice_print/forma.h"
#include "invoice_print/numeradas.h"
#include "platform/db/query.h"
#include "tests/invoice_print/impressao_fixture.h"

namespace qk::invoice_print::testing {

// The query selects one row of constants from DUAL, and Formata reads from that row the column
// each case names. The fixture is needed only for the "Data_Base" connection the query opens on.
TEST_F(ImpressaoTest, EachFormPrintsItsValueAsTheFieldTablesSay) {
    db::TQuery q;
    q.DatabaseName = "Data_Base";
    // The aliases are the names the cases pass as conteudo, so renaming one here breaks its cases.
    // No column is called XX, because Literal and MarcaEntrada print their own text without a
    // lookup.
    q.SQL().Add("SELECT 1234.5 VALOR, 0 ZERO, 17.4 TAXA, NULL NULO, ' AB' BRANCO, 'AÇÃO' ACENTOS,");
    q.SQL().Add("       '12345678909' CPF, '89700000' CEP, '89700-000' CEP_HIFEN, 'null' TEXTO_NULL,");
    // DATA is a text of 19 characters. Data takes positions 1-10 and Hora starts at position 11,
    // the blank, which is why the expected time begins with one. NOTA has seven digits, so Nota
    // and NotaSeis give different results for it.
    q.SQL().Add("       '05/11/2026 14:30:15' DATA, 1000001 NOTA, 'DESCRICAO LONGA' DESCRICAO FROM DUAL");
    q.Open();
    struct Caso {
        const char* conteudo;
        Forma forma;
        // Left empty, the value comes from the column. A number here takes the column's place:
        // with 1235 the 1000001 of NOTA is not printed.
        std::optional<double> nota;
        const char* esperado;
        const char* porque;
    };
    // BRANCO is three characters, a blank and AB, so both forms of width 5 put two blanks before
    // it. Direita then trims the text and ends with four characters, while Esquerda keeps the
    // blank and reaches five. In Primeiros(12) the label "Cliente: " uses 9 characters and leaves
    // 3 for the description.
    const Caso casos[] = {
        {"VALOR", Forma::Valor, {}, "1.234,50", "amount: thousands with \".\", two decimals"},
        {"VALOR", Forma::Valor10, {}, "  1.234,50", "8 characters right-aligned in 10: 2 blanks"},
        {"VALOR", Forma::Esquerda("#,##0.00", 7), {}, "1.234,50", "longer than 7: whole, nothing cut"},
        {"ZERO", Forma::Aliquota, {}, "0,0", "\"#0.0\" of 0: the forced digits"},
        {"VALOR", Forma::Valor.ComRotulo("Valor Total: "), {}, "Valor Total: 1.234,50", "label before the value"},
        {"BRANCO", Forma::Direita(5), {}, "  AB", "AlinhaDireita: 5 - 3 blanks, then the text trimmed"},
        {"BRANCO", Forma::Esquerda(5), {}, "   AB", "blanks before up to 5, the text as read"},
        {"DESCRICAO", Forma::Primeiros(9), {}, "DESCRICAO", "its first 9 characters"},
        {"DESCRICAO", Forma::Primeiros(12).ComRotulo("Cliente: "), {}, "Cliente: DES", "the label counts in the 12"},
        {"ACENTOS", Forma::SemAcentos, {}, "ACAO", "accents removed"},
        {"CPF", Forma::CnpjCpf, {}, "123.456.789-09", "11 digits: CPF punctuation"},
        {"NULO", Forma::Texto, {}, "", "NULL prints nothing"},
        {"TEXTO_NULL", Forma::SemNulo, {}, "", "\"null\" from the rural property prints nothing"},
        {"CEP", Forma::CepComHifen, {}, "89700-000", "characters 1-5, \"-\", 6-8"},
        {"CEP_HIFEN", Forma::CepComHifen, {}, "89700-000", "stored with its hyphen: as stored"},
        {"DATA", Forma::Data, {}, "05/11/2026", "characters 1-10: the date"},
        {"DATA", Forma::Hora, {}, " 14:30:15", "characters 11-30: a blank and the time"},
        {"TAXA", Forma::Taxa(5), {}, "  17%", "17.4 rounded, \"%\", right-aligned in 5"},
        {"NULO", Forma::Taxa(5), {}, "    %", "a NULL rate: \"%\" alone"},
        {"NULO", Forma::TaxaNulaZero(6), {}, "    0%", "a NULL rate read as 0"},
        {"NOTA", Forma::Nota, {}, "1000001", "\"000000\": all seven digits"},
        {"NOTA", Forma::NotaSeis, {}, "000001", "plain text, its last six characters"},
        {"NOTA", Forma::Nota, 1235, "001235", "the number the print gives, not the column"},
        {"NOTA", Forma::NotaSeis, 1235, "1235", "up to six digits: unchanged, no zero fill"},
        {"XX", Forma::Literal, {}, "XX", "the descriptor's text; no column is read"},
        {"XX", Forma::MarcaEntrada, {}, "XX", "the mark (whether it prints is the print's rule)"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Formata(q, c.conteudo, c.forma, c.nota), c.esperado) << c.conteudo << ": " << c.porque;
}

// Caracteres gets the form and the descriptor's text but no query, so a width comes from the mask,
// the box or the literal and not from a stored value. Valor counts 14 even though 1234.5 prints in
// 8 characters. A result of 0 means the length depends on the value.
TEST(Caracteres, TheWidthTheFormGivesAValue) {
    struct Caso { Forma forma; const char* conteudo; int esperado; const char* porque; };
    const Caso casos[] = {
        {Forma::Literal, "0,00", 4, "the literal's text"},
        {Forma::Literal, "AÇÃO", 4, "characters, not bytes"},
        {Forma::Valor, "VALOR", 14, "the mask \"###,###,##0.00\""},
        {Forma::Aliquota, "ALIQUOTA_ICMS", 4, "the mask \"#0.0\""},
        {Forma::Valor10, "VALOR", 10, "right-aligned in 10"},
        {Forma::Esquerda(kMascaraValor, 7), "VALOR", 7, "blanks up to 7"},
        {Forma::Primeiros(40), "DESCRICAO", 40, "its box of 40"},
        {Forma::Primeiros(60).ComRotulo("Cliente: "), "RAZAO", 60, "the label inside the 60"},
        {Forma::Valor.ComRotulo("Valor Total: "), "VALOR_TOTAL", 27, "13 of the label and 14 of the mask"},
        {Forma::Nota, "NOTA_ENTRADA", 6, "\"000000\""},
        {Forma::NotaSeis, "NOTA_ENTRADA", 6, "at most six digits"},
        {Forma::Data, "DATA_ENTRADA", 10, "dd/mm/yyyy"},
        {Forma::Hora, "DATA_ENTRADA", 9, "a blank and hh:mm:ss"},
        {Forma::Texto, "RAZAO_SOCIAL", 0, "as long as the value: only its start is known"},
        {Forma::CnpjCpf, "CGC", 0, "CPF or CNPJ: only its start is known"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Caracteres(c.forma, c.conteudo), c.esperado) << c.porque;
}

// The numbered forms go through the same check as the others.
TEST(ConfereLayout, NumberedFormsAreCheckedAsTheOthers) {
    // The tables must pass unchanged first: if Pelmarosa's own fields were refused, the refusals
    // expected below would prove nothing about the field under test.
    for (const LayoutNumerado* f : LayoutsNumerados()) EXPECT_NO_THROW(ConfereLayout(*f)) << f->procedimento;
    // Pelmarosa: 166 columns at 12 cpi, 66 lines, item area 22 to 36.
    struct Caso { Campo campo; bool ultimaPagina; bool aceito; const char* porque; };
    const Caso casos[] = {
        {{"DATA_ENTRADA", Forma::Data, 1, 157}, false, true, "157 + 10 - 1 = 166"},
        {{"DATA_ENTRADA", Forma::Data, 1, 158}, false, false, "158 + 10 - 1 = 167"},
        {{"X", Forma::Literal, 66, 166}, false, true, "the last line and column"},
        {{"X", Forma::Literal, 67, 1}, false, false, "below the page"},
        {{"FRETE", Forma::Direita(kMascaraValor, 12), 30, 8}, true, false, "a last-page field in the item area"},
        {{"FRETE", Forma::Direita(kMascaraValor, 12), 44, 155}, true, true, "155 + 12 - 1 = 166"},
        {{"FRETE", Forma::Direita(kMascaraValor, 12), 44, 156}, true, false, "156 + 12 - 1 = 167"},
    };
    for (const Caso& c : casos) {
        // The layout is copied, so the change stays within this case and the shared table keeps
        // its fields. The assignment that follows replaces the whole footer or last-page list with
        // the one field under test.
        LayoutNumerado f = *NumeradaPorNome("imprime_nota_entrada_pelmarosa");
        (c.ultimaPagina ? f.ultimaPagina : f.rodape) = {c.campo};
        // A refusal must arrive as an Exception; any other type thrown fails the case.
        if (c.aceito) EXPECT_NO_THROW(ConfereLayout(f)) << c.porque;
        else EXPECT_THROW(ConfereLayout(f), Exception) << c.porque;
    }
}

} // namespace qk::invoice_print::testing
