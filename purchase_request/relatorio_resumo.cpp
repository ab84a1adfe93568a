/*
 * Lays out a printed form with one detail section per purchase request and fills it from a single
 * query. The constructor writes the fixed part of the statement and places the labels and data
 * texts; Abre then appends the filter for the chosen requests, binds their keys and opens the
 * query. Four figures don't come from the query: they wait in figuras_, keyed by year and number,
 * until the band's before-print handler looks them up for the current row. Abre has to run before
 * printing, because the constructor leaves the query closed.
 */
#include "purchase_request/relatorio_resumo.h"

#include "frame/u_talvo.h"
#include "platform/core/format.h"

namespace qk::purchase_request {

using namespace qk::report;

namespace {
// Must equal the number of SQL lines the constructor adds. Abre deletes all lines beyond this
// count, so a fifth fixed line would be lost unless this grows with it.
constexpr int kLinhasDoRelatorio = 4;
}

TF_Relatorio_Solicitacao_Compra::TF_Relatorio_Solicitacao_Compra() {
    QuickRep.SetTitle("Solicitação de Compras");
    QRLabel1->SetCaption("Solicitação de Compras");
    Q_Relatorio = qk::frame::NovaQuery();
    Q_Relatorio->SQL().Add("SELECT V.* ,");
    // FM drops the padding blank and 09 keeps two digits, so company 3 prints as "(03) " followed
    // by its name.
    Q_Relatorio->SQL().Add("       '(' || TO_CHAR(E.CODIGO_EMPRESA, 'FM09') || ') ' || E.RAZAO_SOCIAL RAZAO_SOCIAL");
    Q_Relatorio->SQL().Add("  FROM TALVO_MAT.V_HISTORICO_CONSUMO_COMPRA V, TALVO_FIS.EMPRESA E");
    Q_Relatorio->SQL().Add(" WHERE V.CODIGO_EMPRESA = E.CODIGO_EMPRESA");
    SetDataSet(Q_Relatorio.get());
    const double w = QuickRep.BandWidth();

    DetailBand1 = QuickRep.AddBand(BandType::Detail, "DetailBand1", 272);
    ReportBand* d = DetailBand1;
    int n = 0;
    // Labels without a name of their own take the next number of n, which regua shares: the first
    // three become QRLabel11 to QRLabel13 and the first rule QRShape14. A label with a given name
    // leaves n alone.
    auto rotulo = [&](double x, double y, double largura, const char* texto, bool negrito = false,
                      const char* nome = nullptr) {
        auto* l = d->AddLabel(nome ? QString(nome) : QString("QRLabel%1").arg(++n + 10), {x, y, largura, 14}, texto);
        l->SetFont(ArialFont(9, negrito));
        return l;
    };
    auto campo = [&](double x, double y, double largura, const char* nome, bool negrito = false,
                     const char* mascara = "", Alignment a = Alignment::Left) {
        auto* t = d->AddDataText(QString("QRDBText_%1").arg(nome), {x, y, largura, 14}, nome);
        t->SetFont(ArialFont(9, negrito));
        if (*mascara) t->SetMask(mascara);
        t->SetAlignment(a);
        return t;
    };
    auto regua = [&](double y) { d->AddShape(QString("QRShape%1").arg(++n + 10), {0, y, w, 2}, ShapeKind::HorizontalLine); };

    rotulo(0, 4, 55, "Empresa:");
    campo(58, 4, 400, "RAZAO_SOCIAL", true);
    rotulo(480, 4, 70, "Solicitação");
    campo(552, 4, 40, "ANO_SOLICITACAO", true, "", Alignment::Right);
    rotulo(594, 4, 8, "/", true);
    campo(603, 4, 100, "NUMERO_SOLICITACAO", true);
    regua(22);
    rotulo(0, 28, 40, "Data:");
    campo(42, 28, 90, "DATA", false, "dd/mm/yyyy");
    rotulo(200, 28, 125, "Data de Necessidade:");
    campo(328, 28, 90, "PREVISAO_ENTREGA", false, "dd/mm/yyyy");
    rotulo(0, 46, 75, "Quantidade:");
    campo(78, 46, 90, "QUANTIDADE", false, "#########0.00", Alignment::Right);
    campo(174, 46, 60, "CODIGO_UNIDADE_MEDIDA");
    rotulo(0, 64, 75, "Solicitante:");
    campo(78, 64, 250, "SOLICITANTE");
    rotulo(340, 64, 58, "Material:");
    campo(400, 64, 52, "CODIGO_MATERIAL");
    campo(455, 64, w - 455, "MATERIAL");
    rotulo(0, 82, 75, "Família:");
    campo(78, 82, 250, "FAMILIA");
    rotulo(340, 82, 58, "Grupo:");
    campo(400, 82, w - 400, "GRUPO");
    rotulo(0, 100, 85, "ICMS Entrada:");
    campo(88, 100, 60, "ICMS_ENTRADA");
    rotulo(180, 100, 75, "IPI Entrada:");
    campo(258, 100, 60, "IPI_ENTRADA");
    rotulo(360, 100, 75, "ICMS Saída:");
    campo(438, 100, 60, "ICMS_SAIDA");
    rotulo(540, 100, 65, "IPI Saída:");
    campo(608, 100, 60, "IPI_SAIDA");
    rotulo(0, 118, 75, "Observação:");
    campo(78, 118, w - 78, "OBSERVACAO");
    regua(138);
    rotulo(0, 144, 300, "Consumo nos últimos 3 meses", true);
    auto* consumo = d->AddMemo("QRRichText1", {0, 160, w, 36});
    consumo->SetFrame(Frame::Edges(true, true, true, true));
    rotulo(0, 204, 110, "Média de Consumo:");
    // The caption stays empty here; the before-print handler fills this label and the three like
    // it for each section.
    L_MediaConsumo = rotulo(112, 204, 70, "", false, "L_MediaConsumo");
    rotulo(200, 204, 75, "Est. Mínimo:");
    L_EstoqueMinimo = rotulo(278, 204, 70, "", false, "L_EstoqueMinimo");
    rotulo(370, 204, 75, "Qtd Estoque:");
    L_EstoqueAtual = rotulo(448, 204, 70, "", false, "L_EstoqueAtual");
    rotulo(540, 204, 60, "Sugestão:");
    L_Sugestao = rotulo(604, 204, 70, "", false, "L_Sugestao");
    for (ReportLabel* l : {L_MediaConsumo, L_EstoqueMinimo, L_EstoqueAtual, L_Sugestao})
        l->SetAlignment(Alignment::Right);
    regua(224);
    rotulo(0, 230, 90, "Data", true);
    rotulo(100, 230, 70, "Material", true);
    rotulo(180, 230, 360, "Nome", true);
    rotulo(560, 230, 100, "Quantidade", true)->SetAlignment(Alignment::Right);
    campo(0, 248, 90, "DATA", false, "dd/mm/yyyy");
    campo(100, 248, 70, "CODIGO_MATERIAL");
    campo(180, 248, 360, "MATERIAL");
    campo(560, 248, 100, "QUANTIDADE", false, "", Alignment::Right);

    // Each section shows its own request's figures.
    DetailBand1->SetBeforePrint([this](ReportBand&, bool&) {
        // The key must match the pair given to Abre exactly; whole years and numbers compare
        // exactly as doubles. A key that isn't in the map yields a default FigurasSolicitacao, so
        // the section prints zeros.
        const std::pair<double, double> chave{Q_Relatorio->FieldByName("ANO_SOLICITACAO").AsFloat(),
                                              Q_Relatorio->FieldByName("NUMERO_SOLICITACAO").AsFloat()};
        const FigurasSolicitacao f = figuras_.value(chave);
        auto texto = [](double v) { return QString::fromStdString(qk::FormatFloat("###,##0.00", v)); };
        L_MediaConsumo->SetCaption(texto(f.mediaConsumo));
        L_EstoqueMinimo->SetCaption(texto(f.estoqueMinimo));
        L_EstoqueAtual->SetCaption(texto(f.estoqueAtual));
        L_Sugestao->SetCaption(texto(f.sugestaoCompra));
    });
}

// May be called again with another choice, since it closes the query and drops the old figures and
// filter first. An empty list gives "AND (1 = 0)", which opens the query without rows.
void TF_Relatorio_Solicitacao_Compra::Abre(const std::vector<SolicitacaoResumo>& solicitacoes) {
    auto& q = *Q_Relatorio;
    q.Close();
    figuras_.clear();
    // The statement's own four lines stay; the chosen requests replace any earlier choice.
    while (q.SQL().Count() > kLinhasDoRelatorio) q.SQL().Delete(q.SQL().Count() - 1);
    std::string filtro = "   AND (";
    for (size_t i = 0; i < solicitacoes.size(); ++i) {
        const std::string n = std::to_string(i);
        // Year and number are compared as a pair. With 2025/11 and 2026/12 chosen, two separate
        // lists of years and numbers would also let 2025/12 through.
        filtro += (i ? " OR " : "") + std::string("(V.ANO_SOLICITACAO = :ano") + n +
                  " AND V.NUMERO_SOLICITACAO = :numero" + n + ")";
    }
    filtro += solicitacoes.empty() ? "1 = 0)" : ")";
    q.SQL().Add(filtro);
    q.SQL().Add(" ORDER BY V.ANO_SOLICITACAO, V.NUMERO_SOLICITACAO");
    for (size_t i = 0; i < solicitacoes.size(); ++i) {
        const auto& s = solicitacoes[i];
        // The index must run as in the loop above, so that request 0 fills :ano0 and :numero0. If
        // a request appears twice, its row still prints once and the later figures replace the
        // earlier ones.
        q.ParamByName("ano" + std::to_string(i)).SetAsFloat(s.ano);
        q.ParamByName("numero" + std::to_string(i)).SetAsFloat(s.numero);
        figuras_.insert({s.ano, s.numero}, s.figuras);
    }
    q.Open();
}

} // namespace qk::purchase_request
