#include "invoice_print/numeradas.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "frame/rotinas.h"
#include "frame/u_talvo.h"
#include "invoice_print/consultas_cliente.h"
#include "invoice_print/formatos.h"
#include "invoice_print/formulario_nota.h"
#include "invoice_print/linha_itens.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"

namespace qk::notas {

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

std::string Texto(const db::TDataSet& q, const char* campo) {
    const db::TField& c = q.FieldByName(campo);
    return c.IsNull() ? std::string() : c.AsString();
}

std::string NotaSeis(double nota) {
    const std::string s = FloatToStr(nota);
    return s.size() > 6 ? s.substr(s.size() - 6) : s;
}

FormaCliente Variante(const FormaNumerada& f) {
    if (f.numeracao == Numeracao::Pelmarosa) return FormaCliente::Pelmarosa;
    return f.versaoNova ? FormaCliente::VaspurelNovo : FormaCliente::Vaspurel;
}

// The text of a field, or nothing when it is not placed.
std::string Formata(const FormaNumerada& f, const CampoN& c, const db::TDataSet& q, double nota) {
    switch (c.forma) {
    case FormaN::Literal: return c.conteudo;
    case FormaN::Texto: return Texto(q, c.conteudo);
    case FormaN::Primeiros: return Utf8Copy(Texto(q, c.conteudo), 1, size_t(c.largura));
    case FormaN::Direita:
        return frame::AlinhaDireita(c.mascara ? Mascara(c.mascara, q.FieldByName(c.conteudo).AsFloat())
                                              : Texto(q, c.conteudo),
                                    c.largura);
    case FormaN::Taxa: {
        const db::TField& t = q.FieldByName(c.conteudo);
        const std::string taxa = t.IsNull() ? (f.taxaNulaZero ? "0%" : "%") : Mascara("0", t.AsFloat()) + "%";
        return frame::AlinhaDireita(taxa, c.largura);
    }
    case FormaN::NotaSeis: return NotaSeis(nota);
    case FormaN::Trecho: return Utf8Copy(Texto(q, c.conteudo), size_t(c.largura), size_t(c.ate - c.largura + 1));
    case FormaN::SemNulo: {
        const std::string s = Texto(q, c.conteudo);
        return s == "null" ? std::string() : s;
    }
    case FormaN::CepComHifen: {
        // A code stored with its hyphen already prints as stored.
        const std::string s = Texto(q, c.conteudo);
        if (s.find('-') != std::string::npos) return s;
        return Utf8Copy(s, 1, 5) + "-" + Utf8Copy(s, 6, 3);
    }
    case FormaN::ClienteRazao: return Texto(q, "CODIGO_CLIENTE") + "- " + Texto(q, "RAZAO_SOCIAL_CLIENTE");
    case FormaN::Documento: {
        const db::TField* cnpj = q.FindField("CNPJ_PROPRIEDADE");
        if (cnpj && !cnpj->IsNull() && !cnpj->AsString().empty()) return cnpj->AsString();
        return Texto(q, "CGC_CLIENTE");
    }
    }
    return {};
}

void Coloca(TRDprint& rd, const FormaNumerada& f, const std::vector<CampoN>& campos, const db::TDataSet& q,
            double nota, bool primeiraPagina, int linha = 0) {
    for (const CampoN& c : campos) {
        if ((c.paginas == 1 && !primeiraPagina) || (c.paginas == 2 && primeiraPagina)) continue;
        const std::string texto = Formata(f, c, q, nota);
        if (!texto.empty()) rd.Imp(linha ? linha : c.linha, c.coluna, texto);
    }
}

// The observation lines: three pieces of 80 characters of the text with its
// line breaks joined (the last piece trimmed), or the stored lines whole.
std::vector<std::string> LinhasObs(const FormaNumerada& f, const std::string& gravadas) {
    std::vector<std::string> linhas;
    if (!f.obsEmPecas) {
        if (!Trim(gravadas).empty()) linhas = SplitLines(gravadas);
        return linhas;
    }
    const std::string obs = frame::JuntaLinhas(gravadas);
    for (size_t i = 0; i < 3; ++i) {
        std::string peca = Utf8Copy(obs, i * 80 + 1, 80);
        if (i == 2) peca = Trim(peca);
        if (!Trim(peca).empty()) linhas.push_back(peca);
    }
    return linhas;
}

void ImprimeNota(const FormaNumerada& f, TRDprint& rd, TQuery& cab, double nota) {
    auto itens = Consulta(ConsultaItensCliente(Variante(f)));
    itens->ParamByName("sequencial_nota_entrada").SetAsFloat(cab.FieldByName("SEQUENCIAL_NOTA_ENTRADA").AsFloat());
    itens->Open();
    const int n = itens->RecordCount();
    itens->First();
    const std::vector<std::string> obs = LinhasObs(f, Texto(cab, "OBSERVACOES_CORPO"));
    const std::vector<int> paginas = ItensPorPagina(n, int(obs.size()), f.ultimaLinha - f.primeiraLinha + 1);
    double total = 0;
    for (size_t p = 0; p < paginas.size(); ++p) {
        const bool primeira = p == 0, ultima = p + 1 == paginas.size();
        if (!primeira) rd.Novapagina();
        Coloca(rd, f, f.cabecalho, cab, nota, primeira);
        int linha = f.primeiraLinha;
        if (!primeira) {
            if (total != 0) rd.Imp(linha, f.colunaTrazido, "DE TRANSPORTE .....  " + Mascara("###,###,##0.00", total));
            ++linha;
        }
        for (int k = 0; k < paginas[p]; ++k, ++linha, itens->Next()) {
            std::vector<ValorNaLinha> valores;
            for (const CampoN& c : f.itens) valores.push_back({c.coluna, Formata(f, c, *itens, nota)});
            AjustaLinha(valores);
            for (const ValorNaLinha& v : valores)
                if (!v.texto.empty()) rd.Imp(linha, v.coluna, v.texto);
            total += itens->FieldByName("VALOR_TOTAL").AsFloat();
        }
        if (!ultima) {
            rd.Imp(linha, f.colunaTransportar, "A TRANSPORTAR....    " + Mascara("##,###,##0.00", total));
            for (const Asteriscos& a : f.asteriscos) rd.Imp(a.linha, a.coluna, a.texto);
        } else {
            for (const std::string& o : obs) rd.Imp(linha++, f.colunaObs, o);
            Coloca(rd, f, f.ultimaPagina, cab, nota, primeira);
        }
        Coloca(rd, f, f.rodape, cab, nota, primeira);
    }
}

} // namespace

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

void ImprimeNumerada(const FormaNumerada& f, void* owner, TRDprint& rd, double seq) {
    ConfereNumerada(f);
    if (!owner) throw Exception(kMsgSemFormulario);
    FormularioNotaEntrada& formulario = *static_cast<FormularioNotaEntrada*>(owner);
    db::TDataSet& notas = formulario.NotasEntrada();

    std::unique_ptr<TQuery> propriedade;
    bool comPropriedade = false;
    if (f.propriedade) {
        propriedade = Consulta(ConsultaPropriedade());
        propriedade->ParamByName("propriedade").SetAsFloat(formulario.IdPropriedadeRural());
        propriedade->Open();
        comPropriedade = !propriedade->Eof();
    }
    auto cab = Consulta(ConsultaCabecalhoCliente(Variante(f), comPropriedade));
    cab->ParamByName("sequencial_nota_entrada").SetAsFloat(seq);
    cab->ParamByName("CODIGO_CLIENTE").SetAsFloat(notas.FieldByName("codigo_cliente").AsFloat());
    if (!f.propriedade)
        cab->ParamByName("TRANSPORTADORA").SetAsFloat(notas.FieldByName("sequencial_transportadora").AsFloat());
    if (comPropriedade) {
        const std::pair<const char*, const char*> textos[] = {
            {"ENDERECO_CLIENTE", "endereco"}, {"BAIRRO_CLIENTE", "bairro"}, {"INSCRICAO_ESTADUAL_CLIENTE", "inscricao_produtor"},
            {"CIDADE_CLIENTE", "cidade"}, {"CEP_CLIENTE", "cep"}, {"UF_CLIENTE", "uf"}, {"CNPJ_PROPRIEDADE", "CNPJ"}};
        for (const auto& [parametro, campo] : textos)
            cab->ParamByName(parametro).SetAsString(Texto(*propriedade, campo));
    }
    cab->Open();
    cab->First();

    rd.TamanhoQteColunas = f.colunas;
    rd.TamanhoQteLinhas = f.linhas;
    rd.TamanhoQteLPP = f.lpp;
    rd.FonteTamanhoPadrao = f.fonte;
    if (f.gerenciador) rd.UsaGerenciadorImpr = true;
    rd.Abrir();
    // Every early end abandons the report, so nothing of it reaches the printer.
    try {
        if (f.setupACadaImpressao && !rd.Setup()) Abort();
        for (bool primeira = true; !cab->Eof(); primeira = false) {
            if (!primeira) rd.Novapagina();
            // Numbered before anything of the invoice is placed: a print that
            // fails later keeps the number the invoice received.
            const double nota = NumeraNota(f.numeracao, *cab, notas, propriedade.get());
            ImprimeNota(f, rd, *cab, nota);
            cab->Next();
        }
        rd.Fechar();
    } catch (...) {
        rd.Abortar();
        throw;
    }
    cab->Close();
}

} // namespace qk::notas
