#include "platform/dotmatrix/rdprint.h"

#include "platform/core/errors.h"
#include "platform/core/quoting.h"
#include "platform/dotmatrix/saidas.h"

namespace qk::dotmatrix {

TRDprint::TRDprint() = default;
TRDprint::~TRDprint() = default;

void TRDprint::Abrir() {
    if (aberto_) throw Exception(kMsgJaAberto);
    relatorio_ = Relatorio{};
    relatorio_.config = {TamanhoQteColunas, TamanhoQteLinhas, TamanhoQteLPP, FonteTamanhoPadrao};
    relatorio_.paginas.emplace_back();
    aberto_ = true;
}

void TRDprint::Imp(int linha, int coluna, const std::string& texto) { Coloca(linha, coluna, texto, 0); }

void TRDprint::ImpF(int linha, int coluna, const std::string& texto, unsigned atributos) {
    Coloca(linha, coluna, texto, atributos);
}

void TRDprint::Coloca(int linha, int coluna, const std::string& texto, unsigned atributos) {
    if (!aberto_) throw Exception(kMsgNaoAberto);
    if (texto.empty()) return;
    std::string motivo;
    if (linha < 1 || linha > 999) motivo = "Linha " + std::to_string(linha) + " fora da página";
    // The columns of the report opened, not a setting changed afterwards.
    else if (coluna < 1 || coluna > relatorio_.config.colunas)
        motivo = "Coluna " + std::to_string(coluna) + " fora da página";
    Texto t{linha, coluna, texto, atributos};
    if (!motivo.empty()) {
        relatorio_.descartados.push_back({PaginaAtual(), t, motivo});
        if (OnErro) OnErro(motivo + ": " + texto);
        return;
    }
    relatorio_.paginas.back().textos.push_back(std::move(t));
}

void TRDprint::Novapagina() {
    if (!aberto_) throw Exception(kMsgNaoAberto);
    relatorio_.paginas.emplace_back();
}

bool TRDprint::Setup() {
    ++vezesSetup_;
    if (DialogoSetup) return DialogoSetup(*this);
    return MostraDialogoSetup(*this);
}

void TRDprint::Fechar() {
    if (!aberto_) throw Exception(kMsgNaoAberto);
    Relatorio r = std::move(relatorio_);
    relatorio_ = Relatorio{};
    aberto_ = false;
    // A page that the last Novapagina started and nothing filled is not printed.
    if (r.paginas.size() > 1 && r.paginas.back().textos.empty()) r.paginas.pop_back();
    Envia(r);
}

void TRDprint::Abortar() {
    relatorio_ = Relatorio{};
    aberto_ = false;
}

void TRDprint::Envia(const Relatorio& r) {
    if (SaidaFixa) return SaidaFixa->Envia(r);
    if (Preview) {
        if (JanelaPreview) return JanelaPreview(r);
        return MostraPreview(r, [this](const Relatorio& x) { EnviaImpressora(x); }, DestinoImpressao());
    }
    EnviaImpressora(r);
}

void TRDprint::EnviaImpressora(const Relatorio& r) {
    if (UsaGerenciadorImpr) return EnviaFilaRaw(CodificaEscP(r), Impressora);
    if (PortaComunicacao.empty()) throw Exception("Porta de comunicação da impressora não informada.");
    EnviaPorta(CodificaEscP(r), PortaComunicacao);
}

std::string TRDprint::DestinoImpressao() const {
    if (UsaGerenciadorImpr)
        return Impressora.empty() ? std::string("impressora padrão do sistema") : "impressora " + Quoted(Impressora);
    return PortaComunicacao.empty() ? std::string("porta da impressora, que não foi informada")
                                    : "porta " + PortaComunicacao;
}

} // namespace qk::dotmatrix
