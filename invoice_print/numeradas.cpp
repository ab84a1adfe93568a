/*
 * Prints entry invoices on forms described by a LayoutNumerado. ImprimeNumerada checks the layout,
 * takes the party's keys from the host's form, opens the header query and the report, then has
 * each header row numbered by NumeraNota and laid out by ImprimeNota. ImprimeNota fixes the split
 * into pages through ItensPorPagina before placing anything, then walks the items once while the
 * running total grows. The number travels beside the header row as its own argument, because that
 * row was fetched before the numbering.
 */
#include "invoice_print/numeradas.h"

#include <memory>

#include "frame/u_talvo.h"
#include "invoice_print/consultas_cliente.h"
#include "invoice_print/formatos.h"
#include "invoice_print/formulario_nota.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"

namespace qk::invoice_print {

using db::TQuery;
using dotmatrix::TRDprint;

namespace {

constexpr const char* kBanco = "Data_Base";

std::unique_ptr<TQuery> Consulta(const std::vector<std::string>& linhas) {
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = kBanco;
    for (const std::string& l : linhas) q->SQL().Add(l);
    return q;
}

// Pelmarosa is settled by the numbering alone; versaoNova counts only for Vaspurel.
FormaCliente Variante(const LayoutNumerado& f) {
    if (f.numeracao == Numeracao::Pelmarosa) return FormaCliente::Pelmarosa;
    return f.versaoNova ? FormaCliente::VaspurelNovo : FormaCliente::Vaspurel;
}

void ColocaCampos(TRDprint& rd, const std::vector<Campo>& campos, const db::TDataSet& q, double nota,
                  bool primeiraPagina) {
    // For a field not meant for all pages, both sides of the second test must agree: a Primeira
    // field prints when primeiraPagina is true, another one when it is false.
    for (const Campo& c : campos)
        if (c.paginas == Paginas::Todas || (c.paginas == Paginas::Primeira) == primeiraPagina) Coloca(rd, c, q, nota);
}

// The observation lines: three pieces of 80 characters of the text with its
// line breaks joined (the last piece trimmed), or the stored lines whole.
std::vector<std::string> LinhasObs(const LayoutNumerado& f, const std::string& gravadas) {
    std::vector<std::string> linhas;
    if (!f.obsEmPecas) {
        if (!Trim(gravadas).empty()) linhas = SplitLines(gravadas);
        return linhas;
    }
    const std::string obs = frame::JuntaLinhas(gravadas);
    // The pieces start at characters 1, 81 and 161, so nothing past character 240 is printed. A
    // blank piece takes no line and the next one moves up.
    for (size_t i = 0; i < 3; ++i) {
        std::string peca = Utf8Copy(obs, i * 80 + 1, 80);
        if (i == 2) peca = Trim(peca);
        if (!Trim(peca).empty()) linhas.push_back(peca);
    }
    return linhas;
}

void ImprimeNota(const LayoutNumerado& f, TRDprint& rd, TQuery& cab, double nota) {
    auto itens = Consulta(ConsultaItensCliente(Variante(f)));
    itens->ParamByName("sequencial_nota_entrada").SetAsFloat(cab.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat());
    itens->Open();
    const int n = itens->RecordCount();
    itens->First();
    const std::vector<std::string> obs = LinhasObs(f, Formata(cab, "OBSERVACOES_CORPO", Forma::Texto));
    const std::vector<int> paginas = ItensPorPagina(n, int(obs.size()), f.ultimaLinha - f.primeiraLinha + 1);
    double total = 0;
    for (size_t p = 0; p < paginas.size(); ++p) {
        const bool primeira = p == 0, ultima = p + 1 == paginas.size();
        if (!primeira) rd.NewPage();
        ColocaCampos(rd, f.cabecalho, cab, nota, primeira);
        int linha = f.primeiraLinha;
        if (!primeira) {
            // A zero total prints no text but still uses up the line, as ItensPorPagina counted
            // it.
            if (total != 0) rd.TextAt(linha, f.colunaTrazido, "DE TRANSPORTE .....  " + Mascara("###,###,##0.00", total));
            ++linha;
        }
        // The item cursor is not rewound between pages, so a page goes on where the one before
        // stopped.
        for (int k = 0; k < paginas[p]; ++k, ++linha, itens->Next()) {
            ColocaItem(rd, *itens, f.itens, linha, true);
            total += itens->FieldByName("VALOR_TOTAL").AsFloat();
        }
        if (!ultima) {
            rd.TextAt(linha, f.colunaTransportar, "A TRANSPORTAR....    " + Mascara("##,###,##0.00", total));
            for (const Asteriscos& a : f.asteriscos) rd.TextAt(a.linha, a.coluna, a.texto);
        } else {
            for (const std::string& o : obs) rd.TextAt(linha++, f.colunaObs, o);
            ColocaCampos(rd, f.ultimaPagina, cab, nota, primeira);
        }
        ColocaCampos(rd, f.rodape, cab, nota, primeira);
    }
}

} // namespace

// Example with area 10 and 2 observation lines: 12 items give {9, 3}, and 9 items give {8, 1},
// because 9 + 2 lines do not fit and one item is held back for the last page. No items still give
// one page, {0}.
std::vector<int> ItensPorPagina(int n, int linhasObs, int area) {
    std::vector<int> paginas;
    for (int restantes = n;;) {
        const int livres = area - (paginas.empty() ? 0 : 1);
        // Observations longer than a page run on below the item area rather than never ending.
        const int nestaPagina = std::min(restantes - 1, livres - 1);
        if (restantes + linhasObs <= livres || nestaPagina <= 0) {
            paginas.push_back(restantes);
            return paginas;
        }
        paginas.push_back(nestaPagina);
        restantes -= nestaPagina;
    }
}

void ImprimeNumerada(const LayoutNumerado& f, void* owner, TRDprint& rd, double seq) {
    ConfereLayout(f);
    if (!owner) throw Exception(kMsgSemFormulario);
    // The cast is unchecked: owner must have been converted to void* from a FormularioNotaEntrada
    // pointer, not from a pointer to some other class of the form.
    FormularioNotaEntrada& formulario = *static_cast<FormularioNotaEntrada*>(owner);
    db::TDataSet& notas = formulario.NotasEntrada();

    std::unique_ptr<TQuery> propriedade;
    bool comPropriedade = false;
    if (f.propriedade) {
        propriedade = Consulta(ConsultaPropriedade());
        propriedade->ParamByName("propriedade").SetAsFloat(formulario.IdPropriedadeRural());
        propriedade->Open();
        // A missing property row is no error: the header statement is built without the property,
        // and Grava, finding the same query at its end, stores no identifier.
        comPropriedade = !propriedade->Eof();
    }
    auto cab = Consulta(ConsultaCabecalhoCliente(Variante(f), comPropriedade));
    cab->ParamByName("sequencial_nota_entrada").SetAsFloat(seq);
    cab->ParamByName("CODIGO_CLIENTE").SetAsFloat(notas.FieldByName("codigo_cliente").AsFloat());
    // Tests the layout, not comPropriedade: a property layout gets no TRANSPORTADORA parameter
    // even when its property row is missing.
    if (!f.propriedade)
        cab->ParamByName("TRANSPORTADORA").SetAsFloat(notas.FieldByName("sequencial_transportadora").AsFloat());
    if (comPropriedade) {
        const std::pair<const char*, const char*> textos[] = {
            {"ENDERECO_CLIENTE", "endereco"}, {"BAIRRO_CLIENTE", "bairro"}, {"INSCRICAO_ESTADUAL_CLIENTE", "inscricao_produtor"},
            {"CIDADE_CLIENTE", "cidade"}, {"CEP_CLIENTE", "cep"}, {"UF_CLIENTE", "uf"}, {"CNPJ_PROPRIEDADE", "CNPJ"}};
        for (const auto& [parametro, campo] : textos)
            cab->ParamByName(parametro).SetAsString(Formata(*propriedade, campo, Forma::Texto));
    }
    cab->Open();
    cab->First();

    rd.Columns = f.colunas;
    rd.Lines = f.linhas;
    rd.LinesPerInch = f.lpp;
    rd.DefaultPitch = f.fonte;
    if (f.gerenciador) rd.UsePrintManager = true;
    rd.Open();
    // Every early end abandons the report, so nothing of it reaches the printer.
    try {
        // The dialog comes before any number is given out. Abort() throws, so a refusal also
        // passes through the handler below, which abandons the opened report.
        if (f.setupACadaImpressao && !rd.Setup()) Abort();
        for (bool primeira = true; !cab->Eof(); primeira = false) {
            if (!primeira) rd.NewPage();
            // Numbered before anything of the invoice is placed: a print that
            // fails later keeps the number the invoice received.
            const double nota = NumeraNota(f.numeracao, *cab, notas, propriedade.get());
            ImprimeNota(f, rd, *cab, nota);
            cab->Next();
        }
        rd.Close();
    } catch (...) {
        rd.Abort();
        throw;
    }
    cab->Close();
}

} // namespace qk::invoice_print
