#pragma once
// The report printer that the host lends to the invoice layouts: a text-mode
// page addressed by line and column, in the default pitch, with optional
// attributes per text. The report is kept as operations; closing it hands the
// whole report to one output (capture, ESC/P to a port or a raw queue, preview).
//
//   TRDprint rd;                       // settings as the host leaves them
//   rd.TamanhoQteColunas = 160; rd.TamanhoQteLinhas = 66;
//   rd.Abrir(); rd.Imp(4, 111, "XX"); rd.ImpF(4, 128, "000123", kExpandido);
//   rd.Novapagina(); rd.Fechar();      // sent to rd.Saida (or the preview)
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk::dotmatrix {

enum class TLpp { Seis = 6, Oito = 8 };
enum class TFonte { S05cpp = 5, S10cpp = 10, S12cpp = 12, S15cpp = 15, S17cpp = 17, S20cpp = 20 };

// Attribute bits of ImpF (the component's set, bit values as the layouts pass them).
enum Atributo : unsigned {
    kNegrito = 1, kItalico = 2, kSublinhado = 4, kExpandido = 8,
    kComp10 = 16, kComp12 = 32, kComp17 = 64, kComp20 = 128, kComp15 = 256,
};

// The pitch (characters per inch) that an attribute set asks for, 0 when it
// names none; with several, the narrowest wins.
inline int PitchDosAtributos(unsigned a) {
    if (a & kComp20) return 20;
    if (a & kComp17) return 17;
    if (a & kComp15) return 15;
    if (a & kComp12) return 12;
    if (a & kComp10) return 10;
    return 0;
}

// Settings that travel with a report: a snapshot is taken when it opens.
struct Configuracao {
    int colunas = 80;
    int linhas = 66;
    TLpp lpp = TLpp::Seis;
    TFonte fonte = TFonte::S10cpp;
};

struct Texto {
    int linha = 0;
    int coluna = 0;
    std::string texto;      // UTF-8, as the program placed it
    unsigned atributos = 0;
    bool operator==(const Texto&) const = default;
};

struct Descartado {
    int pagina = 0;   // 1-based
    Texto texto;
    std::string motivo;
};

struct Pagina {
    std::vector<Texto> textos;   // in the order placed
};

// A closed report: what every output receives.
struct Relatorio {
    Configuracao config;
    std::vector<Pagina> paginas;
    std::vector<Descartado> descartados;   // texts refused for their position
};

// Where a closed report goes.
class Saida {
public:
    virtual ~Saida() = default;
    virtual void Envia(const Relatorio& r) = 0;
};

class TRDprint {
public:
    // Published settings (the layouts write some of them before Abrir).
    int TamanhoQteColunas = 80;
    int TamanhoQteLinhas = 66;
    TLpp TamanhoQteLPP = TLpp::Seis;
    TFonte FonteTamanhoPadrao = TFonte::S10cpp;
    bool UsaGerenciadorImpr = false;       // true: raw job to `Impressora` (lp -o raw)
    std::string PortaComunicacao;          // file or device when the print manager is off
    std::string Impressora;                // raw queue name; empty = the system default
    bool Preview = false;                  // OpcoesPreview.Preview
    int Tag = 0;
    // The component's error event: told about every text it drops.
    std::function<void(const std::string& mensagem)> OnErro;
    // The printer set-up dialog; returns whether the user confirmed. Tests
    // replace it; by default a modal dialog (dialogos.h).
    std::function<bool(TRDprint&)> DialogoSetup;
    // Replaces the preview window on Fechar when Preview is on (tests, and a
    // host that opens no windows). By default the modal preview (visualizacao.h),
    // whose Print goes to EnviaImpressora.
    std::function<void(const Relatorio&)> JanelaPreview;
    // Overrides the output chosen by the settings (the capture backend in tests
    // and in the host's --capture). Not owned.
    Saida* SaidaFixa = nullptr;

    TRDprint();
    ~TRDprint();

    void Abrir();
    void Imp(int linha, int coluna, const std::string& texto);
    void ImpF(int linha, int coluna, const std::string& texto, unsigned atributos);
    void Novapagina();
    bool Setup();
    void Fechar();
    // Drops the open report: nothing of it reaches any output. Harmless when none is open.
    void Abortar();

    // Sends a report where the settings say, without preview: a raw job to the
    // print queue, or the port.
    void EnviaImpressora(const Relatorio& r);
    // Where EnviaImpressora sends, in words ("porta /dev/lp0", …).
    std::string DestinoImpressao() const;

    bool Aberto() const { return aberto_; }
    int PaginaAtual() const { return int(relatorio_.paginas.size()); }
    int VezesSetup() const { return vezesSetup_; }

private:
    void Coloca(int linha, int coluna, const std::string& texto, unsigned atributos);
    void Envia(const Relatorio& r);

    bool aberto_ = false;
    int vezesSetup_ = 0;
    Relatorio relatorio_;
};

// The component's own messages.
inline constexpr const char* kMsgJaAberto = "O relatório já está aberto.";
inline constexpr const char* kMsgNaoAberto = "Nenhum relatório aberto.";

} // namespace qk::dotmatrix
