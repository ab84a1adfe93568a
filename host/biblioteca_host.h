#pragma once
// The host's side of the plug-in libraries: loading one with dlopen, finding
// its exports by name, and the calls of the host contract (DBSync, an entry
// point, LibExit), with the original argument lists.
#include <QMetaType>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/dotmatrix/rdprint.h"

namespace qk::host {

inline constexpr const char* kBibliotecaSuprimentos = "Quirmak_2";
inline constexpr const char* kBibliotecaCompras = "Quirmak";

// The entry points that open a screen, and the library that has each.
struct EntradaTela {
    const char* exportacao;   // "Ex_F_Suprimentos"
    const char* biblioteca;   // "Quirmak_2"
    const char* titulo;       // the screen's caption
};
const EntradaTela* ProcuraEntrada(const std::string& exportacao);   // nullptr when unknown
const EntradaTela* Entradas();                                       // ends with a null exportacao

// The eighteen invoice print entry points of Quirmak_2, in the order of their ordinals, each with
// the name of the form it prints (the client firm's, and its plant or version).
struct EntradaImpressao {
    const char* exportacao;   // "ex_imprime_nota_entrada_prenvola"
    const char* formulario;   // "Prenvola"
};
const std::vector<EntradaImpressao>& EntradasImpressao();

// Where a library is loaded from: the folder named by QUIRMAK_LIBRARY_DIR when
// set, else the host executable's folder when the file is there, else the
// installation's library folder (lib/quirmak beside the executable's bin),
// else, for a program of the build, the build's own output folder.
std::string CaminhoBiblioteca(const std::string& nome);

// The types registered with Qt beyond its own (QMetaType::User on).
std::vector<QMetaType> TiposQtRegistrados();

class Biblioteca {
public:
    // Loads the library (its start-up runs now when the process has its
    // QApplication, otherwise at the first call). Raises qk::Exception when
    // the file cannot be loaded.
    explicit Biblioteca(const std::string& caminho);
    // LibExit when DBSync was called and LibExit was not, then unloads.
    ~Biblioteca();
    Biblioteca(const Biblioteca&) = delete;
    Biblioteca& operator=(const Biblioteca&) = delete;

    const std::string& Caminho() const { return caminho_; }
    // The address of an export, or nullptr.
    void* Simbolo(const std::string& nome) const;

    // The exports. Exceptions raised inside the library reach the caller as
    // they were raised (the library stays loaded while the caller handles them).
    void DBSync(db::Connection* handle);
    void AbreTela(const std::string& exportacao, bool modal);
    // An invoice print entry point: the host's invoice form, its report printer, the invoice.
    void ImprimeNota(const std::string& exportacao, void* formNota, dotmatrix::TRDprint* rdprint, double sequencial);
    void LibExit();
    bool Sincronizada() const { return sincronizada_; }

private:
    void* Exigido(const std::string& nome) const;

    std::string caminho_;
    void* handle_ = nullptr;
    bool sincronizada_ = false;
};

} // namespace qk::host
