#include "invoice_print/impressao.h"

#include <memory>
#include <optional>

#include "frame/rotinas.h"
#include "frame/u_talvo.h"
#include "invoice_print/consultas.h"
#include "invoice_print/consultas_cliente.h"
#include "invoice_print/formulario_nota.h"
#include "invoice_print/formatos.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/text_lines.h"
#include "platform/db/database.h"
#include "platform/db/fields.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/dialogs.h"

namespace qk::invoice_print {

using dotmatrix::TRDprint;
using db::TQuery;

namespace {

constexpr const char* kBanco = "Data_Base";

std::unique_ptr<TQuery> Abre(const std::vector<std::string>& linhas, const char* parametro, double seq) {
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = kBanco;
    for (const std::string& l : linhas) q->SQL().Add(l);
    q->ParamByName(parametro).SetAsFloat(seq);
    q->Open();
    q->First();
    return q;
}

// Marks the invoice printed: inside the host's open transaction under a
// savepoint (undoing only this on failure, committing nothing of the host's),
// or in a transaction of its own that it commits.
void Marca(const Layout& l, double seq) {
    db::TDatabase* banco = db::TSession::Default().FindDatabase(kBanco);
    if (!banco) throw Exception(std::string("Banco de dados não encontrado: ") + kBanco);
    TQuery q;
    q.DatabaseName = kBanco;
    for (const std::string& linha : BlocoMarcacao(l.consultas)) q.SQL().Add(linha);
    q.ParamByName("SEQUENCIAL_NOTA_ENTRADA").SetAsFloat(seq);
    db::Transaction transacao(*banco, "MARCA_NOTA_ENTRADA");
    q.ExecSQL();
    transacao.Commit();
}

void ColocaTitulos(const Layout& l, TRDprint& rd, TQuery& titulos, int ultimaLinhaExtenso) {
    const Titulos& t = l.titulos;
    if (t.modo == ModoTitulos::Posicoes) {
        for (const PosicaoTitulo& p : t.posicoes) {
            if (titulos.Eof()) break;
            const int linha = t.aposExtenso ? ultimaLinhaExtenso + p.linha : p.linha;
            rd.TextAt(linha, p.colNumero, Formata(titulos, "NUMERO_TITULO", Forma::Texto));
            rd.TextAt(linha, p.colVencimento, Formata(titulos, "DATA_VENCIMENTO", Forma::Texto));
            rd.TextAt(linha, p.colValor, Formata(titulos, "VALOR", Forma::Valor10));
            titulos.Next();
        }
    } else if (t.modo == ModoTitulos::Texto) {
        // The text goes on at the same column of the next lines (above the items) when
        // it would pass the form's last column, breaking between payables, so none is cut off.
        const size_t largura = size_t(std::max(1, l.colunas - t.coluna + 1));
        const std::string fimDeLinha = TrimRight(t.separador);
        const int ultimaLinha = l.itens.primeiraLinha > t.linha ? l.itens.primeiraLinha - 1 : t.linha;
        std::string texto;
        int linha = t.linha;
        for (bool primeiro = true; !titulos.Eof(); titulos.Next(), primeiro = false) {
            const std::string titulo = Formata(titulos, "NUMERO_TITULO", Forma::Texto) + " - " +
                                       Formata(titulos, "DATA_VENCIMENTO", Forma::Texto) + " - " +
                                       Formata(titulos, "VALOR", Forma::Valor);
            if (!primeiro && linha < ultimaLinha &&
                Utf8Length(texto) + Utf8Length(t.separador) + Utf8Length(titulo) > largura) {
                rd.TextAt(linha++, t.coluna, texto + fimDeLinha);
                texto = titulo;
                continue;
            }
            texto += (primeiro ? "" : t.separador) + titulo;
        }
        if (!texto.empty()) rd.TextAt(linha, t.coluna, texto);
    } else if (t.modo == ModoTitulos::Fluxo) {
        int linha = t.linha, coluna = t.coluna;
        for (; !titulos.Eof(); titulos.Next()) {
            const std::string texto = Formata(titulos, "NUMERO_TITULO", Forma::Texto) + "  " +
                                      Formata(titulos, "DATA_VENCIMENTO", Forma::Texto) + "  " +
                                      Formata(titulos, "VALOR", Forma::Valor);
            const int tamanho = int(Utf8Length(texto));
            if (coluna + tamanho > t.limiteColuna) ++linha, coluna = 1;
            rd.TextAt(linha, coluna, texto);
            coluna += tamanho + t.intervalo;
        }
    }
}

// The amount in words; returns the line of its last piece (its first line when empty).
int ColocaExtenso(const Layout& l, TRDprint& rd, const db::TDataSet& cab) {
    const Extenso& e = l.extenso;
    if (!e.linha) return 0;
    const std::string texto = frame::RemoveAcentos(AnsiUpperCase(ValorExtenso(cab.FieldByName("VALOR_TOTAL").AsFloat())));
    int linha = e.linha, ultima = e.linha;
    for (int i = 0; i < e.pecas; ++i) {
        const std::string peca = Utf8Copy(texto, size_t(i) * 80 + 1, 80);
        if (peca.empty()) continue;
        rd.TextAt(linha, e.coluna, peca);
        ultima = linha++;
    }
    return ultima;
}

// The note number that prints: the stored one, or for a form that numbers
// an invoice not yet marked, its company's next free number (nothing is
// stored; "000000" when the company has no sales parameters).
std::optional<double> NumeroImpresso(const Layout& l, const db::TDataSet& cab) {
    if (!l.consultas.proximaNota || cab.FieldByName("USO_INTERNO").AsString() == "I") return std::nullopt;
    TQuery q;
    q.DatabaseName = kBanco;
    for (const std::string& linha : ConsultaProximaNota(l.consultas.tagCabecalho)) q.SQL().Add(linha);
    q.ParamByName("empresa").SetAsFloat(cab.FieldByName("CODIGO_EMPRESA").AsFloat());
    q.Open();
    return q.Eof() ? 0.0 : q.FieldByName("nota_entrada").AsFloat();
}

void ImprimeNota(const Layout& l, TRDprint& rd, TQuery& cab, TQuery* titulos, double seq) {
    const AreaItens& a = l.itens;
    const std::optional<double> numero = NumeroImpresso(l, cab);
    // The entry mark of the forms that print it by the company's sales parameters.
    int tipoNota = -1;
    auto imprimeMarca = [&] {
        if (tipoNota < 0) {
            TQuery q;
            q.DatabaseName = kBanco;
            for (const std::string& linha : ConsultaParametros()) q.SQL().Add(linha);
            q.ParamByName("CODIGO_EMPRESA").SetAsFloat(cab.FieldByName("CODIGO_EMPRESA").AsFloat());
            q.Open();
            tipoNota = q.Eof() ? 0 : int(q.FieldByName("IMPRIME_TIPO_NOTA").AsFloat());
        }
        return tipoNota == 2 || tipoNota == 3;
    };
    auto coloca = [&](const Campo& c) {
        if (c.forma.tipo == Forma::Tipo::MarcaEntrada && !imprimeMarca()) return;
        Coloca(rd, c, cab, numero);
    };
    // Header block (the fields above the item area), amount in words, payables.
    for (const Campo& c : l.campos)
        if (c.linha < a.primeiraLinha) coloca(c);
    const int ultimaExtenso = ColocaExtenso(l, rd, cab);
    if (titulos) ColocaTitulos(l, rd, *titulos, ultimaExtenso);

    auto itens = l.consultas.clienteDoFormulario
                     ? Abre(ConsultaItensCliente(FormaCliente::Prenvola), "SEQUENCIAL_NOTA_ENTRADA", seq)
                     : Abre(ConsultaItens(l.consultas), "SEQUENCIAL_NOTA_ENTRADA", seq);
    int linha = a.primeiraLinha, contagem = 0;
    for (; !itens->Eof(); itens->Next(), ++linha, ++contagem) ColocaItem(rd, *itens, a.colunas, linha, a.imprimeZeros);

    const std::string gravadas =
        cab.FieldByName(l.consultas.clienteDoFormulario ? "OBSERVACOES_CORPO" : "OBSERVACOES").AsString();
    if (a.obsPorLinha) {
        if (contagem > a.limite) {
            rd.Abort();
            ui::MessageDlg(kMsgLimiteItens, ui::TMsgDlgType::mtInformation, ui::mbOK);
            Abort();
        }
        if (!Trim(gravadas).empty())
            for (const std::string& o : SplitLines(gravadas)) rd.TextAt(linha++, a.colunaObs, o);
        for (const Campo& c : l.campos)
            if (c.linha >= a.primeiraLinha) coloca(c);
        return;
    }
    const std::string obs = a.obsComoGravadas ? gravadas : frame::JuntaLinhas(gravadas);
    linha = a.linhaObs ? a.linhaObs : linha + a.linhasAntesObs;
    for (int i = 0; i < 3; ++i) {
        std::string peca = Utf8Copy(obs, size_t(i) * size_t(a.larguraObs) + 1, size_t(a.larguraObs));
        if (a.linhaObs && i == 2) peca = Trim(peca);
        if (peca.empty()) continue;
        rd.TextAt(linha++, a.colunaObs, peca);
        if (!a.linhaObs) ++contagem;
    }
    if (contagem > a.limite) {
        rd.Abort();
        ui::MessageDlg(kMsgLimiteItens, ui::TMsgDlgType::mtInformation, ui::mbOK);
        Abort();
    }

    // Totals, carrier and volumes.
    for (const Campo& c : l.campos)
        if (c.linha >= a.primeiraLinha) coloca(c);

    if (l.segunda.primeiraLinha) {
        itens->First();
        for (int ln = l.segunda.primeiraLinha; !itens->Eof(); itens->Next(), ++ln)
            ColocaItem(rd, *itens, l.segunda.colunas, ln);
    }
}

// The continuous forms: pages of the item area with the running total
// carried over, the totals and carrier blocks once after the observations.
void ImprimeContinuo(const Layout& l, TRDprint& rd, TQuery& cab, double seq) {
    const Continuo& k = l.continuo;
    int linha = k.primeiraLinha, naPagina = 0;
    auto cabecalho = [&] {
        for (const Campo& c : k.cabecalho) Coloca(rd, c, cab);
        linha = k.primeiraLinha;
        naPagina = 0;
    };
    cabecalho();
    auto itens = Abre(ConsultaItens(l.consultas), "SEQUENCIAL_NOTA_ENTRADA", seq);
    const std::string obs = frame::JuntaLinhas(cab.FieldByName("OBSERVACOES").AsString());
    const int linhasObs = int((Utf8Length(obs) + size_t(k.larguraObs) - 1) / size_t(k.larguraObs));
    double total = 0;
    for (int ordinal = 1; !itens->Eof(); itens->Next(), ++ordinal) {
        ++linha;
        ++naPagina;
        const bool ultimo = ordinal == int(itens->FieldByName("QTD_ITENS").AsFloat());
        if (naPagina > k.itensPorPagina || (ultimo && naPagina + linhasObs > k.itensPorPagina)) {
            rd.TextAt(linha, 10, "A TRANSPORTAR....           " + Mascara("##,###,##0.00", total));
            for (const Asteriscos& a : k.asteriscos) rd.TextAt(a.linha, a.coluna, a.texto);
            rd.NewPage();
            cabecalho();
            ++linha;
            rd.TextAt(linha, 10, "DE TRANSPORTE....           " + Mascara("##,###,##0.00", total));
            naPagina = 2;
            ++linha;
        }
        ColocaItem(rd, *itens, l.itens.colunas, linha);
        total += itens->FieldByName("VALOR_TOTAL").AsFloat();
    }
    // The observations go on down the page, whatever lies below.
    for (std::string resto = obs; !Trim(resto).empty();
         resto = Utf8Copy(resto, size_t(k.larguraObs) + 1, Utf8Length(resto)))
        rd.TextAt(++linha, k.colunaObs, Utf8Copy(resto, 1, size_t(k.larguraObs)));
    for (const Campo& c : l.campos) Coloca(rd, c, cab);
}

// The two-area form: goods fill their area page by page, the services come
// in blocks once a page's goods area is full or the goods are done, and each
// area carries its own total over. The last good waits for the page with the
// totals while more than a block of services is still to come; that page is
// then reached by placing a block of services first, so an invoice of one good
// and many services ends with every item printed once.
void ImprimeBensServicos(const Layout& l, TRDprint& rd, TQuery& cab, double seq) {
    const BensServicos& z = l.bensServicos;
    const int tag = l.consultas.tagItens;
    auto cabecalho = [&] {
        for (const Campo& c : l.continuo.cabecalho) Coloca(rd, c, cab);
    };
    cabecalho();
    auto bens = Abre(ConsultaBensServicos(tag, false), "SEQUENCIAL_NOTA_ENTRADA", seq);
    auto servicos = Abre(ConsultaBensServicos(tag, true), "SEQUENCIAL_NOTA_ENTRADA", seq);
    int bensRestantes = bens->RecordCount(), servicosRestantes = servicos->RecordCount();
    bens->First();
    servicos->First();
    const bool temServicos = servicosRestantes > 0;
    int linhaBens = z.linhaBens, linhaServicos = z.linhaServicos, bensNaPagina = 0, servicosNaPagina = 0;
    double totalBens = 0, totalServicos = 0;
    const double nota = cab.FieldByName("NOTA_ENTRADA").AsFloat();
    while (bensRestantes > 0 || servicosRestantes > 0) {
        const bool seguraUltimo = bensRestantes == 1 && servicosRestantes > z.servicosPorBloco - 1;
        if (bensRestantes > 0 && !seguraUltimo) {
            totalBens += bens->FieldByName("VALOR_TOTAL").AsFloat();
            ColocaItem(rd, *bens, z.bens, linhaBens);
            ++bensNaPagina;
            bens->Next();
            ++linhaBens;
            --bensRestantes;
        }
        bool continua = false;
        if (bensRestantes == 0 || bensNaPagina >= z.bensPorPagina || seguraUltimo) {
            servicosNaPagina = 0;
            while (servicosRestantes > 0 && servicosNaPagina < z.servicosPorBloco) {
                if (bensRestantes > 0 && servicosRestantes == 1) break;   // waits for the last good's page
                ++servicosNaPagina;
                totalServicos += servicos->FieldByName("VALOR_TOTAL").AsFloat();
                ColocaItem(rd, *servicos, z.servicos, linhaServicos);
                servicos->Next();
                ++linhaServicos;
                --servicosRestantes;
            }
            continua = bensRestantes > 0 || servicosRestantes > 0;
        }
        if (!continua) continue;
        const std::string transportar = "A TRANSPORTAR....    ";
        if (totalBens > 0) rd.TextAt(linhaBens, z.colunaTransportar, transportar + Mascara("##,###,##0.00", totalBens));
        if (totalServicos > 0)
            rd.TextAt(linhaServicos, z.colunaTransportar, transportar + Mascara("##,###,##0.00", totalServicos));
        if (temServicos) {
            rd.TextAt(z.linhaTotalServicos, z.colunaAsteriscosServicos, "******");
            rd.TextAt(z.linhaIss, z.colunaAsteriscosServicos, "******");
        }
        for (const Asteriscos& a : l.continuo.asteriscos) rd.TextAt(a.linha, a.coluna, a.texto);
        rd.TextAt(z.linhaRodape, z.colunaRodape, NotaSeis(nota));
        rd.NewPage();
        cabecalho();
        linhaBens = z.linhaBens;
        linhaServicos = z.linhaServicos;
        if (totalBens > 0) {
            rd.TextAt(linhaBens, z.colunaTrazido, "DE TRANSPORTE ..... " + Mascara(kMascaraValor, totalBens));
            bensNaPagina = 1;
            ++linhaBens;
        }
        if (totalServicos > 0) {
            rd.TextAt(linhaServicos, z.colunaTrazido, "DE TRANSPORTE ..... " + Mascara(kMascaraValor, totalServicos));
            servicosNaPagina = 1;
            ++linhaServicos;
        }
    }
    const std::vector<std::string> obs = SplitLines(cab.FieldByName("OBSERVACOES").AsString());
    for (size_t k = 0; k < obs.size(); ++k) rd.TextAt(z.linhaBens + bensNaPagina + int(k), z.colunaObs, obs[k]);
    if (temServicos) {
        auto total = Abre(ConsultaTotalServicos(tag), "SEQUENCIAL_NOTA_ENTRADA", seq);
        auto iss = Abre(ConsultaIss(tag), "SEQUENCIAL_NOTA_ENTRADA", seq);
        const Forma valor = Forma::Esquerda(kMascaraValor, 10);
        rd.TextAt(z.linhaTotalServicos, z.colunaServicos, Formata(*total, "TOTAL_SERVICO", valor));
        rd.TextAt(z.linhaIss, z.colunaServicos, Formata(*iss, "VALOR_ISS", valor));
    }
    for (const Campo& c : l.campos) Coloca(rd, c, cab);
}

// The header row of a layout whose party is the client of the host's
// invoice form, with the form's carrier for an invoice without one.
std::unique_ptr<TQuery> CabecalhoDoFormulario(void* owner, double seq) {
    if (!owner) throw Exception(kMsgSemFormulario);
    const db::TDataSet& notas = static_cast<FormularioNotaEntrada*>(owner)->NotasEntrada();
    auto q = std::make_unique<TQuery>();
    q->DatabaseName = kBanco;
    for (const std::string& l : ConsultaCabecalhoCliente(FormaCliente::Prenvola)) q->SQL().Add(l);
    q->ParamByName("sequencial_nota_entrada").SetAsFloat(seq);
    q->ParamByName("CODIGO_CLIENTE").SetAsFloat(notas.FieldByName("codigo_cliente").AsFloat());
    q->ParamByName("TRANSPORTADORA").SetAsFloat(notas.FieldByName("sequencial_transportadora").AsFloat());
    q->Open();
    q->First();
    return q;
}

// The form's page on the report printer: columns, lines, lines per inch, font.
void AplicaPagina(const Layout& l, TRDprint& rd) {
    rd.Columns = l.colunas;
    rd.Lines = l.linhas;
    rd.LinesPerInch = l.lpp;
    rd.DefaultPitch = l.fonte;
}

// The two-area form's call: preview on, no set-up dialog, no item limit; an
// invoice not found gives an empty report; marked after the report closed.
void ImprimeBensServicosChamada(const Layout& l, TRDprint& rd, double seq) {
    auto cab = Abre(ConsultaCabecalho(l.consultas), "SEQUENCIAL_NOTA_ENTRADA", seq);
    AplicaPagina(l, rd);
    rd.UsePrintManager = l.gerenciador;
    rd.Preview = l.preview;
    rd.Open();
    const bool achou = !cab->Eof();
    try {
        if (achou) ImprimeBensServicos(l, rd, *cab, seq);
        rd.Close();
    } catch (...) {
        rd.Abort();
        throw;
    }
    if (achou) Marca(l, seq);
}

// The continuous forms' call: a failed company lookup warns and prints here;
// an invoice not found gives an empty report; the invoice is marked only
// after its report closed.
void ImprimeContinuoChamada(const Layout& l, void* owner, TRDprint& rd, double seq) {
    if (l.consultas.consultaEmpresa) {
        int codigo = 0;
        try {
            auto empresa = Abre(ConsultaEmpresa(l.consultas.tagCabecalho), "nota_entrada", seq);
            codigo = empresa->Eof() ? 0 : int(empresa->FieldByName("codigo_empresa").AsFloat());
        } catch (const Exception&) {
            ui::MessageBox(kMsgNotaNaoEncontrada, kTituloAdvertencia, ui::MB_ICONWARNING);
        }
        for (const Repasse& r : l.repasses) {
            if (r.empresa != codigo) continue;
            const Layout* outro = LayoutPorNome(r.layout);
            if (!outro) throw Exception(std::string("Layout de impressão não encontrado: ") + r.layout);
            Imprime(*outro, owner, rd, seq);
            Abort();
        }
    }
    auto cab = Abre(ConsultaCabecalho(l.consultas), "SEQUENCIAL_NOTA_ENTRADA", seq);
    AplicaPagina(l, rd);
    rd.UsePrintManager = l.gerenciador;
    rd.Open();
    const bool achou = !cab->Eof();
    try {
        if (achou) ImprimeContinuo(l, rd, *cab, seq);
        if (rd.Tag == 0) {
            rd.Setup();
            rd.Tag = 1;
        }
        rd.Close();
    } catch (...) {
        rd.Abort();
        throw;
    }
    if (achou) Marca(l, seq);
}

} // namespace

void Imprime(const Layout& l, void* owner, TRDprint& rd, double seq) {
    ConfereLayout(l);
    if (l.bensServicos.linhaBens) {
        ImprimeBensServicosChamada(l, rd, seq);
        return;
    }
    if (l.continuo.primeiraLinha) {
        ImprimeContinuoChamada(l, owner, rd, seq);
        return;
    }
    if (!l.repasses.empty()) {
        auto empresa = Abre(ConsultaEmpresa(), "nota_entrada", seq);
        const int codigo = empresa->Eof() ? 0 : int(empresa->FieldByName("codigo_empresa").AsFloat());
        for (const Repasse& r : l.repasses) {
            if (r.empresa != codigo) continue;
            const Layout* outro = LayoutPorNome(r.layout);
            if (!outro) throw Exception(std::string("Layout de impressão não encontrado: ") + r.layout);
            Imprime(*outro, owner, rd, seq);
            Abort();
        }
    }

    // The temporary queries live for this print only.
    auto cab = l.consultas.clienteDoFormulario ? CabecalhoDoFormulario(owner, seq)
                                               : Abre(ConsultaCabecalho(l.consultas), "SEQUENCIAL_NOTA_ENTRADA", seq);
    std::unique_ptr<TQuery> titulos;
    if (l.titulos.modo != ModoTitulos::Nenhum)
        titulos = Abre(ConsultaTitulos(l.consultas), "SEQUENCIAL_NOTA_ENTRADA", seq);

    AplicaPagina(l, rd);
    if (!l.saidaDoHost) rd.UsePrintManager = l.gerenciador;
    if (l.preview) rd.Preview = true;
    rd.Open();
    try {
        if (l.setupAoAbrir) rd.Setup();
        if (cab->Eof()) {
            rd.Abort();
            if (!l.consultas.clienteDoFormulario)
                ui::MessageBox(kMsgNotaNaoEncontrada, kTituloAdvertencia, ui::MB_ICONWARNING);
            return;
        }
        ImprimeNota(l, rd, *cab, titulos.get(), seq);
        rd.NewPage();
        if (rd.Tag == 0) {
            rd.Setup();
            rd.Tag = 1;
        }
        rd.Close();
    } catch (...) {
        rd.Abort();
        throw;
    }
    Marca(l, seq);
}

} // namespace qk::invoice_print
