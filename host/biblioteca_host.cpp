#include "host/biblioteca_host.h"

#include <dlfcn.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMetaType>
#include <cstdlib>
#include <filesystem>

#include "platform/core/errors.h"
#include "platform/core/install_layout.h"

// The build's own output folder of the libraries, and the build folder: a
// program of the build (a test) falls back on the first; an installed copy of
// the host never does.
#ifndef QUIRMAK_LIBRARY_DIR
#define QUIRMAK_LIBRARY_DIR ""
#endif
#ifndef QUIRMAK_BUILD_DIR
#define QUIRMAK_BUILD_DIR ""
#endif

namespace qk::host {
namespace {

// Qt keeps, for the whole process, the description of each type that a
// library registered first (the alignment flags of a grid cell, for one), and
// that description lives in the library's own memory. Before the library goes,
// Qt forgets the ones that live there: loaded again, the library registers
// them afresh instead of Qt reading memory that is no longer mapped.
void EsqueceTiposDaBiblioteca(void* handle) {
    void* simbolo = dlsym(handle, "LibExit");
    Dl_info biblioteca{};
    if (!simbolo || !dladdr(simbolo, &biblioteca)) return;
    for (const QMetaType& tipo : TiposQtRegistrados()) {
        Dl_info onde{};
        if (dladdr(tipo.iface(), &onde) && onde.dli_fbase == biblioteca.dli_fbase) QMetaType::unregisterMetaType(tipo);
    }
}

const EntradaTela kEntradas[] = {
    {"Ex_F_Suprimentos", kBibliotecaSuprimentos, "Suprimentos"},
    {"ex_solicitacao_compra_direta", kBibliotecaCompras, "Solicitação de Compra Direta"},
    {nullptr, nullptr, nullptr},
};

// Whether `pasta` is `base` or lies below it.
bool Dentro(const std::filesystem::path& pasta, const std::filesystem::path& base) {
    if (base.empty()) return false;
    const auto rel = pasta.lexically_normal().lexically_relative(base.lexically_normal());
    return !rel.empty() && *rel.begin() != "..";
}

using FnDBSync = void (*)(void*, db::Connection*, void*);
using FnLibExit = void (*)();
using FnTela = void (*)(void*, bool);
using FnImpressao = void (*)(void*, dotmatrix::TRDprint*, double);

} // namespace

const EntradaTela* Entradas() { return kEntradas; }

const std::vector<EntradaImpressao>& EntradasImpressao() {
    static const std::vector<EntradaImpressao> e = {
        {"ex_imprime_nota_entrada_pelmarosa", "Pelmarosa"},
        {"ex_imprime_nota_entrada_vintora", "Vintora"},
        {"ex_imprime_nota_entrada_dastrino", "Dastrino"},
        {"ex_ImprimeNotaEntradaOlmera", "Olmera"},
        {"ex_imprime_nota_entrada_prenvola", "Prenvola"},
        {"ex_imprime_nota_entrada_caldesomo", "Caldesomo"},
        {"ex_imprime_nota_entrada_tremosilCP", "Tremosil (CP)"},
        {"ex_imprime_nota_entrada_nardevo_ostavela", "Nardevo, unidade Ostavela"},
        {"ex_imprime_nota_entrada_nardevo_muriqua", "Nardevo, unidade Muriqua"},
        {"ex_imprime_nota_entrada_nardevo_cordasse", "Nardevo, unidade Cordasse"},
        {"ex_imprime_nota_entrada_nardevo_lenvara", "Nardevo, unidade Lenvara"},
        {"ex_imprime_nota_entrada_nardevo_continuo", "Nardevo, formulário contínuo"},
        {"ex_imprime_nota_entrada_nardevo", "Nardevo"},
        {"ex_ImprimeNotaEntradaVaspurelNovo", "Vaspurel, versão nova"},
        {"ex_imprime_nota_entrada_vaspurel", "Vaspurel"},
        {"ex_ImpressaoNotaEntradaQuelindeTorvessina", "Quelinde e Torvessina"},
        {"ex_imprime_nota_entrada_zolmarda", "Zolmarda"},
        {"ex_ImpressaoNotaEntradaFenduvia", "Fenduvia"},
    };
    return e;
}

const EntradaTela* ProcuraEntrada(const std::string& exportacao) {
    for (const EntradaTela* e = kEntradas; e->exportacao; ++e)
        if (exportacao == e->exportacao) return e;
    return nullptr;
}

std::vector<QMetaType> TiposQtRegistrados() {
    // Custom types are numbered from User + 1; a forgotten one leaves a gap,
    // and Qt warns of every number it is asked for that names no type.
    QLoggingCategory* avisos = QLoggingCategory::defaultCategory();
    const bool avisava = avisos->isWarningEnabled();
    avisos->setEnabled(QtWarningMsg, false);
    std::vector<QMetaType> tipos;
    for (int id = QMetaType::User + 1, vazios = 0; vazios < 1024; ++id) {
        const QMetaType tipo(id);
        if (!tipo.isValid()) {
            ++vazios;
            continue;
        }
        vazios = 0;
        tipos.push_back(tipo);
    }
    avisos->setEnabled(QtWarningMsg, avisava);
    return tipos;
}

std::string CaminhoBiblioteca(const std::string& nome) {
    const std::string arquivo = "lib" + nome + ".so";
    if (const char* dir = std::getenv("QUIRMAK_LIBRARY_DIR"); dir && *dir)
        return (std::filesystem::path(dir) / arquivo).string();
    const auto exe = ExecutableDir();
    const auto aoLado = exe / arquivo;
    if (std::filesystem::exists(aoLado)) return aoLado.string();
    const auto instalada = InstalledPluginDir(exe) / arquivo;
    if (std::filesystem::exists(instalada) || !Dentro(exe, QUIRMAK_BUILD_DIR)) return instalada.string();
    return (std::filesystem::path(QUIRMAK_LIBRARY_DIR) / arquivo).string();
}

Biblioteca::Biblioteca(const std::string& caminho) : caminho_(caminho) {
    dlerror();
    handle_ = dlopen(caminho.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = dlerror();
        throw qk::Exception("Não foi possível carregar a biblioteca \"" + caminho + "\": " + (e ? e : "erro desconhecido"));
    }
}

Biblioteca::~Biblioteca() {
    if (sincronizada_) {
        try {
            LibExit();
        } catch (...) {
            // Unloading goes on: the library is gone either way.
        }
    }
    if (handle_) {
        EsqueceTiposDaBiblioteca(handle_);
        dlclose(handle_);
    }
}

void* Biblioteca::Simbolo(const std::string& nome) const { return handle_ ? dlsym(handle_, nome.c_str()) : nullptr; }

void* Biblioteca::Exigido(const std::string& nome) const {
    void* s = Simbolo(nome);
    if (!s) throw qk::Exception("A biblioteca \"" + caminho_ + "\" não exporta \"" + nome + "\".");
    return s;
}

void Biblioteca::DBSync(db::Connection* handle) {
    auto fn = reinterpret_cast<FnDBSync>(Exigido("DBSync"));
    sincronizada_ = true;   // LibExit is due even when DBSync fails half-way
    fn(nullptr, handle, nullptr);
}

void Biblioteca::AbreTela(const std::string& exportacao, bool modal) {
    auto fn = reinterpret_cast<FnTela>(Exigido(exportacao));
    fn(nullptr, modal);
}

void Biblioteca::ImprimeNota(const std::string& exportacao, void* formNota, dotmatrix::TRDprint* rdprint,
                             double sequencial) {
    auto fn = reinterpret_cast<FnImpressao>(Exigido(exportacao));
    fn(formNota, rdprint, sequencial);
}

void Biblioteca::LibExit() {
    auto fn = reinterpret_cast<FnLibExit>(Exigido("LibExit"));
    sincronizada_ = false;
    fn();
}

} // namespace qk::host
