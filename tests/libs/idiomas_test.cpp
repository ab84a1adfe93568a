// The interface languages through the real libraries: the language that the
// host hands over (--language, the "LANGUAGE" hand-over row) reaches every
// form and dialog. Forms with a translation component (the detail forms of
// the supplies library and their dialogs) show every caption in the chosen
// language; forms without one keep the captions they have; Qt's own texts,
// dates and file types follow the language in both libraries.
#include <QAbstractItemModel>
#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeView>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <utime.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "legendas.h"
#include "libs_test_support.h"
#include "platform/report/save_dialog.h"
#include "telas_teste.h"
#include "tests/support/event_wait.h"

namespace qk::libs::testing {
namespace {

using host::Biblioteca;

template <class W>
W* Em(QWidget* w, const char* nome) {
    W* c = w ? w->findChild<W*>(nome) : nullptr;
    EXPECT_NE(c, nullptr) << nome;
    return c;
}

std::string Junta(const std::vector<Legenda>& ls) {
    std::string r;
    for (const Legenda& l : ls) r += "  " + l.onde + ": " + l.texto + "\n";
    return r;
}

// The captions of one window, by its object name, as a run met them.
using Legendas_ = std::map<std::string, std::vector<Legenda>>;

class IdiomasTest : public BancoDemo {
protected:
    void TearDown() override {
        for (const char* nome : {"F_Suprimentos", "F_Solicitacao_Compra_Direta"})
            if (QWidget* t = Janela(nome)) t->close();
        QCoreApplication::processEvents();
        lib_.reset();
        BancoDemo::TearDown();
    }
    void Carrega(const char* biblioteca) {
        lib_ = std::make_unique<Biblioteca>(host::CaminhoBiblioteca(biblioteca));
    }
    // The host hands the language over and the library takes it at DBSync.
    void Idioma(int lingua) {
        host::LeaveHandOverRows(*conn_, path_, options_, lingua);
        lib_->DBSync(conn_.get());
    }
    std::unique_ptr<Biblioteca> lib_;
};

// The detail form of material 1001 and the dialogs of its grids, each read as it shows.
Legendas_ LeSuprimentos(Biblioteca& lib, const std::string& foto) {
    Legendas_ lidas;
    lib.AbreTela("Ex_F_Suprimentos", false);
    QCoreApplication::processEvents();
    QWidget* t = Janela("F_Suprimentos");
    EXPECT_NE(t, nullptr);
    if (!t) return lidas;
    lidas["F_Suprimentos"] = Legendas(t);
    auto* g = Em<QWidget>(t, "grdMaterial")->findChild<QTableView*>();
    // Material 1001 wherever the list shows it (a server may return a row
    // changed by an earlier reading elsewhere in the list).
    for (int i = 0; i < g->model()->rowCount(); ++i)
        if (g->model()->index(i, 1).data().toString() == "1001") g->setCurrentIndex(g->model()->index(i, 1));
    Passos passos;
    const char* dialogos[][2] = {{"grdUnidadeEquivalente_Adiciona", "F_SuprimentosDetalheUnidadeEquivalente"},
                                 {"grdConversao_Adiciona", "F_SuprimentosDetalheConversaoUnidade"},
                                 {"grdFornecedores_Adiciona", "F_SuprimentosDetalheFornecimento"},
                                 {"grdEnderecamento_Adiciona", "F_SuprimentosDetalheEnderecamento"},
                                 {"grdObservacao_Adiciona", "F_SuprimentosDetalheObservacao"}};
    for (const auto& d : dialogos) {
        const std::string nome = d[1];
        passos[nome] = [&lidas, nome, foto](QWidget* w) {
            lidas[nome] = Legendas(w);
            Foto(w, foto + "_" + nome);
            w->findChild<QToolButton*>("B_Sair")->click();
        };
    }
    passos["F_SuprimentosDetalhe"] = [&](QWidget* f) {
        lidas["F_SuprimentosDetalhe"] = Legendas(f);
        Foto(f, foto + "_F_SuprimentosDetalhe");
        for (const auto& d : dialogos)
            if (auto* b = f->findChild<QToolButton*>(d[0]); b && b->isEnabled()) b->click();
        f->findChild<QToolButton*>("B_Sair")->click();
    };
    Modais([&] { Em<QToolButton>(t, "B_Altera")->click(); }, foto, passos, "&Não");
    t->close();
    QCoreApplication::processEvents();
    return lidas;
}

// Captions that read the same in English (or are not words): names, codes, marks.
const std::set<std::string> kIguaisEmIngles = {"Material", "X", "Y", "Z", "%", "GTIN-8", "GTIN-12", "GTIN-13",
                                               "GTIN-14", "Lead Time", "NCM"};

bool EDetalhe(const std::string& janela) { return janela.rfind("F_SuprimentosDetalhe", 0) == 0; }

// The captions of a window that stayed as they were in Portuguese.
std::vector<std::string> Iguais(const std::vector<Legenda>& pt, const std::vector<Legenda>& outro,
                                const std::set<std::string>& iguais) {
    std::vector<std::string> r;
    for (size_t i = 0; i < pt.size() && i < outro.size(); ++i)
        if (pt[i].texto == outro[i].texto && !iguais.count(pt[i].texto)) r.push_back(pt[i].onde + ": " + pt[i].texto);
    return r;
}

bool Tem(const std::vector<Legenda>& ls, const std::string& onde, const std::string& texto) {
    for (const Legenda& l : ls)
        if (l.onde == onde && l.texto == texto) return true;
    return false;
}

// Qt's own texts and formats as the language left them: a line edit's
// standard menu, the default locale, and a file dialog's list of a folder
// holding a folder and a PDF of a known date.
struct TextosDoQt {
    std::string desfazer, localidade, tipoPasta, tipoPdf, dataPasta;
};

TextosDoQt LeTextosDoQt(const std::filesystem::path& dir) {
    TextosDoQt r;
    QLineEdit e;
    std::unique_ptr<QMenu> menu(e.createStandardContextMenu());
    r.desfazer = menu->actions().front()->text().section(QLatin1Char('\t'), 0, 0).toStdString();   // less its shortcut
    r.localidade = QLocale().name().toStdString();
    const std::filesystem::path pasta = dir / "arquivos";
    std::filesystem::create_directories(pasta / "notas");
    { std::ofstream(pasta / "nota.pdf") << "%PDF-1.4\n"; }
    // 18/12/2026 09:36 local time, on the folder.
    const QDateTime quando(QDate(2026, 12, 18), QTime(9, 36));
    const utimbuf tempos{time_t(quando.toSecsSinceEpoch()), time_t(quando.toSecsSinceEpoch())};
    EXPECT_EQ(::utime((pasta / "notas").c_str(), &tempos), 0);
    std::unique_ptr<QFileDialog> d =
        qk::report::MakePdfSaveDialog(nullptr, QString::fromStdString((pasta / "saida.pdf").string()));
    d->setViewMode(QFileDialog::Detail);
    auto* modelo = d->findChild<QFileSystemModel*>();
    auto* lista = d->findChild<QTreeView*>("treeView");
    if (!modelo || !lista) {
        ADD_FAILURE() << "diálogo sem lista de arquivos";
        return r;
    }
    d->show();
    // The folder is read on a thread of Qt's: wait for both entries.
    auto linha = [&](const QString& nome) {
        for (int i = 0; i < lista->model()->rowCount(lista->rootIndex()); ++i)
            if (lista->model()->index(i, 0, lista->rootIndex()).data().toString() == nome) return i;
        return -1;
    };
    qk::testing::WaitFor([&] { return linha("notas") >= 0 && linha("nota.pdf") >= 0; });
    auto celula = [&](const QString& nome, int coluna) {
        const int i = linha(nome);
        return i < 0 ? std::string("?") : lista->model()->index(i, coluna, lista->rootIndex()).data().toString().toStdString();
    };
    r.tipoPasta = celula("notas", 2);
    r.tipoPdf = celula("nota.pdf", 2);
    r.dataPasta = celula("notas", 3);
    d->hide();
    return r;
}

TEST_F(IdiomasTest, SuprimentosDetalhesEDialogosMostramCadaLegendaNoIdioma) {
    Carrega(host::kBibliotecaSuprimentos);
    Idioma(1);
    const Legendas_ pt = LeSuprimentos(*lib_, "pt");
    Idioma(3);
    const Legendas_ en = LeSuprimentos(*lib_, "en");
    Idioma(2);
    const Legendas_ es = LeSuprimentos(*lib_, "es");
    Idioma(1);
    const Legendas_ pt2 = LeSuprimentos(*lib_, "pt2");
    ASSERT_EQ(pt.size(), 7u) << "janelas lidas";
    ASSERT_EQ(en.size(), pt.size());
    ASSERT_EQ(es.size(), pt.size());
    for (const auto& [janela, legendas] : pt) {
        SCOPED_TRACE(janela);
        ASSERT_EQ(en.at(janela).size(), legendas.size()) << Junta(en.at(janela));
        ASSERT_EQ(es.at(janela).size(), legendas.size()) << Junta(es.at(janela));
        if (EDetalhe(janela)) {
            // A translation component: nothing left in Portuguese ("1 UN = 0" is the dialog's data).
            std::set<std::string> iguais = kIguaisEmIngles;
            for (const Legenda& l : legendas)
                if (l.texto.rfind("1 ", 0) == 0) iguais.insert(l.texto);
            EXPECT_EQ(Iguais(legendas, en.at(janela), iguais), std::vector<std::string>{});
        } else {
            // The list has none: its captions stay as they are.
            EXPECT_EQ(Junta(en.at(janela)), Junta(legendas));
        }
        // Back in Portuguese, every caption is Portuguese again.
        EXPECT_EQ(Junta(pt2.at(janela)), Junta(legendas));
    }
    // A few captions, each where the user meets it.
    const auto& den = en.at("F_SuprimentosDetalhe");
    const auto& des = es.at("F_SuprimentosDetalhe");
    EXPECT_EQ(den.front().texto, "Supply Details");
    EXPECT_EQ(des.front().texto, "Detalles Suministro");
    for (const auto& [onde, texto] : std::vector<std::pair<std::string, std::string>>{
             {"botão", "E&xit"}, {"botão", "&Save"}, {"rótulo", "Family"}, {"rótulo", "Description"},
             {"aba", "General"}, {"aba", "Stock"}, {"aba", "Change History"}, {"coluna", "Date"},
             {"caixa", "Suppliers"}, {"menu", "&Delete"}})
        EXPECT_TRUE(Tem(den, onde, texto)) << onde << " " << texto << "\n" << Junta(den);
    for (const auto& [onde, texto] : std::vector<std::pair<std::string, std::string>>{
             {"botão", "&Salir"}, {"botão", "&Graba"}, {"rótulo", "Familia"}, {"aba", "Existencias"},
             {"coluna", "Fecha"}, {"caixa", "Proveedores"}})
        EXPECT_TRUE(Tem(des, onde, texto)) << onde << " " << texto << "\n" << Junta(des);
    EXPECT_EQ(en.at("F_SuprimentosDetalheConversaoUnidade").front().texto, "Unit Conversion Details");
    EXPECT_TRUE(Tem(en.at("F_SuprimentosDetalheFornecimento"), "rótulo", "Supplier"));
}

TEST_F(IdiomasTest, TextosDoQtSeguemOIdiomaNasDuasBibliotecas) {
    struct Caso {
        const char* biblioteca;
        int idioma;
        const char *desfazer, *localidade, *pasta, *pdf, *data;
    };
    // Dates: the locale's short format of 18/12/2026 09:36 (pt_BR dd/MM/yyyy HH:mm,
    // es_ES d/M/yy H:mm, en_US M/d/yy h:mm AP).
    const Caso casos[] = {
        {host::kBibliotecaCompras, 3, "&Undo", "en_US", "Folder", "PDF document", "12/18/26 9:36"},
        {host::kBibliotecaCompras, 2, "&Deshacer", "es_ES", "Carpeta", "documento PDF", "18/12/26 9:36"},
        {host::kBibliotecaSuprimentos, 1, "&Desfazer", "pt_BR", "Pasta", "documento PDF", "18/12/2026 09:36"},
        {host::kBibliotecaSuprimentos, 3, "&Undo", "en_US", "Folder", "PDF document", "12/18/26 9:36"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.biblioteca) + " " + std::to_string(c.idioma));
        lib_.reset();
        Carrega(c.biblioteca);
        Idioma(c.idioma);
        const TextosDoQt t = LeTextosDoQt(dir_ / (std::string(c.biblioteca) + std::to_string(c.idioma)));
        EXPECT_EQ(t.desfazer, c.desfazer);
        EXPECT_EQ(t.localidade, c.localidade);
        EXPECT_EQ(t.tipoPasta, c.pasta);
        EXPECT_EQ(QString::fromStdString(t.tipoPdf).toLower().toStdString(), QString(c.pdf).toLower().toStdString());
        EXPECT_EQ(t.dataPasta.substr(0, std::string(c.data).size()), c.data) << t.dataPasta;
    }
}

TEST_F(IdiomasTest, ComprasSemComponenteDeTraducaoMantemSuasLegendas) {
    // The purchase library's forms carry no translation component: in any
    // language they show the captions they have, whole.
    Carrega(host::kBibliotecaCompras);
    auto le = [&] {
        Legendas_ lidas;
        lib_->AbreTela("ex_solicitacao_compra_direta", false);
        QCoreApplication::processEvents();
        QWidget* t = Janela("F_Solicitacao_Compra_Direta");
        EXPECT_NE(t, nullptr);
        if (!t) return lidas;
        lidas["F_Solicitacao_Compra_Direta"] = Legendas(t);
        Passos passos;
        passos["F_Rel_Solicitacao_Material_Compra"] = [&](QWidget* w) {
            lidas["F_Rel_Solicitacao_Material_Compra"] = Legendas(w);
            if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
        };
        Modais([&] { Em<QToolButton>(t, "B_Relatorio")->click(); }, "compras", passos);
        t->close();
        QCoreApplication::processEvents();
        return lidas;
    };
    Idioma(1);
    const Legendas_ pt = le();
    Idioma(3);
    const Legendas_ en = le();
    ASSERT_EQ(pt.size(), 2u);
    for (const auto& [janela, legendas] : pt) EXPECT_EQ(Junta(en.at(janela)), Junta(legendas)) << janela;
    EXPECT_EQ(pt.at("F_Solicitacao_Compra_Direta").front().texto, "Solicitação de Compra por Consumo e Período");
    EXPECT_TRUE(Tem(en.at("F_Solicitacao_Compra_Direta"), "botão", "&Sair"));
    EXPECT_EQ(en.at("F_Rel_Solicitacao_Material_Compra").front().texto, "Solicitação de Materiais de Compra");
}

} // namespace
} // namespace qk::libs::testing
